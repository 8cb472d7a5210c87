// The client side of a task's mailbox: client functions of a task (U_VIEW_, U_KEYBOARD_,
// U_MENU_, U_ALARM_ ...) look the task's mailbox up in the data store and post to it without
// waiting.
#pragma once

#include "common/cmd_id.h"
#include "common/pelmor_types.h"

// The mailbox a task published under its "T" id; FALSE when it was never written or is stale.
BOOLEAN U_CLIENT_bTaskMailbox(FOURCHARID fcidTask, MBOX *pMailbox);

// Sends a message at priority 3 without acknowledgement; the receiver frees it. When the mailbox
// refuses it (a bad number under the task's id) the message is still the caller's: it is freed
// here and the result is FALSE.
BOOLEAN U_CLIENT_bPost(MBOX mailbox, GENERIC_MESSAGE *pMsg);
