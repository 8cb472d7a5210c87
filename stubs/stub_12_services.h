// Declaration of the navigation data browser service the menu task calls. Its least stand-in
// lives in stubs/stub_12_navbrowser.cpp and goes when the browser arrives (with its own header).
#pragma once

// Closes the browser's full-screen window when it is open; nothing when it is closed.
void T_NAV_GROUP_vShutdown(void);
