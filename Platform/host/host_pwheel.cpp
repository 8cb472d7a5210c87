// The paddle-wheel pulse counter behind "/dev/pwheel0".
#include "Platform/host/host_pwheel.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "Platform/host/host_path.h"

namespace {

constexpr const char *DEVICE_PATH = "/dev/pwheel0";
constexpr U32 COUNT_BYTES = 4;

std::atomic<U32> s_u32Count{0};
std::atomic<BOOLEAN> s_bPresent{TRUE};

// One open at a time is all the driver makes; a few more cost nothing.
constexpr S32 MAX_HANDLES = 4;
std::mutex s_mutex;
BOOLEAN s_abOpen[MAX_HANDLES] = {};

BOOLEAN bHandleOpen(S32 s32Handle) {
    std::lock_guard<std::mutex> lock(s_mutex);
    return s32Handle >= 1 && s32Handle <= MAX_HANDLES && s_abOpen[s32Handle - 1];
}

}  // namespace

void HOST_PWHEEL_vAddPulses(U32 u32Pulses) { s_u32Count.fetch_add(u32Pulses, std::memory_order_relaxed); }

U32 HOST_PWHEEL_u32Count(void) { return s_u32Count.load(std::memory_order_relaxed); }

void HOST_PWHEEL_vSetPresent(BOOLEAN bPresent) { s_bPresent.store(bPresent ? TRUE : FALSE); }

S32 HOST_PWHEEL_s32Open(const char *pcPath) {
    if (pcPath == nullptr || std::strcmp(pcPath, DEVICE_PATH) != 0) {
        errno = ENOENT;
        return -1;
    }
    if (!s_bPresent.load()) {
        errno = ENODEV;
        return -1;
    }
    std::lock_guard<std::mutex> lock(s_mutex);
    for (S32 i = 0; i < MAX_HANDLES; ++i) {
        if (!s_abOpen[i]) {
            s_abOpen[i] = TRUE;
            return i + 1;
        }
    }
    errno = EMFILE;
    return -1;
}

S32 HOST_PWHEEL_s32Read(S32 s32Handle, U8 *pu8Data, U32 u32Size) {
    if (!bHandleOpen(s32Handle) || pu8Data == nullptr) {
        errno = pu8Data == nullptr ? EFAULT : EBADF;
        return -1;
    }
    U8 au8Count[COUNT_BYTES];
    U32 u32Got = COUNT_BYTES;

    const std::string sPath = HOST_PATH_sMap(DEVICE_PATH);
    struct stat st;
    if (::stat(sPath.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        const int fd = ::open(sPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            errno = EIO;
            return -1;
        }
        const ssize_t n = ::pread(fd, au8Count, COUNT_BYTES, 0);
        ::close(fd);
        if (n < 0) {
            errno = EIO;
            return -1;
        }
        u32Got = static_cast<U32>(n);
    } else {
        const U32 u32Count = s_u32Count.load(std::memory_order_relaxed);
        for (U32 i = 0; i < COUNT_BYTES; ++i) au8Count[i] = static_cast<U8>((u32Count >> (8 * i)) & 0xFF);
    }
    const U32 u32Out = std::min(u32Got, u32Size);
    std::memcpy(pu8Data, au8Count, u32Out);
    return static_cast<S32>(u32Out);
}

S32 HOST_PWHEEL_s32Close(S32 s32Handle) {
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s32Handle < 1 || s32Handle > MAX_HANDLES || !s_abOpen[s32Handle - 1]) {
        errno = EBADF;
        return -1;
    }
    s_abOpen[s32Handle - 1] = FALSE;
    return 0;
}
