// The clock, deadlines, timer settings and the free-running tick.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LSVC/l_clock.h"
#include "core/h_tick.h"

TEST(Tick, ElapsedTimeSurvivesOneWrap) {
    struct {
        U32 u32Start, u32End, u32Elapsed;
    } const cases[] = {
        {0xFFFFFFF0u, 0x10u, 32u},
        {5u, 5u, 0u},
        {100u, 250u, 150u},
        {0u, 0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (const auto &c : cases) EXPECT_EQ(H_TICK_u32ElapsedTime(c.u32Start, c.u32End), c.u32Elapsed) << c.u32Start;
}

TEST(Tick, CountersAdvanceTogether) {
    const U32 u32Ms = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    const U32 u32Fine = H_TICK_u32ReadFreeRunningTimer();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const U32 u32DeltaMs = H_TICK_u32ElapsedTime(u32Ms, H_TICK_u32ReadFreeRunningTimerInSystemTicks());
    const U32 u32DeltaFine = H_TICK_u32ElapsedTime(u32Fine, H_TICK_u32ReadFreeRunningTimer());
    EXPECT_GE(u32DeltaMs, 20u);
    EXPECT_GE(u32DeltaFine, 100u);  // 200 us units
    EXPECT_NEAR(static_cast<double>(u32DeltaFine), u32DeltaMs * 5.0, 10.0 + u32DeltaMs * 0.5);
}

TEST(Clock, TimerSettingsInMillisecondsRoundTrip) {
    struct itimerspec its {};
    L_CLOCK_StoreTimerspec(&its, 1500, 20);
    EXPECT_EQ(its.it_value.tv_sec, 1);
    EXPECT_EQ(its.it_value.tv_nsec, 500000000L);
    EXPECT_EQ(its.it_interval.tv_sec, 0);
    EXPECT_EQ(its.it_interval.tv_nsec, 20000000L);
    EXPECT_EQ(L_CLOCK_ScanTimerspec(&its), 1500u);
    struct {
        long lNs;
        TICKS tMs;
    } const rounding[] = {{1499999, 1}, {1500000, 2}, {400000, 0}, {999999999, 1000}};
    for (const auto &r : rounding) {
        its.it_value.tv_sec = 0;
        its.it_value.tv_nsec = r.lNs;
        EXPECT_EQ(L_CLOCK_ScanTimerspec(&its), r.tMs) << r.lNs;
    }
}

TEST(Clock, DeadlinesAreNormalisedAndAhead) {
    for (TICKS t : {0u, 1u, 999u, 1001u, 123456u}) {
        struct timespec now, deadline;
        clock_gettime(CLOCK_MONOTONIC, &now);
        L_CLOCK_PrepTimeoutTicks(&deadline, t);
        ASSERT_GE(deadline.tv_nsec, 0);
        ASSERT_LT(deadline.tv_nsec, 1000000000L);
        const long long llAheadNs = (deadline.tv_sec - now.tv_sec) * 1000000000LL + (deadline.tv_nsec - now.tv_nsec);
        EXPECT_GE(llAheadNs, static_cast<long long>(t) * 1000000LL) << t;
        EXPECT_LT(llAheadNs, static_cast<long long>(t) * 1000000LL + 1000000000LL) << t;
    }
    struct timespec now, deadline;
    clock_gettime(CLOCK_MONOTONIC, &now);
    L_CLOCK_PrepTimeoutSeconds(&deadline, 3);
    EXPECT_GE(deadline.tv_sec - now.tv_sec, 2);
    EXPECT_LE(deadline.tv_sec - now.tv_sec, 4);
}

TEST(Clock, SleepLastsAtLeastItsTime) {
    const U64 u64Before = L_CLOCK_qwGetTimeInMicros();
    L_CLOCK_Sleep(15);
    EXPECT_GE(L_CLOCK_qwGetTimeInMicros() - u64Before, 15000u);
    EXPECT_LE(L_CLOCK_qwGetTimeInNans() / 1000000u, L_CLOCK_qwGetTimeInMillis());
}
