// Sonar transmit-power choice.
#pragma once

#include "common/pelmor_types.h"

typedef enum { TXPOWER_AUTO = 0, TXPOWER_LOW = 1, TXPOWER_MED = 2, TXPOWER_HI = 3 } TXPOWER;

// The power for a depth when the transmit-power setting is automatic: TXPOWER_LOW below 15 m,
// TXPOWER_MED from 15 m to 55 m inclusive, TXPOWER_HI above 55 m.
TXPOWER H_XMITPOWER_eSelectTransmitPower(float fDepthInMetres);
