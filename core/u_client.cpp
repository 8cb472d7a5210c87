// The client side of a task's mailbox.
#include "core/u_client.h"

#include "LSVC/l_codes.h"
#include "LSVC/l_mbox.h"
#include "core/h_database.h"
#include "core/h_memory.h"

BOOLEAN U_CLIENT_bTaskMailbox(FOURCHARID fcidTask, MBOX *pMailbox) {
    U32 u32Mailbox = 0;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchU32(fcidTask, &u32Mailbox, &bValid, nullptr) || !bValid) return FALSE;
    *pMailbox = static_cast<MBOX>(u32Mailbox);
    return TRUE;
}

BOOLEAN U_CLIENT_bPost(MBOX mailbox, GENERIC_MESSAGE *pMsg) {
    if (L_MBOX_Send(mailbox, &pMsg->msghdr, MSG_PRIORITY_NORMAL, 0) != lsSUCCESS) {
        H_MEMORY_vFree(pMsg);
        return FALSE;
    }
    return TRUE;
}
