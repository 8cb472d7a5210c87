// Mailboxes: priority-ordered lists of messages between tasks.
//
// A message is a pool block (H_MEMORY_pvMalloc) that starts with an RTXCMSG header and a CMD_ID
// command word (GENERIC_MESSAGE). A message sent with acknowledge semaphore 0 belongs to the
// receiver, which frees it (H_MEMORY_vDumpMail); a message sent with a semaphore stays the
// sender's: the receiver writes its results into it and acknowledges it (H_MEMORY_vDumpMail or
// L_MBOX_AckMessage), and the sender reuses or frees it after its wait.
//
// Every call returns 0 or a negated LINUX_SVC_RETURN_CODES value (LSVC/l_codes.h).
#pragma once

#include "LSVC/l_codes.h"
#include "common/cmd_id.h"
#include "common/pelmor_types.h"

// Queues the message: smallest priority first, first in first out among equal priorities.
// Fills the header's sema, MsgPriority and task (the caller's number, 70 for a service thread)
// and clears u16Acked. The mailbox semaphore is signalled only when the mailbox was empty.
// -28 for a mailbox outside 1..71 (the message is not queued and stays the sender's).
ERC L_MBOX_Send(MBOX sMbox, MSGHEADER *mhptr, PRIORITY sPriority, SEMA sSemaphore);

// Send and wait for this message's acknowledgement on sSemaphore (1..280). A signal stored on
// the semaphore before the send is thrown away, and a signal that does not belong to this
// message (a late acknowledgement of an earlier one on the same semaphore) is consumed and the
// wait goes on. -2 for a semaphore outside 1..280 (nothing is sent), -28 for a bad mailbox.
ERC L_MBOX_SendWait(MBOX sMbox, MSGHEADER *mhptr, PRIORITY sPriority, SEMA sSemaphore);
// As L_MBOX_SendWait with a time limit: -1 when the acknowledgement does not come in time; the
// message then still belongs to the receiver and the sender must not free it.
ERC L_MBOX_SendWaitTicks(MBOX sMbox, MSGHEADER *mhptr, PRIORITY sPriority, SEMA sSemaphore, TICKS sTicks);
ERC L_MBOX_SendWaitSeconds(MBOX sMbox, MSGHEADER *mhptr, PRIORITY sPriority, SEMA sSemaphore, U32 u32Seconds);

// Takes the first message; NULL when the mailbox is empty or the number invalid. Never blocks.
RTXCMSG *L_MBOX_Receive(MBOX sMbox);
// As L_MBOX_Receive, sleeping until a message is there (NULL only for an invalid number).
RTXCMSG *L_MBOX_ReceiveWait(MBOX sMbox);
// As L_MBOX_ReceiveWait with a deadline; NULL when it passes.
RTXCMSG *L_MBOX_ReceiveWaitTicks(MBOX sMbox, TICKS sTicks);
RTXCMSG *L_MBOX_ReceiveWaitSeconds(MBOX sMbox, U32 u32Seconds);

// Binds the semaphore signalled when a message arrives in the empty mailbox (0: none).
// -28 invalid mailbox, -2 semaphore outside 0..280.
ERC L_MBOX_DefineSema(MBOX sMbox, SEMA sSemaphore);

// Acknowledges a message: marks it acknowledged and signals its semaphore. The receiver must not
// touch the message afterwards. Returns the signal's result (0, -2, -3); 0 for NULL.
ERC L_MBOX_AckMessage(MSGHEADER *mhptr);

// Mailbox section of the diagnostic dump.
void L_MBOX_Debug(void);
