// Menu keys and navigation.
#include "ui/t_menu_keys.h"

#include "LSVC/l_ids.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_timer.h"
#include "core/h_tick.h"
#include "graphics/t_view_frame.h"
#include "ui/t_menu_activate.h"
#include "ui/t_menu_value.h"

namespace {

constexpr TICKS EXIT_HOLD_MS = 400;       // EXIT stays with the menu task after closing
constexpr TICKS LEFT_RIGHT_LOCK_MS = 500;  // left and right do nothing this long after a move
constexpr U32 ACCELERATION_START = 20;     // repeat count from which steps grow

TIMER_INFO *s_pTimerBlock = nullptr;  // the menu task's exit-hold timer, kept for reuse
TIMER_INFO *s_pExitTimer = nullptr;   // the running exit-key hold, or NULL
U32 s_u32LastCursorDown = CURSOR_UP;

bool bIsSlider(const MENU_ITEM *p) {
    return p != nullptr &&
           (p->control == M_SLIDER || p->control == M_SLIDER_VARIABLE_STEP || p->control == M_SLIDER_IMMEDIATE);
}

bool bLeftRight(U32 u32Cursor) { return u32Cursor == CURSOR_EAST || u32Cursor == CURSOR_WEST; }

bool bIsSubMenuLevel(ACTIVE_MENU e) {
    return e == EXPRESS_SUB_MENU || e == MAIN_SUB_MENU || e == MAIN_SUB_MENU_1 || e == MAIN_SUB_MENU_2 ||
           e == MAIN_SUB_MENU_3 || e == INFO_SUB_MENU;
}

// The open choice list of the item (submenu control or action list), or NULL.
BOOLEAN *pbOpenChoices(MENU_ITEM *p, U32 *pu32Choices) {
    if (p == nullptr) return nullptr;
    if (p->control == M_SUB_MENU || p->control == M_SUB_MENU_HOT) {
        *pu32Choices = p->parameters.submenu.numberChoices;
        return p->parameters.submenu.bIsActive ? &p->parameters.submenu.bIsActive : nullptr;
    }
    if (p->control == M_ACTION_LIST || p->control == M_ACTION_LIST_SHRUNKEN) {
        *pu32Choices = p->parameters.actionList.numberChoices;
        return p->parameters.actionList.bIsActive ? &p->parameters.actionList.bIsActive : nullptr;
    }
    return nullptr;
}

bool bFoldOpenChoices(MENU_ITEM *p) {
    U32 u32Choices = 0;
    BOOLEAN *pb = pbOpenChoices(p, &u32Choices);
    if (pb == nullptr) return false;
    *pb = FALSE;
    p->value = DB_DATA_TYPE{};
    return true;
}

void vRemoveConfirm(void) {
    s_bConfirmActive = FALSE;
    U_VIEW_bUnRegisterLayer(CONFIRM_MENU_LAYER);
}

void vHandleMenuKey(void) {
    switch (s_activeMenu) {
    case NO_MENU: {
        BOOLEAN bRemote = FALSE;
        BOOLEAN bValid = FALSE;
        if (H_DATABASE_bFetchBoolean(FCID("RMNU"), &bRemote, &bValid, nullptr) && bValid && bRemote) {
            T_MENU_vRefuse();
            return;
        }
        T_MENU_vActivateHotMenu();
        T_MENU_vAccept();
        return;
    }
    case EXPRESS_MENU:
        if (s_bConfirmActive)
            T_MENU_vDoRemoveMenus(FALSE);
        else
            T_MENU_vActivateMainMenu();
        T_MENU_vAccept();
        return;
    case MAIN_MENU:
    case EXPRESS_SUB_MENU:
    case MAIN_SUB_MENU:
    case MAIN_SUB_MENU_1:
    case MAIN_SUB_MENU_2:
    case MAIN_SUB_MENU_3:
        T_MENU_vDoRemoveMenus(FALSE);
        T_MENU_vAccept();
        return;
    case INFO_MENU:
    case FLOATING_MENU:
    case INFO_SUB_MENU: T_MENU_vRefuse(); return;
    default: return;
    }
}

void vHandleExitKey(void) {
    s_bMenuHidden = FALSE;
    const ACTIVE_MENU kind = s_activeMenu;
    if (s_bQuickConfigMenuDisplayed && kind == QUICK_SETUP_MENU) {
        U_VIEW_bUnRegisterLayer(QUICK_CONFIGURE_LAYER);
        U_KEYBOARD_bUnregisterKeys(M_MENU, 0xffeeu | KEY_BIT_CURSOR);
        s_bQuickConfigMenuDisplayed = FALSE;
        T_MENU_vSetActiveMenu(NO_MENU);
        s_numActiveMenuItems = 0;
    }
    MENU_ITEM *pItem = T_MENU_pCursorItem();
    switch (kind) {
    case EXPRESS_MENU:
    case INFO_MENU:
    case FLOATING_MENU:
    case SINGLE_CENTERED_MENU: {
        if (s_bConfirmActive) {
            vRemoveConfirm();
        } else if (!bFoldOpenChoices(pItem)) {
            MENU_FUNCTION pfnExit = nullptr;
            if (kind == FLOATING_MENU)
                pfnExit = s_floatingMenus[static_cast<size_t>(s_activeFloatingMenu) % MENU_NUM_FLOATING_MENUS].ExitKeyHandler;
            T_MENU_vDoRemoveMenus(FALSE);
            if (pfnExit != nullptr) pfnExit();
        }
        break;
    }
    case MAIN_MENU:
        if (s_bConfirmActive) {
            vRemoveConfirm();
        } else if (s_bMenuItemActive) {
            if (!bFoldOpenChoices(pItem)) {
                s_bMenuItemActive = FALSE;
                s_activeMenuItemIndex = 0;
                s_TopMenuItem = 0;
                T_MENU_vUpdateBottomMenuIndex(MENU_WINDOW_ROWS, &s_TopMenuItem);
            }
        } else {
            T_MENU_vDoRemoveMenus(FALSE);
        }
        break;
    default:
        if (bIsSubMenuLevel(kind)) {
            if (pItem != nullptr && pItem->control == M_SELECTION_BOX) s_bReadoutMenuActivate = FALSE;
            if (s_bConfirmActive)
                vRemoveConfirm();
            else if (!bFoldOpenChoices(pItem))
                T_MENU_vLeaveSubMenuLevel();
        }
        break;
    }
    T_MENU_vAccept();
}

void vHandleInfoKey(void) {
    MENU_ITEM *pItem = T_MENU_pCursorItem();
    if (s_activeMenu == INFO_MENU) {
        T_MENU_vAccept();
        T_MENU_vDoRemoveMenus(FALSE);
        return;
    }
    if (s_activeMenu == FLOATING_MENU && pItem != nullptr && pItem->control == M_ANGLE_ADJUST) {
        const MENU_FUNCTION pfn = pItem->parameters.angleadjust.fnCbOnInfo;
        T_MENU_vAccept();
        T_MENU_vDoRemoveMenus(FALSE);
        if (pfn != nullptr) pfn();
        return;
    }
    bool bActed = false;
    if (pItem != nullptr) {
        CONTROL_PARAMETERS &par = pItem->parameters;
        switch (pItem->control) {
        case M_CHECK_LIST:
        case M_CHECK_BOX:
            if (par.checkList.setCheck != nullptr) par.checkList.setCheck(par.checkList.context);
            T_MENU_vUpdateDisplayStrings(pItem, FALSE);
            bActed = true;
            break;
        case M_ACTION_HOT:
            if (par.action.pt2Function != nullptr) par.action.pt2Function();
            bActed = true;
            break;
        case M_SUB_MENU_HOT:
            if (par.submenu.pt2Function != nullptr) par.submenu.pt2Function();
            T_MENU_vRememberCursorRow();
            T_MENU_vOpenSubMenuControl(pItem);  // clicks itself
            return;
        default: break;
        }
    }
    if (bActed)
        T_MENU_vAccept();
    else
        T_MENU_vRefuse();
}

void vHandleGotoKey(void) {
    if (s_activeMenu == FLOATING_MENU) {
        const MENU_FUNCTION pfn =
            s_floatingMenus[static_cast<size_t>(s_activeFloatingMenu) % MENU_NUM_FLOATING_MENUS].GoToKeyHandler;
        if (pfn != nullptr) {
            pfn();
            return;
        }
    }
    T_MENU_vRefuse();
}

// Moves the chosen entry of an open choice list; true when the cursor item has one.
bool bMoveChoice(MENU_ITEM *pItem, bool bUp) {
    U32 u32Choices = 0;
    if (pbOpenChoices(pItem, &u32Choices) == nullptr) return false;
    U32 &u32Value = pItem->value.u32Val;
    if (bUp) {
        if (u32Value == 0) {
            T_MENU_vRefuse();
            return true;
        }
        --u32Value;
    } else {
        if (u32Value + 1 >= u32Choices) {
            T_MENU_vRefuse();
            return true;
        }
        ++u32Value;
    }
    T_MENU_vAccept();
    return true;
}

void vUpDown(bool bUp) {
    s_timer = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    if (s_bConfirmActive) {
        T_MENU_vRefuse();
        return;
    }
    s_bShowMenuList = TRUE;
    const S32 n = s_numActiveMenuItems;
    MENU_ITEM *pItem = T_MENU_pCursorItem();
    S32 *ps32Top = T_MENU_ps32TopRow();
    switch (s_activeMenu) {
    case SINGLE_CENTERED_MENU:
    case NO_MENU:
    case MAIN_GRP_MENU: return;
    case MAIN_MENU:
        if (!s_bMenuItemActive) {
            if (n <= 0) {
                T_MENU_vRefuse();
                return;
            }
            s_bMenuItemActive = TRUE;
            s_activeMenuItemIndex = bUp ? n - 1 : 0;
            *ps32Top = (bUp && n > MENU_WINDOW_ROWS) ? n - MENU_WINDOW_ROWS : 0;
            T_MENU_vUpdateBottomMenuIndex(MENU_WINDOW_ROWS, ps32Top);
            T_MENU_vAccept();
            return;
        }
        if (bMoveChoice(pItem, bUp)) return;
        if (!bUp && s_activeMenuItemIndex >= n - 1) {
            s_bMenuItemActive = FALSE;
            s_activeMenuItemIndex = 0;
            *ps32Top = 0;
            T_MENU_vUpdateBottomMenuIndex(MENU_WINDOW_ROWS, ps32Top);
        } else if (bUp) {
            T_MENU_bMoveUpMenuList(MENU_WINDOW_ROWS);
        } else {
            T_MENU_bMoveDownMenuList(MENU_WINDOW_ROWS);
        }
        T_MENU_vAccept();
        return;
    default: {
        if (bMoveChoice(pItem, bUp)) return;
        if (n <= 0) {
            T_MENU_vRefuse();
            return;
        }
        const S32 s32Rows = T_MENU_s32WindowRows();
        if (bUp) {
            if (!T_MENU_bMoveUpMenuList(s32Rows)) {
                s_activeMenuItemIndex = n - 1;
                *ps32Top = n > s32Rows ? n - s32Rows : 0;
                T_MENU_vUpdateBottomMenuIndex(s32Rows, ps32Top);
            }
        } else if (!T_MENU_bMoveDownMenuList(s32Rows)) {
            s_activeMenuItemIndex = 0;
            *ps32Top = 0;
            T_MENU_vUpdateBottomMenuIndex(s32Rows, ps32Top);
        }
        T_MENU_vAccept();
        return;
    }
    }
}

void vLeftRight(const MSG_KEY_CHANGE *pMsg, U32 u32Steps) {
    const TICKS tNow = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    if (tNow - s_timer <= LEFT_RIGHT_LOCK_MS) return;
    MENU_ITEM *pItem = T_MENU_pCursorItem();
    if (s_activeMenu == MAIN_MENU && !s_bMenuItemActive) {
        // Tab bar: the next or previous active tab, wrapping.
        const S32 s32Count = s_lastTabIndex + 1;
        if (s32Count <= 0) return;
        S32 s32Tab = s_activeTab;
        for (S32 i = 0; i < s32Count; ++i) {
            s32Tab = pMsg->cursor == CURSOR_EAST ? (s32Tab + 1) % s32Count : (s32Tab + s32Count - 1) % s32Count;
            if (s_mainMenuTabs[static_cast<size_t>(s32Tab)].bTabActive) break;
        }
        s_activeTab = s32Tab;
        s_activeMenuItemIndex = 0;
        s_TopMenuItem = 0;
        T_MENU_vAccept();
        T_MENU_vUpdateActiveMenuList();
        for (MENU_ITEM *p = s_mainMenuTabs[static_cast<size_t>(s_activeTab)].pFirstItem; p != nullptr; p = p->pNextMenu)
            T_MENU_vUpdateDisplayStrings(p, TRUE);
        return;
    }
    if (pItem == nullptr) return;
    if (s_activeMenu == EXPRESS_MENU) s_bShowMenuList = FALSE;
    T_MENU_vEditValue(pItem, pMsg->cursor, u32Steps, pMsg->count);
}

void T_MENU_vHandleCursorKey(const MSG_KEY_CHANGE *pMsg) {
    const U32 u32Steps = pMsg->count < ACCELERATION_START ? 1u : pMsg->count - (ACCELERATION_START - 1);
    switch (pMsg->cursor) {
    case CURSOR_NORTH: vUpDown(true); break;
    case CURSOR_SOUTH: vUpDown(false); break;
    case CURSOR_EAST:
    case CURSOR_WEST: vLeftRight(pMsg, u32Steps); break;
    default: break;
    }
}

void vRedraw(const MSG_KEY_CHANGE *pMsg) {
    if (pMsg->state != KEY_DOWN) return;
    const MENU_ITEM *pItem = T_MENU_pCursorItem();
    if (pItem == nullptr) return;
    const bool bFramePace = pItem->control == M_SLIDER || pItem->control == M_SLIDER_IMMEDIATE ||
                            pItem->control == M_ANGLE_ADJUST ||
                            (pItem->control == M_SLIDER_VARIABLE_STEP && bLeftRight(pMsg->cursor));
    if (bFramePace)
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
    else
        T_VIEW_vRequestExpeditedViewUpdate();
}

void vHandleCursor(const MSG_KEY_CHANGE *pMsg) {
    MENU_ITEM *pItem = T_MENU_pCursorItem();
    if (pItem != nullptr && (pItem->control == M_ACTION_HOT || pItem->control == M_SUB_MENU_HOT) &&
        bLeftRight(pMsg->cursor)) {
        if (pMsg->state == KEY_DOWN && pMsg->cursor == CURSOR_EAST) {
            if (pItem->control == M_ACTION_HOT) {
                if (s_bShowMenuList && pItem->parameters.action.pt2Function != nullptr)
                    pItem->parameters.action.pt2Function();
            } else {
                if (pItem->parameters.submenu.pt2Function != nullptr) pItem->parameters.submenu.pt2Function();
                T_MENU_vRememberCursorRow();
                T_MENU_vOpenSubMenuControl(pItem);
            }
        }
        return;
    }
    if (pMsg->state == KEY_UP) {
        if (bLeftRight(s_u32LastCursorDown) && bIsSlider(pItem)) T_MENU_vWriteValue(pItem);
        s_repeatActive = FALSE;
        return;
    }
    if (bIsSlider(pItem) && bLeftRight(s_u32LastCursorDown) &&
        ((s_repeatActive && static_cast<U32>(pMsg->cursor) != s_u32LastCursorDown) || pItem->control == M_SLIDER_IMMEDIATE))
        T_MENU_vWriteValue(pItem);
    s_repeatActive = TRUE;
    s_u32LastCursorDown = static_cast<U32>(pMsg->cursor);
    T_MENU_vHandleCursorKey(pMsg);
}

}  // namespace

