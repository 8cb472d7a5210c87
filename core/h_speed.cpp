// Water speed from the paddle-wheel sensor.
#include "core/h_speed.h"

#include "core/dd_speed.h"
#include "core/h_tick.h"
#include "core/u_convert.h"

const std::array<float, 11> SpeedConvFactor = {2.2063894f, 2.0027227f, 1.7651114f, 1.6293337f,
                                               1.700742f,  1.8330004f, 1.8669449f, 1.8669449f,
                                               1.9008893f, 1.9348012f, 1.9188033f};

namespace {

constexpr double MAX_PLAUSIBLE_MPS = 50.0;
constexpr S64 LAST_BAND = 10;

U32 s_u32ElapsedStamp = 0;   // time of the previous call (ms)
U32 s_u32Ticks = 0;          // milliseconds and pulses of the last call
U32 s_u32Pulses = 0;
BOOLEAN s_bFound = FALSE;    // plausibility of the last speed
BOOLEAN s_bFirstCall = TRUE;

}  // namespace

void H_SPEED_vInit(void) { DD_SPEED_vInit(); }

BOOLEAN H_SPEED_bGetSpeed(float *pfData) {
    if (!DD_SPEED_bPresent()) return FALSE;

    const U32 u32Now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    if (s_bFirstCall) {
        s_bFirstCall = FALSE;
        s_u32ElapsedStamp = u32Now;
        (void)DD_SPEED_u32GetPulses();  // the baseline
        return s_bFound;
    }

    s_u32Ticks = H_TICK_u32ElapsedTime(s_u32ElapsedStamp, u32Now);
    s_u32ElapsedStamp = u32Now;
    s_u32Pulses = DD_SPEED_u32GetPulses();
    if (s_u32Ticks == 0) return FALSE;
    if (s_u32Pulses == 0) {
        *pfData = 0.0f;
        return s_bFound;
    }

    const float fSpeed = H_SPEED_fSpeedFromPulses(s_u32Pulses, s_u32Ticks);
    *pfData = fSpeed;
    s_bFound = fSpeed <= MAX_PLAUSIBLE_MPS ? TRUE : FALSE;
    return s_bFound;
}

float H_SPEED_fSpeedFromPulses(U32 u32Pulses, U32 u32Ticks) {
    if (u32Ticks == 0) return 0.0f;
    const float fFrequency = static_cast<float>(u32Pulses) / (static_cast<float>(u32Ticks) * 0.001f);
    // Band from the integer part of the frequency; (0 - 1) / 10 is band 0.
    const S64 s64Whole = fFrequency >= 1.0e6f ? 1000000 : static_cast<S64>(fFrequency);
    S64 s64Band = (s64Whole - 1) / 10;
    if (s64Band > LAST_BAND) s64Band = LAST_BAND;
    if (s64Band < 0) s64Band = 0;
    const float fKnots = fFrequency * SpeedConvFactor[static_cast<size_t>(s64Band)] * 0.1f;
    return static_cast<float>(dConvertToInternal(fKnots, D_SPEED, U_KNOTS));
}
