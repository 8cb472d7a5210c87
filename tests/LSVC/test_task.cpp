// Tasks: start, refusal, termination and restart, the thread-to-task mapping and priorities.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "LSVC/l_sema.h"
#include "LSVC/l_task.h"

namespace {
using namespace std::chrono_literals;

// Polls until the condition holds or the time is up.
template <typename F>
bool bWaitFor(F f, std::chrono::milliseconds limit = 2000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!f()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

constexpr TASK TEST_TASK = DUMMYTASK;   // rows never started by the unit
constexpr TASK OTHER_TASK = DEVELOPMENTTASK;
constexpr SEMA TEST_SEMA = CBUGSEMA;

std::atomic<int> g_nRuns{0};
std::atomic<TASK> g_sSeenID{0};
std::atomic<S32> g_sWaitResult{1};

void vRecordAndReturn() {
    g_sSeenID = L_TASK_GetID(0);
    ++g_nRuns;
}

void vWaitOnTestSema() {
    g_sSeenID = L_TASK_GetID(0);
    ++g_nRuns;
    g_sWaitResult = L_SEMA_Wait(TEST_SEMA);
}

void vEndSelf() {
    ++g_nRuns;
    L_TASK_Terminate(0);
    g_nRuns += 100;  // never reached
}

void vSpin() {
    ++g_nRuns;
    for (;;) std::this_thread::sleep_for(1ms);
}
}  // namespace

TEST(Task, NumbersOutsideTheTableAreRefused) {
    struct {
        TASK sTask;
        ERC start;
        ERC terminate;
    } const cases[] = {
        {-1, -lsTASK_INVALID, -lsTASK_INVALID},
        {71, -lsTASK_INVALID, -lsTASK_INVALID},
        {MAINTHREAD, -lsTASK_START, -lsTASK_INVALID},  // the main thread is no row to start or end
    };
    for (const auto &c : cases) {
        EXPECT_EQ(L_TASK_Start(c.sTask), c.start) << c.sTask;
        EXPECT_EQ(L_TASK_Terminate(c.sTask), c.terminate) << c.sTask;
    }
    EXPECT_EQ(L_TASK_GetPriority(71), -lsTASK_INVALID);
    EXPECT_EQ(L_TASK_SetPriority(-3, 50), -lsTASK_INVALID);
}

TEST(Task, StartedTaskKnowsItsNumberAndServiceThreadsAre70) {
    TaskParams[TEST_TASK - 1].TParamStartFunction = vRecordAndReturn;
    ASSERT_EQ(L_TASK_Start(TEST_TASK), 0);
    ASSERT_TRUE(bWaitFor([] { return g_nRuns.load() == 1; }));
    EXPECT_EQ(g_sSeenID.load(), TEST_TASK);

    EXPECT_EQ(L_TASK_GetID(0), MAINTHREAD);
    TASK sFromThread = 0;
    std::thread([&] { sFromThread = L_TASK_GetID(0); }).join();
    EXPECT_EQ(sFromThread, MAINTHREAD);
}

TEST(Task, DisabledTaskIsNotStarted) {
    TaskParams[TEST_TASK - 1].TParamStartFunction = vRecordAndReturn;
    task_disabled[TEST_TASK - 1] = TRUE;
    EXPECT_EQ(L_TASK_Start(TEST_TASK), 0);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(g_nRuns.load(), 0);
}

TEST(Task, RunningTaskIsNotStartedTwice) {
    TaskParams[TEST_TASK - 1].TParamStartFunction = vWaitOnTestSema;
    ASSERT_EQ(L_TASK_Start(TEST_TASK), 0);
    ASSERT_TRUE(bWaitFor([] { return L_SEMA_GetWaitingTaskID(TEST_SEMA) == TEST_TASK; }));
    EXPECT_EQ(L_TASK_Start(TEST_TASK), -lsTASK_START);
    EXPECT_EQ(g_nRuns.load(), 1);
    EXPECT_EQ(L_SEMA_Signal(TEST_SEMA), 0);
    ASSERT_TRUE(bWaitFor([] { return g_sWaitResult.load() == 0; }));
}

// Starts of one row from several threads at once: exactly one thread is created.
TEST(Task, ConcurrentStartsOfOneRowStartItOnce) {
    TaskParams[TEST_TASK - 1].TParamStartFunction = vWaitOnTestSema;
    std::atomic<int> nStarted{0}, nRefused{0};
    std::vector<std::thread> starters;
    for (int i = 0; i < 4; ++i) {
        starters.emplace_back([&] {
            const ERC e = L_TASK_Start(TEST_TASK);
            ++(e == 0 ? nStarted : nRefused);
        });
    }
    for (auto &t : starters) t.join();
    EXPECT_EQ(nStarted.load(), 1);
    EXPECT_EQ(nRefused.load(), 3);
    ASSERT_TRUE(bWaitFor([] { return L_SEMA_GetWaitingTaskID(TEST_SEMA) == TEST_TASK; }));
    EXPECT_EQ(g_nRuns.load(), 1);
    L_SEMA_Signal(TEST_SEMA);
}

TEST(Task, TaskWhoseEntryReturnedCanStartAgain) {
    TaskParams[TEST_TASK - 1].TParamStartFunction = vRecordAndReturn;
    for (int i = 1; i <= 3; ++i) {
        // The entry may still be on its way out: a start refused as running is retried.
        ASSERT_TRUE(bWaitFor([] { return L_TASK_Start(TEST_TASK) == 0; })) << i;
        ASSERT_TRUE(bWaitFor([i] { return g_nRuns.load() == i; })) << i;
    }
}

// A task ended while it waits leaves its semaphore free, and the row starts again on its kept
// stack and waits on the same semaphore.
TEST(Task, TerminatedWaitingTaskLeavesNothingHeldAndRestarts) {
    TaskParams[TEST_TASK - 1].TParamStartFunction = vWaitOnTestSema;
    for (int round = 1; round <= 2; ++round) {
        ASSERT_EQ(L_TASK_Start(TEST_TASK), 0) << round;
        ASSERT_TRUE(bWaitFor([] { return L_SEMA_GetWaitingTaskID(TEST_SEMA) == TEST_TASK; })) << round;
        EXPECT_EQ(L_TASK_Terminate(TEST_TASK), 0);
        ASSERT_TRUE(bWaitFor([] { return L_SEMA_GetWaitingTaskID(TEST_SEMA) == -lsSEMA_PENDING; })) << round;
    }
    EXPECT_EQ(g_nRuns.load(), 2);
    EXPECT_EQ(g_sWaitResult.load(), 1);  // no wait ever returned
    // Nothing of the ended waits is left on the semaphore: a new waiter takes it.
    EXPECT_EQ(L_SEMA_Signal(TEST_SEMA), 0);
    EXPECT_EQ(L_SEMA_WaitTicks(TEST_SEMA, 0), 0);
}

TEST(Task, TerminatingABusyTaskAndItself) {
    TaskParams[TEST_TASK - 1].TParamStartFunction = vSpin;
    ASSERT_EQ(L_TASK_Start(TEST_TASK), 0);
    ASSERT_TRUE(bWaitFor([] { return g_nRuns.load() == 1; }));
    EXPECT_EQ(L_TASK_Terminate(TEST_TASK), 0);
    EXPECT_EQ(L_TASK_Terminate(TEST_TASK), 0);  // no longer runs: nothing to do

    TaskParams[OTHER_TASK - 1].TParamStartFunction = vEndSelf;
    ASSERT_EQ(L_TASK_Start(OTHER_TASK), 0);
    ASSERT_TRUE(bWaitFor([] { return L_TASK_Start(OTHER_TASK) == 0; }));  // ended, so it starts again
    ASSERT_TRUE(bWaitFor([] { return g_nRuns.load() == 3; }));
    std::this_thread::sleep_for(10ms);
    EXPECT_EQ(g_nRuns.load(), 3);  // the code after the self-termination never ran
}

TEST(Task, PriorityIsAlways100OnThisHost) {
    for (TASK t = 1; t <= MAINTHREAD; ++t) EXPECT_EQ(L_TASK_GetPriority(t), 100) << t;
    EXPECT_EQ(L_TASK_GetPriority(0), 100);
    // Stored while not running; the normal class offers only priority 0, so nothing changes.
    EXPECT_EQ(L_TASK_SetPriority(TEST_TASK, 60), 0);
    EXPECT_EQ(L_TASK_GetPriority(TEST_TASK), 100);
    EXPECT_EQ(L_TASK_SetPriority(0, 0), 0);
}

TEST(Task, DumpAndPriorityReportDoNotFail) {
    TaskParams[TEST_TASK - 1].TParamStartFunction = vWaitOnTestSema;
    ASSERT_EQ(L_TASK_Start(TEST_TASK), 0);
    ASSERT_TRUE(bWaitFor([] { return L_SEMA_GetWaitingTaskID(TEST_SEMA) == TEST_TASK; }));
    testing::internal::CaptureStdout();
    L_TASK_Debug();
    show_linux_priority("test");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("task information (70 total)"), std::string::npos);
    EXPECT_NE(out.find("  03 DUMMYTASK: active 0 time ("), std::string::npos) << out;
    EXPECT_NE(out.find("priority for \"test\" is 0 policy 0"), std::string::npos);
    L_SEMA_Signal(TEST_SEMA);
}
