// The pool of ping descriptors: 21 descriptors, their sample memory in three blocks, and the
// queue of free descriptor pointers.
#include "sonar/s_ping_pool.h"

#include <array>

#include "LSVC/l_ids.h"
#include "LSVC/l_queue.h"
#include "core/error.h"
#include "core/h_memory.h"
#include "core/u_reset.h"

namespace {

constexpr const char *PING_SOURCE_FILE = "./Working/SOURCE/t_n_ping";
constexpr U32 PING_SAMPLE_BLOCKS = PING_POOL_SIZE / PING_DESCRIPTORS_PER_BLOCK;
static_assert(PING_SAMPLE_BLOCKS * PING_DESCRIPTORS_PER_BLOCK == PING_POOL_SIZE);
static_assert(PING_SAMPLE_BLOCK_SIZE == 770000);

// The queue's ring: one descriptor pointer per element (pointer-sized on this host).
alignas(PING_DESCRIPTOR *) std::array<U8, PING_POOL_SIZE * sizeof(PING_DESCRIPTOR *)>
    QueueOfAvailableDescriptorPointers{};

[[noreturn]] void vFatal(U32 u32Line, const char *pcText) {
    ERROR_error(PING_SOURCE_FILE, u32Line, pcText);
    U_RESET_vReset(FALSE, FALSE);
}

}  // namespace

PING_DESCRIPTOR PingDescriptor[PING_POOL_SIZE];
U8 *g_apu8PingSampleBlock[PING_POOL_SIZE / PING_DESCRIPTORS_PER_BLOCK];

void S_PING_vBuildPool(void) {
    if (L_QUEUE_Define(Q_PING, sizeof(PING_DESCRIPTOR *), PING_POOL_SIZE,
                       QueueOfAvailableDescriptorPointers.data(), 0) != 0)
        vFatal(__LINE__, "Couldn't define queue");
    if (L_QUEUE_DefineSema(Q_PING, SEMA_PING_QNE, QNE) != 0) vFatal(__LINE__, "Couldn't define queue");

    for (U32 b = 0; b < PING_SAMPLE_BLOCKS; b++) {
        if (g_apu8PingSampleBlock[b] == nullptr)
            g_apu8PingSampleBlock[b] = static_cast<U8 *>(H_MEMORY_pvMalloc(PING_SAMPLE_BLOCK_SIZE));
    }
    for (U32 i = 0; i < PING_POOL_SIZE; i++) {
        PING_DESCRIPTOR *pDesc = &PingDescriptor[i];
        *pDesc = PING_DESCRIPTOR{};
        U8 *pu8Base = g_apu8PingSampleBlock[i / PING_DESCRIPTORS_PER_BLOCK] +
                      (i % PING_DESCRIPTORS_PER_BLOCK) * 2 * PING_MAX_SAMPLES;
        pDesc->pu8RawSonarData = pu8Base;
        pDesc->pu8TvgdData = pu8Base + PING_MAX_SAMPLES;
        pDesc->Beam = BEAM_NONE;
        pDesc->u16MilliSecondsBetweenPings = 0;
        pDesc->u16MilliSecondsBeforeNextPing = 0;
        if (L_QUEUE_Put(Q_PING, &pDesc) != 0) vFatal(__LINE__, "Queue initialization failure");
    }
}

PING_DESCRIPTOR *S_PING_pTakeDescriptor(void) {
    PING_DESCRIPTOR *pDesc = nullptr;
    L_QUEUE_GetWait(Q_PING, &pDesc);
    return pDesc;
}

void S_PING_vReturnDescriptor(PING_DESCRIPTOR *pDescriptor) {
    if (pDescriptor != nullptr) L_QUEUE_PutWait(Q_PING, &pDescriptor);
}

void S_PING_vReturnDescriptorOrFail(PING_DESCRIPTOR *pDescriptor) {
    if (pDescriptor == nullptr) return;
    if (L_QUEUE_Put(Q_PING, &pDescriptor) != 0) vFatal(__LINE__, "Couldn't return descriptor to queue");
}
