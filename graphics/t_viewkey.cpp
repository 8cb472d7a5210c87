#include "graphics/t_viewkey.h"

#include <array>
#include <cctype>
#include <cstring>

#include <unistd.h>

#include "LSVC/l_ids.h"
#include "LSVC/l_log.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_mutex.h"
#include "LSVC/l_sema.h"
#include "core/error.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "core/language.h"
#include "core/u_reset.h"
#include "graphics/t_view_frame.h"
#include "graphics/t_view_layer.h"
#include "ui/u_keyboard.h"

namespace {

constexpr U32 PRIORITY_VIEW = 2;  // every "CVEW" write of view selection

// System states ("CCST") that matter here.
constexpr U32 STATE_NORMAL_RUN = 3;
constexpr U32 STATE_SIMULATION = 4;
constexpr U32 STATE_POINT_OF_SALE = 6;
constexpr U32 STATE_DIAGNOSTIC = 7;
constexpr U32 STATE_INLINE_TEST = 9;
constexpr U32 STATE_PLAYBACK = 11;

constexpr size_t VIEW_NAME_BUFFER = 40;

BOOLEAN s_bSystemRunning = FALSE;  // view-key task only
BOOLEAN s_bViewsLogged = FALSE;    // T_VIEW_GetSelectableView: the list was logged once

// Guards RES_VIEW_LIST for a scope.
struct ViewListLock {
    ViewListLock() { L_MUTEX_LockWait(RES_VIEW_LIST); }
    ~ViewListLock() { L_MUTEX_Unlock(RES_VIEW_LIST); }
    ViewListLock(const ViewListLock &) = delete;
    ViewListLock &operator=(const ViewListLock &) = delete;
};

BOOLEAN bSelectable(const LAYER_ITEM *p) { return p->where_used == USED_BY_NONE && p->bCurrentDisplayMode; }

void vWriteView(LAYER_ID eView) {
    H_DATABASE_bUpdateValueS32(FCID("CVEW"), eView, PRIORITY_VIEW);
    T_VIEW_vFlagViewChange();
}

// "CVEW" as it reads; fatal when missing or invalid.
LAYER_ID eReadCurrentView(void) {
    S32 s32View = NO_VIEW_PRIORITY;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchS32(FCID("CVEW"), &s32View, &bValid, nullptr)) {
        ERROR_error(__FILE__, __LINE__, "T_VIEW, no CVEW item");
        U_RESET_vReset(FALSE, FALSE);
    }
    if (!bValid) {
        ERROR_error(__FILE__, __LINE__, "T_VIEW, CVEW invalid");
        U_RESET_vReset(FALSE, FALSE);
    }
    return static_cast<LAYER_ID>(s32View);
}

BOOLEAN bReadState(U32 *pu32State) {
    BOOLEAN bValid = FALSE;
    return H_DATABASE_bFetchU32(FCID("CCST"), pu32State, &bValid, nullptr) && bValid;
}

void vShutdown(void) {
    U32 u32State = 0;
    if (bReadState(&u32State) &&
        (u32State == STATE_PLAYBACK || u32State == STATE_NORMAL_RUN || u32State == STATE_SIMULATION)) {
        const LAYER_ID eView = eReadCurrentView();
        if (eView != NO_VIEW_PRIORITY) H_DATABASE_bUpdateValueS32(FCID("SVEW"), eView, PRIORITY_VIEW);
    }
}

void vResetPosition(void) {
    U32 u32State = 0;
    if (bReadState(&u32State) && u32State == STATE_INLINE_TEST) return;
    vWriteView(VIEWKEY_DEFAULT_VIEW);
}

void vRunSystem(void) {
    if (s_bSystemRunning) return;
    s_bSystemRunning = TRUE;

    U32 u32State = 0;
    if (!bReadState(&u32State)) {
        vWriteView(VIEWKEY_DEFAULT_VIEW);
    } else if (u32State == STATE_DIAGNOSTIC || u32State == STATE_INLINE_TEST) {
        // the start-up screens keep the view they set
    } else if (u32State == STATE_POINT_OF_SALE) {
        vWriteView(VIEWKEY_DEFAULT_VIEW);
    } else {
        S32 s32Saved = VIEWKEY_DEFAULT_VIEW;
        BOOLEAN bValid = FALSE;
        if (!H_DATABASE_bFetchS32(FCID("SVEW"), &s32Saved, &bValid, nullptr) || !bValid)
            s32Saved = VIEWKEY_DEFAULT_VIEW;
        vWriteView(static_cast<LAYER_ID>(s32Saved));
    }

    // The keyboard task may not be there yet.
    while (!U_KEYBOARD_bRegisterKeys(M_VIEWKEY, KEY_BIT_VIEW | KEY_BIT_EXIT, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                                     REGISTER_EXCLUSIVE))
        usleep(1000);
}

// The view after eCurrent for the VIEW key: from a view that is not selectable now (hidden, or
// not registered), the first selectable view of the list.
LAYER_ID eNextView(LAYER_ID eCurrent) {
    BOOLEAN bCurrentSelectable = FALSE;
    {
        ViewListLock lock;
        for (const LAYER_ITEM *p = T_VIEW_pLayerList(); p != nullptr && !bCurrentSelectable; p = p->next)
            bCurrentSelectable = p->layer == eCurrent && bSelectable(p);
    }
    return T_VIEW_eNextSelectableView(bCurrentSelectable ? eCurrent : NO_VIEW_PRIORITY);
}

