// The layer registry of the view task.
#include "graphics/t_view_layer.h"

#include <new>

#include "LSVC/l_ids.h"
#include "LSVC/l_log.h"
#include "LSVC/l_mutex.h"
#include "core/h_memory.h"
#include "graphics/t_view_frame.h"
#include "stubs/stub_22_services.h"
#include "ui/u_menu.h"

namespace {

// Head of the list. Written by the view task under RES_VIEW_LIST only.
LAYER_ITEM *s_pLayerList = nullptr;

// Texts of the menu items the registry makes (22-language tables; other languages fall back to
// English). Items are known by the address of their table, so these same objects remove them.
const char *const s_apcViewsTab[22] = {"Views"};
const char *const s_apcHidden[22] = {"Hidden"};
const char *const s_apcVisible[22] = {"Visible"};
const char *const s_apcActiveSide[22] = {"Active Side"};
const char *const s_apcLeft[22] = {"Left"};
const char *const s_apcRight[22] = {"Right"};
const char *const s_apcSplitPosition[22] = {"Split Position"};

const MENU_TEXT_TABLE s_apVisibilityChoices[2] = {s_apcHidden, s_apcVisible};
const U32 s_au32VisibilityValues[2] = {0, 1};
const MENU_TEXT_TABLE s_apSideChoices[2] = {s_apcLeft, s_apcRight};
const U32 s_au32SideValues[2] = {SPLIT_LEFT_WINDOW, SPLIT_RIGHT_WINDOW};
const MENU_LIMITS s_splitLimits = {U_NONE, 20.0f, 80.0f, 10.0f};

// Holds RES_VIEW_LIST for the life of the object (also when a task ending unwinds the frame).
class ViewListLock {
public:
    ViewListLock() { L_MUTEX_LockWait(RES_VIEW_LIST); }
    ~ViewListLock() { L_MUTEX_Unlock(RES_VIEW_LIST); }
    ViewListLock(const ViewListLock &) = delete;
    ViewListLock &operator=(const ViewListLock &) = delete;
};

BOOLEAN bSelectableView(const LAYER_ITEM *p) {
    return p->where_used == USED_BY_NONE && p->bCurrentDisplayMode;
}

// Points the member and every pane chained to it at pNext.
void vSetNext(LAYER_ITEM *pMember, LAYER_ITEM *pNext) {
    for (LAYER_ITEM *p = pMember; p != nullptr; p = p->pSplit) p->next = pNext;
}

// Reads the visibility item of a new list member: its value, its name and its "Views" menu item.
// An item that was never written leaves the view hidden until its first change notice.
void vReadVisibility(LAYER_ITEM *pItem) {
    if (pItem->fcidDisplay == 0) {
        pItem->bCurrentDisplayMode = TRUE;
        return;
    }
    DB_DATA_TYPE value{};
    DB_ATTRIBUTES attributes{};
    BOOLEAN bValid = FALSE;
    pItem->bCurrentDisplayMode = FALSE;
    H_DATABASE_bRegisterForDataWithConditions(pItem->fcidDisplay, M_VIEW, TRUE, FALSE, FALSE);
    if (H_DATABASE_bFetch(pItem->fcidDisplay, &value, &bValid, &attributes)) {
        pItem->bCurrentDisplayMode = static_cast<BOOLEAN>(value.RawData & 0xFF);
        pItem->pString = attributes.ppcText;
    }
    if (pItem->pString == nullptr) {
        log_me("!!!Error!!! Try to register menu with null pointer! %s,%u\n", __FILE__, __LINE__);
        return;
    }
    U_MENU_bRegisterMainSelectorMenu(pItem->pString, s_apcViewsTab, static_cast<MENU_PRIORITY>(pItem->layer),
                                     pItem->fcidDisplay, 2, s_apVisibilityChoices, s_au32VisibilityValues, M_BASIC);
    GUI_vSetViewRegisteration(pItem->layer, TRUE);
}

// Reads the split-position item of a new list member and follows its changes.
void vReadSplitPosition(LAYER_ITEM *pItem) {
    if (pItem->fcidSplitControl == 0) return;
    H_DATABASE_bRegisterForDataWithConditions(pItem->fcidSplitControl, M_VIEW, TRUE, FALSE, FALSE);
    S32 s32Percent = 0;
    if (H_DATABASE_bFetchS32(pItem->fcidSplitControl, &s32Percent, nullptr, nullptr)) {
        pItem->s32SplitPercentage = s32Percent;
    }
}

// The Express menu of one pane of a split view with its two items.
void vRegisterPaneMenus(LAYER_ID layer, SPLIT_WINDOW_TYPE eSplit, FOURCHARID fcidSplitControl) {
    U_MENU_bRegisterExpressMenu(layer, eSplit);
    // The icons of these two items are not drawn yet; they go without one.
    U_MENU_bRegisterHotSelectorMenu(s_apcActiveSide, nullptr, MENU_SELECT_ACTIVE_SIDE, FCID("CVAS"), 2,
                                    s_apSideChoices, s_au32SideValues, M_BASIC, layer, eSplit);
    U_MENU_bRegisterHotSliderMenu(s_apcSplitPosition, nullptr, MENU_SET_SPLIT_LOCATION, fcidSplitControl,
                                  &s_splitLimits, s_apcLeft, s_apcRight, nullptr, M_BASIC, layer, eSplit);
}

void vUnregisterPaneMenus(LAYER_ID layer, SPLIT_WINDOW_TYPE eSplit) {
    U_MENU_bUnregisterHotMenuItem(s_apcSplitPosition, layer, eSplit);
    U_MENU_bUnregisterHotMenuItem(s_apcActiveSide, layer, eSplit);
}

// Takes a further pane of the member pMember (same id) when it may be one: not full-screen, a
// pane the chain does not have yet, no full-screen pane in the chain, the same split item.
BOOLEAN bAppendPane(LAYER_ITEM *pMember, LAYER_ITEM *pNew) {
    if (pNew->eSplit == SPLIT_FULL_WINDOW || pNew->fcidSplitControl != pMember->fcidSplitControl) return FALSE;
    LAYER_ITEM *pLast = nullptr;
    for (LAYER_ITEM *p = pMember; p != nullptr; p = p->pSplit) {
        if (p->eSplit == pNew->eSplit || p->eSplit == SPLIT_FULL_WINDOW) return FALSE;
        pLast = p;
    }
    pNew->next = pLast->next;
    pNew->where_used = pLast->where_used;
    pNew->fcidDisplay = pLast->fcidDisplay;
    pNew->bDefault = pLast->bDefault;
    pNew->bCurrentDisplayMode = pLast->bCurrentDisplayMode;
    pNew->s32SplitPercentage = pLast->s32SplitPercentage;
    pNew->pString = pLast->pString;
    pLast->pSplit = pNew;
    return TRUE;
}

}  // namespace

