// Menu registration: the shared menu types, the messages with which every module declares its
// tabs, submenus, Express, info, floating and single-centred menus and the items in them, and the
// client functions (U_MENU_) that send those messages to the menu task ("TMNU").
//
// Texts are never copied: every name, choice or label is a pointer to a 22-language text table,
// and menus, tabs and items are known by the address of their table. Register, activate and remove
// a thing with the same table object; a copy of the same text in another table is another thing.
// Everything passed by pointer (choice lists, value arrays, icon arrays, function arrays,
// confirmation arrays, limits, step levels) stays the caller's and must live as long as the
// registration; in practice it is constant data.
//
// Every client function fetches "TMNU" first: when the menu task has not published it (or the
// item is invalid) it sends nothing and returns FALSE (the functions without a result just
// return). Otherwise it allocates the message, sends it at priority 3 without acknowledge
// semaphore (the menu task frees it) and returns TRUE. It never waits; the menu task applies the
// messages of one sender in the order sent. Nothing else is reported back: a missing tab, a full
// table or a duplicate is the menu task's business.
//
// Parameter fields that no client sets (the value fields minValue, maxValue, stepValue,
// accelStep1, accelStep2, maxString, minString, u8precision of sliders, progress bars and numeric
// entries; CurSelection; lastUsedMenuItem; subMenuID) are sent as zero: the menu task computes
// them itself.
#pragma once

#include "common/cmd_id.h"
#include "common/pelmor_types.h"
#include "core/h_database.h"
#include "core/u_convert.h"
#include "graphics/g_icon.h"
#include "graphics/u_view.h"
#include "ui/u_menu_priority.h"

// A 22-language text table (one text per language, English first).
typedef const char *const *MENU_TEXT_TABLE;

// The kind of control an item shows. No client function produces M_SELECTION_BUTTONS or
// M_ALPHA_NUMERIC_ENTRY.
typedef enum : S32 {
    M_SLIDER = 0,
    M_PROGRESS_BAR = 1,
    M_SELECTION_BOX = 2,
    M_SELECTION_BUTTONS = 3,
    M_NUMERIC_ENTRY = 4,
    M_ALPHA_NUMERIC_ENTRY = 5,
    M_ACTION = 6,
    M_SUB_MENU = 7,
    M_ACTION_LIST = 8,
    M_ACTION_LIST_SHRUNKEN = 9,
    M_CHECK_LIST = 10,
    M_CHECK_BOX = 11,
    M_ACTION_HOT = 12,
    M_SUB_MENU_HOT = 13,
    M_SLIDER_VARIABLE_STEP = 14,
    M_SLIDER_IMMEDIATE = 15,
    M_ACTION_EXT = 16,
    M_ANGLE_ADJUST = 17,
} MENU_CONTROL;

// The lowest user mode in which an item is shown.
typedef enum : S32 { M_BASIC = 1, M_ADVANCED = 2, M_SUPER_USER = 3, M_DIAGNOSTIC = 4 } MENU_USER_LEVEL;

// Slot and order of the main-menu tabs. (A submenu registration carries a MENU_PRIORITY in a
// field of this type, so any 32-bit value may travel in it.)
typedef enum : S32 {
    ALARM_TAB_PRIORITY = 0,
    SONAR_TAB_PRIORITY = 1,
    SIDEVIEW_TAB_PRIORITY = 2,
    SONAR_3D_TAB_PRIORITY = 3,
    NAV_TAB_PRIORITY = 4,
    CHART_TAB_PRIORITY = 5,
    SETUP_TAB_PRIORITY = 6,
    SELECT_VIEWS_TAB_PRIORITY = 7,
    ACCESSORY_TAB_PRIORITY = 8,
    NETWORK_TAB_PRIORITY = 9,
    DATA_TAB_PRIORITY = 10,
    PREMIUM_TAB_PRIORITY = 11,
    NUM_TAB_PRIORITIES = 12,
} TAB_PRIORITY;

// Range of a numeric item, in the display unit Units.
typedef struct {
    UNIT_TYPE Units;
    float fMinimum;
    float fMaximum;
    float fIncrement;
} MENU_LIMITS;

// The two larger steps of a variable-step slider, in the display unit Units.
typedef struct {
    UNIT_TYPE Units;
    float fStep1;
    float fStep2;
} MENU_STEP_LEVELS;

// Functions an item carries. The menu task calls them all from its own task.
typedef void (*MENU_FUNCTION)(void);          // actions, submenu actions, info and floating handlers
typedef BOOLEAN (*GET_CHECK_FUNC)(U32 context);  // reads the check state
typedef BOOLEAN (*SET_CHECK_FUNC)(U32 context);  // toggles it

