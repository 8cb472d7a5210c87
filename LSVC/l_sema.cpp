// Event semaphores: a stored signal with its time stamp, and at most one waiting task.
//
// Lock order: semaphore mutexes (ascending numbers) before the waiting task's mutex. A waiter
// checks the DONE bits while it holds only its task mutex; a signaller sets DONE under the
// semaphore mutex and then takes the task mutex to wake it, so no wake-up is lost.
#include "LSVC/l_sema.h"

#include <pthread.h>

#include <array>
#include <atomic>

#include "LSVC/l_clock.h"
#include "LSVC/l_log.h"
#include "LSVC/l_names.h"
#include "LSVC/l_task.h"

namespace {
constexpr U8 SEMA_WAITING = 0x01;
constexpr U8 SEMA_DONE = 0x02;

struct SEMA_INFO {
    // Changed only under SemaMutex; atomic so that the waiter and the dump may read them without.
    std::atomic<U8> u8SemaState{0};
    std::atomic<TASK> WaitingTaskID{0};
    std::atomic<U64> u64FireTimestamp{0};
    pthread_mutex_t SemaMutex = PTHREAD_MUTEX_INITIALIZER;
};

SEMA_INFO s_semas[nsemas + 1];

inline bool bValid(SEMA s) { return s >= 1 && s <= nsemas; }

// The distinct valid numbers of a list, in ascending order (the locking order).
struct SEMA_SET {
    std::array<SEMA, nsemas> aNumbers;
    int nCount = 0;
};

bool bCollect(const SEMA *pList, SEMA_SET &set) {
    if (pList == nullptr) return false;
    std::array<bool, nsemas + 1> aIn{};
    for (const SEMA *p = pList; *p != 0; ++p) {
        if (bValid(*p)) aIn[static_cast<size_t>(*p)] = true;
    }
    set.nCount = 0;
    for (SEMA s = 1; s <= nsemas; ++s) {
        if (aIn[static_cast<size_t>(s)]) set.aNumbers[static_cast<size_t>(set.nCount++)] = s;
    }
    return set.nCount > 0;
}

void vLockAll(const SEMA_SET &set) {
    for (int i = 0; i < set.nCount; ++i) pthread_mutex_lock(&s_semas[set.aNumbers[static_cast<size_t>(i)]].SemaMutex);
}

void vUnlockAll(const SEMA_SET &set) {
    for (int i = set.nCount - 1; i >= 0; --i) pthread_mutex_unlock(&s_semas[set.aNumbers[static_cast<size_t>(i)]].SemaMutex);
}

bool bAnyDone(const SEMA_SET &set) {
    for (int i = 0; i < set.nCount; ++i) {
        if (s_semas[set.aNumbers[static_cast<size_t>(i)]].u8SemaState.load(std::memory_order_acquire) & SEMA_DONE) return true;
    }
    return false;
}

void vClearWaiting(const SEMA_SET &set) {
    for (int i = 0; i < set.nCount; ++i) {
        SEMA_INFO &si = s_semas[set.aNumbers[static_cast<size_t>(i)]];
        si.u8SemaState.fetch_and(static_cast<U8>(~SEMA_WAITING), std::memory_order_acq_rel);
        si.WaitingTaskID.store(0, std::memory_order_relaxed);
    }
}

// Leaves the semaphores and the task mutex in order should the waiting thread be ended while it
// sleeps (L_TASK_Terminate unwinds it): a later start of the task must find them free.
struct WAIT_GUARD {
    const SEMA_SET &set;
    TASK sTask;
    bool bTaskLocked = false;
    bool bMarked = false;
    ~WAIT_GUARD() {
        if (bTaskLocked) L_TASK_UnlockMutex(sTask);
        if (bMarked) {
            vLockAll(set);
            vClearWaiting(set);
            vUnlockAll(set);
        }
    }
};

// The wait shared by all waits: pDeadline NULL waits without limit.
S32 s32WaitList(const SEMA *pList, const struct timespec *pDeadline) {
    SEMA_SET set;
    if (!bCollect(pList, set)) return -lsSEMA_INVALID;
    const TASK sCaller = L_TASK_GetID(0);

    vLockAll(set);
    for (int i = 0; i < set.nCount; ++i) {
        if (s_semas[set.aNumbers[static_cast<size_t>(i)]].u8SemaState.load(std::memory_order_relaxed) & SEMA_WAITING) {
            vUnlockAll(set);
            return -lsSEMA_WAIT_CONFLICT;
        }
    }
    WAIT_GUARD guard{set, sCaller};
    for (int i = 0; i < set.nCount; ++i) {
        SEMA_INFO &si = s_semas[set.aNumbers[static_cast<size_t>(i)]];
        si.WaitingTaskID.store(sCaller, std::memory_order_relaxed);
        si.u8SemaState.fetch_or(SEMA_WAITING, std::memory_order_acq_rel);
    }
    guard.bMarked = true;
    L_TASK_LockMutex(sCaller);
    guard.bTaskLocked = true;
    vUnlockAll(set);

    bool bTimedOut = false;
    L_TASK_Deactivate();
    while (!bAnyDone(set) && !bTimedOut) {
        if (pDeadline != nullptr) {
            bTimedOut = L_TASK_WaitConditionalTimed(sCaller, pDeadline) == -lsTIMEOUT;
        } else {
            L_TASK_WaitConditional(sCaller);
        }
    }
    L_TASK_Activate();

    guard.bTaskLocked = false;
    L_TASK_UnlockMutex(sCaller);
    vLockAll(set);

    // The oldest stored signal wins; on equal stamps the earlier in the caller's list. A signal
    // that arrived just as the deadline passed is taken rather than left for the next wait.
    S32 s32Result = -lsTIMEOUT;
    U64 u64Oldest = 0;
    for (const SEMA *p = pList; *p != 0; ++p) {
        if (!bValid(*p)) continue;
        const SEMA_INFO &si = s_semas[*p];
        if (!(si.u8SemaState.load(std::memory_order_relaxed) & SEMA_DONE)) continue;
        const U64 u64Stamp = si.u64FireTimestamp.load(std::memory_order_relaxed);
        if (s32Result < 0 || u64Stamp < u64Oldest) {
            s32Result = *p;
            u64Oldest = u64Stamp;
        }
    }
    if (s32Result > 0) s_semas[s32Result].u8SemaState.fetch_and(static_cast<U8>(~SEMA_DONE), std::memory_order_acq_rel);

    vClearWaiting(set);
    guard.bMarked = false;
    vUnlockAll(set);
    return s32Result;
}

ERC s32WaitOne(SEMA sSema, const struct timespec *pDeadline) {
    if (!bValid(sSema)) return -lsSEMA_INVALID;
    const SEMA aList[2] = {sSema, 0};
    const S32 s32Result = s32WaitList(aList, pDeadline);
    return s32Result > 0 ? 0 : s32Result;
}

// Stores a signal with the given stamp. Caller holds no semaphore mutex.
ERC s32SignalStamped(SEMA sSema, U64 u64Stamp) {
    SEMA_INFO &si = s_semas[sSema];
    pthread_mutex_lock(&si.SemaMutex);
    const U8 u8State = si.u8SemaState.load(std::memory_order_relaxed);
    if (u8State & SEMA_DONE) {
        pthread_mutex_unlock(&si.SemaMutex);
        return -lsSEMA_OVERRUN;
    }
    si.u64FireTimestamp.store(u64Stamp, std::memory_order_relaxed);
    si.u8SemaState.fetch_or(SEMA_DONE, std::memory_order_acq_rel);
    if (u8State & SEMA_WAITING) L_TASK_SignalConditional(si.WaitingTaskID.load(std::memory_order_relaxed));
    pthread_mutex_unlock(&si.SemaMutex);
    return 0;
}

bool bAnyValid(const SEMA *pList) {
    if (pList == nullptr) return false;
    for (const SEMA *p = pList; *p != 0; ++p) {
        if (bValid(*p)) return true;
    }
    return false;
}

int nMutexLockState(pthread_mutex_t *pMutex) {
    if (pthread_mutex_trylock(pMutex) != 0) return 1;
    pthread_mutex_unlock(pMutex);
    return 0;
}
}  // namespace

