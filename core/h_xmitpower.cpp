// Sonar transmit-power choice.
#include "core/h_xmitpower.h"

TXPOWER H_XMITPOWER_eSelectTransmitPower(float fDepthInMetres) {
    if (fDepthInMetres < 15.0f) return TXPOWER_LOW;
    if (fDepthInMetres <= 55.0f) return TXPOWER_MED;
    return TXPOWER_HI;
}
