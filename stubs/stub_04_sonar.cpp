// Stand-ins for the task entries of the sonar engine, to be replaced entry by entry when that
// subsystem is built.
#include "LSVC/l_ids.h"
#include "LSVC/l_task_entries.h"
#include "stubs/stub_task.h"
#include "LSVC/l_mbox.h"
#include "core/h_memory.h"
#include "sonar/s_ping_pool.h"

void T_SPEED_vMain(void) {
    STUB_TASK_vRun({FCID("TSPD"), M_SPEED, SEMA_MBOX_SPEED, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Speed Task Maibox"});
}

// The processing task's stand-in owns the descriptors that reach it: it returns each to the
// ping pool (a full pool is fatal), so that pinging goes on, and finishes every message.
void T_N_PROCESS_vMain(void) {
    static constexpr STUB_MAILBOX box{FCID("TSNR"), M_PROCESS, SEMA_MBOX_PROCESS, FALSE, STUB_PRIORITY,
                                      "Somebody else registered the Process Task Maibox"};
    STUB_TASK_vPublish(std::span<const STUB_MAILBOX>(&box, 1));
    for (;;) {
        RTXCMSG *pMsg = L_MBOX_ReceiveWait(M_PROCESS);
        if (pMsg == nullptr) continue;
        const GENERIC_MESSAGE *pGeneric = reinterpret_cast<const GENERIC_MESSAGE *>(pMsg);
        if (pGeneric->Cmd == CMD_ID_SONAR_PROCESS_PING) {
            S_PING_vReturnDescriptorOrFail(reinterpret_cast<PING_MESSAGE *>(pMsg)->pReturnDescriptor);
        } else if (pGeneric->Cmd == CMD_ID_SONAR_PROCESS_TRIPLE_PING) {
            for (PING_DESCRIPTOR *pDesc : reinterpret_cast<TRIPLE_PING_MESSAGE *>(pMsg)->apReturnDescriptor)
                S_PING_vReturnDescriptorOrFail(pDesc);
        }
        H_MEMORY_vDumpMail(pMsg);
    }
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

// Services of the sonar sharing, menu and history modules that the ping task calls; least
// stand-ins until those modules arrive (declared in stubs/stub_04_services.h).
#include "core/h_database.h"
#include "stubs/stub_04_services.h"

// No network destination list yet: nothing is multicast.
BOOLEAN T_N_PING_bSendToNetworkDestinations(NET_SOURCE_TYPE, U32, PING_DESCRIPTOR *) { return FALSE; }
// No registered clients yet.
void T_N_PING_vSendTransducerChange(U32) {}
// Without network sources every sonar source is this unit's own.
void T_N_PING_vUpdateSonarSource(U32, U32 u32Index) {
    if (u32Index < NUMBER_OF_SONAR_SOURCES)
        U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, static_cast<U16>(u32Index));
}
void T_N_PING_vSwitchToLocalSonar(U32 u32Index) {
    if (u32Index < NUMBER_OF_SONAR_SOURCES)
        U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, static_cast<U16>(u32Index));
}
void T_N_PING_vSetConnected(U32 u32Index) {
    if (u32Index < NUMBER_OF_SONAR_SOURCES)
        U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_CONNECTED, static_cast<U16>(u32Index));
}
void vMenuSideScanFrequency(U32) {}
// Playback scrolls forward in every mode until the history's playback support arrives.
BOOLEAN T_N_HISTORY_bReverseScrollForMode(U32, BOOLEAN) { return FALSE; }
// Without source switching every source is stored as this unit's own ("SMAC").
U32 T_N_PING_u32GetSonarSourceMAC(U32) {
    U32 u32Own = 0;
    H_DATABASE_bFetchU32(FCID("SMAC"), &u32Own, nullptr, nullptr);
    return u32Own;
}
