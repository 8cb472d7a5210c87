// Small string helpers on the application's memory pools.
#pragma once

#include "common/pelmor_types.h"

// Copy of a NUL-terminated text in a block from H_MEMORY_pvMalloc (waits for memory rather than
// fail); the caller frees it with H_MEMORY_vFree. NULL gives NULL.
char *U_UTILS_strdup(const char *str);
