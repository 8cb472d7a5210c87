// The view task: its start, its wait loop and the dispatch of its semaphores and commands.
#include "graphics/t_view.h"

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_sema.h"
#include "common/cmd_id.h"
#include "core/error.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "core/u_reset.h"
#include "graphics/t_view_frame.h"
#include "graphics/t_view_layer.h"
#include "graphics/u_view.h"
#include "stubs/stub_02_services.h"
#include "stubs/stub_22_services.h"
#include "ui/t_menu.h"
#include "ui/u_menu.h"

namespace {

// System states of "CCST" that the view task tells apart.
constexpr U32 STATE_STARTUP = 1;
constexpr U32 STATE_SIMULATION = 4;
constexpr U32 STATE_POINT_OF_SALE = 6;
constexpr U32 STATE_INLINE_TEST = 9;
constexpr U32 STATE_PLAYBACK = 11;

constexpr U32 PLAYBACK_MODE_STOP = 13;        // "CPSP" at start
constexpr U32 PLAYBACK_SPEED_MENU_PAUSE = 6;  // "CPSM" at start
constexpr U32 CAPTURE_OFF = 0;                // "SCSC" default

// Source priorities: items created at start, and the task's later writes.
constexpr U32 PRIORITY_CREATE = 14;
constexpr U32 PRIORITY_OWN = 2;

const SEMA s_aWaitList[] = {SEMA_MBOX_VIEW, SEMA_VIEW_RELEASE_BITMAP, SEMA_TIMER_SIM_MSG, SEMA_TIMER_VIEW_UPDATE,
                            SEMA_VIEW_UPDATE, 0};

U32 s_state = STATE_STARTUP;
BOOLEAN s_bSimPlaybackMsgEnabled = TRUE;
BOOLEAN s_bSystemRunning = FALSE;  // the first CMD_ID_RUN_SYSTEM has been handled
U32 s_u32LastSnid = 0;

// Texts (22-language tables; other languages fall back to English). Tabs and items are known by
// the address of their table.
const char *const s_apcAccessoriesTab[22] = {"Accessories"};
const char *const s_apcSimPlaybackMessages[22] = {"/Simulation Playback Messages"};
const char *const s_apcScreenSnapshot[22] = {"Screen Snapshot"};
const char *const s_apcSnapshotAndRecordingView[22] = {"Snapshot and Recording View"};
const char *const s_apcOff[22] = {"Off"};
const char *const s_apcOn[22] = {"On"};
const MENU_TEXT_TABLE s_apOffOn[2] = {s_apcOff, s_apcOn};
const U32 s_au32SimMessageValues[2] = {0, 1};
const U32 s_au32ScreenCaptureValues[2] = {CAPTURE_OFF, 2};

BOOLEAN bBannerState(U32 u32State) {
    return u32State == STATE_POINT_OF_SALE || u32State == STATE_SIMULATION || u32State == STATE_PLAYBACK;
}

void vRegister(const char (&id)[5], BOOLEAN bUpdated = FALSE) {
    H_DATABASE_bRegisterForDataWithConditions(FCID(id), M_VIEW, TRUE, FALSE, bUpdated);
}

void vCreate(const char (&id)[5], U32 u32Value, const char *const *ppcText = nullptr) {
    H_DATABASE_bUpdateEverythingU32(FCID(id), u32Value, PRIORITY_CREATE, D_UNKNOWN, ppcText, DB_NO_TIMEOUT);
}

// The MARK key follows the screen-capture setting as it reads now.
void vFollowScreenCapture(void) {
    U32 u32Capture = CAPTURE_OFF;
    H_DATABASE_bFetchU32(FCID("SCSC"), &u32Capture, nullptr, nullptr);
    T_VIEW_vUpdateMarkKeyRegistration(u32Capture);
}

// "CCST": the simulation banner shows in the store-demo, simulation and playback states.
void vSystemStateChanged(U32 u32State) {
    const BOOLEAN bWasBannerState = bBannerState(s_state);
    s_state = u32State;
    if (!s_bSimPlaybackMsgEnabled) return;
    if (bWasBannerState && !bBannerState(u32State)) {
        T_VIEW_vStopSimDisplay();
    } else if (!bWasBannerState && bBannerState(u32State)) {
        T_VIEW_vStartSimDisplay();
    }
}

// "SMSG": banners on or off.
void vBannersEnabledChanged(BOOLEAN bEnabled) {
    s_bSimPlaybackMsgEnabled = bEnabled;
    if (!bBannerState(s_state)) return;
    if (bEnabled) {
        T_VIEW_vStartSimDisplay();
    } else {
        T_VIEW_vStopSimDisplay();
    }
}

// "SNID": the NMEA 2000 gateway and unit menus follow the presence of NMEA 2000 data.
void vInstrumentDataChanged(U32 u32Value) {
    if (u32Value == s_u32LastSnid) return;
    s_u32LastSnid = u32Value;
    BOOLEAN bPresent = FALSE;
    H_DATABASE_bFetchBoolean(FCID("SNID"), &bPresent, nullptr, nullptr);
    if (bPresent) {
        GUI_vRegisterGatewayMenus();
        GUI_vRegisterNMEA2KUnits();
    } else {
        GUI_vUnRegisterGatewayMenus();
        GUI_vUnRegisterNMEA2KUnits();
    }
}

void vHandleNewData(const MESSAGE_NEW_DATA *pMsg) {
    GUI_vHandleNewData(pMsg);
    const FOURCHARID id = pMsg->FourCharId;
    const DB_DATA_TYPE value = pMsg->dbValue;
    if (id == FCID("CVEW")) {
        T_VIEW_vSetCurrentLayer(static_cast<LAYER_ID>(value.s32Val));
        T_VIEW_vRequestExpeditedViewUpdate();
        T_VIEW_vCaptureReviewViewChanged(static_cast<LAYER_ID>(value.s32Val));
    } else if (id == FCID("CVAS")) {
        T_VIEW_vSetActiveWindow(static_cast<SPLIT_WINDOW_TYPE>(value.s32Val));
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
    } else if (id == FCID("CSD0") || id == FCID("CSD1") || id == FCID("CPSP") || id == FCID("CPSM")) {
        T_VIEW_vHandlePlaybackNewData(pMsg);
    } else if (id == FCID("CCST")) {
        vSystemStateChanged(value.u32Val);
    } else if (id == FCID("SMSG")) {
        vBannersEnabledChanged(static_cast<BOOLEAN>(value.RawData & 0xFF));
    } else if (id == FCID("CSRE") || id == FCID("IPRA")) {
        T_VIEW_vHandleRecordingNewData(pMsg);
    } else if (id == FCID("SCSC")) {
        T_VIEW_vUpdateMarkKeyRegistration(value.u32Val);
    } else if (id == FCID("SNID")) {
        vInstrumentDataChanged(value.u32Val);
    } else {
        T_VIEW_bHandleLayerItemChange(pMsg);
    }
}

// The first CMD_ID_RUN_SYSTEM: instrument views, banner settings, the system state and the
// priorities of expedited frames.
void vStartSystem(void) {
    GUI_bRunStart();
    BOOLEAN bSuperUser = FALSE;
    if (H_DATABASE_bFetchBoolean(FCID("SMSU"), &bSuperUser, nullptr, nullptr) && bSuperUser) {
        BOOLEAN bEnabled = TRUE;
        if (!H_DATABASE_bFetchBoolean(FCID("SMSG"), &bEnabled, nullptr, nullptr)) {
            bEnabled = TRUE;
            H_DATABASE_bUpdateEverythingBoolean(FCID("SMSG"), TRUE, PRIORITY_OWN, D_UNKNOWN,
                                                s_apcSimPlaybackMessages, DB_NO_TIMEOUT);
        }
        s_bSimPlaybackMsgEnabled = bEnabled;
        U_MENU_bRegisterMainSelectorMenu(s_apcSimPlaybackMessages, T_MENU_apcSetupTab, MENU_SIM_MSG_MODE, FCID("SMSG"), 2,
                                         s_apOffOn, s_au32SimMessageValues, M_BASIC);
        vRegister("SMSG");
    } else {
        s_bSimPlaybackMsgEnabled = TRUE;
    }
    vRegister("CCST");
    U32 u32State = STATE_STARTUP;
    if (H_DATABASE_bFetchU32(FCID("CCST"), &u32State, nullptr, nullptr)) {
        s_state = u32State;
        if (bBannerState(s_state) && s_bSimPlaybackMsgEnabled) T_VIEW_vStartSimDisplay();
    }
    T_VIEW_vReadFramePriorities();
}

void vRunSystem(void) {
    if (!s_bSystemRunning) {
        s_bSystemRunning = TRUE;
        vStartSystem();
    }
    vCreate("SCSC", CAPTURE_OFF, s_apcScreenSnapshot);
    vRegister("SCSC", TRUE);
    vFollowScreenCapture();
    vCreate("SVCR", TRUE, s_apcSnapshotAndRecordingView);
    U_VIEW_bRegisterLayer(T_VIEW_vDrawCaptureReviewView, CAPTURE_REVIEW_VIEW_PRIORITY, USED_BY_NONE, 0, FCID("SVCR"),
                          TRUE, nullptr, nullptr, nullptr);
    U_MENU_bRegisterMainSelectorMenu(s_apcScreenSnapshot, s_apcAccessoriesTab, MENU_SCREEN_CAPTURE, FCID("SCSC"), 2,
                                     s_apOffOn, s_au32ScreenCaptureValues, M_BASIC);
    U_MENU_bRegisterExpressMenu(CAPTURE_REVIEW_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
    T_VIEW_vUpdateSnapshotMenu();
}

// CMD_ID_RESET_POS: factory defaults.
void vRestoreDefaults(void) {
    H_DATABASE_bUpdateEverythingU32(FCID("SCSC"), CAPTURE_OFF, PRIORITY_OWN, D_UNKNOWN, s_apcScreenSnapshot,
                                    DB_NO_TIMEOUT);
    vFollowScreenCapture();
    H_DATABASE_bUpdateValueBoolean(FCID("SVCR"), TRUE, PRIORITY_OWN);
    T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
    U32 u32State = STATE_STARTUP;
    H_DATABASE_bFetchU32(FCID("CCST"), &u32State, nullptr, nullptr);
    if (u32State != STATE_INLINE_TEST) {
        // Only this task changes the list, so it is read here without the resource; the change
        // notices of these writes update the registry later.
        for (const LAYER_ITEM *p = T_VIEW_pLayerList(); p != nullptr; p = p->next) {
            if (p->fcidDisplay != 0 && p->where_used == USED_BY_NONE) {
                H_DATABASE_bUpdateValueBoolean(p->fcidDisplay, p->bDefault, PRIORITY_OWN);
            }
        }
    }
    GUI_vRestoreSlotsDefault();
}

void vHandleMessage(RTXCMSG *pMsg) {
    auto *pGeneric = reinterpret_cast<GENERIC_MESSAGE *>(pMsg);
    switch (pGeneric->Cmd) {
        case CMD_ID_NEW_DATA:
            vHandleNewData(reinterpret_cast<MESSAGE_NEW_DATA *>(pMsg));
            break;
        case CMD_ID_RESET_POS:
            vRestoreDefaults();
            break;
        case CMD_ID_REGISTER_LAYER:
            T_VIEW_vRegisterLayer(reinterpret_cast<MSG_REGISTER_LAYER *>(pMsg));
            break;
        case CMD_ID_UNREGISTER_LAYER:
            T_VIEW_vUnRegisterLayer(reinterpret_cast<MSG_UNREGISTER_LAYER *>(pMsg));
            break;
        case CMD_ID_PING_START:
            T_VIEW_vHandlePingStart(pGeneric);
            break;
        case CMD_ID_KEY_CHANGE:
            T_VIEW_vHandleKeyChange(pGeneric);
            break;
        case CMD_ID_RUN_SYSTEM:
            vRunSystem();
            break;
        case CMD_ID_SET_VIEW:
            H_DATABASE_bUpdateValueS32(FCID("CVEW"), static_cast<S32>(reinterpret_cast<MSG_SET_VIEW *>(pMsg)->layer),
                                       PRIORITY_OWN);
            T_VIEW_vFlagViewChange();
            break;
        default:  // CMD_ID_SHUTDOWN and every other command are only given back
            break;
    }
    H_MEMORY_vDumpMail(pMsg);
}

// Start steps 1 to 6: the task's items, the state of the review view and the playback controls,
// the published mailbox, the NMEA 2000 instruments and the throttle timer.
void vStart(void) {
    vCreate("CVEW", static_cast<U32>(NO_VIEW_PRIORITY));
    vRegister("CVEW");
    T_VIEW_vSetCurrentLayer(NO_VIEW_PRIORITY);
    vCreate("CVAS", SPLIT_RIGHT_WINDOW);
    vRegister("CVAS");
    T_VIEW_vSetActiveWindow(SPLIT_RIGHT_WINDOW);
    vRegister("CSD0");
    vRegister("CSD1");

    T_VIEW_vLinkThumbnailSlots();

    vCreate("CSRE", FALSE);
    vRegister("CSRE");
    vCreate("CPSP", PLAYBACK_MODE_STOP);
    vCreate("CPSM", PLAYBACK_SPEED_MENU_PAUSE);
    vRegister("CPSP");
    vRegister("CPSM");
    T_VIEW_vSetupPlaybackModeBar();

    vRegister("IPRA");

    if (H_DATABASE_bUpdateEverythingU32(FCID("TVUE"), M_VIEW, PRIORITY_OWN, D_MAILBOX, nullptr, DB_NO_TIMEOUT)) {
        ERROR_error(__FILE__, __LINE__, "Somebody else registered the View Task Maibox");
        U_RESET_vReset(FALSE, FALSE);
    }

    NMEA2kSource_bInit();
    GUI_bStart();
    T_VIEW_vInitFrameComposition();
}

}  // namespace

void T_VIEW_vMain(void) {
    vStart();
    // A first frame, so that the screen shows the composed background before any view is chosen.
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    for (;;) {
        switch (L_SEMA_WaitMultiple(s_aWaitList)) {
            case SEMA_MBOX_VIEW:
                for (RTXCMSG *pMsg = L_MBOX_Receive(M_VIEW); pMsg != nullptr; pMsg = L_MBOX_Receive(M_VIEW)) {
                    vHandleMessage(pMsg);
                }
                break;
            case SEMA_VIEW_RELEASE_BITMAP:
                T_VIEW_vToggleDisplayUpdateFreeze(FALSE);
                break;
            case SEMA_TIMER_SIM_MSG:
                T_VIEW_vHandleSimMessageTimer();
                break;
            case SEMA_TIMER_VIEW_UPDATE:
                T_VIEW_vHandleViewUpdateTimer();
                break;
            case SEMA_VIEW_UPDATE:
                T_VIEW_vHandleViewUpdateRequest();
                break;
            default:  // the list is valid and only this task waits on it
                break;
        }
    }
}