BOOLEAN T_MENU_bMoveUpMenuList(S32 s32Rows) {
    S32 *ps32Top = T_MENU_ps32TopRow();
    if (s_activeMenuItemIndex <= 0) {
        if (s_activeMenu != MAIN_MENU) return FALSE;
        s_bMenuItemActive = FALSE;
        *ps32Top = 0;
        return TRUE;
    }
    if (s_activeMenuItemIndex == *ps32Top) --*ps32Top;
    --s_activeMenuItemIndex;
    T_MENU_vUpdateBottomMenuIndex(s32Rows, ps32Top);
    return TRUE;
}

BOOLEAN T_MENU_bMoveDownMenuList(S32 s32Rows) {
    S32 *ps32Top = T_MENU_ps32TopRow();
    if (s_activeMenuItemIndex >= s_numActiveMenuItems - 1) return FALSE;
    if (s_activeMenuItemIndex == s_BottomMenuItem) ++*ps32Top;
    ++s_activeMenuItemIndex;
    T_MENU_vUpdateBottomMenuIndex(s32Rows, ps32Top);
    return TRUE;
}

void T_MENU_vStartExitHold(void) {
    if (s_pExitTimer != nullptr) {
        U_KEYBOARD_bUnregisterKeys(M_MENU, KEY_BIT_EXIT);
        return;
    }
    if (s_pTimerBlock == nullptr) s_pTimerBlock = L_TIMER_Allocate();
    // The block belongs to the task that took it; a close from another task cannot start it.
    if (s_pTimerBlock != nullptr && L_TIMER_Start(s_pTimerBlock, EXIT_HOLD_MS, 0, SEMA_TIMER_EXIT_KEY) != nullptr)
        s_pExitTimer = s_pTimerBlock;
    else
        U_KEYBOARD_bUnregisterKeys(M_MENU, KEY_BIT_EXIT);
}

