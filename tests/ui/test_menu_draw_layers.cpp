// The menu layers as a user sees them: a test module registers a tab with a slider, a selector,
// a numeric entry and a submenu holding check boxes, through the client functions, to the real
// menu and keyboard tasks; key events written to the keypad FIFO open the main menu and move the
// cursor; the layers are then drawn into a screen bitmap and compared with golden images.
//
// Regenerate the images after an intended change of the look with
//   PELMOR_UPDATE_GOLDEN=1 <build>/tests/test_ui --gtest_filter='MenuDrawLayers*'
// and look at tests/ui/golden/menu_*.png before committing them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_mutex.h"
#include "LSVC/l_task.h"
#include "LSVC/l_utils.h"
#include "Platform/host/host_keypad.h"
#include "common/cmd_id.h"
#include "core/h_database.h"
#include "graphics/color.h"
#include "graphics/g_icon_data.h"
#include "keypad_fixture.h"
#include "keypad_writer.h"
#include "tests/ui/test_menu_draw_golden.h"
#include "ui/t_menu.h"
#include "ui/t_menu_draw.h"
#include "ui/h_keyboard.h"
#include "ui/u_keyboard.h"
#include "ui/u_menu.h"

using namespace std::chrono_literals;
using menu_draw_test::Canvas;

namespace {

// ---- The test module's menus.
const char *const kTestTab[22] = {"Sounder"};
const char *const kOtherTab[22] = {"Alarms"};
const char *const kSensitivity[22] = {"Sensitivity"};
const char *const kPalette[22] = {"Palette"};
const char *const kDepthOffset[22] = {"Depth Offset"};
const char *const kDisplayOptions[22] = {"Display Options"};
const char *const kShowGrid[22] = {"Show Grid"};
const char *const kShowScale[22] = {"Show Scale"};
const char *const kDepthAlarm[22] = {"Depth Alarm"};
const char *const kLow[22] = {"Low"};
const char *const kHigh[22] = {"High"};
const char *const kOff[22] = {"Off"};
const char *const kDay[22] = {"Day"};
const char *const kNight[22] = {"Night"};
const char *const kSunlight[22] = {"Sunlight"};
const MENU_TEXT_TABLE kPaletteChoices[3] = {kDay, kNight, kSunlight};
const U32 kPaletteValues[3] = {0, 1, 2};
const MENU_TEXT_TABLE kOptionsChoice[1] = {kDisplayOptions};
const MENU_LIMITS kSensitivityLimits[2] = {{U_NONE, 0.0f, 20.0f, 1.0f}, {}};
const MENU_LIMITS kOffsetLimits[2] = {{U_NONE, -10.0f, 10.0f, 0.1f}, {}};
const MENU_LIMITS kAlarmLimits[2] = {{U_NONE, 0.0f, 100.0f, 1.0f}, {}};

BOOLEAN bGridShown(U32) { return TRUE; }
BOOLEAN bScaleShown(U32) { return FALSE; }
BOOLEAN bToggle(U32) { return FALSE; }

constexpr U16 KEY_MENU = 50, KEY_DOWN_ARROW = 108, KEY_RIGHT_ARROW = 49;
constexpr COLOR SCREEN = 0x2945;  // a dark water colour under the menus

class MenuDrawLayers : public KeypadRootTest {
protected:
    void SetUp() override {
        KeypadRootTest::SetUp();
        if (HasFatalFailure()) return;
        s_s32MainMenuOffset = 0;  // a view without the shifted main menu
        ASSERT_EQ(L_MBOX_DefineSema(M_MENU, SEMA_MBOX_MENU), 0);
        ASSERT_EQ(L_TASK_Start(KBDTASK), 0);
        ASSERT_EQ(L_TASK_Start(MENUTASK), 0);
        ASSERT_TRUE(bWaitFor([] { return bPublished("TKBD") && bPublished("TMNU"); }));
        ASSERT_NO_FATAL_FAILURE(vOpenKeypad());
        vFence(M_MENU, CMD_ID_RUN_SYSTEM);  // the menu task takes the MENU key and its own setup items
        ASSERT_NO_FATAL_FAILURE(vRegisterTestModule());
        vFence(M_MENU, CMD_ID_INVALID_ID);
        // A key set up anew while held loses its press: the MENU key is in place before any press.
        vFence(M_KEYB, CMD_ID_INVALID_ID);
    }

    static bool bPublished(const char (&id)[5]) {
        U32 u32 = 0;
        BOOLEAN bValid = FALSE;
        return H_DATABASE_bFetchU32(FCID(id), &u32, &bValid, nullptr) && bValid;
    }

