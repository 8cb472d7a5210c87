// Stand-ins for the task entries of the satellite weather, to be replaced entry by entry when that
// subsystem is built.
#include "LSVC/l_ids.h"
#include "LSVC/l_task_entries.h"
#include "stubs/stub_task.h"

void T_XMWEATHER_vMain(void) {
    STUB_TASK_vRun({FCID("TX05"), M_XMWEATHER, SEMA_MBOX_XMWEATHER, FALSE, STUB_PRIORITY,
                    "Somebody else registered the XMWeather Task Maibox"});
}

void T_XMWEATHER_DATA_vMain(void) {
    STUB_TASK_vRun({FCID("TWDA"), M_XMWEATHER_DATA, SEMA_MBOX_XMWEATHER_DATA, FALSE, STUB_PRIORITY,
                    "Somebody else registered the XMWeather Data Task Maibox"});
}
