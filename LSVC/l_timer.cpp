// Timers: POSIX timers on CLOCK_MONOTONIC that raise SIGUSR1. The handler only counts the expiry
// and writes the timer's number to a pipe; the "timer" thread reads the numbers and signals the
// timers' semaphores. The signal is directed at the "timer" thread itself, so expiries never
// interrupt the system calls of tasks and service threads.
//
// Lock order: a timer's mutex before semaphore mutexes (the timer thread signals under it, so an
// expiry of an earlier arming can never land after L_TIMER_Start has cleared the semaphore).
#include "LSVC/l_timer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "LSVC/l_clock.h"
#include "LSVC/l_log.h"
#include "LSVC/l_names.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task.h"
#include "LSVC/l_utils.h"

namespace {
constexpr int MAX_EXTERNAL_TIMERS = 8;
constexpr U64 NS_PER_MS = 1000000ULL;

TIMER_INFO s_timers[ntmrs];
// Records prepared by L_TIMER_InitTimer; number ntmrs + slot in the pipe.
std::atomic<TIMER_INFO *> s_externalTimers[MAX_EXTERNAL_TIMERS];

pthread_mutex_t s_poolMutex = PTHREAD_MUTEX_INITIALIZER;  // allocation and set-up
std::atomic<bool> s_bPoolReady{false};
std::atomic<pid_t> s_timerTid{0};  // kernel thread id of the "timer" thread, the signals' target
std::atomic<int> s_nPipeWrite{-1};
std::atomic<U32> s_u32FiredCount{0};
std::atomic<U32> s_u32QueueCount{0};

static_assert(std::atomic<U32>::is_always_lock_free && std::atomic<U8>::is_always_lock_free &&
                  std::atomic<int>::is_always_lock_free && std::atomic<TIMER_INFO *>::is_always_lock_free,
              "the SIGUSR1 handler needs lock-free atomics");

TIMER_INFO *pByNumber(U32 u32Number) {
    if (u32Number < static_cast<U32>(ntmrs)) return &s_timers[u32Number];
    if (u32Number < static_cast<U32>(ntmrs + MAX_EXTERNAL_TIMERS)) return s_externalTimers[u32Number - ntmrs].load(std::memory_order_acquire);
    return nullptr;
}

// A record of the pool or one prepared by L_TIMER_InitTimer; anything else is refused.
bool bKnown(const TIMER_INFO *pTimer) {
    if (pTimer == nullptr) return false;
    for (const TIMER_INFO &t : s_timers) {
        if (&t == pTimer) return true;
    }
    for (const auto &p : s_externalTimers) {
        if (p.load(std::memory_order_acquire) == pTimer) return true;
    }
    return false;
}

void vExpiryHandler(int, siginfo_t *pInfo, void *) {
    if (pInfo == nullptr || pInfo->si_code != SI_TIMER) return;
    const int nSavedErrno = errno;
    const U32 u32Number = static_cast<U32>(pInfo->si_value.sival_int);
    TIMER_INFO *pTimer = pByNumber(u32Number);
    if (pTimer != nullptr) {
        s_u32FiredCount.fetch_add(1, std::memory_order_relaxed);
        pTimer->timer_fired_count.fetch_add(1, std::memory_order_relaxed);
        // While an expiry of this timer is queued, later ones collapse into it.
        if (pTimer->u8TimerSignal.exchange(1, std::memory_order_acq_rel) == 0) {
            s_u32QueueCount.fetch_add(1, std::memory_order_relaxed);
            pTimer->timer_queue_count.fetch_add(1, std::memory_order_relaxed);
            if (write(s_nPipeWrite.load(std::memory_order_relaxed), &u32Number, sizeof u32Number) != sizeof u32Number) {
                pTimer->u8TimerSignal.store(0, std::memory_order_release);
            }
        }
    }
    errno = nSavedErrno;
}

void vDisarm(TIMER_INFO *pTimer) {
    struct itimerspec its {};
    timer_settime(pTimer->TimerID, 0, &its, nullptr);
}

// One expiry read from the pipe.
void vExpire(TIMER_INFO *pTimer) {
    pTimer->u8TimerSignal.store(0, std::memory_order_release);
    pthread_mutex_lock(&pTimer->TimerMutex);
    const U8 u8State = pTimer->u8TimerState.load(std::memory_order_relaxed);
    // An expiry can never come before its arming's first delay: one that does belongs to an
    // earlier arming of a restarted timer.
    const bool bStale = L_CLOCK_qwGetTimeInNans() < pTimer->u64ArmedNs + pTimer->u64FirstNs;
    if (u8State != TIMER_STATE_IDLE && !bStale) {
        if (u8State == TIMER_STATE_ONCE) pTimer->u8TimerState.store(TIMER_STATE_IDLE, std::memory_order_relaxed);
        const SEMA sSema = pTimer->Semaphore.load(std::memory_order_relaxed);
        if (sSema > 0) (void)L_SEMA_Signal(sSema);
    }
    pthread_mutex_unlock(&pTimer->TimerMutex);
}

// The "timer" thread; its argument is the read end of the pipe, which it closes when it ends.
void *pvTimerThread(void *pvArg) {
    const int nPipeRead = static_cast<int>(reinterpret_cast<intptr_t>(pvArg));
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGUSR1);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    s_timerTid.store(gettid(), std::memory_order_release);
    for (;;) {
        // poll returns on every signal, whatever SA_RESTART says, so a handler that a sanitizer
        // runs only when the call returns still gets its turn.
        struct pollfd pfd {nPipeRead, POLLIN, 0};
        if (poll(&pfd, 1, -1) < 0) {
            if (errno == EINTR) continue;
            log_me("timer thread: poll failed, errno %d", errno);
            break;
        }
        U32 u32Number = 0;
        const ssize_t n = read(nPipeRead, &u32Number, sizeof u32Number);
        if (n < 0 && errno == EINTR) continue;
        if (n != static_cast<ssize_t>(sizeof u32Number)) {
            if (n != 0) log_me("timer thread: pipe read failed, errno %d", errno);
            break;
        }
        TIMER_INFO *pTimer = pByNumber(u32Number);
        if (pTimer != nullptr) vExpire(pTimer);
    }
    close(nPipeRead);
    return nullptr;
}

