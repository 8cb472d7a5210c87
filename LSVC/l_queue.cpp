// Queues: fixed-width ring buffers with semaphores on their four conditions.
#include "LSVC/l_queue.h"

#include <pthread.h>
#include <time.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "LSVC/l_clock.h"
#include "LSVC/l_ids.h"
#include "LSVC/l_log.h"
#include "LSVC/l_names.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task.h"

namespace {

// Built-in dimensions, used when a queue is first put to without an explicit definition.
constexpr std::array<QUEUE_PARAM, nqueues + 1> QueueParams = {{
    {0, 0},
#define LSVC_QUEUE(num, name, width, depth) {width, depth},
#include "LSVC/l_queues.def"
#undef LSVC_QUEUE
}};

struct QUEUE_INFO {
    QUEUE_PARAM QueueParam;
    U8 *ptrQueueBase;        // ring storage, NULL until the first put or definition
    U8 *ptrQueueEnd;         // base + width x depth
    U32 QueueCount;          // elements held
    U8 *ptrQueuePut;         // next write position
    U8 *ptrQueueGet;         // next read position
    U8 *ptrQueueCreated;     // storage the layer allocated itself
    size_t sizQueueCreated;  // and its size
    std::array<SEMA, QCOND_COUNT> QueueSemas;
    pthread_mutex_t QueueMutex;  // recursive; guards every field
    pthread_condattr_t QueueCondAttr;
    pthread_cond_t QueueCond;    // monotonic clock; any change of the count
};

std::array<QUEUE_INFO, nqueues + 1> s_queues{};  // index 0 unused
std::once_flag s_queuesOnce;

void vCreateQueues() {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    for (size_t i = 0; i < s_queues.size(); ++i) {
        QUEUE_INFO &q = s_queues[i];
        q.QueueParam = QueueParams[i];
        q.QueueSemas.fill(0);
        pthread_mutex_init(&q.QueueMutex, &attr);
        pthread_condattr_init(&q.QueueCondAttr);
        pthread_condattr_setclock(&q.QueueCondAttr, CLOCK_MONOTONIC);
        pthread_cond_init(&q.QueueCond, &q.QueueCondAttr);
    }
    pthread_mutexattr_destroy(&attr);
}

QUEUE_INFO *pGetQueue(QUEUE queue) {
    if (queue < 1 || queue > nqueues) return nullptr;
    std::call_once(s_queuesOnce, vCreateQueues);
    return &s_queues[static_cast<size_t>(queue)];
}

class QueueLock {
public:
    explicit QueueLock(QUEUE_INFO &q) : m_q(q) { pthread_mutex_lock(&m_q.QueueMutex); }
    ~QueueLock() { pthread_mutex_unlock(&m_q.QueueMutex); }
    QueueLock(const QueueLock &) = delete;
    QueueLock &operator=(const QueueLock &) = delete;

private:
    QUEUE_INFO &m_q;
};

void vSignalCondition(const QUEUE_INFO &q, QUEUE_CONDITION eCond) {
    const SEMA sema = q.QueueSemas[eCond];
    if (sema != 0) L_SEMA_Signal(sema);
}

// Sets the dimensions; the caller holds the queue mutex and has checked the arguments.
ERC eDefine(QUEUE_INFO &q, U32 u32Width, U32 u32Depth, U8 *pBuffer, U32 u32Count) {
    const size_t sizBytes = static_cast<size_t>(u32Width) * u32Depth;
    if (pBuffer != nullptr) {
        std::free(q.ptrQueueCreated);
        q.ptrQueueCreated = nullptr;
        q.sizQueueCreated = 0;
        q.ptrQueueBase = pBuffer;
    } else {
        if (q.ptrQueueCreated == nullptr || q.sizQueueCreated < sizBytes) {
            std::free(q.ptrQueueCreated);
            q.ptrQueueCreated = static_cast<U8 *>(std::malloc(sizBytes));
            q.sizQueueCreated = q.ptrQueueCreated != nullptr ? sizBytes : 0;
            if (q.ptrQueueCreated == nullptr) {
                q.ptrQueueBase = q.ptrQueueEnd = q.ptrQueuePut = q.ptrQueueGet = nullptr;
                q.QueueCount = 0;
                return -lsQUEUE_NO_MEMORY;
            }
        }
        q.ptrQueueBase = q.ptrQueueCreated;
        u32Count = 0;
    }
    q.QueueParam = {u32Width, u32Depth};
    q.ptrQueueEnd = q.ptrQueueBase + sizBytes;
    q.QueueCount = u32Count;
    q.ptrQueueGet = q.ptrQueueBase;
    // A caller's buffer that is already full puts its next element at the base again.
    q.ptrQueuePut = q.ptrQueueBase + static_cast<size_t>(u32Count % u32Depth) * u32Width;
    return 0;
}

// One put attempt; the caller holds the queue mutex.
ERC ePutOnce(QUEUE_INFO &q, const void *ptrElement) {
    if (q.ptrQueueBase == nullptr) {
        const QUEUE_PARAM &param = q.QueueParam;
        if (param.QParamWidth == 0 || param.QParamDepth == 0 ||
            eDefine(q, param.QParamWidth, param.QParamDepth, nullptr, 0) != 0) {
            return -lsQUEUE_INVALID;
        }
    }
    const U32 u32Width = q.QueueParam.QParamWidth;
    if (q.QueueCount >= q.QueueParam.QParamDepth) return -lsQUEUE_FULL;
    std::memcpy(q.ptrQueuePut, ptrElement, u32Width);
    q.ptrQueuePut += u32Width;
    if (q.ptrQueuePut >= q.ptrQueueEnd) q.ptrQueuePut = q.ptrQueueBase;
    ++q.QueueCount;
    vSignalCondition(q, QNE);
    if (q.QueueCount == q.QueueParam.QParamDepth) vSignalCondition(q, QF);
    pthread_cond_broadcast(&q.QueueCond);
    return 0;
}

// One get attempt; the caller holds the queue mutex.
ERC eGetOnce(QUEUE_INFO &q, void *ptrElement) {
    if (q.ptrQueueBase == nullptr || q.QueueCount == 0) return -lsQUEUE_EMPTY;
    const U32 u32Width = q.QueueParam.QParamWidth;
    const bool bWasFull = q.QueueCount == q.QueueParam.QParamDepth;
    std::memcpy(ptrElement, q.ptrQueueGet, u32Width);
    q.ptrQueueGet += u32Width;
    if (q.ptrQueueGet >= q.ptrQueueEnd) q.ptrQueueGet = q.ptrQueueBase;
    --q.QueueCount;
    if (bWasFull) vSignalCondition(q, QNF);
    if (q.QueueCount == 0) vSignalCondition(q, QE);
    pthread_cond_broadcast(&q.QueueCond);
    return 0;
}

// Repeats an attempt, sleeping on the queue's condition variable between attempts, until it
// succeeds or the deadline (NULL: none) passes. The queue mutex is held across the attempts and
// released only while sleeping.
template <typename Attempt>
ERC eRepeat(QUEUE queue, const timespec *pDeadline, ERC eRetryCode, Attempt attempt) {
    QUEUE_INFO *pQ = pGetQueue(queue);
    if (pQ == nullptr) return -lsQUEUE_INVALID;
    QueueLock lock(*pQ);
    ERC eResult = attempt(*pQ);
    if (eResult != eRetryCode) return eResult;
    L_TASK_Deactivate();
    while (eResult == eRetryCode) {
        if (pDeadline == nullptr) {
            pthread_cond_wait(&pQ->QueueCond, &pQ->QueueMutex);
        } else if (pthread_cond_timedwait(&pQ->QueueCond, &pQ->QueueMutex, pDeadline) == ETIMEDOUT) {
            eResult = attempt(*pQ);
            break;
        }
        eResult = attempt(*pQ);
    }
    L_TASK_Activate();
    return eResult;
}

ERC ePut(QUEUE queue, void *ptrElement, const timespec *pDeadline) {
    return eRepeat(queue, pDeadline, -lsQUEUE_FULL, [ptrElement](QUEUE_INFO &q) { return ePutOnce(q, ptrElement); });
}

ERC eGet(QUEUE queue, void *ptrElement, const timespec *pDeadline) {
    return eRepeat(queue, pDeadline, -lsQUEUE_EMPTY, [ptrElement](QUEUE_INFO &q) { return eGetOnce(q, ptrElement); });
}

int iMutexLockState(pthread_mutex_t *pMutex) {
    if (pthread_mutex_trylock(pMutex) == 0) {
        pthread_mutex_unlock(pMutex);
        return 0;
    }
    return 1;
}

}  // namespace

