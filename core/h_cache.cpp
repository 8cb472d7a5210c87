// Cache control of memory areas.
#include "core/h_cache.h"

#include <cstdint>
#include <mutex>

#include "core/dd_cache.h"

namespace {

struct AREA_RANGE {
    uintptr_t uFirst = 0;
    uintptr_t uLast = 0;
};
std::mutex s_mutex;
AREA_RANGE s_sonar;
AREA_RANGE s_assignable;

}  // namespace

void H_CACHE_vSetNonCacheableArea(CACHE_AREA eArea, const void *pvAddress, U32 u32Size) {
    const uintptr_t uFirst = reinterpret_cast<uintptr_t>(pvAddress);
    const uintptr_t uLast = u32Size != 0 ? uFirst + u32Size - 1 : uFirst;
    std::lock_guard<std::mutex> lock(s_mutex);
    if (eArea == SONAR_AREA) {
        s_sonar = {uFirst, uLast};
        DD_CACHE_vSetNonCacheableArea0(uFirst, uLast);
    } else if (eArea == ASSIGNABLE_AREA) {
        s_assignable = {uFirst, uLast};
        DD_CACHE_vSetNonCacheableArea1(uFirst, uLast);
    }
}

void H_CACHE_vReinstateCacheableArea(CACHE_AREA eArea) {
    std::lock_guard<std::mutex> lock(s_mutex);
    if (eArea == SONAR_AREA)
        DD_CACHE_vResetNonCacheableArea0(s_sonar.uFirst, s_sonar.uLast);
    else if (eArea == ASSIGNABLE_AREA)
        DD_CACHE_vResetNonCacheableArea1(s_assignable.uFirst, s_assignable.uLast);
}

void H_CACHE_vFlush(void) {}
void H_CACHE_vEnable(void) {}
