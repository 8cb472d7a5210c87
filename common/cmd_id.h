// The one enumeration of mailbox commands and the head every mailbox message starts with.
#pragma once

#include "common/pelmor_types.h"

typedef enum {
#define CMD_ID_ENTRY(num, name) name = num,
#include "common/cmd_id.def"
#undef CMD_ID_ENTRY
    CMD_ID_COUNT
} CMD_ID;
static_assert(CMD_ID_COUNT == 140, "command list");

// Mailbox message header. On this 64-bit host the link is a full pointer, so the header is
// 24 bytes; u16Acked sits in what would otherwise be padding and is set by the acknowledgement,
// so that a sender can tell its own message's acknowledgement from a late one.
typedef struct MsgHeader {
    struct MsgHeader *MsgNext;  // owned by the mailbox while queued
    SEMA sema;                  // acknowledge semaphore, 0 for none
    PRIORITY MsgPriority;       // smaller is more urgent
    U16 u16Acked;               // set by L_MBOX_AckMessage, cleared by the send
    TASK task;                  // sender, filled in by the send
} MSGHEADER;
typedef MSGHEADER RTXCMSG;

typedef struct {
    RTXCMSG msghdr;
    CMD_ID Cmd;
} GENERIC_MESSAGE;

typedef GENERIC_MESSAGE MSG_SHUTDOWN;
typedef GENERIC_MESSAGE MSG_POS_RESET;

// Usual message priorities.
enum : PRIORITY { MSG_PRIORITY_KEY = 1, MSG_PRIORITY_NORMAL = 3 };
