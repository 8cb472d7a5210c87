// Mailboxes: priority-ordered lists of messages between tasks.
#include "LSVC/l_mbox.h"

#include <pthread.h>
#include <time.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <mutex>

#include "LSVC/l_clock.h"
#include "LSVC/l_ids.h"
#include "LSVC/l_log.h"
#include "LSVC/l_names.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task.h"

namespace {

struct MBOX_INFO {
    RTXCMSG *MboxHeadPtr;           // first queued message, NULL when empty
    SEMA MboxSemaphore;             // signalled when a message arrives in the empty mailbox
    pthread_mutex_t MboxMutex;      // recursive; guards the list and the semaphore number
    pthread_condattr_t MboxCondAttr;
    pthread_cond_t MboxCond;        // monotonic clock; for the blocking receive
};

std::array<MBOX_INFO, nmboxes + 1> s_mailboxes{};  // index 0 unused
std::once_flag s_mailboxesOnce;

void vCreateMailboxes() {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    for (MBOX_INFO &mb : s_mailboxes) {
        mb.MboxHeadPtr = nullptr;
        mb.MboxSemaphore = 0;
        pthread_mutex_init(&mb.MboxMutex, &attr);
        pthread_condattr_init(&mb.MboxCondAttr);
        pthread_condattr_setclock(&mb.MboxCondAttr, CLOCK_MONOTONIC);
        pthread_cond_init(&mb.MboxCond, &mb.MboxCondAttr);
    }
    pthread_mutexattr_destroy(&attr);
}

MBOX_INFO *pGetMailbox(MBOX sMbox) {
    if (sMbox < 1 || sMbox > nmboxes) return nullptr;
    std::call_once(s_mailboxesOnce, vCreateMailboxes);
    return &s_mailboxes[static_cast<size_t>(sMbox)];
}

class MailboxLock {
public:
    explicit MailboxLock(MBOX_INFO &mb) : m_mb(mb) { pthread_mutex_lock(&m_mb.MboxMutex); }
    ~MailboxLock() { pthread_mutex_unlock(&m_mb.MboxMutex); }
    MailboxLock(const MailboxLock &) = delete;
    MailboxLock &operator=(const MailboxLock &) = delete;

private:
    MBOX_INFO &m_mb;
};

// The acknowledgement flag is written by the receiver and read by a sender that may have given
// up waiting, so it is accessed atomically; the release store publishes the receiver's results.
void vStoreAcked(MSGHEADER *mhptr, U16 u16Value) {
    std::atomic_ref<U16>(mhptr->u16Acked).store(u16Value, std::memory_order_release);
}

bool bIsAcked(MSGHEADER *mhptr) {
    return std::atomic_ref<U16>(mhptr->u16Acked).load(std::memory_order_acquire) != 0;
}

bool bSemaValid(SEMA sSemaphore) { return sSemaphore >= 1 && sSemaphore <= nsemas; }

// Milliseconds from now to an absolute monotonic deadline, rounded up; 0 once it has passed.
TICKS tRemainingTicks(const timespec &deadline) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const S64 s64Nanos = (static_cast<S64>(deadline.tv_sec) - now.tv_sec) * 1000000000LL +
                         (static_cast<S64>(deadline.tv_nsec) - now.tv_nsec);
    if (s64Nanos <= 0) return 0;
    const S64 s64Millis = (s64Nanos + 999999) / 1000000;
    return s64Millis > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<TICKS>(s64Millis);
}

// Waits until this message's acknowledgement arrives. Signals from late acknowledgements of
// earlier messages on the same semaphore wake the wait too; they are consumed and the wait goes
// on. pDeadline NULL: no limit.
ERC eWaitForAck(MSGHEADER *mhptr, SEMA sSemaphore, const timespec *pDeadline) {
    for (;;) {
        if (bIsAcked(mhptr)) return 0;
        ERC eResult;
        if (pDeadline == nullptr) {
            eResult = L_SEMA_Wait(sSemaphore);
        } else {
            const TICKS tLeft = tRemainingTicks(*pDeadline);
            eResult = tLeft == 0 ? -lsTIMEOUT : L_SEMA_WaitTicks(sSemaphore, tLeft);
        }
        if (eResult == -lsTIMEOUT) {
            // The acknowledgement may have been set just as the time ran out.
            return bIsAcked(mhptr) ? 0 : -lsTIMEOUT;
        }
        if (eResult != 0) return eResult;
    }
}

