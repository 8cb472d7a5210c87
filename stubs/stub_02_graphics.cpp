// Stand-ins for the task entries of graphics and views (display, view, view-key and info tasks),
// to be replaced entry by entry when that subsystem is built.
#include "LSVC/l_ids.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task_entries.h"
#include "stubs/stub_task.h"

void T_DISPLAY_vMain(void) {
    static constexpr STUB_MAILBOX s_box{FCID("TDSP"), M_DISPLAY, SEMA_MBOX_DISPLAY, FALSE, STUB_PRIORITY,
                                        "Somebody else registered the Display Task Maibox"};
    STUB_TASK_vPublish(std::span(&s_box, 1));
    L_SEMA_Signal(SEMA_DISPINIT_COMPLETE);  // the start-up task waits for it
    STUB_TASK_vServe(std::span(&s_box, 1));
}

void T_VIEW_vMain(void) {
    STUB_TASK_vRun({FCID("TVUE"), M_VIEW, SEMA_MBOX_VIEW, FALSE, STUB_PRIORITY,
                    "Somebody else registered the View Task Maibox"});
}

void T_VIEWKEY_vMain(void) {
    STUB_TASK_vRun({FCID("TVKY"), M_VIEWKEY, SEMA_MBOX_VIEWKEY, FALSE, STUB_PRIORITY,
                    "Somebody else registered the View Key Task Maibox"});
}

void T_INFO_vMain(void) {
    STUB_TASK_vRun({FCID("TINF"), M_INFO, SEMA_MBOX_INFO, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Info Task Maibox"});
}
