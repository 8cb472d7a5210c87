// Stand-in for the task entry of GPS, NMEA 0183 and AIS, to be replaced when that subsystem is
// built.
#include "LSVC/l_ids.h"
#include "LSVC/l_task_entries.h"
#include "stubs/stub_task.h"

void T_NMEA_vMain(void) {
    STUB_TASK_vRun({FCID("TNME"), M_NMEA, SEMA_MBOX_NMEA, FALSE, STUB_PRIORITY,
                    "Somebody else registered the NMEA Task Mailbox"});
}
