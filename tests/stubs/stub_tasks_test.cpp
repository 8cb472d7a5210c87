// The unit's start with the task stand-ins: every task that Main and the start-up task start
// publishes its mailbox, answers its mail, and takes part in the orderly shutdown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task.h"
#include "LSVC/l_utils.h"
#include "common/cmd_id.h"
#include "core/h_database.h"
#include "core/h_main.h"
#include "core/h_memory.h"
#include "core/u_shutdown.h"
#include "stubs/stub_task.h"

namespace {

// Every mailbox published by the tasks that Main and the start-up task start (the socket task
// and the recording playback task have none; the radar server has two).
const std::map<std::string, MBOX> s_expectedMailboxes = {
    {"TURT", M_COM1A},       {"TTAR", M_STARTUP},     {"TDSP", M_DISPLAY},       {"TVUE", M_VIEW},
    {"TVKY", M_VIEWKEY},     {"TNVR", M_NVRAM},       {"TKBD", M_KEYB},          {"TMNU", M_MENU},
    {"TTST", M_INLINETEST},  {"TETH", M_ETHERNET},    {"TSLP", M_SLPD},          {"TSLC", M_SLPCLIENT},
    {"TMSG", M_GMSG},        {"TGMT", M_GMSG_TEST},   {"TSUI", M_SUDPIN},        {"TSUO", M_SUDPOUT},
    {"THX2", M_HELMIX},      {"TTON", M_TONE},        {"TINF", M_INFO},          {"TAUX", M_ACCESSORY},
    {"TACC", M_ACC_COMM},    {"TX01", M_BAROMETER},   {"TX04", M_DOWNRIGGER},    {"TX03", M_GATEWAY},
    {"TGWN", M_GATEWAY_NAV}, {"TSPD", M_SPEED},       {"TMMC", M_MMC},           {"TCRT", M_CHART},
    {"TC3D", M_CHART3D},     {"THTM", M_HTML},        {"TNAV", M_NAV},           {"TCIN", M_CHART_INFO},
    {"TNME", M_NMEA},        {"TALR", M_ALARM},       {"TBAT", M_BATTERY},       {"TPCC", M_PCCOM},
    {"TTEM", M_WTEMP},       {"TBUT", M_BUTTON},      {"TPNG", M_PING},          {"TNPR", M_NETPING},
    {"TSNR", M_PROCESS},     {"TSMG", M_HISTORY},     {"TX05", M_XMWEATHER},     {"TWDA", M_XMWEATHER_DATA},
    {"TRDR", M_RADAR},       {"TRDD", M_RADAR_DATA},  {"TRDS", M_RADAR_SERVER},  {"TRDT", M_RADAR_SERVER_TCP},
    {"TRDC", M_RADAR_CLIENT}, {"TEBC", M_ETHBCAST},   {"TEUD", M_ETHUPDATE},     {"TBTR", M_BT_REMOTE},
};

// The keyboard task's shutdown leaves these running.
const FOURCHARID s_afcidHeldBack[] = {FCID("TDSP"), FCID("TKBD"), FCID("TSND"), FCID("TMSG"),
                                      FCID("TSLP"), FCID("TETH"), 0};

FOURCHARID fcid(const std::string &s) {
    char ac[5] = {s[0], s[1], s[2], s[3], '\0'};
    return FCID(ac);
}

// Every "T" item of the data store, id text to value.
std::map<std::string, U32> mapPublished() {
    std::map<std::string, U32> published;
    MULTI_FETCH_CONTROL_STRUCTURE control{};
    control.cMatch = 'T';
    while (H_DATABASE_bFetchNextBeginningWith(&control)) {
        char ac[5];
        FCID_vToText(control.id, ac);
        published[ac] = control.data.u32Val;
    }
    return published;
}

template <typename PREDICATE>
bool bWaitFor(PREDICATE predicate, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Runs the work on a thread of its own, so that work that hangs fails the case in time.
bool bFinishes(void (*pfWork)(void)) {
    auto pbDone = std::make_shared<std::atomic<bool>>(false);
    std::thread([pfWork, pbDone] {
        pfWork();
        *pbDone = true;
    }).detach();
    return bWaitFor([&] { return pbDone->load(); });
}

bool bAllPublished() {
    for (const auto &[id, mbox] : s_expectedMailboxes) {
        U32 u32 = 0;
        if (!H_DATABASE_bFetchU32(fcid(id), &u32, nullptr, nullptr)) return false;
    }
    return true;
}

// Each case starts tasks that never end: it runs in a root of its own and leaves the process
// with _exit, so that no static destructor runs under the tasks.
class StubTasks : public ::testing::Test {
protected:
    void SetUp() override {
        // A death test's child runs SetUp again: it keeps its parent's root.
        if (std::getenv("PELMOR_STUBS_TEST_ROOT") == nullptr) {
            std::string sTemplate = (std::filesystem::temp_directory_path() / "pelmor-stubs-XXXXXX").string();
            ASSERT_NE(mkdtemp(sTemplate.data()), nullptr);
            setenv("PELMOR_STUBS_TEST_ROOT", sTemplate.c_str(), 1);
            m_sOwnRoot = sTemplate;
        }
        setenv("PELMOR_ROOT", std::getenv("PELMOR_STUBS_TEST_ROOT"), 1);
        std::filesystem::create_directories(L_UTILS_cpGetPathnamePtr());
    }
    void TearDown() override {
        std::error_code ec;
        if (!m_sOwnRoot.empty()) std::filesystem::remove_all(m_sOwnRoot, ec);
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(HasFailure() ? 1 : 0);
    }

private:
    std::string m_sOwnRoot;
};

TEST_F(StubTasks, EveryStartedTaskPublishesItsOwnMailbox) {
    ASSERT_TRUE(bFinishes(H_MAIN_vStartTasks));
    EXPECT_TRUE(bStartupTaskInitialized.load());
    ASSERT_TRUE(bWaitFor(bAllPublished)) << "not every task published its mailbox";

    const std::map<std::string, U32> published = mapPublished();
    std::set<U32> mailboxes;
    for (const auto &[id, value] : published) {
        EXPECT_TRUE(s_expectedMailboxes.count(id)) << "unexpected task id " << id;
        EXPECT_GE(value, 1u) << id;
        EXPECT_LE(value, 71u) << id;
        EXPECT_TRUE(mailboxes.insert(value).second) << id << " shares mailbox " << value;
    }
    for (const auto &[id, mbox] : s_expectedMailboxes) {
        ASSERT_TRUE(published.count(id)) << id;
        EXPECT_EQ(published.at(id), static_cast<U32>(mbox)) << id;
    }

    U32 u32State = 0;
    EXPECT_TRUE(H_DATABASE_bFetchU32(FCID("CCST"), &u32State, nullptr, nullptr));
    EXPECT_EQ(u32State, 1u);  // start-up
}

TEST_F(StubTasks, ShutdownReachesEveryTaskButTheHeldBackOnes) {
    ASSERT_TRUE(bFinishes(H_MAIN_vStartTasks));
    ASSERT_TRUE(bWaitFor(bAllPublished));

    ASSERT_TRUE(bFinishes([] { U_SHUTDOWN_vShutdown(s_afcidHeldBack); }));

    std::set<std::string> spared = {"TKBD"};
    for (const FOURCHARID *p = s_afcidHeldBack; *p != 0; ++p) {
        char ac[5];
        FCID_vToText(*p, ac);
        spared.insert(ac);
    }
    // Built tasks answer their own shutdown; the stand-ins count theirs.
    for (const auto &[id, mbox] : s_expectedMailboxes) {
        if (!STUB_TASK_bServes(mbox)) continue;
        const U32 u32Expected = spared.count(id) ? 0u : 1u;
        EXPECT_EQ(STUB_TASK_u32ShutdownCount(mbox), u32Expected) << id;
    }
}

// Mailboxes with a reading of their own: bound by their task (M_ACC_REPLY, M_HELMIX), the
// second mailbox of a task, and one read with the blocking receive. A message that asks for an
// acknowledgement gets it and counts as no shutdown.
TEST_F(StubTasks, StandInsAcknowledgeMailOnEveryMailboxTheyRead) {
    ASSERT_TRUE(bFinishes(H_MAIN_vStartTasks));
    ASSERT_TRUE(bWaitFor(bAllPublished));

    for (MBOX mbox : {M_ACC_REPLY, M_HELMIX, M_RADAR_SERVER_TCP, M_ETHBCAST, M_STARTUP, M_NVRAM}) {
        auto *pMsg = static_cast<GENERIC_MESSAGE *>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
        pMsg->Cmd = CMD_ID_RUN_SYSTEM;
        EXPECT_EQ(L_MBOX_SendWaitTicks(mbox, &pMsg->msghdr, MSG_PRIORITY_NORMAL, SEMA_TEST_PARAMS, 10000), 0)
            << "mailbox " << mbox;
        H_MEMORY_vFree(pMsg);
        EXPECT_EQ(STUB_TASK_u32ShutdownCount(mbox), 0u) << "mailbox " << mbox;
    }
}

// With every task disabled but the UART and start-up tasks, only those two start: the start-up
// task waits for the display task that never comes, and Main waits for the start-up task.
TEST_F(StubTasks, DisabledTasksStayAbsent) {
    for (BOOLEAN &b : task_disabled) b = TRUE;
    task_disabled[UARTTASK - 1] = FALSE;
    task_disabled[STARTTASK - 1] = FALSE;

    std::thread(H_MAIN_vStartTasks).detach();
    ASSERT_TRUE(bWaitFor([] {
        U32 u32 = 0;
        return L_SEMA_GetWaitingTaskID(SEMA_DISPINIT_COMPLETE) == STARTTASK &&
               H_DATABASE_bFetchU32(FCID("TURT"), &u32, nullptr, nullptr);
    }));
    // Give a wrongly started task the time to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    const std::map<std::string, U32> published = mapPublished();
    EXPECT_EQ(published, (std::map<std::string, U32>{{"TTAR", M_STARTUP}, {"TURT", M_COM1A}}));
    EXPECT_EQ(L_SEMA_GetWaitingTaskID(SEMA_DISPINIT_COMPLETE), STARTTASK);
    EXPECT_FALSE(bStartupTaskInitialized.load());
}

// A stand-in whose id another writer already holds records the fatal error and resets.
TEST_F(StubTasks, TakenMailboxIdIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string sFatalLog = std::string(L_UTILS_cpGetPathnamePtr()) + "/FATAL.LOG";
    EXPECT_EXIT(
        {
            H_DATABASE_vInit();
            H_DATABASE_bUpdateEverythingU32(FCID("TVUE"), 99, 1, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
            L_TASK_Start(VIEWTASK);
            for (;;) pause();
        },
        ::testing::ExitedWithCode(10), "");

    std::ifstream file(sFatalLog);
    const std::string sText((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(sText.find("error: Somebody else registered the View Task Maibox in "), std::string::npos) << sText;
}

}  // namespace
