// Stand-ins for the task entries of the sonar engine, to be replaced entry by entry when that
// subsystem is built.
#include "LSVC/l_ids.h"
#include "LSVC/l_task_entries.h"
#include "stubs/stub_task.h"

void T_SPEED_vMain(void) {
    STUB_TASK_vRun({FCID("TSPD"), M_SPEED, SEMA_MBOX_SPEED, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Speed Task Maibox"});
}

void T_N_PROCESS_vMain(void) {
    STUB_TASK_vRun({FCID("TSNR"), M_PROCESS, SEMA_MBOX_PROCESS, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Process Task Maibox"});
}

void T_N_PING_vMain(void) {
    STUB_TASK_vRun({FCID("TPNG"), M_PING, SEMA_MBOX_PING, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Ping Task Maibox"});
}

void T_TEMP_vMain(void) {
    STUB_TASK_vRun({FCID("TTEM"), M_WTEMP, SEMA_MBOX_WTEMP, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Water Temperature Task Maibox"});
}

// Never started; each entry ends its own task.
void T_3D_HISTORY_vMain(void) { STUB_TASK_vEndSelf(); }
void T_3D_PROCESS_vMain(void) { STUB_TASK_vEndSelf(); }
void T_3D_HISTORY_RENDER_vMain(void) { STUB_TASK_vEndSelf(); }
void T_BATHYMETRY_vMain(void) { STUB_TASK_vEndSelf(); }
void T_XDUCERID_vMain(void) { STUB_TASK_vEndSelf(); }

// The recording playback task has no mailbox of its own.
void T_READ_RECORD_PINGDATA_vMain(void) { STUB_TASK_vIdle(); }

// "TNPR" is this stand-in's own id (the task publishes none; it is addressed as M_NETPING).
void T_NET_PING_RECEIVE_vMain(void) {
    STUB_TASK_vRun({FCID("TNPR"), M_NETPING, SEMA_MBOX_NETPING_RECEIVE, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Net Ping Receive Task Maibox"});
}
