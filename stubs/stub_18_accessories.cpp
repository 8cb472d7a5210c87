// Stand-ins for the task entries of the accessory bus and devices, to be replaced entry by entry
// when that subsystem is built.
#include "LSVC/l_ids.h"
#include "LSVC/l_task_entries.h"
#include "stubs/stub_task.h"

void T_BAROMETER_vMain(void) {
    STUB_TASK_vRun({FCID("TX01"), M_BAROMETER, SEMA_MBOX_BAR, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Barometer Task Maibox"});
}

// The accessory task also reads the poll replies on M_ACC_REPLY, which it binds itself.
void T_ACC_vMain(void) {
    STUB_TASK_vRun(std::array{
        STUB_MAILBOX{FCID("TAUX"), M_ACCESSORY, SEMA_MBOX_ACC, FALSE, STUB_PRIORITY,
                     "Somebody else registered the Accessory Communications Task Maibox"},
        STUB_MAILBOX{0, M_ACC_REPLY, SEMA_ACC_REPLY, TRUE, 0, nullptr}});
}

void T_BATTERY_vMain(void) {
    STUB_TASK_vRun({FCID("TBAT"), M_BATTERY, SEMA_MBOX_BATT, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Battery Task Maibox"});
}

void T_ACC_COMM_vMain(void) {
    STUB_TASK_vRun({FCID("TACC"), M_ACC_COMM, SEMA_MBOX_ACC_COMM, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Accessory Communications Task Maibox"});
}

void T_DOWNRIGGER_vMain(void) {
    STUB_TASK_vRun({FCID("TX04"), M_DOWNRIGGER, SEMA_MBOX_DOWNRIGGER, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Downrigger Task Maibox"});
}

void T_BTREMOTE_vMain(void) {
    STUB_TASK_vRun({FCID("TBTR"), M_BT_REMOTE, SEMA_MBOX_BTREMOTE, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Bluetooth Remote Task Maibox"});
}
