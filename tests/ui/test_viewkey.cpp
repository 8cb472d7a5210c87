// View selection: the next and previous selectable view, selecting a view by name, and the
// view-key task driven by VIEW and EXIT through the keypad FIFO, with the view saved at shutdown
// and restored when the system starts.
//
// Each case runs in a root of its own with a fresh data store; cases that start tasks leave the
// process with _exit.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task.h"
#include "LSVC/l_utils.h"
#include "Platform/host/host_keypad.h"
#include "common/cmd_id.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "core/t_nvram.h"
#include "core/u_shutdown.h"
#include "graphics/t_view_layer.h"
#include "graphics/t_viewkey.h"
#include "keypad_writer.h"
#include "ui/u_keyboard.h"

namespace {

using namespace std::chrono_literals;

constexpr TICKS WAIT_MS = 5000;
constexpr U32 STATE_NORMAL_RUN = 3;
constexpr U32 STATE_POINT_OF_SALE = 6;
constexpr U32 STATE_INLINE_TEST = 9;

constexpr LAYER_ID V25 = CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY;
constexpr LAYER_ID V28 = CHART_VIEW_PRIORITY;
constexpr LAYER_ID V30 = CHART_BIG_DIGITS_VIEW_PRIORITY;
constexpr LAYER_ID V49 = SONAR_VIEW_PRIORITY;

template <typename PREDICATE>
bool bWaitFor(PREDICATE predicate, std::chrono::milliseconds limit = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

void vDrawNothing(BITMAP *, WINDOW_SPECIFICATION_POINTER) {}

// Registers a pane as the view task does on a registration message.
void vRegister(LAYER_ID layer, LAYER_ID whereUsed = USED_BY_NONE, FOURCHARID fcidDisplay = 0) {
    MSG_REGISTER_LAYER msg{};
    msg.header.Cmd = CMD_ID_REGISTER_LAYER;
    msg.layer = layer;
    msg.where_used = whereUsed;
    msg.pDrawFunction = vDrawNothing;
    msg.fcidDisplayFlag = fcidDisplay;
    msg.bDisplay = TRUE;
    msg.eLocation = SPLIT_FULL_WINDOW;
    T_VIEW_vRegisterLayer(&msg);
    ASSERT_TRUE(msg.flag) << layer;
}

LAYER_ITEM *pMember(LAYER_ID layer) {
    for (LAYER_ITEM *p = T_VIEW_pLayerList(); p != nullptr; p = p->next)
        if (p->layer == layer) return p;
    return nullptr;
}

void vHide(LAYER_ID layer) { pMember(layer)->bCurrentDisplayMode = FALSE; }

S32 s32Read(const char (&id)[5]) {
    S32 s32 = -100;
    H_DATABASE_bFetchS32(FCID(id), &s32, nullptr, nullptr);
    return s32;
}

void vWrite(const char (&id)[5], S32 s32Value) {
    H_DATABASE_bUpdateEverythingS32(FCID(id), s32Value, 2, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

class ViewSelection : public ::testing::Test {
protected:
    void SetUp() override {
        std::string sTemplate = (std::filesystem::temp_directory_path() / "pelmor-viewkey-XXXXXX").string();
        ASSERT_NE(mkdtemp(sTemplate.data()), nullptr);
        m_sRoot = sTemplate;
        setenv("PELMOR_ROOT", m_sRoot.c_str(), 1);
        setenv("PELMOR_HEADLESS", "1", 1);
        std::filesystem::create_directories(L_UTILS_cpGetPathnamePtr());
        H_DATABASE_vInit();
        vPublishMenu();
    }

    void TearDown() override {
        if (m_iFifo >= 0) close(m_iFifo);
        std::error_code ec;
        std::filesystem::remove_all(m_sRoot, ec);
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(HasFailure() ? 1 : 0);
    }

    // Menu messages of the registrations go to a mailbox nobody reads.
    static void vPublishMenu() {
        H_DATABASE_bUpdateEverythingU32(FCID("TMNU"), M_MENU, 2, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
    }

    // Views 25, 28, 30 (hidden) and 49, and an overlay over everything.
    static void vRegisterViews() {
        for (LAYER_ID id : {V25, V28, V30, V49}) vRegister(id);
        vRegister(ALARM_LAYER, USED_BY_ALL);
        vHide(V30);
    }

    // Starts the keyboard and view-key tasks and opens the keypad FIFO.
    void vStartTasks() {
        ASSERT_TRUE(keypad_writer::bMakeFifo(HOST_KEYPAD_pcDevicePath()));
        ASSERT_EQ(L_MBOX_DefineSema(M_KEYB, SEMA_MBOX_KEYB), 0);
        ASSERT_EQ(L_TASK_Start(KBDTASK), 0);
        ASSERT_TRUE(bWaitFor([] { return s32Read("TKBD") == M_KEYB; }, 10s));
        m_iFifo = keypad_writer::iOpenWriter(HOST_KEYPAD_pcDevicePath());
        ASSERT_GE(m_iFifo, 0);
        ASSERT_EQ(L_TASK_Start(VIEWKEYTASK), 0);
        ASSERT_TRUE(bWaitFor([] { return s32Read("TVKY") == M_VIEWKEY; }));
    }

    // Sends a command to the view-key task and waits until it has handled it.
    static void vCommand(CMD_ID cmd) {
        auto *pMsg = static_cast<GENERIC_MESSAGE *>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        pMsg->Cmd = cmd;
        ASSERT_EQ(L_MBOX_SendWaitTicks(M_VIEWKEY, &pMsg->msghdr, MSG_PRIORITY_NORMAL, SEMA_TEST_PARAMS, WAIT_MS), 0);
        H_MEMORY_vFree(pMsg);
    }

    // Returns once the keyboard task has handled every message sent to it before.
    static void vSyncKeyboard() {
        auto *pMsg = static_cast<GENERIC_MESSAGE *>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        pMsg->Cmd = CMD_ID_INVALID_ID;
        ASSERT_EQ(L_MBOX_SendWaitTicks(M_KEYB, &pMsg->msghdr, MSG_PRIORITY_NORMAL, SEMA_TEST_PARAMS, WAIT_MS), 0);
        H_MEMORY_vFree(pMsg);
    }

    // Presses and releases a key on the keypad; waits for the view it must lead to and for the
    // good key click. The keypad is sampled every 40 ms, so each state is held over a few polls
    // (a press and a release inside one poll would not be seen).
    void vPress(U16 u16Code, LAYER_ID eExpected) {
        SCOPED_TRACE(std::string(u16Code == HOST_KEYPAD_CODE_VIEW ? "VIEW" : "EXIT") + " from " +
                     std::to_string(s32Read("CVEW")) + " to " + std::to_string(eExpected));
        ASSERT_TRUE(keypad_writer::bKey(m_iFifo, u16Code, true));
        std::this_thread::sleep_for(150ms);
        ASSERT_TRUE(keypad_writer::bKey(m_iFifo, u16Code, false));
        std::this_thread::sleep_for(150ms);
        ASSERT_TRUE(bWaitFor([&] { return s32Read("CVEW") == eExpected; })) << "now " << s32Read("CVEW");
        EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, WAIT_MS), 0);
    }

    std::string m_sRoot;
    int m_iFifo = -1;
};

TEST_F(ViewSelection, NextAndPreviousWrapAround) {
    vRegisterViews();
    struct Case {
        LAYER_ID current, next, previous;
    } cases[] = {
        {V49, V25, V28},
        {V25, V28, V49},
        {V28, V49, V25},
        {V30, V49, V28},                       // hidden: the last selectable before its place
        {LAYER_ID(40), V25, V49},              // not registered: the last one overall
        {ALARM_LAYER, V25, V49},               // an overlay is never selectable
    };
    for (const Case &k : cases) {
        EXPECT_EQ(T_VIEW_eNextSelectableView(k.current), k.next) << k.current;
        EXPECT_EQ(T_VIEW_ePreviousSelectableView(k.current), k.previous) << k.current;
    }
    vHide(V25);
    EXPECT_EQ(T_VIEW_ePreviousSelectableView(V28), V49);  // nothing before it: wraps
    vHide(V28);
    vHide(V49);
    EXPECT_EQ(T_VIEW_ePreviousSelectableView(V49), NO_VIEW_PRIORITY);
    EXPECT_EQ(T_VIEW_eNextSelectableView(V49), NO_VIEW_PRIORITY);
}

TEST_F(ViewSelection, SetSpecifiedViewNeedsASelectableView) {
    vRegisterViews();
    T_VIEW_vSetSpcifiedBackgroundLayer(V28);
    EXPECT_EQ(s32Read("CVEW"), V28);
    T_VIEW_vSetSpcifiedBackgroundLayer(V30);
    EXPECT_EQ(s32Read("CVEW"), NO_VIEW_PRIORITY);
    T_VIEW_vSetBackgroundLayer(V30);
    EXPECT_EQ(s32Read("CVEW"), V30);
}

// A view is found by its upper-case name and made selectable, not current.
TEST_F(ViewSelection, SelectableViewByName) {
    static const char *const s_apcChart[22] = {"Chart"};
    H_DATABASE_bUpdateEverythingU32(FCID("SVW1"), FALSE, 2, D_UNKNOWN, s_apcChart, DB_NO_TIMEOUT);
    vRegister(V28, USED_BY_NONE, FCID("SVW1"));
    vRegister(V49);  // no visibility item: skipped
    vWrite("CVEW", V49);

    EXPECT_EQ(T_VIEW_GetSelectableView("Chart"), UNKNOWN_VIEW);
    BOOLEAN bShown = TRUE;
    ASSERT_TRUE(H_DATABASE_bFetchBoolean(FCID("SVW1"), &bShown, nullptr, nullptr));
    EXPECT_FALSE(bShown);

    EXPECT_EQ(T_VIEW_GetSelectableView("CHART"), V28);
    ASSERT_TRUE(H_DATABASE_bFetchBoolean(FCID("SVW1"), &bShown, nullptr, nullptr));
    EXPECT_TRUE(bShown);
    EXPECT_EQ(s32Read("CVEW"), V49);
    EXPECT_EQ(T_VIEW_GetSelectableView(nullptr), UNKNOWN_VIEW);
}

// End to end: the saved view comes back at the start of the system, VIEW and EXIT step through
// the selectable views with a good key click, and shutdown saves the view.
TEST_F(ViewSelection, KeysStepThroughViewsAndShutdownSavesTheView) {
    vRegisterViews();
    vWrite("CCST", STATE_NORMAL_RUN);
    vWrite("SVEW", V28);
    vStartTasks();
    vCommand(CMD_ID_RUN_SYSTEM);
    EXPECT_EQ(s32Read("CVEW"), V28);
    vSyncKeyboard();  // the key registration has taken effect

    vPress(HOST_KEYPAD_CODE_VIEW, V49);
    vPress(HOST_KEYPAD_CODE_VIEW, V25);  // wraps
    vPress(HOST_KEYPAD_CODE_EXIT, V49);  // wraps back
    vPress(HOST_KEYPAD_CODE_EXIT, V28);
    vPress(HOST_KEYPAD_CODE_EXIT, V25);

    // From a hidden view VIEW goes to the first selectable view, EXIT to the last one before
    // the hidden view's place.
    vWrite("CVEW", V30);
    vPress(HOST_KEYPAD_CODE_VIEW, V25);
    vWrite("CVEW", V30);
    vPress(HOST_KEYPAD_CODE_EXIT, V28);
    vWrite("CVEW", V25);

    // A key the task does not step with gets the bad click.
    auto *pKey = static_cast<MSG_KEY_CHANGE *>(H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE)));
    pKey->header.Cmd = CMD_ID_KEY_CHANGE;
    pKey->key = KEY_BIT_MENU;
    pKey->state = KEY_DOWN;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_VIEWKEY, &pKey->header.msghdr, MSG_PRIORITY_KEY, SEMA_TEST_PARAMS, WAIT_MS), 0);
    H_MEMORY_vFree(pKey);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, WAIT_MS), 0);
    EXPECT_EQ(s32Read("CVEW"), V25);

    // A second start of the system changes nothing.
    vWrite("SVEW", V49);
    vCommand(CMD_ID_RUN_SYSTEM);
    EXPECT_EQ(s32Read("CVEW"), V25);

    vCommand(CMD_ID_SHUTDOWN);
    EXPECT_EQ(s32Read("SVEW"), V25);
}