void T_MENU_vExitTimerExpired(void) {
    if (s_pExitTimer == nullptr) return;
    U_KEYBOARD_bUnregisterKeys(M_MENU, KEY_BIT_EXIT);
    s_pExitTimer = nullptr;
}

void T_MENU_vHandleKeys(const MSG_KEY_CHANGE *pMsg) {
    if (s_pExitTimer != nullptr) {
        if (pMsg->key == KEY_BIT_EXIT) return;
        U_KEYBOARD_bUnregisterKeys(M_MENU, KEY_BIT_EXIT);
        L_TIMER_Stop(s_pExitTimer);
        s_pExitTimer = nullptr;
        L_SEMA_SetPending(SEMA_TIMER_EXIT_KEY);
    }
    if (s_bMenuHidden && pMsg->key != KEY_BIT_EXIT) {
        vRedraw(pMsg);
        return;
    }
    if (pMsg->key == KEY_BIT_MENU) {
        if (pMsg->state == KEY_DOWN) vHandleMenuKey();
        s_bReadoutMenuActivate = FALSE;
        vRedraw(pMsg);
        return;
    }
    if (s_activeMenu == NO_MENU) {
        vRedraw(pMsg);
        return;
    }
    switch (pMsg->key) {
    case KEY_BIT_EXIT:
        if (pMsg->state == KEY_DOWN) vHandleExitKey();
        break;
    case KEY_BIT_CURSOR: vHandleCursor(pMsg); break;
    case KEY_BIT_INFO:
        if (pMsg->state == KEY_DOWN) vHandleInfoKey();
        break;
    case KEY_BIT_GOTO:
        if (pMsg->state == KEY_DOWN) vHandleGotoKey();
        break;
    default:
        if (pMsg->state == KEY_DOWN) T_MENU_vRefuse();
        break;
    }
    vRedraw(pMsg);
}
