// Menu task: the registry of every menu and item, the state of the open menu, and the functions
// other tasks call directly. The tables and the open-menu state below belong to the menu task,
// which changes them holding RES_MENU; every other reader (the layer drawing functions run by the
// view task) takes RES_MENU while it reads them. The visible rows are s_activeMenuList[0 ..
// s_numActiveMenuItems - 1]; the window is T_MENU_ps32TopRow() .. s_BottomMenuItem and the cursor
// item T_MENU_pCursorItem() (ui/t_menu_activate.h).
#pragma once

#include <array>

#include "common/cmd_id.h"
#include "common/pelmor_types.h"
#include "core/h_database.h"
#include "core/u_convert.h"
#include "graphics/g_icon.h"
#include "graphics/u_view.h"
#include "ui/u_menu.h"

// ---- Sizes of the tables.
constexpr size_t MENU_NUM_TABS = 12;
constexpr size_t MENU_NUM_HOT_MENUS = 48;
constexpr size_t MENU_NUM_SUB_MENUS = 70;
constexpr size_t MENU_NUM_INFO_MENUS = 4;
constexpr size_t MENU_NUM_FLOATING_MENUS = 4;
constexpr size_t MENU_MAX_ACTIVE_ITEMS = 60;   // rows of the visible list
constexpr size_t MENU_MAX_LEVELS = 4;          // submenu depth
constexpr size_t MENU_VALUE_TEXT_CHARS = 32;   // value_string, terminator included
constexpr S32 MENU_WINDOW_ROWS = 7;            // visible rows of every list but the quick menu
constexpr S32 MENU_QUICK_WINDOW_ROWS = 3;      // visible rows of the quick-setup menu

// One item of one list (an item shown in two menus is two of these).
typedef struct menu_item {
    MENU_TEXT_TABLE pMenuTitle;                 // text and identity (compared as a pointer)
    DB_DATA_TYPE value;                         // working value, internal units
    char value_string[MENU_VALUE_TEXT_CHARS];   // the value as shown
    MENU_CONTROL control;
    CONTROL_PARAMETERS parameters;              // the member that belongs to control
    MENU_USER_LEVEL activeLevel;                // lowest user level that sees the item
    MENU_PRIORITY priority;                     // sort key; NO_PRIORITY sorts last
    struct menu_item *pNextMenu;                // next item of the same list
    const ICON *pMenuIcon;
    UNIT_TYPE units;                            // display unit of unitsValue
    DB_DATA_TYPE unitsValue;                    // value in the display unit
    DATA_TYPE DataType;                         // kind of the data-store item edited
    DATA_FORMAT dataFormat;
    BOOLEAN bActive;                            // enabled (info, floating, single-centred menus)
} MENU_ITEM;

typedef struct {
    MENU_TEXT_TABLE pTabTitle;  // NULL: slot unused
    MENU_USER_LEVEL activeLevel;
    const ICON *pTabIcon;
    S16 numMenuItems;
    BOOLEAN bTabActive;
    MENU_ITEM *pFirstItem;
    MENU_ITEM *pLastItem;
} MENU_TAB;

typedef struct {
    LAYER_ID view;              // 0: free slot
    SPLIT_WINDOW_TYPE type;
    S16 numMenuItems;
    MENU_ITEM *pFirstItem;
    MENU_ITEM *pLastItem;
    S32 lastUsedMenuItem;
} HOT_MENU;

typedef struct {
    S16 numMenuItems;
    MENU_ITEM *pFirstItem;
    MENU_ITEM *pLastItem;
} USED_BY_ALL_HOT_MENUS;

typedef struct {
    S16 numMenuItems;
    MENU_ITEM *pFirstItem;
    MENU_ITEM *pLastItem;
} QUICK_MENU;

typedef struct {
    MENU_TEXT_TABLE pSubMenuName;
    const ICON *pHelperIcon;
    BOOLEAN menuRegistered;
    S16 numMenuItems;
    MENU_ITEM *pFirstItem;
    MENU_ITEM *pLastItem;
    S32 lastUsedMenuItem;
} SUB_MENU;

