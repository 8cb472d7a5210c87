// The application's allocator: eight pools of fixed-size blocks in one static array.
//
// A request is served from the smallest pool whose payload fits; when that pool is empty the
// larger pools are tried, and when every fitting pool is empty H_MEMORY_pvMalloc waits until a
// block of the smallest fitting pool is freed. Every block starts with a 16-byte prefix holding
// its partition number, so payloads are 16-byte aligned and a free needs only the pointer.
// Payload sizes: 44, 168, 1024, 4096, 8796, 16384, 65536, 819896 bytes.
#pragma once

#include "common/cmd_id.h"
#include "common/pelmor_types.h"

constexpr U32 H_MEMORY_BLOCK_PREFIX = 16;         // bytes before every payload
constexpr U32 H_MEMORY_MAX_PAYLOAD = 819896;      // largest request that can be served

// A payload of at least u32Size bytes; never NULL (waits when every fitting pool is empty).
// A size above H_MEMORY_MAX_PAYLOAD is a fatal error (the unit resets).
void *H_MEMORY_pvMalloc(U32 u32Size);
// As H_MEMORY_pvMalloc, but NULL where H_MEMORY_pvMalloc would wait.
void *H_MEMORY_pvMallocNoWait(U32 u32Size);
// H_MEMORY_pvMalloc of u32NumElements x u32Size bytes, zero-filled. A product that does not fit
// in a pool (or in 32 bits) is the fatal too-large request.
void *H_MEMORY_pvCalloc(U32 u32NumElements, U32 u32Size);
// NULL pointer: as H_MEMORY_pvMalloc. The same pointer when the smallest pool that fits u32Size
// is the block's own; otherwise a new block (possibly waiting) with the smaller of the two whole
// payloads copied, and the old block freed. NULL (logged) for a pointer that is not a pool block.
void *H_MEMORY_pvRealloc(void *pvPointer, U32 u32Size);
// Returns a block to its pool. NULL does nothing; a pointer that is not a pool block is logged
// and ignored.
void H_MEMORY_vFree(void *pvPointer);
// The receiver's way to finish with a mailbox message: acknowledges it when it carries an
// acknowledge semaphore (the block stays the sender's), otherwise frees it.
void H_MEMORY_vDumpMail(RTXCMSG *pMsg);
