// Menu task: start, wait loop, the commands it accepts, and the registry of menus and items.
#include "ui/t_menu.h"

#include <cstring>

#include "LSVC/l_ids.h"
#include "LSVC/l_log.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_mutex.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_timer.h"
#include "core/error.h"
#include "core/h_memory.h"
#include "core/u_reset.h"
#include "stubs/stub_12_services.h"
#include "ui/t_menu_activate.h"
#include "ui/t_menu_keys.h"
#include "ui/t_menu_value.h"
#include "ui/u_keyboard.h"

// ---- The registry.
std::array<MENU_TAB, MENU_NUM_TABS> s_mainMenuTabs{};
std::array<HOT_MENU, MENU_NUM_HOT_MENUS> s_hotMenus{};
USED_BY_ALL_HOT_MENUS s_savedHotMenuItems{};
QUICK_MENU s_quickMenu{};
std::array<SUB_MENU, MENU_NUM_SUB_MENUS> s_subMenus{};
std::array<INFO_MENU_TYPE, MENU_NUM_INFO_MENUS> s_infoMenus{};
std::array<FLOATING_MENU_TYPE, MENU_NUM_FLOATING_MENUS> s_floatingMenus{};
SINGLE_CENTERED_MENU_TYPE s_singleCenteredMenus{};
S32 s_lastTabIndex = 0;
S32 s_SubMenuIndex = 0;
S32 s_InfoMenuIndex = 0;

// ---- The open menu.
ACTIVE_MENU s_activeMenu = NO_MENU;
std::array<MENU_ITEM *, MENU_MAX_ACTIVE_ITEMS> s_activeMenuList{};
S16 s_numActiveMenuItems = 0;
S32 s_activeMenuItemIndex = 0;
BOOLEAN s_bMenuItemActive = FALSE;
S32 s_TopMenuItem = 0;
S32 s_BottomMenuItem = 0;
S32 s_TopSubMenuItem = 0;
S32 s_TopInfoMenuItem = 0;
S32 s_TopFloatingMenuItem = 0;
S32 s_TopSingleCenteredMenuItem = 0;
S32 s_BottomInfoMenuItem = 0;
S32 s_currentTopOffset = 0;
S32 s_currentSubMenuTopOffset = 0;
S32 s_currentInfoMenuTopOffset = 0;
S32 s_currentFloatingMenuTopOffset = 0;
S32 s_currentSingleCenteredMenuTopOffset = 0;
S32 s_menuLevel = 0;
std::array<ACTIVE_MENU, MENU_MAX_LEVELS> s_callingMenu{};
std::array<MENU_ITEM *, MENU_MAX_LEVELS> s_subMenuCallingItem{};
std::array<S32, MENU_MAX_LEVELS> s_activeSubMenu{};
std::array<MENU_ITEM_RANGE, MENU_MAX_LEVELS> MenuItemRange{};
U32 s_u32LastMainMenuIndex = 0;
S32 s_activeTab = 0;
U8 s_activeHotMenu = 0;
S32 s_activeInfoMenu = 0;
S32 s_activeFloatingMenu = 0;
S32 s_activeSingleCenteredMenu = 0;
BOOLEAN s_bShowMenuList = FALSE;
BOOLEAN s_bQuickConfigMenuDisplayed = FALSE;
BOOLEAN s_bReadoutMenuActivate = FALSE;
BOOLEAN s_bLoopSelections = FALSE;
BOOLEAN s_bMenuHidden = FALSE;
BOOLEAN s_bConfirmActive = FALSE;
BOOLEAN s_bActivatingMainMenu = FALSE;
BOOLEAN s_repeatActive = FALSE;
TICKS s_timer = 0;

const char *const T_MENU_apcSetupTab[22] = {"Setup"};