    static bool bWaitFor(const std::function<bool()> &predicate) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!predicate()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Returns once the task has handled everything sent to it before (by this thread, and by a
    // task whose sending finished before).
    static void vFence(MBOX mbox, CMD_ID cmd) {
        GENERIC_MESSAGE msg{};
        msg.Cmd = cmd;
        ASSERT_EQ(L_MBOX_SendWaitTicks(mbox, &msg.msghdr, MSG_PRIORITY_NORMAL, SEMA_TEST_PARAMS, 5000), 0);
    }

    void vRegisterTestModule() {
        ASSERT_TRUE(H_DATABASE_bUpdateEverythingS32(FCID("TSNS"), 12, 2, D_SIGNED32, nullptr, DB_NO_TIMEOUT) == FALSE);
        ASSERT_TRUE(H_DATABASE_bUpdateEverythingU32(FCID("TPAL"), 1, 2, D_UNSIGNED32, nullptr, DB_NO_TIMEOUT) == FALSE);
        ASSERT_TRUE(H_DATABASE_bUpdateEverythingFloat(FCID("TOFS"), 2.5f, 2, D_FLOAT, nullptr, DB_NO_TIMEOUT) == FALSE);
        ASSERT_TRUE(H_DATABASE_bUpdateEverythingS32(FCID("TALM"), 30, 2, D_SIGNED32, nullptr, DB_NO_TIMEOUT) == FALSE);

        ASSERT_TRUE(U_MENU_bRegisterTab(kTestTab, ALARM_TAB_PRIORITY, &Zoom_in_icon, M_BASIC));
        ASSERT_TRUE(U_MENU_bRegisterTab(kOtherTab, SONAR_TAB_PRIORITY, &Alarm_icon, M_BASIC));
        ASSERT_TRUE(U_MENU_bRegisterMainSliderMenu(kSensitivity, kTestTab, MENU_PRIORITY_0, FCID("TSNS"),
                                                   kSensitivityLimits, kLow, kHigh, nullptr, M_BASIC));
        ASSERT_TRUE(U_MENU_bRegisterMainSelectorMenu(kPalette, kTestTab, MENU_PRIORITY_1, FCID("TPAL"), 3,
                                                     kPaletteChoices, kPaletteValues, M_BASIC));
        ASSERT_TRUE(U_MENU_bRegisterMainNumEntryMenu(kDepthOffset, kTestTab, MENU_PRIORITY_2, FCID("TOFS"),
                                                     kOffsetLimits, nullptr, nullptr, nullptr, M_BASIC));
        ASSERT_TRUE(U_MENU_bRegisterSubMenu(kDisplayOptions, MENU_PRIORITY_3, nullptr, M_BASIC));
        ASSERT_TRUE(U_MENU_bRegisterMainSubMenu(kDisplayOptions, kTestTab, MENU_PRIORITY_3, kOptionsChoice,
                                                kOptionsChoice, nullptr, 1, M_BASIC));
        ASSERT_TRUE(U_MENU_bRegisterSubMenuCheckBoxMenu(kShowGrid, kDisplayOptions, nullptr, MENU_PRIORITY_0, 1,
                                                        bGridShown, bToggle, M_BASIC));
        ASSERT_TRUE(U_MENU_bRegisterSubMenuCheckBoxMenu(kShowScale, kDisplayOptions, nullptr, MENU_PRIORITY_1, 2,
                                                        bScaleShown, bToggle, M_BASIC));
        ASSERT_TRUE(U_MENU_bRegisterMainSliderMenu(kDepthAlarm, kOtherTab, MENU_PRIORITY_0, FCID("TALM"),
                                                   kAlarmLimits, kOff, nullptr, nullptr, M_BASIC));
    }

    // Holds a key until the menu state satisfies the predicate (read under RES_MENU), then lets it
    // go and waits until the keyboard has seen the release.
    void vPressUntil(U16 u16Code, HKEY_ID hKey, const std::function<bool()> &state, const char *pcWhat) {
        ASSERT_TRUE(keypad_writer::bKey(m_iFifo, u16Code, true));
        const bool bReached = bWaitFor([&] {
            L_MUTEX_LockWait(RES_MENU);
            const bool b = state();
            L_MUTEX_Unlock(RES_MENU);
            return b;
        });
        ASSERT_TRUE(keypad_writer::bKey(m_iFifo, u16Code, false));
        ASSERT_TRUE(bReached) << pcWhat;
        ASSERT_TRUE(bWaitFor([hKey] { return !H_KEYBOARD_bIsDown(hKey); })) << pcWhat << ": release not seen";
        vFence(M_KEYB, CMD_ID_INVALID_ID);  // the keys the menu claimed on the way are in place
    }

    // Opens the main menu (MENU twice: the Express menu of the view first, when it has one).
    void vOpenMainMenu() {
        ASSERT_NO_FATAL_FAILURE(vPressUntil(KEY_MENU, HKEY_MENU, [] { return s_activeMenu != NO_MENU; }, "MENU"));
        L_MUTEX_LockWait(RES_MENU);
        const bool bMain = s_activeMenu == MAIN_MENU;
        L_MUTEX_Unlock(RES_MENU);
        if (!bMain) {
            ASSERT_NO_FATAL_FAILURE(
                vPressUntil(KEY_MENU, HKEY_MENU, [] { return s_activeMenu == MAIN_MENU; }, "second MENU"));
        }
    }

    // Moves the cursor down from the tab bar to row 0 of the active tab.
    void vCursorToFirstRow() {
        ASSERT_NO_FATAL_FAILURE(vPressUntil(
            KEY_DOWN_ARROW, HKEY_CURSOR, [] { return s_bMenuItemActive && s_activeMenuItemIndex == 0; }, "DOWN"));
    }

    // Down to the next row, r.
    void vDownTo(S32 r, const char *pcWhat) {
        ASSERT_NO_FATAL_FAILURE(
            vPressUntil(KEY_DOWN_ARROW, HKEY_CURSOR, [r] { return s_activeMenuItemIndex == r; }, pcWhat));
    }

    // The frame the view task would compose: the view, then the menu layers in layer order.
    Canvas screen() {
        Canvas c(G_SCREEN_WIDTH, G_SCREEN_HEIGHT, SCREEN);
        WINDOW_SPECIFICATION spec{};
        spec.currentLayer = SONAR_VIEW_PRIORITY;
        spec.activeWindow = SPLIT_FULL_WINDOW;
        spec.drawWindowType = SPLIT_FULL_WINDOW;
        spec.drawWindow = WINDOW_LOCATION{0, G_SCREEN_HEIGHT - 1, G_SCREEN_WIDTH - 1, 0};
        T_MENU_vDrawHotMenuLayer(&c.bitmap, &spec);
        T_MENU_vDrawMainMenuLayer(&c.bitmap, &spec);
        T_MENU_vDrawSubMenuLayer(&c.bitmap, &spec);
        T_MENU_vDrawConfirmMenuLayer(&c.bitmap, &spec);
        T_MENU_vDrawQuickMenuLayer(&c.bitmap, &spec);
        return c;
    }

};

// The tab as opened: the tab bar with the test module's tab active, its items in rows, the
// cursor on the tab bar.
TEST_F(MenuDrawLayers, TabMatchesTheGoldenImage) {
    ASSERT_NO_FATAL_FAILURE(vOpenMainMenu());
    L_MUTEX_LockWait(RES_MENU);
    const MENU_TEXT_TABLE pActive = s_mainMenuTabs[static_cast<size_t>(s_activeTab)].pTabTitle;
    L_MUTEX_Unlock(RES_MENU);
    ASSERT_EQ(pActive, static_cast<MENU_TEXT_TABLE>(kTestTab));
    menu_draw_test::vExpectGolden(screen(), "menu_tab.png");
}

// The cursor on each control of the tab, then inside the submenu on its check box.
TEST_F(MenuDrawLayers, ControlsInTheCursorRowMatchTheGoldenImages) {
    ASSERT_NO_FATAL_FAILURE(vOpenMainMenu());
    ASSERT_NO_FATAL_FAILURE(vCursorToFirstRow());
    menu_draw_test::vExpectGolden(screen(), "menu_slider.png");
    ASSERT_NO_FATAL_FAILURE(vDownTo(1, "to the selector"));
    menu_draw_test::vExpectGolden(screen(), "menu_selector.png");
    ASSERT_NO_FATAL_FAILURE(vDownTo(2, "to the numeric entry"));
    menu_draw_test::vExpectGolden(screen(), "menu_numeric.png");
    ASSERT_NO_FATAL_FAILURE(vDownTo(3, "to the submenu"));
    menu_draw_test::vExpectGolden(screen(), "menu_submenu.png");
    ASSERT_NO_FATAL_FAILURE(vPressUntil(
        KEY_RIGHT_ARROW, HKEY_CURSOR, [] { return s_activeMenu == MAIN_SUB_MENU && s_bMenuItemActive; },
        "into the submenu"));
    menu_draw_test::vExpectGolden(screen(), "menu_checkbox.png");
}

}  // namespace
