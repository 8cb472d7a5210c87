// Cache control of memory areas.
#pragma once

#include "common/pelmor_types.h"

typedef enum { SONAR_AREA = 1, ASSIGNABLE_AREA = 2 } CACHE_AREA;

// For SONAR_AREA and ASSIGNABLE_AREA: keeps the area's first and last address and passes them
// to the cache driver; other areas do nothing.
void H_CACHE_vSetNonCacheableArea(CACHE_AREA eArea, const void *pvAddress, U32 u32Size);
// Makes the area cacheable again, passing the addresses it was given to the cache driver.
void H_CACHE_vReinstateCacheableArea(CACHE_AREA eArea);
// Empty on this board.
void H_CACHE_vFlush(void);
void H_CACHE_vEnable(void);
