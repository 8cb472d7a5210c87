// Transmitter power drive: empty on this board.
#include "core/h_pwrdrive.h"

void H_PWRDRIVE_vSetup(void) {}
void H_PWRDRIVE_vInit(void) {}