ERC eSendWait(MBOX sMbox, MSGHEADER *mhptr, PRIORITY sPriority, SEMA sSemaphore, const timespec *pDeadline) {
    if (pGetMailbox(sMbox) == nullptr || mhptr == nullptr) return -lsMBOX_INVALID;
    // Without a valid semaphore the message would go to the receiver, which frees it, while the
    // sender took the error as "not delivered": refuse before sending.
    if (!bSemaValid(sSemaphore)) return -lsSEMA_INVALID;
    L_SEMA_SetPending(sSemaphore);
    const ERC eSend = L_MBOX_Send(sMbox, mhptr, sPriority, sSemaphore);
    if (eSend != 0) return eSend;
    return eWaitForAck(mhptr, sSemaphore, pDeadline);
}

// Takes the first message; the caller holds the mailbox mutex.
RTXCMSG *pUnlinkFirst(MBOX_INFO &mb) {
    RTXCMSG *pMsg = mb.MboxHeadPtr;
    if (pMsg != nullptr) {
        mb.MboxHeadPtr = pMsg->MsgNext;
        pMsg->MsgNext = nullptr;
    }
    return pMsg;
}

RTXCMSG *pReceiveWait(MBOX sMbox, const timespec *pDeadline) {
    MBOX_INFO *pMb = pGetMailbox(sMbox);
    if (pMb == nullptr) return nullptr;
    MailboxLock lock(*pMb);
    if (pMb->MboxHeadPtr == nullptr) {
        L_TASK_Deactivate();
        while (pMb->MboxHeadPtr == nullptr) {
            if (pDeadline == nullptr) {
                pthread_cond_wait(&pMb->MboxCond, &pMb->MboxMutex);
            } else if (pthread_cond_timedwait(&pMb->MboxCond, &pMb->MboxMutex, pDeadline) == ETIMEDOUT) {
                break;
            }
        }
        L_TASK_Activate();
    }
    return pUnlinkFirst(*pMb);
}

int iMutexLockState(pthread_mutex_t *pMutex) {
    if (pthread_mutex_trylock(pMutex) == 0) {
        pthread_mutex_unlock(pMutex);
        return 0;
    }
    return 1;
}

}  // namespace

ERC L_MBOX_Send(MBOX sMbox, MSGHEADER *mhptr, PRIORITY sPriority, SEMA sSemaphore) {
    MBOX_INFO *pMb = pGetMailbox(sMbox);
    if (pMb == nullptr || mhptr == nullptr) return -lsMBOX_INVALID;

    mhptr->sema = sSemaphore;
    mhptr->MsgPriority = sPriority;
    mhptr->task = L_TASK_GetID(0);
    vStoreAcked(mhptr, 0);

    MailboxLock lock(*pMb);
    RTXCMSG *pHead = pMb->MboxHeadPtr;
    if (pHead == nullptr) {
        mhptr->MsgNext = nullptr;
        pMb->MboxHeadPtr = mhptr;
        if (pMb->MboxSemaphore != 0) L_SEMA_Signal(pMb->MboxSemaphore);
    } else if (sPriority < pHead->MsgPriority) {
        mhptr->MsgNext = pHead;
        pMb->MboxHeadPtr = mhptr;
    } else {
        // After the last message whose priority is smaller than or equal to ours.
        RTXCMSG *pPrev = pHead;
        while (pPrev->MsgNext != nullptr && pPrev->MsgNext->MsgPriority <= sPriority) pPrev = pPrev->MsgNext;
        mhptr->MsgNext = pPrev->MsgNext;
        pPrev->MsgNext = mhptr;
    }
    // Every send wakes a blocked receiver, not only the first one into an empty mailbox.
    pthread_cond_broadcast(&pMb->MboxCond);
    return 0;
}

