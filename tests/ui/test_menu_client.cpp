// The menu client functions: each one's message, as the menu task receives it. The menu task's
// mailbox is published here without the task, so the messages stay in the mailbox to be read.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "common/cmd_id.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "ui/u_menu.h"

namespace {

// Text tables (22 languages each; only their addresses matter here).
const char *const kItem[22] = {"Item"};
const char *const kItemCopy[22] = {"Item"};
const char *const kTab[22] = {"Tab"};
const char *const kSub[22] = {"Sub"};
const char *const kInfo[22] = {"Info"};
const char *const kFloat[22] = {"Float"};
const char *const kLeft[22] = {"Low"};
const char *const kRight[22] = {"High"};
const char *const kSuffix[22] = {"ft"};
const char *const kChoice0[22] = {"Off"};
const char *const kChoice1[22] = {"On"};
const char *const kCheckName[22] = {"Check"};
const MENU_TEXT_TABLE kChoices[2] = {kChoice0, kChoice1};
const MENU_TEXT_TABLE kSubNames[2] = {kSub, kInfo};
const U32 kValues[2] = {5, 7};
const ICON kIcon{nullptr, nullptr, 1, 1, static_cast<ICON_COMPRESSION>(0)};
const ICON kIcon2{nullptr, nullptr, 2, 2, static_cast<ICON_COMPRESSION>(0)};
const ICON *const kIcons[2] = {&kIcon, &kIcon2};
const MENU_LIMITS kLimits{U_FEET, 0.0f, 100.0f, 1.0f};
const MENU_STEP_LEVELS kLevels{U_FEET, 5.0f, 10.0f};
const BOOLEAN kConfirms[2] = {TRUE, FALSE};
void vAction(void) {}
void vOther(void) {}
const MENU_FUNCTION kFunctions[2] = {vAction, vOther};
BOOLEAN bGetCheck(U32) { return TRUE; }
BOOLEAN bSetCheck(U32) { return FALSE; }
constexpr FOURCHARID kId = FCID("SDEP");
constexpr MENU_PRIORITY kPrio = MENU_DEPTH_ALARM;
constexpr MENU_USER_LEVEL kLevel = M_ADVANCED;

class MenuClient : public ::testing::Test {
protected:
    void SetUp() override {
        H_DATABASE_vInit();
        // The menu task's mailbox, without the task: the test reads it.
        ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(FCID("TMNU"), M_MENU, 2, D_MAILBOX, nullptr, DB_NO_TIMEOUT));
    }
    void TearDown() override {
        while (RTXCMSG *pMsg = L_MBOX_Receive(M_MENU)) H_MEMORY_vFree(pMsg);
    }

    // The one message the call sent, as bytes of type T.
    template <typename T>
    static T take(CMD_ID cmd) {
        RTXCMSG *pMsg = L_MBOX_Receive(M_MENU);
        T msg;
        std::memset(&msg, 0, sizeof(msg));
        EXPECT_NE(pMsg, nullptr);
        if (pMsg == nullptr) return msg;
        EXPECT_EQ(reinterpret_cast<GENERIC_MESSAGE *>(pMsg)->Cmd, cmd);
        EXPECT_EQ(pMsg->MsgPriority, MSG_PRIORITY_NORMAL);
        EXPECT_EQ(pMsg->sema, 0);
        std::memcpy(&msg, pMsg, sizeof(msg));
        H_MEMORY_vFree(pMsg);
        EXPECT_EQ(L_MBOX_Receive(M_MENU), nullptr) << "more than one message";
        return msg;
    }
};

// ---- Item registrations: command, place fields, descriptor.

struct PLACE {
    MENU_TEXT_TABLE pTabName;
    LAYER_ID view;
    SPLIT_WINDOW_TYPE splitType;
    MENU_TEXT_TABLE pSubMenuName;
    MENU_TEXT_TABLE pInfoMenuName;
    const ICON *pMenuIcon;
};
const PLACE kOnTab{kTab, USED_BY_ALL, SPLIT_FULL_WINDOW, nullptr, nullptr, nullptr};
const PLACE kOnTabIcon{kTab, USED_BY_ALL, SPLIT_FULL_WINDOW, nullptr, nullptr, &kIcon};
const PLACE kExpress{nullptr, CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, nullptr, nullptr, &kIcon};
const PLACE kInSub{nullptr, USED_BY_ALL, SPLIT_FULL_WINDOW, kSub, nullptr, &kIcon};
const PLACE kInInfo{nullptr, USED_BY_ALL, SPLIT_FULL_WINDOW, nullptr, kInfo, nullptr};
const PLACE kQuick{nullptr, USED_BY_ALL, SPLIT_QUICK_WINDOW, nullptr, nullptr, nullptr};
const PLACE kFloating{kFloat, USED_BY_ALL, SPLIT_FULL_WINDOW, nullptr, nullptr, &kIcon};

using CHECK = std::function<void(const MENU_DESCRIPTOR &)>;

