// Frame composition of the view task: one frame into an idle display buffer, the redraw rate,
// expedited frames and the frozen display.
#include "graphics/t_view_frame.h"

#include <algorithm>
#include <atomic>

#include "LSVC/l_ids.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task.h"
#include "LSVC/l_timer.h"
#include "core/h_database.h"
#include "core/h_display.h"
#include "core/h_tick.h"
#include "graphics/color.h"
#include "graphics/g_bmp.h"
#include "graphics/g_box.h"
#include "graphics/g_buffers.h"
#include "graphics/g_icon.h"
#include "graphics/g_icon_data.h"
#include "graphics/g_line.h"
#include "graphics/t_view_layer.h"
#include "stubs/stub_02_services.h"
#include "stubs/stub_15_services.h"
#include "stubs/stub_22_services.h"

namespace {

// The WINDOW_SPECIFICATION handed to every draw function. Written by the view task only.
WINDOW_SPECIFICATION s_windowSpec = {
    NO_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, SPLIT_FULL_WINDOW, {0, G_SCREEN_HEIGHT - 1, G_SCREEN_WIDTH - 1, 0}, FALSE, 0};

// Set by other tasks without a lock, cleared when a frame starts.
std::atomic<BOOLEAN> s_bViewUpdateCancelled{FALSE};
std::atomic<BOOLEAN> s_bViewChanged{FALSE};
std::atomic<S32> s_s32RefreshesSinceLastRequest{0};

// Expedited requests: requested by any task, taken and finished by the view task.
enum : U32 { EVU_DONE = 0, EVU_REQUESTED = 1, EVU_IN_PROGRESS = 2 };
std::atomic<U32> s_eExpeditedViewUpdateState{EVU_DONE};

// The view task's own priority and the raised one of expedited frames; 101 until read.
constexpr PRIORITY PRIORITY_UNREAD = 101;
constexpr PRIORITY PRIORITY_RAISE = 30;
std::atomic<PRIORITY> s_priorityNormal{PRIORITY_UNREAD};
std::atomic<PRIORITY> s_priorityHigh{PRIORITY_UNREAD};

// View task only.
TICKS LastUpdateTime = 0;                 // start of the last throttled frame
TIMER_INFO *s_pThrottleTimer = nullptr;   // one shot on SEMA_TIMER_VIEW_UPDATE
BOOLEAN s_bThrottleArmed = FALSE;         // the throttle timer counts down
BITMAP *s_pFrozenBitmap = nullptr;        // copy of the frozen screen; NULL: not frozen
TIMER_INFO *s_pFrozenTimer = nullptr;     // frozen refresh, every 500 ms on SEMA_TIMER_VIEW_UPDATE

// Packed alpha of a dimmed pane: 86 in palettes other than 2 and 3, 140 in palettes 2 and 3.
constexpr U32 DIM_ALPHA_VECTOR = 0x008C8C56u;

// Overlays that stay live on a frozen screen.
constexpr LAYER_ID s_aeFrozenLayers[] = {ALARM_LAYER, MMC_MESSAGE_LAYER, MMC_DUVARIDAS_MESSAGE};

COLOR colorEntry(U32 u32Index) { return gCOLOR_pcolColorTable[u32Index]; }

// q of the pane geometry, computed wide so that no stored percentage can overflow it.
S32 s32SplitOffset(S32 s32Width, S32 s32Percent) {
    return static_cast<S32>(static_cast<S64>(s32Percent) * (s32Width - 160) / 100);
}

// A split position as the geometry uses it: a stored value outside 0-100 would put the panes off
// the screen (and turn their rectangles inside out), so it is held to that range.
S32 s32UsablePercent(S32 s32Percent) { return std::clamp<S32>(s32Percent, 0, 100); }

// A draw function may narrow the bitmap's clip rectangle; every layer starts from the full one.
void vResetClip(BITMAP *pBitmap) {
    pBitmap->s32ClipLeft = pBitmap->s32ClipLeft_full_screen;
    pBitmap->s32ClipTop = pBitmap->s32ClipTop_full_screen;
    pBitmap->s32ClipRight = pBitmap->s32ClipRight_full_screen;
    pBitmap->s32ClipBottom = pBitmap->s32ClipBottom_full_screen;
}

// The rectangle of a pane of bitmap pBitmap (whose clip rectangle is the full screen).
WINDOW_LOCATION sPaneRectangle(const BITMAP *pBitmap, SPLIT_WINDOW_TYPE eSplit, S32 s32Percent) {
    WINDOW_LOCATION w = {pBitmap->s32ClipLeft, pBitmap->s32ClipTop, pBitmap->s32ClipRight, pBitmap->s32ClipBottom};
    const S32 q = s32SplitOffset(pBitmap->pixels_wide, s32UsablePercent(s32Percent));
    if (eSplit == SPLIT_LEFT_WINDOW) {
        w.s32ClipRight = q + 157;
    } else if (eSplit == SPLIT_RIGHT_WINDOW) {
        w.s32ClipLeft = q + 163;
    }
    return w;
}

// Sets the WINDOW_SPECIFICATION of one layer and calls it. The pane's type and rectangle are set
// again afterwards: the pane marks use them, whatever the draw function did to its copy.
void vCallLayer(BITMAP *pBitmap, const LAYER_ITEM *pItem) {
    vResetClip(pBitmap);
    const WINDOW_LOCATION rectangle = sPaneRectangle(pBitmap, pItem->eSplit, pItem->s32SplitPercentage);
    s_windowSpec.drawWindowType = pItem->eSplit;
    s_windowSpec.drawWindow = rectangle;
    s_windowSpec.u32User = pItem->user;
    if (pItem->pDrawFunction != nullptr) pItem->pDrawFunction(pBitmap, &s_windowSpec);
    vResetClip(pBitmap);
    s_windowSpec.drawWindowType = pItem->eSplit;
    s_windowSpec.drawWindow = rectangle;
}

// The active-side marker of the active pane, or the dimming of an inactive one while the Express
// menu is open (not on the two chart-plus-birds-eye views).
void vMarkPane(BITMAP *pBitmap, LAYER_ID eView, U32 u32OpenMenu) {
    const WINDOW_LOCATION &w = s_windowSpec.drawWindow;
    if (s_windowSpec.drawWindowType == s_windowSpec.activeWindow) {
        if (s_windowSpec.drawWindowType == SPLIT_LEFT_WINDOW) {
            const POINT pt{w.s32ClipRight - 10 - static_cast<S32>(G_ICON_u32GetWidth(&active_side_lt_icon)),
                           w.s32ClipTop - 50};
            G_ICON_vPut(pBitmap, &active_side_lt_icon, &pt);
        } else if (s_windowSpec.drawWindowType == SPLIT_RIGHT_WINDOW) {
            const POINT pt{w.s32ClipLeft + 10, w.s32ClipTop - 50};
            G_ICON_vPut(pBitmap, &active_side_rt_icon, &pt);
        }
        return;
    }
    constexpr U32 EXPRESS_MENU_OPEN = 2;
    if (u32OpenMenu != EXPRESS_MENU_OPEN || eView == CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY ||
        eView == CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY) {
        return;
    }
    if (w.s32ClipRight < w.s32ClipLeft || w.s32ClipTop < w.s32ClipBottom) return;
    const POINT pt{w.s32ClipLeft, w.s32ClipBottom};
    G_BOX_vDrawFilledAlpha(pBitmap, colorEntry(T_VIEW_DIM_COLOR_INDEX), &pt,
                           static_cast<U32>(w.s32ClipRight - w.s32ClipLeft + 1),
                           static_cast<U32>(w.s32ClipTop - w.s32ClipBottom + 1),
                           T_INFO_u8ConvertAlphaVector(DIM_ALPHA_VECTOR));
}

// The divider between the panes: five 1-pixel columns at x = q + 158 .. q + 162.
void vDrawDivider(BITMAP *pBitmap, S32 s32Percent) {
    static constexpr U32 s_au32Colors[5] = {T_VIEW_DIM_COLOR_INDEX, T_VIEW_DIVIDER_COLOR_INDEX,
                                            T_VIEW_DIVIDER_COLOR_INDEX, T_VIEW_DIVIDER_COLOR_INDEX,
                                            T_VIEW_DIM_COLOR_INDEX};
    const S32 q = s32SplitOffset(pBitmap->pixels_wide, s32UsablePercent(s32Percent));
    for (S32 i = 0; i < 5; ++i) {
        const POINT ptBottom{q + 158 + i, pBitmap->s32ClipBottom};
        const POINT ptTop{q + 158 + i, pBitmap->s32ClipTop};
        G_LINE_vDraw(pBitmap, colorEntry(s_au32Colors[i]), &ptBottom, &ptTop);
    }
}

// An idle display buffer in a new full-screen header; NULL when there is none.
BITMAP *pTakeDisplayBitmap(void) {
    U32 *pu32Buffer = H_DISPLAY_pu32GetDisplayBuffer();
    if (pu32Buffer == nullptr) return nullptr;
    BITMAP *pBitmap = G_BUFFERS_pCreateFullScreenBitmapHeader();
    if (pBitmap == nullptr) {
        H_DISPLAY_vFreeDisplayBuffer(pu32Buffer);
        return nullptr;
    }
    pBitmap->pBuffer = pu32Buffer;
    return pBitmap;
}

void vStopThrottle(void) {
    if (s_bThrottleArmed) L_TIMER_Stop(s_pThrottleTimer);
    s_bThrottleArmed = FALSE;
}

// The expedited frame. Returns FALSE, doing nothing, unless one was requested.
BOOLEAN bServeExpeditedRequest(void) {
    U32 u32State = EVU_REQUESTED;
    if (!s_eExpeditedViewUpdateState.compare_exchange_strong(u32State, EVU_IN_PROGRESS)) return FALSE;
    GUI_vSetRedrawStaticPart();
    LastUpdateTime = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    vStopThrottle();
    s_windowSpec.bExpedited = TRUE;
    T_VIEW_vHandleRefreshDisplay();
    s_windowSpec.bExpedited = FALSE;
    u32State = EVU_IN_PROGRESS;
    if (s_eExpeditedViewUpdateState.compare_exchange_strong(u32State, EVU_DONE)) {
        const PRIORITY priority = s_priorityNormal.load();
        if (priority != PRIORITY_UNREAD) L_TASK_SetPriority(VIEWTASK, priority);
    }
    // Otherwise another expedited request came during the frame; its signal brings the next one.
    return TRUE;
}

// The frozen image with the alarm and card-message overlays drawn on it.
void vFrozenRefresh(void) {
    BITMAP *pBitmap = pTakeDisplayBitmap();
    if (pBitmap == nullptr) return;
    G_BMP_vCopyRegion(s_pFrozenBitmap, pBitmap, 0, 0, G_SCREEN_WIDTH);
    for (const LAYER_ITEM *p = T_VIEW_pLayerList(); p != nullptr; p = p->next) {
        if (std::find(std::begin(s_aeFrozenLayers), std::end(s_aeFrozenLayers), p->layer) !=
            std::end(s_aeFrozenLayers)) {
            vCallLayer(pBitmap, p);
        }
    }
    H_DISPLAY_vDisplayBitmap(pBitmap);
    G_BUFFERS_vFreeFullScreenBitmapHeader(pBitmap);
}

}  // namespace

