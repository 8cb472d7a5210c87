// The menu registry of the running menu task: item order, replacement, Express menus for every
// view, refused registrations and the user level kept over a shutdown.
#include <cstring>
#include <vector>

#include "test_menu_task_harness.h"

namespace {

using namespace menu_harness;

const char *const kTab[22] = {"Tab"};
const char *const kA[22] = {"A"};
const char *const kB[22] = {"B"};
const char *const kC[22] = {"C"};
const char *const kN[22] = {"N"};
const char *const kFloat[5][22] = {{"F0"}, {"F1"}, {"F2"}, {"F3"}, {"F4"}};
void vOne(void) {}
void vTwo(void) {}

std::vector<MENU_TEXT_TABLE> titles(const MENU_ITEM *p) {
    std::vector<MENU_TEXT_TABLE> v;
    for (; p != nullptr; p = p->pNextMenu) v.push_back(p->pMenuTitle);
    return v;
}

using MenuRegistry = MenuTask;

TEST_F(MenuRegistry, ItemsAreOrderedByPriorityAndReplacedInPlace) {
    ASSERT_TRUE(U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC));
    ASSERT_TRUE(U_MENU_bRegisterMainActionMenu(kN, kTab, NO_PRIORITY, vOne, FALSE, M_BASIC));
    for (MENU_TEXT_TABLE t : {kA, kB, kC})
        ASSERT_TRUE(U_MENU_bRegisterMainActionMenu(t, kTab, MENU_PRIORITY_3, vOne, FALSE, M_BASIC));
    vSync();
    const MENU_TAB &tab = s_mainMenuTabs[SETUP_TAB_PRIORITY];
    // Equal priorities: a newcomer goes in front of the earlier ones but never in front of the
    // first; the item without priority stays last.
    EXPECT_EQ(read([&] { return titles(tab.pFirstItem); }), (std::vector<MENU_TEXT_TABLE>{kA, kC, kB, kN}));
    EXPECT_EQ(read([&] { return tab.numMenuItems; }), 4);

    // The same title again: one item, new content, same place.
    ASSERT_TRUE(U_MENU_bRegisterMainActionMenu(kC, kTab, MENU_PRIORITY_3, vTwo, FALSE, M_BASIC));
    vSync();
    EXPECT_EQ(read([&] { return titles(tab.pFirstItem); }), (std::vector<MENU_TEXT_TABLE>{kA, kC, kB, kN}));
    EXPECT_EQ(read([&] { return tab.numMenuItems; }), 4);
    EXPECT_EQ(read([&] { return tab.pFirstItem->pNextMenu->parameters.action.pt2Function; }), &vTwo);
    EXPECT_EQ(read([&] { return tab.pLastItem->pMenuTitle; }), kN);

    ASSERT_TRUE(U_MENU_bUnregisterMainMenuItem(kN, kTab));
    vSync();
    EXPECT_EQ(read([&] { return tab.pLastItem->pMenuTitle; }), kB);
    EXPECT_EQ(read([&] { return tab.numMenuItems; }), 3);
}

// A tab slot outside the table is refused (logged), not written past the table.
TEST_F(MenuRegistry, TabSlotOutOfRangeIsRefused) {
    for (S32 s32Slot : {static_cast<S32>(NUM_TAB_PRIORITIES), -1, 1000}) {
        MSG_ADD_MENU_TAB msg{};
        msg.pTabName = kTab;
        msg.priority = static_cast<TAB_PRIORITY>(s32Slot);
        msg.menuUserLevel = M_BASIC;
        vSendMessage(CMD_ID_REGISTER_MENU_TAB, msg);
    }
    vSync();
    EXPECT_EQ(read([] { return s_lastTabIndex; }), 0);
    for (size_t i = 0; i < MENU_NUM_TABS; ++i) EXPECT_NE(s_mainMenuTabs[i].pTabTitle, kTab);
}

