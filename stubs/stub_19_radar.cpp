// Stand-ins for the task entries of the radar, to be replaced entry by entry when that subsystem
// is built.
#include "LSVC/l_ids.h"
#include "LSVC/l_task_entries.h"
#include "stubs/stub_task.h"

void T_RADAR_vMain(void) {
    STUB_TASK_vRun({FCID("TRDR"), M_RADAR, SEMA_MBOX_RADAR, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Radar Task Maibox"});
}

void T_RADAR_DATA_vMain(void) {
    STUB_TASK_vRun({FCID("TRDD"), M_RADAR_DATA, SEMA_MBOX_RADAR_DATA, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Radar Task Maibox"});
}

// The radar server has two mailboxes, both published.
void T_RADAR_SERVER_vMain(void) {
    STUB_TASK_vRun(std::array{
        STUB_MAILBOX{FCID("TRDS"), M_RADAR_SERVER, SEMA_MBOX_RADAR_SERVER, FALSE, STUB_PRIORITY,
                     "Somebody else registered the RadarServer Task Maibox"},
        STUB_MAILBOX{FCID("TRDT"), M_RADAR_SERVER_TCP, SEMA_MBOX_RADAR_SERVER_TCP, FALSE, STUB_PRIORITY,
                     "Somebody else registered the RadarServer TCP Task Maibox"}});
}

void T_RADAR_CLIENT_vMain(void) {
    STUB_TASK_vRun({FCID("TRDC"), M_RADAR_CLIENT, SEMA_MBOX_RADAR_CLIENT, FALSE, STUB_PRIORITY,
                    "Somebody else registered the RadarClient Task Maibox"});
}
