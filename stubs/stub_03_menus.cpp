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
#include "stubs/stub_03_services.h"
#include "stubs/stub_task.h"
#include "ui/u_menu.h"

// MENU TASK STAND-IN (the least): accepts every menu message (commands 17 to 34) and keeps a copy
// of it, in arrival order, for STUB_MENU_vecKeptMessages; shows nothing. From the first
// CMD_ID_SHUTDOWN on, the common stand-in loop answers its mail.
namespace {

std::mutex s_keptMutex;
std::vector<STUB_MENU_MESSAGE> s_vecKept;
std::atomic<U32> s_u32HotMenuActivations{0};
std::atomic<U32> s_u32LastHotMenuView{0};

// Size of each menu message, by command; 0 for commands that are not menu messages.
size_t sizMenuMessage(CMD_ID cmd) {
    switch (cmd) {
    case CMD_ID_REGISTER_MENU_TAB: return sizeof(MSG_ADD_MENU_TAB);
    case CMD_ID_REGISTER_MENU_ITEM:
    case CMD_ID_REGISTER_FLOATING_MENU_ITEM: return sizeof(MSG_ADD_MENU_ITEM);
    case CMD_ID_REGISTER_SUB_MENU: return sizeof(MSG_ADD_SUB_MENU);
    case CMD_ID_REGISTER_HOT_MENU: return sizeof(MSG_ADD_HOT_MENU);
    case CMD_ID_REGISTER_INFO_MENU: return sizeof(MSG_ADD_INFO_MENU);
    case CMD_ID_REGISTER_FLOATING_MENU: return sizeof(MSG_ADD_FLOATING_MENU);
    case CMD_ID_UNREGISTER_FLOATING_MENU: return sizeof(MSG_REMOVE_FLOATING_MENU);
    case CMD_ID_ACTIVATE_FLOATING_MENU: return sizeof(MSG_ACTIVATE_FLOATING_MENU);
    case CMD_ID_UNREGISTER_SINGLE_CENTERED_MENU: return sizeof(MSG_REMOVE_SINGLE_CENTERED_MENU);
    case CMD_ID_REGISTER_SINGLE_CENTERED_MENU_ITEM: return sizeof(MSG_ADD_SINGLE_CENTERED_MENU_ITEM);
    case CMD_ID_ACTIVATE_SINGLE_CENTERED_MENU: return sizeof(MSG_ACTIVATE_SINGLE_CENTERED_MENU);
    case CMD_ID_UNREGISTER_MENU_TAB: return sizeof(MSG_REMOVE_TAB);
    case CMD_ID_UNREGISTER_MENU_ITEM: return sizeof(MSG_REMOVE_MENU);
    case CMD_ID_ACTIVATE_INFO_MENU: return sizeof(MSG_ACTIVATE_INFO_MENU);
    case CMD_ID_CLEAR_MENU:
    case CMD_ID_HIDE_MENU:
    case CMD_ID_RESTORE_MENU: return sizeof(MSG_CLEAR_MENU);
    default: return 0;
    }
}

}  // namespace

void T_MENU_vMain(void) {
    static constexpr STUB_MAILBOX s_box{FCID("TMNU"), M_MENU, SEMA_MBOX_MENU, FALSE, STUB_PRIORITY,
                                        "Somebody else registered the Menu Task Maibox"};
    STUB_TASK_vPublish(std::span(&s_box, 1));
    for (;;) {
        L_SEMA_Wait(SEMA_MBOX_MENU);
        while (RTXCMSG *pMsg = L_MBOX_Receive(M_MENU)) {
            const CMD_ID cmd = reinterpret_cast<const GENERIC_MESSAGE *>(pMsg)->Cmd;
            if (cmd == CMD_ID_SHUTDOWN) {
                // Put it back and let the common loop take over: it acknowledges and counts the
                // shutdown as every other stand-in does.
                L_MBOX_Send(M_MENU, pMsg, pMsg->MsgPriority, pMsg->sema);
                L_SEMA_Signal(SEMA_MBOX_MENU);
                STUB_TASK_vServe(std::span(&s_box, 1));
            }
            if (const size_t siz = sizMenuMessage(cmd); siz != 0) {
                const U8 *pbMsg = reinterpret_cast<const U8 *>(pMsg);
                std::lock_guard<std::mutex> lock(s_keptMutex);
                s_vecKept.push_back({cmd, std::vector<U8>(pbMsg, pbMsg + siz)});
            }
            H_MEMORY_vDumpMail(pMsg);
        }
    }
}

std::vector<STUB_MENU_MESSAGE> STUB_MENU_vecKeptMessages(void) {
    std::lock_guard<std::mutex> lock(s_keptMutex);
    return s_vecKept;
}

// MENU TASK STAND-IN: records the call only.
void T_MENU_vActivateSpecifiedHotMenu(U32 u32View) {
    s_u32LastHotMenuView.store(u32View);
    s_u32HotMenuActivations.fetch_add(1);
}

U32 STUB_MENU_u32HotMenuActivations(U32 *pu32LastView) {
    if (pu32LastView != nullptr) *pu32LastView = s_u32LastHotMenuView.load();
    return s_u32HotMenuActivations.load();
}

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

void T_TONE_vMain(void) {
    STUB_TASK_vRun({FCID("TTON"), M_TONE, SEMA_MBOX_TONE, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Tone Task Maibox"});
}

void T_ALARM_vMain(void) {
    STUB_TASK_vRun({FCID("TALR"), M_ALARM, SEMA_MBOX_ALARM, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Alarm Task Maibox"});
}

void T_BUTTON_vMain(void) {
    STUB_TASK_vRun({FCID("TBUT"), M_BUTTON, SEMA_MBOX_BUTTON, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Button Task Maibox"});
}

// Never started; the entry ends its own task.
void T_SOUND_vMain(void) { STUB_TASK_vEndSelf(); }
