// Timers: the pool, ownership, one-shot and cycling expiries as semaphore signals.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "LSVC/l_clock.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task.h"
#include "LSVC/l_timer.h"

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

constexpr SEMA S_T = SEMA_TIMER_NAV;
constexpr SEMA S_OTHER = SEMA_TIMER_NMEA;
constexpr TICKS LONG_WAIT = 2000;  // only reached when a signal is missing

std::atomic<TIMER_INFO *> g_pTaskTimer{nullptr};
void vAllocateAndIdle() {
    g_pTaskTimer = L_TIMER_Allocate();
    L_SEMA_Wait(CBUGSEMA);
}
}  // namespace

TEST(Timer, ReleaseBeforeThePoolExists) {
    EXPECT_EQ(L_TIMER_Release(nullptr), -lsTIMER_UNINIT);
}

TEST(Timer, PoolHoldsFifty) {
    std::set<TIMER_INFO *> timers;
    for (int i = 0; i < ntmrs; ++i) {
        TIMER_INFO *p = L_TIMER_Allocate();
        ASSERT_NE(p, nullptr) << i;
        timers.insert(p);
    }
    EXPECT_EQ(timers.size(), static_cast<size_t>(ntmrs));
    EXPECT_EQ(L_TIMER_Allocate(), nullptr);
    EXPECT_EQ(L_TIMER_Start(nullptr, 10, 0, S_T), nullptr);  // allocation through Start fails too

    TIMER_INFO *pFreed = *timers.begin();
    EXPECT_EQ(L_TIMER_Release(pFreed), 0);
    EXPECT_EQ(L_TIMER_Release(pFreed), -lsTIMER_ILLEGAL);  // no longer the caller's
    EXPECT_EQ(L_TIMER_Allocate(), pFreed);
}

TEST(Timer, StartZeroZeroOnlySignals) {
    TIMER_INFO *p = L_TIMER_Start(nullptr, 0, 0, S_T);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(L_SEMA_WaitTicks(S_T, 0), 0);
    EXPECT_EQ(L_TIMER_GetRemaining(p), 0u);
    EXPECT_EQ(L_TIMER_Stop(p), -lsTIMER_INACTIVE);
    EXPECT_EQ(L_SEMA_WaitTicks(S_T, 30), -lsTIMEOUT);
}

TEST(Timer, OneShotSignalsOnceAndGoesIdle) {
    TIMER_INFO *p = L_TIMER_Allocate();
    ASSERT_EQ(L_TIMER_Start(p, 10, 0, S_T), p);
    EXPECT_EQ(L_SEMA_WaitTicks(S_T, LONG_WAIT), 0);
    ASSERT_TRUE(bWaitFor([p] { return L_TIMER_Stop(p) == -lsTIMER_INACTIVE; }));
    EXPECT_EQ(L_SEMA_WaitTicks(S_T, 30), -lsTIMEOUT);
}

TEST(Timer, StartZeroWithPeriodSignalsAtOnceThenCycles) {
    TIMER_INFO *p = L_TIMER_Start(nullptr, 0, 10, S_T);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(L_SEMA_WaitTicks(S_T, 0), 0);  // at once
    for (int i = 0; i < 3; ++i) EXPECT_EQ(L_SEMA_WaitTicks(S_T, LONG_WAIT), 0) << i;
    EXPECT_EQ(L_TIMER_Stop(p), 0);
    EXPECT_EQ(L_TIMER_Stop(p), -lsTIMER_INACTIVE);
}

// A waiter slower than its cycling timer finds one stored signal per wait, never a backlog.
TEST(Timer, SlowWaiterGetsOneSignalPerWait) {
    TIMER_INFO *p = L_TIMER_Start(nullptr, 10, 10, S_T);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(40ms);
        EXPECT_EQ(L_SEMA_WaitTicks(S_T, LONG_WAIT), 0) << i;
    }
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(L_TIMER_Stop(p), 0);  // expiries still queued after the stop are dropped
    EXPECT_EQ(L_SEMA_WaitTicks(S_T, 0), 0);
    EXPECT_EQ(L_SEMA_WaitTicks(S_T, 30), -lsTIMEOUT);
}

