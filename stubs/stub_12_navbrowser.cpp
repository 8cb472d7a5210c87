// STAND-IN for the navigation data browser, to be replaced when that subsystem is built. The
// browser's window never opens here, so there is nothing to close.
#include "stubs/stub_12_services.h"

void T_NAV_GROUP_vShutdown(void) {}