constexpr size_t MENU_VALUE_STRING_CHARS = 12;  // maxString, minString
constexpr size_t MENU_ALT_NAME_CHARS = 20;      // aStrAltName, terminator included

// ---- Parameter records, one per control kind. FourCharId is the data-store item the control
// edits or shows.

// M_SLIDER, M_SLIDER_VARIABLE_STEP, M_SLIDER_IMMEDIATE.
typedef struct {
    FOURCHARID FourCharId;
    DB_DATA_TYPE minValue;
    DB_DATA_TYPE maxValue;
    DB_DATA_TYPE stepValue;
    DB_DATA_TYPE accelStep1;
    DB_DATA_TYPE accelStep2;
    MENU_TEXT_TABLE valueStrSuffix;
    MENU_TEXT_TABLE pCtrlTextLeft;
    MENU_TEXT_TABLE pCtrlTextRight;
    char maxString[MENU_VALUE_STRING_CHARS];
    char minString[MENU_VALUE_STRING_CHARS];
    const MENU_LIMITS *pLimits;
    const MENU_STEP_LEVELS *pLevels;
    U8 u8precision;
} M_SLIDER_PARAMETERS;

// M_PROGRESS_BAR.
typedef struct {
    FOURCHARID FourCharId;
    DB_DATA_TYPE minValue;
    DB_DATA_TYPE maxValue;
    DB_DATA_TYPE stepValue;
    MENU_TEXT_TABLE valueStrSuffix;
    MENU_TEXT_TABLE pCtrlTextLeft;
    MENU_TEXT_TABLE pCtrlTextRight;
    char maxString[MENU_VALUE_STRING_CHARS];
    char minString[MENU_VALUE_STRING_CHARS];
    const MENU_LIMITS *pLimits;
    U8 u8precision;
} M_PROGRESS_BAR_PARAMETERS;

// M_SELECTION_BOX: text choices (pSelectionList) or icon choices (pSelectionIcons), one value each.
typedef struct {
    FOURCHARID FourCharId;
    const MENU_TEXT_TABLE *pSelectionList;
    const ICON *const *pSelectionIcons;
    const U32 *pSelectionValueArray;
    U8 CurSelection;
    U32 numberSelections;
} M_SELECTION_BOX_PARAMETERS;

// M_SELECTION_BUTTONS.
typedef struct {
    FOURCHARID FourCharId;
    const MENU_TEXT_TABLE *pButtonText;
    U32 numberButtons;
} M_SELECTION_BUTTONS_PARAMETERS;

// M_NUMERIC_ENTRY (maxValue before minValue).
typedef struct {
    FOURCHARID FourCharId;
    DB_DATA_TYPE maxValue;
    DB_DATA_TYPE minValue;
    DB_DATA_TYPE stepValue;
    MENU_TEXT_TABLE valueStrSuffix;
    MENU_TEXT_TABLE pCtrlTextLeft;
    MENU_TEXT_TABLE pCtrlTextRight;
    char maxString[MENU_VALUE_STRING_CHARS];
    char minString[MENU_VALUE_STRING_CHARS];
    const MENU_LIMITS *pLimits;
    U8 u8precision;
} M_NUMERIC_ENTRY_PARAMETERS;

// M_ALPHA_NUMERIC_ENTRY.
typedef struct {
    U32 maxStringLength;
} M_ALPHA_NUMERIC_ENTRY_PARAMETERS;

// M_ACTION, M_ACTION_HOT.
typedef struct {
    MENU_FUNCTION pt2Function;
    BOOLEAN confirm;  // ask before running
} M_ACTION_PARAMETERS;

// M_SUB_MENU, M_SUB_MENU_HOT.
typedef struct {
    const MENU_TEXT_TABLE *pSubMenuChoices;
    const MENU_TEXT_TABLE *pSubMenuNames;
    const ICON *const *pSubMenuIcons;
    U32 numberChoices;
    MENU_FUNCTION pt2Function;
    BOOLEAN bIsActive;
    S32 lastUsedMenuItem;
    S32 subMenuID;
} M_SUB_MENU_PARAMETERS;

// M_ACTION_LIST, M_ACTION_LIST_SHRUNKEN: one function and one confirmation flag per choice
// (bConfirm NULL: no choice asks).
typedef struct {
    const MENU_TEXT_TABLE *pActionListChoices;
    U32 numberChoices;
    const MENU_FUNCTION *pt2Function;
    BOOLEAN bIsActive;
    S32 lastUsedMenuItem;
    FOURCHARID FourCharId;
    const BOOLEAN *bConfirm;
} M_ACTION_LIST_PARAMETERS;

