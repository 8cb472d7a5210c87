// Serial ports, channel API of the client tasks.
#include "core/u_uart.h"

#include "LSVC/l_codes.h"
#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_queue.h"
#include "LSVC/l_task.h"
#include "core/dd_uart.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "core/t_uart.h"

namespace {

// How long a client whose transmit queue is full lets the UART task drain it before it looks
// again.
constexpr TICKS UART_YIELD_TICKS = 10;

// The UART task's mailbox, 0 while it is not published.
MBOX mboxUartTask(void) {
    U32 u32Mbox = 0;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchU32(FCID("TURT"), &u32Mbox, &bValid, nullptr) || !bValid) return 0;
    return static_cast<MBOX>(u32Mbox);
}

template <typename MSG>
MSG *pNewRequest(CMD_ID eCmd) {
    MSG *pMsg = static_cast<MSG *>(H_MEMORY_pvCalloc(1, sizeof(MSG)));
    pMsg->Header.Cmd = eCmd;
    return pMsg;
}

// Sends a request to the UART task without acknowledgement; the task frees it.
template <typename MSG>
BOOLEAN bSendRequest(MBOX mbox, MSG *pMsg) {
    if (L_MBOX_Send(mbox, &pMsg->Header.msghdr, MSG_PRIORITY_NORMAL, 0) != 0) {
        H_MEMORY_vFree(pMsg);
        return FALSE;
    }
    return TRUE;
}

BOOLEAN bCapture(U8 u8Port, BYTE byteMatch, SEMA sema) {
    if (u8Port >= UART_PORT_COUNT) return FALSE;
    const MBOX mbox = mboxUartTask();
    if (mbox == 0) return FALSE;
    auto *pMsg = pNewRequest<MSG_CAPTURE_CHANNEL>(CMD_ID_CAPTURE_CHANNEL);
    pMsg->uart = u8Port;
    pMsg->byteMatchCharacter = byteMatch;
    pMsg->semaphore = sema;
    return bSendRequest(mbox, pMsg);
}

// The table priority of a task; 0 for a thread that is no task (it has no priority to change).
PRIORITY prioOfTask(TASK task) {
    if (task < 1 || task > ntasks) return 0;
    return TaskParams[task - 1].TParamPriority;
}

}  // namespace

BOOLEAN U_UART_bTransmitData(U8 u8Port, const BYTE *pcData, int nSize) {
    if (u8Port >= UART_PORT_COUNT) return FALSE;
    if (nSize <= 0) return TRUE;
    if (pcData == nullptr) return FALSE;
    const QUEUE queue = T_UART_nGetQueue(u8Port, TRUE);

    const TASK self = L_TASK_GetID(0);
    const PRIORITY prioOwn = prioOfTask(self);
    const PRIORITY prioUart = prioOfTask(UARTTASK);
    // While filling the queue a client runs one step more urgent than the UART task, when that
    // is more urgent than the client.
    const BOOLEAN bJuggle = (self != UARTTASK && prioOwn != 0) ? TRUE : FALSE;
    const PRIORITY prioWorking = (bJuggle && prioUart < prioOwn && prioUart > 1) ? prioUart - 1 : prioOwn;
    if (bJuggle && prioWorking != prioOwn) L_TASK_SetPriority(0, prioWorking);

    for (int i = 0; i < nSize; ++i) {
        BYTE b = pcData[i];
        for (;;) {
            ERC e = L_QUEUE_Put(queue, &b);
            if (e != -lsQUEUE_FULL) break;  // queued, or failed otherwise: counts as done
            if (self == UARTTASK) {
                T_UART_vHandleTransmit(u8Port);
                continue;
            }
            // Let the UART task drain the queue: less urgent than it for a moment.
            if (bJuggle) L_TASK_SetPriority(0, prioOwn <= prioUart ? prioUart + 1 : prioOwn);
            e = L_QUEUE_PutWaitTicks(queue, &b, UART_YIELD_TICKS);
            if (bJuggle) L_TASK_SetPriority(0, prioWorking);
            if (e != -lsQUEUE_FULL) break;
        }
    }
    if (bJuggle && prioWorking != prioOwn) L_TASK_SetPriority(0, prioOwn);
    return TRUE;
}

BOOLEAN U_UART_bAllocateChannel(U8 u8Port) { return bCapture(u8Port, 0, UART_CAPTURE_ALLOCATE); }

BOOLEAN U_UART_bRegisterForChannel(U8 u8Port, BYTE byteMatchChar, int semaphore) {
    return bCapture(u8Port, byteMatchChar, static_cast<SEMA>(semaphore));
}

BOOLEAN U_UART_bReleaseChannel(U8 u8Port, BOOLEAN bForce4800) {
    if (u8Port >= UART_PORT_COUNT) return FALSE;
    const MBOX mbox = mboxUartTask();
    if (mbox == 0) return FALSE;
    auto *pMsg = pNewRequest<MSG_DISCONNECT>(CMD_ID_DISCONNECT);
    pMsg->channel = u8Port;
    pMsg->flag = bForce4800;
    return bSendRequest(mbox, pMsg);
}

BOOLEAN U_UART_bChangeBaudRate(U8 u8Port, U32 u32BaudRate) {
    if (u8Port >= UART_PORT_COUNT) return FALSE;
    const MBOX mbox = mboxUartTask();
    if (mbox == 0) return FALSE;
    auto *pMsg = pNewRequest<MSG_CHANGE_BAUD_RATE>(CMD_ID_CHANGE_BAUD_RATE);
    pMsg->uart = u8Port;
    pMsg->baud_rate = u32BaudRate;
    return bSendRequest(mbox, pMsg);
}