S32 T_VIEW_s32SplitViewLeftWidth(S32 s32Width, S32 s32Percent) { return s32SplitOffset(s32Width, s32Percent) + 158; }

S32 T_VIEW_s32SplitViewRightWidth(S32 s32Width, S32 s32Percent) {
    return s32Width - 163 - s32SplitOffset(s32Width, s32Percent);
}

S32 T_VIEW_s32SplitViewClipLeft(S32 s32Width, S32 s32Percent, SPLIT_WINDOW_TYPE eSplit) {
    return eSplit == SPLIT_RIGHT_WINDOW ? s32SplitOffset(s32Width, s32Percent) + 163 : 0;
}

S32 T_VIEW_s32SplitViewClipRight(S32 s32Width, S32 s32Percent, SPLIT_WINDOW_TYPE eSplit) {
    return eSplit == SPLIT_LEFT_WINDOW ? s32SplitOffset(s32Width, s32Percent) + 157 : s32Width - 1;
}

void T_VIEW_vRequestExpeditedViewUpdate(void) {
    U32 u32State = s_eExpeditedViewUpdateState.load();
    for (;;) {
        if (u32State == EVU_DONE) {
            // The cancel goes first: once the request is visible the view task may take it and
            // clear the flag at the start of the expedited frame, which must not be cancelled.
            s_bViewUpdateCancelled = TRUE;
            if (!s_eExpeditedViewUpdateState.compare_exchange_weak(u32State, EVU_REQUESTED)) continue;
            L_SEMA_Signal(SEMA_VIEW_UPDATE);
            const PRIORITY priority = s_priorityHigh.load();
            if (priority != PRIORITY_UNREAD) L_TASK_SetPriority(VIEWTASK, priority);
            return;
        }
        if (u32State == EVU_IN_PROGRESS) {
            if (!s_eExpeditedViewUpdateState.compare_exchange_weak(u32State, EVU_REQUESTED)) continue;
            L_SEMA_Signal(SEMA_VIEW_UPDATE);
            return;
        }
        return;  // already requested
    }
}

