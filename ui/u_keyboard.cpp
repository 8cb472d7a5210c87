// Client functions of the keyboard task.
#include "ui/u_keyboard.h"

#include "LSVC/l_codes.h"
#include "LSVC/l_mbox.h"
#include "core/h_database.h"
#include "core/h_memory.h"

namespace {

// The keyboard task's mailbox, when it is published and valid.
BOOLEAN bKeyboardMailbox(MBOX *pMbox) {
    U32 u32Mailbox = 0;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchU32(FCID("TKBD"), &u32Mailbox, &bValid, nullptr) || !bValid) return FALSE;
    *pMbox = static_cast<MBOX>(u32Mailbox);
    return TRUE;
}

// Sends a message of the caller's at priority 3 without acknowledgement. When the mailbox
// refuses it (a bad number in "TKBD") the message is still ours: freed, FALSE.
BOOLEAN bSend(MBOX mbox, GENERIC_MESSAGE *pMsg) {
    if (L_MBOX_Send(mbox, &pMsg->msghdr, MSG_PRIORITY_NORMAL, 0) != lsSUCCESS) {
        H_MEMORY_vFree(pMsg);
        return FALSE;
    }
    return TRUE;
}

}  // namespace

BOOLEAN U_KEYBOARD_bRegisterKeys(MBOX mboxOwner, U32 u32Keys, KEY_STATE state, BOOLEAN bRepeat, BOOLEAN bAccelerate,
                                 CURSOR_MODE cursorMode, KEY_USAGE usage) {
    MBOX mbox = 0;
    if (!bKeyboardMailbox(&mbox)) return FALSE;
    auto *pMsg = static_cast<MSG_REGISTER_FOR_KEYS *>(H_MEMORY_pvCalloc(1, sizeof(MSG_REGISTER_FOR_KEYS)));
    pMsg->header.Cmd = CMD_ID_REGISTER_FOR_KEYS;
    pMsg->keys = u32Keys;
    pMsg->mailbox = mboxOwner;
    pMsg->state = state;
    pMsg->usage = usage;
    pMsg->cursor_mode = cursorMode;
    pMsg->repeat = bRepeat;
    pMsg->accelerate = bAccelerate;
    return bSend(mbox, &pMsg->header);
}

BOOLEAN U_KEYBOARD_bUnregisterKeys(MBOX mboxOwner, U32 u32Keys) {
    MBOX mbox = 0;
    if (!bKeyboardMailbox(&mbox)) return FALSE;
    auto *pMsg = static_cast<MSG_UNREGISTER_FOR_KEYS *>(H_MEMORY_pvCalloc(1, sizeof(MSG_UNREGISTER_FOR_KEYS)));
    pMsg->header.Cmd = CMD_ID_UNREGISTER_FOR_KEYS;
    pMsg->keys = u32Keys;
    pMsg->mailbox = mboxOwner;
    return bSend(mbox, &pMsg->header);
}
