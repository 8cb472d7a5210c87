// Accessory supply switch: empty on this board.
#include "core/dd_accpower.h"

void DD_ACCPOWER_vPowerOn(void) {}
void DD_ACCPOWER_vPowerOff(void) {}