// M_CHECK_LIST, M_CHECK_BOX.
typedef struct {
    U32 context;
    GET_CHECK_FUNC getCheck;
    SET_CHECK_FUNC setCheck;
} M_CHECK_LIST_PARAMETERS;

// M_ACTION_EXT.
typedef struct {
    MENU_FUNCTION pt2Function;
    BOOLEAN confirm;
    BOOLEAN bDispIconAlways;
    BOOLEAN bDispIconOnly;
} M_ACTION_EXT_PARAMETERS;

// M_ANGLE_ADJUST.
typedef struct {
    FOURCHARID FourCharId;
    DB_DATA_TYPE minValue;
    DB_DATA_TYPE maxValue;
    DB_DATA_TYPE stepValue;
    DB_DATA_TYPE accelStep1;
    DB_DATA_TYPE accelStep2;
    const MENU_LIMITS *pLimits;
    BOOLEAN bWrapOver;
    MENU_TEXT_TABLE pChkItemName;
    const ICON *pChkIcon;
    MENU_FUNCTION fnCbOnInfo;
} M_ANGLE_ADJUST_PARAMETERS;

// The parameters of an item: the member that belongs to its control kind.
typedef union {
    M_SLIDER_PARAMETERS slider;
    M_PROGRESS_BAR_PARAMETERS progress;
    M_SELECTION_BOX_PARAMETERS selector;
    M_SELECTION_BUTTONS_PARAMETERS buttons;
    M_NUMERIC_ENTRY_PARAMETERS numEntry;
    M_ALPHA_NUMERIC_ENTRY_PARAMETERS alphaNumEntry;
    M_ACTION_PARAMETERS action;
    M_SUB_MENU_PARAMETERS submenu;
    M_ACTION_LIST_PARAMETERS actionList;
    M_CHECK_LIST_PARAMETERS checkList;
    M_ACTION_EXT_PARAMETERS actionExt;
    M_ANGLE_ADJUST_PARAMETERS angleadjust;
} CONTROL_PARAMETERS;

// One item.
typedef struct {
    MENU_TEXT_TABLE pMenuName;  // text and identity of the item
    MENU_PRIORITY menuPriority;
    MENU_USER_LEVEL menuUserLevel;
    MENU_CONTROL control;
    CONTROL_PARAMETERS parameters;
} MENU_DESCRIPTOR;

// ---- Messages to the menu task.

// CMD_ID_REGISTER_MENU_TAB (17).
typedef struct {
    GENERIC_MESSAGE header;
    MENU_TEXT_TABLE pTabName;
    TAB_PRIORITY priority;
    const ICON *pTabIcon;
    MENU_USER_LEVEL menuUserLevel;
} MSG_ADD_MENU_TAB;

// CMD_ID_REGISTER_MENU_ITEM (18) and CMD_ID_REGISTER_FLOATING_MENU_ITEM (24). Command 18 places
// the item by which place fields are filled:
//   main-menu tab:        pTabName = tab, view USED_BY_ALL, splitType SPLIT_FULL_WINDOW
//   Express menu of view: view and splitType of the pane, no names
//   submenu:              pSubMenuName = submenu, view USED_BY_ALL, splitType SPLIT_FULL_WINDOW
//   info menu:            pInfoMenuName = info menu, view USED_BY_ALL, splitType SPLIT_FULL_WINDOW
//   quick configure menu: view USED_BY_ALL, splitType SPLIT_QUICK_WINDOW, no names
// For command 24 pTabName carries the floating menu's name (view USED_BY_ALL, SPLIT_FULL_WINDOW).
typedef struct {
    GENERIC_MESSAGE header;
    MENU_TEXT_TABLE pTabName;
    LAYER_ID view;
    SPLIT_WINDOW_TYPE splitType;
    MENU_TEXT_TABLE pSubMenuName;
    MENU_TEXT_TABLE pInfoMenuName;
    const ICON *pMenuIcon;
    MENU_DESCRIPTOR descriptor;
} MSG_ADD_MENU_ITEM;

// CMD_ID_REGISTER_SUB_MENU (19). priority carries the submenu's MENU_PRIORITY.
typedef struct {
    GENERIC_MESSAGE header;
    MENU_TEXT_TABLE pSubMenuName;
    TAB_PRIORITY priority;
    const ICON *pMenuIcon;
    MENU_USER_LEVEL menuUserLevel;
} MSG_ADD_SUB_MENU;

// CMD_ID_REGISTER_HOT_MENU (20): announces the Express menu of one pane of a view.
typedef struct {
    GENERIC_MESSAGE header;
    LAYER_ID view;
    SPLIT_WINDOW_TYPE type;
} MSG_ADD_HOT_MENU;