// The store-demo state starts on the default view and its shutdown keeps the saved view; the
// factory reset goes to the default view except in the in-line test.
TEST_F(ViewSelection, StoreDemoAndFactoryReset) {
    vRegisterViews();
    vWrite("CCST", STATE_POINT_OF_SALE);
    vWrite("SVEW", V28);
    vStartTasks();
    vCommand(CMD_ID_RUN_SYSTEM);
    EXPECT_EQ(s32Read("CVEW"), VIEWKEY_DEFAULT_VIEW);
    vWrite("CVEW", V49);
    vCommand(CMD_ID_SHUTDOWN);
    EXPECT_EQ(s32Read("SVEW"), V28);

    vCommand(CMD_ID_RESET_POS);
    EXPECT_EQ(s32Read("CVEW"), VIEWKEY_DEFAULT_VIEW);
    vWrite("CVEW", V49);
    vWrite("CCST", STATE_INLINE_TEST);
    vCommand(CMD_ID_RESET_POS);
    EXPECT_EQ(s32Read("CVEW"), V49);
}

// Without a saved view the system starts on the default view.
TEST_F(ViewSelection, NoSavedViewStartsOnTheDefault) {
    vWrite("CCST", STATE_NORMAL_RUN);
    vStartTasks();
    vCommand(CMD_ID_RUN_SYSTEM);
    EXPECT_EQ(s32Read("CVEW"), VIEWKEY_DEFAULT_VIEW);
}

