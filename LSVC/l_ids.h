// Numbers of the task layer's fixed objects: tasks, semaphores, mailboxes, resources, queues.
#pragma once

#include "common/pelmor_types.h"

enum : TASK {
#define LSVC_TASK(num, name, stack, prio, entry, startedby) name = num,
#include "LSVC/l_tasks.def"
#undef LSVC_TASK
    MAINTHREAD = 70
};

enum : SEMA {
#define LSVC_SEMA(num, name) name = num,
#include "LSVC/l_semaphores.def"
#undef LSVC_SEMA
};

enum : MBOX {
#define LSVC_MBOX(num, name) name = num,
#include "LSVC/l_mailboxes.def"
#undef LSVC_MBOX
};

enum : MUTEX {
#define LSVC_RES(num, name) name = num,
#include "LSVC/l_resources.def"
#undef LSVC_RES
};

enum : QUEUE {
#define LSVC_QUEUE(num, name, width, depth) name = num,
#include "LSVC/l_queues.def"
#undef LSVC_QUEUE
};

constexpr int ntasks = 69;     // rows of the task table; 70 is the main thread
constexpr int nsemas = 280;
constexpr int nmboxes = 71;
constexpr int nres = 104;
constexpr int nqueues = 12;
constexpr int ntmrs = 50;