// CMD_ID_REGISTER_INFO_MENU (21).
typedef struct {
    GENERIC_MESSAGE header;
    MENU_TEXT_TABLE pInfoMenuName;
} MSG_ADD_INFO_MENU;

// CMD_ID_REGISTER_FLOATING_MENU (22).
typedef struct {
    GENERIC_MESSAGE header;
    MENU_TEXT_TABLE pFloatingMenuName;
    MENU_FUNCTION GoToKeyHandler;
    MENU_FUNCTION ExitKeyHandler;
    BOOLEAN bDisplayAltName;
    char aStrAltName[MENU_ALT_NAME_CHARS];  // zero-terminated
} MSG_ADD_FLOATING_MENU;

// CMD_ID_UNREGISTER_FLOATING_MENU (23).
typedef struct {
    GENERIC_MESSAGE header;
    MENU_TEXT_TABLE pFloatingMenuName;
} MSG_REMOVE_FLOATING_MENU;

// CMD_ID_ACTIVATE_FLOATING_MENU (25).
typedef struct {
    GENERIC_MESSAGE header;
    MENU_TEXT_TABLE pFloatingMenuName;
} MSG_ACTIVATE_FLOATING_MENU;

// CMD_ID_UNREGISTER_SINGLE_CENTERED_MENU (26).
typedef struct {
    GENERIC_MESSAGE header;
    MENU_TEXT_TABLE pSingleCenteredMenuName;
} MSG_REMOVE_SINGLE_CENTERED_MENU;

// CMD_ID_REGISTER_SINGLE_CENTERED_MENU_ITEM (27): an item message (item.header carries the
// command; the menu and its only item share the text table in item.pTabName and
// item.descriptor.pMenuName), then the two display flags.
typedef struct {
    MSG_ADD_MENU_ITEM item;
    BOOLEAN bDisplayMenu;
    BOOLEAN bLoopSelection;
} MSG_ADD_SINGLE_CENTERED_MENU_ITEM;

// CMD_ID_ACTIVATE_SINGLE_CENTERED_MENU (28).
typedef struct {
    GENERIC_MESSAGE header;
    MENU_TEXT_TABLE pSingleCenteredMenuName;
    LAYER_ID eCurrentView;
    BOOLEAN bDisplayMenu;
    BOOLEAN bLoopSelection;
    MENU_TEXT_TABLE pMenuLocation;
} MSG_ACTIVATE_SINGLE_CENTERED_MENU;

// CMD_ID_UNREGISTER_MENU_TAB (29).
typedef struct {
    GENERIC_MESSAGE header;
    MENU_TEXT_TABLE pTabName;
} MSG_REMOVE_TAB;

// CMD_ID_UNREGISTER_MENU_ITEM (30). The list is picked by the first place field set: pTabName,
// then pSubMenuName, else the Express menus of view (USED_BY_ALL: every one; SPLIT_FULL_WINDOW:
// any pane of the view).
typedef struct {
    GENERIC_MESSAGE header;
    MENU_TEXT_TABLE pMenuName;
    MENU_TEXT_TABLE pTabName;
    MENU_TEXT_TABLE pInfoMenuName;
    LAYER_ID view;
    SPLIT_WINDOW_TYPE splitType;
    MENU_TEXT_TABLE pSubMenuName;
} MSG_REMOVE_MENU;

// CMD_ID_ACTIVATE_INFO_MENU (31).
typedef struct {
    GENERIC_MESSAGE header;
    MENU_TEXT_TABLE pInfoMenuName;
    const MENU_TEXT_TABLE *pActiveMenus;  // item text tables
    U8 u8numActiveMenus;
} MSG_ACTIVATE_INFO_MENU;

// CMD_ID_CLEAR_MENU (32), CMD_ID_HIDE_MENU (33), CMD_ID_RESTORE_MENU (34): header only.
typedef GENERIC_MESSAGE MSG_CLEAR_MENU;

// ---- Item registration, main-menu tab (command 18, no icon).
BOOLEAN U_MENU_bRegisterMainActionMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName, MENU_PRIORITY menuPriority,
                                       MENU_FUNCTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterMainActionListMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName,
                                           MENU_PRIORITY menuPriority, const MENU_TEXT_TABLE *pActionListChoices,
                                           const MENU_FUNCTION *pt2Function, U32 u32numActionItems,
                                           MENU_USER_LEVEL userLevel, FOURCHARID fourCharId,
                                           const BOOLEAN *bConfirm);