ERC L_QUEUE_Put(QUEUE queue, void *ptrElement) {
    QUEUE_INFO *pQ = pGetQueue(queue);
    if (pQ == nullptr) return -lsQUEUE_INVALID;
    QueueLock lock(*pQ);
    return ePutOnce(*pQ, ptrElement);
}

ERC L_QUEUE_Get(QUEUE queue, void *ptrElement) {
    QUEUE_INFO *pQ = pGetQueue(queue);
    if (pQ == nullptr) return -lsQUEUE_INVALID;
    QueueLock lock(*pQ);
    return eGetOnce(*pQ, ptrElement);
}

ERC L_QUEUE_PutWait(QUEUE queue, void *ptrElement) { return ePut(queue, ptrElement, nullptr); }

ERC L_QUEUE_GetWait(QUEUE queue, void *ptrElement) { return eGet(queue, ptrElement, nullptr); }

ERC L_QUEUE_PutWaitTicks(QUEUE queue, void *ptrElement, TICKS sTicks) {
    timespec deadline;
    L_CLOCK_PrepTimeoutTicks(&deadline, sTicks);
    return ePut(queue, ptrElement, &deadline);
}

ERC L_QUEUE_PutWaitSeconds(QUEUE queue, void *ptrElement, U32 u32Seconds) {
    timespec deadline;
    L_CLOCK_PrepTimeoutSeconds(&deadline, u32Seconds);
    return ePut(queue, ptrElement, &deadline);
}

