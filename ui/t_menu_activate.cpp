// Menu activation and the visible item list.
#include "ui/t_menu_activate.h"

#include <cstdio>

#include "LSVC/l_ids.h"
#include "LSVC/l_log.h"
#include "LSVC/l_mutex.h"
#include "LSVC/l_sema.h"
#include "core/h_tick.h"
#include "ui/t_menu_keys.h"
#include "ui/t_menu_value.h"
#include "ui/u_keyboard.h"

namespace {

constexpr U32 MENU_KEY_SET = 0xfb8a;        // VIEW, EXIT, MARK, GOTO, INFO, soft keys and two spare bits
constexpr U32 QUICK_MENU_KEY_SET = 0xffee;  // every key but POWER and CURSOR
constexpr U32 MENU_KEYS_BUT_EXIT = 0xfb92;  // the menu set without EXIT, with CURSOR
constexpr U32 MENU_KEYS_ALL = 0xfb9a;       // the menu set with EXIT and CURSOR

// Holds RES_MENU for the calls other tasks make (the resource nests for the menu task itself).
struct MENU_LOCK {
    MENU_LOCK() { L_MUTEX_LockWait(RES_MENU); }
    ~MENU_LOCK() { L_MUTEX_Unlock(RES_MENU); }
    MENU_LOCK(const MENU_LOCK &) = delete;
    MENU_LOCK &operator=(const MENU_LOCK &) = delete;
};

void vRegisterLayer(DRAW_FUNCTION pfn, LAYER_ID layer) {
    U_VIEW_bRegisterLayer(pfn, layer, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
}

void vUnregisterMenuLayers(void) {
    for (LAYER_ID layer : {CONFIRM_MENU_LAYER, SUB_MENU_LAYER, MAIN_MENU_LAYER, EXPRESS_MENU_LAYER})
        U_VIEW_bUnRegisterLayer(layer);
}

bool bIsSubMenuKind(ACTIVE_MENU e) {
    return e == EXPRESS_SUB_MENU || e == MAIN_SUB_MENU || e == MAIN_SUB_MENU_1 || e == MAIN_SUB_MENU_2 ||
           e == MAIN_SUB_MENU_3 || e == INFO_SUB_MENU;
}

U32 u32Fetch(FOURCHARID fcid) {
    U32 u32 = 0;
    H_DATABASE_bFetchU32(fcid, &u32, nullptr, nullptr);
    return u32;
}

// First item of the list of the open menu.
MENU_ITEM *pOpenListFirst(void) {
    switch (s_activeMenu) {
    case QUICK_SETUP_MENU: return s_quickMenu.pFirstItem;
    case EXPRESS_MENU: return s_hotMenus[s_activeHotMenu % MENU_NUM_HOT_MENUS].pFirstItem;
    case MAIN_MENU:
        return s_activeTab >= 0 && s_activeTab < static_cast<S32>(MENU_NUM_TABS)
                   ? s_mainMenuTabs[static_cast<size_t>(s_activeTab)].pFirstItem
                   : nullptr;
    case INFO_MENU: return s_infoMenus[static_cast<size_t>(s_activeInfoMenu) % MENU_NUM_INFO_MENUS].pFirstItem;
    case FLOATING_MENU:
        return s_floatingMenus[static_cast<size_t>(s_activeFloatingMenu) % MENU_NUM_FLOATING_MENUS].pFirstItem;
    case SINGLE_CENTERED_MENU: return s_singleCenteredMenus.pFirstItem;
    default:
        if (bIsSubMenuKind(s_activeMenu) && s_menuLevel >= 1 && s_menuLevel <= static_cast<S32>(MENU_MAX_LEVELS)) {
            const S32 s32Slot = s_activeSubMenu[static_cast<size_t>(s_menuLevel - 1)];
            if (s32Slot >= 0 && s32Slot < static_cast<S32>(MENU_NUM_SUB_MENUS))
                return s_subMenus[static_cast<size_t>(s32Slot)].pFirstItem;
        }
        return nullptr;
    }
}

bool bInList(const MENU_ITEM *pFirst, const MENU_ITEM *pItem) {
    for (const MENU_ITEM *p = pFirst; p != nullptr; p = p->pNextMenu)
        if (p == pItem) return true;
    return false;
}

void vRefreshList(MENU_ITEM *pFirst) {
    for (MENU_ITEM *p = pFirst; p != nullptr; p = p->pNextMenu) T_MENU_vUpdateDisplayStrings(p, TRUE);
}

// Folds an open choice list of a submenu control or an action list.
void vFoldItem(MENU_ITEM *pItem) {
    if (pItem == nullptr) return;
    if (pItem->control == M_SUB_MENU || pItem->control == M_SUB_MENU_HOT) {
        pItem->parameters.submenu.bIsActive = FALSE;
        pItem->value = DB_DATA_TYPE{};
    } else if (pItem->control == M_ACTION_LIST || pItem->control == M_ACTION_LIST_SHRUNKEN) {
        pItem->parameters.actionList.bIsActive = FALSE;
        pItem->value = DB_DATA_TYPE{};
    }
}

// Opens the Express slot as the menu on show (it has items).
void vOpenExpress(void) {
    T_MENU_vSetActiveMenu(EXPRESS_MENU);
    s_bMenuItemActive = TRUE;
    T_MENU_vUpdateActiveMenuList();
}

void vCloseMenus(BOOLEAN bWillPopNewMenu, U32 u32Keys, BOOLEAN bExitHold) {
    vUnregisterMenuLayers();
    U_KEYBOARD_bUnregisterKeys(M_MENU, u32Keys);
    if (bExitHold) T_MENU_vStartExitHold();
    if (s_activeMenu == EXPRESS_MENU) s_hotMenus[s_activeHotMenu % MENU_NUM_HOT_MENUS].lastUsedMenuItem = s_activeMenuItemIndex;
    vFoldItem(T_MENU_pCursorItem());
    s_repeatActive = FALSE;
    if (!bWillPopNewMenu) {
        T_MENU_vSetActiveMenu(NO_MENU);
        s_numActiveMenuItems = 0;
    }
    s_subMenuCallingItem.fill(nullptr);
    s_callingMenu.fill(NO_MENU);
    s_menuLevel = 0;
    s_bConfirmActive = FALSE;
}

}  // namespace

// ---- Cursor and window.

MENU_ITEM *T_MENU_pCursorItem(void) {
    if (s_activeMenu == NO_MENU || s_activeMenu == MAIN_GRP_MENU) return nullptr;
    if (s_activeMenu == MAIN_MENU && !s_bMenuItemActive) return nullptr;
    if (s_activeMenuItemIndex < 0 || s_activeMenuItemIndex >= s_numActiveMenuItems) return nullptr;
    return s_activeMenuList[static_cast<size_t>(s_activeMenuItemIndex)];
}

S32 *T_MENU_ps32TopRow(void) {
    if (bIsSubMenuKind(s_activeMenu)) return &s_TopSubMenuItem;
    switch (s_activeMenu) {
    case INFO_MENU: return &s_TopInfoMenuItem;
    case FLOATING_MENU: return &s_TopFloatingMenuItem;
    case SINGLE_CENTERED_MENU: return &s_TopSingleCenteredMenuItem;
    default: return &s_TopMenuItem;
    }
}

S32 T_MENU_s32WindowRows(void) { return s_activeMenu == QUICK_SETUP_MENU ? MENU_QUICK_WINDOW_ROWS : MENU_WINDOW_ROWS; }

void T_MENU_vUpdateBottomMenuIndex(S32 s32Rows, S32 *ps32Top) {
    const S32 n = s_numActiveMenuItems;
    if (*ps32Top < 0) *ps32Top = 0;
    if (n <= 0) {
        s_BottomMenuItem = *ps32Top;
        return;
    }
    if (n <= s32Rows) {
        *ps32Top = 0;
        s_BottomMenuItem = n - 1;
        return;
    }
    // The cursor row stays inside the window.
    if (s_activeMenuItemIndex >= 0 && s_activeMenuItemIndex < n) {
        if (s_activeMenuItemIndex < *ps32Top) *ps32Top = s_activeMenuItemIndex;
        if (s_activeMenuItemIndex > *ps32Top + s32Rows - 1) *ps32Top = s_activeMenuItemIndex - s32Rows + 1;
    }
    if (*ps32Top + s32Rows - 1 > n - 1) *ps32Top = n - s32Rows;
    s_BottomMenuItem = *ps32Top + s32Rows - 1;
}

void T_MENU_vClaimMenuKeys(void) {
    U_KEYBOARD_bRegisterKeys(M_MENU, MENU_KEY_SET, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_MENU);
    U_KEYBOARD_bRegisterKeys(M_MENU, KEY_BIT_CURSOR, KEY_CHANGE, TRUE, TRUE, CURSOR_4, REGISTER_MENU);
}

// ---- The visible list.

void T_MENU_vUpdateActiveMenuList(void) {
    s_bLoopSelections = FALSE;
    // The old list, to find the cursor item again; its pointers are compared, never followed,
    // until found in a live list.
    const S16 n16Old = s_numActiveMenuItems;
    const std::array<MENU_ITEM *, MENU_MAX_ACTIVE_ITEMS> oldList = s_activeMenuList;
    s_numActiveMenuItems = 0;
    const U32 u32Level = u32Fetch(FCID("CUSR"));
    const ACTIVE_MENU kind = s_activeMenu;
    if (kind == NO_MENU || kind == MAIN_GRP_MENU) return;

    if (kind == MAIN_MENU) {
        s_lastTabIndex = 0;
        for (size_t i = 0; i < MENU_NUM_TABS; ++i) {
            MENU_TAB &tab = s_mainMenuTabs[i];
            tab.bTabActive = (tab.pTabTitle != nullptr && u32Level >= static_cast<U32>(tab.activeLevel)) ? TRUE : FALSE;
            if (tab.bTabActive) s_lastTabIndex = static_cast<S32>(i);
        }
        if (s_activeTab < 0 || s_activeTab >= static_cast<S32>(MENU_NUM_TABS) ||
            !s_mainMenuTabs[static_cast<size_t>(s_activeTab)].bTabActive) {
            s_activeTab = 0;
            for (size_t i = 0; i < MENU_NUM_TABS; ++i) {
                if (s_mainMenuTabs[i].bTabActive) {
                    s_activeTab = static_cast<S32>(i);
                    break;
                }
            }
        }
    }

    MENU_ITEM *const pFirst = pOpenListFirst();
    const bool bNeedsActive = kind == INFO_MENU || kind == FLOATING_MENU || kind == SINGLE_CENTERED_MENU;
    for (MENU_ITEM *p = pFirst; p != nullptr && s_numActiveMenuItems < static_cast<S16>(MENU_MAX_ACTIVE_ITEMS);
         p = p->pNextMenu) {
        if (kind != QUICK_SETUP_MENU && u32Level < static_cast<U32>(p->activeLevel)) continue;
        if (bNeedsActive && !p->bActive) continue;
        s_activeMenuList[static_cast<size_t>(s_numActiveMenuItems++)] = p;
    }
    const S32 n = s_numActiveMenuItems;

    switch (kind) {
    case QUICK_SETUP_MENU:
        s_TopMenuItem = 0;
        s_BottomMenuItem = n > 0 ? std::min(n - 1, MENU_QUICK_WINDOW_ROWS - 1) : 0;
        return;
    case FLOATING_MENU:
    case SINGLE_CENTERED_MENU:
        s_activeMenuItemIndex = 0;
        *T_MENU_ps32TopRow() = 0;
        s_BottomMenuItem = n > 0 ? std::min(n - 1, MENU_WINDOW_ROWS - 1) : 0;
        if (kind == SINGLE_CENTERED_MENU) s_bLoopSelections = s_singleCenteredMenus.bLoopSelection;
        return;
    default: break;
    }

    // Express, main, info and submenu levels: keep the cursor on its item.
    const MENU_ITEM *pKeep = nullptr;
    bool bOldGone = false;
    if (s_menuLevel >= 0 && s_menuLevel < static_cast<S32>(MENU_MAX_LEVELS) &&
        s_subMenuCallingItem[static_cast<size_t>(s_menuLevel)] != nullptr) {
        pKeep = s_subMenuCallingItem[static_cast<size_t>(s_menuLevel)];
        s_subMenuCallingItem[static_cast<size_t>(s_menuLevel)] = nullptr;
    } else if (s_activeMenuItemIndex >= 0 && s_activeMenuItemIndex < n16Old) {
        const MENU_ITEM *pOld = oldList[static_cast<size_t>(s_activeMenuItemIndex)];
        if (bInList(pFirst, pOld))
            pKeep = pOld;
        else
            bOldGone = true;
    }
    S32 s32Row = 0;
    for (S32 i = 0; pKeep != nullptr && i < n; ++i) {
        if (s_activeMenuList[static_cast<size_t>(i)] == pKeep) {
            s32Row = i;
            break;
        }
    }
    s_activeMenuItemIndex = s32Row;

    S32 *ps32Top = T_MENU_ps32TopRow();
    if (kind == MAIN_MENU && s_bMenuItemActive && bOldGone) {
        s_bMenuItemActive = FALSE;
        s_activeMenuItemIndex = 0;
        *ps32Top = 0;
    } else if (kind != EXPRESS_MENU) {
        S32 s32Offset = s_currentSubMenuTopOffset;
        if (kind == MAIN_MENU) s32Offset = s_currentTopOffset;
        if (kind == INFO_MENU) s32Offset = s_currentInfoMenuTopOffset;
        const bool bUse = s32Offset < s32Row && (kind != MAIN_MENU || n > MENU_WINDOW_ROWS);
        *ps32Top = bUse ? s32Row - s32Offset : 0;
    }
    T_MENU_vUpdateBottomMenuIndex(MENU_WINDOW_ROWS, ps32Top);
}

// ---- Opening.

void T_MENU_vActivateHotMenu(void) {
    s_timer = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    const U32 u32View = u32Fetch(FCID("CVEW"));
    const U32 u32Pane = u32Fetch(FCID("CVAS"));
    s_activeHotMenu = 0;
    s_menuLevel = 0;
    s_bShowMenuList = TRUE;
    bool bClaimed = false;
    for (size_t i = 0; i < MENU_NUM_HOT_MENUS; ++i) {
        HOT_MENU &hot = s_hotMenus[i];
        if (hot.view == 0 || static_cast<U32>(hot.view) != u32View) continue;
        if (static_cast<U32>(hot.type) != u32Pane && hot.type != SPLIT_FULL_WINDOW) continue;
        s_activeMenuItemIndex = hot.lastUsedMenuItem;
        s_activeHotMenu = static_cast<U8>(i);
        T_MENU_vClaimMenuKeys();
        bClaimed = true;
        if (hot.numMenuItems > 0) {
            vOpenExpress();
            vRefreshList(hot.pFirstItem);
            vRegisterLayer(T_MENU_vDrawHotMenuLayer, EXPRESS_MENU_LAYER);
            return;
        }
        break;
    }
    if (!bClaimed) T_MENU_vClaimMenuKeys();
    T_MENU_vActivateMainMenu();
}

void T_MENU_vActivateMainMenu(void) {
    if (s_activeMenu == EXPRESS_MENU) s_hotMenus[s_activeHotMenu % MENU_NUM_HOT_MENUS].lastUsedMenuItem = s_activeMenuItemIndex;
    T_MENU_vSetActiveMenu(MAIN_MENU);
    s_menuLevel = 0;
    s_TopMenuItem = 0;
    s_bActivatingMainMenu = TRUE;
    s_activeMenuItemIndex = 0;
    U_VIEW_bUnRegisterLayer(EXPRESS_MENU_LAYER);
    s_bMenuItemActive = FALSE;
    T_MENU_vUpdateActiveMenuList();
    if (s_activeTab >= 0 && s_activeTab < static_cast<S32>(MENU_NUM_TABS))
        vRefreshList(s_mainMenuTabs[static_cast<size_t>(s_activeTab)].pFirstItem);
    vRegisterLayer(T_MENU_vDrawMainMenuLayer, MAIN_MENU_LAYER);
}

void T_MENU_vUpdateActiveHotMenu(void) {
    const U32 u32View = u32Fetch(FCID("CVEW"));
    const U32 u32Pane = u32Fetch(FCID("CVAS"));
    s_TopMenuItem = 0;
    s_activeHotMenu = 0;
    s_bShowMenuList = TRUE;
    for (size_t i = 0; i < MENU_NUM_HOT_MENUS; ++i) {
        const HOT_MENU &hot = s_hotMenus[i];
        if (hot.view != 0 && static_cast<U32>(hot.view) == u32View && static_cast<U32>(hot.type) == u32Pane) {
            s_activeHotMenu = static_cast<U8>(i);
            s_activeMenuItemIndex = hot.lastUsedMenuItem;
            break;
        }
    }
    s_bMenuItemActive = TRUE;
    T_MENU_vUpdateActiveMenuList();
}

void T_MENU_vActivateSpecifiedHotMenu(U32 u32View) {
    MENU_LOCK lock;
    s_timer = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    const U32 u32Pane = u32Fetch(FCID("CVAS"));
    if (s_activeMenu != NO_MENU) U_KEYBOARD_bUnregisterKeys(M_MENU, KEY_BIT_VIEW | KEY_BIT_EXIT);
    vUnregisterMenuLayers();
    s_subMenuCallingItem.fill(nullptr);
    s_repeatActive = FALSE;
    s_bConfirmActive = FALSE;
    s_TopMenuItem = 0;
    s_menuLevel = 0;
    s_activeHotMenu = 0;
    s_bShowMenuList = TRUE;
    for (size_t i = 0; i < MENU_NUM_HOT_MENUS; ++i) {
        HOT_MENU &hot = s_hotMenus[i];
        if (hot.view == 0 || static_cast<U32>(hot.view) != u32View) continue;
        if (static_cast<U32>(hot.type) != u32Pane && hot.type != SPLIT_FULL_WINDOW) continue;
        s_activeMenuItemIndex = hot.lastUsedMenuItem;
        s_activeHotMenu = static_cast<U8>(i);
        T_MENU_vClaimMenuKeys();
        if (hot.numMenuItems > 0) {
            vOpenExpress();
            vRegisterLayer(T_MENU_vDrawHotMenuLayer, EXPRESS_MENU_LAYER);
        }
        return;
    }
    T_MENU_vClaimMenuKeys();
}

void T_MENU_vActivateQuickMenu(void) {
    MENU_LOCK lock;
    s_bShowMenuList = TRUE;
    s_bQuickConfigMenuDisplayed = TRUE;
    T_MENU_vSetActiveMenu(QUICK_SETUP_MENU);
    s_menuLevel = 0;
    s_activeMenuItemIndex = 0;
    s_bMenuItemActive = TRUE;
    T_MENU_vUpdateActiveMenuList();
    vRegisterLayer(T_MENU_vDrawQuickMenuLayer, QUICK_CONFIGURE_LAYER);
    U_KEYBOARD_bRegisterKeys(M_MENU, QUICK_MENU_KEY_SET, KEY_DOWN, FALSE, FALSE, CURSOR_4, REGISTER_CONTRAST);
    U_KEYBOARD_bRegisterKeys(M_MENU, KEY_BIT_CURSOR, KEY_CHANGE, TRUE, TRUE, CURSOR_4, REGISTER_MENU);
}

void T_MENU_vActivateSubMenu(S32 subMenuID) {
    if (subMenuID < 0 || subMenuID >= static_cast<S32>(MENU_NUM_SUB_MENUS) ||
        s_subMenus[static_cast<size_t>(subMenuID)].numMenuItems <= 0) {
        T_MENU_vRefuse();
        return;
    }
    // Four levels of submenus are kept; a fifth is refused.
    if (s_menuLevel >= static_cast<S32>(MENU_MAX_LEVELS)) {
        log_me("menu: submenu depth limit reached, submenu %d not opened", static_cast<int>(subMenuID));
        T_MENU_vRefuse();
        return;
    }
    SUB_MENU &sub = s_subMenus[static_cast<size_t>(subMenuID)];
    vRefreshList(sub.pFirstItem);

    MENU_ITEM *pCalling = T_MENU_pCursorItem();
    const S32 s32Parent = s_menuLevel;
    S32 *ps32ParentTop = T_MENU_ps32TopRow();
    MenuItemRange[static_cast<size_t>(s32Parent)] = {s_BottomMenuItem, *ps32ParentTop, s_activeMenuItemIndex};
    const ACTIVE_MENU old = s_activeMenu;
    s_callingMenu[static_cast<size_t>(s32Parent)] = old;
    s_menuLevel = s32Parent + 1;
    ACTIVE_MENU next = old;
    switch (old) {
    case EXPRESS_MENU:
        next = EXPRESS_SUB_MENU;
        s_hotMenus[s_activeHotMenu % MENU_NUM_HOT_MENUS].lastUsedMenuItem = s_activeMenuItemIndex;
        break;
    case MAIN_MENU: next = MAIN_SUB_MENU; break;
    case MAIN_SUB_MENU: next = MAIN_SUB_MENU_1; break;
    case MAIN_SUB_MENU_1: next = MAIN_SUB_MENU_2; break;
    case MAIN_SUB_MENU_2: next = MAIN_SUB_MENU_3; break;
    case INFO_MENU: next = INFO_SUB_MENU; break;
    default: break;
    }
    const S32 s32Offset = s_activeMenuItemIndex - *ps32ParentTop;
    if (old == INFO_MENU)
        s_currentInfoMenuTopOffset = s32Offset;
    else if (bIsSubMenuKind(old))
        s_currentSubMenuTopOffset = s32Offset;
    else
        s_currentTopOffset = s32Offset;
    T_MENU_vSetActiveMenu(next);
    s_subMenuCallingItem[static_cast<size_t>(s_menuLevel - 1)] = pCalling;
    s_activeSubMenu[static_cast<size_t>(s_menuLevel - 1)] = subMenuID;
    s_TopSubMenuItem = 0;
    s_currentSubMenuTopOffset = 0;
    s_activeMenuItemIndex = 0;
    s_bMenuItemActive = TRUE;
    // The calling item belongs to the level below; the rebuild must not take it as this level's.
    if (s_menuLevel < static_cast<S32>(MENU_MAX_LEVELS)) s_subMenuCallingItem[static_cast<size_t>(s_menuLevel)] = nullptr;
    s_numActiveMenuItems = 0;
    T_MENU_vUpdateActiveMenuList();
    if (old == EXPRESS_MENU || old == MAIN_MENU || old == INFO_MENU) vRegisterLayer(T_MENU_vDrawSubMenuLayer, SUB_MENU_LAYER);
}

void T_MENU_vLeaveSubMenuLevel(void) {
    if (s_menuLevel <= 0) return;
    const S32 s32Level = s_menuLevel - 1;
    const MENU_ITEM_RANGE range = MenuItemRange[static_cast<size_t>(s32Level)];
    s_menuLevel = s32Level;
    const ACTIVE_MENU back = s_callingMenu[static_cast<size_t>(s32Level)];
    s_callingMenu[static_cast<size_t>(s32Level)] = NO_MENU;
    T_MENU_vSetActiveMenu(back);
    s_bMenuItemActive = TRUE;
    // The parent's window and cursor as they were when the submenu opened.
    *T_MENU_ps32TopRow() = range.s32_TopMenuItem;
    const S32 s32Offset = range.s32_LastActiveMenuIndex - range.s32_TopMenuItem;
    if (back == INFO_MENU)
        s_currentInfoMenuTopOffset = s32Offset;
    else if (bIsSubMenuKind(back))
        s_currentSubMenuTopOffset = s32Offset;
    else
        s_currentTopOffset = s32Offset;
    s_activeMenuItemIndex = range.s32_LastActiveMenuIndex;
    if (s32Level == 0) {
        U_VIEW_bUnRegisterLayer(SUB_MENU_LAYER);
        s_u32LastMainMenuIndex = static_cast<U32>(range.s32_LastActiveMenuIndex);
    }
    s_numActiveMenuItems = 0;
    T_MENU_vUpdateActiveMenuList();
}

void T_MENU_vActiveSubMenuByMenuName(MENU_TEXT_TABLE pName) {
    const S32 s32Slot = T_MENU_s32FindSubMenu(pName);
    if (s32Slot >= 0) T_MENU_vActivateSubMenu(s32Slot);
}

void T_MENU_vRememberCursorRow(void) {
    s_u32LastMainMenuIndex = static_cast<U32>(s_activeMenuItemIndex);
    if (s_menuLevel >= 0 && s_menuLevel < static_cast<S32>(MENU_MAX_LEVELS))
        MenuItemRange[static_cast<size_t>(s_menuLevel)].s32_LastActiveMenuIndex = s_activeMenuItemIndex;
}

void T_MENU_vOpenSubMenuControl(MENU_ITEM *pItem) {
    M_SUB_MENU_PARAMETERS &sm = pItem->parameters.submenu;
    s_bShowMenuList = TRUE;
    const S32 s32Level = s_menuLevel;
    if (sm.numberChoices == 1) {
        T_MENU_vActivateSubMenu(sm.subMenuID);
    } else if (sm.bIsActive) {
        // The chosen submenu is found by its name: the slots of one item's submenus need not be
        // consecutive.
        const U32 u32Choice = pItem->value.u32Val;
        S32 s32Slot = -1;
        if (sm.pSubMenuNames != nullptr && u32Choice < sm.numberChoices)
            s32Slot = T_MENU_s32FindSubMenu(sm.pSubMenuNames[u32Choice]);
        T_MENU_vActivateSubMenu(s32Slot);
    } else {
        sm.bIsActive = TRUE;
        pItem->value = DB_DATA_TYPE{};
        T_MENU_vAccept();
        return;
    }
    if (s_menuLevel != s32Level) T_MENU_vAccept();  // entered; a refusal has clicked already
}

void T_MENU_vActivateInfoMenu(const MSG_ACTIVATE_INFO_MENU *pMsg) {
    if (s_activeMenu == INFO_MENU) return;
    s_BottomInfoMenuItem = static_cast<S32>(pMsg->u8numActiveMenus) - 1;
    S32 s32Slot = -1;
    for (S32 i = 0; i <= s_InfoMenuIndex && i < static_cast<S32>(MENU_NUM_INFO_MENUS); ++i)
        if (pMsg->pInfoMenuName != nullptr && s_infoMenus[static_cast<size_t>(i)].pInfoMenuName == pMsg->pInfoMenuName)
            s32Slot = i;
    if (s32Slot < 0) return;
    INFO_MENU_TYPE &info = s_infoMenus[static_cast<size_t>(s32Slot)];
    for (MENU_ITEM *p = info.pFirstItem; p != nullptr; p = p->pNextMenu) {
        p->bActive = FALSE;
        for (U32 i = 0; pMsg->pActiveMenus != nullptr && i < pMsg->u8numActiveMenus; ++i)
            if (pMsg->pActiveMenus[i] == p->pMenuTitle) p->bActive = TRUE;
    }
    T_MENU_vSetActiveMenu(INFO_MENU);
    s_menuLevel = 0;
    s_activeInfoMenu = s32Slot;
    s_TopInfoMenuItem = 0;
    s_currentInfoMenuTopOffset = 0;
    s_activeMenuItemIndex = 0;
    s_bMenuItemActive = TRUE;
    s_numActiveMenuItems = 0;
    T_MENU_vUpdateActiveMenuList();
    T_MENU_vClaimMenuKeys();
    vRegisterLayer(T_MENU_vDrawSubMenuLayer, SUB_MENU_LAYER);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_MENU_vActivateFloatingMenu(const MSG_ACTIVATE_FLOATING_MENU *pMsg) {
    if (s_activeMenu == FLOATING_MENU) return;
    for (size_t i = 0; i < MENU_NUM_FLOATING_MENUS; ++i) {
        const FLOATING_MENU_TYPE &fm = s_floatingMenus[i];
        if (pMsg->pFloatingMenuName == nullptr || fm.pFloatingMenuName != pMsg->pFloatingMenuName) continue;
        if (fm.numMenuItems <= 0) break;
        s_activeFloatingMenu = static_cast<S32>(i);
        s_menuLevel = 0;
        s_TopFloatingMenuItem = 0;
        T_MENU_vSetActiveMenu(FLOATING_MENU);
        s_activeMenuItemIndex = 0;
        s_bMenuItemActive = TRUE;
        T_MENU_vUpdateActiveMenuList();
        T_MENU_vClaimMenuKeys();
        vRegisterLayer(T_MENU_vDrawSubMenuLayer, SUB_MENU_LAYER);
        break;
    }
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_MENU_vOpenSingleCenteredMenu(BOOLEAN bDisplayMenu, BOOLEAN bLoopSelection) {
    s_singleCenteredMenus.bLoopSelection = bLoopSelection;
    T_MENU_vSetActiveMenu(SINGLE_CENTERED_MENU);
    s_menuLevel = 0;
    s_TopSingleCenteredMenuItem = 0;
    s_activeSingleCenteredMenu = 0;
    s_activeMenuItemIndex = 0;
    s_bMenuItemActive = TRUE;
    T_MENU_vUpdateActiveMenuList();
    if (bDisplayMenu)
        vRegisterLayer(T_MENU_vDrawSubMenuLayer, SUB_MENU_LAYER);
    else
        T_MENU_vUpdateDisplayStrings(s_singleCenteredMenus.pFirstItem, TRUE);
}

void T_MENU_vActivateSingleCenteredMenu(const MSG_ACTIVATE_SINGLE_CENTERED_MENU *pMsg) {
    const MENU_TEXT_TABLE pTitle = pMsg->pSingleCenteredMenuName;
    const MENU_ITEM *pFound = nullptr;
    auto search = [&](const MENU_ITEM *pFirst) {
        for (const MENU_ITEM *p = pFirst; p != nullptr && pFound == nullptr; p = p->pNextMenu)
            if (p->pMenuTitle == pTitle) pFound = p;
    };
    if (pMsg->pMenuLocation != nullptr) {
        for (const MENU_TAB &tab : s_mainMenuTabs)
            if (tab.pTabTitle == pMsg->pMenuLocation && tab.numMenuItems > 0) search(tab.pFirstItem);
    } else {
        for (const HOT_MENU &hot : s_hotMenus)
            if (hot.view != 0 && hot.view == pMsg->eCurrentView && hot.numMenuItems > 0) search(hot.pFirstItem);
    }
    for (const SUB_MENU &sub : s_subMenus)
        if (pFound == nullptr && sub.menuRegistered && pMsg->pMenuLocation != nullptr &&
            sub.pSubMenuName == pMsg->pMenuLocation)
            search(sub.pFirstItem);
    if (pFound == nullptr) return;
    T_MENU_bAddSingleCenteredMenu(pFound);
    T_MENU_vOpenSingleCenteredMenu(pMsg->bDisplayMenu, pMsg->bLoopSelection);
}

// ---- Closing.

void T_MENU_vDoRemoveMenus(BOOLEAN bWillPopNewMenu) { vCloseMenus(bWillPopNewMenu, MENU_KEYS_BUT_EXIT, TRUE); }

void T_MENU_vDoRemoveSingleCenteredMenu(void) {
    MENU_LOCK lock;
    vCloseMenus(FALSE, MENU_KEYS_ALL, FALSE);
}

void T_MENU_vRemoveMenus(void) {
    MENU_LOCK lock;
    T_MENU_vDoRemoveMenus(FALSE);
}

void T_MENU_vUpdateActivateMenu(ACTIVE_MENU eMenu) {
    MENU_LOCK lock;
    if (eMenu != NO_MENU) T_MENU_vDoRemoveMenus(TRUE);
    T_MENU_vSetActiveMenu(eMenu);
}

void T_MENU_vRemoveHotMenuListIfActive(MENU_TEXT_TABLE pTitle) {
    MENU_LOCK lock;
    const MENU_ITEM *pItem = T_MENU_pCursorItem();
    if (s_activeMenu == EXPRESS_MENU && !s_bShowMenuList && pItem != nullptr && pItem->pMenuTitle == pTitle)
        T_MENU_vDoRemoveMenus(FALSE);
}

void T_MENU_vGetSelection(MENU_TEXT_TABLE pTitle, char *pSelection) {
    MENU_LOCK lock;
    if (pSelection == nullptr || s_activeMenu != SINGLE_CENTERED_MENU) return;
    MENU_ITEM *pItem = T_MENU_pCursorItem();
    if (pItem == nullptr || pItem->pMenuTitle != pTitle) return;
    T_MENU_vUpdateDisplayStrings(pItem, TRUE);
    std::snprintf(pSelection, MENU_VALUE_TEXT_CHARS, "%s", pItem->value_string);
}

void T_MENU_vForgetItem(const MENU_ITEM *pItem) {
    for (MENU_ITEM *&p : s_subMenuCallingItem)
        if (p == pItem) p = nullptr;
    // Rows keep their places until the list is rebuilt, so that the rebuild sees the cursor item
    // gone.
    for (S32 r = 0; r < s_numActiveMenuItems; ++r)
        if (s_activeMenuList[static_cast<size_t>(r)] == pItem) s_activeMenuList[static_cast<size_t>(r)] = nullptr;
}