bool bCreatePosixTimer(TIMER_INFO *pTimer, U32 u32Number) {
    struct sigevent sev {};
    sev.sigev_notify = SIGEV_THREAD_ID;
    sev._sigev_un._tid = s_timerTid.load(std::memory_order_acquire);
    sev.sigev_signo = SIGUSR1;
    sev.sigev_value.sival_int = static_cast<int>(u32Number);
    if (timer_create(CLOCK_MONOTONIC, &sev, &pTimer->TimerID) != 0) return false;
    pTimer->bHasTimer = TRUE;
    return true;
}

// The pipe, the handler, the "timer" thread and the pool's POSIX timers, once. Caller holds
// s_poolMutex. When a step fails nothing is kept and the next allocation tries again.
bool bSetUpPool() {
    if (s_bPoolReady.load(std::memory_order_acquire)) return true;
    int aFd[2];
    if (pipe2(aFd, O_CLOEXEC) != 0) {
        log_me("timer pool: pipe failed, errno %d", errno);
        return false;
    }
    // The handler must never block; at most one number per timer is in the pipe anyway.
    fcntl(aFd[1], F_SETFL, fcntl(aFd[1], F_GETFL) | O_NONBLOCK);
    s_nPipeWrite.store(aFd[1], std::memory_order_relaxed);

    struct sigaction sa {};
    sa.sa_sigaction = vExpiryHandler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO | SA_RESTART;
    sigaction(SIGUSR1, &sa, nullptr);

    s_timerTid.store(0, std::memory_order_relaxed);
    if (L_UTILS_threadCreateSimpleThread("timer", pvTimerThread, reinterpret_cast<void *>(static_cast<intptr_t>(aFd[0]))) == 0) {
        log_me("timer pool: no timer thread");
        s_nPipeWrite.store(-1, std::memory_order_relaxed);
        close(aFd[0]);
        close(aFd[1]);
        return false;
    }
    // The timers are aimed at the thread, so wait until it has told its kernel id.
    for (int i = 0; i < 5000 && s_timerTid.load(std::memory_order_acquire) == 0; ++i) usleep(1000);

    int nCreated = 0;
    if (s_timerTid.load(std::memory_order_acquire) != 0) {
        for (; nCreated < ntmrs; ++nCreated) {
            if (!bCreatePosixTimer(&s_timers[nCreated], static_cast<U32>(nCreated))) break;
        }
    }
    if (nCreated == ntmrs) {
        s_bPoolReady.store(true, std::memory_order_release);
        return true;
    }
    log_me("timer pool: set-up failed (%d of %d timers), errno %d", nCreated, ntmrs, errno);
    for (TIMER_INFO &t : s_timers) {
        if (t.bHasTimer) timer_delete(t.TimerID);
        t.bHasTimer = FALSE;
    }
    // Closing the write end ends the thread, which closes the read end.
    s_nPipeWrite.store(-1, std::memory_order_relaxed);
    close(aFd[1]);
    return false;
}

bool bEnsurePool() {
    if (s_bPoolReady.load(std::memory_order_acquire)) return true;
    pthread_mutex_lock(&s_poolMutex);
    const bool bReady = bSetUpPool();
    pthread_mutex_unlock(&s_poolMutex);
    return bReady;
}

