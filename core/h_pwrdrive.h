// Transmitter power drive. The coprocessor drives the transmitter on this board, so both
// operations are empty.
#pragma once

void H_PWRDRIVE_vSetup(void);
void H_PWRDRIVE_vInit(void);