BOOLEAN T_VIEW_bViewUpdateCancelled(void) { return s_bViewUpdateCancelled.load(); }

BOOLEAN T_VIEW_bViewChangedWhileRendering(void) { return s_bViewChanged.load(); }

void T_VIEW_vFlagViewChange(void) {
    s_bViewChanged = TRUE;
    s_bViewUpdateCancelled = TRUE;
}

S32 T_VIEW_s32RefreshesSinceLastRequest(void) { return s_s32RefreshesSinceLastRequest.exchange(0); }

BITMAP *T_VIEW_pCreateXMWeatherImageBitmap(void) { return pTakeDisplayBitmap(); }

void T_VIEW_vInitFrameComposition(void) {
    if (s_pThrottleTimer == nullptr) s_pThrottleTimer = L_TIMER_Allocate();
}

void T_VIEW_vReadFramePriorities(void) {
    const S32 s32Priority = L_TASK_GetPriority(0);
    if (s32Priority < PRIORITY_RAISE || s32Priority >= PRIORITY_UNREAD) return;
    s_priorityNormal = static_cast<PRIORITY>(s32Priority);
    s_priorityHigh = static_cast<PRIORITY>(s32Priority - PRIORITY_RAISE);
}

void T_VIEW_vSetCurrentLayer(LAYER_ID eLayer) { s_windowSpec.currentLayer = eLayer; }

