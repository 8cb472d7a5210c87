// STAND-IN, to be replaced by the unit-conversion module. Does nothing yet.
#include "stubs/stub_01_services.h"

void U_CONVERT_vInitialiseConversionUtility(void) {}
