// The paddle-wheel pulse counter: the device behind "/dev/pwheel0" on the host.
//
// Every read delivers the cumulative pulse count as 4 bytes, little-endian. The count comes from
// a file at the mapped "/dev/pwheel0" when that is a regular file (its first 4 bytes, read afresh
// on every read, so a test or a script can rewrite it while the unit runs:
//   printf '\x19\x00\x00\x00' > "$PELMOR_ROOT/dev/pwheel0"
// gives a count of 25; a file shorter than 4 bytes makes a short read), else from an in-process
// counter that tests advance. The counter is present unless a test removes it, for a unit
// without the sensor.
#pragma once

#include "common/pelmor_types.h"

// Adds pulses to the in-process counter (it wraps at 2^32 like the driver's).
void HOST_PWHEEL_vAddPulses(U32 u32Pulses);
// The in-process counter's value.
U32 HOST_PWHEEL_u32Count(void);
// Fits or removes the sensor; opens made while it is removed fail (ENODEV). Present at start.
void HOST_PWHEEL_vSetPresent(BOOLEAN bPresent);

// The device calls. Open: a handle above 0, or -1 with errno set (ENOENT for any path but
// "/dev/pwheel0", ENODEV when the sensor is removed). Read: up to 4 bytes of the count; returns
// the bytes delivered, or -1 (EBADF for a handle that is not open, EIO when the file cannot be
// read). Close: 0, or -1 with EBADF.
S32 HOST_PWHEEL_s32Open(const char *pcPath);
S32 HOST_PWHEEL_s32Read(S32 s32Handle, U8 *pu8Data, U32 u32Size);
S32 HOST_PWHEEL_s32Close(S32 s32Handle);
