// The menu task driven by key events through the keypad FIFO: opening, moving, submenus, user
// level, editing and the exit-key hold.
#include <array>
#include <string>
#include <vector>

#include "test_menu_task_harness.h"

namespace {

using namespace menu_harness;
using namespace std::chrono_literals;

constexpr U16 K_MENU = HOST_KEYPAD_CODE_MENU;
constexpr U16 K_EXIT = HOST_KEYPAD_CODE_EXIT;
constexpr U16 K_UP = HOST_KEYPAD_CODE_CURSOR_UP;
constexpr U16 K_DOWN = HOST_KEYPAD_CODE_CURSOR_DOWN;
constexpr U16 K_LEFT = HOST_KEYPAD_CODE_CURSOR_LEFT;
constexpr U16 K_RIGHT = HOST_KEYPAD_CODE_CURSOR_RIGHT;

const char *const kTab1[22] = {"Tab one"};
const char *const kTab2[22] = {"Tab two"};
const char *const kSel[22] = {"Selector"};
const char *const kA[22] = {"A"};
const char *const kB[22] = {"B"};
const char *const kC[22] = {"C"};
const char *const kOn[22] = {"On"};
const char *const kOff[22] = {"Off"};
const char *const kAdv[22] = {"Advanced item"};
const char *const kSlider[22] = {"Depth"};
const MENU_TEXT_TABLE kChoices[2] = {kOff, kOn};
const U32 kValues[2] = {10, 20};
const std::array<const char *const *, 10> kRows = {kA, kB, kC, kOn, kOff, kAdv, kSel, kSlider, kTab1, kTab2};

void vNothing(void) {}

S32 s32Cursor() { return s_activeMenuItemIndex; }
MENU_TEXT_TABLE pCursorTitle() {
    const MENU_ITEM *p = T_MENU_pCursorItem();
    return p != nullptr ? p->pMenuTitle : nullptr;
}

// Waits long enough after a move for left and right to be accepted again.
void vPastMoveLock() { std::this_thread::sleep_for(520ms); }

using MenuKeys = MenuTask;

TEST_F(MenuKeys, MenuOpensExpressThenMainThenCloses) {
    ASSERT_TRUE(U_MENU_bRegisterTab(kTab1, SONAR_TAB_PRIORITY, nullptr, M_BASIC));
    ASSERT_TRUE(U_MENU_bRegisterTab(kTab2, NAV_TAB_PRIORITY, nullptr, M_BASIC));
    ASSERT_TRUE(U_MENU_bRegisterMainActionMenu(kA, kTab1, MENU_PRIORITY_1, vNothing, FALSE, M_BASIC));
    ASSERT_TRUE(U_MENU_bRegisterHotActionMenu(kB, nullptr, MENU_PRIORITY_1, vNothing,
                                              FALSE, M_BASIC, TEST_VIEW, SPLIT_FULL_WINDOW));
    vSync();

    EXPECT_TRUE(bTapClick(K_MENU));
    ASSERT_TRUE(bWaitMenu(EXPRESS_MENU));
    EXPECT_EQ(read([] { return pCursorTitle(); }), kB);

    EXPECT_TRUE(bTapClick(K_MENU));
    ASSERT_TRUE(bWaitMenu(MAIN_MENU));
    // The tab bar has the cursor; right steps through the tabs (wrapping), down enters the items.
    EXPECT_FALSE(read([] { return s_bMenuItemActive; }));
    EXPECT_EQ(read([] { return s_activeTab; }), static_cast<S32>(SONAR_TAB_PRIORITY));
    vPastMoveLock();
    EXPECT_TRUE(bTapClick(K_RIGHT));
    EXPECT_TRUE(bWaitFor([] { return s_activeTab == NAV_TAB_PRIORITY; }));
    EXPECT_TRUE(bTapClick(K_RIGHT));
    EXPECT_TRUE(bWaitFor([] { return s_activeTab == SONAR_TAB_PRIORITY; }));
    EXPECT_TRUE(bTapClick(K_DOWN));
    EXPECT_TRUE(bWaitFor([] { return s_bMenuItemActive && pCursorTitle() == kA; }));
    // Down on the last item goes back to the tab bar.
    EXPECT_TRUE(bTapClick(K_DOWN));
    EXPECT_TRUE(bWaitFor([] { return !s_bMenuItemActive; }));

    EXPECT_TRUE(bTapClick(K_MENU));
    EXPECT_TRUE(bWaitMenu(NO_MENU));
}

TEST_F(MenuKeys, MenuWithoutExpressItemsOpensTheMainMenu) {
    ASSERT_TRUE(U_MENU_bRegisterExpressMenu(TEST_VIEW, SPLIT_FULL_WINDOW));
    vSync();
    EXPECT_TRUE(bTapClick(K_MENU));
    EXPECT_TRUE(bWaitMenu(MAIN_MENU));
}

TEST_F(MenuKeys, UpAndDownWrapAroundTheList) {
    for (size_t i = 0; i < kRows.size(); ++i)
        ASSERT_TRUE(U_MENU_bRegisterHotActionMenu(kRows[i], nullptr,
                                                  static_cast<MENU_PRIORITY>(MENU_PRIORITY_0 + i), vNothing, FALSE,
                                                  M_BASIC, TEST_VIEW, SPLIT_FULL_WINDOW));
    vSync();
    EXPECT_TRUE(bTapClick(K_MENU));
    ASSERT_TRUE(bWaitMenu(EXPRESS_MENU));
    ASSERT_EQ(read([] { return s_numActiveMenuItems; }), 10);

    // Up on the first item shows the last seven with the cursor on the last.
    EXPECT_TRUE(bTapClick(K_UP));
    EXPECT_TRUE(bWaitFor([] { return s32Cursor() == 9 && s_TopMenuItem == 3 && s_BottomMenuItem == 9; }));
    // Down on the last goes back to the top.
    EXPECT_TRUE(bTapClick(K_DOWN));
    EXPECT_TRUE(bWaitFor([] { return s32Cursor() == 0 && s_TopMenuItem == 0 && s_BottomMenuItem == 6; }));
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(bTapClick(K_DOWN));
    EXPECT_TRUE(bWaitFor([] { return s32Cursor() == 7 && s_TopMenuItem == 1 && s_BottomMenuItem == 7; }));
}

TEST_F(MenuKeys, SubmenuOpensAndExitReturnsToTheCallingItem) {
    static const char *const kSubName[22] = {"Sub"};
    static const MENU_TEXT_TABLE kSubNames[1] = {kSubName};
    static const MENU_TEXT_TABLE kSubChoices[1] = {kSubName};
    ASSERT_TRUE(U_MENU_bRegisterHotActionMenu(kA, nullptr, MENU_PRIORITY_1, vNothing,
                                              FALSE, M_BASIC, TEST_VIEW, SPLIT_FULL_WINDOW));
    ASSERT_TRUE(U_MENU_bRegisterHotSubMenu(kB, nullptr, MENU_PRIORITY_2, kSubChoices,
                                           kSubNames, nullptr, 1, M_BASIC, TEST_VIEW, SPLIT_FULL_WINDOW));
    ASSERT_TRUE(U_MENU_bRegisterSubMenuActionMenu(kC, kSubName, nullptr, MENU_PRIORITY_1, vNothing, FALSE, M_BASIC));
    vSync();
    EXPECT_TRUE(bTapClick(K_MENU));
    ASSERT_TRUE(bWaitMenu(EXPRESS_MENU));
    EXPECT_TRUE(bTapClick(K_DOWN));
    ASSERT_TRUE(bWaitFor([] { return pCursorTitle() == kB; }));
    vPastMoveLock();
    EXPECT_TRUE(bTapClick(K_RIGHT));
    ASSERT_TRUE(bWaitMenu(EXPRESS_SUB_MENU));
    EXPECT_EQ(read([] { return pCursorTitle(); }), kC);
    EXPECT_EQ(read([] { return s_menuLevel; }), 1);

    EXPECT_TRUE(bTapClick(K_EXIT));
    ASSERT_TRUE(bWaitMenu(EXPRESS_MENU));
    EXPECT_EQ(read([] { return pCursorTitle(); }), kB);
    EXPECT_EQ(read([] { return s_menuLevel; }), 0);
}

// Nested submenus stop at four levels: a fifth is refused and logged, nothing overruns.
TEST_F(MenuKeys, AFifthSubmenuLevelIsRefused) {
    static const char *const kNames[6][22] = {{"L1"}, {"L2"}, {"L3"}, {"L4"}, {"L5"}, {"L6"}};
    static const MENU_TEXT_TABLE kOne[6][1] = {{kNames[0]}, {kNames[1]}, {kNames[2]},
                                              {kNames[3]}, {kNames[4]}, {kNames[5]}};
    ASSERT_TRUE(U_MENU_bRegisterTab(kTab1, SONAR_TAB_PRIORITY, nullptr, M_BASIC));
    ASSERT_TRUE(U_MENU_bRegisterMainSubMenu(kA, kTab1, MENU_PRIORITY_1, kOne[0], kOne[0], nullptr, 1, M_BASIC));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(U_MENU_bRegisterSubMenuSubMenu(kNames[i + 1], kNames[i], nullptr, MENU_PRIORITY_1, kOne[i + 1],
                                                   kOne[i + 1], nullptr, 1, M_BASIC));
    ASSERT_TRUE(U_MENU_bRegisterSubMenuActionMenu(kC, kNames[5], nullptr, MENU_PRIORITY_1, vNothing, FALSE, M_BASIC));
    vSync();
    EXPECT_TRUE(bTapClick(K_MENU));
    ASSERT_TRUE(bWaitMenu(MAIN_MENU));
    EXPECT_TRUE(bTapClick(K_DOWN));
    vPastMoveLock();
    const std::array<ACTIVE_MENU, 4> kinds = {MAIN_SUB_MENU, MAIN_SUB_MENU_1, MAIN_SUB_MENU_2, MAIN_SUB_MENU_3};
    for (ACTIVE_MENU kind : kinds) {
        EXPECT_TRUE(bTapClick(K_RIGHT));
        ASSERT_TRUE(bWaitMenu(kind));
    }
    EXPECT_EQ(read([] { return s_menuLevel; }), 4);
    EXPECT_FALSE(bTapClick(K_RIGHT));  // the fifth level
    EXPECT_EQ(read([] { return s_menuLevel; }), 4);
    EXPECT_EQ(u32Menu(), static_cast<U32>(MAIN_SUB_MENU_3));
    // And back out level by level.
    for (int i = 3; i >= 0; --i) {
        EXPECT_TRUE(bTapClick(K_EXIT));
        ASSERT_TRUE(bWaitFor([i] { return s_menuLevel == i; }));
    }
    EXPECT_TRUE(bWaitMenu(MAIN_MENU));
}

TEST_F(MenuKeys, VisibleListFollowsTheUserLevel) {
    ASSERT_TRUE(U_MENU_bRegisterHotActionMenu(kA, nullptr, MENU_PRIORITY_1, vNothing,
                                              FALSE, M_BASIC, TEST_VIEW, SPLIT_FULL_WINDOW));
    ASSERT_TRUE(U_MENU_bRegisterHotActionMenu(kAdv, nullptr, MENU_PRIORITY_2, vNothing,
                                              FALSE, M_ADVANCED, TEST_VIEW, SPLIT_FULL_WINDOW));
    ASSERT_TRUE(U_MENU_bRegisterHotActionMenu(kC, nullptr, MENU_PRIORITY_3, vNothing,
                                              FALSE, M_BASIC, TEST_VIEW, SPLIT_FULL_WINDOW));
    vSync();
    // No saved level: Advanced.
    U32 u32Level = 0;
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCID("CUSR"), &u32Level, nullptr, nullptr));
    EXPECT_EQ(u32Level, static_cast<U32>(M_ADVANCED));
    EXPECT_TRUE(bTapClick(K_MENU));
    ASSERT_TRUE(bWaitMenu(EXPRESS_MENU));
    EXPECT_EQ(read([] { return s_numActiveMenuItems; }), 3);
    EXPECT_TRUE(bTapClick(K_UP));  // wraps to C
    ASSERT_TRUE(bWaitFor([] { return pCursorTitle() == kC; }));

    // Normal: the advanced item goes, the cursor stays on its item.
    H_DATABASE_bUpdateValueU32(FCID("CUSR"), M_BASIC, 2);
    EXPECT_TRUE(bWaitFor([] { return s_numActiveMenuItems == 2 && pCursorTitle() == kC && s32Cursor() == 1; }));
    H_DATABASE_bUpdateValueU32(FCID("CUSR"), M_ADVANCED, 2);
    EXPECT_TRUE(bWaitFor([] { return s_numActiveMenuItems == 3 && pCursorTitle() == kC && s32Cursor() == 2; }));
}

