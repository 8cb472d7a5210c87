// Client functions of the menu task: every module's menus and items go to the menu task as
// registration messages built here.
#include "ui/u_menu.h"

#include <cstring>

#include "LSVC/l_codes.h"
#include "LSVC/l_mbox.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "core/u_client.h"

namespace {

// Where an item goes: the place fields of MSG_ADD_MENU_ITEM.
typedef struct {
    MENU_TEXT_TABLE pTabName;
    LAYER_ID view;
    SPLIT_WINDOW_TYPE splitType;
    MENU_TEXT_TABLE pSubMenuName;
    MENU_TEXT_TABLE pInfoMenuName;
    const ICON *pMenuIcon;
} ITEM_PLACE;

ITEM_PLACE placeTab(MENU_TEXT_TABLE pTabName, const ICON *pIcon = nullptr) {
    return {pTabName, USED_BY_ALL, SPLIT_FULL_WINDOW, nullptr, nullptr, pIcon};
}
ITEM_PLACE placeExpress(const ICON *pIcon, LAYER_ID view, SPLIT_WINDOW_TYPE splitType) {
    return {nullptr, view, splitType, nullptr, nullptr, pIcon};
}
ITEM_PLACE placeSubMenu(MENU_TEXT_TABLE pSubMenuName, const ICON *pIcon) {
    return {nullptr, USED_BY_ALL, SPLIT_FULL_WINDOW, pSubMenuName, nullptr, pIcon};
}
ITEM_PLACE placeInfo(MENU_TEXT_TABLE pInfoMenuName) {
    return {nullptr, USED_BY_ALL, SPLIT_FULL_WINDOW, nullptr, pInfoMenuName, nullptr};
}
ITEM_PLACE placeQuick(void) { return {nullptr, USED_BY_ALL, SPLIT_QUICK_WINDOW, nullptr, nullptr, nullptr}; }
// Floating and single-centred items: the menu's name travels in pTabName.
ITEM_PLACE placeNamedMenu(MENU_TEXT_TABLE pMenuName, const ICON *pIcon) {
    return {pMenuName, USED_BY_ALL, SPLIT_FULL_WINDOW, nullptr, nullptr, pIcon};
}

// A descriptor with its name, priority, level and control; parameters all zero.
MENU_DESCRIPTOR descItem(MENU_TEXT_TABLE pMenuName, MENU_PRIORITY menuPriority, MENU_USER_LEVEL userLevel,
                         MENU_CONTROL control) {
    MENU_DESCRIPTOR desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.pMenuName = pMenuName;
    desc.menuPriority = menuPriority;
    desc.menuUserLevel = userLevel;
    desc.control = control;
    return desc;
}

// The slider set, into the parameter record of the control kind (sliders, progress bar,
// numeric entry); pLevels only for the sliders.
MENU_DESCRIPTOR descSlider(MENU_TEXT_TABLE pMenuName, MENU_PRIORITY menuPriority, MENU_USER_LEVEL userLevel,
                           MENU_CONTROL control, FOURCHARID FourCharId, const MENU_LIMITS *pLimits,
                           const MENU_STEP_LEVELS *pLevels, MENU_TEXT_TABLE pControlTextLeft,
                           MENU_TEXT_TABLE pControlTextRight, MENU_TEXT_TABLE pValueSuffix) {
    MENU_DESCRIPTOR desc = descItem(pMenuName, menuPriority, userLevel, control);
    switch (control) {
    case M_PROGRESS_BAR: {
        M_PROGRESS_BAR_PARAMETERS &p = desc.parameters.progress;
        p.FourCharId = FourCharId;
        p.pLimits = pLimits;
        p.pCtrlTextLeft = pControlTextLeft;
        p.pCtrlTextRight = pControlTextRight;
        p.valueStrSuffix = pValueSuffix;
        break;
    }
    case M_NUMERIC_ENTRY: {
        M_NUMERIC_ENTRY_PARAMETERS &p = desc.parameters.numEntry;
        p.FourCharId = FourCharId;
        p.pLimits = pLimits;
        p.pCtrlTextLeft = pControlTextLeft;
        p.pCtrlTextRight = pControlTextRight;
        p.valueStrSuffix = pValueSuffix;
        break;
    }
    default: {  // M_SLIDER, M_SLIDER_VARIABLE_STEP, M_SLIDER_IMMEDIATE
        M_SLIDER_PARAMETERS &p = desc.parameters.slider;
        p.FourCharId = FourCharId;
        p.pLimits = pLimits;
        p.pLevels = pLevels;
        p.pCtrlTextLeft = pControlTextLeft;
        p.pCtrlTextRight = pControlTextRight;
        p.valueStrSuffix = pValueSuffix;
        break;
    }
    }
    return desc;
}

// The selector set: text choices or icon choices.
MENU_DESCRIPTOR descSelector(MENU_TEXT_TABLE pMenuName, MENU_PRIORITY menuPriority, MENU_USER_LEVEL userLevel,
                             FOURCHARID FourCharId, U32 numSelections, const MENU_TEXT_TABLE *pSelectionList,
                             const ICON *const *pSelectionIcons, const U32 *pSelectionValues) {
    MENU_DESCRIPTOR desc = descItem(pMenuName, menuPriority, userLevel, M_SELECTION_BOX);
    M_SELECTION_BOX_PARAMETERS &p = desc.parameters.selector;
    p.FourCharId = FourCharId;
    p.numberSelections = numSelections;
    p.pSelectionValueArray = pSelectionValues;
    p.pSelectionList = pSelectionList;
    p.pSelectionIcons = pSelectionIcons;
    return desc;
}

// The submenu set (M_SUB_MENU or M_SUB_MENU_HOT), closed, with its optional function.
MENU_DESCRIPTOR descSubMenu(MENU_TEXT_TABLE pMenuName, MENU_PRIORITY menuPriority, MENU_USER_LEVEL userLevel,
                            MENU_CONTROL control, const MENU_TEXT_TABLE *pChoices, const MENU_TEXT_TABLE *pNames,
                            const ICON *const *pIcons, U32 u32Count, MENU_FUNCTION pfFunction) {
    MENU_DESCRIPTOR desc = descItem(pMenuName, menuPriority, userLevel, control);
    M_SUB_MENU_PARAMETERS &p = desc.parameters.submenu;
    p.pSubMenuChoices = pChoices;
    p.pSubMenuNames = pNames;
    p.pSubMenuIcons = pIcons;
    p.numberChoices = u32Count;
    p.pt2Function = pfFunction;
    p.bIsActive = FALSE;
    return desc;
}

// The list set (M_ACTION_LIST or M_ACTION_LIST_SHRUNKEN), closed.
MENU_DESCRIPTOR descActionList(MENU_TEXT_TABLE pMenuName, MENU_PRIORITY menuPriority, MENU_USER_LEVEL userLevel,
                               MENU_CONTROL control, const MENU_TEXT_TABLE *pChoices, const MENU_FUNCTION *pFunctions,
                               U32 u32Count, FOURCHARID FourCharId, const BOOLEAN *pbConfirm) {
    MENU_DESCRIPTOR desc = descItem(pMenuName, menuPriority, userLevel, control);
    M_ACTION_LIST_PARAMETERS &p = desc.parameters.actionList;
    p.pActionListChoices = pChoices;
    p.pt2Function = pFunctions;
    p.numberChoices = u32Count;
    p.bIsActive = FALSE;
    p.FourCharId = FourCharId;
    p.bConfirm = pbConfirm;
    return desc;
}

// An action (M_ACTION or M_ACTION_HOT).
MENU_DESCRIPTOR descAction(MENU_TEXT_TABLE pMenuName, MENU_PRIORITY menuPriority, MENU_USER_LEVEL userLevel,
                           MENU_CONTROL control, MENU_FUNCTION pfFunction, BOOLEAN bConfirm) {
    MENU_DESCRIPTOR desc = descItem(pMenuName, menuPriority, userLevel, control);
    desc.parameters.action.pt2Function = pfFunction;
    desc.parameters.action.confirm = bConfirm;
    return desc;
}

// A check box or check-list item.
MENU_DESCRIPTOR descCheck(MENU_TEXT_TABLE pMenuName, MENU_PRIORITY menuPriority, MENU_USER_LEVEL userLevel,
                          MENU_CONTROL control, U32 u32Context, GET_CHECK_FUNC getCheck, SET_CHECK_FUNC setCheck) {
    MENU_DESCRIPTOR desc = descItem(pMenuName, menuPriority, userLevel, control);
    desc.parameters.checkList.context = u32Context;
    desc.parameters.checkList.getCheck = getCheck;
    desc.parameters.checkList.setCheck = setCheck;
    return desc;
}



void vFillItem(MSG_ADD_MENU_ITEM &msg, const ITEM_PLACE &place, const MENU_DESCRIPTOR &desc) {
    msg.pTabName = place.pTabName;
    msg.view = place.view;
    msg.splitType = place.splitType;
    msg.pSubMenuName = place.pSubMenuName;
    msg.pInfoMenuName = place.pInfoMenuName;
    msg.pMenuIcon = place.pMenuIcon;
    msg.descriptor = desc;
}

// An item message (command 18 or 24).
BOOLEAN bSendItem(CMD_ID cmd, const ITEM_PLACE &place, const MENU_DESCRIPTOR &desc) {
    MBOX mbox = 0;
    if (!U_CLIENT_bTaskMailbox(FCID("TMNU"), &mbox)) return FALSE;
    auto *pMsg = static_cast<MSG_ADD_MENU_ITEM *>(H_MEMORY_pvCalloc(1, sizeof(MSG_ADD_MENU_ITEM)));
    pMsg->header.Cmd = cmd;
    vFillItem(*pMsg, place, desc);
    return U_CLIENT_bPost(mbox, &pMsg->header);
}

// A single-centred menu's item (command 27): the menu and its item share the text table, the
// item has MENU_PRIORITY_0 and M_BASIC.
BOOLEAN bSendSingleCentered(const ICON *pIcon, const MENU_DESCRIPTOR &desc, BOOLEAN bDisplayMenu,
                            BOOLEAN bLoopValues) {
    MBOX mbox = 0;
    if (!U_CLIENT_bTaskMailbox(FCID("TMNU"), &mbox)) return FALSE;
    auto *pMsg = static_cast<MSG_ADD_SINGLE_CENTERED_MENU_ITEM *>(
        H_MEMORY_pvCalloc(1, sizeof(MSG_ADD_SINGLE_CENTERED_MENU_ITEM)));
    pMsg->item.header.Cmd = CMD_ID_REGISTER_SINGLE_CENTERED_MENU_ITEM;
    vFillItem(pMsg->item, placeNamedMenu(desc.pMenuName, pIcon), desc);
    pMsg->bDisplayMenu = bDisplayMenu;
    pMsg->bLoopSelection = bLoopValues;
    return U_CLIENT_bPost(mbox, &pMsg->item.header);
}

// A removal (command 30).
BOOLEAN bSendRemove(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName, LAYER_ID view,
                    SPLIT_WINDOW_TYPE splitType, MENU_TEXT_TABLE pSubMenuName) {
    MBOX mbox = 0;
    if (!U_CLIENT_bTaskMailbox(FCID("TMNU"), &mbox)) return FALSE;
    auto *pMsg = static_cast<MSG_REMOVE_MENU *>(H_MEMORY_pvCalloc(1, sizeof(MSG_REMOVE_MENU)));
    pMsg->header.Cmd = CMD_ID_UNREGISTER_MENU_ITEM;
    pMsg->pMenuName = pMenuName;
    pMsg->pTabName = pTabName;
    pMsg->view = view;
    pMsg->splitType = splitType;
    pMsg->pSubMenuName = pSubMenuName;
    return U_CLIENT_bPost(mbox, &pMsg->header);
}

// A message that names one menu by its text table.
template <typename T, MENU_TEXT_TABLE T::*pName>
BOOLEAN bSendNamed(CMD_ID cmd, MENU_TEXT_TABLE pText) {
    MBOX mbox = 0;
    if (!U_CLIENT_bTaskMailbox(FCID("TMNU"), &mbox)) return FALSE;
    T *pMsg = static_cast<T *>(H_MEMORY_pvCalloc(1, sizeof(T)));
    pMsg->header.Cmd = cmd;
    pMsg->*pName = pText;
    return U_CLIENT_bPost(mbox, &pMsg->header);
}

BOOLEAN bSendHeaderOnly(CMD_ID cmd) {
    MBOX mbox = 0;
    if (!U_CLIENT_bTaskMailbox(FCID("TMNU"), &mbox)) return FALSE;
    auto *pMsg = static_cast<MSG_CLEAR_MENU *>(H_MEMORY_pvCalloc(1, sizeof(MSG_CLEAR_MENU)));
    pMsg->Cmd = cmd;
    return U_CLIENT_bPost(mbox, pMsg);
}

}  // namespace

