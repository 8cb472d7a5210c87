// Process-wide utilities of the task layer: the data directory, the system clock and the
// service threads that are not tasks.
#pragma once

#include <pthread.h>

#include "common/pelmor_types.h"

// The data directory: PELMOR_CWD, or "/usr/pelmor" (through the host path mapping) when unset.
// Looked up once; never NULL.
const char *L_UTILS_cpGetPathnamePtr(void);

// Sets the unit's wall clock to a UTC time (seconds since 1970-01-01) when it differs by at least
// 3600 s from the last accepted value. On the host this never touches the machine's clock.
void L_UTILS_vSetSysDate(U32 u32Seconds);

// Starts a service thread that is not a task (24576-byte stack from the C heap). Returns the
// thread id, or 0 on failure (logged).
pthread_t L_UTILS_threadCreateSimpleThread(const char *pcName, void *(*pfEntry)(void *), void *pvArg);
