// Memory management over the kernel's.
#include "core/h_mmu.h"

#include <cstdlib>

U32 *H_MMU_pu32AllocateNonCachedArea(U32 u32Size) {
    // Never freed: the areas live as long as the process.
    return static_cast<U32 *>(std::calloc(u32Size != 0 ? u32Size : 1, 1));
}

void H_MMU_vInit(void) {}
void H_MMU_vSetMTT(void) {}
void H_MMU_vDisableAll(void) {}
