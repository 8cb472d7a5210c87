// Accessory supply.
#include "core/h_accpower.h"

#include "core/dd_accpower.h"

void H_ACCPOWER_vPowerOn(void) { DD_ACCPOWER_vPowerOn(); }
void H_ACCPOWER_vPowerOff(void) { DD_ACCPOWER_vPowerOff(); }
