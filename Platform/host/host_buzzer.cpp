#include "Platform/host/host_buzzer.h"

#include <cstdio>
#include <mutex>

#include "LSVC/l_clock.h"
#include "Platform/host/host_path.h"

namespace {

std::mutex s_mutex;
FILE *s_pTrace = nullptr;  // the trace, kept open from the first open of the device
BOOLEAN s_bOpen = FALSE;
BOOLEAN s_bSounding = FALSE;

void vTraceLine(S32 s32Hertz, const char *pcState) {
    if (s_pTrace == nullptr) return;
    std::fprintf(s_pTrace, "%llu %d %s\n", static_cast<unsigned long long>(L_CLOCK_qwGetTimeInMillis()),
                 static_cast<int>(s32Hertz), pcState);
    std::fflush(s_pTrace);
}

}  // namespace

std::string HOST_BUZZER_sTracePath(void) { return HOST_PATH_sMap(HOST_BUZZER_TRACE_PATH); }

BOOLEAN HOST_BUZZER_bOpen(void) {
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_pTrace == nullptr) {
        const std::string sPath = HOST_BUZZER_sTracePath();
        const size_t sizSlash = sPath.rfind('/');
        if (sizSlash != std::string::npos && sizSlash > 0) HOST_PATH_bMakeDirs(sPath.substr(0, sizSlash));
        s_pTrace = std::fopen(sPath.c_str(), "a");
    }
    s_bOpen = s_pTrace != nullptr ? TRUE : FALSE;
    return s_bOpen;
}

void HOST_BUZZER_vWriteFrequency(S32 s32Hertz) {
    std::lock_guard<std::mutex> lock(s_mutex);
    if (!s_bOpen) return;
    s_bSounding = TRUE;
    vTraceLine(s32Hertz, "on");
}

void HOST_BUZZER_vClose(void) {
    std::lock_guard<std::mutex> lock(s_mutex);
    if (!s_bOpen) return;
    if (s_bSounding) vTraceLine(0, "off");
    s_bSounding = FALSE;
    s_bOpen = FALSE;
}
