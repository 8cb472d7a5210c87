// Sweep motor of a mechanically swept transducer: 1600 steps a turn, the position counted in
// steps from 0 to 1599. Resource RES_PPI_MOTOR guards all of its state.
#pragma once

#include "common/pelmor_types.h"

constexpr S32 H_PPI_MOTOR_STEPS_PER_TURN = 1600;

// Reads the settings "SSPA" and "YSPS" (the step factor), marks the motor initialised, turning
// clockwise, at position 1200.
void H_PPI_MOTOR_vInitialize(void);

// Not sweeping: returns the position. Sweeping: initialises the motor when that has not been
// done, steps the motor "YSPS" times (against the rotation flag; a delay of 1000 when "YSPS" is
// 16, else 1700, none for a single step), moves the position by s32Steps (clockwise adds,
// counter-clockwise subtracts, wrapping within one turn), reports the direction in
// *pbClockwise (when given) and returns the new position.
S32 H_PPI_MOTOR_s32Step(S32 s32Steps, BOOLEAN *pbClockwise);

// Position and sweep-area start := s32StartSweep, range stored, counter-clockwise, area on.
void H_PPI_MOTOR_vSetSweepArea(S32 s32StartSweep, S32 s32SweepRange);
// Reverses the direction of rotation.
void H_PPI_MOTOR_vSweepAreaStart(void);
// Area start -1800, range 0, area off, step and rotation count 0; then initialises.
void H_PPI_MOTOR_vReturnFullSweep(void);
// Drives the motor home, then initialises.
void H_PPI_MOTOR_vMoveToSidePosition(void);

void H_PPI_MOTOR_vTurningDirection(BOOLEAN bClockwise);
BOOLEAN H_PPI_MOTOR_bIsTurningClockwise(void);
void H_PPI_MOTOR_vStartSweeping(BOOLEAN bSweeping);
// Empty.
void H_PPI_MOTOR_vSetPositionAndLimit(S32 s32RightEdge, S32 s32Range);
