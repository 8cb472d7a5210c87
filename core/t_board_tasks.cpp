// Board tasks of the task table that this unit never starts. Their entries stay so that the
// table is whole and a start by mistake does no harm.
#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_task.h"
#include "LSVC/l_task_entries.h"
#include "core/h_memory.h"

// The converter task: the readings come from the sonar coprocessor instead, so it only releases
// whatever reaches its mailbox (acknowledging a message whose sender waits for it).
void T_ADC_vMain(void) {
    for (;;) {
        RTXCMSG *pMsg = L_MBOX_ReceiveWait(M_ADC);
        if (pMsg != nullptr) H_MEMORY_vDumpMail(pMsg);
    }
}

// Each ends its own task at once.
void T_DEVELOPMENT_vMain(void) { L_TASK_Terminate(0); }
void T_DUMMY_vMain(void) { L_TASK_Terminate(0); }