LAYER_ID T_VIEW_eCurrentLayer(void) { return s_windowSpec.currentLayer; }

void T_VIEW_vSetActiveWindow(SPLIT_WINDOW_TYPE eSplit) { s_windowSpec.activeWindow = eSplit; }

void T_VIEW_vHandleRefreshDisplay(void) {
    GUI_OnTick();
    ++s_s32RefreshesSinceLastRequest;

    BITMAP *pBitmap = pTakeDisplayBitmap();
    if (pBitmap == nullptr) return;  // every buffer is in use: no frame this time
    s_bViewUpdateCancelled = FALSE;
    s_bViewChanged = FALSE;
    const LAYER_ID eView = s_windowSpec.currentLayer;

    LAYER_ITEM *pView = eView == NO_VIEW_PRIORITY ? nullptr : T_VIEW_pFindSelectableLayer(eView);
    const LAYER_ITEM *pOverlays = nullptr;
    if (pView == nullptr) {
        // Not registered or hidden: the next selectable view takes its place from the next frame
        // on (through the view task's own change notice); this one shows the background.
        H_DATABASE_bUpdateValueS32(FCID("CVEW"), T_VIEW_eNextSelectableView(eView), 2);
        G_BMP_vSet(pBitmap, colorEntry(T_VIEW_NO_VIEW_COLOR_INDEX));
        pOverlays = T_VIEW_pLayerList();
    } else {
        const BOOLEAN bSplit = pView->eSplit != SPLIT_FULL_WINDOW;
        U32 u32OpenMenu = 0;
        if (bSplit) H_DATABASE_bFetchU32(FCID("CMNU"), &u32OpenMenu, nullptr, nullptr);
        for (const LAYER_ITEM *pPane = pView; pPane != nullptr && !s_bViewUpdateCancelled; pPane = pPane->pSplit) {
            vCallLayer(pBitmap, pPane);
            if (bSplit) vMarkPane(pBitmap, eView, u32OpenMenu);
        }
        if (bSplit) vDrawDivider(pBitmap, pView->s32SplitPercentage);
        pOverlays = pView->next;
    }

    for (const LAYER_ITEM *p = pOverlays; p != nullptr && !s_bViewUpdateCancelled; p = p->next) {
        if (p->where_used == eView || p->where_used == USED_BY_ALL) vCallLayer(pBitmap, p);
    }

    if (s_bViewUpdateCancelled) {
        H_DISPLAY_vFreeDisplayBuffer(pBitmap->pBuffer);
    } else {
        H_DISPLAY_vDisplayBitmap(pBitmap);
    }
    G_BUFFERS_vFreeFullScreenBitmapHeader(pBitmap);
}

