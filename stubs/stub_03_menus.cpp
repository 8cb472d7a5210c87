// Stand-ins for the task entries of menus, keys and alarms (menu, start-up, tone, alarm, button
// and sound tasks), to be replaced entry by entry when that subsystem is built.
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "LSVC/l_ids.h"
#include "LSVC/l_log.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task.h"
#include "LSVC/l_task_entries.h"
#include "core/error.h"
#include "core/h_database.h"
#include "core/h_main.h"
#include "core/h_memory.h"
#include "core/u_convert.h"
#include "core/u_reset.h"
#include "core/version.h"
#include "stubs/stub_task.h"
#include "ui/u_menu.h"

namespace {

constexpr U32 STUB_STATE_STARTUP = 1;  // SYSTEM_STATE STATE_STARTUP, held in "CCST"

// Polls the data store until the id has been written, every 100 microseconds, without limit.
void STUB_STARTUP_vAwait(FOURCHARID fcid) {
    U32 u32Mailbox = 0;
    while (!H_DATABASE_bFetchU32(fcid, &u32Mailbox, nullptr, nullptr)) usleep(100);
}

}  // namespace

// The least start-up that lets the unit come up: publishes the start-up mailbox, sets the system
// state to start-up, starts the display, view, view-key, NVRAM, keyboard and menu tasks (waiting
// for each one the next step depends on) and lets Main go on; then answers its mail.
void T_STARTUP_vMain(void) {
    static constexpr STUB_MAILBOX s_box{FCID("TTAR"), M_STARTUP, SEMA_MBOX_STARTUP, FALSE, STUB_PRIORITY,
                                        "Somebody else registered the Startup Task Mailbox"};
    STUB_TASK_vPublish(std::span(&s_box, 1));
    H_DATABASE_bUpdateEverythingU32(FCID("CCST"), STUB_STATE_STARTUP, STUB_PRIORITY, D_UNKNOWN, nullptr,
                                    DB_NO_TIMEOUT);

    L_TASK_Start(DISPTASK);
    L_SEMA_Wait(SEMA_DISPINIT_COMPLETE);  // signalled by the display task once it is set up

    L_TASK_Start(VIEWTASK);
    STUB_STARTUP_vAwait(FCID("TVUE"));

    L_TASK_Start(VIEWKEYTASK);

    L_TASK_Start(NVRTASK);
    BOOLEAN bNvram = FALSE;
    for (int i = 0; i < 50 && !bNvram; ++i) {
        U32 u32Mailbox = 0;
        BOOLEAN bValid = FALSE;
        bNvram = H_DATABASE_bFetchU32(FCID("TNVR"), &u32Mailbox, &bValid, nullptr) && bValid && u32Mailbox != 0;
        if (!bNvram) usleep(100 * 1000);
    }
    if (!bNvram) {
        ERROR_error(__FILE__, __LINE__, "STARTUP: Where's tNVRAM");
        U_RESET_vReset(FALSE, FALSE);
    }
    // The settings are loaded once "TNVR" is published: compare the software version with them.
    if (VERSION_bDetectVersionChange()) log_me("STARTUP: software version changed");

    L_TASK_Start(KBDTASK);
    STUB_STARTUP_vAwait(FCID("TKBD"));

    L_TASK_Start(MENUTASK);
    STUB_STARTUP_vAwait(FCID("TMNU"));

    bStartupTaskInitialized = TRUE;
    STUB_TASK_vServe(std::span(&s_box, 1));
}

void T_ALARM_vMain(void) {
    STUB_TASK_vRun({FCID("TALR"), M_ALARM, SEMA_MBOX_ALARM, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Alarm Task Maibox"});
}

void T_BUTTON_vMain(void) {
    STUB_TASK_vRun({FCID("TBUT"), M_BUTTON, SEMA_MBOX_BUTTON, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Button Task Maibox"});
}
