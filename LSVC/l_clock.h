// The task layer's clock: monotonic time since the process's first clock reading, and the
// absolute deadlines of every timed wait of the layer (CLOCK_MONOTONIC).
#pragma once

#include <time.h>

#include "common/pelmor_types.h"

// Time since the first clock reading of the process.
U64 L_CLOCK_qwGetTimeInNans(void);
U64 L_CLOCK_qwGetTimeInTicks(void);   // ticks are milliseconds
U64 L_CLOCK_qwGetTimeInMillis(void);
U64 L_CLOCK_qwGetTimeInMicros(void);

// Absolute deadline on CLOCK_MONOTONIC: now plus the given time.
void L_CLOCK_PrepTimeoutTicks(struct timespec *pTs, TICKS tTicks);
void L_CLOCK_PrepTimeoutSeconds(struct timespec *pTs, U32 u32Seconds);

// Milliseconds to a POSIX timer setting (first expiry, period; 0 period: once), and the remaining
// time of a setting back to milliseconds, rounded to the nearest.
void L_CLOCK_StoreTimerspec(struct itimerspec *pIts, TICKS tStart, TICKS tRecur);
TICKS L_CLOCK_ScanTimerspec(const struct itimerspec *pIts);

// Sleeps that many milliseconds (the whole time, even when signals interrupt it).
void L_CLOCK_Sleep(TICKS tTicks);