ERC L_QUEUE_GetWaitTicks(QUEUE queue, void *ptrElement, TICKS sTicks) {
    timespec deadline;
    L_CLOCK_PrepTimeoutTicks(&deadline, sTicks);
    return eGet(queue, ptrElement, &deadline);
}

ERC L_QUEUE_GetWaitSeconds(QUEUE queue, void *ptrElement, U32 u32Seconds) {
    timespec deadline;
    L_CLOCK_PrepTimeoutSeconds(&deadline, u32Seconds);
    return eGet(queue, ptrElement, &deadline);
}

ERC L_QUEUE_Purge(QUEUE queue) {
    QUEUE_INFO *pQ = pGetQueue(queue);
    if (pQ == nullptr) return -lsQUEUE_INVALID;
    QueueLock lock(*pQ);
    if (pQ->QueueCount == 0) return 0;
    const bool bWasFull = pQ->QueueCount == pQ->QueueParam.QParamDepth;
    pQ->ptrQueueGet = pQ->ptrQueuePut;
    pQ->QueueCount = 0;
    if (bWasFull) vSignalCondition(*pQ, QNF);
    vSignalCondition(*pQ, QE);
    pthread_cond_broadcast(&pQ->QueueCond);
    return 0;
}

S32 L_QUEUE_Inquire(QUEUE queue) {
    QUEUE_INFO *pQ = pGetQueue(queue);
    if (pQ == nullptr) return -lsQUEUE_INVALID;
    QueueLock lock(*pQ);
    return static_cast<S32>(pQ->QueueCount);
}

ERC L_QUEUE_DefineSema(QUEUE queue, SEMA sema, QUEUE_CONDITION qcond) {
    QUEUE_INFO *pQ = pGetQueue(queue);
    if (pQ == nullptr) return -lsQUEUE_INVALID;
    if (sema < 0 || sema > nsemas) return -lsSEMA_INVALID;
    if (static_cast<int>(qcond) < 0 || static_cast<int>(qcond) >= QCOND_COUNT) return -lsQCOND_INVALID;
    QueueLock lock(*pQ);
    pQ->QueueSemas[static_cast<size_t>(qcond)] = sema;
    return 0;
}

ERC L_QUEUE_Define(QUEUE queue, U32 QueueWidth, U32 QueueDepth, U8 *QueueBuffer, U32 QueueCount) {
    QUEUE_INFO *pQ = pGetQueue(queue);
    if (pQ == nullptr) return -lsQUEUE_INVALID;
    // A zero dimension or more elements than the ring holds would put the positions outside it.
    if (QueueWidth == 0 || QueueDepth == 0) return -lsQUEUE_INVALID;
    if (QueueBuffer != nullptr && QueueCount > QueueDepth) return -lsQUEUE_INVALID;
    QueueLock lock(*pQ);
    const ERC eResult = eDefine(*pQ, QueueWidth, QueueDepth, QueueBuffer, QueueCount);
    pthread_cond_broadcast(&pQ->QueueCond);
    return eResult;
}

void L_QUEUE_Debug(void) {
    log_me("queue information (%d total)", nqueues);
    for (QUEUE queue = 1; queue <= nqueues; ++queue) {
        QUEUE_INFO *pQ = pGetQueue(queue);
        const int iLockState = iMutexLockState(&pQ->QueueMutex);
        QueueLock lock(*pQ);
        log_me("  %02d %s: width %d depth %d count %d QNE %d QNF %d QF %d QE %d mutex.lock %d", queue,
               get_queue_name(queue), static_cast<int>(pQ->QueueParam.QParamWidth),
               static_cast<int>(pQ->QueueParam.QParamDepth), static_cast<int>(pQ->QueueCount), pQ->QueueSemas[QNE],
               pQ->QueueSemas[QNF], pQ->QueueSemas[QF], pQ->QueueSemas[QE], iLockState);
    }
}
