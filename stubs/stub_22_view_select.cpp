// STAND-INS for the view-selection menu services of the NMEA 2000 instruments, to be replaced
// when that subsystem is built. They register no items; the requests are counted for tests.
#include "stubs/stub_22_view_select.h"

#include <atomic>

namespace {
std::atomic<U32> s_u32Registrations{0};
}

void GUI_vRegisterSelectViewMenu(void) { s_u32Registrations.fetch_add(1); }
void GUI_vUnRegisterSelectViewMenu(void) {}
U32 STUB_GUI_u32SelectViewMenuRegistrations(void) { return s_u32Registrations.load(); }