// ---- Main-menu tab items.

BOOLEAN U_MENU_bRegisterMainActionMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName, MENU_PRIORITY menuPriority,
                                       MENU_FUNCTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeTab(pTabName),
                     descAction(pMenuName, menuPriority, userLevel, M_ACTION, p2Function, bConfirm));
}

BOOLEAN U_MENU_bRegisterMainActionListMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName,
                                           MENU_PRIORITY menuPriority, const MENU_TEXT_TABLE *pActionListChoices,
                                           const MENU_FUNCTION *pt2Function, U32 u32numActionItems,
                                           MENU_USER_LEVEL userLevel, FOURCHARID fourCharId,
                                           const BOOLEAN *bConfirm) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeTab(pTabName),
                     descActionList(pMenuName, menuPriority, userLevel, M_ACTION_LIST, pActionListChoices, pt2Function,
                                    u32numActionItems, fourCharId, bConfirm));
}

BOOLEAN U_MENU_bRegisterMainSliderMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName, MENU_PRIORITY menuPriority,
                                       FOURCHARID FourCharId, const MENU_LIMITS *pLimits,
                                       MENU_TEXT_TABLE pControlTextLeft, MENU_TEXT_TABLE pControlTextRight,
                                       MENU_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeTab(pTabName),
                     descSlider(pMenuName, menuPriority, userLevel, M_SLIDER, FourCharId, pLimits, nullptr,
                                pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterMainVarStepSliderMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName,
                                              MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                              const MENU_LIMITS *pLimits, const MENU_STEP_LEVELS *pLevels,
                                              MENU_TEXT_TABLE pControlTextLeft, MENU_TEXT_TABLE pControlTextRight,
                                              MENU_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeTab(pTabName),
                     descSlider(pMenuName, menuPriority, userLevel, M_SLIDER_VARIABLE_STEP, FourCharId, pLimits,
                                pLevels, pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterMainProgBarMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName,
                                        MENU_PRIORITY menuPriority, FOURCHARID FourCharId, const MENU_LIMITS *pLimits,
                                        MENU_TEXT_TABLE pControlTextLeft, MENU_TEXT_TABLE pControlTextRight,
                                        MENU_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeTab(pTabName),
                     descSlider(pMenuName, menuPriority, userLevel, M_PROGRESS_BAR, FourCharId, pLimits, nullptr,
                                pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterMainNumEntryMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName,
                                         MENU_PRIORITY menuPriority, FOURCHARID FourCharId, const MENU_LIMITS *pLimits,
                                         MENU_TEXT_TABLE pControlTextLeft, MENU_TEXT_TABLE pControlTextRight,
                                         MENU_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeTab(pTabName),
                     descSlider(pMenuName, menuPriority, userLevel, M_NUMERIC_ENTRY, FourCharId, pLimits, nullptr,
                                pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterMainSelectorMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName,
                                         MENU_PRIORITY menuPriority, FOURCHARID FourCharId, U32 numSelctions,
                                         const MENU_TEXT_TABLE *pSelectionList, const U32 *pSelectionValues,
                                         MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeTab(pTabName),
                     descSelector(pMenuName, menuPriority, userLevel, FourCharId, numSelctions, pSelectionList,
                                  nullptr, pSelectionValues));
}

BOOLEAN U_MENU_bRegisterMainIconSelectorMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName,
                                             MENU_PRIORITY menuPriority, FOURCHARID FourCharId, U32 numSelctions,
                                             const ICON *const *pSelectionIcons, const U32 *pSelectionValues,
                                             MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeTab(pTabName),
                     descSelector(pMenuName, menuPriority, userLevel, FourCharId, numSelctions, nullptr,
                                  pSelectionIcons, pSelectionValues));
}