void vKeyChange(const MSG_KEY_CHANGE *pMsg) {
    if (pMsg->state != KEY_DOWN) return;
    if (pMsg->key == KEY_BIT_VIEW || pMsg->key == KEY_BIT_EXIT) {
        LAYER_ID eView = NO_VIEW_PRIORITY;
        if (pMsg->key == KEY_BIT_VIEW) {
            S32 s32Current = NO_VIEW_PRIORITY;
            H_DATABASE_bFetchS32(FCID("CVEW"), &s32Current, nullptr, nullptr);
            eView = eNextView(static_cast<LAYER_ID>(s32Current));
        } else {
            eView = T_VIEW_ePreviousSelectableView(eReadCurrentView());
        }
        vWriteView(eView);
        L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    } else {
        L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    }
}

}  // namespace

void T_VIEW_vSetBackgroundLayer(LAYER_ID layer) { vWriteView(layer); }

void T_VIEW_vSetSpcifiedBackgroundLayer(LAYER_ID layerindex) {
    BOOLEAN bFound = FALSE;
    {
        ViewListLock lock;
        for (const LAYER_ITEM *p = T_VIEW_pLayerList(); p != nullptr && !bFound; p = p->next)
            bFound = p->layer == layerindex && bSelectable(p);
    }
    H_DATABASE_bUpdateValueS32(FCID("CVEW"), bFound ? layerindex : NO_VIEW_PRIORITY, PRIORITY_VIEW);
}

LAYER_ID T_VIEW_ePreviousSelectableView(LAYER_ID eCurrent) {
    ViewListLock lock;
    const LAYER_ITEM *pHead = T_VIEW_pLayerList();
    LAYER_ID eLastOverall = NO_VIEW_PRIORITY;
    for (const LAYER_ITEM *p = pHead; p != nullptr; p = p->next)
        if (bSelectable(p)) eLastOverall = p->layer;
    if (pHead == nullptr || pHead->layer == eCurrent) return eLastOverall;

    LAYER_ID eBefore = NO_VIEW_PRIORITY;
    for (const LAYER_ITEM *p = pHead; p != nullptr && p->layer != eCurrent; p = p->next)
        if (bSelectable(p)) eBefore = p->layer;
    return eBefore != NO_VIEW_PRIORITY ? eBefore : eLastOverall;
}

LAYER_ID T_VIEW_GetSelectableView(const char *selectableView) {
    ViewListLock lock;
    if (!s_bViewsLogged) {
        s_bViewsLogged = TRUE;
        for (const LAYER_ITEM *p = T_VIEW_pLayerList(); p != nullptr; p = p->next) {
            if (p->pString != nullptr && p->pString[0] != nullptr)
                log_me("View %d: %s", static_cast<int>(p->layer), p->pString[0]);
            else
                log_me("View %d: NULL", static_cast<int>(p->layer));
        }
    }
    if (selectableView == nullptr) return UNKNOWN_VIEW;
    for (const LAYER_ITEM *p = T_VIEW_pLayerList(); p != nullptr; p = p->next) {
        if (p->fcidDisplay == 0) continue;
        const char *pcName = p->pString != nullptr ? LANGUAGE_pcText(p->pString) : nullptr;
        if (pcName == nullptr) {
            log_me("View %d has no name", static_cast<int>(p->layer));
            continue;
        }
        std::array<char, VIEW_NAME_BUFFER> acName{};
        std::strncpy(acName.data(), pcName, acName.size() - 1);
        for (char &c : acName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (std::strcmp(acName.data(), selectableView) == 0) {
            H_DATABASE_bUpdateValueBoolean(p->fcidDisplay, TRUE, PRIORITY_VIEW);
            return p->layer;
        }
    }
    return UNKNOWN_VIEW;
}

void T_VIEWKEY_vMain(void) {
    L_MBOX_DefineSema(M_VIEWKEY, SEMA_MBOX_VIEWKEY);
    if (H_DATABASE_bUpdateEverythingU32(FCID("TVKY"), M_VIEWKEY, PRIORITY_VIEW, D_MAILBOX, nullptr,
                                        DB_NO_TIMEOUT)) {
        ERROR_error(__FILE__, __LINE__, "Somebody else registered the View Key Task Maibox");
        U_RESET_vReset(FALSE, FALSE);
    }
    for (;;) {
        L_SEMA_Wait(SEMA_MBOX_VIEWKEY);
        while (RTXCMSG *pMsg = L_MBOX_Receive(M_VIEWKEY)) {
            switch (reinterpret_cast<GENERIC_MESSAGE *>(pMsg)->Cmd) {
            case CMD_ID_SHUTDOWN: vShutdown(); break;
            case CMD_ID_RESET_POS: vResetPosition(); break;
            case CMD_ID_KEY_CHANGE: vKeyChange(reinterpret_cast<const MSG_KEY_CHANGE *>(pMsg)); break;
            case CMD_ID_RUN_SYSTEM: vRunSystem(); break;
            default: break;
            }
            H_MEMORY_vDumpMail(pMsg);
        }
    }
}
