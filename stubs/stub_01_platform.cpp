// STAND-IN, to be replaced by the platform set-up module: icon palette, SD-card watcher, chart
// block cache, chart palette and fonts, image tile toolkit. Does nothing yet.
#include "stubs/stub_01_services.h"

void H_PLATFORM_vSetup(void) {}
