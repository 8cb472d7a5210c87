// Stand-in for the task entry of the chart services (the pilot-book browser task), to be replaced
// when that subsystem is built.
#include "LSVC/l_ids.h"
#include "LSVC/l_task_entries.h"
#include "stubs/stub_task.h"

void T_HTML_vMain(void) {
    STUB_TASK_vRun({FCID("THTM"), M_HTML, SEMA_MBOX_HTML, FALSE, STUB_PRIORITY,
                    "Somebody else registered the HTML Task Mailbox"});
}
