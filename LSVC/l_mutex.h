// Resources: numbered locks owned by a task, which may take them again while it holds them.
//
// Ownership is by task number: every thread that is not a task counts as task 70, so two
// service threads are the same owner. Callers treat 0 and -23 from a lock call alike ("held") and
// unlock once per lock. No priority inheritance, no deadlock detection: tasks that take two
// resources take them in one agreed order.
#pragma once

#include "LSVC/l_codes.h"
#include "common/pelmor_types.h"

// Waits without limit. 0 when taken, -23 when the caller already held it (one level more),
// -21 for a number outside 1..104.
ERC L_MUTEX_LockWait(MUTEX sMutexID);
// Never waits: -22 when another task holds it.
ERC L_MUTEX_Lock(MUTEX sMutexID);
// Waits at most sTicks milliseconds: -22 when the time passes.
ERC L_MUTEX_LockTime(MUTEX sMutexID, TICKS sTicks);
// Releases one level: 0 when the resource is free again, -23 when the caller still holds it,
// -22 when the caller is not the owner (nothing changes), -21 invalid number.
ERC L_MUTEX_Unlock(MUTEX sMutexID);
// The owning task (0 when free), or -21.
TASK L_MUTEX_GetOwnerTaskID(MUTEX sMutexID);
// Resource section of the diagnostic dump.
void L_MUTEX_Debug(void);

// Lock interface of the file-system layer: every index takes resource 15 (RES_FS_FOP).
int FS_X_OS_Lock(U32 u32LockIndex);
int FS_X_OS_Unlock(U32 u32LockIndex);
int FS_X_OS_Init(void);      // 0
int FS_X_OS_Exit(void);      // 0
U32 FS_X_OS_GetDate(void);   // 0: no date is supplied
U32 FS_X_OS_GetTime(void);   // 0: no time is supplied