BOOLEAN U_MENU_bRegisterMainSliderMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName, MENU_PRIORITY menuPriority,
                                       FOURCHARID FourCharId, const MENU_LIMITS *pLimits,
                                       MENU_TEXT_TABLE pControlTextLeft, MENU_TEXT_TABLE pControlTextRight,
                                       MENU_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterMainVarStepSliderMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName,
                                              MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                              const MENU_LIMITS *pLimits, const MENU_STEP_LEVELS *pLevels,
                                              MENU_TEXT_TABLE pControlTextLeft, MENU_TEXT_TABLE pControlTextRight,
                                              MENU_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterMainProgBarMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName,
                                        MENU_PRIORITY menuPriority, FOURCHARID FourCharId, const MENU_LIMITS *pLimits,
                                        MENU_TEXT_TABLE pControlTextLeft, MENU_TEXT_TABLE pControlTextRight,
                                        MENU_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterMainNumEntryMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName,
                                         MENU_PRIORITY menuPriority, FOURCHARID FourCharId, const MENU_LIMITS *pLimits,
                                         MENU_TEXT_TABLE pControlTextLeft, MENU_TEXT_TABLE pControlTextRight,
                                         MENU_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterMainSelectorMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName,
                                         MENU_PRIORITY menuPriority, FOURCHARID FourCharId, U32 numSelctions,
                                         const MENU_TEXT_TABLE *pSelectionList, const U32 *pSelectionValues,
                                         MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterMainIconSelectorMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName,
                                             MENU_PRIORITY menuPriority, FOURCHARID FourCharId, U32 numSelctions,
                                             const ICON *const *pSelectionIcons, const U32 *pSelectionValues,
                                             MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterMainSubMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName, MENU_PRIORITY menuPriority,
                                    const MENU_TEXT_TABLE *pSumMenuChoices, const MENU_TEXT_TABLE *pSumMenuNames,
                                    const ICON *const *pSubMenuIcons, U32 u32numSubMenus, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterMainSubMenuWithAction(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName,
                                              MENU_PRIORITY menuPriority, const MENU_TEXT_TABLE *pSumMenuChoices,
                                              const MENU_TEXT_TABLE *pSumMenuNames, const ICON *const *pSubMenuIcons,
                                              U32 u32numSubMenus, MENU_USER_LEVEL userLevel,
                                              MENU_FUNCTION p2Function);
// The one tab item with an icon of its own.
BOOLEAN U_MENU_bRegisterMainSubMenuWithIcon(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName,
                                            const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                            const MENU_TEXT_TABLE *pSumMenuChoices,
                                            const MENU_TEXT_TABLE *pSumMenuNames, const ICON *const *pSubMenuIcons,
                                            U32 u32numSubMenus, MENU_USER_LEVEL userLevel);

// ---- Item registration, Express menu of one pane of a view (command 18; the item's text is
// pMenuName, pMenuIcon its icon).
BOOLEAN U_MENU_bRegisterHotActionMenu(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                      MENU_FUNCTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel,
                                      LAYER_ID view, SPLIT_WINDOW_TYPE splitType);
BOOLEAN U_MENU_bRegisterHotActionListMenu(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                          const MENU_TEXT_TABLE *pActionListChoices,
                                          const MENU_FUNCTION *pt2Function, U32 u32numActionItems,
                                          MENU_USER_LEVEL userLevel, LAYER_ID view, SPLIT_WINDOW_TYPE splitType,
                                          FOURCHARID FourCharId, const BOOLEAN *bConfirm);
BOOLEAN U_MENU_bRegisterHotActionListShrunkenMenu(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon,
                                                  MENU_PRIORITY menuPriority,
                                                  const MENU_TEXT_TABLE *pActionListChoices,
                                                  const MENU_FUNCTION *pt2Function, U32 u32numActionItems,
                                                  MENU_USER_LEVEL userLevel, LAYER_ID view,
                                                  SPLIT_WINDOW_TYPE splitType, FOURCHARID FourCharId,
                                                  const BOOLEAN *bConfirm);
BOOLEAN U_MENU_bRegisterHotSliderMenu(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                      FOURCHARID FourCharId, const MENU_LIMITS *pLimits,
                                      MENU_TEXT_TABLE pControlTextLeft, MENU_TEXT_TABLE pControlTextRight,
                                      MENU_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                      SPLIT_WINDOW_TYPE splitType);
BOOLEAN U_MENU_bRegisterHotImmediateSliderMenu(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon,
                                               MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                               const MENU_LIMITS *pLimits, MENU_TEXT_TABLE pControlTextLeft,
                                               MENU_TEXT_TABLE pControlTextRight, MENU_TEXT_TABLE pValueSuffix,
                                               MENU_USER_LEVEL userLevel, LAYER_ID view, SPLIT_WINDOW_TYPE splitType);