BOOLEAN U_MENU_bRegisterMainSubMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName, MENU_PRIORITY menuPriority,
                                    const MENU_TEXT_TABLE *pSumMenuChoices, const MENU_TEXT_TABLE *pSumMenuNames,
                                    const ICON *const *pSubMenuIcons, U32 u32numSubMenus, MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeTab(pTabName),
                     descSubMenu(pMenuName, menuPriority, userLevel, M_SUB_MENU, pSumMenuChoices, pSumMenuNames,
                                 pSubMenuIcons, u32numSubMenus, nullptr));
}

BOOLEAN U_MENU_bRegisterMainSubMenuWithAction(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName,
                                              MENU_PRIORITY menuPriority, const MENU_TEXT_TABLE *pSumMenuChoices,
                                              const MENU_TEXT_TABLE *pSumMenuNames, const ICON *const *pSubMenuIcons,
                                              U32 u32numSubMenus, MENU_USER_LEVEL userLevel,
                                              MENU_FUNCTION p2Function) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeTab(pTabName),
                     descSubMenu(pMenuName, menuPriority, userLevel, M_SUB_MENU, pSumMenuChoices, pSumMenuNames,
                                 pSubMenuIcons, u32numSubMenus, p2Function));
}

BOOLEAN U_MENU_bRegisterMainSubMenuWithIcon(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName,
                                            const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                            const MENU_TEXT_TABLE *pSumMenuChoices,
                                            const MENU_TEXT_TABLE *pSumMenuNames, const ICON *const *pSubMenuIcons,
                                            U32 u32numSubMenus, MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeTab(pTabName, pMenuIcon),
                     descSubMenu(pMenuName, menuPriority, userLevel, M_SUB_MENU, pSumMenuChoices, pSumMenuNames,
                                 pSubMenuIcons, u32numSubMenus, nullptr));
}

