// Stand-ins for the task entries of the chart view (chart and chart-info tasks), to be replaced
// entry by entry when that subsystem is built.
#include "LSVC/l_ids.h"
#include "LSVC/l_task_entries.h"
#include "stubs/stub_task.h"

void T_CHART_vMain(void) {
    STUB_TASK_vRun({FCID("TCRT"), M_CHART, SEMA_MBOX_CHART, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Chart Task Mailbox"});
}

void T_CHART_INFO_vMain(void) {
    STUB_TASK_vRun({FCID("TCIN"), M_CHART_INFO, SEMA_MBOX_CHART_INFO, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Chart Info Task Mailbox"});
}

// Chart-layer items: the chart view rebuilds its layer switches from "SLAY"; nothing to do here.
void T_CHART_LAYER_vSetupDatabaseItems(BOOLEAN) {}
