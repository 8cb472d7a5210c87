// Model feature queries: what the configured model ("SMDL") can do.
#pragma once

#include "common/pelmor_types.h"

// TRUE for a domestic model: the configured model's row has none of the international bits
// (0 to 3); also TRUE for a model number without a row. "SMDL" is read afresh on every call
// (342 when it cannot be read).
BOOLEAN MODEL_bDomesticModel(void);