ERC L_MBOX_SendWait(MBOX sMbox, MSGHEADER *mhptr, PRIORITY sPriority, SEMA sSemaphore) {
    return eSendWait(sMbox, mhptr, sPriority, sSemaphore, nullptr);
}

ERC L_MBOX_SendWaitTicks(MBOX sMbox, MSGHEADER *mhptr, PRIORITY sPriority, SEMA sSemaphore, TICKS sTicks) {
    timespec deadline;
    L_CLOCK_PrepTimeoutTicks(&deadline, sTicks);
    return eSendWait(sMbox, mhptr, sPriority, sSemaphore, &deadline);
}

ERC L_MBOX_SendWaitSeconds(MBOX sMbox, MSGHEADER *mhptr, PRIORITY sPriority, SEMA sSemaphore, U32 u32Seconds) {
    timespec deadline;
    L_CLOCK_PrepTimeoutSeconds(&deadline, u32Seconds);
    return eSendWait(sMbox, mhptr, sPriority, sSemaphore, &deadline);
}

RTXCMSG *L_MBOX_Receive(MBOX sMbox) {
    MBOX_INFO *pMb = pGetMailbox(sMbox);
    if (pMb == nullptr) return nullptr;
    MailboxLock lock(*pMb);
    return pUnlinkFirst(*pMb);
}

RTXCMSG *L_MBOX_ReceiveWait(MBOX sMbox) { return pReceiveWait(sMbox, nullptr); }

RTXCMSG *L_MBOX_ReceiveWaitTicks(MBOX sMbox, TICKS sTicks) {
    timespec deadline;
    L_CLOCK_PrepTimeoutTicks(&deadline, sTicks);
    return pReceiveWait(sMbox, &deadline);
}

RTXCMSG *L_MBOX_ReceiveWaitSeconds(MBOX sMbox, U32 u32Seconds) {
    timespec deadline;
    L_CLOCK_PrepTimeoutSeconds(&deadline, u32Seconds);
    return pReceiveWait(sMbox, &deadline);
}

ERC L_MBOX_DefineSema(MBOX sMbox, SEMA sSemaphore) {
    MBOX_INFO *pMb = pGetMailbox(sMbox);
    if (pMb == nullptr) return -lsMBOX_INVALID;
    if (sSemaphore < 0 || sSemaphore > nsemas) return -lsSEMA_INVALID;
    MailboxLock lock(*pMb);
    pMb->MboxSemaphore = sSemaphore;
    return 0;
}

ERC L_MBOX_AckMessage(MSGHEADER *mhptr) {
    if (mhptr == nullptr) return 0;
    // Read the semaphore first: once the flag is set the sender may reuse or free the block.
    const SEMA sSemaphore = mhptr->sema;
    vStoreAcked(mhptr, 1);
    return L_SEMA_Signal(sSemaphore);
}

void L_MBOX_Debug(void) {
    log_me("mbox information (%d total)", nmboxes);
    for (MBOX sMbox = 1; sMbox <= nmboxes; ++sMbox) {
        MBOX_INFO *pMb = pGetMailbox(sMbox);
        const int iLockState = iMutexLockState(&pMb->MboxMutex);
        MailboxLock lock(*pMb);
        log_me("  %02d %s: sema #%d (%s) mutex.lock %d", sMbox, get_mailbox_name(sMbox), pMb->MboxSemaphore,
               get_semaphore_name(pMb->MboxSemaphore), iLockState);
        int iIndex = 0;
        for (RTXCMSG *pMsg = pMb->MboxHeadPtr; pMsg != nullptr; pMsg = pMsg->MsgNext) {
            log_me("    msg #%d: sema %d (%s) priority %d task %d (%s)", iIndex++, pMsg->sema,
                   get_semaphore_name(pMsg->sema), pMsg->MsgPriority, pMsg->task, get_task_name(pMsg->task));
        }
    }
}
