// Fatal-error record: "FATAL.LOG" in the data directory and the log.
#include "core/error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "LSVC/l_log.h"
#include "LSVC/l_utils.h"
#include "Platform/host/host_clock.h"
#include "core/u_reset.h"

namespace {

constexpr size_t ERROR_LINE_CHARS = 255;  // longer descriptions are truncated

// Writes the whole text, continuing after partial writes. TRUE when all of it was written.
BOOLEAN bWriteAll(int fd, const char *pcText, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, pcText, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return FALSE;
        }
        pcText += n;
        size -= static_cast<size_t>(n);
    }
    return TRUE;
}

}  // namespace

void ERROR_error(const char *pFilename, U32 u32LineNumber, const char *pDescription)
{
    const time_t tNow = HOST_CLOCK_tNow();
    const std::string sPath = std::string(L_UTILS_cpGetPathnamePtr()) + "/FATAL.LOG";

    char acErrorLine[ERROR_LINE_CHARS + 1];
    std::snprintf(acErrorLine, sizeof(acErrorLine), "error: %s in %s at %d", pDescription != nullptr ? pDescription : "",
                  pFilename != nullptr ? pFilename : "", static_cast<int>(u32LineNumber));

    int fd = ::open(sPath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) fd = ::open(sPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int iErrno = errno;
        log_me(" Error opening %s, Result = %d, error %d, %s", sPath.c_str(), fd, iErrno, std::strerror(iErrno));
    } else {
        // Time line (ctime form, with its line feed), then the error line; one write for both.
        char acTime[32] = "";
        if (::ctime_r(&tNow, acTime) == nullptr) std::snprintf(acTime, sizeof(acTime), "%lld\n", static_cast<long long>(tNow));
        std::string sRecord(acTime);
        sRecord += acErrorLine;
        sRecord += '\n';
        bWriteAll(fd, sRecord.data(), sRecord.size());
        ::close(fd);
    }
    log_me("%s", acErrorLine);
}

extern "C" void __rt_raise(int iSignal, int iType)
{
    (void)iSignal;
    (void)iType;
    ERROR_error(__FILE__, __LINE__, "rt_raise");
    U_RESET_vReset(FALSE, FALSE);
}
