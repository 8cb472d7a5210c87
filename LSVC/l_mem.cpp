// Partitions of fixed-size blocks over a caller's body.
#include "LSVC/l_mem.h"

#include <pthread.h>
#include <time.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <new>

#include "LSVC/l_clock.h"
#include "LSVC/l_log.h"
#include "LSVC/l_names.h"
#include "LSVC/l_task.h"

namespace {

struct BLOCK_CTRL_INFO {
    TASK BlockOwner;  // 0 when the block is free
};

struct MAP_INFO {
    MAP_PARAM MapParam;
    BLOCK_CTRL_INFO *MapCtrlArray;  // one owner per block; NULL while the record is unused
    U8 *MapBlockArray;              // the first block; blocks follow each other without gaps
    U32 u32Available;               // free blocks
    U32 u32LowestFree;              // no block below this index is free
    pthread_mutex_t MapMutex;       // recursive; guards every field
    pthread_condattr_t MapCondAttr;
    pthread_cond_t MapCond;         // monotonic clock; signalled at every free
};

std::array<MAP_INFO, dnmaps + 1> s_maps{};  // index 0 unused
std::once_flag s_mapsOnce;
pthread_mutex_t s_createMutex = PTHREAD_MUTEX_INITIALIZER;

void vCreateMaps() {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    for (MAP_INFO &map : s_maps) {
        pthread_mutex_init(&map.MapMutex, &attr);
        pthread_condattr_init(&map.MapCondAttr);
        pthread_condattr_setclock(&map.MapCondAttr, CLOCK_MONOTONIC);
        pthread_cond_init(&map.MapCond, &map.MapCondAttr);
    }
    pthread_mutexattr_destroy(&attr);
}

MAP_INFO *pGetRecord(MAP sMap) {
    if (sMap < 1 || sMap > dnmaps) return nullptr;
    std::call_once(s_mapsOnce, vCreateMaps);
    return &s_maps[static_cast<size_t>(sMap)];
}

class MapLock {
public:
    explicit MapLock(MAP_INFO &map) : m_map(map) { pthread_mutex_lock(&m_map.MapMutex); }
    ~MapLock() { pthread_mutex_unlock(&m_map.MapMutex); }
    MapLock(const MapLock &) = delete;
    MapLock &operator=(const MapLock &) = delete;

private:
    MAP_INFO &m_map;
};

// Takes the free block with the lowest address; the caller holds the map mutex.
void *pTakeBlock(MAP_INFO &map) {
    if (map.MapCtrlArray == nullptr || map.u32Available == 0) return nullptr;
    const U32 u32Max = map.MapParam.MParamBlockMax;
    for (U32 i = map.u32LowestFree; i < u32Max; ++i) {
        if (map.MapCtrlArray[i].BlockOwner == 0) {
            map.MapCtrlArray[i].BlockOwner = L_TASK_GetID(0);
            --map.u32Available;
            map.u32LowestFree = i + 1;
            return map.MapBlockArray + static_cast<size_t>(i) * map.MapParam.MParamBlockSize;
        }
    }
    return nullptr;
}

void *pAllocateWait(MAP sMap, const timespec *pDeadline) {
    MAP_INFO *pMap = pGetRecord(sMap);
    if (pMap == nullptr) return nullptr;
    MapLock lock(*pMap);
    if (pMap->MapCtrlArray == nullptr) return nullptr;
    void *pvBlock = pTakeBlock(*pMap);
    if (pvBlock != nullptr) return pvBlock;
    L_TASK_Deactivate();
    while (pvBlock == nullptr) {
        if (pDeadline == nullptr) {
            pthread_cond_wait(&pMap->MapCond, &pMap->MapMutex);
        } else if (pthread_cond_timedwait(&pMap->MapCond, &pMap->MapMutex, pDeadline) == ETIMEDOUT) {
            pvBlock = pTakeBlock(*pMap);
            break;
        }
        pvBlock = pTakeBlock(*pMap);
    }
    L_TASK_Activate();
    return pvBlock;
}

}  // namespace

