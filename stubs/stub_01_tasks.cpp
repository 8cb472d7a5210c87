// STAND-INS, to be replaced by the modules of the system core that own these tasks: the UART task
// (serial ports), the NVRAM task (settings persistence) and the board tasks that are never
// started (ADC, development, dummy).
#include "LSVC/l_ids.h"
#include "LSVC/l_task_entries.h"
#include "stubs/stub_task.h"

void T_UART_vMain(void) {
    STUB_TASK_vRun({FCID("TURT"), M_COM1A, SEMA_MBOX_COM1A, FALSE, STUB_PRIORITY,
                    "Somebody else registered the UART Task Mailbox"});
}

void T_NVRAM_vMain(void) {
    STUB_TASK_vRun({FCID("TNVR"), M_NVRAM, SEMA_MBOX_NVRAM, FALSE, STUB_PRIORITY,
                    "Somebody else registered the NVR Task Maibox"});
}

// Never started: releases whatever reaches its mailbox.
void T_ADC_vMain(void) {
    static constexpr STUB_MAILBOX s_box{0, M_ADC, 0, FALSE, STUB_PRIORITY, ""};
    STUB_TASK_vServe(std::span(&s_box, 1));
}

// Never started: each ends its own task at once.
void T_DEVELOPMENT_vMain(void) { STUB_TASK_vEndSelf(); }
void T_DUMMY_vMain(void) { STUB_TASK_vEndSelf(); }
