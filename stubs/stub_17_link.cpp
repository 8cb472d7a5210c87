// Stand-ins for the task entries of the two-unit link (bridge and nav-data tasks), to be replaced
// entry by entry when that subsystem is built.
#include "LSVC/l_ids.h"
#include "LSVC/l_task_entries.h"
#include "stubs/stub_task.h"

void T_GATEWAY_vMain(void) {
    STUB_TASK_vRun({FCID("TX03"), M_GATEWAY, SEMA_MBOX_GATEWAY, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Gateway Task Maibox"});
}

void T_GATEWAY_NAV_vMain(void) {
    STUB_TASK_vRun({FCID("TGWN"), M_GATEWAY_NAV, SEMA_MBOX_GATEWAY_NAV, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Gateway NavData Task Maibox"});
}
