// Queues: fixed-width, fixed-depth ring buffers of small elements, with optional semaphores
// signalled on four conditions.
//
// Every call returns 0 or a negated LINUX_SVC_RETURN_CODES value (LSVC/l_codes.h).
#pragma once

#include "LSVC/l_codes.h"
#include "common/pelmor_types.h"

typedef enum {
    QNE = 0,  // not empty: signalled after every put
    QNF = 1,  // not full: signalled when a get or purge leaves a full queue
    QF = 2,   // full: signalled when a put fills the queue
    QE = 3,   // empty: signalled when a get or purge empties the queue
    QCOND_COUNT = 4
} QUEUE_CONDITION;

typedef struct {
    U32 QParamWidth;  // bytes per element
    U32 QParamDepth;  // number of elements
} QUEUE_PARAM;

// Copies one element in. A queue without storage first gets its built-in dimensions.
// -16 invalid queue (or no storage), -19 full.
ERC L_QUEUE_Put(QUEUE queue, void *ptrElement);
// Copies the oldest element out. -16 invalid queue, -20 empty.
ERC L_QUEUE_Get(QUEUE queue, void *ptrElement);
// Wait until the put or get succeeds.
ERC L_QUEUE_PutWait(QUEUE queue, void *ptrElement);
ERC L_QUEUE_GetWait(QUEUE queue, void *ptrElement);
// Wait at most the given time: -19 (put) or -20 (get) when it passes.
ERC L_QUEUE_PutWaitTicks(QUEUE queue, void *ptrElement, TICKS sTicks);
ERC L_QUEUE_PutWaitSeconds(QUEUE queue, void *ptrElement, U32 u32Seconds);
ERC L_QUEUE_GetWaitTicks(QUEUE queue, void *ptrElement, TICKS sTicks);
ERC L_QUEUE_GetWaitSeconds(QUEUE queue, void *ptrElement, U32 u32Seconds);
// Empties the queue.
ERC L_QUEUE_Purge(QUEUE queue);
// The number of elements held, or -16.
S32 L_QUEUE_Inquire(QUEUE queue);
// Binds a semaphore (0..280, 0 = none, else -2) to a condition (else -17).
ERC L_QUEUE_DefineSema(QUEUE queue, SEMA sema, QUEUE_CONDITION qcond);
// Sets the dimensions. With QueueBuffer the caller's buffer (width x depth bytes) becomes the
// ring, already holding QueueCount elements; without it the layer allocates the storage (or
// reuses what it allocated before), empty. -16 for an invalid queue, a zero width or depth, or
// QueueCount above the depth; -18 when the storage cannot be allocated.
ERC L_QUEUE_Define(QUEUE queue, U32 QueueWidth, U32 QueueDepth, U8 *QueueBuffer, U32 QueueCount);
// Queue section of the diagnostic dump.
void L_QUEUE_Debug(void);