BOOLEAN U_MENU_bRegisterHotVarStepSliderMenu(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon,
                                             MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                             const MENU_LIMITS *pLimits, const MENU_STEP_LEVELS *pLevels,
                                             MENU_TEXT_TABLE pControlTextLeft, MENU_TEXT_TABLE pControlTextRight,
                                             MENU_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                             SPLIT_WINDOW_TYPE splitType);
BOOLEAN U_MENU_bRegisterHotProgBarMenu(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                       FOURCHARID FourCharId, const MENU_LIMITS *pLimits,
                                       MENU_TEXT_TABLE pControlTextLeft, MENU_TEXT_TABLE pControlTextRight,
                                       MENU_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                       SPLIT_WINDOW_TYPE splitType);
BOOLEAN U_MENU_bRegisterHotNumEntryMenu(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                        FOURCHARID FourCharId, const MENU_LIMITS *pLimits,
                                        MENU_TEXT_TABLE pControlTextLeft, MENU_TEXT_TABLE pControlTextRight,
                                        MENU_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                        SPLIT_WINDOW_TYPE splitType);
BOOLEAN U_MENU_bRegisterHotSelectorMenu(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                        FOURCHARID FourCharId, U32 numSelctions,
                                        const MENU_TEXT_TABLE *pSelectionList, const U32 *pSelectionValues,
                                        MENU_USER_LEVEL userLevel, LAYER_ID view, SPLIT_WINDOW_TYPE splitType);
BOOLEAN U_MENU_bRegisterHotIconSelectorMenu(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon,
                                            MENU_PRIORITY menuPriority, FOURCHARID FourCharId, U32 numSelctions,
                                            const ICON *const *pSelectionIcons, const U32 *pSelectionValues,
                                            MENU_USER_LEVEL userLevel, LAYER_ID view, SPLIT_WINDOW_TYPE splitType);
BOOLEAN U_MENU_bRegisterHotSubMenu(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                   const MENU_TEXT_TABLE *pSumMenuChoices, const MENU_TEXT_TABLE *pSumMenuNames,
                                   const ICON *const *pSubMenuIcons, U32 u32numSubMenus, MENU_USER_LEVEL userLevel,
                                   LAYER_ID view, SPLIT_WINDOW_TYPE splitType);
BOOLEAN U_MENU_bRegisterHotSubMenuWithNoArrow(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon,
                                              MENU_PRIORITY menuPriority, const MENU_TEXT_TABLE *pSumMenuChoices,
                                              const MENU_TEXT_TABLE *pSumMenuNames, const ICON *const *pSubMenuIcons,
                                              U32 u32numSubMenus, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                              SPLIT_WINDOW_TYPE splitType);

// ---- Item registration, submenu (command 18; a submenu item carries its own icon).
BOOLEAN U_MENU_bRegisterSubMenuActionMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pSubMenuName,
                                          const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                          MENU_FUNCTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterHotSubMenuActionMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pSubMenuName,
                                             const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                             MENU_FUNCTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel);
// No choice asks for confirmation.
BOOLEAN U_MENU_bRegisterSubMenuActionListMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pSubMenuName,
                                              const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                              const MENU_TEXT_TABLE *pActionListChoices,
                                              const MENU_FUNCTION *pt2Function, U32 u32numActionItems,
                                              MENU_USER_LEVEL userLevel, FOURCHARID FourCharId);
