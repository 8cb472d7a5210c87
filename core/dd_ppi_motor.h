// Stepping motor of a mechanically swept transducer. No such motor is driven on this board, so
// every operation is empty.
#pragma once

#include "common/pelmor_types.h"

void DD_PPI_MOTOR_vInitialize(void);
// One motor step in the direction given, after a delay in driver units (0 for a single step).
void DD_PPI_MOTOR_vStep(BOOLEAN bClockwise, U32 u32Delay);
void DD_PPI_MOTOR_vGoToHome(void);
void DD_PPI_MOTOR_vStartMSSISwitchControl(void);
void DD_PPI_MOTOR_vSetEN(BOOLEAN bEnable);
// Returns its argument.
U32 DD_PPI_MOTOR_vSetupSteps(U32 u32Steps);
