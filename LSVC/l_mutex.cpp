// Resources: numbered, nesting locks owned by a task.
//
// Each resource keeps its owner and nesting level under a short-held internal mutex; a task that
// finds the resource owned by another sleeps on the resource's condition variable (monotonic
// clock, so that timed locks are not disturbed by wall-clock changes).
#include "LSVC/l_mutex.h"

#include <pthread.h>
#include <time.h>

#include <array>
#include <cerrno>
#include <mutex>

#include "LSVC/l_clock.h"
#include "LSVC/l_ids.h"
#include "LSVC/l_log.h"
#include "LSVC/l_names.h"
#include "LSVC/l_task.h"

namespace {

struct MUTEX_INFO {
    TASK OwningTaskID;          // 0 when free
    U32 NestLevel;              // how many times the owner holds it
    U32 u32Waiters;             // tasks sleeping for it (for the dump)
    pthread_mutex_t MutexStruct;  // plain mutex guarding the fields above
    pthread_condattr_t CondAttr;
    pthread_cond_t Cond;        // signalled when the resource becomes free
};

std::array<MUTEX_INFO, nres + 1> s_resources{};  // index 0 unused
std::once_flag s_resourcesOnce;

void vCreateResources() {
    for (MUTEX_INFO &res : s_resources) {
        res.OwningTaskID = 0;
        res.NestLevel = 0;
        res.u32Waiters = 0;
        pthread_mutex_init(&res.MutexStruct, nullptr);
        pthread_condattr_init(&res.CondAttr);
        pthread_condattr_setclock(&res.CondAttr, CLOCK_MONOTONIC);
        pthread_cond_init(&res.Cond, &res.CondAttr);
    }
}

MUTEX_INFO *pGetResource(MUTEX sMutexID) {
    if (sMutexID < 1 || sMutexID > nres) return nullptr;
    std::call_once(s_resourcesOnce, vCreateResources);
    return &s_resources[static_cast<size_t>(sMutexID)];
}

class ResourceLock {
public:
    explicit ResourceLock(MUTEX_INFO &res) : m_res(res) { pthread_mutex_lock(&m_res.MutexStruct); }
    ~ResourceLock() { pthread_mutex_unlock(&m_res.MutexStruct); }
    ResourceLock(const ResourceLock &) = delete;
    ResourceLock &operator=(const ResourceLock &) = delete;

private:
    MUTEX_INFO &m_res;
};

enum class LockMode { NoWait, Wait, Timed };

ERC eLock(MUTEX sMutexID, LockMode eMode, TICKS sTicks) {
    MUTEX_INFO *pRes = pGetResource(sMutexID);
    if (pRes == nullptr) return -lsMUTEX_INVALID;
    timespec deadline{};
    if (eMode == LockMode::Timed) L_CLOCK_PrepTimeoutTicks(&deadline, sTicks);
    const TASK tMe = L_TASK_GetID(0);

    ResourceLock lock(*pRes);
    if (pRes->OwningTaskID == tMe) {
        ++pRes->NestLevel;
        return -lsMUTEX_NESTED;
    }
    if (pRes->OwningTaskID != 0) {
        if (eMode == LockMode::NoWait) return -lsMUTEX_BUSY;
        ++pRes->u32Waiters;
        L_TASK_Deactivate();
        while (pRes->OwningTaskID != 0) {
            if (eMode == LockMode::Wait) {
                pthread_cond_wait(&pRes->Cond, &pRes->MutexStruct);
            } else if (pthread_cond_timedwait(&pRes->Cond, &pRes->MutexStruct, &deadline) == ETIMEDOUT) {
                break;
            }
        }
        L_TASK_Activate();
        --pRes->u32Waiters;
        if (pRes->OwningTaskID != 0) return -lsMUTEX_BUSY;
    }
    pRes->OwningTaskID = tMe;
    pRes->NestLevel = 1;
    return 0;
}

}  // namespace

ERC L_MUTEX_LockWait(MUTEX sMutexID) { return eLock(sMutexID, LockMode::Wait, 0); }

ERC L_MUTEX_Lock(MUTEX sMutexID) { return eLock(sMutexID, LockMode::NoWait, 0); }

ERC L_MUTEX_LockTime(MUTEX sMutexID, TICKS sTicks) { return eLock(sMutexID, LockMode::Timed, sTicks); }

ERC L_MUTEX_Unlock(MUTEX sMutexID) {
    MUTEX_INFO *pRes = pGetResource(sMutexID);
    if (pRes == nullptr) return -lsMUTEX_INVALID;
    const TASK tMe = L_TASK_GetID(0);
    ResourceLock lock(*pRes);
    if (pRes->OwningTaskID != tMe || pRes->NestLevel == 0) return -lsMUTEX_BUSY;
    if (--pRes->NestLevel > 0) return -lsMUTEX_NESTED;
    pRes->OwningTaskID = 0;
    pthread_cond_signal(&pRes->Cond);
    return 0;
}

TASK L_MUTEX_GetOwnerTaskID(MUTEX sMutexID) {
    MUTEX_INFO *pRes = pGetResource(sMutexID);
    if (pRes == nullptr) return -lsMUTEX_INVALID;
    ResourceLock lock(*pRes);
    return pRes->OwningTaskID;
}

void L_MUTEX_Debug(void) {
    log_me("mutex information (%d total)", nres);
    for (MUTEX sMutexID = 1; sMutexID <= nres; ++sMutexID) {
        MUTEX_INFO *pRes = pGetResource(sMutexID);
        TASK tOwner;
        U32 u32Nest;
        int iLockState;
        {
            ResourceLock lock(*pRes);
            tOwner = pRes->OwningTaskID;
            u32Nest = pRes->NestLevel;
            // 0 free, 1 held, 2 held with tasks waiting for it.
            iLockState = tOwner == 0 ? 0 : (pRes->u32Waiters > 0 ? 2 : 1);
        }
        log_me("  %02d %s: task #%d (%s) nest %d mutex.lock %d", sMutexID, get_mutex_name(sMutexID), tOwner,
               get_task_name(tOwner), static_cast<int>(u32Nest), iLockState);
    }
}

int FS_X_OS_Lock(U32 /*u32LockIndex*/) {
    const ERC eResult = L_MUTEX_LockWait(RES_FS_FOP);
    return eResult == -lsMUTEX_NESTED ? 0 : eResult;
}

int FS_X_OS_Unlock(U32 /*u32LockIndex*/) {
    const ERC eResult = L_MUTEX_Unlock(RES_FS_FOP);
    return eResult == -lsMUTEX_NESTED ? 0 : eResult;
}

int FS_X_OS_Init(void) { return 0; }

int FS_X_OS_Exit(void) { return 0; }

U32 FS_X_OS_GetDate(void) { return 0; }

U32 FS_X_OS_GetTime(void) { return 0; }
