// Event semaphores 1..280: two-state flags that any thread signals and one task waits for, alone
// or in a zero-terminated list with others. Signals do not count up.
//
// Every call returns 0 or a negated LINUX_SVC_RETURN_CODES value (LSVC/l_codes.h) unless said
// otherwise. Blocking calls close the caller's activation while they sleep (L_TASK_Deactivate).
#pragma once

#include "LSVC/l_codes.h"
#include "LSVC/l_ids.h"
#include "common/pelmor_types.h"

// Stores a signal (time-stamped) and wakes the task that waits on it. -3 when a signal is already
// stored (nothing changes), -2 outside 1..280. Callable from any thread.
ERC L_SEMA_Signal(SEMA sSema);
// Signals every valid number of the zero-terminated list that has no stored signal, all with one
// time stamp. -2 when the list is NULL or holds no number in 1..280.
ERC L_SEMA_SignalMultiple(const SEMA *pList);

// Waits until the semaphore has a signal and consumes it. -2 invalid, -6 when another task
// already waits on it.
ERC L_SEMA_Wait(SEMA sSema);
// As L_SEMA_Wait with a limit: -1 when it passes without a signal (0 ticks: only a stored signal).
ERC L_SEMA_WaitTicks(SEMA sSema, TICKS tTicks);
ERC L_SEMA_WaitSeconds(SEMA sSema, U32 u32Seconds);

// Waits until one semaphore of the zero-terminated list has a signal; returns the number of the
// one whose signal is oldest (the earlier in the list on equal stamps) and consumes only that
// one. Numbers outside 1..280 are skipped; -2 when none is valid or the list is NULL; -6 when
// another task already waits on one of them. A number may appear more than once.
S32 L_SEMA_WaitMultiple(const SEMA *pList);

// Throws a stored signal away, unless a task waits on the semaphore. 0 or -2.
ERC L_SEMA_SetPending(SEMA sSema);
// Same for every valid number of the list; -2 as for L_SEMA_SignalMultiple.
ERC L_SEMA_SetPendingMultiple(const SEMA *pList);

// The task waiting on it; else -5 when a signal is stored, -4 when none is; -2 invalid.
S32 L_SEMA_GetWaitingTaskID(SEMA sSema);

// Semaphore section of the diagnostic dump (log_me lines).
void L_SEMA_Debug(void);