// ---- Express-menu items.

BOOLEAN U_MENU_bRegisterHotActionMenu(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                      MENU_FUNCTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel,
                                      LAYER_ID view, SPLIT_WINDOW_TYPE splitType) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeExpress(pMenuIcon, view, splitType),
                     descAction(pMenuName, menuPriority, userLevel, M_ACTION, p2Function, bConfirm));
}

BOOLEAN U_MENU_bRegisterHotActionListMenu(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                          const MENU_TEXT_TABLE *pActionListChoices,
                                          const MENU_FUNCTION *pt2Function, U32 u32numActionItems,
                                          MENU_USER_LEVEL userLevel, LAYER_ID view, SPLIT_WINDOW_TYPE splitType,
                                          FOURCHARID FourCharId, const BOOLEAN *bConfirm) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeExpress(pMenuIcon, view, splitType),
                     descActionList(pMenuName, menuPriority, userLevel, M_ACTION_LIST, pActionListChoices, pt2Function,
                                    u32numActionItems, FourCharId, bConfirm));
}

BOOLEAN U_MENU_bRegisterHotActionListShrunkenMenu(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon,
                                                  MENU_PRIORITY menuPriority,
                                                  const MENU_TEXT_TABLE *pActionListChoices,
                                                  const MENU_FUNCTION *pt2Function, U32 u32numActionItems,
                                                  MENU_USER_LEVEL userLevel, LAYER_ID view,
                                                  SPLIT_WINDOW_TYPE splitType, FOURCHARID FourCharId,
                                                  const BOOLEAN *bConfirm) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeExpress(pMenuIcon, view, splitType),
                     descActionList(pMenuName, menuPriority, userLevel, M_ACTION_LIST_SHRUNKEN, pActionListChoices,
                                    pt2Function, u32numActionItems, FourCharId, bConfirm));
}

BOOLEAN U_MENU_bRegisterHotSliderMenu(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                      FOURCHARID FourCharId, const MENU_LIMITS *pLimits,
                                      MENU_TEXT_TABLE pControlTextLeft, MENU_TEXT_TABLE pControlTextRight,
                                      MENU_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                      SPLIT_WINDOW_TYPE splitType) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeExpress(pMenuIcon, view, splitType),
                     descSlider(pMenuName, menuPriority, userLevel, M_SLIDER, FourCharId, pLimits, nullptr,
                                pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterHotImmediateSliderMenu(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon,
                                               MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                               const MENU_LIMITS *pLimits, MENU_TEXT_TABLE pControlTextLeft,
                                               MENU_TEXT_TABLE pControlTextRight, MENU_TEXT_TABLE pValueSuffix,
                                               MENU_USER_LEVEL userLevel, LAYER_ID view, SPLIT_WINDOW_TYPE splitType) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeExpress(pMenuIcon, view, splitType),
                     descSlider(pMenuName, menuPriority, userLevel, M_SLIDER_IMMEDIATE, FourCharId, pLimits, nullptr,
                                pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterHotVarStepSliderMenu(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon,
                                             MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                             const MENU_LIMITS *pLimits, const MENU_STEP_LEVELS *pLevels,
                                             MENU_TEXT_TABLE pControlTextLeft, MENU_TEXT_TABLE pControlTextRight,
                                             MENU_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                             SPLIT_WINDOW_TYPE splitType) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeExpress(pMenuIcon, view, splitType),
                     descSlider(pMenuName, menuPriority, userLevel, M_SLIDER_VARIABLE_STEP, FourCharId, pLimits,
                                pLevels, pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterHotProgBarMenu(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                       FOURCHARID FourCharId, const MENU_LIMITS *pLimits,
                                       MENU_TEXT_TABLE pControlTextLeft, MENU_TEXT_TABLE pControlTextRight,
                                       MENU_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                       SPLIT_WINDOW_TYPE splitType) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeExpress(pMenuIcon, view, splitType),
                     descSlider(pMenuName, menuPriority, userLevel, M_PROGRESS_BAR, FourCharId, pLimits, nullptr,
                                pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterHotNumEntryMenu(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                        FOURCHARID FourCharId, const MENU_LIMITS *pLimits,
                                        MENU_TEXT_TABLE pControlTextLeft, MENU_TEXT_TABLE pControlTextRight,
                                        MENU_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                        SPLIT_WINDOW_TYPE splitType) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeExpress(pMenuIcon, view, splitType),
                     descSlider(pMenuName, menuPriority, userLevel, M_NUMERIC_ENTRY, FourCharId, pLimits, nullptr,
                                pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterHotSelectorMenu(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                        FOURCHARID FourCharId, U32 numSelctions,
                                        const MENU_TEXT_TABLE *pSelectionList, const U32 *pSelectionValues,
                                        MENU_USER_LEVEL userLevel, LAYER_ID view, SPLIT_WINDOW_TYPE splitType) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeExpress(pMenuIcon, view, splitType),
                     descSelector(pMenuName, menuPriority, userLevel, FourCharId, numSelctions, pSelectionList,
                                  nullptr, pSelectionValues));
}

BOOLEAN U_MENU_bRegisterHotIconSelectorMenu(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon,
                                            MENU_PRIORITY menuPriority, FOURCHARID FourCharId, U32 numSelctions,
                                            const ICON *const *pSelectionIcons, const U32 *pSelectionValues,
                                            MENU_USER_LEVEL userLevel, LAYER_ID view, SPLIT_WINDOW_TYPE splitType) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeExpress(pMenuIcon, view, splitType),
                     descSelector(pMenuName, menuPriority, userLevel, FourCharId, numSelctions, nullptr,
                                  pSelectionIcons, pSelectionValues));
}

BOOLEAN U_MENU_bRegisterHotSubMenu(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                   const MENU_TEXT_TABLE *pSumMenuChoices, const MENU_TEXT_TABLE *pSumMenuNames,
                                   const ICON *const *pSubMenuIcons, U32 u32numSubMenus, MENU_USER_LEVEL userLevel,
                                   LAYER_ID view, SPLIT_WINDOW_TYPE splitType) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeExpress(pMenuIcon, view, splitType),
                     descSubMenu(pMenuName, menuPriority, userLevel, M_SUB_MENU, pSumMenuChoices, pSumMenuNames,
                                 pSubMenuIcons, u32numSubMenus, nullptr));
}

