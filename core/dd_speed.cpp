// Paddle-wheel speed sensor driver.
#include "core/dd_speed.h"

#include <errno.h>

#include <atomic>
#include <cstring>

#include "LSVC/l_log.h"
#include "Platform/host/host_pwheel.h"

namespace {

constexpr const char *PWHEEL_DEVICE = "/dev/pwheel0";

std::atomic<S32> s_s32Handle{0};   // 0 while not open
U32 s_u32LastCount = 0;
BOOLEAN s_bCountRead = FALSE;

}  // namespace

void DD_SPEED_vInit(void) {
    s_bCountRead = FALSE;
    if (s_s32Handle.load() != 0) return;
    const S32 s32Handle = HOST_PWHEEL_s32Open(PWHEEL_DEVICE);
    if (s32Handle <= 0) {
        // No sensor fitted: the unit runs on without speed.
        log_me("DD_SPEED_vInit open? %s", std::strerror(errno));
        return;
    }
    s_s32Handle.store(s32Handle);
}

BOOLEAN DD_SPEED_bPresent(void) { return s_s32Handle.load() != 0 ? TRUE : FALSE; }

U32 DD_SPEED_u32GetPulses(void) {
    const S32 s32Handle = s_s32Handle.load();
    if (s32Handle == 0) return 0;
    U8 au8Count[4];
    if (HOST_PWHEEL_s32Read(s32Handle, au8Count, sizeof au8Count) != static_cast<S32>(sizeof au8Count)) return 0;
    const U32 u32Count = static_cast<U32>(au8Count[0]) | (static_cast<U32>(au8Count[1]) << 8) |
                         (static_cast<U32>(au8Count[2]) << 16) | (static_cast<U32>(au8Count[3]) << 24);
    const U32 u32Pulses = s_bCountRead ? u32Count - s_u32LastCount : 0;
    s_u32LastCount = u32Count;
    s_bCountRead = TRUE;
    return u32Pulses;
}
