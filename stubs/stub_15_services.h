// Declarations of 3D chart services that other modules call; their least stand-ins live in
// stubs/stub_15_chart3d.cpp and go when the 3D chart arrives (with its own header).
#pragma once

#include "common/pelmor_types.h"

// Asks the 3D chart task to stop (TRUE) or resume (FALSE) its display updates and returns when
// that task has handled the request.
void T_CHART_3D_vToggleDisplayUpdateFreeze(BOOLEAN bFreeze);

// Reads the graphics plane the 3D chart draws into (800 x 480 RGB565, 768000 bytes) into
// pu32Buffer; the buffer is left unchanged when the plane cannot be had.
void T_CHART_3D_vDumpActiveDisplayBuffer(U32 *pu32Buffer);
