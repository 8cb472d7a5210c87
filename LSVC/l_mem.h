// Partitions ("maps"): fixed-size blocks carved from a caller's body, with the owning task of
// every block recorded for the diagnostic dump. The application allocates through
// H_MEMORY_pvMalloc (core/h_memory.h), which builds its pools on these.
#pragma once

#include "LSVC/l_codes.h"
#include "common/pelmor_types.h"

constexpr int dnmaps = 8;  // partitions made at run time
constexpr int nmaps = 0;   // built-in partitions

typedef struct {
    U32 MParamBlockSize;  // bytes per block
    U32 MParamBlockMax;   // number of blocks
} MAP_PARAM;

// Makes the first free partition record into a partition over u8Body (u32BlockSize x
// u32BlockCount bytes, blocks one after the other). Returns its number 1..8; -24 when an argument
// is 0, -26 when the owner records cannot be allocated, -27 when all eight are in use.
MAP L_MEM_Create(U8 *u8Body, U32 u32BlockSize, U32 u32BlockCount);
// The free block with the lowest address, now owned by the caller's task; NULL when none is
// free or the number is invalid.
void *L_MEM_Allocate(MAP sMap);
// As L_MEM_Allocate, sleeping until a block is freed (NULL only for an invalid number).
void *L_MEM_AllocateWait(MAP sMap);
// As L_MEM_AllocateWait with a time limit; NULL when it passes.
void *L_MEM_AllocateWaitTicks(MAP sMap, TICKS sTicks);
void *L_MEM_AllocateWaitSeconds(MAP sMap, U32 u32Seconds);
// Returns a block. 0; -25 for an address that is not the start of one of the partition's
// blocks, or of a block that is not allocated (nothing changes); -24 invalid number.
ERC L_MEM_Free(MAP sMap, void *vptr);
// The block size, or -24.
S32 L_MEM_GetBlockSize(MAP sMap);
// Partition section of the diagnostic dump.
void L_MEM_Debug(void);
