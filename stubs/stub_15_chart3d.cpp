// Stand-in for the task entry of the 3D chart, to be replaced when that subsystem is built.
#include "LSVC/l_ids.h"
#include "LSVC/l_task_entries.h"
#include "stubs/stub_task.h"

void T_CHART_3D_vMain(void) {
    STUB_TASK_vRun({FCID("TC3D"), M_CHART3D, SEMA_MBOX_CHART3D, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Chart 3D Task Mailbox"});
}
