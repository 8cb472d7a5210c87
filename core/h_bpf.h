// Receiver band per beam.
#pragma once

#include "common/pelmor_types.h"
#include "core/h_recselect.h"

// Beams 1 and 255 take the high band, beams 2 and 3 the low band. Any other beam is a
// programming error: fatal ("Invalid beam") and a reset. The frequency is not used.
void H_BPF_vSetReceiverCenterFrequency(BEAM Beam, U32 u32Frequency);
