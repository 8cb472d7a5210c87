// Process-wide utilities: the data directory, the unit's clock set and service threads.
#include "LSVC/l_utils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

#include "LSVC/l_log.h"
#include "Platform/host/host_clock.h"
#include "Platform/host/host_ops.h"
#include "Platform/host/host_path.h"

namespace {

// Change of the clock below which a new time is not taken (seconds, either way).
constexpr long long SYS_DATE_THRESHOLD = 3600;

// Stack of a service thread: the board's 24576 bytes are far too small for host C libraries
// (and much smaller than what the sanitizers need).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr size_t SERVICE_STACK_BYTES = 1024 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr size_t SERVICE_STACK_BYTES = 1024 * 1024;
#else
constexpr size_t SERVICE_STACK_BYTES = 256 * 1024;
#endif
#else
constexpr size_t SERVICE_STACK_BYTES = 256 * 1024;
#endif
static_assert(SERVICE_STACK_BYTES >= 24576, "service stack");

std::mutex s_sysDateMutex;
long long s_llLastSysDate = 0;

// Stacks of running service threads stay reachable for the rest of the run.
constexpr int MAX_SERVICE_THREADS = 64;
std::mutex s_stackMutex;
void *s_apvStacks[MAX_SERVICE_THREADS];
int s_nStacks = 0;

void vKeepStack(void *pvStack)
{
    std::lock_guard<std::mutex> lock(s_stackMutex);
    if (s_nStacks < MAX_SERVICE_THREADS) s_apvStacks[s_nStacks++] = pvStack;
}

std::string sFindDataDirectory(void)
{
    const char *pcCwd = std::getenv("PELMOR_CWD");
    std::string sDir = (pcCwd != nullptr) ? std::string(pcCwd) : HOST_PATH_sMap("/usr/pelmor");
    if (!sDir.empty() && !HOST_PATH_bMakeDirs(sDir)) {
        log_me("data directory %s cannot be created, error %d, %s", sDir.c_str(), errno, std::strerror(errno));
    }
    return sDir;
}

}  // namespace

const char *L_UTILS_cpGetPathnamePtr(void)
{
    static const std::string s_sDataDirectory = sFindDataDirectory();
    return s_sDataDirectory.c_str();
}

void L_UTILS_vSetSysDate(U32 u32Seconds)
{
    const long long llNew = u32Seconds;
    {
        std::lock_guard<std::mutex> lock(s_sysDateMutex);
        if (llabs(llNew - s_llLastSysDate) < SYS_DATE_THRESHOLD) return;
        s_llLastSysDate = llNew;
    }

    const time_t tNew = static_cast<time_t>(u32Seconds);
    struct tm tmUtc {};
    gmtime_r(&tNew, &tmUtc);
    char acCommand[96];
    std::snprintf(acCommand, sizeof(acCommand), "date -u -s %4d.%02d.%02d-%02d:%02d:%02d > /dev/null",
                  tmUtc.tm_year + 1900, tmUtc.tm_mon + 1, tmUtc.tm_mday, tmUtc.tm_hour, tmUtc.tm_min,
                  tmUtc.tm_sec);
    HOST_OPS_vRun(acCommand);
    HOST_CLOCK_vSetUtc(tNew);
}

pthread_t L_UTILS_threadCreateSimpleThread(const char *pcName, void *(*pfEntry)(void *), void *pvArg)
{
    const char *pcThreadName = (pcName != nullptr) ? pcName : "";
    void *pvStack = std::malloc(SERVICE_STACK_BYTES);
    if (pvStack == nullptr) {
        log_me("pthread_attr_setstack result = %d, %d, %s", -1, ENOMEM, std::strerror(ENOMEM));
        return 0;
    }

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    int iResult = pthread_attr_setstack(&attr, pvStack, SERVICE_STACK_BYTES);
    if (iResult != 0) {
        log_me("pthread_attr_setstack result = %d, %d, %s", iResult, iResult, std::strerror(iResult));
        pthread_attr_destroy(&attr);
        std::free(pvStack);
        return 0;
    }
    // Normal scheduling class, inherited from nobody.
    pthread_attr_setinheritsched(&attr, PTHREAD_EXPLICIT_SCHED);
    pthread_attr_setschedpolicy(&attr, SCHED_OTHER);

    pthread_t thread = 0;
    iResult = pthread_create(&thread, &attr, pfEntry, pvArg);
    pthread_attr_destroy(&attr);
    if (iResult != 0) {
        log_me("pthread_create result = %d, %d, %s", iResult, iResult, std::strerror(iResult));
        std::free(pvStack);
        return 0;
    }
    vKeepStack(pvStack);

    char acShortName[16];
    std::snprintf(acShortName, sizeof(acShortName), "%s", pcThreadName);
    pthread_setname_np(thread, acShortName);
    log_me("pthread_create (%s): %lu", pcThreadName, static_cast<unsigned long>(thread));
    return thread;
}
