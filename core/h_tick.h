// The application's time base: 32-bit free-running counters that wrap, and their wrap-safe
// difference.
#pragma once

#include "common/pelmor_types.h"

// Milliseconds since process start, low 32 bits (a system tick is a millisecond).
U32 H_TICK_u32ReadFreeRunningTimerInMilliSeconds(void);
U32 H_TICK_u32ReadFreeRunningTimerInSystemTicks(void);
// Microseconds since process start divided by 200, low 32 bits (5000 counts a second).
U32 H_TICK_u32ReadFreeRunningTimer(void);

// u32End - u32Start modulo 2^32: one wrap between the readings is harmless.
U32 H_TICK_u32ElapsedTime(U32 u32Start, U32 u32End);

// No tick interrupt on this platform: both do nothing.
void H_TICK_vSetup(U16 u16Rate);
void H_TICK_vHandleTick(void);

typedef void TURNAROUND_FN(void);
// Stores the ticks and the function in slot 0, 1 or 2 (other numbers are ignored). Nothing reads
// the slots.
void H_TICK_vSetFineTimer(U32 u32Number, U32 u32FineTicks, TURNAROUND_FN *pfFunction);
