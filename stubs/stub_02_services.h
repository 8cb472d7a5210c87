// Declarations of the graphics-and-views services of later steps that the view task calls:
// status banners, the capture-review view, the sonar recording and playback controls, the screen
// capture and the info palette. Their least stand-ins live in stubs/stub_02_graphics.cpp and go
// when the real modules arrive (with their own headers).
#pragma once

#include "common/cmd_id.h"
#include "common/pelmor_types.h"
#include "core/h_database.h"
#include "graphics/u_view.h"

// Status banners.
void T_VIEW_vStartSimDisplay(void);                                // simulation / demo / playback banner on
void T_VIEW_vStopSimDisplay(void);                                 // and off
void T_VIEW_vHandleSimMessageTimer(void);                          // SEMA_TIMER_SIM_MSG: blink
void T_VIEW_vHandleRecordingNewData(const MESSAGE_NEW_DATA *pMsg); // "CSRE", "IPRA": recording banner

// Capture-review view.
void T_VIEW_vLinkThumbnailSlots(void);                             // at the task's start
void T_VIEW_vDrawCaptureReviewView(BITMAP *pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_VIEW_vCaptureReviewViewChanged(LAYER_ID eView);             // "CVEW" changed: its keys, full image
void T_VIEW_vHandleKeyChange(GENERIC_MESSAGE *pMsg);               // CMD_ID_KEY_CHANGE (review keys, MARK)

// Sonar recording and playback controls.
typedef enum : S32 {
    SR_VIEW_INIT = 0,
    SR_VIEW_THUMBNAILS = 1,
    SR_VIEW_FULLIMAGE = 2,
    SR_VIEW_RECORDING = 3,
    SR_VIEW_PLAYBACK = 4,
} SR_VIEW_STATE;
void T_VIEW_vSetupPlaybackModeBar(void);                           // at the task's start
void T_VIEW_vHandlePingStart(GENERIC_MESSAGE *pMsg);               // CMD_ID_PING_START
void T_VIEW_vHandlePlaybackNewData(const MESSAGE_NEW_DATA *pMsg);  // "CSD0", "CSD1", "CPSP", "CPSM"
void T_VIEW_vUpdateSnapshotMenu(void);
void T_VIEW_vSetSRViewState(SR_VIEW_STATE eNewViewState);

// Screen capture: registers the MARK key for the view task when the "SCSC" value is 2 (on),
// releases it otherwise.
void T_VIEW_vUpdateMarkKeyRegistration(U32 u32ScreenCapture);

// Info palette: the alpha byte of a packed per-palette vector for the current palette.
U8 T_INFO_u8ConvertAlphaVector(U32 u32AlphaVector);
