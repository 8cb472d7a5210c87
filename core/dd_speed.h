// Paddle-wheel speed sensor driver: the cumulative pulse count of "/dev/pwheel0".
//
// A unit without the sensor runs without speed: a device that cannot be opened is logged
// ("DD_SPEED_vInit open?") and the driver then reports no pulses and no sensor.
#pragma once

#include "common/pelmor_types.h"

// Opens "/dev/pwheel0" for reading unless it is open, and forgets the previous count.
void DD_SPEED_vInit(void);

// TRUE while the sensor's device is open.
BOOLEAN DD_SPEED_bPresent(void);

// Reads the 4-byte cumulative count and returns its increase since the previous read (modulo
// 2^32). The first read, a read that does not return 4 bytes and a missing device give 0.
U32 DD_SPEED_u32GetPulses(void);
