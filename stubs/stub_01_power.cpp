// STAND-IN, to be replaced by the power driver: only its shutdown, which ends the process with
// the reset status.
#include "LSVC/l_log.h"
#include "stubs/stub_01_services.h"

void DD_POWER_vShutdown(void)
{
    lm_exit(__FILE__, __LINE__, 10);
}
