// Event semaphores: stored signals, the choice among several, conflicts, time limits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "LSVC/l_clock.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task.h"

namespace {
using namespace std::chrono_literals;

template <typename F>
bool bWaitFor(F f, std::chrono::milliseconds limit = 2000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!f()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

constexpr SEMA S_A = 10, S_B = 11, S_C = 12;

std::atomic<S32> g_sResult{1};
void vWaitOnA() { g_sResult = L_SEMA_Wait(S_A); }
}  // namespace

TEST(Sema, SignalsDoNotCountUp) {
    EXPECT_EQ(L_SEMA_GetWaitingTaskID(S_A), -lsSEMA_PENDING);
    EXPECT_EQ(L_SEMA_Signal(S_A), 0);
    EXPECT_EQ(L_SEMA_Signal(S_A), -lsSEMA_OVERRUN);
    EXPECT_EQ(L_SEMA_GetWaitingTaskID(S_A), -lsSEMA_DONE);
    EXPECT_EQ(L_SEMA_Wait(S_A), 0);
    EXPECT_EQ(L_SEMA_WaitTicks(S_A, 20), -lsTIMEOUT);
}

TEST(Sema, WaitTicksZeroOnlyTakesAStoredSignal) {
    EXPECT_EQ(L_SEMA_WaitTicks(S_A, 0), -lsTIMEOUT);
    L_SEMA_Signal(S_A);
    EXPECT_EQ(L_SEMA_WaitTicks(S_A, 0), 0);
    EXPECT_EQ(L_SEMA_WaitSeconds(S_A, 0), -lsTIMEOUT);
}

TEST(Sema, TimedWaitDoesNotEndEarly) {
    const U64 u64Before = L_CLOCK_qwGetTimeInMillis();
    EXPECT_EQ(L_SEMA_WaitTicks(S_A, 30), -lsTIMEOUT);
    EXPECT_GE(L_CLOCK_qwGetTimeInMillis() - u64Before, 30u);
}

TEST(Sema, OldestSignalWinsAndListOrderBreaksTies) {
    // One at a time: B is signalled before A, so B is older.
    L_SEMA_Signal(S_B);
    std::this_thread::sleep_for(1ms);
    L_SEMA_Signal(S_A);
    const SEMA list[] = {S_A, S_B, 0};
    EXPECT_EQ(L_SEMA_WaitMultiple(list), S_B);
    EXPECT_EQ(L_SEMA_WaitMultiple(list), S_A);

    // Signalled together, the stamps are equal: the earlier in the waiter's list wins, and only
    // the chosen one is consumed.
    struct {
        SEMA list[4];
        SEMA first, second, third;
    } const cases[] = {
        {{S_A, S_B, S_C, 0}, S_A, S_B, S_C},
        {{S_C, S_A, S_B, 0}, S_C, S_A, S_B},
        {{999, S_B, S_A, 0}, S_B, S_A, 0},  // invalid numbers are skipped
    };
    for (const auto &c : cases) {
        const SEMA all[] = {S_A, S_B, S_C, 0};
        ASSERT_EQ(L_SEMA_SignalMultiple(all), 0);
        EXPECT_EQ(L_SEMA_WaitMultiple(c.list), c.first);
        EXPECT_EQ(L_SEMA_WaitMultiple(c.list), c.second);
        if (c.third != 0) {
            EXPECT_EQ(L_SEMA_WaitMultiple(c.list), c.third);
        }
        L_SEMA_SetPendingMultiple(all);
    }
}

TEST(Sema, InvalidNumbersAndLists) {
    const SEMA none[] = {0};
    const SEMA bad[] = {-4, 281, 0};
    for (SEMA s : {0, -1, 281}) {
        EXPECT_EQ(L_SEMA_Signal(s), -lsSEMA_INVALID) << s;
        EXPECT_EQ(L_SEMA_Wait(s), -lsSEMA_INVALID) << s;
        EXPECT_EQ(L_SEMA_WaitTicks(s, 0), -lsSEMA_INVALID) << s;
        EXPECT_EQ(L_SEMA_SetPending(s), -lsSEMA_INVALID) << s;
        EXPECT_EQ(L_SEMA_GetWaitingTaskID(s), -lsSEMA_INVALID) << s;
    }
    for (const SEMA *list : {static_cast<const SEMA *>(nullptr), none, bad}) {
        EXPECT_EQ(L_SEMA_WaitMultiple(list), -lsSEMA_INVALID);
        EXPECT_EQ(L_SEMA_SignalMultiple(list), -lsSEMA_INVALID);
        EXPECT_EQ(L_SEMA_SetPendingMultiple(list), -lsSEMA_INVALID);
    }
}

TEST(Sema, SetPendingThrowsAStoredSignalAway) {
    L_SEMA_Signal(S_A);
    EXPECT_EQ(L_SEMA_SetPending(S_A), 0);
    EXPECT_EQ(L_SEMA_WaitTicks(S_A, 0), -lsTIMEOUT);
    EXPECT_EQ(L_SEMA_Signal(S_A), 0);  // not an overrun: the store was empty
}

TEST(Sema, SecondWaiterIsRefusedAndTheFirstStillWakes) {
    TaskParams[DUMMYTASK - 1].TParamStartFunction = vWaitOnA;
    ASSERT_EQ(L_TASK_Start(DUMMYTASK), 0);
    ASSERT_TRUE(bWaitFor([] { return L_SEMA_GetWaitingTaskID(S_A) == DUMMYTASK; }));
    const SEMA list[] = {S_B, S_A, 0};
    EXPECT_EQ(L_SEMA_WaitTicks(S_A, 0), -lsSEMA_WAIT_CONFLICT);
    EXPECT_EQ(L_SEMA_WaitMultiple(list), -lsSEMA_WAIT_CONFLICT);
    EXPECT_EQ(L_SEMA_SetPending(S_A), 0);  // does nothing while a task waits
    EXPECT_EQ(L_SEMA_GetWaitingTaskID(S_B), -lsSEMA_PENDING);  // the refused wait marked nothing
    EXPECT_EQ(g_sResult.load(), 1);
    EXPECT_EQ(L_SEMA_Signal(S_A), 0);
    ASSERT_TRUE(bWaitFor([] { return g_sResult.load() == 0; }));
    EXPECT_EQ(L_SEMA_GetWaitingTaskID(S_A), -lsSEMA_PENDING);  // the signal was consumed
}

TEST(Sema, RepeatedNumberInAListIsHarmless) {
    const SEMA list[] = {S_A, S_A, S_B, S_A, 0};
    L_SEMA_Signal(S_A);
    EXPECT_EQ(L_SEMA_WaitMultiple(list), S_A);
}

// Every thread that is no task is task 70 and sleeps on the same record: a signal must wake the
// thread that waits for it, whichever other thread also sleeps there.
TEST(Sema, ServiceThreadsWaitingAtOnceEachWake) {
    std::atomic<int> nDoneA{0}, nDoneB{0};
    std::thread a([&] { nDoneA = L_SEMA_WaitTicks(S_A, 5000) == 0 ? 1 : 2; });
    std::thread b([&] { nDoneB = L_SEMA_WaitTicks(S_B, 5000) == 0 ? 1 : 2; });
    ASSERT_TRUE(bWaitFor([] { return L_SEMA_GetWaitingTaskID(S_A) == MAINTHREAD && L_SEMA_GetWaitingTaskID(S_B) == MAINTHREAD; }));
    L_SEMA_Signal(S_B);
    EXPECT_TRUE(bWaitFor([&] { return nDoneB.load() != 0; }, 1000ms));
    EXPECT_EQ(nDoneA.load(), 0);
    L_SEMA_Signal(S_A);
    a.join();
    b.join();
    EXPECT_EQ(nDoneA.load(), 1);
    EXPECT_EQ(nDoneB.load(), 1);
}

// Two waiters naming the same semaphores in opposite orders must never lock each other out.
TEST(Sema, OppositeListOrdersDoNotDeadlock) {
    constexpr int ROUNDS = 2000;
    std::atomic<bool> bStop{false};
    std::atomic<int> nFinished{0};
    auto waiter = [&](SEMA first, SEMA second) {
        const SEMA list[] = {first, second, 0};
        for (int i = 0; i < ROUNDS; ++i) (void)L_SEMA_WaitMultiple(list);
        ++nFinished;
    };
    std::thread signaller([&] {
        const SEMA both[] = {S_A, S_B, 0};
        while (!bStop) {
            L_SEMA_SignalMultiple(both);
            std::this_thread::yield();
        }
    });
    std::thread w1(waiter, S_A, S_B), w2(waiter, S_B, S_A);
    const bool bAllDone = bWaitFor([&] { return nFinished.load() == 2; }, 20000ms);
    bStop = true;
    signaller.join();
    if (!bAllDone) {
        // Release the waiters so that the threads can be joined before the failure is reported.
        w1.detach();
        w2.detach();
    } else {
        w1.join();
        w2.join();
    }
    EXPECT_TRUE(bAllDone);
}
