// Receiver bandwidth. The coprocessor sets the bandwidth from each request on this board, so
// nothing here reaches hardware; the values are still checked, as callers rely on.
#pragma once

#include "common/pelmor_types.h"

// Records a requested bandwidth code for DD_PING_vRestoreBandwidth.
void DD_MUTE_vRequestBandwidth(U8 u8Bandwidth);
// Sets a bandwidth code: 0 to 3; any other value is a programming error: fatal ("Invalid
// bandwidth") and a reset.
void DD_MUTE_vSetBandwidth(U8 u8Bandwidth);
// Sets the recorded bandwidth code again (0 until one is requested); checked as above.
void DD_PING_vRestoreBandwidth(void);
// Empty.
void DD_MUTE_vSetupPin(void);