BOOLEAN U_MENU_bRegisterHotSubMenuWithNoArrow(MENU_TEXT_TABLE pMenuName, const ICON *pMenuIcon,
                                              MENU_PRIORITY menuPriority, const MENU_TEXT_TABLE *pSumMenuChoices,
                                              const MENU_TEXT_TABLE *pSumMenuNames, const ICON *const *pSubMenuIcons,
                                              U32 u32numSubMenus, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                              SPLIT_WINDOW_TYPE splitType) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeExpress(pMenuIcon, view, splitType),
                     descSubMenu(pMenuName, menuPriority, userLevel, M_SUB_MENU_HOT, pSumMenuChoices, pSumMenuNames,
                                 pSubMenuIcons, u32numSubMenus, nullptr));
}

// ---- Submenu items.

BOOLEAN U_MENU_bRegisterSubMenuActionMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pSubMenuName,
                                          const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                          MENU_FUNCTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeSubMenu(pSubMenuName, pMenuIcon),
                     descAction(pMenuName, menuPriority, userLevel, M_ACTION, p2Function, bConfirm));
}

BOOLEAN U_MENU_bRegisterHotSubMenuActionMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pSubMenuName,
                                             const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                             MENU_FUNCTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeSubMenu(pSubMenuName, pMenuIcon),
                     descAction(pMenuName, menuPriority, userLevel, M_ACTION_HOT, p2Function, bConfirm));
}

BOOLEAN U_MENU_bRegisterSubMenuActionListMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pSubMenuName,
                                              const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                              const MENU_TEXT_TABLE *pActionListChoices,
                                              const MENU_FUNCTION *pt2Function, U32 u32numActionItems,
                                              MENU_USER_LEVEL userLevel, FOURCHARID FourCharId) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeSubMenu(pSubMenuName, pMenuIcon),
                     descActionList(pMenuName, menuPriority, userLevel, M_ACTION_LIST, pActionListChoices, pt2Function,
                                    u32numActionItems, FourCharId, nullptr));
}

BOOLEAN U_MENU_bRegisterSubMenuSliderMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pSubMenuName,
                                          const ICON *pMenuIcon, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                          const MENU_LIMITS *pLimits, MENU_TEXT_TABLE pControlTextLeft,
                                          MENU_TEXT_TABLE pControlTextRight, MENU_TEXT_TABLE pValueSuffix,
                                          MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeSubMenu(pSubMenuName, pMenuIcon),
                     descSlider(pMenuName, menuPriority, userLevel, M_SLIDER, FourCharId, pLimits, nullptr,
                                pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterSubMenuProgBarMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pSubMenuName,
                                           const ICON *pMenuIcon, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                           const MENU_LIMITS *pLimits, MENU_TEXT_TABLE pControlTextLeft,
                                           MENU_TEXT_TABLE pControlTextRight, MENU_TEXT_TABLE pValueSuffix,
                                           MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeSubMenu(pSubMenuName, pMenuIcon),
                     descSlider(pMenuName, menuPriority, userLevel, M_PROGRESS_BAR, FourCharId, pLimits, nullptr,
                                pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterSubMenuNumEntryMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pSubMenuName,
                                            const ICON *pMenuIcon, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                            const MENU_LIMITS *pLimits, MENU_TEXT_TABLE pControlTextLeft,
                                            MENU_TEXT_TABLE pControlTextRight, MENU_TEXT_TABLE pValueSuffix,
                                            MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeSubMenu(pSubMenuName, pMenuIcon),
                     descSlider(pMenuName, menuPriority, userLevel, M_NUMERIC_ENTRY, FourCharId, pLimits, nullptr,
                                pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterSubMenuSelectorMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pSubMenuName,
                                            const ICON *pMenuIcon, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                            U32 numSelctions, const MENU_TEXT_TABLE *pSelectionList,
                                            const U32 *pSelectionValues, MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeSubMenu(pSubMenuName, pMenuIcon),
                     descSelector(pMenuName, menuPriority, userLevel, FourCharId, numSelctions, pSelectionList,
                                  nullptr, pSelectionValues));
}

BOOLEAN U_MENU_bRegisterSubMenuIconSelectorMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pSubMenuName,
                                                const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                                FOURCHARID FourCharId, U32 numSelctions,
                                                const ICON *const *pSelectionIcons, const U32 *pSelectionValues,
                                                MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeSubMenu(pSubMenuName, pMenuIcon),
                     descSelector(pMenuName, menuPriority, userLevel, FourCharId, numSelctions, nullptr,
                                  pSelectionIcons, pSelectionValues));
}

BOOLEAN U_MENU_bRegisterSubMenuSubMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pSubMenuName,
                                       const ICON *pMenuIcon, MENU_PRIORITY menuPriority,
                                       const MENU_TEXT_TABLE *pSumMenuChoices, const MENU_TEXT_TABLE *pSumMenuNames,
                                       const ICON *const *pSubMenuIcons, U32 u32numSubMenus,
                                       MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeSubMenu(pSubMenuName, pMenuIcon),
                     descSubMenu(pMenuName, menuPriority, userLevel, M_SUB_MENU, pSumMenuChoices, pSumMenuNames,
                                 pSubMenuIcons, u32numSubMenus, nullptr));
}

BOOLEAN U_MENU_bRegisterSubMenuCheckBoxMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pSubMenuName,
                                            const ICON *pMenuIcon, MENU_PRIORITY menuPriority, U32 u32Context,
                                            GET_CHECK_FUNC getCheck, SET_CHECK_FUNC setCheck,
                                            MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeSubMenu(pSubMenuName, pMenuIcon),
                     descCheck(pMenuName, menuPriority, userLevel, M_CHECK_BOX, u32Context, getCheck, setCheck));
}