ERC L_SEMA_Signal(SEMA sSema) {
    if (!bValid(sSema)) return -lsSEMA_INVALID;
    return s32SignalStamped(sSema, L_CLOCK_qwGetTimeInNans());
}

ERC L_SEMA_SignalMultiple(const SEMA *pList) {
    if (!bAnyValid(pList)) return -lsSEMA_INVALID;
    const U64 u64Stamp = L_CLOCK_qwGetTimeInNans();
    for (const SEMA *p = pList; *p != 0; ++p) {
        if (bValid(*p)) (void)s32SignalStamped(*p, u64Stamp);
    }
    return 0;
}

ERC L_SEMA_Wait(SEMA sSema) { return s32WaitOne(sSema, nullptr); }

ERC L_SEMA_WaitTicks(SEMA sSema, TICKS tTicks) {
    struct timespec deadline;
    L_CLOCK_PrepTimeoutTicks(&deadline, tTicks);
    return s32WaitOne(sSema, &deadline);
}

ERC L_SEMA_WaitSeconds(SEMA sSema, U32 u32Seconds) {
    struct timespec deadline;
    L_CLOCK_PrepTimeoutSeconds(&deadline, u32Seconds);
    return s32WaitOne(sSema, &deadline);
}

S32 L_SEMA_WaitMultiple(const SEMA *pList) { return s32WaitList(pList, nullptr); }

