// Tasks over POSIX threads: the task table, the run-time records, start, termination, the
// thread-to-task mapping and the run-time accounting.
#include "LSVC/l_task.h"

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

#include "LSVC/l_clock.h"
#include "LSVC/l_log.h"
#include "LSVC/l_names.h"
#include "LSVC/l_task_entries.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define L_TASK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define L_TASK_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define L_TASK_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define L_TASK_TSAN 1
#endif
#endif

#ifdef L_TASK_TSAN
// A row keeps its last thread joinable after the thread has ended, until the row is started
// again: that start joins it before it hands the stack to the new thread. Such an ended,
// not yet joined task thread is intended, not a leak.
extern "C" const char *__tsan_default_suppressions() { return "thread:L_TASK_Start\n"; }
#endif

TASK_PARAM TaskParams[ntasks] = {
#define LSVC_TASK(num, name, stack, prio, entry, startedby) {stack, prio, entry},
#include "LSVC/l_tasks.def"
#undef LSVC_TASK
};

BOOLEAN task_disabled[ntasks] = {};

// Task 1's entry: nothing to do.
void rtxcbug(void) {}

namespace {
// The table's stack sizes are for the 32-bit board; here each task gets at least this much.
#ifdef L_TASK_SANITIZED
constexpr size_t MIN_TASK_STACK = 1024 * 1024;
#else
constexpr size_t MIN_TASK_STACK = 256 * 1024;
#endif
constexpr size_t STACK_EXTRA = 16384;

struct TASK_INFO {
    TASK_PARAM TaskParam{};                    // copy of the row (entry refreshed at each start)
    std::atomic<S32> s32SchedPriority{0};      // the mapped scheduling priority
    std::atomic<pthread_t> ThreadID{0};        // 0 while the task does not run
    pthread_mutex_t TaskMutex;
    pthread_condattr_t TaskCondAttr;
    pthread_cond_t TaskCond;
    void *TaskStackPtr = nullptr;              // usable stack, above a guard page; kept for later starts
    size_t TaskStackSize = 0;
    // Guarded by KickOffMutex: the last thread created for the row, joined before the next start
    // so that two threads never share the stack; a start in progress; the new thread's hand-over.
    pthread_t Thread{};
    bool bJoinable = false;
    bool bStarting = false;
    bool bKickedOff = false;
    std::atomic<S32> active_count{0};
    std::atomic<U64> activ_time{0};            // microseconds since start
    std::atomic<U64> accum_time{0};            // microseconds
};

TASK_INFO s_tasks[ntasks + 1];  // record n-1 for task n; record 70 is the main thread's

pthread_mutex_t KickOffMutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t KickOffCond = PTHREAD_COND_INITIALIZER;

// The task number of the calling thread as set when its task thread began (0 for other threads);
// still known after L_TASK_Terminate has cleared ThreadID.
thread_local TASK t_sTask = 0;

std::once_flag s_tableOnce;

inline TASK_INFO &rec(TASK sTask) { return s_tasks[sTask - 1]; }

S32 s32MapPriority(PRIORITY p) {
    S32 s = 100 - static_cast<S32>(p);
    const int nMax = sched_get_priority_max(SCHED_OTHER);
    const int nMin = sched_get_priority_min(SCHED_OTHER);
    if (s <= 0 || nMax <= 0) {
        s = 0;
    } else {
        if (s >= nMax) s = nMax - 1;
        if (s < nMin) s = nMin;
    }
    return s;
}

void vOpenActivation(TASK_INFO &ti) {
    ti.activ_time.store(L_CLOCK_qwGetTimeInMicros(), std::memory_order_relaxed);
    ti.active_count.fetch_add(1, std::memory_order_relaxed);
}

void vCloseActivation(TASK_INFO &ti) {
    const U64 u64Now = L_CLOCK_qwGetTimeInMicros();
    const U64 u64Then = ti.activ_time.load(std::memory_order_relaxed);
    if (u64Now > u64Then) ti.accum_time.fetch_add(u64Now - u64Then, std::memory_order_relaxed);
    ti.active_count.fetch_sub(1, std::memory_order_relaxed);
}

// Leaves the record in order however the thread ends: the entry returns, or the thread is
// cancelled (L_TASK_Terminate by another task) or ends itself; cancellation and pthread_exit
// unwind the task's frames, so this runs last.
struct TASK_EXIT {
    TASK_INFO &ti;
    ~TASK_EXIT() {
        if (ti.active_count.load(std::memory_order_relaxed) > 0) vCloseActivation(ti);
        ti.active_count.store(0, std::memory_order_relaxed);
        pthread_t self = pthread_self();
        ti.ThreadID.compare_exchange_strong(self, 0, std::memory_order_acq_rel);
    }
};

void vCreateTable() {
    pthread_mutexattr_t mattr;
    pthread_mutexattr_init(&mattr);
    pthread_mutexattr_settype(&mattr, PTHREAD_MUTEX_RECURSIVE);
    for (TASK t = 1; t <= ntasks + 1; ++t) {
        TASK_INFO &ti = rec(t);
        if (t <= ntasks) {
            ti.TaskParam = TaskParams[t - 1];
            ti.s32SchedPriority.store(s32MapPriority(ti.TaskParam.TParamPriority), std::memory_order_relaxed);
        }
        pthread_mutex_init(&ti.TaskMutex, &mattr);
        pthread_condattr_init(&ti.TaskCondAttr);
        pthread_condattr_setclock(&ti.TaskCondAttr, CLOCK_MONOTONIC);
        pthread_cond_init(&ti.TaskCond, &ti.TaskCondAttr);
    }
    pthread_mutexattr_destroy(&mattr);
    TASK_INFO &main = rec(MAINTHREAD);
    main.ThreadID.store(pthread_self(), std::memory_order_release);
    vOpenActivation(main);
}

inline void vEnsureTable() { std::call_once(s_tableOnce, vCreateTable); }

inline bool bRuns(const TASK_INFO &ti) { return ti.ThreadID.load(std::memory_order_acquire) != 0; }

// The task-internal operations apply while the task runs, and always on the task's own thread.
inline bool bApplies(TASK sTask) { return t_sTask == sTask || bRuns(rec(sTask)); }

// Resolves 0 to the caller; 0 when the number is outside 1..70.
TASK sResolve(TASK sTask) {
    vEnsureTable();
    if (sTask == 0) return L_TASK_GetID(0);
    if (sTask < 1 || sTask > ntasks + 1) return 0;
    return sTask;
}

// Holds KickOffMutex; unlocks it also when the holding thread is ended by L_TASK_Terminate.
struct KICKOFF_LOCK {
    KICKOFF_LOCK() { pthread_mutex_lock(&KickOffMutex); }
    ~KICKOFF_LOCK() { pthread_mutex_unlock(&KickOffMutex); }
    KICKOFF_LOCK(const KICKOFF_LOCK &) = delete;
    KICKOFF_LOCK &operator=(const KICKOFF_LOCK &) = delete;
};

void *pvTaskThread(void *pvArg) {
    const TASK sTask = static_cast<TASK>(reinterpret_cast<intptr_t>(pvArg));
    TASK_INFO &ti = rec(sTask);
    t_sTask = sTask;
    ti.ThreadID.store(pthread_self(), std::memory_order_release);
    vOpenActivation(ti);
    const struct sched_param sp {};
    pthread_setschedparam(pthread_self(), SCHED_OTHER, &sp);
    const TASK_ENTRY pfEntry = ti.TaskParam.TParamStartFunction;
    pthread_mutex_lock(&KickOffMutex);
    ti.bKickedOff = true;
    pthread_cond_broadcast(&KickOffCond);
    pthread_mutex_unlock(&KickOffMutex);

    TASK_EXIT exitGuard{ti};
    if (pfEntry != nullptr) pfEntry();
    return nullptr;
}

// The stack of a task: allocated once, with an inaccessible guard page below it.
ERC s32EnsureStack(TASK_INFO &ti) {
    if (ti.TaskStackPtr != nullptr) return 0;
    const size_t nPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    size_t nSize = std::max(static_cast<size_t>(ti.TaskParam.TParamStackSize) + STACK_EXTRA, MIN_TASK_STACK);
    nSize = (nSize + nPage - 1) / nPage * nPage;
    void *pv = mmap(nullptr, nSize + nPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (pv == MAP_FAILED) return -lsTASK_MEMORY;
    mprotect(pv, nPage, PROT_NONE);
    ti.TaskStackPtr = static_cast<char *>(pv) + nPage;
    ti.TaskStackSize = nSize;
    return 0;
}

int nMutexLockState(pthread_mutex_t *pMutex) {
    if (pthread_mutex_trylock(pMutex) != 0) return 1;
    pthread_mutex_unlock(pMutex);
    return 0;
}
}  // namespace

ERC L_TASK_Start(TASK sTask) {
    vEnsureTable();
    if (sTask == 0) sTask = L_TASK_GetID(0);
    if (sTask < 1 || sTask > ntasks + 1) return -lsTASK_INVALID;
    if (sTask == MAINTHREAD) {
        log_me("task start %d (%s): not a task row", sTask, get_task_name(sTask));
        return -lsTASK_START;
    }
    if (task_disabled[sTask - 1]) return 0;

    TASK_INFO &ti = rec(sTask);
    KICKOFF_LOCK lock;
    if (ti.bStarting || bRuns(ti)) {
        log_me("task start %d (%s): already running", sTask, get_task_name(sTask));
        return -lsTASK_START;
    }
    // From here on other starts of the row are refused, also while the lock is let go below.
    ti.bStarting = true;
    struct STARTING_GUARD {
        TASK_INFO &ti;
        ~STARTING_GUARD() { ti.bStarting = false; }
    } starting{ti};

    if (ti.bJoinable) {
        // The previous thread has ended or is ending; wait until it is off the stack. Without the
        // lock, since a thread that is being unwound may still need it.
        struct JOIN_GUARD {
            TASK_INFO &ti;
            const pthread_t old;
            bool bJoined = false;
            ~JOIN_GUARD() {
                pthread_mutex_lock(&KickOffMutex);
                if (!bJoined) ti.bJoinable = true;  // the caller was ended during the join
            }
        };
        ti.bJoinable = false;
        pthread_mutex_unlock(&KickOffMutex);
        JOIN_GUARD join{ti, ti.Thread};
        pthread_join(join.old, nullptr);
        join.bJoined = true;
    }
    ti.TaskParam.TParamStartFunction = TaskParams[sTask - 1].TParamStartFunction;
    if (ti.TaskStackPtr == nullptr) ti.TaskParam.TParamStackSize = TaskParams[sTask - 1].TParamStackSize;
    if (s32EnsureStack(ti) != 0) return -lsTASK_MEMORY;

    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return -lsTASK_PARAMS;
    struct sched_param sp {};
    sp.sched_priority = 0;  // the normal class on this host, whatever the stored priority
    if (pthread_attr_setstack(&attr, ti.TaskStackPtr, ti.TaskStackSize) != 0 ||
        pthread_attr_setinheritsched(&attr, PTHREAD_EXPLICIT_SCHED) != 0 ||
        pthread_attr_setschedpolicy(&attr, SCHED_OTHER) != 0 || pthread_attr_setschedparam(&attr, &sp) != 0) {
        pthread_attr_destroy(&attr);
        return -lsTASK_PARAMS;
    }
    ti.bKickedOff = false;
    pthread_t thread;
    const int nResult = pthread_create(&thread, &attr, pvTaskThread, reinterpret_cast<void *>(static_cast<intptr_t>(sTask)));
    pthread_attr_destroy(&attr);
    if (nResult != 0) return -lsTASK_START;
    ti.Thread = thread;
    ti.bJoinable = true;

    L_TASK_Deactivate();
    while (!ti.bKickedOff) pthread_cond_wait(&KickOffCond, &KickOffMutex);
    L_TASK_Activate();
    return 0;
}

ERC L_TASK_Terminate(TASK sTask) {
    vEnsureTable();
    if (sTask == 0) sTask = L_TASK_GetID(0);
    if (sTask < 1 || sTask > ntasks) return -lsTASK_INVALID;
    TASK_INFO &ti = rec(sTask);

    if (t_sTask == sTask) {
        // The caller ends itself; its frames unwind, so nothing of the layer stays held.
        ti.ThreadID.store(0, std::memory_order_release);
        pthread_exit(nullptr);
    }

    // Another task is ended by cancellation, taken at its next blocking call (a wait of the task
    // layer, a sleep, a read, ...), never in the middle of other work: ending a thread from a
    // signal handler could leave the allocator's or another lock held for ever. The thread's
    // frames unwind, so the locks of the layer that it holds are released on the way.
    KICKOFF_LOCK lock;
    const pthread_t thread = ti.ThreadID.exchange(0, std::memory_order_acq_rel);
    if (thread != 0 && ti.bJoinable) pthread_cancel(ti.Thread);
    return 0;
}

TASK L_TASK_GetID(pthread_t thread) {
    vEnsureTable();
    if (thread == 0) thread = pthread_self();
    for (TASK t = 1; t <= ntasks + 1; ++t) {
        const pthread_t id = rec(t).ThreadID.load(std::memory_order_acquire);
        if (id != 0 && pthread_equal(id, thread)) return t;
    }
    return MAINTHREAD;
}

S32 L_TASK_GetPriority(TASK sTask) {
    sTask = sResolve(sTask);
    if (sTask == 0) return -lsTASK_INVALID;
    return 100 - rec(sTask).s32SchedPriority.load(std::memory_order_relaxed);
}

ERC L_TASK_SetPriority(TASK sTask, PRIORITY sPriority) {
    sTask = sResolve(sTask);
    if (sTask == 0) return -lsTASK_INVALID;
    TASK_INFO &ti = rec(sTask);
    if (sPriority != 0) ti.s32SchedPriority.store(s32MapPriority(sPriority), std::memory_order_relaxed);

    // Threads stay in the normal class on this host: re-apply SCHED_OTHER 0 to a running thread.
    const struct sched_param sp {};
    if (sTask == MAINTHREAD) {
        return pthread_setschedparam(ti.ThreadID.load(std::memory_order_acquire), SCHED_OTHER, &sp) == 0 ? 0 : -lsTASK_PARAMS;
    }
    if (t_sTask == sTask) return pthread_setschedparam(pthread_self(), SCHED_OTHER, &sp) == 0 ? 0 : -lsTASK_PARAMS;
    KICKOFF_LOCK lock;
    if (!bRuns(ti) || !ti.bJoinable) return 0;
    return pthread_setschedparam(ti.Thread, SCHED_OTHER, &sp) == 0 ? 0 : -lsTASK_PARAMS;
}

ERC L_TASK_LockMutex(TASK sTask) {
    sTask = sResolve(sTask);
    if (sTask == 0) return -lsTASK_INVALID;
    if (bApplies(sTask)) pthread_mutex_lock(&rec(sTask).TaskMutex);
    return 0;
}

ERC L_TASK_UnlockMutex(TASK sTask) {
    sTask = sResolve(sTask);
    if (sTask == 0) return -lsTASK_INVALID;
    if (bApplies(sTask)) pthread_mutex_unlock(&rec(sTask).TaskMutex);
    return 0;
}

ERC L_TASK_SignalConditional(TASK sTask) {
    sTask = sResolve(sTask);
    if (sTask == 0) return -lsTASK_INVALID;
    TASK_INFO &ti = rec(sTask);
    // Every thread that is no task sleeps on record 70, so wake them all; each checks its own list.
    pthread_mutex_lock(&ti.TaskMutex);
    pthread_cond_broadcast(&ti.TaskCond);
    pthread_mutex_unlock(&ti.TaskMutex);
    return 0;
}

ERC L_TASK_WaitConditional(TASK sTask) {
    sTask = sResolve(sTask);
    if (sTask == 0) return -lsTASK_INVALID;
    if (bApplies(sTask)) pthread_cond_wait(&rec(sTask).TaskCond, &rec(sTask).TaskMutex);
    return 0;
}

ERC L_TASK_WaitConditionalTimed(TASK sTask, const struct timespec *pDeadline) {
    sTask = sResolve(sTask);
    if (sTask == 0) return -lsTASK_INVALID;
    if (!bApplies(sTask)) return 0;
    if (pDeadline == nullptr) {
        pthread_cond_wait(&rec(sTask).TaskCond, &rec(sTask).TaskMutex);
        return 0;
    }
    return pthread_cond_timedwait(&rec(sTask).TaskCond, &rec(sTask).TaskMutex, pDeadline) == ETIMEDOUT ? -lsTIMEOUT : 0;
}

void L_TASK_Activate(void) { vOpenActivation(rec(L_TASK_GetID(0))); }

void L_TASK_Deactivate(void) { vCloseActivation(rec(L_TASK_GetID(0))); }

void L_TASK_Debug(void) {
    vEnsureTable();
    const U64 u64Run = L_CLOCK_qwGetTimeInMicros();
    U64 u64Total = 0;
    for (TASK t = 1; t <= ntasks + 1; ++t) u64Total += rec(t).accum_time.load(std::memory_order_relaxed);
    log_me("run time %d.%06d accumulated time %d.%06d", static_cast<int>(u64Run / 1000000), static_cast<int>(u64Run % 1000000),
           static_cast<int>(u64Total / 1000000), static_cast<int>(u64Total % 1000000));
    log_me("task information (%d total)", ntasks + 1);
    for (TASK t = 1; t <= ntasks + 1; ++t) {
        TASK_INFO &ti = rec(t);
        const U64 u64Accum = ti.accum_time.load(std::memory_order_relaxed);
        const int nShare = u64Run > 0 ? static_cast<int>(u64Accum * 100 / u64Run) : 0;
        log_me("  %02d %s: active %d time (%d%%) %d.%06d priority %d pthread ID #%lu mutex.lock %d", t, get_task_name(t),
               ti.active_count.load(std::memory_order_relaxed), nShare, static_cast<int>(u64Accum / 1000000),
               static_cast<int>(u64Accum % 1000000), ti.s32SchedPriority.load(std::memory_order_relaxed),
               static_cast<unsigned long>(ti.ThreadID.load(std::memory_order_relaxed)), nMutexLockState(&ti.TaskMutex));
    }
}

void show_linux_priority(const char *pcName) {
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        log_me("sched priorities min %d max %d", sched_get_priority_min(SCHED_FIFO), sched_get_priority_max(SCHED_FIFO));
    });
    int nPolicy = 0;
    struct sched_param sp {};
    if (pthread_getschedparam(pthread_self(), &nPolicy, &sp) != 0) {
        log_me("could not get priority for \"%s\"", pcName);
        return;
    }
    log_me("priority for \"%s\" is %d policy %d", pcName, sp.sched_priority, nPolicy);
}
