// Stand-ins for the task entries of the network core, to be replaced entry by entry when that
// subsystem is built.
#include "LSVC/l_ids.h"
#include "LSVC/l_task_entries.h"
#include "stubs/stub_task.h"

// Never started; the entry ends its own task.
void T_BOBBERCOM_vMain(void) { STUB_TASK_vEndSelf(); }

void T_ETHERNET_vMain(void) {
    STUB_TASK_vRun({FCID("TETH"), M_ETHERNET, SEMA_MBOX_ETHERNET, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Ethernet Task Maibox"});
}

// "TSLP" is the service-discovery id of the shutdown's held-back list.
void T_SLPD_vMain(void) {
    STUB_TASK_vRun({FCID("TSLP"), M_SLPD, SEMA_MBOX_SLPD, FALSE, STUB_PRIORITY,
                    "Somebody else registered the SLPD Task Maibox"});
}

// Never started; no loop of its own.
void T_SLPTEST_vMain(void) { STUB_TASK_vIdle(); }

// Never started; the entry ends its own task.
void T_SOCKET_vMain(void) { STUB_TASK_vEndSelf(); }

void T_GMSG_vMain(void) {
    STUB_TASK_vRun({FCID("TMSG"), M_GMSG, SEMA_MBOX_GMSG, FALSE, STUB_PRIORITY,
                    "Somebody else registered the GMSG Task Maibox"});
}

// The socket task has no mailbox of its own.
void T_GMSG_vSocketMain(void) { STUB_TASK_vIdle(); }

// "TGMT" is this stand-in's own id.
void T_GMSG_vTestMain(void) {
    STUB_TASK_vRun({FCID("TGMT"), M_GMSG_TEST, SEMA_MBOX_GMSG_TEST, FALSE, STUB_PRIORITY,
                    "Somebody else registered the GMSG Test Task Maibox"});
}

void T_SLP_CLIENT_vMain(void) {
    STUB_TASK_vRun({FCID("TSLC"), M_SLPCLIENT, SEMA_MBOX_SLPCLIENT, FALSE, STUB_PRIORITY,
                    "Somebody else registered the SLP Client Task Maibox"});
}

// "TSUI" and "TSUO" are these stand-ins' own ids (the tasks are addressed as M_SUDPIN, M_SUDPOUT).
void T_SUDP_IN_vMain(void) {
    STUB_TASK_vRun({FCID("TSUI"), M_SUDPIN, SEMA_MBOX_SUDPIN, FALSE, STUB_PRIORITY,
                    "Somebody else registered the SUDP In Task Maibox"});
}

void T_SUDP_OUT_vMain(void) {
    STUB_TASK_vRun({FCID("TSUO"), M_SUDPOUT, SEMA_MBOX_SUDPOUT, FALSE, STUB_PRIORITY,
                    "Somebody else registered the SUDP Out Task Maibox"});
}

// "TEBC" is this stand-in's own id. Its mailbox has no semaphore: it is read with the blocking
// receive.
void T_ETHBCAST_vMain(void) {
    STUB_TASK_vRun({FCID("TEBC"), M_ETHBCAST, 0, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Ethernet Broadcast Task Maibox"});
}

void T_ETH_UPDATER_vMain(void) {
    STUB_TASK_vRun({FCID("TEUD"), M_ETHUPDATE, SEMA_MBOX_ETH_UPDATER, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Ethernet Updater Task Mailbox"});
}

// Never started; each entry ends its own task.
void T_MSSCONTROL_vMain(void) { STUB_TASK_vEndSelf(); }
void T_MSS_UPDATER_vMain(void) { STUB_TASK_vEndSelf(); }
void T_MSSBCAST_vMain(void) { STUB_TASK_vEndSelf(); }

// Address comparison of the typed-message service (declared in stubs/stub_11_services.h).
#include "stubs/stub_11_services.h"

BOOLEAN GMSG_bAddressEqual(const GMSG_ADDRESS *pA, const GMSG_ADDRESS *pB) {
    if (pA == nullptr || pB == nullptr) return FALSE;
    if (pA->MsgAddressType != 0 || pB->MsgAddressType != 0) return FALSE;
    return pA->uAddr.u32Address == pB->uAddr.u32Address && pA->uAddr.u32Port == pB->uAddr.u32Port;
}