BOOLEAN U_MENU_bRegisterSubMenuCheckListMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pSubMenuName,
                                             const ICON *pMenuIcon, MENU_PRIORITY menuPriority, U32 u32Context,
                                             GET_CHECK_FUNC getCheck, SET_CHECK_FUNC setCheck,
                                             MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeSubMenu(pSubMenuName, pMenuIcon),
                     descCheck(pMenuName, menuPriority, userLevel, M_CHECK_LIST, u32Context, getCheck, setCheck));
}

// ---- Info-menu items.

BOOLEAN U_MENU_bRegisterInfoActionMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pInfoMenuName,
                                       MENU_PRIORITY menuPriority, MENU_FUNCTION p2Function, BOOLEAN bConfirm,
                                       MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeInfo(pInfoMenuName),
                     descAction(pMenuName, menuPriority, userLevel, M_ACTION, p2Function, bConfirm));
}

BOOLEAN U_MENU_bRegisterInfoActionListMenu(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pInfoMenuName,
                                           MENU_PRIORITY menuPriority, const MENU_TEXT_TABLE *pActionListChoices,
                                           const MENU_FUNCTION *pt2Function, U32 u32numActionItems,
                                           MENU_USER_LEVEL userLevel, FOURCHARID fourCharId,
                                           const BOOLEAN *bConfirm) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeInfo(pInfoMenuName),
                     descActionList(pMenuName, menuPriority, userLevel, M_ACTION_LIST, pActionListChoices, pt2Function,
                                    u32numActionItems, fourCharId, bConfirm));
}

// ---- Quick configure menu items.

