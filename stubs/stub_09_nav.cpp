// Stand-in for the task entry of the navigation engine, to be replaced when that subsystem is
// built.
#include "LSVC/l_ids.h"
#include "LSVC/l_task_entries.h"
#include "stubs/stub_task.h"

void T_NAV_vMain(void) {
    STUB_TASK_vRun({FCID("TNAV"), M_NAV, SEMA_MBOX_NAV, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Nav Task Mailbox"});
}