void T_VIEW_vRegisterLayer(MSG_REGISTER_LAYER *pMsg) {
    auto *pNew = new (H_MEMORY_pvMalloc(sizeof(LAYER_ITEM))) LAYER_ITEM{};
    pNew->layer = pMsg->layer;
    pNew->where_used = pMsg->where_used;
    pNew->pDrawFunction = pMsg->pDrawFunction;
    pNew->fcidDisplay = pMsg->fcidDisplayFlag;
    pNew->bDefault = pMsg->bDisplay;
    pNew->pPlaybackString = pMsg->pPlaybackString;
    pNew->pSimString = pMsg->pSimString;
    pNew->pPOSString = pMsg->pPOSString;
    pNew->user = pMsg->user;
    pNew->eSplit = pMsg->eLocation;
    pNew->fcidSplitControl = pMsg->fcidSplitControl;

    BOOLEAN bTaken = FALSE;
    {
        ViewListLock lock;
        LAYER_ITEM *pPrevious = nullptr;
        LAYER_ITEM *pMember = s_pLayerList;
        while (pMember != nullptr && pMember->layer < pNew->layer) {
            pPrevious = pMember;
            pMember = pMember->next;
        }
        if (pMember != nullptr && pMember->layer == pNew->layer) {
            bTaken = bAppendPane(pMember, pNew);
        } else {
            pNew->next = pMember;
            if (pPrevious != nullptr) {
                vSetNext(pPrevious, pNew);
            } else {
                s_pLayerList = pNew;
            }
            bTaken = TRUE;
            vReadVisibility(pNew);
            vReadSplitPosition(pNew);
        }
        if (pMsg->eLocation != SPLIT_FULL_WINDOW) {
            vRegisterPaneMenus(pMsg->layer, pMsg->eLocation, pMsg->fcidSplitControl);
        }
    }
    pMsg->flag = bTaken;
    if (!bTaken) H_MEMORY_vFree(pNew);
}