TEST_F(MenuRegistry, ExpressItemsForEveryViewReachLaterMenusOnly) {
    // None in use: an item for every view is kept nowhere.
    ASSERT_TRUE(U_MENU_bRegisterHotActionMenu(kA, nullptr, MENU_PRIORITY_1, vOne, FALSE, M_BASIC, USED_BY_ALL,
                                              SPLIT_FULL_WINDOW));
    ASSERT_TRUE(U_MENU_bRegisterExpressMenu(TEST_VIEW, SPLIT_FULL_WINDOW));
    ASSERT_TRUE(U_MENU_bRegisterHotActionMenu(kB, nullptr, MENU_PRIORITY_2, vOne, FALSE, M_BASIC, USED_BY_ALL,
                                              SPLIT_FULL_WINDOW));
    ASSERT_TRUE(U_MENU_bRegisterExpressMenu(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW));
    // An item for a view whose Express menu has another pane is dropped; no second menu.
    ASSERT_TRUE(U_MENU_bRegisterHotActionMenu(kC, nullptr, MENU_PRIORITY_3, vOne, FALSE, M_BASIC, TEST_VIEW,
                                              SPLIT_LEFT_WINDOW));
    vSync();
    read([] {
        EXPECT_EQ(s_hotMenus[0].view, TEST_VIEW);
        EXPECT_EQ(titles(s_hotMenus[0].pFirstItem), std::vector<MENU_TEXT_TABLE>{kB});
        EXPECT_EQ(s_hotMenus[1].view, SONAR_VIEW_PRIORITY);
        EXPECT_EQ(titles(s_hotMenus[1].pFirstItem), std::vector<MENU_TEXT_TABLE>{kB});
        EXPECT_EQ(s_hotMenus[1].numMenuItems, 1);
        EXPECT_EQ(s_hotMenus[2].view, 0);
        return 0;
    });
}

// Removing a quick-setup item takes it from the quick-setup menu and leaves the Express menus.
TEST_F(MenuRegistry, QuickItemRemovalLeavesExpressItems) {
    static const MENU_LIMITS kLimits[] = {{U_NONE, 0.0f, 10.0f, 1.0f}};
    ASSERT_TRUE(U_MENU_bRegisterQuickSliderMenu(kA, MENU_PRIORITY_1, FCID("TQCK"), kLimits, nullptr, nullptr,
                                                nullptr, M_BASIC));
    ASSERT_TRUE(U_MENU_bRegisterExpressMenu(TEST_VIEW, SPLIT_FULL_WINDOW));
    ASSERT_TRUE(U_MENU_bRegisterHotActionMenu(kA, nullptr, MENU_PRIORITY_1, vOne, FALSE, M_BASIC, USED_BY_ALL,
                                              SPLIT_FULL_WINDOW));
    vSync();
    ASSERT_EQ(read([] { return s_quickMenu.numMenuItems; }), 1);
    MSG_REMOVE_MENU msg{};
    msg.pMenuName = kA;
    msg.view = USED_BY_ALL;
    msg.splitType = SPLIT_QUICK_WINDOW;
    vSendMessage(CMD_ID_UNREGISTER_MENU_ITEM, msg);
    vSync();
    EXPECT_EQ(read([] { return s_quickMenu.numMenuItems; }), 0);
    EXPECT_EQ(read([] { return s_quickMenu.pFirstItem; }), nullptr);
    EXPECT_EQ(read([] { return s_hotMenus[0].numMenuItems; }), 1);
    EXPECT_EQ(read([] { return s_savedHotMenuItems.numMenuItems; }), 1);
}

TEST_F(MenuRegistry, AFifthFloatingMenuTakesTheLastSlot) {
    for (const auto &name : kFloat) ASSERT_TRUE(U_MENU_bRegisterFloatingMenu(name, nullptr, nullptr, FALSE, nullptr));
    vSync();
    read([] {
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(s_floatingMenus[i].pFloatingMenuName, kFloat[i]);
        EXPECT_EQ(s_floatingMenus[3].pFloatingMenuName, kFloat[4]);
        return 0;
    });
}

// Only Normal or Advanced is kept over a power cycle.
TEST_F(MenuRegistry, ShutdownStoresSuperUserAsNormal) {
    H_DATABASE_bUpdateValueU32(FCID("CUSR"), M_SUPER_USER, 2);
    vSendCommand(CMD_ID_SHUTDOWN);
    vSync();
    U32 u32 = 0;
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCID("SUSR"), &u32, nullptr, nullptr));
    EXPECT_EQ(u32, static_cast<U32>(M_BASIC));
}

class MenuPointOfSale : public MenuTask {
    void vBeforeStart() override {
        H_DATABASE_bUpdateValueU32(FCID("SUSR"), M_BASIC, 2);
        H_DATABASE_bUpdateValueU32(FCID("CCST"), 6, 2);  // point of sale
    }
};

TEST_F(MenuPointOfSale, MenusStartAtAdvanced) {
    U32 u32 = 0;
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCID("CUSR"), &u32, nullptr, nullptr));
    EXPECT_EQ(u32, static_cast<U32>(M_ADVANCED));
}

}  // namespace
