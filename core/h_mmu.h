// Memory management: uncached memory for the sonar coprocessor's transfers and the set-up of
// the memory-management unit. The kernel owns the memory management on this board, so an
// uncached area is a plain heap allocation and the set-up operations do nothing.
#pragma once

#include "common/pelmor_types.h"

// A zero-filled heap block of u32Size bytes, never freed (the sonar coprocessor's transfer
// buffer, the internal chart flash service). NULL when the heap cannot serve it.
U32 *H_MMU_pu32AllocateNonCachedArea(U32 u32Size);

// Empty on this board.
void H_MMU_vInit(void);
void H_MMU_vSetMTT(void);
void H_MMU_vDisableAll(void);