// The chosen view survives a restart: one run steps to a view and shuts down (the view-key task
// saves "SVEW", the NVRAM task writes the settings files); a second run in the same root finds
// the view in its settings and shows it when the system starts. Each run is a process of its own.
TEST_F(ViewSelection, ChosenViewSurvivesARestart) {
    const auto run = [&](bool bFirst) -> int {
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        // The child: a unit of its own over the root's settings files.
        H_DATABASE_vInit();
        vRegisterViews();
        vWrite("CCST", STATE_NORMAL_RUN);
        vWrite("TKBD", M_KEYB);  // the key registration waits in the keyboard's mailbox
        L_MBOX_DefineSema(M_NVRAM, SEMA_MBOX_NVRAM);
        if (L_TASK_Start(NVRTASK) != 0 || !bWaitFor([] { return s32Read("TNVR") == M_NVRAM; }, 10s)) _exit(2);
        if (L_TASK_Start(VIEWKEYTASK) != 0 || !bWaitFor([] { return s32Read("TVKY") == M_VIEWKEY; })) _exit(3);
        vCommand(CMD_ID_RUN_SYSTEM);
        if (!bFirst) _exit(s32Read("CVEW") == V49 ? 0 : 10 + s32Read("CVEW"));
        if (s32Read("CVEW") != VIEWKEY_DEFAULT_VIEW) _exit(4);
        vWrite("CVEW", V28);
        auto *pKey = static_cast<MSG_KEY_CHANGE *>(H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE)));
        pKey->header.Cmd = CMD_ID_KEY_CHANGE;
        pKey->key = KEY_BIT_VIEW;
        pKey->state = KEY_DOWN;
        if (L_MBOX_SendWaitTicks(M_VIEWKEY, &pKey->header.msghdr, MSG_PRIORITY_KEY, SEMA_TEST_PARAMS, WAIT_MS) != 0)
            _exit(5);
        if (s32Read("CVEW") != V49) _exit(6);
        U_SHUTDOWN_vShutdown(nullptr);
        std::fflush(stdout);
        _exit(0);
    };
    for (const bool bFirst : {true, false}) {
        const pid_t pid = run(bFirst);
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << (bFirst ? "first run" : "second run");
    }
}

}  // namespace
