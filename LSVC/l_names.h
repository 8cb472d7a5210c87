// Name tables of the task layer's numbered objects, for logs and dumps. Each table has an empty
// text at index 0.
#pragma once

#include "LSVC/l_ids.h"
#include "common/pelmor_types.h"

extern const char *const str_tasks[ntasks + 2];        // 1..69 task rows, 70 "MAINTHREAD"
extern const char *const str_mailboxes[nmboxes + 1];
extern const char *const str_semaphores[nsemas + 1];
extern const char *const str_mutexes[nres + 1];
extern const char *const str_queues[nqueues + 1];
extern const char *const str_memblocks[1];

// The text at that index, "INVALID" for a number outside the table.
const char *get_task_name(S32 sNumber);
const char *get_mailbox_name(S32 sNumber);
// Also "RC_TIMEOUT" for -1 (the timeout result of a wait).
const char *get_semaphore_name(S32 sNumber);
const char *get_mutex_name(S32 sNumber);
const char *get_queue_name(S32 sNumber);
// "" for 0, "INVALID" for every other number.
const char *get_memory_name(S32 sNumber);
