// Orderly shutdown of the tasks.
#include "core/u_shutdown.h"

#include "LSVC/l_codes.h"
#include "LSVC/l_ids.h"
#include "LSVC/l_log.h"
#include "LSVC/l_mbox.h"
#include "common/cmd_id.h"
#include "core/error.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "core/u_reset.h"

namespace {

constexpr TICKS SHUTDOWN_ACK_TICKS = 500;  // each task's time to acknowledge

GENERIC_MESSAGE *pNewShutdownMessage(void)
{
    return static_cast<GENERIC_MESSAGE *>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
}

BOOLEAN bInList(const FOURCHARID *pList, FOURCHARID id)
{
    if (pList == nullptr) return FALSE;
    for (; *pList != 0; ++pList) {
        if (*pList == id) return TRUE;
    }
    return FALSE;
}

}  // namespace

void U_SHUTDOWN_vShutdown(const FOURCHARID *pfcidNoKillList)
{
    GENERIC_MESSAGE *pMsg = pNewShutdownMessage();
    BOOLEAN bNvramFound = FALSE;
    MBOX nvramMailbox = 0;

    MULTI_FETCH_CONTROL_STRUCTURE control{};
    control.cMatch = 'T';
    while (H_DATABASE_bFetchNextBeginningWith(&control)) {
        if (pMsg == nullptr) {
            ERROR_error(__FILE__, __LINE__, "Out of messages in shutdown");
            U_RESET_vReset(FALSE, FALSE);
        }
        const MBOX mailbox = static_cast<MBOX>(control.data.u32Val);
        if (control.id == FCID("TNVR")) {
            bNvramFound = TRUE;
            nvramMailbox = mailbox;
            continue;
        }
        if (control.id == FCID("TKBD") || bInList(pfcidNoKillList, control.id)) continue;

        pMsg->Cmd = CMD_ID_SHUTDOWN;
        const ERC erc = L_MBOX_SendWaitTicks(mailbox, &pMsg->msghdr, MSG_PRIORITY_NORMAL, SEMA_SHUTDOWN_KEYB,
                                             SHUTDOWN_ACK_TICKS);
        if (erc == -lsTIMEOUT) {
            // The message now belongs to that task; the next one gets a fresh one.
            char acId[5];
            FCID_vToText(control.id, acId);
            log_me("shutdown of %s not acknowledged", acId);
            pMsg = pNewShutdownMessage();
        }
        // Acknowledged, or not sent at all (bad mailbox): the message is still ours.
    }

    if (bNvramFound) {
        if (pMsg == nullptr) pMsg = pNewShutdownMessage();
        if (pMsg == nullptr) {
            ERROR_error(__FILE__, __LINE__, "Out of messages in shutdown");
            U_RESET_vReset(FALSE, FALSE);
        }
        // The settings must be written before anything else happens: no time limit.
        pMsg->Cmd = CMD_ID_SHUTDOWN;
        L_MBOX_SendWait(nvramMailbox, &pMsg->msghdr, MSG_PRIORITY_NORMAL, SEMA_SHUTDOWN_KEYB);
    }
    H_MEMORY_vFree(pMsg);
}
