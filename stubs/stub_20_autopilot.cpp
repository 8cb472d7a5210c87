// Stand-in for the task entry of the trolling-motor autopilot link, to be replaced when that
// subsystem is built.
#include "LSVC/l_ids.h"
#include "LSVC/l_task_entries.h"
#include "stubs/stub_task.h"

// The autopilot task binds its mailbox to its semaphore itself.
void T_HELMIX_vMain(void) {
    STUB_TASK_vRun({FCID("THX2"), M_HELMIX, SEMA_MBOX_HELMIX, TRUE, STUB_PRIORITY,
                    "Somebody else registered the HELMIX Task Mailbox"});
}