BOOLEAN U_MENU_bRegisterSubMenuSliderMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pSubMenuName,
                                          const ICON *pMenuIcon, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                          const MENU_LIMITS *pLimits, MENU_TEXT_TABLE pControlTextLeft,
                                          MENU_TEXT_TABLE pControlTextRight, MENU_TEXT_TABLE pValueSuffix,
                                          MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterSubMenuProgBarMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pSubMenuName,
                                           const ICON *pMenuIcon, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                           const MENU_LIMITS *pLimits, MENU_TEXT_TABLE pControlTextLeft,
                                           MENU_TEXT_TABLE pControlTextRight, MENU_TEXT_TABLE pValueSuffix,
                                           MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterSubMenuNumEntryMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pSubMenuName,
                                            const ICON *pMenuIcon, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                            const MENU_LIMITS *pLimits, MENU_TEXT_TABLE pControlTextLeft,
                                            MENU_TEXT_TABLE pControlTextRight, MENU_TEXT_TABLE pValueSuffix,
                                            MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterSubMenuSelectorMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pSubMenuName,
                                            const ICON *pMenuIcon, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                            U32 numSelctions, const MENU_TEXT_TABLE *pSelectionList,
                                            const U32 *pSelectionValues, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterSubMenuIconSelectorMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pSubMenuName,
                                                const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                                FOURCHARID FourCharId, U32 numSelctions,
                                                const ICON *const *pSelectionIcons, const U32 *pSelectionValues,
                                                MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterSubMenuSubMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pSubMenuName,
                                       const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                       const MENU_TEXT_TABLE *pSumMenuChoices, const MENU_TEXT_TABLE *pSumMenuNames,
                                       const ICON *const *pSubMenuIcons, U32 u32numSubMenus,
                                       MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterSubMenuCheckBoxMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pSubMenuName,
                                            const ICON *pMenuIcon, MENU_PRIORITY menuPriority, U32 u32Context,
                                            GET_CHECK_FUNC getCheck, SET_CHECK_FUNC setCheck,
                                            MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterSubMenuCheckListMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pSubMenuName,
                                             const ICON *pMenuIcon, MENU_PRIORITY menuPriority, U32 u32Context,
                                             GET_CHECK_FUNC getCheck, SET_CHECK_FUNC setCheck,
                                             MENU_USER_LEVEL userLevel);

// ---- Item registration, info menu (command 18, no icon).
BOOLEAN U_MENU_bRegisterInfoActionMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pInfoMenuName,
                                       MENU_PRIORITY menuPriority, MENU_FUNCTION p2Function, BOOLEAN bConfirm,
                                       MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterInfoActionListMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pInfoMenuName,
                                           MENU_PRIORITY menuPriority, const MENU_TEXT_TABLE *pActionListChoices,
                                           const MENU_FUNCTION *pt2Function, U32 u32numActionItems,
                                           MENU_USER_LEVEL userLevel, FOURCHARID fourCharId,
                                           const BOOLEAN *bConfirm);

