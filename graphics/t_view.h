// The view task (task 5, VIEWTASK, mailbox 5 M_VIEW, published in "TVUE"): owns the layer
// registry (graphics/t_view_layer.h) and composes every frame (graphics/t_view_frame.h). It also
// runs the status banners, the capture-review view, the recording and playback controls and the
// screen capture, and hosts the NMEA 2000 instrument views, whose start, tick and change handling
// it calls.
//
// Other tasks reach it through its mailbox (the client functions of graphics/u_view.h and
// CMD_ID_SET_VIEW), through the semaphores of its wait list (SEMA_VIEW_UPDATE asks for a frame,
// SEMA_VIEW_RELEASE_BITMAP ends a freeze) and through the few functions marked "any task" in the
// headers named above. All its handlers run on its own thread.
#pragma once

#include "LSVC/l_task_entries.h"  // T_VIEW_vMain: the task's entry; it never returns
