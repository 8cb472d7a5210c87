// Power driver.
#pragma once

// Ends the process with exit status 10, the same end as a reset; the launcher decides what
// follows. The shutdown sequence calls it last.
[[noreturn]] void DD_POWER_vShutdown(void);
// Empty on this board.
void DD_POWER_vSetupPins(void);