void T_VIEW_vUnRegisterLayer(MSG_UNREGISTER_LAYER *pMsg) {
    ViewListLock lock;
    LAYER_ITEM *pPrevious = nullptr;
    LAYER_ITEM *pMember = s_pLayerList;
    while (pMember != nullptr && pMember->layer != pMsg->layer) {
        pPrevious = pMember;
        pMember = pMember->next;
    }

    LAYER_ITEM *pRemoved = nullptr;
    if (pMember != nullptr && pMember->eSplit == pMsg->eLocation) {
        // The member itself: its first further pane takes its place, else the list closes up.
        pRemoved = pMember;
        LAYER_ITEM *pSuccessor = pMember->pSplit != nullptr ? pMember->pSplit : pMember->next;
        if (pPrevious != nullptr) {
            vSetNext(pPrevious, pSuccessor);
        } else {
            s_pLayerList = pSuccessor;
        }
        if (pMember->pSplit == nullptr && pMember->fcidDisplay != 0 && pMember->pString != nullptr) {
            U_MENU_bUnregisterMainMenuItem(pMember->pString, s_apcViewsTab);
            GUI_vSetViewRegisteration(pMember->layer, FALSE);
        }
    } else if (pMember != nullptr) {
        for (LAYER_ITEM *p = pMember; p->pSplit != nullptr; p = p->pSplit) {
            if (p->pSplit->eSplit == pMsg->eLocation) {
                pRemoved = p->pSplit;
                p->pSplit = pRemoved->pSplit;
                break;
            }
        }
    }

    pMsg->flag = FALSE;
    if (pRemoved != nullptr) {
        if (pRemoved->eSplit != SPLIT_FULL_WINDOW) vUnregisterPaneMenus(pRemoved->layer, pRemoved->eSplit);
        H_MEMORY_vFree(pRemoved);
        pMsg->flag = TRUE;
    }

    if (pMsg->layer == T_VIEW_eCurrentLayer()) {
        H_DATABASE_bUpdateValueS32(FCID("CVEW"), T_VIEW_eNextSelectableView(pMsg->layer), 2);
    }
}

BOOLEAN T_VIEW_bHandleLayerItemChange(const MESSAGE_NEW_DATA *pMsg) {
    ViewListLock lock;
    for (LAYER_ITEM *pMember = s_pLayerList; pMember != nullptr; pMember = pMember->next) {
        if (pMember->fcidDisplay == pMsg->FourCharId) {
            const BOOLEAN bShow = static_cast<BOOLEAN>(pMsg->dbValue.RawData & 0xFF);
            for (LAYER_ITEM *p = pMember; p != nullptr; p = p->pSplit) p->bCurrentDisplayMode = bShow;
            return TRUE;
        }
    }
    for (LAYER_ITEM *pMember = s_pLayerList; pMember != nullptr; pMember = pMember->next) {
        if (pMember->fcidSplitControl == pMsg->FourCharId) {
            for (LAYER_ITEM *p = pMember; p != nullptr; p = p->pSplit) p->s32SplitPercentage = pMsg->dbValue.s32Val;
            return TRUE;
        }
    }
    return FALSE;
}

LAYER_ITEM *T_VIEW_pLayerList(void) { return s_pLayerList; }

LAYER_ITEM *T_VIEW_pFindSelectableLayer(LAYER_ID layer) {
    for (LAYER_ITEM *p = s_pLayerList; p != nullptr && p->layer <= layer; p = p->next) {
        if (p->layer == layer) return p->bCurrentDisplayMode ? p : nullptr;
    }
    return nullptr;
}

LAYER_ID T_VIEW_eNextSelectableView(LAYER_ID eCurrent) {
    ViewListLock lock;
    LAYER_ITEM *pMember = s_pLayerList;
    while (pMember != nullptr && pMember->layer != eCurrent) pMember = pMember->next;
    if (pMember != nullptr) {
        for (LAYER_ITEM *p = pMember->next; p != nullptr; p = p->next) {
            if (bSelectableView(p)) return p->layer;
        }
    }
    for (LAYER_ITEM *p = s_pLayerList; p != nullptr; p = p->next) {
        if (bSelectableView(p)) return p->layer;
    }
    return NO_VIEW_PRIORITY;
}

BOOLEAN T_VIEW_bIsLayerActive(LAYER_ID TargeLayer) {
    ViewListLock lock;
    for (const LAYER_ITEM *p = s_pLayerList; p != nullptr; p = p->next) {
        if (p->layer == TargeLayer) return TRUE;
    }
    return FALSE;
}
