// Timers: a pool of 50 POSIX timers whose expiries become event-semaphore signals.
//
// A timer belongs to the task that allocated it (every thread that is not a task is task 70);
// only its owner starts, stops and releases it. The expiries (SIGUSR1, aimed at the "timer"
// thread) are counted by the signal handler and handed through a pipe to the "timer" thread,
// which signals the timer's semaphore. While an expiry of a timer is still queued, further
// expiries of that timer collapse into it, so a slow waiter on a fast cycling timer gets one
// signal per wait and never a backlog.
#pragma once

#include <pthread.h>
#include <time.h>

#include <atomic>

#include "LSVC/l_codes.h"
#include "LSVC/l_ids.h"
#include "common/pelmor_types.h"

enum : U8 {
    TIMER_STATE_IDLE = 0,
    TIMER_STATE_ONCE = 1,     // running once, idle again at its expiry
    TIMER_STATE_CYCLING = 2,  // until stopped
};

// One timer. Records of the pool are reached by pointer; a record outside the pool is prepared
// with L_TIMER_InitTimer. Treat the fields as the timer layer's own.
struct TIMER_INFO {
    std::atomic<U8> u8TimerState{TIMER_STATE_IDLE};
    std::atomic<U8> u8TimerSignal{0};     // non-zero while an expiry is queued for the timer thread
    std::atomic<TASK> OwningTaskID{0};    // 0 while the timer is free
    std::atomic<SEMA> Semaphore{0};       // signalled at each expiry, 0 for none
    timer_t TimerID{};
    std::atomic<U32> timer_fired_count{0};
    std::atomic<U32> timer_queue_count{0};
    // Layer-internal: whether TimerID exists, when the current arming began and its first delay
    // (expiries of an earlier arming that arrive after a restart are dropped), and the lock of the
    // changes by the owner and by the timer thread.
    BOOLEAN bHasTimer{FALSE};
    U64 u64ArmedNs{0};
    U64 u64FirstNs{0};
    pthread_mutex_t TimerMutex = PTHREAD_MUTEX_INITIALIZER;
};
typedef TIMER_INFO CLKBLK;

// Takes the first free timer of the pool for the caller (idle, no semaphore); NULL when all 50
// are taken or the pool cannot be set up. Creates the pool and the "timer" thread on first use.
TIMER_INFO *L_TIMER_Allocate(void);

// (Re)starts a timer of the caller; NULL allocates one first. NULL when none is free or the
// caller does not own the timer. A running timer is stopped first. sSemaphore >= 0 becomes the
// timer's semaphore (negative keeps the one set); a signal stored on it is thrown away. tStart 0
// signals at once: with tRecur 0 that is all (the timer stays idle), else the timer then cycles
// every tRecur ms. Otherwise the first expiry comes after tStart ms, then every tRecur ms (0: once).
TIMER_INFO *L_TIMER_Start(TIMER_INFO *pTimer, TICKS tStart, TICKS tRecur, SEMA sSemaphore);

// -12 for NULL, an unknown record or a timer the caller does not own; -14 when idle; else
// disarms it (idle), 0. A signal already stored on its semaphore stays.
ERC L_TIMER_Stop(TIMER_INFO *pTimer);

// -13 before the pool exists; -12 as for L_TIMER_Stop; else stops it and frees it, 0.
ERC L_TIMER_Release(TIMER_INFO *pTimer);

// Milliseconds to the next expiry (rounded), 0 for NULL or an idle timer.
TICKS L_TIMER_GetRemaining(TIMER_INFO *pTimer);

// Reads the tick clock (ms, low 32 bits), returns its difference to *pTicks (modulo 2^32) and
// stores the reading in *pTicks. 0 for NULL.
TICKS L_TIMER_GetElapsed(TICKS *pTicks);

// Prepares a record that is not in the pool: cleared, owned by sOwner, with its own POSIX timer.
// Up to 8 such records can exist; preparing the same record again reuses its place. The record
// must live for the rest of the process (a static), since expiries reach it by its place.
// -11 when no POSIX timer (or place) is available, else 0.
ERC L_TIMER_InitTimer(TIMER_INFO *pTimer, TASK sOwner);

// Timer section of the diagnostic dump (log_me lines).
void L_TIMER_Debug(void);
