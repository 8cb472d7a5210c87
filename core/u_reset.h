// Reset and power-off: both end the process with exit status 10; the launcher restarts it.
#pragma once

#include "common/pelmor_types.h"

// Resets the unit. The arguments are kept for callers and ignored. Never returns.
[[noreturn]] void U_RESET_vReset(BOOLEAN bUpload, BOOLEAN bBootROM);

// Powers the unit down through the power driver (exit status 10). Never returns.
[[noreturn]] void H_SHUTDOWN_vShutdown(void);
