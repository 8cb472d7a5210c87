// The application's allocator: eight pools of fixed-size blocks in one static array.
#include "core/h_memory.h"

#include <algorithm>
#include <utility>
#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "LSVC/l_log.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_mem.h"
#include "core/error.h"
#include "core/u_reset.h"

namespace {

// Block bytes: the payload plus the prefix, rounded up so that every block, and so every
// payload, starts on a 16-byte boundary.
constexpr U32 u32BlockSizeFor(U32 u32Payload) { return (u32Payload + H_MEMORY_BLOCK_PREFIX + 15u) & ~15u; }

struct POOL_ROW {
    U32 u32Payload;  // bytes handed to the caller
    U32 u32Count;    // blocks
};

constexpr std::array<POOL_ROW, 8> s_poolRows = {{
    {44, 2700},
    {168, 1000},
    {1024, 80},
    {4096, 500},
    {8796, 250},
    {16384, 15},
    {65536, 10},
    {H_MEMORY_MAX_PAYLOAD, 8},
}};

struct MAP_CONFIG {
    size_t partition_body;  // offset of the pool's first block in s_partitionData
    U32 partition_size;     // bytes per block, prefix included
    U32 partition_count;    // blocks
    U32 partition_payload;  // bytes a request may ask for (the rounding up is not handed out)
};

constexpr std::array<MAP_CONFIG, s_poolRows.size()> MakePartitionConfig() {
    std::array<MAP_CONFIG, s_poolRows.size()> config{};
    size_t sizOffset = 0;
    for (size_t i = 0; i < s_poolRows.size(); ++i) {
        config[i] = {sizOffset, u32BlockSizeFor(s_poolRows[i].u32Payload), s_poolRows[i].u32Count,
                     s_poolRows[i].u32Payload};
        sizOffset += static_cast<size_t>(config[i].partition_size) * config[i].partition_count;
    }
    return config;
}

constexpr std::array<MAP_CONFIG, s_poolRows.size()> s_partitionConfig = MakePartitionConfig();
constexpr size_t s_sizPartitionData = s_partitionConfig.back().partition_body +
                                      static_cast<size_t>(s_partitionConfig.back().partition_size) *
                                          s_partitionConfig.back().partition_count;
static_assert(H_MEMORY_BLOCK_PREFIX % 16 == 0 && H_MEMORY_BLOCK_PREFIX >= sizeof(U32));

alignas(16) U8 s_partitionData[s_sizPartitionData];

struct MAP_LIST {
    U32 partition_size;  // payload bytes
    MAP map;
    std::uintptr_t uFirst;  // first block
    std::uintptr_t uEnd;    // one past the last block
    U32 u32BlockSize;
};

std::array<MAP_LIST, s_poolRows.size()> s_partitions{};
size_t s_sizPartitionCount = 0;
std::once_flag s_buildOnce;

void vBuildPools() {
    size_t sizCount = 0;
    for (const MAP_CONFIG &config : s_partitionConfig) {
        if (config.partition_size == 0 || config.partition_count == 0) continue;
        U8 *pBody = s_partitionData + config.partition_body;
        const MAP sMap = L_MEM_Create(pBody, config.partition_size, config.partition_count);
        if (sMap <= 0) {
            ERROR_error(__FILE__, __LINE__, "Couldn't create a memory partition");
            U_RESET_vReset(FALSE, FALSE);
        }
        const std::uintptr_t uFirst = reinterpret_cast<std::uintptr_t>(pBody);
        s_partitions.at(sizCount++) = {config.partition_payload, sMap, uFirst,
                                       uFirst + static_cast<std::uintptr_t>(config.partition_size) *
                                                    config.partition_count,
                                       config.partition_size};
    }
    // Smallest payload first: the search for a fitting pool takes the first that is large enough.
    for (size_t i = 1; i < sizCount; ++i) {
        for (size_t j = i; j > 0 && s_partitions[j].partition_size < s_partitions[j - 1].partition_size; --j) {
            std::swap(s_partitions[j], s_partitions[j - 1]);
        }
    }
    s_sizPartitionCount = sizCount;
}

void vEnsurePools() { std::call_once(s_buildOnce, vBuildPools); }

// Index in s_partitions of the smallest pool whose payload is at least u64Size; a request no
// pool can serve is fatal.
size_t sizSmallestFitting(U64 u64Size) {
    for (size_t i = 0; i < s_sizPartitionCount; ++i) {
        if (s_partitions[i].partition_size >= u64Size) return i;
    }
    ERROR_error(__FILE__, __LINE__, "Requesting a partition that is too large");
    U_RESET_vReset(FALSE, FALSE);
}

void *pvPayloadOf(void *pvBlock, MAP sMap) {
    U8 *pBlock = static_cast<U8 *>(pvBlock);
    const U32 u32Map = static_cast<U32>(sMap);
    std::memcpy(pBlock, &u32Map, sizeof u32Map);
    return pBlock + H_MEMORY_BLOCK_PREFIX;
}

// Serves a request from the pool at sizFirst or a larger one; when all are empty waits for the
// pool at sizFirst (bWait) or tries it once more.
void *pvAllocateFrom(size_t sizFirst, bool bWait) {
    for (size_t i = sizFirst; i < s_sizPartitionCount; ++i) {
        void *pvBlock = L_MEM_Allocate(s_partitions[i].map);
        if (pvBlock != nullptr) return pvPayloadOf(pvBlock, s_partitions[i].map);
    }
    const MAP sMap = s_partitions[sizFirst].map;
    void *pvBlock = bWait ? L_MEM_AllocateWait(sMap) : L_MEM_Allocate(sMap);
    return pvBlock != nullptr ? pvPayloadOf(pvBlock, sMap) : nullptr;
}

// The pool whose blocks hold this payload address, by address alone (the prefix may be damaged
// or the pointer foreign); NULL when it lies in no pool. Whether it is a block start is checked
// by the partition.
const MAP_LIST *pPoolOf(const void *pvPointer) {
    const std::uintptr_t uBlock = reinterpret_cast<std::uintptr_t>(pvPointer) - H_MEMORY_BLOCK_PREFIX;
    for (size_t i = 0; i < s_sizPartitionCount; ++i) {
        if (uBlock >= s_partitions[i].uFirst && uBlock < s_partitions[i].uEnd) return &s_partitions[i];
    }
    return nullptr;
}

bool bIsBlockStart(const MAP_LIST &pool, const void *pvPointer) {
    const std::uintptr_t uBlock = reinterpret_cast<std::uintptr_t>(pvPointer) - H_MEMORY_BLOCK_PREFIX;
    return (uBlock - pool.uFirst) % pool.u32BlockSize == 0;
}

}  // namespace

