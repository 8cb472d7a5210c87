// Resources: nesting per owning task, refusal from other tasks, timed locks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "LSVC/l_ids.h"
#include "LSVC/l_mutex.h"
#include "LSVC/l_task.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Runs a test body as task N: the body is put into the task table's row before the start.
template <TASK N>
struct MutexTestTask {
    static inline std::function<void()> body;
    static inline std::atomic<bool> done{false};
    static void vEntry() {
        body();
        done.store(true);
    }
    static void vStart(std::function<void()> f) {
        body = std::move(f);
        done.store(false);
        TaskParams[N - 1].TParamStartFunction = &vEntry;
        ASSERT_EQ(L_TASK_Start(N), 0);
    }
};

bool bWaitFor(const std::function<bool()> &cond, std::chrono::milliseconds limit = 5000ms) {
    const auto end = Clock::now() + limit;
    while (!cond()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

}  // namespace

TEST(MutexNesting, OwnerNestsAndUnlocksOncePerLock) {
    EXPECT_EQ(L_MUTEX_LockWait(RES_NAV_DATA), 0);
    EXPECT_EQ(L_MUTEX_Lock(RES_NAV_DATA), -lsMUTEX_NESTED);
    EXPECT_EQ(L_MUTEX_LockTime(RES_NAV_DATA, 10), -lsMUTEX_NESTED);
    EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_NAV_DATA), MAINTHREAD);

    EXPECT_EQ(L_MUTEX_Unlock(RES_NAV_DATA), -lsMUTEX_NESTED);
    EXPECT_EQ(L_MUTEX_Unlock(RES_NAV_DATA), -lsMUTEX_NESTED);
    EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_NAV_DATA), MAINTHREAD);
    EXPECT_EQ(L_MUTEX_Unlock(RES_NAV_DATA), 0);
    EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_NAV_DATA), 0);
    EXPECT_EQ(L_MUTEX_Unlock(RES_NAV_DATA), -lsMUTEX_BUSY);
}

TEST(MutexNesting, ServiceThreadsCountAsOneOwner) {
    ASSERT_EQ(L_MUTEX_LockWait(RES_LOG), 0);
    ERC eOther = 0;
    std::thread([&] { eOther = L_MUTEX_Lock(RES_LOG); }).join();
    EXPECT_EQ(eOther, -lsMUTEX_NESTED);
    EXPECT_EQ(L_MUTEX_Unlock(RES_LOG), -lsMUTEX_NESTED);
    EXPECT_EQ(L_MUTEX_Unlock(RES_LOG), 0);
}

TEST(MutexNumbers, InvalidResourceIsRefused) {
    for (MUTEX sMutex : {0, -1, nres + 1}) {
        SCOPED_TRACE(sMutex);
        EXPECT_EQ(L_MUTEX_LockWait(sMutex), -lsMUTEX_INVALID);
        EXPECT_EQ(L_MUTEX_Lock(sMutex), -lsMUTEX_INVALID);
        EXPECT_EQ(L_MUTEX_LockTime(sMutex, 1), -lsMUTEX_INVALID);
        EXPECT_EQ(L_MUTEX_Unlock(sMutex), -lsMUTEX_INVALID);
        EXPECT_EQ(L_MUTEX_GetOwnerTaskID(sMutex), -lsMUTEX_INVALID);
    }
    EXPECT_EQ(L_MUTEX_Lock(nres), 0);
    EXPECT_EQ(L_MUTEX_Unlock(nres), 0);
}

// Another task holds the resource: refusal at once, a timed lock that runs out, an unlock that
// changes nothing, and a blocking lock that gets it when the holder lets go.
TEST(MutexContention, HeldByAnotherTask) {
    static std::atomic<bool> s_bRelease{false};
    MutexTestTask<NAVTASK>::vStart([] {
        EXPECT_EQ(L_MUTEX_LockWait(RES_NAV_DATA), 0);
        EXPECT_EQ(L_MUTEX_LockWait(RES_NAV_DATA), -lsMUTEX_NESTED);
        ASSERT_TRUE(bWaitFor([] { return s_bRelease.load(); }));
        EXPECT_EQ(L_MUTEX_Unlock(RES_NAV_DATA), -lsMUTEX_NESTED);
        std::this_thread::sleep_for(10ms);  // the main thread is (most likely) blocked by now
        EXPECT_EQ(L_MUTEX_Unlock(RES_NAV_DATA), 0);
    });
    ASSERT_TRUE(bWaitFor([] { return L_MUTEX_GetOwnerTaskID(RES_NAV_DATA) == NAVTASK; }));

    EXPECT_EQ(L_MUTEX_Lock(RES_NAV_DATA), -lsMUTEX_BUSY);
    const auto t0 = Clock::now();
    EXPECT_EQ(L_MUTEX_LockTime(RES_NAV_DATA, 100), -lsMUTEX_BUSY);
    EXPECT_GE(Clock::now() - t0, 100ms);
    EXPECT_EQ(L_MUTEX_Unlock(RES_NAV_DATA), -lsMUTEX_BUSY);
    EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_NAV_DATA), NAVTASK);

    s_bRelease.store(true);
    EXPECT_EQ(L_MUTEX_LockWait(RES_NAV_DATA), 0);
    EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_NAV_DATA), MAINTHREAD);
    EXPECT_EQ(L_MUTEX_Unlock(RES_NAV_DATA), 0);
    EXPECT_TRUE(bWaitFor([] { return MutexTestTask<NAVTASK>::done.load(); }));
}