BOOLEAN U_MENU_bRegisterQuickSliderMenu(MENU_TEXT_TABLE pMenuName, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                        const MENU_LIMITS *pLimits, MENU_TEXT_TABLE pControlTextLeft,
                                        MENU_TEXT_TABLE pControlTextRight, MENU_TEXT_TABLE pValueSuffix,
                                        MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeQuick(),
                     descSlider(pMenuName, menuPriority, userLevel, M_SLIDER, FourCharId, pLimits, nullptr,
                                pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterQuickVarStepSliderMenu(MENU_TEXT_TABLE pMenuName, MENU_PRIORITY menuPriority,
                                               FOURCHARID FourCharId, const MENU_LIMITS *pLimits,
                                               const MENU_STEP_LEVELS *pLevels, MENU_TEXT_TABLE pControlTextLeft,
                                               MENU_TEXT_TABLE pControlTextRight, MENU_TEXT_TABLE pValueSuffix,
                                               MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeQuick(),
                     descSlider(pMenuName, menuPriority, userLevel, M_SLIDER_VARIABLE_STEP, FourCharId, pLimits,
                                pLevels, pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterQuickSelectorMenu(MENU_TEXT_TABLE pMenuName, MENU_PRIORITY menuPriority,
                                          FOURCHARID FourCharId, U32 numSelctions,
                                          const MENU_TEXT_TABLE *pSelectionList, const U32 *pSelectionValues,
                                          MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_MENU_ITEM, placeQuick(),
                     descSelector(pMenuName, menuPriority, userLevel, FourCharId, numSelctions, pSelectionList,
                                  nullptr, pSelectionValues));
}

// ---- Floating-menu items.

BOOLEAN U_MENU_bRegisterFloatingMenuSliderItem(MENU_TEXT_TABLE pFloatingMenuName, MENU_TEXT_TABLE pSliderName,
                                               const ICON *pFloatingMenuItemIcon, MENU_PRIORITY menuPriority,
                                               FOURCHARID FourCharId, const MENU_LIMITS *pLimits,
                                               MENU_TEXT_TABLE pControlTextLeft, MENU_TEXT_TABLE pControlTextRight,
                                               MENU_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel) {
    return bSendItem(CMD_ID_REGISTER_FLOATING_MENU_ITEM, placeNamedMenu(pFloatingMenuName, pFloatingMenuItemIcon),
                     descSlider(pSliderName, menuPriority, userLevel, M_SLIDER, FourCharId, pLimits, nullptr,
                                pControlTextLeft, pControlTextRight, pValueSuffix));
}

BOOLEAN U_MENU_bRegisterFloatingMenuActionExtItem(MENU_TEXT_TABLE pFloatingMenuName,
                                                  MENU_TEXT_TABLE pFloatingMenuItemName,
                                                  const ICON *pFloatingMenuItemIcon, BOOLEAN bDispIconAlways,
                                                  BOOLEAN bDispIconOnly, MENU_PRIORITY menuItemPriority,
                                                  MENU_FUNCTION p2Function, BOOLEAN bConfirm,
                                                  MENU_USER_LEVEL userLevel) {
    MENU_DESCRIPTOR desc = descItem(pFloatingMenuItemName, menuItemPriority, userLevel, M_ACTION_EXT);
    desc.parameters.actionExt.pt2Function = p2Function;
    desc.parameters.actionExt.confirm = bConfirm;
    desc.parameters.actionExt.bDispIconAlways = bDispIconAlways;
    desc.parameters.actionExt.bDispIconOnly = bDispIconOnly;
    return bSendItem(CMD_ID_REGISTER_FLOATING_MENU_ITEM, placeNamedMenu(pFloatingMenuName, pFloatingMenuItemIcon),
                     desc);
}

BOOLEAN U_MENU_bRegisterFloatingMenuAngleAdjustItem(MENU_TEXT_TABLE pFloatingMenuName, MENU_TEXT_TABLE pMenuItemName,
                                                    const ICON *pItemIcon, MENU_FUNCTION fnCbOnInfo,
                                                    MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                    S32 s32MinVal, S32 s32MaxVal, S32 s32StepVal, BOOLEAN bWrapOver,
                                                    MENU_TEXT_TABLE pChkItemName, const ICON *pChkIcon,
                                                    MENU_USER_LEVEL userLevel) {
    MENU_DESCRIPTOR desc = descItem(pMenuItemName, menuPriority, userLevel, M_ANGLE_ADJUST);
    M_ANGLE_ADJUST_PARAMETERS &p = desc.parameters.angleadjust;
    p.FourCharId = FourCharId;
    p.minValue.s32Val = s32MinVal;
    p.maxValue.s32Val = s32MaxVal;
    p.stepValue.s32Val = s32StepVal;
    p.bWrapOver = bWrapOver;
    p.pChkItemName = pChkItemName;
    p.pChkIcon = pChkIcon;
    p.fnCbOnInfo = fnCbOnInfo;
    return bSendItem(CMD_ID_REGISTER_FLOATING_MENU_ITEM, placeNamedMenu(pFloatingMenuName, pItemIcon), desc);
}

// ---- Single-centred menus.

BOOLEAN U_MENU_bRegisterSingleCenteredMenuSliderMenu(MENU_TEXT_TABLE pMenuName, FOURCHARID FourCharId,
                                                     const MENU_LIMITS *pLimits, MENU_TEXT_TABLE pControlTextLeft,
                                                     MENU_TEXT_TABLE pControlTextRight, MENU_TEXT_TABLE pValueSuffix,
                                                     BOOLEAN bDisplayMenu, BOOLEAN bLoopValues) {
    return bSendSingleCentered(nullptr,
                               descSlider(pMenuName, MENU_PRIORITY_0, M_BASIC, M_SLIDER, FourCharId, pLimits, nullptr,
                                          pControlTextLeft, pControlTextRight, pValueSuffix),
                               bDisplayMenu, bLoopValues);
}

BOOLEAN U_MENU_bRegisterSingleCenteredMenuVarStepSliderMenu(MENU_TEXT_TABLE pMenuName, const ICON *pIcon,
                                                            FOURCHARID FourCharId, const MENU_LIMITS *pLimits,
                                                            const MENU_STEP_LEVELS *pLevels,
                                                            MENU_TEXT_TABLE pControlTextLeft,
                                                            MENU_TEXT_TABLE pControlTextRight,
                                                            MENU_TEXT_TABLE pValueSuffix, BOOLEAN bDisplayMenu,
                                                            BOOLEAN bLoopValues) {
    return bSendSingleCentered(pIcon,
                               descSlider(pMenuName, MENU_PRIORITY_0, M_BASIC, M_SLIDER_VARIABLE_STEP, FourCharId,
                                          pLimits, pLevels, pControlTextLeft, pControlTextRight, pValueSuffix),
                               bDisplayMenu, bLoopValues);
}

BOOLEAN U_MENU_bRegisterSingleCenteredMenuSelectorMenu(MENU_TEXT_TABLE pMenuName, FOURCHARID FourCharId,
                                                       U32 u32numSelections, const MENU_TEXT_TABLE *pSelectionList,
                                                       const U32 *pSelectionValues, BOOLEAN bDisplayMenu,
                                                       BOOLEAN bLoopValues) {
    return bSendSingleCentered(nullptr,
                               descSelector(pMenuName, MENU_PRIORITY_0, M_BASIC, FourCharId, u32numSelections,
                                            pSelectionList, nullptr, pSelectionValues),
                               bDisplayMenu, bLoopValues);
}

// ---- Menus.

BOOLEAN U_MENU_bRegisterTab(MENU_TEXT_TABLE pTabName, TAB_PRIORITY priority, const ICON *pTabIcon,
                            MENU_USER_LEVEL userLevel) {
    MBOX mbox = 0;
    if (!U_CLIENT_bTaskMailbox(FCID("TMNU"), &mbox)) return FALSE;
    auto *pMsg = static_cast<MSG_ADD_MENU_TAB *>(H_MEMORY_pvCalloc(1, sizeof(MSG_ADD_MENU_TAB)));
    pMsg->header.Cmd = CMD_ID_REGISTER_MENU_TAB;
    pMsg->pTabName = pTabName;
    pMsg->priority = priority;
    pMsg->pTabIcon = pTabIcon;
    pMsg->menuUserLevel = userLevel;
    return U_CLIENT_bPost(mbox, &pMsg->header);
}

BOOLEAN U_MENU_bRegisterSubMenu(MENU_TEXT_TABLE pSubMenuName, MENU_PRIORITY priority, const ICON *pMenuIcon,
                                MENU_USER_LEVEL userLevel) {
    MBOX mbox = 0;
    if (!U_CLIENT_bTaskMailbox(FCID("TMNU"), &mbox)) return FALSE;
    auto *pMsg = static_cast<MSG_ADD_SUB_MENU *>(H_MEMORY_pvCalloc(1, sizeof(MSG_ADD_SUB_MENU)));
    pMsg->header.Cmd = CMD_ID_REGISTER_SUB_MENU;
    pMsg->pSubMenuName = pSubMenuName;
    pMsg->priority = static_cast<TAB_PRIORITY>(priority);
    pMsg->pMenuIcon = pMenuIcon;
    pMsg->menuUserLevel = userLevel;
    return U_CLIENT_bPost(mbox, &pMsg->header);
}

BOOLEAN U_MENU_bRegisterExpressMenu(LAYER_ID view, SPLIT_WINDOW_TYPE splitType) {
    MBOX mbox = 0;
    if (!U_CLIENT_bTaskMailbox(FCID("TMNU"), &mbox)) return FALSE;
    auto *pMsg = static_cast<MSG_ADD_HOT_MENU *>(H_MEMORY_pvCalloc(1, sizeof(MSG_ADD_HOT_MENU)));
    pMsg->header.Cmd = CMD_ID_REGISTER_HOT_MENU;
    pMsg->view = view;
    pMsg->type = splitType;
    return U_CLIENT_bPost(mbox, &pMsg->header);
}

BOOLEAN U_MENU_bRegisterInfoMenu(MENU_TEXT_TABLE pMenuTitle) {
    return bSendNamed<MSG_ADD_INFO_MENU, &MSG_ADD_INFO_MENU::pInfoMenuName>(CMD_ID_REGISTER_INFO_MENU, pMenuTitle);
}

BOOLEAN U_MENU_bRegisterFloatingMenu(MENU_TEXT_TABLE pMenuTitle, MENU_FUNCTION fnCbOnGoTo, MENU_FUNCTION fnCbOnExit,
                                     BOOLEAN bDisplayAltName, const char *pStrAltName) {
    MBOX mbox = 0;
    if (!U_CLIENT_bTaskMailbox(FCID("TMNU"), &mbox)) return FALSE;
    auto *pMsg = static_cast<MSG_ADD_FLOATING_MENU *>(H_MEMORY_pvCalloc(1, sizeof(MSG_ADD_FLOATING_MENU)));
    pMsg->header.Cmd = CMD_ID_REGISTER_FLOATING_MENU;
    pMsg->pFloatingMenuName = pMenuTitle;
    pMsg->GoToKeyHandler = fnCbOnGoTo;
    pMsg->ExitKeyHandler = fnCbOnExit;
    if (pStrAltName != nullptr) {
        // At most 19 characters; the field is always terminated.
        std::strncpy(pMsg->aStrAltName, pStrAltName, MENU_ALT_NAME_CHARS);
        pMsg->aStrAltName[MENU_ALT_NAME_CHARS - 1] = '\0';
        pMsg->bDisplayAltName = bDisplayAltName;
    } else {
        pMsg->bDisplayAltName = FALSE;
    }
    return U_CLIENT_bPost(mbox, &pMsg->header);
}

BOOLEAN U_MENU_bUnregisterFloatingMenu(MENU_TEXT_TABLE pFloatingMenuName) {
    return bSendNamed<MSG_REMOVE_FLOATING_MENU, &MSG_REMOVE_FLOATING_MENU::pFloatingMenuName>(
        CMD_ID_UNREGISTER_FLOATING_MENU, pFloatingMenuName);
}

void U_MENU_ActivateFloatingMenu(MENU_TEXT_TABLE pFloatingMenuName) {
    bSendNamed<MSG_ACTIVATE_FLOATING_MENU, &MSG_ACTIVATE_FLOATING_MENU::pFloatingMenuName>(
        CMD_ID_ACTIVATE_FLOATING_MENU, pFloatingMenuName);
}

BOOLEAN U_MENU_bUnregisterSingleCenteredMenu(MENU_TEXT_TABLE pSingleCenteredMenuName) {
    return bSendNamed<MSG_REMOVE_SINGLE_CENTERED_MENU, &MSG_REMOVE_SINGLE_CENTERED_MENU::pSingleCenteredMenuName>(
        CMD_ID_UNREGISTER_SINGLE_CENTERED_MENU, pSingleCenteredMenuName);
}

void U_MENU_vActivateSingleCenteredMenu(MENU_TEXT_TABLE pMenuName, LAYER_ID eCurrentView, BOOLEAN bDisplayMenu,
                                        BOOLEAN bLoopValues, MENU_TEXT_TABLE pMenuLocation) {
    MBOX mbox = 0;
    if (!U_CLIENT_bTaskMailbox(FCID("TMNU"), &mbox)) return;
    auto *pMsg = static_cast<MSG_ACTIVATE_SINGLE_CENTERED_MENU *>(
        H_MEMORY_pvCalloc(1, sizeof(MSG_ACTIVATE_SINGLE_CENTERED_MENU)));
    pMsg->header.Cmd = CMD_ID_ACTIVATE_SINGLE_CENTERED_MENU;
    pMsg->pSingleCenteredMenuName = pMenuName;
    pMsg->eCurrentView = eCurrentView;
    pMsg->bDisplayMenu = bDisplayMenu;
    pMsg->bLoopSelection = bLoopValues;
    pMsg->pMenuLocation = pMenuLocation;
    U_CLIENT_bPost(mbox, &pMsg->header);
}

BOOLEAN U_MENU_bUnregisterTab(MENU_TEXT_TABLE pTabName) {
    return bSendNamed<MSG_REMOVE_TAB, &MSG_REMOVE_TAB::pTabName>(CMD_ID_UNREGISTER_MENU_TAB, pTabName);
}

// ---- Item removal.

BOOLEAN U_MENU_bUnregisterMainMenuItem(MENU_TEXT_TABLE pMenuName, MENU_TEXT_TABLE pTabName) {
    return bSendRemove(pMenuName, pTabName, USED_BY_ALL, static_cast<SPLIT_WINDOW_TYPE>(0), nullptr);
}

BOOLEAN U_MENU_bUnregisterSubMenuItem(MENU_TEXT_TABLE pSubMenuName, MENU_TEXT_TABLE pSubMenuItemName) {
    return bSendRemove(pSubMenuItemName, nullptr, USED_BY_ALL, static_cast<SPLIT_WINDOW_TYPE>(0), pSubMenuName);
}

BOOLEAN U_MENU_bUnregisterHotMenuItem(MENU_TEXT_TABLE pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType) {
    return bSendRemove(pMenuName, nullptr, view, splitType, nullptr);
}

BOOLEAN U_MENU_bUnregisterQuickMenuItem(MENU_TEXT_TABLE pMenuName) {
    return bSendRemove(pMenuName, nullptr, USED_BY_ALL, SPLIT_QUICK_WINDOW, nullptr);
}

// ---- Opening and closing.

void U_MENU_ActivateInfoMenu(MENU_TEXT_TABLE pInfoMenuName, const MENU_TEXT_TABLE *pActiveMenus,
                             U8 u8numActiveMenus) {
    MBOX mbox = 0;
    if (!U_CLIENT_bTaskMailbox(FCID("TMNU"), &mbox)) return;
    auto *pMsg = static_cast<MSG_ACTIVATE_INFO_MENU *>(H_MEMORY_pvCalloc(1, sizeof(MSG_ACTIVATE_INFO_MENU)));
    pMsg->header.Cmd = CMD_ID_ACTIVATE_INFO_MENU;
    pMsg->pInfoMenuName = pInfoMenuName;
    pMsg->pActiveMenus = pActiveMenus;
    pMsg->u8numActiveMenus = u8numActiveMenus;
    U_CLIENT_bPost(mbox, &pMsg->header);
}

void U_MENU_vClearMenus(void) { bSendHeaderOnly(CMD_ID_CLEAR_MENU); }
void U_MENU_vHideMenus(void) { bSendHeaderOnly(CMD_ID_HIDE_MENU); }
void U_MENU_vRestoreMenus(void) { bSendHeaderOnly(CMD_ID_RESTORE_MENU); }
