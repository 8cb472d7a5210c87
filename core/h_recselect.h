// Receiver selection per beam.
#pragma once

#include "common/pelmor_types.h"

// The beam a sonar return belongs to (0 low-frequency down, 1 200 kHz down, 2 and 3 the imaging
// channels, 255 none).
typedef U8 BEAM;

// Beams 1, 2 and 255 take the dual-beam receiver path; beam 3 the 800-kHz path at 800000 Hz and
// the right-beam path at any other frequency. Any other beam is a programming error: fatal
// ("Invalid beam") and a reset.
void H_RECSELECT_vConnectElementToReceiver(BEAM Beam, U32 u32Frequency);