// Editing a selector writes its data-store item at priority 2 on the key press; the owner hears
// of it through its registration.
TEST_F(MenuKeys, EditingWritesTheItemAndTheOwnerIsTold) {
    H_DATABASE_bUpdateEverythingU32(FCID("TSEL"), 10, 3, D_UNSIGNED32, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bRegisterForDataWithConditions(FCID("TSEL"), M_VIEW, TRUE, FALSE, FALSE);
    ASSERT_TRUE(U_MENU_bRegisterHotSelectorMenu(kSel, nullptr, MENU_PRIORITY_1,
                                                FCID("TSEL"), 2, kChoices, kValues, M_BASIC, TEST_VIEW, SPLIT_FULL_WINDOW));
    vSync();
    EXPECT_TRUE(bTapClick(K_MENU));
    ASSERT_TRUE(bWaitMenu(EXPRESS_MENU));
    EXPECT_EQ(read([] { return std::string(T_MENU_pCursorItem()->value_string); }), "Off");
    vPastMoveLock();
    EXPECT_TRUE(bTapClick(K_RIGHT));
    RTXCMSG *pMsg = L_MBOX_ReceiveWaitTicks(M_VIEW, 3000);
    ASSERT_NE(pMsg, nullptr);
    const auto *pNew = reinterpret_cast<const MESSAGE_NEW_DATA *>(pMsg);
    EXPECT_EQ(pNew->Header.Cmd, CMD_ID_NEW_DATA);
    EXPECT_EQ(pNew->FourCharId, FCID("TSEL"));
    EXPECT_EQ(pNew->dbValue.u32Val, 20u);
    H_MEMORY_vDumpMail(pMsg);
    EXPECT_TRUE(bWaitFor([] { return std::string(T_MENU_pCursorItem()->value_string) == "On"; }));
    EXPECT_FALSE(read([] { return s_bShowMenuList; }));  // the Express list shows the edited item only
    // The last choice does not wrap; left goes back.
    EXPECT_FALSE(bTapClick(K_RIGHT));
    // A stronger writer (priority 1) now holds the item: the menu's write is refused.
    H_DATABASE_bUpdateValueU32(FCID("TSEL"), 20, 1);
    EXPECT_TRUE(bTapClick(K_LEFT));
    vSync();
    U32 u32 = 0;
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCID("TSEL"), &u32, nullptr, nullptr));
    EXPECT_EQ(u32, 20u);
}

