// The unit's wall clock. The machine's clock is never set: a clock set becomes a process-wide
// offset that every wall-clock read applies.
#pragma once

#include <ctime>

// Current wall-clock time (seconds since 1970-01-01 UTC) with the unit's offset applied.
time_t HOST_CLOCK_tNow(void);

// Makes the unit's wall clock read tUtc now.
void HOST_CLOCK_vSetUtc(time_t tUtc);
