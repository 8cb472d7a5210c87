// Water speed from the paddle-wheel sensor.
#pragma once

#include <array>

#include "common/pelmor_types.h"

// Calibration of the paddle wheel per 10-Hz band of pulse frequency: band 0 is 1 to 10 Hz (and
// below), band 10 above 100 Hz.
extern const std::array<float, 11> SpeedConvFactor;

// Opens the sensor (DD_SPEED_vInit). Without a sensor the unit runs without speed.
void H_SPEED_vInit(void);

// Called periodically by the speed task. The first call takes the baseline and returns FALSE
// without writing. Later calls write the speed since the previous call into *pfData in the
// internal speed unit (metres per second; 0.0 when no pulse came) and return whether the last
// speed computed was plausible (at most 50 m/s). No time since the previous call, or no sensor:
// FALSE without writing.
BOOLEAN H_SPEED_bGetSpeed(float *pfData);

// The speed in metres per second of u32Pulses counted in u32Ticks milliseconds (both above 0):
// f = pulses / (ticks x 0.001) Hz, knots = f x SpeedConvFactor[band] x 0.1 with band =
// (integer part of f - 1) / 10, at most 10.
float H_SPEED_fSpeedFromPulses(U32 u32Pulses, U32 u32Ticks);
