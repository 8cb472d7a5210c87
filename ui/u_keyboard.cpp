// Client functions of the keyboard task.
#include "ui/u_keyboard.h"

#include "LSVC/l_codes.h"
#include "LSVC/l_mbox.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "core/u_client.h"

namespace {



}  // namespace

BOOLEAN U_KEYBOARD_bRegisterKeys(MBOX mboxOwner, U32 u32Keys, KEY_STATE state, BOOLEAN bRepeat, BOOLEAN bAccelerate,
                                 CURSOR_MODE cursorMode, KEY_USAGE usage) {
    MBOX mbox = 0;
    if (!U_CLIENT_bTaskMailbox(FCID("TKBD"), &mbox)) return FALSE;
    auto *pMsg = static_cast<MSG_REGISTER_FOR_KEYS *>(H_MEMORY_pvCalloc(1, sizeof(MSG_REGISTER_FOR_KEYS)));
    pMsg->header.Cmd = CMD_ID_REGISTER_FOR_KEYS;
    pMsg->keys = u32Keys;
    pMsg->mailbox = mboxOwner;
    pMsg->state = state;
    pMsg->usage = usage;
    pMsg->cursor_mode = cursorMode;
    pMsg->repeat = bRepeat;
    pMsg->accelerate = bAccelerate;
    return U_CLIENT_bPost(mbox, &pMsg->header);
}

BOOLEAN U_KEYBOARD_bUnregisterKeys(MBOX mboxOwner, U32 u32Keys) {
    MBOX mbox = 0;
    if (!U_CLIENT_bTaskMailbox(FCID("TKBD"), &mbox)) return FALSE;
    auto *pMsg = static_cast<MSG_UNREGISTER_FOR_KEYS *>(H_MEMORY_pvCalloc(1, sizeof(MSG_UNREGISTER_FOR_KEYS)));
    pMsg->header.Cmd = CMD_ID_UNREGISTER_FOR_KEYS;
    pMsg->keys = u32Keys;
    pMsg->mailbox = mboxOwner;
    return U_CLIENT_bPost(mbox, &pMsg->header);
}
