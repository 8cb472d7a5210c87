// Sweep motor driver: empty on this board.
#include "core/dd_ppi_motor.h"

void DD_PPI_MOTOR_vInitialize(void) {}
void DD_PPI_MOTOR_vStep(BOOLEAN bClockwise, U32 u32Delay) { (void)bClockwise, (void)u32Delay; }
void DD_PPI_MOTOR_vGoToHome(void) {}
void DD_PPI_MOTOR_vStartMSSISwitchControl(void) {}
void DD_PPI_MOTOR_vSetEN(BOOLEAN bEnable) { (void)bEnable; }
U32 DD_PPI_MOTOR_vSetupSteps(U32 u32Steps) { return u32Steps; }
