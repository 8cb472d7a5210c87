// One reading of the board's analogue-to-digital converter.
#pragma once

#include "common/pelmor_types.h"

// Enables the converter interrupt, starts a conversion of the channel, waits for its end
// (SEMA_ADC_COMPLETE) and returns the converter's value. No converter interrupt exists on this
// board, so the wait is bounded (a few milliseconds) and the value is the empty driver's 0.
U16 H_ADC_u16Read(U8 u8Channel);
