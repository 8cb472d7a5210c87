// Declarations of the view-selection menu services of the NMEA 2000 instruments that the
// keyboard task calls; their least stand-ins live in stubs/stub_22_view_select.cpp and go when the
// instrument views arrive (with their own header).
#pragma once

// Registers, through the menu client functions, the items of the view-selection Express menu for
// the views that can be selected now.
void GUI_vRegisterSelectViewMenu(void);
// Removes the items GUI_vRegisterSelectViewMenu registered.
void GUI_vUnRegisterSelectViewMenu(void);

#include "common/pelmor_types.h"
// How often the view-selection menu was asked for (stand-in only, for tests).
U32 STUB_GUI_u32SelectViewMenuRegistrations(void);
