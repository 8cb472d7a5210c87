// Cache controller: two uncached address ranges. The kernel owns the caches on this board, so
// every operation is empty.
#pragma once

#include <cstdint>

void DD_CACHE_vSetNonCacheableArea0(uintptr_t uFirst, uintptr_t uLast);
void DD_CACHE_vResetNonCacheableArea0(uintptr_t uFirst, uintptr_t uLast);
void DD_CACHE_vSetNonCacheableArea1(uintptr_t uFirst, uintptr_t uLast);
void DD_CACHE_vResetNonCacheableArea1(uintptr_t uFirst, uintptr_t uLast);
void DD_CACHE_vFlush(void);
void DD_CACHE_vEnable(void);
void DD_CACHE_vDisable(void);