namespace {

const char *const s_apcUserMode[22] = {"User Mode"};
const char *const s_apcNormal[22] = {"Normal"};
const char *const s_apcAdvanced[22] = {"Advanced"};
const MENU_TEXT_TABLE s_apUserModeChoices[] = {s_apcNormal, s_apcAdvanced};
const U32 s_au32UserModeValues[] = {M_BASIC, M_ADVANCED};

constexpr U32 MENU_DB_PRIORITY = 2;

[[noreturn]] void vFatal(const char *pcFile, U32 u32Line, const char *pcText) {
    ERROR_error(pcFile, u32Line, pcText);
    U_RESET_vReset(FALSE, FALSE);
}
constexpr U32 STATE_POINT_OF_SALE = 6;

// Frees every item of a list and empties it.
void vFreeList(MENU_ITEM *&pFirst, MENU_ITEM *&pLast, S16 &numItems) {
    MENU_ITEM *p = pFirst;
    while (p != nullptr) {
        MENU_ITEM *pNext = p->pNextMenu;
        H_MEMORY_vFree(p);
        p = pNext;
    }
    pFirst = nullptr;
    pLast = nullptr;
    numItems = 0;
}

// A copy of an item on the heap, unlinked.
MENU_ITEM *pCopyItem(const MENU_ITEM *pItem) {
    auto *pNew = static_cast<MENU_ITEM *>(H_MEMORY_pvCalloc(1, sizeof(MENU_ITEM)));
    *pNew = *pItem;
    pNew->pNextMenu = nullptr;
    return pNew;
}

S32 s32FindTab(MENU_TEXT_TABLE pTitle) {
    if (pTitle == nullptr) return -1;
    for (S32 i = 0; i <= s_lastTabIndex && i < static_cast<S32>(MENU_NUM_TABS); ++i)
        if (s_mainMenuTabs[static_cast<size_t>(i)].pTabTitle == pTitle) return i;
    return -1;
}

S32 s32FindInfoMenu(MENU_TEXT_TABLE pName) {
    if (pName == nullptr) return -1;
    for (S32 i = 0; i <= s_InfoMenuIndex && i < static_cast<S32>(MENU_NUM_INFO_MENUS); ++i)
        if (s_infoMenus[static_cast<size_t>(i)].pInfoMenuName == pName) return i;
    return -1;
}

S32 s32FindFloatingMenu(MENU_TEXT_TABLE pName) {
    if (pName == nullptr) return -1;
    for (S32 i = 0; i < static_cast<S32>(MENU_NUM_FLOATING_MENUS); ++i)
        if (s_floatingMenus[static_cast<size_t>(i)].pFloatingMenuName == pName) return i;
    return -1;
}

// Inserts into a list with a count: the count grows when the item is new.
template <typename LIST> void vInsertCounted(LIST &list, MENU_ITEM *pItem) {
    if (T_MENU_bInsertItem(&list.pFirstItem, &list.pLastItem, pItem)) ++list.numMenuItems;
}

template <typename LIST> void vDeleteCounted(LIST &list, MENU_TEXT_TABLE pTitle) {
    if (T_MENU_bDeleteItem(&list.pFirstItem, &list.pLastItem, pTitle)) --list.numMenuItems;
}

// ---- Commands.

void T_MENU_vRegisterMenuTab(const MSG_ADD_MENU_TAB *pMsg) {
    const S32 s32Slot = static_cast<S32>(pMsg->priority);
    if (s32Slot < 0 || s32Slot >= static_cast<S32>(MENU_NUM_TABS)) {
        log_me("menu: tab slot %d out of range, registration refused", static_cast<int>(s32Slot));
        return;
    }
    MENU_TAB &tab = s_mainMenuTabs[static_cast<size_t>(s32Slot)];
    tab.pTabTitle = pMsg->pTabName;
    tab.pTabIcon = pMsg->pTabIcon;
    tab.activeLevel = pMsg->menuUserLevel;
    tab.bTabActive = TRUE;
    if (s32Slot > s_lastTabIndex) s_lastTabIndex = s32Slot;
    T_MENU_vUpdateActiveMenuList();
}

void T_MENU_vUnregisterMenuTab(const MSG_REMOVE_TAB *pMsg) {
    const S32 s32Slot = s32FindTab(pMsg->pTabName);
    if (s32Slot < 0) return;
    MENU_TAB &tab = s_mainMenuTabs[static_cast<size_t>(s32Slot)];
    tab.pTabTitle = nullptr;
    tab.bTabActive = FALSE;
    if (s_activeTab == s32Slot) {
        s_activeTab = 0;
        for (S32 i = 0; i < static_cast<S32>(MENU_NUM_TABS); ++i) {
            if (s_mainMenuTabs[static_cast<size_t>(i)].bTabActive) {
                s_activeTab = i;
                break;
            }
        }
    }
    T_MENU_vUpdateActiveMenuList();
}

void T_MENU_vRegisterSubMenu(const MSG_ADD_SUB_MENU *pMsg) {
    size_t i = 0;
    for (; i < MENU_NUM_SUB_MENUS && s_subMenus[i].menuRegistered; ++i)
        if (s_subMenus[i].pSubMenuName == pMsg->pSubMenuName) return;
    if (i == MENU_NUM_SUB_MENUS) {
        log_me("menu: submenu table full");
        return;
    }
    SUB_MENU &sub = s_subMenus[i];
    sub = SUB_MENU{};
    sub.pSubMenuName = pMsg->pSubMenuName;
    sub.pHelperIcon = pMsg->pMenuIcon;
    sub.menuRegistered = TRUE;
    if (static_cast<S32>(i) > s_SubMenuIndex) s_SubMenuIndex = static_cast<S32>(i);
}

void T_MENU_vRegisterHotMenu(LAYER_ID view, SPLIT_WINDOW_TYPE type) {
    for (HOT_MENU &hot : s_hotMenus) {
        if (hot.view == view && hot.type == type) return;
    }
    for (HOT_MENU &hot : s_hotMenus) {
        if (hot.view != 0) continue;
        hot.view = view;
        hot.type = type;
        hot.lastUsedMenuItem = 0;
        for (const MENU_ITEM *p = s_savedHotMenuItems.pFirstItem; p != nullptr; p = p->pNextMenu)
            vInsertCounted(hot, pCopyItem(p));
        return;
    }
    log_me("menu: Express menu table full");
}

void T_MENU_vRegisterInfoMenu(const MSG_ADD_INFO_MENU *pMsg) {
    for (size_t i = 0; i < MENU_NUM_INFO_MENUS; ++i) {
        INFO_MENU_TYPE &info = s_infoMenus[i];
        if (info.pInfoMenuName == nullptr || info.pInfoMenuName == pMsg->pInfoMenuName) {
            info.pInfoMenuName = pMsg->pInfoMenuName;
            if (static_cast<S32>(i) > s_InfoMenuIndex) s_InfoMenuIndex = static_cast<S32>(i);
            return;
        }
    }
}

void vEmptyFloating(FLOATING_MENU_TYPE &fm) {
    vFreeList(fm.pFirstItem, fm.pLastItem, fm.numMenuItems);
    fm.pFloatingMenuName = nullptr;
}

void T_MENU_vRegisterFloatingMenu(const MSG_ADD_FLOATING_MENU *pMsg) {
    if (s_activeMenu == FLOATING_MENU) return;
    size_t slot = MENU_NUM_FLOATING_MENUS - 1;
    for (size_t i = 0; i < MENU_NUM_FLOATING_MENUS; ++i) {
        if (s_floatingMenus[i].pFloatingMenuName == nullptr ||
            s_floatingMenus[i].pFloatingMenuName == pMsg->pFloatingMenuName) {
            slot = i;
            break;
        }
    }
    FLOATING_MENU_TYPE &fm = s_floatingMenus[slot];
    if (fm.pFloatingMenuName != nullptr) vEmptyFloating(fm);
    fm.pFloatingMenuName = pMsg->pFloatingMenuName;
    fm.GoToKeyHandler = pMsg->GoToKeyHandler;
    fm.ExitKeyHandler = pMsg->ExitKeyHandler;
    fm.bDisplayAltName = pMsg->bDisplayAltName;
    std::memset(fm.aStrAltName, 0, sizeof(fm.aStrAltName));
    if (pMsg->bDisplayAltName) {
        for (size_t i = 0; i + 1 < sizeof(fm.aStrAltName) && pMsg->aStrAltName[i] != '\0'; ++i)
            fm.aStrAltName[i] = pMsg->aStrAltName[i];
    }
}

void T_MENU_vUnregisterFloatingMenu(const MSG_REMOVE_FLOATING_MENU *pMsg) {
    if (s_activeMenu == FLOATING_MENU) return;
    const S32 s32Slot = s32FindFloatingMenu(pMsg->pFloatingMenuName);
    if (s32Slot >= 0) vEmptyFloating(s_floatingMenus[static_cast<size_t>(s32Slot)]);
}

void T_MENU_vRegisterFloatingMenuItem(const MSG_ADD_MENU_ITEM *pMsg) {
    if (s_activeMenu == FLOATING_MENU) return;
    const S32 s32Slot = s32FindFloatingMenu(pMsg->pTabName);
    if (s32Slot < 0) return;
    MENU_ITEM *pItem = T_MENU_pMenuItemInitEntry(pMsg);
    if (pItem == nullptr) return;
    pItem->bActive = TRUE;
    vInsertCounted(s_floatingMenus[static_cast<size_t>(s32Slot)], pItem);
}

void T_MENU_vRegisterSingleCenteredMenuItem(const MSG_ADD_SINGLE_CENTERED_MENU_ITEM *pMsg) {
    MENU_ITEM *pItem = T_MENU_pMenuItemInitEntry(&pMsg->item);
    if (pItem == nullptr) return;
    T_MENU_bAddSingleCenteredMenu(pItem);
    H_MEMORY_vFree(pItem);
    T_MENU_vOpenSingleCenteredMenu(pMsg->bDisplayMenu, pMsg->bLoopSelection);
}

void T_MENU_vUnregisterSingleCenteredMenu(const MSG_REMOVE_SINGLE_CENTERED_MENU *pMsg) {
    if (s_activeMenu == SINGLE_CENTERED_MENU) return;
    if (pMsg->pSingleCenteredMenuName == nullptr ||
        pMsg->pSingleCenteredMenuName != s_singleCenteredMenus.pSingleCenteredMenuName)
        return;
    vFreeList(s_singleCenteredMenus.pFirstItem, s_singleCenteredMenus.pLastItem, s_singleCenteredMenus.numMenuItems);
    s_singleCenteredMenus.pSingleCenteredMenuName = nullptr;
}

void T_MENU_vRegisterMenuItem(const MSG_ADD_MENU_ITEM *pMsg) {
    if (pMsg->pTabName != nullptr) {
        const S32 s32Slot = s32FindTab(pMsg->pTabName);
        if (s32Slot < 0) return;
        MENU_ITEM *pItem = T_MENU_pMenuItemInitEntry(pMsg);
        if (pItem == nullptr) return;
        vInsertCounted(s_mainMenuTabs[static_cast<size_t>(s32Slot)], pItem);
        T_MENU_vUpdateActiveMenuList();
        return;
    }
    if (pMsg->pSubMenuName != nullptr) {
        const S32 s32Slot = T_MENU_s32FindSubMenu(pMsg->pSubMenuName);
        if (s32Slot < 0) return;
        MENU_ITEM *pItem = T_MENU_pMenuItemInitEntry(pMsg);
        if (pItem == nullptr) return;
        vInsertCounted(s_subMenus[static_cast<size_t>(s32Slot)], pItem);
        T_MENU_vUpdateActiveMenuList();
        return;
    }
    if (pMsg->pInfoMenuName != nullptr) {
        const S32 s32Slot = s32FindInfoMenu(pMsg->pInfoMenuName);
        if (s32Slot < 0) return;
        MENU_ITEM *pItem = T_MENU_pMenuItemInitEntry(pMsg);
        if (pItem == nullptr) return;
        vInsertCounted(s_infoMenus[static_cast<size_t>(s32Slot)], pItem);
        T_MENU_vUpdateActiveMenuList();
        return;
    }
    if (pMsg->splitType == SPLIT_QUICK_WINDOW) {
        MENU_ITEM *pItem = T_MENU_pMenuItemInitEntry(pMsg);
        if (pItem != nullptr) vInsertCounted(s_quickMenu, pItem);
        return;
    }
    // An Express item.
    if (pMsg->view != USED_BY_ALL) {
        bool bViewKnown = false;
        for (const HOT_MENU &hot : s_hotMenus) bViewKnown = bViewKnown || hot.view == pMsg->view;
        if (!bViewKnown) T_MENU_vRegisterHotMenu(pMsg->view, pMsg->splitType);
    }
    for (HOT_MENU &hot : s_hotMenus) {
        const bool bTakesPart = hot.view == pMsg->view || (hot.view != 0 && pMsg->view == USED_BY_ALL);
        if (!bTakesPart) continue;
        MENU_ITEM *pItem = T_MENU_pMenuItemInitEntry(pMsg);
        if (pItem == nullptr) return;
        if (pMsg->view == USED_BY_ALL) {
            MENU_ITEM *pSaved = T_MENU_pMenuItemInitEntry(pMsg);
            if (pSaved != nullptr) vInsertCounted(s_savedHotMenuItems, pSaved);
        } else if (hot.type != pMsg->splitType) {
            H_MEMORY_vFree(pItem);
            continue;
        }
        vInsertCounted(hot, pItem);
        T_MENU_vUpdateActiveMenuList();
    }
}

void T_MENU_vUnregisterMenuItem(const MSG_REMOVE_MENU *pMsg) {
    if (pMsg->pTabName != nullptr) {
        const S32 s32Slot = s32FindTab(pMsg->pTabName);
        if (s32Slot < 0) return;
        vDeleteCounted(s_mainMenuTabs[static_cast<size_t>(s32Slot)], pMsg->pMenuName);
        T_MENU_vUpdateActiveMenuList();
        return;
    }
    if (pMsg->pSubMenuName != nullptr) {
        const S32 s32Slot = T_MENU_s32FindSubMenu(pMsg->pSubMenuName);
        if (s32Slot < 0) return;
        vDeleteCounted(s_subMenus[static_cast<size_t>(s32Slot)], pMsg->pMenuName);
        T_MENU_vUpdateActiveMenuList();
        return;
    }
    if (pMsg->pInfoMenuName != nullptr) return;  // info items are not removed singly
    if (pMsg->splitType == SPLIT_QUICK_WINDOW) {
        // A quick-setup item: only the quick-setup menu loses it (the Express menus keep theirs).
        vDeleteCounted(s_quickMenu, pMsg->pMenuName);
        T_MENU_vUpdateActiveMenuList();
        return;
    }
    for (HOT_MENU &hot : s_hotMenus) {
        bool bTakesPart = false;
        if (hot.view == pMsg->view && (hot.type == pMsg->splitType || pMsg->splitType == SPLIT_FULL_WINDOW))
            bTakesPart = true;
        else if (hot.view != 0 && pMsg->view == USED_BY_ALL) {
            bTakesPart = true;
            vDeleteCounted(s_savedHotMenuItems, pMsg->pMenuName);
        }
        if (!bTakesPart) continue;
        vDeleteCounted(hot, pMsg->pMenuName);
        T_MENU_vUpdateActiveMenuList();
    }
}

// ---- Life cycle.

void T_MENU_vHandleRunSystem(void) {
    U32 u32Level = M_ADVANCED;
    U32 u32State = 0;
    U32 u32Saved = 0;
    BOOLEAN bValid = FALSE;
    const bool bPointOfSale = H_DATABASE_bFetchU32(FCID("CCST"), &u32State, nullptr, nullptr) &&
                              u32State == STATE_POINT_OF_SALE;
    if (!bPointOfSale && H_DATABASE_bFetchU32(FCID("SUSR"), &u32Saved, &bValid, nullptr) && bValid)
        u32Level = u32Saved;
    H_DATABASE_bUpdateValueU32(FCID("CUSR"), u32Level, MENU_DB_PRIORITY);
    H_DATABASE_bRegisterForDataWithConditions(FCID("CUSR"), M_MENU, TRUE, FALSE, FALSE);
    U_KEYBOARD_bRegisterKeys(M_MENU, KEY_BIT_MENU, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_EXCLUSIVE);
    U_MENU_bRegisterMainSelectorMenu(s_apcUserMode, T_MENU_apcSetupTab, MENU_USER_MODE, FCID("CUSR"), 2,
                                     s_apUserModeChoices, s_au32UserModeValues, M_BASIC);
}

void T_MENU_vHandleShutdown(void) {
    U32 u32Level = 0;
    H_DATABASE_bFetchU32(FCID("CUSR"), &u32Level, nullptr, nullptr);
    if (u32Level != M_ADVANCED) u32Level = M_BASIC;
    H_DATABASE_bUpdateValueU32(FCID("SUSR"), u32Level, MENU_DB_PRIORITY);
    T_MENU_vDoRemoveMenus(FALSE);
    U_KEYBOARD_bUnregisterKeys(M_MENU, KEY_BIT_MENU);
}

void T_MENU_vHandleFactoryReset(void) {
    s_activeTab = 0;
    for (S32 i = 0; i <= s_lastTabIndex && i < static_cast<S32>(MENU_NUM_TABS); ++i) {
        if (s_mainMenuTabs[static_cast<size_t>(i)].bTabActive) {
            s_activeTab = i;
            break;
        }
    }
    H_DATABASE_bUpdateValueU32(FCID("CUSR"), M_ADVANCED, MENU_DB_PRIORITY);
    if (s_activeMenu != QUICK_SETUP_MENU) T_MENU_vDoRemoveMenus(FALSE);
}

void T_MENU_vHandleNewData(const MESSAGE_NEW_DATA *pMsg) {
    switch (pMsg->FourCharId) {
    case FCID("SLNG"):
    case FCID("CUSR"):
    case FCID("IPCS"): T_MENU_vUpdateActiveMenuList(); break;
    case FCID("CVAS"):
        if (s_activeMenu == EXPRESS_MENU) T_MENU_vUpdateActiveHotMenu();
        break;
    case FCID("CVEW"):
        if (s_activeMenu == EXPRESS_MENU) T_MENU_vUpdateActiveHotMenu();
        break;
    default: break;
    }
}

void T_MENU_vInit(void) {
    if (H_DATABASE_bUpdateEverythingU32(FCID("TMNU"), static_cast<U32>(M_MENU), MENU_DB_PRIORITY, D_MAILBOX, nullptr,
                                        DB_NO_TIMEOUT)) {
        vFatal(__FILE__, __LINE__, "Somebody else registered the Menu Task Maibox");
    }
    s_activeMenu = NO_MENU;
    s_activeMenuItemIndex = 0;
    s_bConfirmActive = FALSE;
    for (FOURCHARID fcid : {FCID("SLNG"), FCID("CVEW"), FCID("CVAS"), FCID("IPCS")})
        H_DATABASE_bRegisterForDataWithConditions(fcid, M_MENU, TRUE, FALSE, FALSE);
    H_DATABASE_bUpdateEverythingU32(FCID("CMNU"), NO_MENU, 14, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    for (INFO_MENU_TYPE &info : s_infoMenus) info.pInfoMenuName = nullptr;
    s_SubMenuIndex = 0;
    s_InfoMenuIndex = 0;
    for (FLOATING_MENU_TYPE &fm : s_floatingMenus) {
        fm.pFloatingMenuName = nullptr;
        fm.pFirstItem = nullptr;
        fm.pLastItem = nullptr;
        fm.numMenuItems = 0;
    }
    s_quickMenu = QUICK_MENU{};
    s_singleCenteredMenus = SINGLE_CENTERED_MENU_TYPE{};
    s_savedHotMenuItems.pFirstItem = nullptr;
    s_bActivatingMainMenu = FALSE;
}

void T_MENU_vHandleMessage(RTXCMSG *pMsg) {
    const auto *pGeneric = reinterpret_cast<const GENERIC_MESSAGE *>(pMsg);
    switch (pGeneric->Cmd) {
    case CMD_ID_SHUTDOWN: T_MENU_vHandleShutdown(); break;
    case CMD_ID_NEW_DATA: T_MENU_vHandleNewData(reinterpret_cast<const MESSAGE_NEW_DATA *>(pMsg)); break;
    case CMD_ID_RESET_POS: T_MENU_vHandleFactoryReset(); break;
    case CMD_ID_REGISTER_MENU_TAB: T_MENU_vRegisterMenuTab(reinterpret_cast<const MSG_ADD_MENU_TAB *>(pMsg)); break;
    case CMD_ID_REGISTER_MENU_ITEM: T_MENU_vRegisterMenuItem(reinterpret_cast<const MSG_ADD_MENU_ITEM *>(pMsg)); break;
    case CMD_ID_REGISTER_SUB_MENU: T_MENU_vRegisterSubMenu(reinterpret_cast<const MSG_ADD_SUB_MENU *>(pMsg)); break;
    case CMD_ID_REGISTER_HOT_MENU: {
        const auto *pHot = reinterpret_cast<const MSG_ADD_HOT_MENU *>(pMsg);
        T_MENU_vRegisterHotMenu(pHot->view, pHot->type);
        break;
    }
    case CMD_ID_REGISTER_INFO_MENU: T_MENU_vRegisterInfoMenu(reinterpret_cast<const MSG_ADD_INFO_MENU *>(pMsg)); break;
    case CMD_ID_REGISTER_FLOATING_MENU:
        T_MENU_vRegisterFloatingMenu(reinterpret_cast<const MSG_ADD_FLOATING_MENU *>(pMsg));
        break;
    case CMD_ID_UNREGISTER_FLOATING_MENU:
        T_MENU_vUnregisterFloatingMenu(reinterpret_cast<const MSG_REMOVE_FLOATING_MENU *>(pMsg));
        break;
    case CMD_ID_REGISTER_FLOATING_MENU_ITEM:
        T_MENU_vRegisterFloatingMenuItem(reinterpret_cast<const MSG_ADD_MENU_ITEM *>(pMsg));
        break;
    case CMD_ID_ACTIVATE_FLOATING_MENU:
        T_MENU_vActivateFloatingMenu(reinterpret_cast<const MSG_ACTIVATE_FLOATING_MENU *>(pMsg));
        break;
    case CMD_ID_UNREGISTER_SINGLE_CENTERED_MENU:
        T_MENU_vUnregisterSingleCenteredMenu(reinterpret_cast<const MSG_REMOVE_SINGLE_CENTERED_MENU *>(pMsg));
        break;
    case CMD_ID_REGISTER_SINGLE_CENTERED_MENU_ITEM:
        T_MENU_vRegisterSingleCenteredMenuItem(reinterpret_cast<const MSG_ADD_SINGLE_CENTERED_MENU_ITEM *>(pMsg));
        break;
    case CMD_ID_ACTIVATE_SINGLE_CENTERED_MENU:
        if (s_activeMenu != SINGLE_CENTERED_MENU) {
            T_MENU_vActivateSingleCenteredMenu(reinterpret_cast<const MSG_ACTIVATE_SINGLE_CENTERED_MENU *>(pMsg));
            L_SEMA_Signal(SEMA_VIEW_UPDATE);
        }
        break;
    case CMD_ID_UNREGISTER_MENU_TAB: T_MENU_vUnregisterMenuTab(reinterpret_cast<const MSG_REMOVE_TAB *>(pMsg)); break;
    case CMD_ID_UNREGISTER_MENU_ITEM:
        T_MENU_vUnregisterMenuItem(reinterpret_cast<const MSG_REMOVE_MENU *>(pMsg));
        break;
    case CMD_ID_ACTIVATE_INFO_MENU:
        T_MENU_vActivateInfoMenu(reinterpret_cast<const MSG_ACTIVATE_INFO_MENU *>(pMsg));
        break;
    case CMD_ID_CLEAR_MENU:
        T_MENU_vDoRemoveMenus(FALSE);
        T_NAV_GROUP_vShutdown();
        break;
    case CMD_ID_HIDE_MENU: s_bMenuHidden = TRUE; break;
    case CMD_ID_RESTORE_MENU: s_bMenuHidden = FALSE; break;
    case CMD_ID_KEY_CHANGE: T_MENU_vHandleKeys(reinterpret_cast<const MSG_KEY_CHANGE *>(pMsg)); break;
    case CMD_ID_RUN_SYSTEM: T_MENU_vHandleRunSystem(); break;
    default: break;
    }
}

}  // namespace

// ---- Items and lists.

S32 T_MENU_s32FindSubMenu(MENU_TEXT_TABLE pName) {
    if (pName == nullptr) return -1;
    for (S32 i = 0; i <= s_SubMenuIndex && i < static_cast<S32>(MENU_NUM_SUB_MENUS); ++i) {
        const SUB_MENU &sub = s_subMenus[static_cast<size_t>(i)];
        if (sub.menuRegistered && sub.pSubMenuName == pName) return i;
    }
    return -1;
}

MENU_ITEM *T_MENU_pMenuItemInitEntry(const MSG_ADD_MENU_ITEM *pMsg) {
    auto *pItem = static_cast<MENU_ITEM *>(H_MEMORY_pvCalloc(1, sizeof(MENU_ITEM)));
    const MENU_DESCRIPTOR &desc = pMsg->descriptor;
    pItem->pMenuTitle = desc.pMenuName;
    pItem->activeLevel = desc.menuUserLevel;
    pItem->control = desc.control;
    pItem->priority = desc.menuPriority;
    pItem->pMenuIcon = pMsg->pMenuIcon;
    CONTROL_PARAMETERS &par = pItem->parameters;
    const CONTROL_PARAMETERS &src = desc.parameters;
    switch (desc.control) {
    case M_SLIDER:
    case M_SLIDER_VARIABLE_STEP:
    case M_SLIDER_IMMEDIATE: par.slider = src.slider; break;
    case M_PROGRESS_BAR: par.progress = src.progress; break;
    case M_NUMERIC_ENTRY: par.numEntry = src.numEntry; break;
    case M_SELECTION_BOX:
        par.selector = src.selector;
        par.selector.CurSelection = 0;
        break;
    case M_ACTION:
    case M_ACTION_HOT: par.action = src.action; break;
    case M_SUB_MENU:
    case M_SUB_MENU_HOT: par.submenu = src.submenu; break;
    case M_ACTION_LIST:
    case M_ACTION_LIST_SHRUNKEN:
        par.actionList = src.actionList;
        par.actionList.bIsActive = FALSE;
        break;
    case M_CHECK_LIST:
    case M_CHECK_BOX: par.checkList = src.checkList; break;
    case M_ACTION_EXT: par.actionExt = src.actionExt; break;
    case M_ANGLE_ADJUST: par.angleadjust = src.angleadjust; break;
    default: break;
    }
    if (T_MENU_bIsValueControl(desc.control)) {
        DB_ATTRIBUTES attr{};
        BOOLEAN bValid = FALSE;
        if (H_DATABASE_bFetch(T_MENU_fcidOf(pItem), &pItem->value, &bValid, &attr) && bValid) {
            pItem->DataType = attr.DataType;
            pItem->dataFormat = H_DATABASE_DataType(attr.DataType);
        }
    }
    if (desc.control == M_SUB_MENU || desc.control == M_SUB_MENU_HOT) {
        M_SUB_MENU_PARAMETERS &sm = par.submenu;
        pItem->value = DB_DATA_TYPE{};
        sm.bIsActive = FALSE;
        sm.subMenuID = 0;
        for (U32 c = 0; sm.pSubMenuNames != nullptr && c < sm.numberChoices; ++c) {
            const MENU_TEXT_TABLE pName = sm.pSubMenuNames[c];
            const ICON *pIcon = sm.pSubMenuIcons != nullptr ? sm.pSubMenuIcons[c] : nullptr;
            size_t j = 0;
            for (; j < MENU_NUM_SUB_MENUS && s_subMenus[j].menuRegistered; ++j)
                if (s_subMenus[j].pSubMenuName == pName) break;
            if (j == MENU_NUM_SUB_MENUS) {
                log_me("menu: no submenu slot left for an item");
                H_MEMORY_vFree(pItem);
                return nullptr;
            }
            SUB_MENU &sub = s_subMenus[j];
            if (sub.menuRegistered) {
                if (sm.pSubMenuIcons != nullptr) sub.pHelperIcon = pIcon;
            } else {
                sub = SUB_MENU{};
                sub.pSubMenuName = pName;
                sub.pHelperIcon = pIcon;
                sub.menuRegistered = TRUE;
                if (static_cast<S32>(j) > s_SubMenuIndex) s_SubMenuIndex = static_cast<S32>(j);
            }
            if (c == 0) sm.subMenuID = static_cast<S32>(j);
        }
    }
    return pItem;
}

BOOLEAN T_MENU_bInsertItem(MENU_ITEM **ppFirst, MENU_ITEM **ppLast, MENU_ITEM *pNew) {
    for (MENU_ITEM *p = *ppFirst; p != nullptr; p = p->pNextMenu) {
        if (p->pMenuTitle == pNew->pMenuTitle) {
            MENU_ITEM *pKeepNext = p->pNextMenu;
            *p = *pNew;
            p->pNextMenu = pKeepNext;
            H_MEMORY_vFree(pNew);
            T_MENU_vUpdateDisplayStrings(p, FALSE);
            return FALSE;
        }
    }
    pNew->pNextMenu = nullptr;
    if (*ppFirst == nullptr) {
        *ppFirst = pNew;
        *ppLast = pNew;
    } else if (pNew->priority == NO_PRIORITY) {
        (*ppLast)->pNextMenu = pNew;
        *ppLast = pNew;
    } else if (pNew->priority < (*ppFirst)->priority || (*ppFirst)->priority == NO_PRIORITY) {
        pNew->pNextMenu = *ppFirst;
        *ppFirst = pNew;
    } else {
        MENU_ITEM *pPrev = *ppFirst;
        while (pPrev->pNextMenu != nullptr && pPrev->pNextMenu->priority != NO_PRIORITY &&
               pPrev->pNextMenu->priority < pNew->priority)
            pPrev = pPrev->pNextMenu;
        pNew->pNextMenu = pPrev->pNextMenu;
        pPrev->pNextMenu = pNew;
        if (pNew->pNextMenu == nullptr) *ppLast = pNew;
    }
    return TRUE;
}

BOOLEAN T_MENU_bDeleteItem(MENU_ITEM **ppFirst, MENU_ITEM **ppLast, MENU_TEXT_TABLE pTitle) {
    MENU_ITEM *pPrev = nullptr;
    for (MENU_ITEM *p = *ppFirst; p != nullptr; pPrev = p, p = p->pNextMenu) {
        if (p->pMenuTitle != pTitle) continue;
        if (pPrev == nullptr)
            *ppFirst = p->pNextMenu;
        else
            pPrev->pNextMenu = p->pNextMenu;
        if (*ppLast == p) *ppLast = pPrev;
        T_MENU_vForgetItem(p);
        H_MEMORY_vFree(p);
        return TRUE;
    }
    return FALSE;
}

void T_MENU_bAddSingleCenteredMenu(const MENU_ITEM *pItem) {
    vFreeList(s_singleCenteredMenus.pFirstItem, s_singleCenteredMenus.pLastItem, s_singleCenteredMenus.numMenuItems);
    MENU_ITEM *pCopy = pCopyItem(pItem);
    pCopy->bActive = TRUE;
    T_MENU_vUpdateDisplayStrings(pCopy, TRUE);
    s_singleCenteredMenus.pFirstItem = pCopy;
    s_singleCenteredMenus.pLastItem = pCopy;
    s_singleCenteredMenus.numMenuItems = 1;
    s_singleCenteredMenus.pSingleCenteredMenuName = pCopy->pMenuTitle;
}

void T_MENU_vSetActiveMenu(ACTIVE_MENU eMenu) {
    s_activeMenu = eMenu;
    H_DATABASE_bUpdateValueU32(FCID("CMNU"), static_cast<U32>(eMenu), MENU_DB_PRIORITY);
}

void T_MENU_vMain(void) {
    T_MENU_vInit();
    static constexpr SEMA s_asWait[] = {SEMA_TIMER_EXIT_KEY, SEMA_MBOX_MENU, 0};
    for (;;) {
        const S32 s32Fired = L_SEMA_WaitMultiple(s_asWait);
        if (s32Fired == SEMA_TIMER_EXIT_KEY) {
            L_MUTEX_LockWait(RES_MENU);
            T_MENU_vExitTimerExpired();
            L_MUTEX_Unlock(RES_MENU);
        } else if (s32Fired == SEMA_MBOX_MENU) {
            while (RTXCMSG *pMsg = L_MBOX_Receive(M_MENU)) {
                L_MUTEX_LockWait(RES_MENU);
                T_MENU_vHandleMessage(pMsg);
                L_MUTEX_Unlock(RES_MENU);
                H_MEMORY_vDumpMail(pMsg);
            }
        } else if (s32Fired < 0) {
            vFatal(__FILE__, __LINE__, "Menu task semaphore wait failed");
        }
    }
}
