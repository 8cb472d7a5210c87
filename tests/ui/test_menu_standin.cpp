// The menu task's stand-in accepts every kind of menu message and keeps it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_task.h"
#include "LSVC/l_utils.h"
#include "common/cmd_id.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "stubs/stub_03_services.h"
#include "stubs/stub_task.h"
#include "ui/u_menu.h"

namespace {

const char *const kItem[22] = {"Item"};
const char *const kTab[22] = {"Tab"};
const char *const kSub[22] = {"Sub"};
const char *const kFloat[22] = {"Float"};
const MENU_LIMITS kLimits{U_NONE, 0.0f, 10.0f, 1.0f};
const MENU_TEXT_TABLE kChoices[1] = {kItem};
const U32 kValues[1] = {1};
void vAction(void) {}

class MenuStandIn : public ::testing::Test {
protected:
    void SetUp() override {
        std::string sTemplate = (std::filesystem::temp_directory_path() / "pelmor-menu-XXXXXX").string();
        ASSERT_NE(mkdtemp(sTemplate.data()), nullptr);
        m_sRoot = sTemplate;
        setenv("PELMOR_ROOT", m_sRoot.c_str(), 1);
        std::filesystem::create_directories(L_UTILS_cpGetPathnamePtr());
        H_DATABASE_vInit();
        ASSERT_EQ(L_MBOX_DefineSema(M_MENU, SEMA_MBOX_MENU), 0);
        ASSERT_EQ(L_TASK_Start(MENUTASK), 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        U32 u32 = 0;
        while (!H_DATABASE_bFetchU32(FCID("TMNU"), &u32, nullptr, nullptr)) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_sRoot, ec);
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(HasFailure() ? 1 : 0);
    }

    // Sends a message with an acknowledgement; returns once the stand-in has finished it (and so
    // every message sent before).
    static ERC eSendWait(CMD_ID cmd) {
        auto *pMsg = static_cast<GENERIC_MESSAGE *>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        pMsg->Cmd = cmd;
        const ERC erc = L_MBOX_SendWaitTicks(M_MENU, &pMsg->msghdr, MSG_PRIORITY_NORMAL, SEMA_TEST_PARAMS, 5000);
        if (erc == 0) H_MEMORY_vFree(pMsg);
        return erc;
    }

private:
    std::string m_sRoot;
};

TEST_F(MenuStandIn, KeepsEveryKindOfMenuMessage) {
    ASSERT_TRUE(U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC));                       // 17
    ASSERT_TRUE(U_MENU_bRegisterMainActionMenu(kItem, kTab, MENU_PRIORITY_1, vAction, FALSE, M_BASIC));  // 18
    ASSERT_TRUE(U_MENU_bRegisterSubMenu(kSub, MENU_PRIORITY_2, nullptr, M_BASIC));                       // 19
    ASSERT_TRUE(U_MENU_bRegisterExpressMenu(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW));                    // 20
    ASSERT_TRUE(U_MENU_bRegisterInfoMenu(kSub));                                                         // 21
    ASSERT_TRUE(U_MENU_bRegisterFloatingMenu(kFloat, vAction, vAction, TRUE, "Alt"));                    // 22
    ASSERT_TRUE(U_MENU_bUnregisterFloatingMenu(kFloat));                                                 // 23
    ASSERT_TRUE(U_MENU_bRegisterFloatingMenuSliderItem(kFloat, kItem, nullptr, MENU_PRIORITY_3, FCID("SGAN"),
                                                       &kLimits, nullptr, nullptr, nullptr, M_BASIC));   // 24
    U_MENU_ActivateFloatingMenu(kFloat);                                                                 // 25
    ASSERT_TRUE(U_MENU_bUnregisterSingleCenteredMenu(kItem));                                            // 26
    ASSERT_TRUE(U_MENU_bRegisterSingleCenteredMenuSelectorMenu(kItem, FCID("SGAN"), 1, kChoices, kValues, TRUE,
                                                               FALSE));                                  // 27
    U_MENU_vActivateSingleCenteredMenu(kItem, CHART_VIEW_PRIORITY, TRUE, FALSE, nullptr);                // 28
    ASSERT_TRUE(U_MENU_bUnregisterTab(kTab));                                                            // 29
    ASSERT_TRUE(U_MENU_bUnregisterMainMenuItem(kItem, kTab));                                            // 30
    U_MENU_ActivateInfoMenu(kSub, kChoices, 1);                                                          // 31
    U_MENU_vClearMenus();                                                                                // 32
    U_MENU_vHideMenus();                                                                                 // 33
    U_MENU_vRestoreMenus();                                                                              // 34
    ASSERT_EQ(eSendWait(CMD_ID_RUN_SYSTEM), 0);  // not a menu message: finished, not kept

    const std::vector<STUB_MENU_MESSAGE> kept = STUB_MENU_vecKeptMessages();
    std::vector<int> commands;
    for (const STUB_MENU_MESSAGE &m : kept) commands.push_back(m.cmd);
    std::vector<int> expected;
    for (int cmd = CMD_ID_REGISTER_MENU_TAB; cmd <= CMD_ID_RESTORE_MENU; ++cmd) expected.push_back(cmd);
    EXPECT_EQ(commands, expected);

    // The copies are whole messages.
    ASSERT_EQ(kept.size(), expected.size());
    ASSERT_EQ(kept[1].bytes.size(), sizeof(MSG_ADD_MENU_ITEM));
    MSG_ADD_MENU_ITEM item;
    std::memcpy(&item, kept[1].bytes.data(), sizeof(item));
    EXPECT_EQ(item.pTabName, kTab);
    EXPECT_EQ(item.descriptor.pMenuName, kItem);
    EXPECT_EQ(item.descriptor.parameters.action.pt2Function, vAction);
    ASSERT_EQ(kept[10].bytes.size(), sizeof(MSG_ADD_SINGLE_CENTERED_MENU_ITEM));
    MSG_ADD_SINGLE_CENTERED_MENU_ITEM single;
    std::memcpy(&single, kept[10].bytes.data(), sizeof(single));
    EXPECT_EQ(single.item.descriptor.parameters.selector.pSelectionList, kChoices);
    EXPECT_EQ(single.bDisplayMenu, TRUE);
}

// A shutdown is acknowledged as every stand-in acknowledges it; the mail after it is still answered.
TEST_F(MenuStandIn, AcknowledgesShutdown) {
    ASSERT_TRUE(U_MENU_bRegisterInfoMenu(kSub));
    ASSERT_EQ(eSendWait(CMD_ID_SHUTDOWN), 0);
    EXPECT_EQ(STUB_TASK_u32ShutdownCount(M_MENU), 1u);
    EXPECT_EQ(eSendWait(CMD_ID_CLEAR_MENU), 0);
    EXPECT_EQ(STUB_MENU_vecKeptMessages().size(), 1u);
}

}  // namespace
