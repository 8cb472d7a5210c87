// Tasks: every task of the unit is a POSIX thread described by one row of the task table.
//
// A task is known by its number, its row plus one (1..69). Every thread that is not a task (the
// main thread and all service threads) counts as task 70, MAINTHREAD. Task number 0 as an
// argument means the calling task. Every call returns 0 or a negated LINUX_SVC_RETURN_CODES
// value (LSVC/l_codes.h) unless said otherwise.
//
// Scheduling: every task thread runs in the normal time-sharing class at priority 0. The table's
// priorities are kept, mapped and reported, but no thread of the unit asks for a real-time class.
#pragma once

#include <pthread.h>
#include <time.h>

#include "LSVC/l_codes.h"
#include "LSVC/l_ids.h"
#include "common/pelmor_types.h"

typedef void (*TASK_ENTRY)(void);

// One row of the task table.
typedef struct {
    U16 TParamStackSize;              // bytes, as sized for the board
    PRIORITY TParamPriority;          // smaller is more urgent (60..100 in the table)
    TASK_ENTRY TParamStartFunction;   // no arguments; the thread ends when it returns
} TASK_PARAM;

// The task table, row n-1 for task n, built from LSVC/l_tasks.def. It is deliberately mutable:
// a test may put its own entry function into a row before it starts that task. The entry is
// read each time the task is started; the stack size at its first start.
extern TASK_PARAM TaskParams[ntasks];

// Tasks disabled on the command line (index = task number - 1): L_TASK_Start returns 0 for them
// and starts nothing. Written only before any task runs.
extern BOOLEAN task_disabled[ntasks];

// Starts the task (0: the caller's own number). Returns only once the new thread runs.
// -7 outside 0..70; 0 without doing anything when the task is disabled; -10 (and a log line)
// when the task already runs (task 70 always does); -9 no stack; -8 thread attributes;
// -10 thread creation failed.
ERC L_TASK_Start(TASK sTaskID);

// Ends the task's thread (0: the caller, in which case the call does not return). The task no
// longer counts as running from this call on; its thread ends at its next blocking call (a wait
// of the task layer, a sleep, a read: a cancellation point) and its frames unwind, so code that
// holds a lock across a blocking call releases it in a destructor (RAII), and catch (...) must
// rethrow. The task's stack is kept for a later start. 0, or -7 for a number outside 0..69.
ERC L_TASK_Terminate(TASK sTaskID);

// The number of the task that runs on the thread (0: the calling thread), 70 when it is no task.
TASK L_TASK_GetID(pthread_t thread);

// 100 minus the stored scheduling priority (100 on this host), or -7.
S32 L_TASK_GetPriority(TASK sTaskID);
// Maps a non-zero table priority as at creation and stores it (0 keeps the stored value); the
// running thread stays in the normal class. 0, -8 when the thread cannot be set, -7.
ERC L_TASK_SetPriority(TASK sTaskID, PRIORITY sPriority);

// The task's own mutex and condition variable, used by the semaphore waits. Each returns 0 or -7
// and does nothing (0) while the task's thread does not run. The condition is broadcast, so
// several service threads (all task 70) may sleep on record 70 at once.
ERC L_TASK_LockMutex(TASK sTaskID);
ERC L_TASK_UnlockMutex(TASK sTaskID);
ERC L_TASK_SignalConditional(TASK sTaskID);
// Caller holds the task's mutex.
ERC L_TASK_WaitConditional(TASK sTaskID);
// pDeadline is absolute on CLOCK_MONOTONIC (L_CLOCK_PrepTimeoutTicks); -1 when it has passed.
ERC L_TASK_WaitConditionalTimed(TASK sTaskID, const struct timespec *pDeadline);

// Run-time accounting of the calling task around a blocking wait: Deactivate before it,
// Activate after it. They change no scheduling.
void L_TASK_Activate(void);
void L_TASK_Deactivate(void);

// Task section of the diagnostic dump (log_me lines).
void L_TASK_Debug(void);

// Logs, the first time, "sched priorities min %d max %d" for SCHED_FIFO, then the calling
// thread's priority and policy under the given name.
void show_linux_priority(const char *pcName);
