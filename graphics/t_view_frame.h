// Frame composition: the view task takes an idle display buffer, lets the current view draw
// itself (one layer, or the panes of a split view with a divider between them), lets every
// overlay of that view draw on top in ascending LAYER_ID, and presents the buffer.
//
// Any task asks for a frame by signalling SEMA_VIEW_UPDATE. Requests are merged so that at most
// one frame is composed per 100 ms; an expedited request discards the frame in progress and is
// served at once. While the display is frozen (screen capture) the view task shows a copy of the
// frozen screen with only the alarm and card-message overlays redrawn on it every 500 ms.
#pragma once

#include "graphics/g_bitmap.h"
#include "graphics/u_view.h"

// The least time between two ordinary frames, and the period of the frozen refresh.
constexpr U32 T_VIEW_FRAME_INTERVAL_MS = 100;
constexpr U32 T_VIEW_FROZEN_REFRESH_MS = 500;

// Colour-table entries of the composition: a frame without a view, the dimming of an inactive
// pane and the edges of the divider, the divider's middle.
constexpr U32 T_VIEW_NO_VIEW_COLOR_INDEX = 34;
constexpr U32 T_VIEW_DIM_COLOR_INDEX = 128;
constexpr U32 T_VIEW_DIVIDER_COLOR_INDEX = 131;

// ---- Pane geometry: pure functions of the screen width W, the split position p in percent and
// the pane; q = p * (W - 160) / 100, truncated toward zero. The divider covers x = q + 158 to
// q + 162.
S32 T_VIEW_s32SplitViewLeftWidth(S32 s32Width, S32 s32Percent);                 // q + 158
S32 T_VIEW_s32SplitViewRightWidth(S32 s32Width, S32 s32Percent);                // W - 163 - q
S32 T_VIEW_s32SplitViewClipLeft(S32 s32Width, S32 s32Percent, SPLIT_WINDOW_TYPE eSplit);   // right pane: q + 163, else 0
S32 T_VIEW_s32SplitViewClipRight(S32 s32Width, S32 s32Percent, SPLIT_WINDOW_TYPE eSplit);  // left pane: q + 157, else W - 1

// ---- Any task.

// Asks for an immediate frame: the frame in progress is discarded and the view task composes an
// expedited one (bExpedited TRUE) without waiting for the 100-ms floor.
void T_VIEW_vRequestExpeditedViewUpdate(void);

// TRUE when the frame being composed has been cancelled; long draw functions poll it.
BOOLEAN T_VIEW_bViewUpdateCancelled(void);

// TRUE when the current view was changed since the frame began.
BOOLEAN T_VIEW_bViewChangedWhileRendering(void);

// Marks a change of the current view: the frame being composed is discarded and
// T_VIEW_bViewChangedWhileRendering reads TRUE until the next frame starts. Called with every
// write of "CVEW" that changes the view (view keys, CMD_ID_SET_VIEW, T_VIEW_vSetBackgroundLayer).
void T_VIEW_vFlagViewChange(void);

// Frame attempts (also those skipped for want of a buffer) since the previous call; resets the
// count.
S32 T_VIEW_s32RefreshesSinceLastRequest(void);

// An idle display buffer wrapped in a full-screen bitmap header; NULL when no buffer is idle. The
// caller owns both and gives them back with H_DISPLAY_vFreeDisplayBuffer and
// G_BUFFERS_vFreeFullScreenBitmapHeader.
BITMAP *T_VIEW_pCreateXMWeatherImageBitmap(void);

// ---- View task only.

// Allocates the throttle timer; once, at the task's start.
void T_VIEW_vInitFrameComposition(void);

// Reads the task's own priority and keeps it and the raised priority of expedited frames (30
// more urgent); at the first CMD_ID_RUN_SYSTEM.
void T_VIEW_vReadFramePriorities(void);

// The view of the frames ("CVEW" as last seen) and the active pane ("CVAS").
void T_VIEW_vSetCurrentLayer(LAYER_ID eLayer);
LAYER_ID T_VIEW_eCurrentLayer(void);
void T_VIEW_vSetActiveWindow(SPLIT_WINDOW_TYPE eSplit);

// Composes and presents one frame.
void T_VIEW_vHandleRefreshDisplay(void);

// SEMA_VIEW_UPDATE: an expedited frame, a frame now, or the throttle timer for the rest of the
// 100 ms; nothing while frozen.
void T_VIEW_vHandleViewUpdateRequest(void);

// SEMA_TIMER_VIEW_UPDATE: the throttled frame, or the frozen refresh while frozen.
void T_VIEW_vHandleViewUpdateTimer(void);

// Freezes (TRUE) or releases (FALSE) the display. A freeze while frozen, and a release while not
// frozen, change nothing.
void T_VIEW_vToggleDisplayUpdateFreeze(BOOLEAN bFreeze);