// A held right on a slider changes the shown value at every repeat and writes the data store
// only at the release.
TEST_F(MenuKeys, HeldSliderWritesAtTheRelease) {
    static const MENU_LIMITS kLimits[] = {{U_METRES, 0.0f, 100.0f, 0.5f}, {U_NONE, 0.0f, 0.0f, 0.0f}};
    H_DATABASE_bUpdateValueU32(FCID("YUDP"), U_METRES, 2);
    H_DATABASE_bUpdateEverythingFloat(FCID("TSLD"), 2.3f, 3, D_DEPTH, nullptr, DB_NO_TIMEOUT);
    ASSERT_TRUE(U_MENU_bRegisterHotSliderMenu(kSlider, nullptr, MENU_PRIORITY_1,
                                              FCID("TSLD"), kLimits, nullptr, nullptr, nullptr, M_BASIC, TEST_VIEW, SPLIT_FULL_WINDOW));
    vSync();
    EXPECT_TRUE(bTapClick(K_MENU));
    ASSERT_TRUE(bWaitMenu(EXPRESS_MENU));
    vPastMoveLock();
    L_SEMA_SetPending(SEMA_KEYCLICK_GOOD);
    vPress(K_RIGHT);
    ASSERT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 3000), 0);
    // 2.3 lands on the grid: 3.0 after one step; the store still holds 2.3.
    EXPECT_TRUE(bWaitFor([] { return T_MENU_pCursorItem()->unitsValue.fVal == 3.0f; }));
    float f = 0.0f;
    H_DATABASE_bFetchFloat(FCID("TSLD"), &f, nullptr, nullptr);
    EXPECT_FLOAT_EQ(f, 2.3f);
    // Repeats come after 500 ms, every 200 ms.
    EXPECT_TRUE(bWaitFor([] { return T_MENU_pCursorItem()->unitsValue.fVal >= 4.0f; }));
    H_DATABASE_bFetchFloat(FCID("TSLD"), &f, nullptr, nullptr);
    EXPECT_FLOAT_EQ(f, 2.3f);
    vRelease(K_RIGHT);
    const float fShown = [] {
        std::this_thread::sleep_for(100ms);
        return MenuTask::read([] { return T_MENU_pCursorItem()->unitsValue.fVal; });
    }();
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (H_DATABASE_bFetchFloat(FCID("TSLD"), &f, nullptr, nullptr) && f == 2.3f &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_FLOAT_EQ(f, fShown);
    EXPECT_EQ(read([] { return std::string(T_MENU_pCursorItem()->value_string).find('m') != std::string::npos; }),
              true);
}

