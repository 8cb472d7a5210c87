// STAND-IN, to be replaced by the platform set-up module: icon palette, SD-card watcher, chart
// block cache, chart palette and fonts, image tile toolkit. Only the SD-card watcher runs yet.
#include "core/dd_sd.h"
#include "stubs/stub_01_services.h"

void H_PLATFORM_vSetup(void) { DD_SD_vInit(); }
