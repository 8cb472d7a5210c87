// Name tables of tasks, mailboxes, semaphores, resources, queues and memory blocks.
#include "LSVC/l_names.h"

#include "LSVC/l_codes.h"

const char *const str_tasks[ntasks + 2] = {
    "",
#define LSVC_TASK(num, name, stack, prio, entry, startedby) #name,
#include "LSVC/l_tasks.def"
#undef LSVC_TASK
    "MAINTHREAD",
};

const char *const str_mailboxes[nmboxes + 1] = {
    "",
#define LSVC_MBOX(num, name) #name,
#include "LSVC/l_mailboxes.def"
#undef LSVC_MBOX
};

const char *const str_semaphores[nsemas + 1] = {
    "",
#define LSVC_SEMA(num, name) #name,
#include "LSVC/l_semaphores.def"
#undef LSVC_SEMA
};

const char *const str_mutexes[nres + 1] = {
    "",
#define LSVC_RES(num, name) #name,
#include "LSVC/l_resources.def"
#undef LSVC_RES
};

const char *const str_queues[nqueues + 1] = {
    "",
#define LSVC_QUEUE(num, name, width, depth) #name,
#include "LSVC/l_queues.def"
#undef LSVC_QUEUE
};

const char *const str_memblocks[1] = {""};

// The lists are numbered 1..n without gaps; the tables are indexed by those numbers.
namespace {
constexpr bool bNumberedInOrder() {
    int n = 0;
    bool ok = true;
#define LSVC_TASK(num, name, stack, prio, entry, startedby) ok = ok && (num == ++n);
#include "LSVC/l_tasks.def"
#undef LSVC_TASK
    ok = ok && n == ntasks;
    n = 0;
#define LSVC_MBOX(num, name) ok = ok && (num == ++n);
#include "LSVC/l_mailboxes.def"
#undef LSVC_MBOX
    ok = ok && n == nmboxes;
    n = 0;
#define LSVC_SEMA(num, name) ok = ok && (num == ++n);
#include "LSVC/l_semaphores.def"
#undef LSVC_SEMA
    ok = ok && n == nsemas;
    n = 0;
#define LSVC_RES(num, name) ok = ok && (num == ++n);
#include "LSVC/l_resources.def"
#undef LSVC_RES
    ok = ok && n == nres;
    n = 0;
#define LSVC_QUEUE(num, name, width, depth) ok = ok && (num == ++n);
#include "LSVC/l_queues.def"
#undef LSVC_QUEUE
    return ok && n == nqueues;
}
static_assert(bNumberedInOrder(), "an object list is not numbered 1..n in order");

template <size_t N>
const char *pcLookup(const char *const (&table)[N], S32 sNumber) {
    if (sNumber < 0 || static_cast<size_t>(sNumber) >= N) return "INVALID";
    return table[sNumber];
}
}  // namespace

const char *get_task_name(S32 sNumber) { return pcLookup(str_tasks, sNumber); }
const char *get_mailbox_name(S32 sNumber) { return pcLookup(str_mailboxes, sNumber); }
const char *get_semaphore_name(S32 sNumber) {
    if (sNumber == -lsTIMEOUT) return "RC_TIMEOUT";
    return pcLookup(str_semaphores, sNumber);
}
const char *get_mutex_name(S32 sNumber) { return pcLookup(str_mutexes, sNumber); }
const char *get_queue_name(S32 sNumber) { return pcLookup(str_queues, sNumber); }
const char *get_memory_name(S32 sNumber) { return pcLookup(str_memblocks, sNumber); }
