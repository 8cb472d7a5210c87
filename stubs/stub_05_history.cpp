// Stand-in for the task entry of the sonar history, to be replaced when that subsystem is built.
#include "LSVC/l_ids.h"
#include "LSVC/l_task_entries.h"
#include "stubs/stub_task.h"

void T_N_HISTORY_vMain(void) {
    STUB_TASK_vRun({FCID("TSMG"), M_HISTORY, SEMA_MBOX_HISTORY, FALSE, STUB_PRIORITY,
                    "Somebody else registered the History Task Maibox"});
}
