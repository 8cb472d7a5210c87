// Fatal-error record: "FATAL.LOG" in the data directory and the log.
#pragma once

#include "common/pelmor_types.h"

// Appends a time line and "error: <description> in <file> at <line>" to "FATAL.LOG" in the data
// directory and logs the error line. Does not reset: every caller calls U_RESET_vReset next.
void ERROR_error(const char *pFilename, U32 u32LineNumber, const char *pDescription);

// Error hook of the run-time library: records "rt_raise" and resets.
extern "C" [[noreturn]] void __rt_raise(int iSignal, int iType);