ERC L_SEMA_SetPending(SEMA sSema) {
    if (!bValid(sSema)) return -lsSEMA_INVALID;
    SEMA_INFO &si = s_semas[sSema];
    pthread_mutex_lock(&si.SemaMutex);
    if (!(si.u8SemaState.load(std::memory_order_relaxed) & SEMA_WAITING)) {
        si.u8SemaState.fetch_and(static_cast<U8>(~SEMA_DONE), std::memory_order_acq_rel);
    }
    pthread_mutex_unlock(&si.SemaMutex);
    return 0;
}

ERC L_SEMA_SetPendingMultiple(const SEMA *pList) {
    if (!bAnyValid(pList)) return -lsSEMA_INVALID;
    for (const SEMA *p = pList; *p != 0; ++p) {
        if (bValid(*p)) (void)L_SEMA_SetPending(*p);
    }
    return 0;
}

S32 L_SEMA_GetWaitingTaskID(SEMA sSema) {
    if (!bValid(sSema)) return -lsSEMA_INVALID;
    SEMA_INFO &si = s_semas[sSema];
    pthread_mutex_lock(&si.SemaMutex);
    const U8 u8State = si.u8SemaState.load(std::memory_order_relaxed);
    S32 s32Result;
    if (u8State & SEMA_WAITING) {
        s32Result = si.WaitingTaskID.load(std::memory_order_relaxed);
    } else {
        s32Result = (u8State & SEMA_DONE) ? -lsSEMA_DONE : -lsSEMA_PENDING;
    }
    pthread_mutex_unlock(&si.SemaMutex);
    return s32Result;
}

void L_SEMA_Debug(void) {
    log_me("semaphore information (%d total)", nsemas);
    for (SEMA s = 1; s <= nsemas; ++s) {
        SEMA_INFO &si = s_semas[s];
        const U8 u8State = si.u8SemaState.load(std::memory_order_relaxed);
        const char *pcState = (u8State & SEMA_WAITING) ? "waiting" : (u8State & SEMA_DONE) ? "done" : "pending";
        const TASK sTask = si.WaitingTaskID.load(std::memory_order_relaxed);
        log_me("  %02d %s: %s task #%d (%s) fired at %lld mutex.lock %d", s, get_semaphore_name(s), pcState, sTask,
               get_task_name(sTask), static_cast<long long>(si.u64FireTimestamp.load(std::memory_order_relaxed)),
               nMutexLockState(&si.SemaMutex));
    }
}
