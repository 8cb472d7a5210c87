// Stand-ins for the task entries of graphics and views (display, view, view-key and info tasks),
// to be replaced entry by entry when that subsystem is built.
#include "LSVC/l_ids.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task_entries.h"
#include "core/h_database.h"
#include "core/h_display.h"
#include "graphics/color.h"
#include "graphics/g_box.h"
#include "stubs/stub_02_services.h"
#include "stubs/stub_task.h"

void T_DISPLAY_vMain(void) {
    static constexpr STUB_MAILBOX s_box{FCID("TDSP"), M_DISPLAY, SEMA_MBOX_DISPLAY, FALSE, STUB_PRIORITY,
                                        "Somebody else registered the Display Task Maibox"};
    H_DISPLAY_vInitScreen(M_DISPLAY);  // the display buffers, so that the view task has frames to show
    STUB_TASK_vPublish(std::span(&s_box, 1));
    L_SEMA_Signal(SEMA_DISPINIT_COMPLETE);  // the start-up task waits for it
    STUB_TASK_vServe(std::span(&s_box, 1));
}

void T_INFO_vMain(void) {
    STUB_TASK_vRun({FCID("TINF"), M_INFO, SEMA_MBOX_INFO, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Info Task Maibox"});
}

// ---- Services of later steps that the view task calls (stubs/stub_02_services.h). The banners,
// the capture-review view, the recording and playback controls and the screen capture do nothing
// yet; the review view only fills its pane with the no-view colour.

void T_VIEW_vStartSimDisplay(void) {}
void T_VIEW_vStopSimDisplay(void) {}
void T_VIEW_vHandleSimMessageTimer(void) {}
void T_VIEW_vHandleRecordingNewData(const MESSAGE_NEW_DATA *) {}

void T_VIEW_vLinkThumbnailSlots(void) {}

void T_VIEW_vDrawCaptureReviewView(BITMAP *pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    const WINDOW_LOCATION &w = psWindowSpec->drawWindow;
    const POINT ptCorner{w.s32ClipLeft, w.s32ClipBottom};
    if (w.s32ClipRight < w.s32ClipLeft || w.s32ClipTop < w.s32ClipBottom) return;
    G_BOX_vDrawFilled(pBitmap, gCOLOR_pcolColorTable[34], &ptCorner,
                      static_cast<U32>(w.s32ClipRight - w.s32ClipLeft + 1),
                      static_cast<U32>(w.s32ClipTop - w.s32ClipBottom + 1));
}

void T_VIEW_vCaptureReviewViewChanged(LAYER_ID) {}
void T_VIEW_vHandleKeyChange(GENERIC_MESSAGE *) {}

void T_VIEW_vSetupPlaybackModeBar(void) {}
void T_VIEW_vHandlePingStart(GENERIC_MESSAGE *) {}
void T_VIEW_vHandlePlaybackNewData(const MESSAGE_NEW_DATA *) {}
void T_VIEW_vUpdateSnapshotMenu(void) {}
void T_VIEW_vSetSRViewState(SR_VIEW_STATE) {}

void T_VIEW_vUpdateMarkKeyRegistration(U32) {}

// The palette is the setting "SPAL": palette 2 takes bits 8-15, palette 3 bits 16-23, any other
// palette bits 0-7.
U8 T_INFO_u8ConvertAlphaVector(U32 u32AlphaVector) {
    U32 u32Palette = 0;
    H_DATABASE_bFetchU32(FCID("SPAL"), &u32Palette, nullptr, nullptr);
    const U32 u32Shift = u32Palette == 2 ? 8 : u32Palette == 3 ? 16 : 0;
    return static_cast<U8>((u32AlphaVector >> u32Shift) & 0xFF);
}
