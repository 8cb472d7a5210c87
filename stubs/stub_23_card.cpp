// Stand-ins for the task entries of card storage and the service ports (PC connect, in-line test
// and card tasks), to be replaced entry by entry when that subsystem is built.
#include "LSVC/l_ids.h"
#include "LSVC/l_task_entries.h"
#include "stubs/stub_task.h"

void T_PCC_vMain(void) {
    STUB_TASK_vRun({FCID("TPCC"), M_PCCOM, SEMA_MBOX_PCC, FALSE, STUB_PRIORITY,
                    "Somebody else registered the PC Connect Task Maibox"});
}

// The in-line test publishes its mailbox at source priority 1.
void T_INLINETEST_vMain(void) {
    STUB_TASK_vRun({FCID("TTST"), M_INLINETEST, SEMA_MBOX_INLINETEST, FALSE, 1,
                    "Somebody else registered the Inline Test Task Maibox"});
}

void T_MMC_vMain(void) {
    STUB_TASK_vRun({FCID("TMMC"), M_MMC, SEMA_MBOX_MMC, FALSE, STUB_PRIORITY,
                    "Somebody else registered the MMC Task Maibox"});
}
