// Cache controller: empty on this board.
#include "core/dd_cache.h"

void DD_CACHE_vSetNonCacheableArea0(uintptr_t uFirst, uintptr_t uLast) { (void)uFirst, (void)uLast; }
void DD_CACHE_vResetNonCacheableArea0(uintptr_t uFirst, uintptr_t uLast) { (void)uFirst, (void)uLast; }
void DD_CACHE_vSetNonCacheableArea1(uintptr_t uFirst, uintptr_t uLast) { (void)uFirst, (void)uLast; }
void DD_CACHE_vResetNonCacheableArea1(uintptr_t uFirst, uintptr_t uLast) { (void)uFirst, (void)uLast; }
void DD_CACHE_vFlush(void) {}
void DD_CACHE_vEnable(void) {}
void DD_CACHE_vDisable(void) {}