void T_VIEW_vHandleViewUpdateRequest(void) {
    if (s_pFrozenBitmap != nullptr) return;
    if (bServeExpeditedRequest()) return;
    if (s_bThrottleArmed) return;  // its expiry draws
    const TICKS now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    const TICKS elapsed = H_TICK_u32ElapsedTime(LastUpdateTime, now);
    if (elapsed < T_VIEW_FRAME_INTERVAL_MS) {
        TIMER_INFO *pTimer = L_TIMER_Start(s_pThrottleTimer, T_VIEW_FRAME_INTERVAL_MS - elapsed, 0,
                                           SEMA_TIMER_VIEW_UPDATE);
        if (pTimer != nullptr) {
            s_pThrottleTimer = pTimer;
            s_bThrottleArmed = TRUE;
            return;
        }
        // No timer to be had: draw now rather than lose the request.
    }
    LastUpdateTime = now;
    T_VIEW_vHandleRefreshDisplay();
}

void T_VIEW_vHandleViewUpdateTimer(void) {
    if (s_pFrozenBitmap != nullptr) {
        vFrozenRefresh();
        return;
    }
    s_bThrottleArmed = FALSE;
    L_SEMA_SetPending(SEMA_VIEW_UPDATE);
    // The signal just thrown away may have carried an expedited request: serve it in place of the
    // throttled frame, or it would wait for the next ordinary request.
    if (bServeExpeditedRequest()) return;
    LastUpdateTime = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    T_VIEW_vHandleRefreshDisplay();
}

void T_VIEW_vToggleDisplayUpdateFreeze(BOOLEAN bFreeze) {
    if (bFreeze) {
        if (s_pFrozenBitmap != nullptr) return;
        T_CHART_3D_vToggleDisplayUpdateFreeze(TRUE);
        BITMAP *pFrozen = G_BUFFERS_pCreateFullScreenBitmap();
        if (pFrozen == nullptr || pFrozen->pBuffer == nullptr) {
            G_BUFFERS_vFreeFullScreenBitmap(pFrozen);
            T_CHART_3D_vToggleDisplayUpdateFreeze(FALSE);
            return;
        }
        H_DISPLAY_vScreenDump(pFrozen->pBuffer);
        vStopThrottle();
        s_pFrozenBitmap = pFrozen;
        if (s_pFrozenTimer == nullptr) s_pFrozenTimer = L_TIMER_Allocate();
        s_pFrozenTimer = L_TIMER_Start(s_pFrozenTimer, T_VIEW_FROZEN_REFRESH_MS, T_VIEW_FROZEN_REFRESH_MS,
                                       SEMA_TIMER_VIEW_UPDATE);
        return;
    }
    if (s_pFrozenBitmap == nullptr) return;
    if (s_pFrozenTimer != nullptr) L_TIMER_Stop(s_pFrozenTimer);
    G_BUFFERS_vFreeFullScreenBitmap(s_pFrozenBitmap);
    s_pFrozenBitmap = nullptr;
    T_CHART_3D_vToggleDisplayUpdateFreeze(FALSE);
}