typedef struct {
    MENU_TEXT_TABLE pInfoMenuName;  // NULL: free
    S16 numMenuItems;
    MENU_ITEM *pFirstItem;
    MENU_ITEM *pLastItem;
} INFO_MENU_TYPE;

typedef struct {
    MENU_TEXT_TABLE pFloatingMenuName;  // NULL: free
    char aStrAltName[MENU_ALT_NAME_CHARS];
    BOOLEAN bDisplayAltName;
    MENU_FUNCTION GoToKeyHandler;
    MENU_FUNCTION ExitKeyHandler;
    S16 numMenuItems;
    MENU_ITEM *pFirstItem;
    MENU_ITEM *pLastItem;
} FLOATING_MENU_TYPE;

typedef struct {
    MENU_TEXT_TABLE pSingleCenteredMenuName;
    S16 numMenuItems;
    MENU_ITEM *pFirstItem;
    MENU_ITEM *pLastItem;
    BOOLEAN bLoopSelection;
} SINGLE_CENTERED_MENU_TYPE;

// The kind of menu open ("CMNU").
typedef enum : S32 {
    NO_MENU = 0,
    QUICK_SETUP_MENU = 1,
    EXPRESS_MENU = 2,
    MAIN_MENU = 3,
    EXPRESS_SUB_MENU = 4,
    MAIN_SUB_MENU = 5,
    MAIN_SUB_MENU_1 = 6,
    MAIN_SUB_MENU_2 = 7,
    MAIN_SUB_MENU_3 = 8,
    INFO_MENU = 9,
    FLOATING_MENU = 10,
    SINGLE_CENTERED_MENU = 11,
    INFO_SUB_MENU = 12,
    MAIN_GRP_MENU = 13,
} ACTIVE_MENU;

// Window and cursor of one submenu level.
typedef struct {
    S32 s32_BottomMenuItem;
    S32 s32_TopMenuItem;
    S32 s32_LastActiveMenuIndex;
} MENU_ITEM_RANGE;

// ---- The registry.
extern std::array<MENU_TAB, MENU_NUM_TABS> s_mainMenuTabs;
extern std::array<HOT_MENU, MENU_NUM_HOT_MENUS> s_hotMenus;
extern USED_BY_ALL_HOT_MENUS s_savedHotMenuItems;
extern QUICK_MENU s_quickMenu;
extern std::array<SUB_MENU, MENU_NUM_SUB_MENUS> s_subMenus;
extern std::array<INFO_MENU_TYPE, MENU_NUM_INFO_MENUS> s_infoMenus;
extern std::array<FLOATING_MENU_TYPE, MENU_NUM_FLOATING_MENUS> s_floatingMenus;
extern SINGLE_CENTERED_MENU_TYPE s_singleCenteredMenus;
extern S32 s_lastTabIndex;   // highest tab slot searched
extern S32 s_SubMenuIndex;   // highest submenu slot searched
extern S32 s_InfoMenuIndex;  // highest info-menu slot searched