TEST(MutexContention, TimedLockGetsResourceReleasedInTime) {
    static std::atomic<bool> s_bRelease{false};
    MutexTestTask<ALARMTASK>::vStart([] {
        EXPECT_EQ(L_MUTEX_LockWait(RES_ALARM), 0);
        ASSERT_TRUE(bWaitFor([] { return s_bRelease.load(); }));
        EXPECT_EQ(L_MUTEX_Unlock(RES_ALARM), 0);
    });
    ASSERT_TRUE(bWaitFor([] { return L_MUTEX_GetOwnerTaskID(RES_ALARM) == ALARMTASK; }));
    s_bRelease.store(true);
    EXPECT_EQ(L_MUTEX_LockTime(RES_ALARM, 5000), 0);
    EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_ALARM), MAINTHREAD);
    EXPECT_EQ(L_MUTEX_Unlock(RES_ALARM), 0);
    EXPECT_TRUE(bWaitFor([] { return MutexTestTask<ALARMTASK>::done.load(); }));
}

// Many tasks and threads hammering one resource: the holder is alone inside.
TEST(MutexContention, ExcludesOtherTasks) {
    static std::atomic<int> s_iInside{0};
    static std::atomic<bool> s_bOverlap{false};
    static auto vWork = [] {
        for (int i = 0; i < 500; ++i) {
            ASSERT_EQ(L_MUTEX_LockWait(RES_DATABASE), 0);
            if (s_iInside.fetch_add(1) != 0) s_bOverlap.store(true);
            s_iInside.fetch_sub(1);
            ASSERT_EQ(L_MUTEX_Unlock(RES_DATABASE), 0);
        }
    };
    MutexTestTask<NAVTASK>::vStart(vWork);
    MutexTestTask<ALARMTASK>::vStart(vWork);
    vWork();
    EXPECT_TRUE(bWaitFor([] { return MutexTestTask<NAVTASK>::done.load() && MutexTestTask<ALARMTASK>::done.load(); }));
    EXPECT_FALSE(s_bOverlap.load());
    EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_DATABASE), 0);
}

TEST(MutexFileSystem, EveryIndexTakesTheFileResource) {
    EXPECT_EQ(FS_X_OS_Init(), 0);
    EXPECT_EQ(FS_X_OS_Lock(0), 0);
    EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_FS_FOP), MAINTHREAD);
    EXPECT_EQ(FS_X_OS_Lock(7), 0);  // nested, still "taken"
    EXPECT_EQ(FS_X_OS_Unlock(7), 0);
    EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_FS_FOP), MAINTHREAD);
    EXPECT_EQ(FS_X_OS_Unlock(0), 0);
    EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_FS_FOP), 0);
    EXPECT_EQ(FS_X_OS_GetDate(), 0u);
    EXPECT_EQ(FS_X_OS_GetTime(), 0u);
    EXPECT_EQ(FS_X_OS_Exit(), 0);
}

TEST(MutexDebug, DumpShowsOwnerAndNesting) {
    ASSERT_EQ(L_MUTEX_LockWait(RES_NAV_DATA), 0);
    ASSERT_EQ(L_MUTEX_LockWait(RES_NAV_DATA), -lsMUTEX_NESTED);
    testing::internal::CaptureStdout();
    L_MUTEX_Debug();
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_NE(text.find("mutex information (104 total)"), std::string::npos);
    EXPECT_NE(text.find("  01 RES_DATABASE: task #0 () nest 0 mutex.lock 0"), std::string::npos);
    EXPECT_NE(text.find("  09 RES_NAV_DATA: task #70 (MAINTHREAD) nest 2 mutex.lock 1"), std::string::npos);
    EXPECT_NE(text.find("  104 RES_TNW_OVIMAGE: task #0 () nest 0"), std::string::npos);
    L_MUTEX_Unlock(RES_NAV_DATA);
    L_MUTEX_Unlock(RES_NAV_DATA);
}
