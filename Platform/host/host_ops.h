// Operations on the machine (clock set, video switch, ...) that the unit asks for. On the host
// they are only logged, never run.
#pragma once

// Logs "host operation: <command>".
void HOST_OPS_vRun(const char *pcCommand);
