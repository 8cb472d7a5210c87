// Stand-ins for the task entry and the services of the 3D chart, to be replaced when that
// subsystem is built.
#include <cstring>

#include "LSVC/l_ids.h"
#include "LSVC/l_log.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_task_entries.h"
#include "Platform/host/host_display.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "stubs/stub_15_services.h"
#include "stubs/stub_task.h"

void T_CHART_3D_vMain(void) {
    STUB_TASK_vRun({FCID("TC3D"), M_CHART3D, SEMA_MBOX_CHART3D, FALSE, STUB_PRIORITY,
                    "Somebody else registered the Chart 3D Task Mailbox"});
}

void T_CHART_3D_vDumpActiveDisplayBuffer(U32 *pu32Buffer) {
    if (pu32Buffer == nullptr) return;
    auto lock = HOST_DISPLAY_lockPlanes();
    std::memcpy(pu32Buffer, HOST_DISPLAY_pu16Plane(HOST_DISPLAY_PLANE_GRAPHICS), HOST_DISPLAY_PAGE_BYTES);
}

// The request to freeze or resume the 3D chart's display updates (CMD_ID_FREEZE_3D_LAYER), sent to
// the 3D chart task's mailbox and acknowledged on SEMA_3D_FREEZE; the stand-in task acknowledges
// it unhandled. Nothing is sent while the task has not published its mailbox, and the wait is
// bounded, so a missing or disabled 3D chart task never holds the caller up.
namespace {
typedef struct {
    GENERIC_MESSAGE header;
    BOOLEAN bFreeze;
} MSG_FREEZE_3D_LAYER;
constexpr TICKS STUB_3D_FREEZE_WAIT_MS = 2000;
}  // namespace

void T_CHART_3D_vToggleDisplayUpdateFreeze(BOOLEAN bFreeze) {
    U32 u32Mailbox = 0;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchU32(FCID("TC3D"), &u32Mailbox, &bValid, nullptr) || !bValid) return;
    auto *pMsg = static_cast<MSG_FREEZE_3D_LAYER *>(H_MEMORY_pvCalloc(1, sizeof(MSG_FREEZE_3D_LAYER)));
    pMsg->header.Cmd = CMD_ID_FREEZE_3D_LAYER;
    pMsg->bFreeze = bFreeze;
    const ERC erc = L_MBOX_SendWaitTicks(M_CHART3D, &pMsg->header.msghdr, MSG_PRIORITY_NORMAL, SEMA_3D_FREEZE,
                                         STUB_3D_FREEZE_WAIT_MS);
    if (erc == 0) {
        H_MEMORY_vFree(pMsg);
    } else {
        // Unanswered: the message now belongs to the 3D chart task.
        log_me("3D freeze request %d not acknowledged (%d)", bFreeze, erc);
    }
}