MAP L_MEM_Create(U8 *u8Body, U32 u32BlockSize, U32 u32BlockCount) {
    if (u8Body == nullptr || u32BlockSize == 0 || u32BlockCount == 0) return -lsMAP_INVALID;
    std::call_once(s_mapsOnce, vCreateMaps);
    pthread_mutex_lock(&s_createMutex);
    MAP sResult = -lsMAP_NONE_AVAIL;
    for (MAP sMap = 1; sMap <= dnmaps; ++sMap) {
        MAP_INFO &map = s_maps[static_cast<size_t>(sMap)];
        MapLock lock(map);
        if (map.MapCtrlArray != nullptr) continue;
        BLOCK_CTRL_INFO *pCtrl = new (std::nothrow) BLOCK_CTRL_INFO[u32BlockCount]();
        if (pCtrl == nullptr) {
            sResult = -lsMAP_NO_MEMORY;
            break;
        }
        map.MapParam = {u32BlockSize, u32BlockCount};
        map.MapCtrlArray = pCtrl;
        map.MapBlockArray = u8Body;
        map.u32Available = u32BlockCount;
        map.u32LowestFree = 0;
        sResult = sMap;
        break;
    }
    pthread_mutex_unlock(&s_createMutex);
    return sResult;
}

void *L_MEM_Allocate(MAP sMap) {
    MAP_INFO *pMap = pGetRecord(sMap);
    if (pMap == nullptr) return nullptr;
    MapLock lock(*pMap);
    return pTakeBlock(*pMap);
}

void *L_MEM_AllocateWait(MAP sMap) { return pAllocateWait(sMap, nullptr); }

void *L_MEM_AllocateWaitTicks(MAP sMap, TICKS sTicks) {
    timespec deadline;
    L_CLOCK_PrepTimeoutTicks(&deadline, sTicks);
    return pAllocateWait(sMap, &deadline);
}

void *L_MEM_AllocateWaitSeconds(MAP sMap, U32 u32Seconds) {
    timespec deadline;
    L_CLOCK_PrepTimeoutSeconds(&deadline, u32Seconds);
    return pAllocateWait(sMap, &deadline);
}

ERC L_MEM_Free(MAP sMap, void *vptr) {
    MAP_INFO *pMap = pGetRecord(sMap);
    if (pMap == nullptr) return -lsMAP_INVALID;
    MapLock lock(*pMap);
    if (pMap->MapCtrlArray == nullptr) return -lsMAP_INVALID;
    const std::uintptr_t uBase = reinterpret_cast<std::uintptr_t>(pMap->MapBlockArray);
    const std::uintptr_t uAddr = reinterpret_cast<std::uintptr_t>(vptr);
    const U64 u64Size = pMap->MapParam.MParamBlockSize;
    const U64 u64Bytes = u64Size * pMap->MapParam.MParamBlockMax;
    if (uAddr < uBase || uAddr - uBase >= u64Bytes || (uAddr - uBase) % u64Size != 0) return -lsMAP_CROSSED;
    const U32 u32Index = static_cast<U32>((uAddr - uBase) / u64Size);
    // A block that is not allocated: freeing it again would hand it out twice later.
    if (pMap->MapCtrlArray[u32Index].BlockOwner == 0) return -lsMAP_CROSSED;
    pMap->MapCtrlArray[u32Index].BlockOwner = 0;
    ++pMap->u32Available;
    if (u32Index < pMap->u32LowestFree) pMap->u32LowestFree = u32Index;
    pthread_cond_broadcast(&pMap->MapCond);
    return 0;
}

S32 L_MEM_GetBlockSize(MAP sMap) {
    MAP_INFO *pMap = pGetRecord(sMap);
    if (pMap == nullptr) return -lsMAP_INVALID;
    MapLock lock(*pMap);
    if (pMap->MapCtrlArray == nullptr) return -lsMAP_INVALID;
    return static_cast<S32>(pMap->MapParam.MParamBlockSize);
}

void L_MEM_Debug(void) {
    std::call_once(s_mapsOnce, vCreateMaps);
    log_me("memory block information (%d static %d dynamic)", nmaps, dnmaps);
    for (MAP sMap = 1; sMap <= dnmaps; ++sMap) {
        MAP_INFO &map = s_maps[static_cast<size_t>(sMap)];
        int iLockState = 1;
        if (pthread_mutex_trylock(&map.MapMutex) == 0) {
            pthread_mutex_unlock(&map.MapMutex);
            iLockState = 0;
        }
        MapLock lock(map);
        log_me("  %02d %s: available %d size %d max %d mutex.lock %d", sMap, get_memory_name(sMap),
               static_cast<int>(map.u32Available), static_cast<int>(map.MapParam.MParamBlockSize),
               static_cast<int>(map.MapParam.MParamBlockMax), iLockState);
        if (map.MapCtrlArray == nullptr) continue;
        for (U32 i = 0; i < map.MapParam.MParamBlockMax; ++i) {
            const TASK tOwner = map.MapCtrlArray[i].BlockOwner;
            if (tOwner != 0) {
                log_me("    blk #%d owned by task #%d (%s)", static_cast<int>(i), tOwner, get_task_name(tOwner));
            }
        }
    }
}
