// Reset and power-off: both end the process with exit status 10 through the power driver.
#include "core/u_reset.h"

#include "core/dd_power.h"

void U_RESET_vReset(BOOLEAN bUpload, BOOLEAN bBootROM)
{
    (void)bUpload;
    (void)bBootROM;
    H_SHUTDOWN_vShutdown();
}

void H_SHUTDOWN_vShutdown(void)
{
    DD_POWER_vShutdown();
}
