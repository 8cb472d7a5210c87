// The buzzer device as the tone task drives it. The buzzer is open only while a tone sounds:
// starting a tone opens it and writes the frequency, stopping closes it. With the command-line
// option "notone" nothing is opened and nothing sounds.
#pragma once

#include "common/pelmor_types.h"

// Nothing to prepare.
void H_TONE_vInit(void);
// Sounds the frequency (hertz, truncated toward zero) until H_TONE_vStopTone. A buzzer that
// cannot be opened is skipped silently.
void H_TONE_vStartTone(float fFrequency);
// Silences the buzzer when it is open.
void H_TONE_vStopTone(void);
