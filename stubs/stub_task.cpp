// The common loop of the task stand-ins.
#include "stubs/stub_task.h"

#include <unistd.h>

#include <array>
#include <atomic>

#include "LSVC/l_ids.h"
#include "LSVC/l_log.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task.h"
#include "common/cmd_id.h"
#include "core/error.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "core/u_convert.h"
#include "core/u_reset.h"

namespace {

// Shutdown acknowledgements per mailbox (index = mailbox number).
std::array<std::atomic<U32>, nmboxes + 1> s_au32ShutdownAcks{};
// Mailboxes read by a stand-in (the others belong to built tasks or to nobody).
std::array<std::atomic<bool>, nmboxes + 1> s_abServed{};

// The most mailboxes one task reads (the radar server has two, the accessory task two).
constexpr size_t STUB_MAX_MAILBOXES = 4;

[[noreturn]] void STUB_TASK_vFatal(const char *pcFile, U32 u32Line, const char *pcText) {
    ERROR_error(pcFile, u32Line, pcText);
    U_RESET_vReset(FALSE, FALSE);
}

void STUB_TASK_vFinish(const STUB_MAILBOX &box, RTXCMSG *pMsg) {
    const GENERIC_MESSAGE *pGeneric = reinterpret_cast<const GENERIC_MESSAGE *>(pMsg);
    if (pGeneric->Cmd == CMD_ID_SHUTDOWN) {
        s_au32ShutdownAcks[static_cast<size_t>(box.mbox)].fetch_add(1, std::memory_order_relaxed);
        char acId[5] = "";
        if (box.fcid != 0) FCID_vToText(box.fcid, acId);
        log_me("shutdown (stand-in, mailbox %d %s)", static_cast<int>(box.mbox), acId);
    }
    H_MEMORY_vDumpMail(pMsg);  // acknowledges when the sender waits, else frees
}

void STUB_TASK_vDrain(const STUB_MAILBOX &box) {
    while (RTXCMSG *pMsg = L_MBOX_Receive(box.mbox)) STUB_TASK_vFinish(box, pMsg);
}

}  // namespace

void STUB_TASK_vPublish(std::span<const STUB_MAILBOX> mailboxes, const char *pcFile, U32 u32Line) {
    for (const STUB_MAILBOX &box : mailboxes) {
        if (box.bBindSema && L_MBOX_DefineSema(box.mbox, box.sema) != lsSUCCESS)
            STUB_TASK_vFatal(pcFile, u32Line, "Mailbox semaphore binding refused");
    }
    for (const STUB_MAILBOX &box : mailboxes) {
        if (box.fcid == 0) continue;
        if (H_DATABASE_bUpdateEverythingU32(box.fcid, static_cast<U32>(box.mbox), box.u32Priority, D_MAILBOX,
                                            nullptr, DB_NO_TIMEOUT))
            STUB_TASK_vFatal(pcFile, u32Line, box.pcTakenText);
    }
}

void STUB_TASK_vServe(std::span<const STUB_MAILBOX> mailboxes, const char *pcFile, U32 u32Line) {
    if (mailboxes.empty() || mailboxes.size() > STUB_MAX_MAILBOXES) STUB_TASK_vFatal(pcFile, u32Line, "Bad stand-in mailbox list");
    for (const STUB_MAILBOX &box : mailboxes) {
        if (box.mbox >= 1 && box.mbox <= nmboxes) s_abServed[static_cast<size_t>(box.mbox)].store(true);
    }

    // A mailbox without a semaphore is read with the blocking receive; that only works when it
    // is the task's one mailbox.
    if (mailboxes[0].sema == 0) {
        if (mailboxes.size() != 1) STUB_TASK_vFatal(pcFile, u32Line, "Bad stand-in mailbox list");
        const STUB_MAILBOX &box = mailboxes[0];
        for (;;) {
            RTXCMSG *pMsg = L_MBOX_ReceiveWait(box.mbox);
            if (pMsg == nullptr) STUB_TASK_vFatal(pcFile, u32Line, "Stand-in mailbox receive failed");
            STUB_TASK_vFinish(box, pMsg);
        }
    }

    std::array<SEMA, STUB_MAX_MAILBOXES + 1> asWait{};  // zero-terminated
    for (size_t i = 0; i < mailboxes.size(); ++i) {
        if (mailboxes[i].sema == 0) STUB_TASK_vFatal(pcFile, u32Line, "Bad stand-in mailbox list");
        asWait[i] = mailboxes[i].sema;
    }

    for (;;) {
        const S32 s32Fired = L_SEMA_WaitMultiple(asWait.data());
        if (s32Fired <= 0) STUB_TASK_vFatal(pcFile, u32Line, "Stand-in semaphore wait failed");
        // The semaphore is signalled only when a message arrives in an empty mailbox: empty it
        // completely before waiting again.
        for (const STUB_MAILBOX &box : mailboxes)
            if (box.sema == s32Fired) STUB_TASK_vDrain(box);
    }
}

void STUB_TASK_vRun(std::span<const STUB_MAILBOX> mailboxes, const char *pcFile, U32 u32Line) {
    STUB_TASK_vPublish(mailboxes, pcFile, u32Line);
    STUB_TASK_vServe(mailboxes, pcFile, u32Line);
}

void STUB_TASK_vRun(const STUB_MAILBOX &mailbox, const char *pcFile, U32 u32Line) {
    STUB_TASK_vRun(std::span<const STUB_MAILBOX>(&mailbox, 1), pcFile, u32Line);
}

void STUB_TASK_vIdle(void) {
    L_TASK_Deactivate();
    for (;;) sleep(3600);
}

void STUB_TASK_vEndSelf(void) { L_TASK_Terminate(0); }

BOOLEAN STUB_TASK_bServes(MBOX mbox) {
    if (mbox < 1 || mbox > nmboxes) return FALSE;
    return s_abServed[static_cast<size_t>(mbox)].load() ? TRUE : FALSE;
}

U32 STUB_TASK_u32ShutdownCount(MBOX mbox) {
    if (mbox < 1 || mbox > nmboxes) return 0;
    return s_au32ShutdownAcks[static_cast<size_t>(mbox)].load(std::memory_order_relaxed);
}