// The slider set in the record of each kind; value fields the menu task fills stay zero.
template <typename P>
void vCheckSliderSet(const P &p, const MENU_LIMITS *pLimits = &kLimits) {
    EXPECT_EQ(p.FourCharId, kId);
    EXPECT_EQ(p.pLimits, pLimits);
    EXPECT_EQ(p.pCtrlTextLeft, kLeft);
    EXPECT_EQ(p.pCtrlTextRight, kRight);
    EXPECT_EQ(p.valueStrSuffix, kSuffix);
    EXPECT_EQ(p.minValue.RawData64, 0u);
    EXPECT_EQ(p.maxValue.RawData64, 0u);
    EXPECT_EQ(p.stepValue.RawData64, 0u);
    EXPECT_EQ(p.u8precision, 0);
    EXPECT_EQ(p.maxString[0], '\0');
}
CHECK slider(const MENU_STEP_LEVELS *pLevels = nullptr) {
    return [pLevels](const MENU_DESCRIPTOR &d) {
        vCheckSliderSet(d.parameters.slider);
        EXPECT_EQ(d.parameters.slider.pLevels, pLevels);
    };
}
CHECK progress() { return [](const MENU_DESCRIPTOR &d) { vCheckSliderSet(d.parameters.progress); }; }
CHECK numEntry() { return [](const MENU_DESCRIPTOR &d) { vCheckSliderSet(d.parameters.numEntry); }; }
CHECK selector(bool bIcons) {
    return [bIcons](const MENU_DESCRIPTOR &d) {
        const M_SELECTION_BOX_PARAMETERS &p = d.parameters.selector;
        EXPECT_EQ(p.FourCharId, kId);
        EXPECT_EQ(p.numberSelections, 2u);
        EXPECT_EQ(p.pSelectionValueArray, kValues);
        EXPECT_EQ(p.pSelectionList, bIcons ? nullptr : kChoices);
        EXPECT_EQ(p.pSelectionIcons, bIcons ? kIcons : nullptr);
        EXPECT_EQ(p.CurSelection, 0);
    };
}
CHECK submenu(MENU_FUNCTION pfFunction) {
    return [pfFunction](const MENU_DESCRIPTOR &d) {
        const M_SUB_MENU_PARAMETERS &p = d.parameters.submenu;
        EXPECT_EQ(p.pSubMenuChoices, kChoices);
        EXPECT_EQ(p.pSubMenuNames, kSubNames);
        EXPECT_EQ(p.pSubMenuIcons, kIcons);
        EXPECT_EQ(p.numberChoices, 2u);
        EXPECT_EQ(p.pt2Function, pfFunction);
        EXPECT_EQ(p.bIsActive, FALSE);
        EXPECT_EQ(p.lastUsedMenuItem, 0);
        EXPECT_EQ(p.subMenuID, 0);
    };
}
CHECK actionList(const BOOLEAN *pbConfirm) {
    return [pbConfirm](const MENU_DESCRIPTOR &d) {
        const M_ACTION_LIST_PARAMETERS &p = d.parameters.actionList;
        EXPECT_EQ(p.pActionListChoices, kChoices);
        EXPECT_EQ(p.pt2Function, kFunctions);
        EXPECT_EQ(p.numberChoices, 2u);
        EXPECT_EQ(p.bIsActive, FALSE);
        EXPECT_EQ(p.FourCharId, kId);
        EXPECT_EQ(p.bConfirm, pbConfirm);
    };
}
CHECK action(BOOLEAN bConfirm) {
    return [bConfirm](const MENU_DESCRIPTOR &d) {
        EXPECT_EQ(d.parameters.action.pt2Function, vAction);
        EXPECT_EQ(d.parameters.action.confirm, bConfirm);
    };
}
CHECK check() {
    return [](const MENU_DESCRIPTOR &d) {
        EXPECT_EQ(d.parameters.checkList.context, 42u);
        EXPECT_EQ(d.parameters.checkList.getCheck, bGetCheck);
        EXPECT_EQ(d.parameters.checkList.setCheck, bSetCheck);
    };
}

struct ITEM_CASE {
    const char *pcName;
    std::function<BOOLEAN()> call;
    CMD_ID cmd;
    PLACE place;
    MENU_CONTROL control;
    MENU_PRIORITY priority;
    MENU_USER_LEVEL level;
    CHECK check;
};
void PrintTo(const ITEM_CASE &c, std::ostream *os) { *os << c.pcName; }