bool bOwnedByCaller(const TIMER_INFO *pTimer) {
    return bKnown(pTimer) && pTimer->OwningTaskID.load(std::memory_order_acquire) == L_TASK_GetID(0);
}

// Caller holds the timer's mutex.
void vStopLocked(TIMER_INFO *pTimer) {
    if (pTimer->u8TimerState.load(std::memory_order_relaxed) != TIMER_STATE_IDLE) {
        vDisarm(pTimer);
        pTimer->u8TimerState.store(TIMER_STATE_IDLE, std::memory_order_relaxed);
    }
}

const char *pcStateName(U8 u8State) {
    switch (u8State) {
        case TIMER_STATE_ONCE: return "running";
        case TIMER_STATE_CYCLING: return "cycling";
        default: return "idle";
    }
}
}  // namespace

TIMER_INFO *L_TIMER_Allocate(void) {
    if (!bEnsurePool()) return nullptr;
    const TASK sCaller = L_TASK_GetID(0);
    TIMER_INFO *pFound = nullptr;
    pthread_mutex_lock(&s_poolMutex);
    for (TIMER_INFO &t : s_timers) {
        if (t.OwningTaskID.load(std::memory_order_relaxed) == 0) {
            pthread_mutex_lock(&t.TimerMutex);
            vStopLocked(&t);
            t.Semaphore.store(0, std::memory_order_relaxed);
            t.OwningTaskID.store(sCaller, std::memory_order_release);
            pthread_mutex_unlock(&t.TimerMutex);
            pFound = &t;
            break;
        }
    }
    pthread_mutex_unlock(&s_poolMutex);
    return pFound;
}

TIMER_INFO *L_TIMER_Start(TIMER_INFO *pTimer, TICKS tStart, TICKS tRecur, SEMA sSemaphore) {
    if (pTimer == nullptr) {
        pTimer = L_TIMER_Allocate();
        if (pTimer == nullptr) return nullptr;
    }
    if (!bOwnedByCaller(pTimer)) return nullptr;

    pthread_mutex_lock(&pTimer->TimerMutex);
    vStopLocked(pTimer);
    if (sSemaphore >= 0) pTimer->Semaphore.store(sSemaphore, std::memory_order_relaxed);
    const SEMA sSema = pTimer->Semaphore.load(std::memory_order_relaxed);
    if (sSema > 0) (void)L_SEMA_SetPending(sSema);
    if (tStart == 0) {
        if (sSema > 0) (void)L_SEMA_Signal(sSema);
        if (tRecur == 0) {
            pthread_mutex_unlock(&pTimer->TimerMutex);
            return pTimer;
        }
        tStart = tRecur;
    }
    pTimer->u64ArmedNs = L_CLOCK_qwGetTimeInNans();
    pTimer->u64FirstNs = static_cast<U64>(tStart) * NS_PER_MS;
    pTimer->u8TimerState.store(tRecur != 0 ? TIMER_STATE_CYCLING : TIMER_STATE_ONCE, std::memory_order_relaxed);
    struct itimerspec its;
    L_CLOCK_StoreTimerspec(&its, tStart, tRecur);
    if (timer_settime(pTimer->TimerID, 0, &its, nullptr) != 0) {
        log_me("timer start: timer_settime failed, errno %d", errno);
        pTimer->u8TimerState.store(TIMER_STATE_IDLE, std::memory_order_relaxed);
    }
    pthread_mutex_unlock(&pTimer->TimerMutex);
    return pTimer;
}

ERC L_TIMER_Stop(TIMER_INFO *pTimer) {
    if (!bOwnedByCaller(pTimer)) return -lsTIMER_ILLEGAL;
    pthread_mutex_lock(&pTimer->TimerMutex);
    ERC result = 0;
    if (pTimer->u8TimerState.load(std::memory_order_relaxed) == TIMER_STATE_IDLE) {
        result = -lsTIMER_INACTIVE;
    } else {
        vStopLocked(pTimer);
    }
    pthread_mutex_unlock(&pTimer->TimerMutex);
    return result;
}

ERC L_TIMER_Release(TIMER_INFO *pTimer) {
    if (!s_bPoolReady.load(std::memory_order_acquire)) return -lsTIMER_UNINIT;
    if (!bOwnedByCaller(pTimer)) return -lsTIMER_ILLEGAL;
    pthread_mutex_lock(&s_poolMutex);
    pthread_mutex_lock(&pTimer->TimerMutex);
    vStopLocked(pTimer);
    pTimer->Semaphore.store(0, std::memory_order_relaxed);
    pTimer->OwningTaskID.store(0, std::memory_order_release);
    pthread_mutex_unlock(&pTimer->TimerMutex);
    pthread_mutex_unlock(&s_poolMutex);
    return 0;
}