// ---- Item registration, quick configure menu (command 18, pane SPLIT_QUICK_WINDOW, no icon).
BOOLEAN U_MENU_bRegisterQuickSliderMenu(MENU_TEXT_TABLE pMenuName, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                        const MENU_LIMITS *pLimits, MENU_TEXT_TABLE pControlTextLeft,
                                        MENU_TEXT_TABLE pControlTextRight, MENU_TEXT_TABLE pValueSuffix,
                                        MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterQuickVarStepSliderMenu(MENU_TEXT_TABLE pMenuName, MENU_PRIORITY menuPriority,
                                               FOURCHARID FourCharId, const MENU_LIMITS *pLimits,
                                               const MENU_STEP_LEVELS *pLevels, MENU_TEXT_TABLE pControlTextLeft,
                                               MENU_TEXT_TABLE pControlTextRight, MENU_TEXT_TABLE pValueSuffix,
                                               MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterQuickSelectorMenu(MENU_TEXT_TABLE pMenuName, MENU_PRIORITY menuPriority,
                                          FOURCHARID FourCharId, U32 numSelctions,
                                          const MENU_TEXT_TABLE *pSelectionList, const U32 *pSelectionValues,
                                          MENU_USER_LEVEL userLevel);

// ---- Item registration, floating menu (command 24; the floating menu's name first).
BOOLEAN U_MENU_bRegisterFloatingMenuSliderItem(MENU_TEXT_TABLE pFloatingMenuName, MENU_TEXT_TABLE pSliderName,
                                               const ICON *pFloatingMenuItemIcon, MENU_PRIORITY menuPriority,
                                               FOURCHARID FourCharId, const MENU_LIMITS *pLimits,
                                               MENU_TEXT_TABLE pControlTextLeft, MENU_TEXT_TABLE pControlTextRight,
                                               MENU_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterFloatingMenuActionExtItem(MENU_TEXT_TABLE pFloatingMenuName,
                                                  MENU_TEXT_TABLE pFloatingMenuItemName,
                                                  const ICON *pFloatingMenuItemIcon, BOOLEAN bDispIconAlways,
                                                  BOOLEAN bDispIconOnly, MENU_PRIORITY menuItemPriority,
                                                  MENU_FUNCTION p2Function, BOOLEAN bConfirm,
                                                  MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterFloatingMenuAngleAdjustItem(MENU_TEXT_TABLE pFloatingMenuName, MENU_TEXT_TABLE pMenuItemName,
                                                    const ICON *pItemIcon, MENU_FUNCTION fnCbOnInfo,
                                                    MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                    S32 s32MinVal, S32 s32MaxVal, S32 s32StepVal, BOOLEAN bWrapOver,
                                                    MENU_TEXT_TABLE pChkItemName, const ICON *pChkIcon,
                                                    MENU_USER_LEVEL userLevel);

// ---- Single-centred menu (command 27): the menu and its only item share pMenuName; the item
// gets MENU_PRIORITY_0 and M_BASIC; bLoopValues travels as bLoopSelection.
BOOLEAN U_MENU_bRegisterSingleCenteredMenuSliderMenu(MENU_TEXT_TABLE pMenuName, FOURCHARID FourCharId,
                                                     const MENU_LIMITS *pLimits, MENU_TEXT_TABLE pControlTextLeft,
                                                     MENU_TEXT_TABLE pControlTextRight, MENU_TEXT_TABLE pValueSuffix,
                                                     BOOLEAN bDisplayMenu, BOOLEAN bLoopValues);
BOOLEAN U_MENU_bRegisterSingleCenteredMenuVarStepSliderMenu(MENU_TEXT_TABLE pMenuName, const ICON *pIcon,
                                                            FOURCHARID FourCharId, const MENU_LIMITS *pLimits,
                                                            const MENU_STEP_LEVELS *pLevels,
                                                            MENU_TEXT_TABLE pControlTextLeft,
                                                            MENU_TEXT_TABLE pControlTextRight,
                                                            MENU_TEXT_TABLE pValueSuffix, BOOLEAN bDisplayMenu,
                                                            BOOLEAN bLoopValues);
BOOLEAN U_MENU_bRegisterSingleCenteredMenuSelectorMenu(MENU_TEXT_TABLE pMenuName, FOURCHARID FourCharId,
                                                       U32 u32numSelections, const MENU_TEXT_TABLE *pSelectionList,
                                                       const U32 *pSelectionValues, BOOLEAN bDisplayMenu,
                                                       BOOLEAN bLoopValues);

// ---- Menus.
BOOLEAN U_MENU_bRegisterTab(MENU_TEXT_TABLE pTabName, TAB_PRIORITY priority, const ICON *pTabIcon,
                            MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterSubMenu(MENU_TEXT_TABLE pSubMenuName, MENU_PRIORITY priority, const ICON *pMenuIcon,
                                MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterExpressMenu(LAYER_ID view, SPLIT_WINDOW_TYPE splitType);
BOOLEAN U_MENU_bRegisterInfoMenu(MENU_TEXT_TABLE pMenuTitle);
// pStrAltName (a plain string or NULL): at most 19 characters are sent, always terminated; with
// NULL, bDisplayAltName is sent as FALSE whatever was passed.
BOOLEAN U_MENU_bRegisterFloatingMenu(MENU_TEXT_TABLE pMenuTitle, MENU_FUNCTION fnCbOnGoTo, MENU_FUNCTION fnCbOnExit,
                                     BOOLEAN bDisplayAltName, const char *pStrAltName);
BOOLEAN U_MENU_bUnregisterFloatingMenu(MENU_TEXT_TABLE pFloatingMenuName);
void U_MENU_ActivateFloatingMenu(MENU_TEXT_TABLE pFloatingMenuName);
BOOLEAN U_MENU_bUnregisterSingleCenteredMenu(MENU_TEXT_TABLE pSingleCenteredMenuName);
void U_MENU_vActivateSingleCenteredMenu(MENU_TEXT_TABLE pMenuName, LAYER_ID eCurrentView, BOOLEAN bDisplayMenu,
                                        BOOLEAN bLoopValues, MENU_TEXT_TABLE pMenuLocation);
BOOLEAN U_MENU_bUnregisterTab(MENU_TEXT_TABLE pTabName);

// ---- Item removal (command 30). Info-menu, floating-menu and single-centred items cannot be
// removed singly; the quick configure menu keeps its items (U_MENU_bUnregisterQuickMenuItem
// reaches the Express menus of every view).
BOOLEAN U_MENU_bUnregisterMainMenuItem(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName);
BOOLEAN U_MENU_bUnregisterSubMenuItem(MENU_TEXT_TABLE pSubMenuName, MENU_TEXT_TABLE pSubMenuItemName);
BOOLEAN U_MENU_bUnregisterHotMenuItem(MENU_TEXT_TABLE pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType);
BOOLEAN U_MENU_bUnregisterQuickMenuItem(MENU_TEXT_TABLE pMenuName);

// ---- Opening and closing.
void U_MENU_ActivateInfoMenu(MENU_TEXT_TABLE pInfoMenuName, const MENU_TEXT_TABLE *pActiveMenus,
                             U8 u8numActiveMenus);
void U_MENU_vClearMenus(void);    // close every open menu
void U_MENU_vHideMenus(void);     // stop showing the open menus
void U_MENU_vRestoreMenus(void);  // show them again
