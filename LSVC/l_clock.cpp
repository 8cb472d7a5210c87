// The task layer's clock on CLOCK_MONOTONIC, counted from the process's first reading.
#include "LSVC/l_clock.h"

#include <cerrno>

#include "LSVC/l_task.h"

namespace {
constexpr U64 NS_PER_SEC = 1000000000ULL;
constexpr U64 NS_PER_MS = 1000000ULL;

U64 u64MonotonicNs() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<U64>(ts.tv_sec) * NS_PER_SEC + static_cast<U64>(ts.tv_nsec);
}

// StartTimespec: taken by whichever thread reads the clock first.
U64 u64StartNs() {
    static const U64 s_u64StartNs = u64MonotonicNs();
    return s_u64StartNs;
}

void vAddNs(struct timespec *pTs, U64 u64Ns) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const U64 u64Total = static_cast<U64>(now.tv_nsec) + u64Ns % NS_PER_SEC;
    pTs->tv_sec = now.tv_sec + static_cast<time_t>(u64Ns / NS_PER_SEC + u64Total / NS_PER_SEC);
    pTs->tv_nsec = static_cast<long>(u64Total % NS_PER_SEC);
}
}  // namespace

U64 L_CLOCK_qwGetTimeInNans(void) {
    const U64 u64Start = u64StartNs();
    return u64MonotonicNs() - u64Start;
}
U64 L_CLOCK_qwGetTimeInTicks(void) { return L_CLOCK_qwGetTimeInNans() / NS_PER_MS; }
U64 L_CLOCK_qwGetTimeInMillis(void) { return L_CLOCK_qwGetTimeInNans() / NS_PER_MS; }
U64 L_CLOCK_qwGetTimeInMicros(void) { return L_CLOCK_qwGetTimeInNans() / 1000ULL; }

void L_CLOCK_PrepTimeoutTicks(struct timespec *pTs, TICKS tTicks) {
    if (pTs == nullptr) return;
    vAddNs(pTs, static_cast<U64>(tTicks) * NS_PER_MS);
}

void L_CLOCK_PrepTimeoutSeconds(struct timespec *pTs, U32 u32Seconds) {
    if (pTs == nullptr) return;
    vAddNs(pTs, static_cast<U64>(u32Seconds) * NS_PER_SEC);
}

void L_CLOCK_StoreTimerspec(struct itimerspec *pIts, TICKS tStart, TICKS tRecur) {
    if (pIts == nullptr) return;
    pIts->it_value.tv_sec = static_cast<time_t>(tStart / 1000);
    pIts->it_value.tv_nsec = static_cast<long>(tStart % 1000) * static_cast<long>(NS_PER_MS);
    pIts->it_interval.tv_sec = static_cast<time_t>(tRecur / 1000);
    pIts->it_interval.tv_nsec = static_cast<long>(tRecur % 1000) * static_cast<long>(NS_PER_MS);
}

TICKS L_CLOCK_ScanTimerspec(const struct itimerspec *pIts) {
    if (pIts == nullptr) return 0;
    const U64 u64Ns = static_cast<U64>(pIts->it_value.tv_sec) * NS_PER_SEC + static_cast<U64>(pIts->it_value.tv_nsec);
    return static_cast<TICKS>((u64Ns + NS_PER_MS / 2) / NS_PER_MS);
}

void L_CLOCK_Sleep(TICKS tTicks) {
    struct timespec deadline;
    L_CLOCK_PrepTimeoutTicks(&deadline, tTicks);
    L_TASK_Deactivate();
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
    L_TASK_Activate();
}