// Closing keeps EXIT for 400 ms, so a repeated EXIT does not reach the view below; then it goes.
TEST_F(MenuKeys, ExitHoldSwallowsASecondExit) {
    ASSERT_TRUE(U_KEYBOARD_bRegisterKeys(M_VIEW, KEY_BIT_EXIT, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                                         REGISTER_VIEW));
    ASSERT_TRUE(U_MENU_bRegisterHotActionMenu(kA, nullptr, MENU_PRIORITY_1, vNothing,
                                              FALSE, M_BASIC, TEST_VIEW, SPLIT_FULL_WINDOW));
    vSync();
    EXPECT_TRUE(bTapClick(K_MENU));
    ASSERT_TRUE(bWaitMenu(EXPRESS_MENU));
    EXPECT_TRUE(bTapClick(K_EXIT));
    ASSERT_TRUE(bWaitMenu(NO_MENU));
    vTap(K_EXIT);  // within the hold: swallowed
    // After the hold the view has EXIT again.
    std::this_thread::sleep_for(450ms);
    vTap(K_EXIT);
    RTXCMSG *pMsg = L_MBOX_ReceiveWaitTicks(M_VIEW, 3000);
    ASSERT_NE(pMsg, nullptr);
    EXPECT_EQ(reinterpret_cast<const MSG_KEY_CHANGE *>(pMsg)->key, static_cast<U32>(KEY_BIT_EXIT));
    H_MEMORY_vDumpMail(pMsg);
    EXPECT_EQ(L_MBOX_ReceiveWaitTicks(M_VIEW, 100), nullptr);  // one EXIT only
}

}  // namespace