TICKS L_TIMER_GetRemaining(TIMER_INFO *pTimer) {
    if (!bKnown(pTimer)) return 0;
    TICKS tRemaining = 0;
    pthread_mutex_lock(&pTimer->TimerMutex);
    if (pTimer->u8TimerState.load(std::memory_order_relaxed) != TIMER_STATE_IDLE) {
        struct itimerspec its {};
        if (timer_gettime(pTimer->TimerID, &its) == 0) tRemaining = L_CLOCK_ScanTimerspec(&its);
    }
    pthread_mutex_unlock(&pTimer->TimerMutex);
    return tRemaining;
}

TICKS L_TIMER_GetElapsed(TICKS *pTicks) {
    if (pTicks == nullptr) return 0;
    const TICKS tNow = static_cast<TICKS>(L_CLOCK_qwGetTimeInTicks());
    const TICKS tElapsed = tNow - *pTicks;
    *pTicks = tNow;
    return tElapsed;
}

ERC L_TIMER_InitTimer(TIMER_INFO *pTimer, TASK sOwner) {
    if (pTimer == nullptr) return -lsNO_TIMER;
    for (const TIMER_INFO &t : s_timers) {
        if (&t == pTimer) return -lsNO_TIMER;  // pool records have their own timers
    }
    if (!bEnsurePool()) return -lsNO_TIMER;
    pthread_mutex_lock(&s_poolMutex);
    int nSlot = -1;
    for (int i = 0; i < MAX_EXTERNAL_TIMERS; ++i) {
        if (s_externalTimers[i].load(std::memory_order_relaxed) == pTimer) {
            nSlot = i;
            break;
        }
    }
    if (nSlot >= 0) {
        // Prepared before: take it out of reach of the timer thread, then start afresh.
        s_externalTimers[nSlot].store(nullptr, std::memory_order_release);
        pthread_mutex_lock(&pTimer->TimerMutex);
        if (pTimer->bHasTimer) timer_delete(pTimer->TimerID);
        pTimer->bHasTimer = FALSE;
        pthread_mutex_unlock(&pTimer->TimerMutex);
    } else {
        for (int i = 0; i < MAX_EXTERNAL_TIMERS && nSlot < 0; ++i) {
            if (s_externalTimers[i].load(std::memory_order_relaxed) == nullptr) nSlot = i;
        }
        if (nSlot < 0) {
            pthread_mutex_unlock(&s_poolMutex);
            return -lsNO_TIMER;
        }
        pthread_mutex_init(&pTimer->TimerMutex, nullptr);
    }
    pTimer->u8TimerState.store(TIMER_STATE_IDLE, std::memory_order_relaxed);
    pTimer->u8TimerSignal.store(0, std::memory_order_relaxed);
    pTimer->OwningTaskID.store(sOwner, std::memory_order_relaxed);
    pTimer->Semaphore.store(0, std::memory_order_relaxed);
    pTimer->timer_fired_count.store(0, std::memory_order_relaxed);
    pTimer->timer_queue_count.store(0, std::memory_order_relaxed);
    pTimer->u64ArmedNs = 0;
    pTimer->u64FirstNs = 0;
    pTimer->bHasTimer = FALSE;
    const U32 u32Number = static_cast<U32>(ntmrs + nSlot);
    const bool bCreated = bCreatePosixTimer(pTimer, u32Number);
    if (bCreated) s_externalTimers[nSlot].store(pTimer, std::memory_order_release);
    pthread_mutex_unlock(&s_poolMutex);
    return bCreated ? 0 : -lsNO_TIMER;
}

void L_TIMER_Debug(void) {
    log_me("timer information (%d total %d fired %d queued)", ntmrs, static_cast<int>(s_u32FiredCount.load(std::memory_order_relaxed)),
           static_cast<int>(s_u32QueueCount.load(std::memory_order_relaxed)));
    for (int i = 0; i < ntmrs; ++i) {
        const TIMER_INFO &t = s_timers[i];
        const TASK sOwner = t.OwningTaskID.load(std::memory_order_relaxed);
        const SEMA sSema = t.Semaphore.load(std::memory_order_relaxed);
        log_me("  %02d: %s %squeued owner task #%d (%s) semaphore #%d (%s) fired %d queued %d", i,
               pcStateName(t.u8TimerState.load(std::memory_order_relaxed)),
               t.u8TimerSignal.load(std::memory_order_relaxed) ? "" : "not ", sOwner, get_task_name(sOwner), sSema,
               get_semaphore_name(sSema), static_cast<int>(t.timer_fired_count.load(std::memory_order_relaxed)),
               static_cast<int>(t.timer_queue_count.load(std::memory_order_relaxed)));
    }
}
