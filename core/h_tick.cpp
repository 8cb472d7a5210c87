// The application's free-running time base over the task layer's clock.
#include "core/h_tick.h"

#include <atomic>

#include "LSVC/l_clock.h"

namespace {
struct FINE_TIMER_SLOT {
    std::atomic<U32> u32FineTicks{0};
    std::atomic<TURNAROUND_FN *> pfFunction{nullptr};
};
FINE_TIMER_SLOT s_fineTimers[3];
}  // namespace

U32 H_TICK_u32ReadFreeRunningTimerInMilliSeconds(void) {
    return static_cast<U32>(L_CLOCK_qwGetTimeInMillis());
}

U32 H_TICK_u32ReadFreeRunningTimerInSystemTicks(void) {
    return static_cast<U32>(L_CLOCK_qwGetTimeInTicks());
}

U32 H_TICK_u32ReadFreeRunningTimer(void) {
    return static_cast<U32>(L_CLOCK_qwGetTimeInMicros() / 200U);
}

U32 H_TICK_u32ElapsedTime(U32 u32Start, U32 u32End) { return u32End - u32Start; }

void H_TICK_vSetup(U16 u16Rate) { (void)u16Rate; }

void H_TICK_vHandleTick(void) {}

void H_TICK_vSetFineTimer(U32 u32Number, U32 u32FineTicks, TURNAROUND_FN *pfFunction) {
    if (u32Number >= 3) return;
    s_fineTimers[u32Number].u32FineTicks.store(u32FineTicks, std::memory_order_relaxed);
    s_fineTimers[u32Number].pfFunction.store(pfFunction, std::memory_order_relaxed);
}