void *H_MEMORY_pvMalloc(U32 u32Size) {
    vEnsurePools();
    return pvAllocateFrom(sizSmallestFitting(u32Size), true);
}

void *H_MEMORY_pvMallocNoWait(U32 u32Size) {
    vEnsurePools();
    return pvAllocateFrom(sizSmallestFitting(u32Size), false);
}

void *H_MEMORY_pvCalloc(U32 u32NumElements, U32 u32Size) {
    vEnsurePools();
    // The product is formed in 64 bits: a product that wrapped in 32 bits would be served with
    // too small a block.
    const U64 u64Bytes = static_cast<U64>(u32NumElements) * u32Size;
    void *pvPayload = pvAllocateFrom(sizSmallestFitting(u64Bytes), true);
    std::memset(pvPayload, 0, static_cast<size_t>(u64Bytes));
    return pvPayload;
}

void *H_MEMORY_pvRealloc(void *pvPointer, U32 u32Size) {
    vEnsurePools();
    if (pvPointer == nullptr) return H_MEMORY_pvMalloc(u32Size);
    const MAP_LIST *pOld = pPoolOf(pvPointer);
    if (pOld == nullptr || !bIsBlockStart(*pOld, pvPointer)) {
        log_me("H_MEMORY_pvRealloc: not a pool block %p", pvPointer);
        return nullptr;
    }
    const size_t sizNew = sizSmallestFitting(u32Size);
    if (s_partitions[sizNew].map == pOld->map) return pvPointer;
    void *pvNew = pvAllocateFrom(sizNew, true);
    std::memcpy(pvNew, pvPointer, std::min(pOld->partition_size, s_partitions[sizNew].partition_size));
    H_MEMORY_vFree(pvPointer);
    return pvNew;
}

void H_MEMORY_vFree(void *pvPointer) {
    if (pvPointer == nullptr) return;
    vEnsurePools();
    const MAP_LIST *pPool = pPoolOf(pvPointer);
    if (pPool == nullptr ||
        L_MEM_Free(pPool->map, static_cast<U8 *>(pvPointer) - H_MEMORY_BLOCK_PREFIX) != 0) {
        log_me("H_MEMORY_vFree: not a pool block %p", pvPointer);
    }
}

void H_MEMORY_vDumpMail(RTXCMSG *pMsg) {
    if (pMsg == nullptr) return;
    if (pMsg->sema != 0) {
        L_MBOX_AckMessage(pMsg);
    } else {
        H_MEMORY_vFree(pMsg);
    }
}