const ITEM_CASE s_aItemCases[] = {
    {"MainAction", [] { return U_MENU_bRegisterMainActionMenu(kItem, kTab, kPrio, vAction, TRUE, kLevel); },
     CMD_ID_REGISTER_MENU_ITEM, kOnTab, M_ACTION, kPrio, kLevel, action(TRUE)},
    {"MainActionList",
     [] { return U_MENU_bRegisterMainActionListMenu(kItem, kTab, kPrio, kChoices, kFunctions, 2, kLevel, kId, kConfirms); },
     CMD_ID_REGISTER_MENU_ITEM, kOnTab, M_ACTION_LIST, kPrio, kLevel, actionList(kConfirms)},
    {"MainSlider",
     [] { return U_MENU_bRegisterMainSliderMenu(kItem, kTab, kPrio, kId, &kLimits, kLeft, kRight, kSuffix, kLevel); },
     CMD_ID_REGISTER_MENU_ITEM, kOnTab, M_SLIDER, kPrio, kLevel, slider()},
    {"MainVarStepSlider",
     [] {
         return U_MENU_bRegisterMainVarStepSliderMenu(kItem, kTab, kPrio, kId, &kLimits, &kLevels, kLeft, kRight,
                                                      kSuffix, kLevel);
     },
     CMD_ID_REGISTER_MENU_ITEM, kOnTab, M_SLIDER_VARIABLE_STEP, kPrio, kLevel, slider(&kLevels)},
    {"MainProgBar",
     [] { return U_MENU_bRegisterMainProgBarMenu(kItem, kTab, kPrio, kId, &kLimits, kLeft, kRight, kSuffix, kLevel); },
     CMD_ID_REGISTER_MENU_ITEM, kOnTab, M_PROGRESS_BAR, kPrio, kLevel, progress()},
    {"MainNumEntry",
     [] { return U_MENU_bRegisterMainNumEntryMenu(kItem, kTab, kPrio, kId, &kLimits, kLeft, kRight, kSuffix, kLevel); },
     CMD_ID_REGISTER_MENU_ITEM, kOnTab, M_NUMERIC_ENTRY, kPrio, kLevel, numEntry()},
    {"MainSelector",
     [] { return U_MENU_bRegisterMainSelectorMenu(kItem, kTab, kPrio, kId, 2, kChoices, kValues, kLevel); },
     CMD_ID_REGISTER_MENU_ITEM, kOnTab, M_SELECTION_BOX, kPrio, kLevel, selector(false)},
    {"MainIconSelector",
     [] { return U_MENU_bRegisterMainIconSelectorMenu(kItem, kTab, kPrio, kId, 2, kIcons, kValues, kLevel); },
     CMD_ID_REGISTER_MENU_ITEM, kOnTab, M_SELECTION_BOX, kPrio, kLevel, selector(true)},
    {"MainSubMenu",
     [] { return U_MENU_bRegisterMainSubMenu(kItem, kTab, kPrio, kChoices, kSubNames, kIcons, 2, kLevel); },
     CMD_ID_REGISTER_MENU_ITEM, kOnTab, M_SUB_MENU, kPrio, kLevel, submenu(nullptr)},
    {"MainSubMenuWithAction",
     [] {
         return U_MENU_bRegisterMainSubMenuWithAction(kItem, kTab, kPrio, kChoices, kSubNames, kIcons, 2, kLevel,
                                                      vAction);
     },
     CMD_ID_REGISTER_MENU_ITEM, kOnTab, M_SUB_MENU, kPrio, kLevel, submenu(vAction)},
    {"MainSubMenuWithIcon",
     [] {
         return U_MENU_bRegisterMainSubMenuWithIcon(kItem, kTab, &kIcon, kPrio, kChoices, kSubNames, kIcons, 2, kLevel);
     },
     CMD_ID_REGISTER_MENU_ITEM, kOnTabIcon, M_SUB_MENU, kPrio, kLevel, submenu(nullptr)},
    {"HotAction",
     [] {
         return U_MENU_bRegisterHotActionMenu(kItem, &kIcon, kPrio, vAction, FALSE, kLevel, CHART_VIEW_PRIORITY,
                                              SPLIT_LEFT_WINDOW);
     },
     CMD_ID_REGISTER_MENU_ITEM, kExpress, M_ACTION, kPrio, kLevel, action(FALSE)},
    {"HotActionList",
     [] {
         return U_MENU_bRegisterHotActionListMenu(kItem, &kIcon, kPrio, kChoices, kFunctions, 2, kLevel,
                                                  CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, kId, kConfirms);
     },
     CMD_ID_REGISTER_MENU_ITEM, kExpress, M_ACTION_LIST, kPrio, kLevel, actionList(kConfirms)},
    {"HotActionListShrunken",
     [] {
         return U_MENU_bRegisterHotActionListShrunkenMenu(kItem, &kIcon, kPrio, kChoices, kFunctions, 2, kLevel,
                                                          CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, kId, kConfirms);
     },
     CMD_ID_REGISTER_MENU_ITEM, kExpress, M_ACTION_LIST_SHRUNKEN, kPrio, kLevel, actionList(kConfirms)},
    {"HotSlider",
     [] {
         return U_MENU_bRegisterHotSliderMenu(kItem, &kIcon, kPrio, kId, &kLimits, kLeft, kRight, kSuffix, kLevel,
                                              CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
     },
     CMD_ID_REGISTER_MENU_ITEM, kExpress, M_SLIDER, kPrio, kLevel, slider()},
    {"HotImmediateSlider",
     [] {
         return U_MENU_bRegisterHotImmediateSliderMenu(kItem, &kIcon, kPrio, kId, &kLimits, kLeft, kRight, kSuffix,
                                                       kLevel, CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
     },
     CMD_ID_REGISTER_MENU_ITEM, kExpress, M_SLIDER_IMMEDIATE, kPrio, kLevel, slider()},
    {"HotVarStepSlider",
     [] {
         return U_MENU_bRegisterHotVarStepSliderMenu(kItem, &kIcon, kPrio, kId, &kLimits, &kLevels, kLeft, kRight,
                                                     kSuffix, kLevel, CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
     },
     CMD_ID_REGISTER_MENU_ITEM, kExpress, M_SLIDER_VARIABLE_STEP, kPrio, kLevel, slider(&kLevels)},
    {"HotProgBar",
     [] {
         return U_MENU_bRegisterHotProgBarMenu(kItem, &kIcon, kPrio, kId, &kLimits, kLeft, kRight, kSuffix, kLevel,
                                               CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
     },
     CMD_ID_REGISTER_MENU_ITEM, kExpress, M_PROGRESS_BAR, kPrio, kLevel, progress()},
    {"HotNumEntry",
     [] {
         return U_MENU_bRegisterHotNumEntryMenu(kItem, &kIcon, kPrio, kId, &kLimits, kLeft, kRight, kSuffix, kLevel,
                                                CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
     },
     CMD_ID_REGISTER_MENU_ITEM, kExpress, M_NUMERIC_ENTRY, kPrio, kLevel, numEntry()},
    {"HotSelector",
     [] {
         return U_MENU_bRegisterHotSelectorMenu(kItem, &kIcon, kPrio, kId, 2, kChoices, kValues, kLevel,
                                                CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
     },
     CMD_ID_REGISTER_MENU_ITEM, kExpress, M_SELECTION_BOX, kPrio, kLevel, selector(false)},
    {"HotIconSelector",
     [] {
         return U_MENU_bRegisterHotIconSelectorMenu(kItem, &kIcon, kPrio, kId, 2, kIcons, kValues, kLevel,
                                                    CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
     },
     CMD_ID_REGISTER_MENU_ITEM, kExpress, M_SELECTION_BOX, kPrio, kLevel, selector(true)},
    {"HotSubMenu",
     [] {
         return U_MENU_bRegisterHotSubMenu(kItem, &kIcon, kPrio, kChoices, kSubNames, kIcons, 2, kLevel,
                                           CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
     },
     CMD_ID_REGISTER_MENU_ITEM, kExpress, M_SUB_MENU, kPrio, kLevel, submenu(nullptr)},
    {"HotSubMenuWithNoArrow",
     [] {
         return U_MENU_bRegisterHotSubMenuWithNoArrow(kItem, &kIcon, kPrio, kChoices, kSubNames, kIcons, 2, kLevel,
                                                      CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
     },
     CMD_ID_REGISTER_MENU_ITEM, kExpress, M_SUB_MENU_HOT, kPrio, kLevel, submenu(nullptr)},
    {"SubMenuAction", [] { return U_MENU_bRegisterSubMenuActionMenu(kItem, kSub, &kIcon, kPrio, vAction, TRUE, kLevel); },
     CMD_ID_REGISTER_MENU_ITEM, kInSub, M_ACTION, kPrio, kLevel, action(TRUE)},
    {"HotSubMenuAction",
     [] { return U_MENU_bRegisterHotSubMenuActionMenu(kItem, kSub, &kIcon, kPrio, vAction, TRUE, kLevel); },
     CMD_ID_REGISTER_MENU_ITEM, kInSub, M_ACTION_HOT, kPrio, kLevel, action(TRUE)},
    {"SubMenuActionList",
     [] { return U_MENU_bRegisterSubMenuActionListMenu(kItem, kSub, &kIcon, kPrio, kChoices, kFunctions, 2, kLevel, kId); },
     CMD_ID_REGISTER_MENU_ITEM, kInSub, M_ACTION_LIST, kPrio, kLevel, actionList(nullptr)},
    {"SubMenuSlider",
     [] {
         return U_MENU_bRegisterSubMenuSliderMenu(kItem, kSub, &kIcon, kPrio, kId, &kLimits, kLeft, kRight, kSuffix,
                                                  kLevel);
     },
     CMD_ID_REGISTER_MENU_ITEM, kInSub, M_SLIDER, kPrio, kLevel, slider()},
    {"SubMenuProgBar",
     [] {
         return U_MENU_bRegisterSubMenuProgBarMenu(kItem, kSub, &kIcon, kPrio, kId, &kLimits, kLeft, kRight, kSuffix,
                                                   kLevel);
     },
     CMD_ID_REGISTER_MENU_ITEM, kInSub, M_PROGRESS_BAR, kPrio, kLevel, progress()},
    {"SubMenuNumEntry",
     [] {
         return U_MENU_bRegisterSubMenuNumEntryMenu(kItem, kSub, &kIcon, kPrio, kId, &kLimits, kLeft, kRight, kSuffix,
                                                    kLevel);
     },
     CMD_ID_REGISTER_MENU_ITEM, kInSub, M_NUMERIC_ENTRY, kPrio, kLevel, numEntry()},
    {"SubMenuSelector",
     [] { return U_MENU_bRegisterSubMenuSelectorMenu(kItem, kSub, &kIcon, kPrio, kId, 2, kChoices, kValues, kLevel); },
     CMD_ID_REGISTER_MENU_ITEM, kInSub, M_SELECTION_BOX, kPrio, kLevel, selector(false)},
    {"SubMenuIconSelector",
     [] { return U_MENU_bRegisterSubMenuIconSelectorMenu(kItem, kSub, &kIcon, kPrio, kId, 2, kIcons, kValues, kLevel); },
     CMD_ID_REGISTER_MENU_ITEM, kInSub, M_SELECTION_BOX, kPrio, kLevel, selector(true)},
    {"SubMenuSubMenu",
     [] { return U_MENU_bRegisterSubMenuSubMenu(kItem, kSub, &kIcon, kPrio, kChoices, kSubNames, kIcons, 2, kLevel); },
     CMD_ID_REGISTER_MENU_ITEM, kInSub, M_SUB_MENU, kPrio, kLevel, submenu(nullptr)},
    {"SubMenuCheckBox",
     [] { return U_MENU_bRegisterSubMenuCheckBoxMenu(kItem, kSub, &kIcon, kPrio, 42, bGetCheck, bSetCheck, kLevel); },
     CMD_ID_REGISTER_MENU_ITEM, kInSub, M_CHECK_BOX, kPrio, kLevel, check()},
    {"SubMenuCheckList",
     [] { return U_MENU_bRegisterSubMenuCheckListMenu(kItem, kSub, &kIcon, kPrio, 42, bGetCheck, bSetCheck, kLevel); },
     CMD_ID_REGISTER_MENU_ITEM, kInSub, M_CHECK_LIST, kPrio, kLevel, check()},
    {"InfoAction", [] { return U_MENU_bRegisterInfoActionMenu(kItem, kInfo, kPrio, vAction, TRUE, kLevel); },
     CMD_ID_REGISTER_MENU_ITEM, kInInfo, M_ACTION, kPrio, kLevel, action(TRUE)},
    {"InfoActionList",
     [] {
         return U_MENU_bRegisterInfoActionListMenu(kItem, kInfo, kPrio, kChoices, kFunctions, 2, kLevel, kId, kConfirms);
     },
     CMD_ID_REGISTER_MENU_ITEM, kInInfo, M_ACTION_LIST, kPrio, kLevel, actionList(kConfirms)},
    {"QuickSlider",
     [] { return U_MENU_bRegisterQuickSliderMenu(kItem, kPrio, kId, &kLimits, kLeft, kRight, kSuffix, kLevel); },
     CMD_ID_REGISTER_MENU_ITEM, kQuick, M_SLIDER, kPrio, kLevel, slider()},
    {"QuickVarStepSlider",
     [] {
         return U_MENU_bRegisterQuickVarStepSliderMenu(kItem, kPrio, kId, &kLimits, &kLevels, kLeft, kRight, kSuffix,
                                                       kLevel);
     },
     CMD_ID_REGISTER_MENU_ITEM, kQuick, M_SLIDER_VARIABLE_STEP, kPrio, kLevel, slider(&kLevels)},
    {"QuickSelector", [] { return U_MENU_bRegisterQuickSelectorMenu(kItem, kPrio, kId, 2, kChoices, kValues, kLevel); },
     CMD_ID_REGISTER_MENU_ITEM, kQuick, M_SELECTION_BOX, kPrio, kLevel, selector(false)},
    {"FloatingSlider",
     [] {
         return U_MENU_bRegisterFloatingMenuSliderItem(kFloat, kItem, &kIcon, kPrio, kId, &kLimits, kLeft, kRight,
                                                       kSuffix, kLevel);
     },
     CMD_ID_REGISTER_FLOATING_MENU_ITEM, kFloating, M_SLIDER, kPrio, kLevel, slider()},
    {"FloatingActionExt",
     [] {
         return U_MENU_bRegisterFloatingMenuActionExtItem(kFloat, kItem, &kIcon, TRUE, FALSE, kPrio, vAction, TRUE,
                                                          kLevel);
     },
     CMD_ID_REGISTER_FLOATING_MENU_ITEM, kFloating, M_ACTION_EXT, kPrio, kLevel,
     [](const MENU_DESCRIPTOR &d) {
         const M_ACTION_EXT_PARAMETERS &p = d.parameters.actionExt;
         EXPECT_EQ(p.pt2Function, vAction);
         EXPECT_EQ(p.confirm, TRUE);
         EXPECT_EQ(p.bDispIconAlways, TRUE);
         EXPECT_EQ(p.bDispIconOnly, FALSE);
     }},
    {"FloatingAngleAdjust",
     [] {
         return U_MENU_bRegisterFloatingMenuAngleAdjustItem(kFloat, kItem, &kIcon, vOther, kPrio, kId, -180, 180, 5,
                                                            TRUE, kCheckName, &kIcon2, kLevel);
     },
     CMD_ID_REGISTER_FLOATING_MENU_ITEM, kFloating, M_ANGLE_ADJUST, kPrio, kLevel,
     [](const MENU_DESCRIPTOR &d) {
         const M_ANGLE_ADJUST_PARAMETERS &p = d.parameters.angleadjust;
         EXPECT_EQ(p.FourCharId, kId);
         EXPECT_EQ(p.minValue.s32Val, -180);
         EXPECT_EQ(p.maxValue.s32Val, 180);
         EXPECT_EQ(p.stepValue.s32Val, 5);
         EXPECT_EQ(p.bWrapOver, TRUE);
         EXPECT_EQ(p.pChkItemName, kCheckName);
         EXPECT_EQ(p.pChkIcon, &kIcon2);
         EXPECT_EQ(p.fnCbOnInfo, vOther);
         EXPECT_EQ(p.pLimits, nullptr);
     }},
};

class MenuItem : public MenuClient, public ::testing::WithParamInterface<ITEM_CASE> {};

TEST_P(MenuItem, SendsItsItemMessage) {
    const ITEM_CASE &c = GetParam();
    ASSERT_TRUE(c.call());
    const auto msg = take<MSG_ADD_MENU_ITEM>(c.cmd);
    EXPECT_EQ(msg.pTabName, c.place.pTabName);
    EXPECT_EQ(msg.view, c.place.view);
    EXPECT_EQ(msg.splitType, c.place.splitType);
    EXPECT_EQ(msg.pSubMenuName, c.place.pSubMenuName);
    EXPECT_EQ(msg.pInfoMenuName, c.place.pInfoMenuName);
    EXPECT_EQ(msg.pMenuIcon, c.place.pMenuIcon);
    EXPECT_EQ(msg.descriptor.pMenuName, kItem);
    EXPECT_EQ(msg.descriptor.menuPriority, c.priority);
    EXPECT_EQ(msg.descriptor.menuUserLevel, c.level);
    EXPECT_EQ(msg.descriptor.control, c.control);
    c.check(msg.descriptor);
}

INSTANTIATE_TEST_SUITE_P(Registration, MenuItem, ::testing::ValuesIn(s_aItemCases),
                         [](const auto &info) { return std::string(info.param.pcName); });

// Without the menu task every client function sends nothing (and the ones with a result say so).
TEST_P(MenuItem, NothingIsSentWithoutTheMenuTask) {
    H_DATABASE_vInit();  // "TMNU" no longer written
    EXPECT_FALSE(GetParam().call());
    EXPECT_EQ(L_MBOX_Receive(M_MENU), nullptr);
}

TEST_F(MenuClient, NoMenuLevelMessageWithoutTheMenuTask) {
    H_DATABASE_vInit();
    EXPECT_FALSE(U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, &kIcon, M_BASIC));
    EXPECT_FALSE(U_MENU_bRegisterSubMenu(kSub, kPrio, &kIcon, M_BASIC));
    EXPECT_FALSE(U_MENU_bRegisterExpressMenu(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW));
    EXPECT_FALSE(U_MENU_bRegisterInfoMenu(kInfo));
    EXPECT_FALSE(U_MENU_bRegisterFloatingMenu(kFloat, vAction, vOther, TRUE, "alt"));
    EXPECT_FALSE(U_MENU_bUnregisterFloatingMenu(kFloat));
    EXPECT_FALSE(U_MENU_bUnregisterSingleCenteredMenu(kItem));
    EXPECT_FALSE(U_MENU_bUnregisterTab(kTab));
    EXPECT_FALSE(U_MENU_bUnregisterMainMenuItem(kItem, kTab));
    EXPECT_FALSE(U_MENU_bUnregisterSubMenuItem(kSub, kItem));
    EXPECT_FALSE(U_MENU_bUnregisterHotMenuItem(kItem, CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW));
    EXPECT_FALSE(U_MENU_bUnregisterQuickMenuItem(kItem));
    U_MENU_ActivateFloatingMenu(kFloat);
    U_MENU_vActivateSingleCenteredMenu(kItem, CHART_VIEW_PRIORITY, TRUE, FALSE, kTab);
    U_MENU_ActivateInfoMenu(kInfo, kChoices, 2);
    U_MENU_vClearMenus();
    U_MENU_vHideMenus();
    U_MENU_vRestoreMenus();
    EXPECT_EQ(L_MBOX_Receive(M_MENU), nullptr);
}

// ---- Single-centred menus: the menu and its item share the text table.

TEST_F(MenuClient, SingleCenteredMenusNameTheMenuAfterTheirItem) {
    ASSERT_TRUE(U_MENU_bRegisterSingleCenteredMenuSliderMenu(kItem, kId, &kLimits, kLeft, kRight, kSuffix, TRUE, FALSE));
    auto msg = take<MSG_ADD_SINGLE_CENTERED_MENU_ITEM>(CMD_ID_REGISTER_SINGLE_CENTERED_MENU_ITEM);
    EXPECT_EQ(msg.item.pTabName, kItem);
    EXPECT_EQ(msg.item.descriptor.pMenuName, kItem);
    EXPECT_EQ(msg.item.view, USED_BY_ALL);
    EXPECT_EQ(msg.item.splitType, SPLIT_FULL_WINDOW);
    EXPECT_EQ(msg.item.pSubMenuName, nullptr);
    EXPECT_EQ(msg.item.pMenuIcon, nullptr);
    EXPECT_EQ(msg.item.descriptor.menuPriority, MENU_PRIORITY_0);
    EXPECT_EQ(msg.item.descriptor.menuUserLevel, M_BASIC);
    EXPECT_EQ(msg.item.descriptor.control, M_SLIDER);
    slider()(msg.item.descriptor);
    EXPECT_EQ(msg.bDisplayMenu, TRUE);
    EXPECT_EQ(msg.bLoopSelection, FALSE);

    ASSERT_TRUE(U_MENU_bRegisterSingleCenteredMenuVarStepSliderMenu(kItem, &kIcon, kId, &kLimits, &kLevels, kLeft,
                                                                   kRight, kSuffix, FALSE, TRUE));
    msg = take<MSG_ADD_SINGLE_CENTERED_MENU_ITEM>(CMD_ID_REGISTER_SINGLE_CENTERED_MENU_ITEM);
    EXPECT_EQ(msg.item.pTabName, kItem);
    EXPECT_EQ(msg.item.pMenuIcon, &kIcon);
    EXPECT_EQ(msg.item.descriptor.control, M_SLIDER_VARIABLE_STEP);
    slider(&kLevels)(msg.item.descriptor);
    EXPECT_EQ(msg.bDisplayMenu, FALSE);
    EXPECT_EQ(msg.bLoopSelection, TRUE);

    ASSERT_TRUE(U_MENU_bRegisterSingleCenteredMenuSelectorMenu(kItem, kId, 2, kChoices, kValues, TRUE, TRUE));
    msg = take<MSG_ADD_SINGLE_CENTERED_MENU_ITEM>(CMD_ID_REGISTER_SINGLE_CENTERED_MENU_ITEM);
    EXPECT_EQ(msg.item.pTabName, kItem);
    EXPECT_EQ(msg.item.descriptor.control, M_SELECTION_BOX);
    EXPECT_EQ(msg.item.descriptor.menuPriority, MENU_PRIORITY_0);
    selector(false)(msg.item.descriptor);
}

// ---- Menus.

TEST_F(MenuClient, MenuRegistrationsCarryTheirFields) {
    ASSERT_TRUE(U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, &kIcon, M_SUPER_USER));
    const auto tab = take<MSG_ADD_MENU_TAB>(CMD_ID_REGISTER_MENU_TAB);
    EXPECT_EQ(tab.pTabName, kTab);
    EXPECT_EQ(tab.priority, SETUP_TAB_PRIORITY);
    EXPECT_EQ(tab.pTabIcon, &kIcon);
    EXPECT_EQ(tab.menuUserLevel, M_SUPER_USER);

    // A submenu carries its item priority in the 32-bit priority field.
    ASSERT_TRUE(U_MENU_bRegisterSubMenu(kSub, MENU_ENGINE_GROUP_SHUTTING_DOWN, &kIcon2, M_DIAGNOSTIC));
    const auto sub = take<MSG_ADD_SUB_MENU>(CMD_ID_REGISTER_SUB_MENU);
    EXPECT_EQ(sub.pSubMenuName, kSub);
    EXPECT_EQ(static_cast<S32>(sub.priority), 572);
    EXPECT_EQ(sub.pMenuIcon, &kIcon2);
    EXPECT_EQ(sub.menuUserLevel, M_DIAGNOSTIC);

    ASSERT_TRUE(U_MENU_bRegisterExpressMenu(SONAR_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW));
    const auto hot = take<MSG_ADD_HOT_MENU>(CMD_ID_REGISTER_HOT_MENU);
    EXPECT_EQ(hot.view, SONAR_VIEW_PRIORITY);
    EXPECT_EQ(hot.type, SPLIT_RIGHT_WINDOW);

    ASSERT_TRUE(U_MENU_bRegisterInfoMenu(kInfo));
    EXPECT_EQ(take<MSG_ADD_INFO_MENU>(CMD_ID_REGISTER_INFO_MENU).pInfoMenuName, kInfo);
    ASSERT_TRUE(U_MENU_bUnregisterFloatingMenu(kFloat));
    EXPECT_EQ(take<MSG_REMOVE_FLOATING_MENU>(CMD_ID_UNREGISTER_FLOATING_MENU).pFloatingMenuName, kFloat);
    U_MENU_ActivateFloatingMenu(kFloat);
    EXPECT_EQ(take<MSG_ACTIVATE_FLOATING_MENU>(CMD_ID_ACTIVATE_FLOATING_MENU).pFloatingMenuName, kFloat);
    ASSERT_TRUE(U_MENU_bUnregisterSingleCenteredMenu(kItem));
    EXPECT_EQ(take<MSG_REMOVE_SINGLE_CENTERED_MENU>(CMD_ID_UNREGISTER_SINGLE_CENTERED_MENU).pSingleCenteredMenuName,
              kItem);
    ASSERT_TRUE(U_MENU_bUnregisterTab(kTab));
    EXPECT_EQ(take<MSG_REMOVE_TAB>(CMD_ID_UNREGISTER_MENU_TAB).pTabName, kTab);

    U_MENU_vActivateSingleCenteredMenu(kItem, RADAR_VIEW_PRIORITY, TRUE, FALSE, kTab);
    const auto sc = take<MSG_ACTIVATE_SINGLE_CENTERED_MENU>(CMD_ID_ACTIVATE_SINGLE_CENTERED_MENU);
    EXPECT_EQ(sc.pSingleCenteredMenuName, kItem);
    EXPECT_EQ(sc.eCurrentView, RADAR_VIEW_PRIORITY);
    EXPECT_EQ(sc.bDisplayMenu, TRUE);
    EXPECT_EQ(sc.bLoopSelection, FALSE);
    EXPECT_EQ(sc.pMenuLocation, kTab);

    U_MENU_ActivateInfoMenu(kInfo, kChoices, 2);
    const auto info = take<MSG_ACTIVATE_INFO_MENU>(CMD_ID_ACTIVATE_INFO_MENU);
    EXPECT_EQ(info.pInfoMenuName, kInfo);
    EXPECT_EQ(info.pActiveMenus, kChoices);
    EXPECT_EQ(info.u8numActiveMenus, 2);

    U_MENU_vClearMenus();
    take<MSG_CLEAR_MENU>(CMD_ID_CLEAR_MENU);
    U_MENU_vHideMenus();
    take<MSG_CLEAR_MENU>(CMD_ID_HIDE_MENU);
    U_MENU_vRestoreMenus();
    take<MSG_CLEAR_MENU>(CMD_ID_RESTORE_MENU);
}

// The alternative name of a floating menu: at most 19 characters, always terminated; without a
// name the flag is sent FALSE.
TEST_F(MenuClient, FloatingMenuAlternativeName) {
    ASSERT_TRUE(U_MENU_bRegisterFloatingMenu(kFloat, vAction, vOther, TRUE, "ABCDEFGHIJKLMNOPQRSTUVWXY"));
    auto msg = take<MSG_ADD_FLOATING_MENU>(CMD_ID_REGISTER_FLOATING_MENU);
    EXPECT_EQ(msg.pFloatingMenuName, kFloat);
    EXPECT_EQ(msg.GoToKeyHandler, vAction);
    EXPECT_EQ(msg.ExitKeyHandler, vOther);
    EXPECT_EQ(msg.bDisplayAltName, TRUE);
    EXPECT_STREQ(msg.aStrAltName, "ABCDEFGHIJKLMNOPQRS");

    ASSERT_TRUE(U_MENU_bRegisterFloatingMenu(kFloat, vAction, vOther, TRUE, nullptr));
    msg = take<MSG_ADD_FLOATING_MENU>(CMD_ID_REGISTER_FLOATING_MENU);
    EXPECT_EQ(msg.bDisplayAltName, FALSE);
    EXPECT_EQ(msg.aStrAltName[0], '\0');

    ASSERT_TRUE(U_MENU_bRegisterFloatingMenu(kFloat, nullptr, nullptr, FALSE, "Short"));
    msg = take<MSG_ADD_FLOATING_MENU>(CMD_ID_REGISTER_FLOATING_MENU);
    EXPECT_EQ(msg.bDisplayAltName, FALSE);
    EXPECT_STREQ(msg.aStrAltName, "Short");
}

// ---- Removals: which place fields each form fills.

struct REMOVE_CASE {
    const char *pcName;
    std::function<BOOLEAN()> call;
    MENU_TEXT_TABLE pTabName;
    LAYER_ID view;
    bool bSplitMatters;
    SPLIT_WINDOW_TYPE splitType;
    MENU_TEXT_TABLE pSubMenuName;
};
void PrintTo(const REMOVE_CASE &c, std::ostream *os) { *os << c.pcName; }

const REMOVE_CASE s_aRemoveCases[] = {
    {"MainMenuItem", [] { return U_MENU_bUnregisterMainMenuItem(kItem, kTab); }, kTab, USED_BY_ALL, false,
     SPLIT_FULL_WINDOW, nullptr},
    {"SubMenuItem", [] { return U_MENU_bUnregisterSubMenuItem(kSub, kItem); }, nullptr, USED_BY_ALL, false,
     SPLIT_FULL_WINDOW, kSub},
    {"HotMenuItem", [] { return U_MENU_bUnregisterHotMenuItem(kItem, SONAR_VIEW_PRIORITY, SPLIT_LEFT_WINDOW); },
     nullptr, SONAR_VIEW_PRIORITY, true, SPLIT_LEFT_WINDOW, nullptr},
    // Registered with pane 4 and removed with pane 4: the removal reaches the quick configure menu,
    // not the Express menus (which pane 1 would name).
    {"QuickMenuItem", [] { return U_MENU_bUnregisterQuickMenuItem(kItem); }, nullptr, USED_BY_ALL, true,
     SPLIT_QUICK_WINDOW, nullptr},
};

class MenuRemoval : public MenuClient, public ::testing::WithParamInterface<REMOVE_CASE> {};

TEST_P(MenuRemoval, NamesTheListByItsPlaceFields) {
    const REMOVE_CASE &c = GetParam();
    ASSERT_TRUE(c.call());
    const auto msg = take<MSG_REMOVE_MENU>(CMD_ID_UNREGISTER_MENU_ITEM);
    EXPECT_EQ(msg.pMenuName, kItem);  // the very table, not a copy of its text
    EXPECT_NE(msg.pMenuName, kItemCopy);
    EXPECT_EQ(msg.pTabName, c.pTabName);
    EXPECT_EQ(msg.view, c.view);
    if (c.bSplitMatters) {
        EXPECT_EQ(msg.splitType, c.splitType);
    }
    EXPECT_EQ(msg.pSubMenuName, c.pSubMenuName);
}

INSTANTIATE_TEST_SUITE_P(Forms, MenuRemoval, ::testing::ValuesIn(s_aRemoveCases),
                         [](const auto &info) { return std::string(info.param.pcName); });

// A mailbox number in "TMNU" that is no mailbox: nothing is sent and the caller hears of it.
TEST_F(MenuClient, BadMailboxNumberIsAFailure) {
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(FCID("TMNU"), 99, 2));
    EXPECT_FALSE(U_MENU_bRegisterInfoMenu(kInfo));
    EXPECT_FALSE(U_MENU_bRegisterMainActionMenu(kItem, kTab, kPrio, vAction, TRUE, kLevel));
}

}  // namespace
