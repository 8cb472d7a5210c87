// Receiver bandwidth.
#include "core/dd_mute.h"

#include <atomic>

#include "core/error.h"
#include "core/u_reset.h"

namespace {

constexpr U8 LAST_BANDWIDTH = 3;
std::atomic<U8> s_u8RequestedBandwidth{0};

void vSet(U8 u8Bandwidth, const char *pcFile, U32 u32Line) {
    if (u8Bandwidth > LAST_BANDWIDTH) {
        ERROR_error(pcFile, u32Line, "Invalid bandwidth");
        U_RESET_vReset(FALSE, FALSE);
    }
    // No bandwidth switch on this board.
}

}  // namespace

void DD_MUTE_vRequestBandwidth(U8 u8Bandwidth) { s_u8RequestedBandwidth.store(u8Bandwidth); }

void DD_MUTE_vSetBandwidth(U8 u8Bandwidth) { vSet(u8Bandwidth, __FILE__, __LINE__); }

void DD_PING_vRestoreBandwidth(void) { vSet(s_u8RequestedBandwidth.load(), __FILE__, __LINE__); }

void DD_MUTE_vSetupPin(void) {}
