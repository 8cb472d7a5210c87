// The buzzer on the host: instead of a sound device, a trace file under the run root (the mapped
// "/tmp/buzzer.trace") with one line per change of the sound:
//     <milliseconds of the monotonic clock> <frequency in Hz> on
//     <milliseconds of the monotonic clock> 0 off
// Opening the device opens (creates) the trace; writing a frequency starts the sound at that
// frequency (a line "on"); closing the device silences it (a line "off" when it was sounding).
#pragma once

#include <string>

#include "common/pelmor_types.h"

// The trace's path as the unit sees it (before mapping).
constexpr const char *HOST_BUZZER_TRACE_PATH = "/tmp/buzzer.trace";

// The mapped path of the trace file.
std::string HOST_BUZZER_sTracePath(void);

// Opens the buzzer; TRUE when it is open afterwards (FALSE when the trace cannot be written).
BOOLEAN HOST_BUZZER_bOpen(void);

// Sounds the frequency (whole hertz) until the buzzer is closed. Nothing when it is not open.
void HOST_BUZZER_vWriteFrequency(S32 s32Hertz);

// Silences and closes the buzzer. Nothing when it is not open.
void HOST_BUZZER_vClose(void);
