// Log lines, the exit paths of the process, the diagnostic dump and two small text routines.
//
// Every line goes to one stream (standard output from the first line on, standard error after a
// diagnostic dump), one whole line at a time under the log lock. Times are milliseconds of the
// task layer's clock, which counts from the start of the process.
//
// The process ends in one way only: the exit line is logged, the streams are flushed and the
// process leaves with _exit, since other threads still run and static destructors must not run
// under them. The first thread to begin an exit wins; any other thread that tries to exit
// meanwhile waits for the end.
#include "LSVC/l_log.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

#include "LSVC/l_clock.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_mem.h"
#include "LSVC/l_mutex.h"
#include "LSVC/l_names.h"
#include "LSVC/l_queue.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task.h"
#include "LSVC/l_timer.h"
#include "LSVC/l_utils.h"
#include "core/h_main.h"

namespace {

constexpr size_t LOG_TEXT_CHARS = 395;      // longest text of log_me
constexpr size_t BAIL_OUT_TEXT_CHARS = 255; // longest text of bail_out
constexpr unsigned DUMP_HOLD_SECONDS = 60;  // other tasks' wait while a dump is written

constexpr int EXIT_BAD_OPTION = 1;
constexpr int EXIT_SIGNAL = 2;
constexpr int EXIT_WATCHDOG = 3;
constexpr int EXIT_QUIT = 4;

std::mutex s_logMutex;                     // one whole line at a time
std::atomic<FILE *> s_pLogStream{nullptr};  // none until the first line
std::atomic<U64> s_u64LastTime{0};          // ms since process start, stamped on the last line
std::atomic<TASK> s_dumpTask{0};            // task writing a dump, 0 when none
std::atomic<bool> s_bWatchdogStarted{false};
std::atomic<bool> s_bExiting{false};

std::once_flag s_firstLineOnce;
std::atomic<bool> s_bSignalThreadStarted{false};
std::atomic<bool> s_bSignalThreadMissing{false};
int s_aiSignalPipe[2] = {-1, -1};

FILE *pLogStream(void)
{
    FILE *pStream = s_pLogStream.load();
    return pStream != nullptr ? pStream : stdout;
}

// Claims the end of the process for the caller. A thread that comes second waits for the end.
void vClaimExit(void)
{
    if (s_bExiting.exchange(true)) {
        for (;;) ::pause();
    }
}

[[noreturn]] void vExitClaimed(const char *fname, int lineno, int status)
{
    char acLine[LOG_TEXT_CHARS + 1];
    std::snprintf(acLine, sizeof(acLine), "exit from file %s line #%d status %d", fname != nullptr ? fname : "",
                  lineno, status);
    lm_doit(acLine);
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(status);
}

// The "signal" service thread: ends the process for a SIGTERM or SIGINT recorded by the handler.
void *pvSignalThread(void *)
{
    unsigned char ucSignal = 0;
    for (;;) {
        const ssize_t n = ::read(s_aiSignalPipe[0], &ucSignal, 1);
        if (n == 1) break;
        if (n < 0 && errno == EINTR) continue;
        return nullptr;  // the pipe is gone: nothing more will arrive
    }
    vClaimExit();
    if (ucSignal == SIGINT) debug_doit();
    vExitClaimed(__FILE__, __LINE__, EXIT_SIGNAL);
}

// First log line: the signal handlers and the log stream.
void vPrepareLog(void)
{
    s_pLogStream.store(stdout);
    if (::pipe2(s_aiSignalPipe, O_CLOEXEC) != 0) {
        s_aiSignalPipe[0] = s_aiSignalPipe[1] = -1;
        s_bSignalThreadMissing.store(true);
    }
    struct sigaction action {};
    action.sa_handler = sigterm_handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

void vStartSignalThread(void)
{
    if (s_bSignalThreadStarted.exchange(true)) return;
    if (s_bSignalThreadMissing.load()) return;
    if (L_UTILS_threadCreateSimpleThread("signal", pvSignalThread, nullptr) == 0) {
        s_bSignalThreadMissing.store(true);
    }
}

void vStartWatchdog(void)
{
    if (s_bWatchdogStarted.exchange(true)) return;
    if (L_UTILS_threadCreateSimpleThread("lm_debug", lm_debug, nullptr) == 0) {
        s_bWatchdogStarted.store(false);
    }
}

}  // namespace

void lm_doit(const char *buffer)
{
    const TASK task = L_TASK_GetID(0);
    const char *pcTaskName = get_task_name(task);

    std::lock_guard<std::mutex> lock(s_logMutex);
    const U64 u64Now = L_CLOCK_qwGetTimeInMillis();
    const U64 u64Last = s_u64LastTime.exchange(u64Now);
    const U64 u64Delta = (u64Now >= u64Last) ? u64Now - u64Last : 0;

    FILE *pStream = pLogStream();
    std::fprintf(pStream, "%5d.%03d %5d.%03d %2d %s %s\r\n", static_cast<int>(u64Delta / 1000),
                 static_cast<int>(u64Delta % 1000), static_cast<int>(u64Now / 1000), static_cast<int>(u64Now % 1000),
                 static_cast<int>(task), pcTaskName, buffer != nullptr ? buffer : "");
    std::fflush(pStream);
    if (opt_fsync) ::fsync(STDOUT_FILENO);
}

void log_me(const char *msg, ...)
{
    const TASK dumpTask = s_dumpTask.load();
    if (dumpTask != 0 && dumpTask != L_TASK_GetID(0)) ::sleep(DUMP_HOLD_SECONDS);

    std::call_once(s_firstLineOnce, vPrepareLog);

    if (!opt_nolog) {
        char acText[LOG_TEXT_CHARS + 1];
        va_list args;
        va_start(args, msg);
        std::vsnprintf(acText, sizeof(acText), msg != nullptr ? msg : "", args);
        va_end(args);
        lm_doit(acText);
    } else {
        s_u64LastTime.store(L_CLOCK_qwGetTimeInMillis());
    }

    vStartSignalThread();

    if (s_pLogStream.load() != stderr && quit_seconds != 0 && s_u64LastTime.load() >= quit_seconds) {
        lm_quit(__FILE__, __LINE__);
    }

    if (debug_seconds != 0 && !s_bWatchdogStarted.load()) vStartWatchdog();
}

void bail_out(const char *msg, ...)
{
    char acText[BAIL_OUT_TEXT_CHARS + 1];
    va_list args;
    va_start(args, msg);
    std::vsnprintf(acText, sizeof(acText), msg != nullptr ? msg : "", args);
    va_end(args);
    lm_doit(acText);
    lm_exit(__FILE__, __LINE__, EXIT_BAD_OPTION);
}

void lm_exit(const char *fname, int lineno, int status)
{
    vClaimExit();
    vExitClaimed(fname, lineno, status);
}

U64 lm_u64QuitTime(void)
{
    return quit_seconds;
}

BOOLEAN lm_bQuitDue(void)
{
    return (quit_seconds != 0 && L_CLOCK_qwGetTimeInMillis() >= quit_seconds) ? TRUE : FALSE;
}

void lm_quit(const char *fname, int lineno)
{
    vClaimExit();
    debug_doit();
    lm_doit("quit seconds expired");
    vExitClaimed(fname, lineno, EXIT_QUIT);
}

void debug_doit(void)
{
    s_pLogStream.store(stderr);
    s_dumpTask.store(L_TASK_GetID(0));
    L_TASK_Debug();
    L_TIMER_Debug();
    L_SEMA_Debug();
    L_QUEUE_Debug();
    L_MUTEX_Debug();
    L_MBOX_Debug();
    L_MEM_Debug();
}

void sigterm_handler(int sig)
{
    // Only async-signal-safe work here: the "signal" thread does the rest.
    const int iSavedErrno = errno;
    if (s_bSignalThreadMissing.load() || s_aiSignalPipe[1] < 0) ::_exit(EXIT_SIGNAL);
    const unsigned char ucSignal = static_cast<unsigned char>(sig);
    if (::write(s_aiSignalPipe[1], &ucSignal, 1) != 1) ::_exit(EXIT_SIGNAL);
    errno = iSavedErrno;
}

void *lm_debug(void *)
{
    int iCount = 0;
    for (;;) {
        const U64 u64Prev = s_u64LastTime.load();
        unsigned uRemaining = debug_seconds;
        while (uRemaining > 0) {
            uRemaining = ::sleep(uRemaining);
            std::fprintf(stderr, "%d: after sleep %d remaining (last=%d prev=%d)\n", ++iCount,
                         static_cast<int>(uRemaining), static_cast<int>(s_u64LastTime.load()),
                         static_cast<int>(u64Prev));
        }
        if (s_u64LastTime.load() == u64Prev) {
            vClaimExit();
            debug_doit();
            vExitClaimed(__FILE__, __LINE__, EXIT_WATCHDOG);
        }
    }
}

U32 lm_gettime(struct timeval *ptv)
{
    struct timespec ts {};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    const U64 u64Millis = static_cast<U64>(ts.tv_sec) * 1000u + static_cast<U64>(ts.tv_nsec) / 1000000u;
    if (ptv != nullptr) {
        ptv->tv_sec = ts.tv_sec;
        ptv->tv_usec = ts.tv_nsec / 1000;
    }
    return static_cast<U32>(u64Millis);
}

char *itoa(int value, char *optr, int radix)
{
    if (optr == nullptr) return optr;
    if (radix < 2 || radix > 36) {
        optr[0] = '\0';
        return optr;
    }
    static constexpr char s_acDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    char acReverse[sizeof(int) * 8];
    // Unsigned magnitude, so that the most negative value works as well.
    unsigned uValue = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    size_t n = 0;
    do {
        acReverse[n++] = s_acDigits[uValue % static_cast<unsigned>(radix)];
        uValue /= static_cast<unsigned>(radix);
    } while (uValue != 0);

    char *pOut = optr;
    if (value < 0) *pOut++ = '-';
    while (n > 0) *pOut++ = acReverse[--n];
    *pOut = '\0';
    return optr;
}

U32 atoh(const char *cptr)
{
    U32 u32Value = 0;
    if (cptr == nullptr) return 0;
    for (; *cptr != '\0'; ++cptr) {
        const char c = *cptr;
        U32 u32Digit;
        if (c >= '0' && c <= '9') {
            u32Digit = static_cast<U32>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            u32Digit = static_cast<U32>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            u32Digit = static_cast<U32>(c - 'A' + 10);
        } else {
            break;
        }
        u32Value = (u32Value << 4) | u32Digit;
    }
    return u32Value;
}
