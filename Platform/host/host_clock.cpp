// The unit's wall clock: the machine's clock plus a process-wide offset.
#include "Platform/host/host_clock.h"

#include <atomic>

namespace {
std::atomic<time_t> s_tOffset{0};
}

time_t HOST_CLOCK_tNow(void)
{
    return ::time(nullptr) + s_tOffset.load(std::memory_order_relaxed);
}

void HOST_CLOCK_vSetUtc(time_t tUtc)
{
    s_tOffset.store(tUtc - ::time(nullptr), std::memory_order_relaxed);
}