// ---- The open menu.
extern ACTIVE_MENU s_activeMenu;
extern std::array<MENU_ITEM *, MENU_MAX_ACTIVE_ITEMS> s_activeMenuList;  // visible items in order
extern S16 s_numActiveMenuItems;
extern S32 s_activeMenuItemIndex;  // cursor row in s_activeMenuList
extern BOOLEAN s_bMenuItemActive;  // cursor on an item row (main menu: FALSE = on the tab bar)
extern S32 s_TopMenuItem;
extern S32 s_BottomMenuItem;
extern S32 s_TopSubMenuItem;
extern S32 s_TopInfoMenuItem;
extern S32 s_TopFloatingMenuItem;
extern S32 s_TopSingleCenteredMenuItem;
extern S32 s_currentTopOffset;
extern S32 s_currentSubMenuTopOffset;
extern S32 s_currentInfoMenuTopOffset;
extern S32 s_currentFloatingMenuTopOffset;
extern S32 s_currentSingleCenteredMenuTopOffset;
extern S32 s_menuLevel;  // submenu depth 0 .. 4
extern std::array<ACTIVE_MENU, MENU_MAX_LEVELS> s_callingMenu;
extern std::array<MENU_ITEM *, MENU_MAX_LEVELS> s_subMenuCallingItem;
extern std::array<S32, MENU_MAX_LEVELS> s_activeSubMenu;
extern std::array<MENU_ITEM_RANGE, MENU_MAX_LEVELS> MenuItemRange;
extern U32 s_u32LastMainMenuIndex;
extern S32 s_activeTab;
extern U8 s_activeHotMenu;
extern S32 s_activeInfoMenu;
extern S32 s_activeFloatingMenu;
extern S32 s_activeSingleCenteredMenu;
extern BOOLEAN s_bShowMenuList;            // Express menu shows its whole list
extern BOOLEAN s_bQuickConfigMenuDisplayed;
extern BOOLEAN s_bReadoutMenuActivate;
extern BOOLEAN s_bLoopSelections;
extern BOOLEAN s_bMenuHidden;              // menus kept but not shown
extern BOOLEAN s_bConfirmActive;           // the confirmation layer is shown
extern BOOLEAN s_bActivatingMainMenu;      // the main menu has just opened
extern BOOLEAN s_repeatActive;             // a cursor key is held
extern S32 s_BottomInfoMenuItem;
extern TICKS s_timer;                      // last up/down move or Express opening

// ---- Task entry.
void T_MENU_vMain(void);

// ---- Called by other tasks (each takes RES_MENU).
void T_MENU_vRemoveMenus(void);
void T_MENU_vUpdateActivateMenu(ACTIVE_MENU eMenu);
void T_MENU_vRemoveHotMenuListIfActive(MENU_TEXT_TABLE pTitle);
// Opens the Express menu of the given view (the keyboard task opens the view-selection menu with
// it when VIEW is held).
void T_MENU_vActivateSpecifiedHotMenu(U32 u32View);
void T_MENU_vActivateQuickMenu(void);
void T_MENU_vDoRemoveSingleCenteredMenu(void);
void T_MENU_vGetSelection(MENU_TEXT_TABLE pTitle, char *pSelection);

// The "Setup" tab's text table: the tab and the items on it are known by this address.
extern const char *const T_MENU_apcSetupTab[22];

// ---- Registry (menu task).
S32 T_MENU_s32FindSubMenu(MENU_TEXT_TABLE pName);  // slot among 0..s_SubMenuIndex, -1: none
// Makes the single-centred menu hold a copy of the item, and nothing else.
void T_MENU_bAddSingleCenteredMenu(const MENU_ITEM *pItem);
// s_activeMenu := eMenu, published in "CMNU".
void T_MENU_vSetActiveMenu(ACTIVE_MENU eMenu);
MENU_ITEM *T_MENU_pMenuItemInitEntry(const MSG_ADD_MENU_ITEM *pMsg);
BOOLEAN T_MENU_bInsertItem(MENU_ITEM **ppFirst, MENU_ITEM **ppLast, MENU_ITEM *pNew);
BOOLEAN T_MENU_bDeleteItem(MENU_ITEM **ppFirst, MENU_ITEM **ppLast, MENU_TEXT_TABLE pTitle);

// ---- Value texts: refresh pItem->value_string (bForce: fetch the value from the data store first).
void T_MENU_vUpdateValueString(MENU_ITEM *pItem, BOOLEAN bForce);

// ---- Visible list.
void T_MENU_vUpdateActiveMenuList(void);
void T_MENU_vDoRemoveMenus(BOOLEAN bWillPopNewMenu);

// ---- Draw functions of the menu layers (ui/t_menu_draw.cpp), run on the view task.
void T_MENU_vDrawHotMenuLayer(BITMAP *pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_MENU_vDrawMainMenuLayer(BITMAP *pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_MENU_vDrawSubMenuLayer(BITMAP *pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_MENU_vDrawConfirmMenuLayer(BITMAP *pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_MENU_vDrawQuickMenuLayer(BITMAP *pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
