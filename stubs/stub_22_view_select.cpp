// STAND-INS for the view-selection menu services of the NMEA 2000 instruments, to be replaced
// when that subsystem is built. They register no items.
#include "stubs/stub_22_view_select.h"

void GUI_vRegisterSelectViewMenu(void) {}
void GUI_vUnRegisterSelectViewMenu(void) {}
