// The common loop of the task stand-ins under stubs/.
//
// A stand-in takes the place of a task entry until the module that owns the task is built. It
// publishes its mailbox under the task's "T" id, so that other tasks find it, and answers every
// message the way the real task's loop does at the least: it acknowledges CMD_ID_SHUTDOWN and
// finishes every other message with H_MEMORY_vDumpMail.
#pragma once

#include <array>
#include <span>

#include "common/pelmor_types.h"

// Source priority at which tasks publish their mailboxes.
constexpr U32 STUB_PRIORITY = 2;

// One mailbox of a stand-in.
typedef struct {
    FOURCHARID fcid;          // "T" id the mailbox is published under; 0: not published
    MBOX mbox;                // 1..71
    SEMA sema;                // semaphore signalled when a message arrives; 0: none, the mailbox is
                              // read with the blocking receive (only for a task's single mailbox)
    BOOLEAN bBindSema;        // the task binds mbox to sema itself (Main leaves it unbound)
    U32 u32Priority;          // source priority of the publication (2 for almost every task)
    const char *pcTakenText;  // fatal-error text when another writer already holds the id
} STUB_MAILBOX;

// Binds the mailboxes that the task binds itself, then publishes each mailbox that has a "T" id
// (D_MAILBOX, no text, no time-out). An id held by another writer is a fatal error with the
// entry's text (reported with the caller's file and line), followed by a reset.
void STUB_TASK_vPublish(std::span<const STUB_MAILBOX> mailboxes,
                        const char *pcFile = __builtin_FILE(), U32 u32Line = __builtin_LINE());

// The task loop: waits on the mailbox semaphores, drains every mailbox, acknowledges
// CMD_ID_SHUTDOWN (one log line) and finishes every other message with H_MEMORY_vDumpMail.
[[noreturn]] void STUB_TASK_vServe(std::span<const STUB_MAILBOX> mailboxes,
                                   const char *pcFile = __builtin_FILE(), U32 u32Line = __builtin_LINE());

// STUB_TASK_vPublish, then STUB_TASK_vServe.
[[noreturn]] void STUB_TASK_vRun(std::span<const STUB_MAILBOX> mailboxes,
                                 const char *pcFile = __builtin_FILE(), U32 u32Line = __builtin_LINE());
// The same for a task with one mailbox.
[[noreturn]] void STUB_TASK_vRun(const STUB_MAILBOX &mailbox,
                                 const char *pcFile = __builtin_FILE(), U32 u32Line = __builtin_LINE());

// A task without a mailbox of its own: only waits, for as long as the task lives.
[[noreturn]] void STUB_TASK_vIdle(void);

// A task whose entry ends its own task at once.
void STUB_TASK_vEndSelf(void);

// Number of CMD_ID_SHUTDOWN messages a stand-in has acknowledged on the mailbox (0 for numbers
// outside 1..71). Counted before the acknowledgement, so a sender that has its acknowledgement
// sees its message counted.
U32 STUB_TASK_u32ShutdownCount(MBOX mbox);

// TRUE once a stand-in serves the mailbox (built tasks serve their own).
BOOLEAN STUB_TASK_bServes(MBOX mbox);
