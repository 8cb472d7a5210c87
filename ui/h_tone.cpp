#include "ui/h_tone.h"

#include "Platform/host/host_buzzer.h"
#include "core/h_main.h"

namespace {

// Only the tone task drives the buzzer.
BOOLEAN s_bBuzzerOpen = FALSE;

}  // namespace

void H_TONE_vInit(void) {}

void H_TONE_vStartTone(float fFrequency) {
    if (opt_notone) return;
    if (!s_bBuzzerOpen) s_bBuzzerOpen = HOST_BUZZER_bOpen();
    if (!s_bBuzzerOpen) return;
    HOST_BUZZER_vWriteFrequency(static_cast<S32>(fFrequency));
}

void H_TONE_vStopTone(void) {
    if (!s_bBuzzerOpen) return;
    HOST_BUZZER_vClose();
    s_bBuzzerOpen = FALSE;
}
