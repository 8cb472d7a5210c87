// Power driver.
#include "core/dd_power.h"

#include "LSVC/l_log.h"

void DD_POWER_vShutdown(void) { lm_exit(__FILE__, __LINE__, 10); }

void DD_POWER_vSetupPins(void) {}
