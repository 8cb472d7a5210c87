// STAND-IN, to be replaced by the file-access module, which starts the "sync" thread. Does
// nothing yet.
#include "stubs/stub_01_services.h"

void LS_sync_vInit(void) {}