TEST(Timer, RestartClearsTheSemaphoreAndKeepsItWhenAskedTo) {
    TIMER_INFO *p = L_TIMER_Allocate();
    L_SEMA_Signal(S_T);
    ASSERT_EQ(L_TIMER_Start(p, 1000, 0, S_T), p);
    EXPECT_EQ(L_SEMA_WaitTicks(S_T, 0), -lsTIMEOUT);  // the stored signal was thrown away
    const TICKS tLeft = L_TIMER_GetRemaining(p);
    EXPECT_GT(tLeft, 500u);
    EXPECT_LE(tLeft, 1000u);
    // Restart a running timer, keeping its semaphore (negative number).
    ASSERT_EQ(L_TIMER_Start(p, 10, 0, -1), p);
    EXPECT_EQ(L_SEMA_WaitTicks(S_T, LONG_WAIT), 0);
    EXPECT_EQ(L_SEMA_WaitTicks(S_OTHER, 0), -lsTIMEOUT);
    EXPECT_EQ(L_TIMER_Release(p), 0);
    EXPECT_EQ(L_TIMER_GetRemaining(p), 0u);
}

// A stopped timer keeps the signal already stored; a stop drops expiries not yet delivered.
TEST(Timer, StopKeepsStoredSignal) {
    TIMER_INFO *p = L_TIMER_Start(nullptr, 0, 1000, S_T);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(L_TIMER_Stop(p), 0);
    EXPECT_EQ(L_SEMA_WaitTicks(S_T, 0), 0);
}

TEST(Timer, OnlyTheOwnerMayUseATimer) {
    TaskParams[DUMMYTASK - 1].TParamStartFunction = vAllocateAndIdle;
    ASSERT_EQ(L_TASK_Start(DUMMYTASK), 0);
    ASSERT_TRUE(bWaitFor([] { return g_pTaskTimer.load() != nullptr; }));
    TIMER_INFO *p = g_pTaskTimer;
    EXPECT_EQ(L_TIMER_Start(p, 10, 0, S_T), nullptr);
    EXPECT_EQ(L_TIMER_Stop(p), -lsTIMER_ILLEGAL);
    EXPECT_EQ(L_TIMER_Release(p), -lsTIMER_ILLEGAL);
    EXPECT_EQ(L_TIMER_Stop(nullptr), -lsTIMER_ILLEGAL);
    TIMER_INFO unknown;
    EXPECT_EQ(L_TIMER_Start(&unknown, 10, 0, S_T), nullptr);  // not a timer of the layer
    EXPECT_EQ(L_TIMER_Stop(&unknown), -lsTIMER_ILLEGAL);
    L_SEMA_Signal(CBUGSEMA);
}

TEST(Timer, RecordOutsideThePool) {
    static TIMER_INFO record;
    ASSERT_EQ(L_TIMER_InitTimer(&record, L_TASK_GetID(0)), 0);
    ASSERT_EQ(L_TIMER_Start(&record, 10, 0, S_T), &record);
    EXPECT_EQ(L_SEMA_WaitTicks(S_T, LONG_WAIT), 0);
    ASSERT_EQ(L_TIMER_InitTimer(&record, L_TASK_GetID(0)), 0);  // prepared again in its place
    ASSERT_EQ(L_TIMER_Start(&record, 10, 0, S_T), &record);
    EXPECT_EQ(L_SEMA_WaitTicks(S_T, LONG_WAIT), 0);
    EXPECT_EQ(L_TIMER_InitTimer(L_TIMER_Allocate(), 0), -lsNO_TIMER);  // pool records are not for this
    EXPECT_EQ(L_TIMER_InitTimer(nullptr, 0), -lsNO_TIMER);
}

TEST(Timer, GetElapsedIsAStopwatch) {
    TICKS tStamp = 0;
    L_TIMER_GetElapsed(&tStamp);
    std::this_thread::sleep_for(20ms);
    const TICKS tElapsed = L_TIMER_GetElapsed(&tStamp);
    EXPECT_GE(tElapsed, 20u);
    EXPECT_LT(tElapsed, 10000u);
    TICKS tAhead = tStamp + 5;  // a stamp ahead of the clock wraps, modulo 2^32
    EXPECT_GE(L_TIMER_GetElapsed(&tAhead), 0xFFFFFFFFu - 5u);
    EXPECT_EQ(L_TIMER_GetElapsed(nullptr), 0u);
}

TEST(Timer, DumpListsThePool) {
    L_TIMER_Start(nullptr, 1000, 1000, S_T);
    testing::internal::CaptureStdout();
    L_TIMER_Debug();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("timer information (50 total"), std::string::npos) << out;
    EXPECT_NE(out.find("  00: cycling not queued owner task #70 (MAINTHREAD) semaphore #81 (SEMA_TIMER_NAV) fired 0 queued 0"),
              std::string::npos)
        << out;
}
