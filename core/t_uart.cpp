// The UART task: owns the serial ports and hands them to client tasks.
#include "core/t_uart.h"

#include <array>
#include <atomic>

#include "LSVC/l_clock.h"
#include "LSVC/l_ids.h"
#include "LSVC/l_log.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_queue.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task_entries.h"
#include "LSVC/l_timer.h"
#include "common/cmd_id.h"
#include "core/dd_uart.h"
#include "core/error.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "core/h_uart.h"
#include "core/u_convert.h"
#include "core/u_reset.h"
#include "core/u_uart.h"

namespace {

constexpr U32 UART_TASK_DB_PRIORITY = 2;
constexpr U32 UART_RELEASE_BAUD = 4800;
constexpr BYTE CHAR_CR = 13;
constexpr BYTE CHAR_LF = 10;
constexpr U32 FINE_TICK_MICROS = 200;

// The fixed part of each port.
struct PORT_PARAM {
    U32 u32InitialBaudRate;
    BOOLEAN bHalfDuplex;
    QUEUE queueTransmit;
    QUEUE queueReceive;
    SEMA semaTransmit;   // not-empty semaphore of the transmit queue
    SEMA semaReceive;    // not-empty semaphore of the receive queue
    SEMA semaFineTimer;  // the line-turnaround timer
};

constexpr std::array<PORT_PARAM, UART_PORT_COUNT> s_aPorts = {{
    {38400, FALSE, Q_TRANSMIT_UART0, Q_RECEIVE_UART0, SEMA_QUEUE_TX0, SEMA_QUEUE_RX0, SEMA_FINE_TIMER0},
    {115200, TRUE, Q_TRANSMIT_UART1, Q_RECEIVE_UART1, SEMA_QUEUE_TX1, SEMA_QUEUE_RX1, SEMA_FINE_TIMER1},
    {4800, FALSE, Q_TRANSMIT_UART2, Q_RECEIVE_UART2, SEMA_QUEUE_TX2, SEMA_QUEUE_RX2, SEMA_FINE_TIMER2},
    {4800, FALSE, Q_TRANSMIT_UART3, Q_RECEIVE_UART3, SEMA_QUEUE_TX3, SEMA_QUEUE_RX3, SEMA_FINE_TIMER3},
}};

// Run-time state of a port; the UART task's own, except the owner, which any task may ask about.
struct CHANNEL_CONTROL {
    std::atomic<TASK> taskOwner{0};  // 0: no owner
    U32 u32CharacterTime = 0;        // microseconds per character
    U32 u32CurrentBaudrate = 0;
    CONDITIONAL_CHANNEL_LOCK *pConditionalList = nullptr;  // newest first
    BOOLEAN bFindInitialCR = TRUE;   // discard bytes until the first CR or LF
    BOOLEAN bLastCharCR = FALSE;     // the next byte starts a line
    TIMER_INFO *pFineTimer = nullptr;
};

std::array<CHANNEL_CONTROL, UART_PORT_COUNT> s_sControl;
std::atomic<BOOLEAN> s_bInitPeriod{TRUE};
BOOLEAN s_bShutdown = FALSE;
TIMER_INFO *s_pInitTimer = nullptr;

// The zero-terminated wait list of the task.
constexpr SEMA s_asWaitList[] = {
    SEMA_RECEIVE_RDY_UART0, SEMA_RECEIVE_RDY_UART1, SEMA_TRANSMIT_RDY_UART0, SEMA_TRANSMIT_RDY_UART1,
    SEMA_QUEUE_TX0, SEMA_QUEUE_TX1, SEMA_HDTX0_COMPLETE, SEMA_HDTX1_COMPLETE,
    SEMA_FINE_TIMER0, SEMA_FINE_TIMER1, SEMA_MBOX_COM1A, SEMA_RECEIVE_ERROR,
    SEMA_RECEIVE_RDY_UART2, SEMA_TRANSMIT_RDY_UART2, SEMA_QUEUE_TX2, SEMA_HDTX2_COMPLETE,
    SEMA_FINE_TIMER2, SEMA_UART1_RECEIVE_ERROR, SEMA_UART2_RECEIVE_ERROR, SEMA_RECEIVE_RDY_UART3,
    SEMA_TRANSMIT_RDY_UART3, SEMA_QUEUE_TX3, SEMA_HDTX3_COMPLETE, SEMA_FINE_TIMER3,
    SEMA_UART3_RECEIVE_ERROR, SEMA_TIMER_UART_INIT, 0};

[[noreturn]] void vFatal(U32 u32Line, const char *pcText) {
    ERROR_error(__FILE__, u32Line, pcText);
    U_RESET_vReset(FALSE, FALSE);
}

// Sets a port up at the rate: queues bound to their semaphores and emptied, device opened and
// configured, a full-duplex line in both directions (a half-duplex one stays receiving).
void vSetupPort(U8 u8Port, U32 u32Baud) {
    const PORT_PARAM &p = s_aPorts[u8Port];
    CHANNEL_CONTROL &c = s_sControl[u8Port];
    L_QUEUE_DefineSema(p.queueTransmit, p.semaTransmit, QNE);
    L_QUEUE_DefineSema(p.queueReceive, p.semaReceive, QNE);
    c.u32CharacterTime = H_UART_u32Setup(u8Port, u32Baud, p.bHalfDuplex);
    c.u32CurrentBaudrate = u32Baud;
    if (!p.bHalfDuplex) H_UART_vSetMode(u8Port, UART_FULL_DUPLEX);
    L_QUEUE_Purge(p.queueTransmit);
    L_QUEUE_Purge(p.queueReceive);
    c.bFindInitialCR = TRUE;
}

BOOLEAN bLineEnd(BYTE b) { return (b == CHAR_CR || b == CHAR_LF) ? TRUE : FALSE; }

void vPutReceived(U8 u8Port, BYTE b) {
    U16 u16Entry = b;
    L_QUEUE_Put(s_aPorts[u8Port].queueReceive, &u16Entry);  // a full queue loses the byte
}

void vHandleReceive(U8 u8Port) {
    CHANNEL_CONTROL &c = s_sControl[u8Port];
    if (s_bInitPeriod.load(std::memory_order_relaxed)) {
        while (DD_UART_bRxCharAvail(u8Port)) (void)H_UART_u16FetchRx(u8Port);
        return;
    }
    UART_LINE_STATE st{c.taskOwner.load(std::memory_order_relaxed), c.bFindInitialCR, c.bLastCharCR,
                       c.pConditionalList};
    while (DD_UART_bRxCharAvail(u8Port)) {
        const BYTE b = static_cast<BYTE>(H_UART_u16FetchRx(u8Port));
        const CONDITIONAL_CHANNEL_LOCK *pMatch = nullptr;
        switch (T_UART_eRouteByte(&st, b, &pMatch)) {
        case UART_BYTE_DELIVER: vPutReceived(u8Port, b); break;
        case UART_BYTE_HANDOVER:
            // The byte is in the queue and the owner set before the new owner is woken.
            vPutReceived(u8Port, b);
            c.taskOwner.store(st.taskOwner, std::memory_order_relaxed);
            L_SEMA_Signal(pMatch->semaNotify);
            break;
        case UART_BYTE_DISCARD: break;
        }
    }
    c.bFindInitialCR = st.bFindInitialCR;
    c.bLastCharCR = st.bLastCharCR;
}

// Receiver back on once the line has gone quiet; otherwise look again after the time the bytes
// still waiting need to go out.
void vHandleLineTurnAround(U8 u8Port) {
    const PORT_PARAM &p = s_aPorts[u8Port];
    CHANNEL_CONTROL &c = s_sControl[u8Port];
    const U32 u32Device = DD_UART_u32FetchTxCount(u8Port);
    const S32 s32Queued = L_QUEUE_Inquire(p.queueTransmit);
    const U32 u32Queued = s32Queued > 0 ? static_cast<U32>(s32Queued) : 0;
    if (u32Device == 0 && u32Queued == 0) {
        H_UART_vSetMode(u8Port, UART_HALF_DUPLEX_RECEIVE);
        return;
    }
    const U64 u64FineTicks = static_cast<U64>(c.u32CharacterTime) * (u32Queued + u32Device) / FINE_TICK_MICROS + 1;
    const TICKS tDelay = static_cast<TICKS>((u64FineTicks * FINE_TICK_MICROS + 999) / 1000);
    TIMER_INFO *pTimer = L_TIMER_Start(c.pFineTimer, tDelay, 0, p.semaFineTimer);
    if (pTimer == nullptr) {
        log_me("uart %d: no timer for the line turnaround", u8Port);
        return;
    }
    c.pFineTimer = pTimer;
}

void vHandleReceiveError(U8 u8Port) {
    if (DD_UART_u8GetRxStatus(u8Port) == 0) return;
    CHANNEL_CONTROL &c = s_sControl[u8Port];
    vSetupPort(u8Port, c.u32CurrentBaudrate);
    c.bLastCharCR = FALSE;
    c.bFindInitialCR = TRUE;
}

void vFreeRegistrations(CHANNEL_CONTROL &c) {
    CONDITIONAL_CHANNEL_LOCK *p = c.pConditionalList;
    c.pConditionalList = nullptr;
    while (p != nullptr) {
        CONDITIONAL_CHANNEL_LOCK *pNext = p->pNext;
        H_MEMORY_vFree(p);
        p = pNext;
    }
}

void vShutdown(void) {
    for (U8 u8Port = 0; u8Port < UART_PORT_COUNT; ++u8Port) {
        CHANNEL_CONTROL &c = s_sControl[u8Port];
        if (c.pFineTimer != nullptr) L_TIMER_Stop(c.pFineTimer);
        H_UART_vShutdown(u8Port);
        c.taskOwner.store(0, std::memory_order_relaxed);
        vFreeRegistrations(c);
    }
    s_bShutdown = TRUE;
    log_me("uart task shut down");
}

void vChangeBaudRate(MSG_CHANGE_BAUD_RATE *pMsg) {
    pMsg->flag = FALSE;
    if (pMsg->uart >= UART_PORT_COUNT) return;
    CHANNEL_CONTROL &c = s_sControl[pMsg->uart];
    const TASK owner = c.taskOwner.load(std::memory_order_relaxed);
    if (owner != 0 && owner != pMsg->Header.msghdr.task) return;
    pMsg->flag = TRUE;
    if (pMsg->baud_rate != c.u32CurrentBaudrate) {
        c.u32CurrentBaudrate = pMsg->baud_rate;
        c.u32CharacterTime = H_UART_u32SetBaudRate(pMsg->uart, pMsg->baud_rate);
    }
}

void vDisconnect(MSG_DISCONNECT *pMsg) {
    if (pMsg->channel >= UART_PORT_COUNT) return;
    CHANNEL_CONTROL &c = s_sControl[pMsg->channel];
    if (c.taskOwner.load(std::memory_order_relaxed) != pMsg->Header.msghdr.task) return;
    c.taskOwner.store(0, std::memory_order_relaxed);
    const U32 u32Baud = pMsg->flag ? UART_RELEASE_BAUD : s_aPorts[pMsg->channel].u32InitialBaudRate;
    c.u32CurrentBaudrate = u32Baud;
    c.u32CharacterTime = H_UART_u32SetBaudRate(pMsg->channel, u32Baud);
    c.bFindInitialCR = TRUE;
    c.bLastCharCR = FALSE;
}

void vCaptureChannel(MSG_CAPTURE_CHANNEL *pMsg) {
    pMsg->flag = FALSE;
    if (pMsg->uart >= UART_PORT_COUNT) return;
    CHANNEL_CONTROL &c = s_sControl[pMsg->uart];
    const TASK sender = pMsg->Header.msghdr.task;
    const TASK owner = c.taskOwner.load(std::memory_order_relaxed);

    if (pMsg->semaphore == UART_CAPTURE_ALLOCATE || pMsg->semaphore == UART_CAPTURE_FORCE) {
        if (pMsg->semaphore == UART_CAPTURE_ALLOCATE) {
            const BOOLEAN bGranted =
                (owner == 0) || (owner == sender && c.pConditionalList == nullptr) ? TRUE : FALSE;
            if (!bGranted) return;
        }
        c.taskOwner.store(sender, std::memory_order_relaxed);
        c.bFindInitialCR = FALSE;
        pMsg->flag = TRUE;
        return;
    }

    if (owner != 0 && c.pConditionalList == nullptr) return;
    // A client that registers the same match again moves its registration to the head instead of
    // adding another one, so that repeated registrations cannot use up the pools.
    CONDITIONAL_CHANNEL_LOCK **ppLink = &c.pConditionalList;
    CONDITIONAL_CHANNEL_LOCK *pLock = nullptr;
    for (; *ppLink != nullptr; ppLink = &(*ppLink)->pNext) {
        CONDITIONAL_CHANNEL_LOCK *p = *ppLink;
        if (p->cTriggerCharacter == pMsg->byteMatchCharacter && p->semaNotify == pMsg->semaphore &&
            p->taskOwner == sender) {
            *ppLink = p->pNext;
            pLock = p;
            break;
        }
    }
    if (pLock == nullptr) {
        pLock = static_cast<CONDITIONAL_CHANNEL_LOCK *>(H_MEMORY_pvMallocNoWait(sizeof(CONDITIONAL_CHANNEL_LOCK)));
        if (pLock == nullptr) {
            log_me("uart %d: no memory for a match registration", pMsg->uart);
            return;
        }
    }
    pLock->cTriggerCharacter = pMsg->byteMatchCharacter;
    pLock->semaNotify = pMsg->semaphore;
    pLock->taskOwner = sender;
    pLock->pNext = c.pConditionalList;
    c.pConditionalList = pLock;
    pMsg->flag = TRUE;
}

void vHandleMessages(void) {
    while (RTXCMSG *pMsg = L_MBOX_Receive(M_COM1A)) {
        GENERIC_MESSAGE *pGeneric = reinterpret_cast<GENERIC_MESSAGE *>(pMsg);
        switch (pGeneric->Cmd) {
        case CMD_ID_SHUTDOWN: vShutdown(); break;
        case CMD_ID_CHANGE_BAUD_RATE: vChangeBaudRate(reinterpret_cast<MSG_CHANGE_BAUD_RATE *>(pMsg)); break;
        case CMD_ID_DISCONNECT: vDisconnect(reinterpret_cast<MSG_DISCONNECT *>(pMsg)); break;
        case CMD_ID_CAPTURE_CHANNEL: vCaptureChannel(reinterpret_cast<MSG_CAPTURE_CHANNEL *>(pMsg)); break;
        default: break;
        }
        H_MEMORY_vDumpMail(pMsg);
    }
}

void vEndInitPeriod(void) {
    s_bInitPeriod.store(FALSE, std::memory_order_relaxed);
    if (s_pInitTimer != nullptr) {
        L_TIMER_Stop(s_pInitTimer);
        L_TIMER_Release(s_pInitTimer);
        s_pInitTimer = nullptr;
    }
}

}  // namespace

UART_BYTE_ROUTE T_UART_eRouteByte(UART_LINE_STATE *pState, BYTE byte, const CONDITIONAL_CHANNEL_LOCK **ppMatch) {
    if (pState->bFindInitialCR) {
        if (bLineEnd(byte)) {
            pState->bFindInitialCR = FALSE;
            pState->bLastCharCR = TRUE;
        }
        return UART_BYTE_DISCARD;
    }
    UART_BYTE_ROUTE eRoute = UART_BYTE_DISCARD;
    if (pState->taskOwner != 0) {
        eRoute = UART_BYTE_DELIVER;
    } else if (pState->bLastCharCR) {
        for (const CONDITIONAL_CHANNEL_LOCK *p = pState->pConditionalList; p != nullptr; p = p->pNext) {
            if (p->cTriggerCharacter != byte) continue;
            pState->taskOwner = p->taskOwner;
            if (ppMatch != nullptr) *ppMatch = p;
            eRoute = UART_BYTE_HANDOVER;
            break;
        }
    }
    pState->bLastCharCR = bLineEnd(byte);
    return eRoute;
}

QUEUE T_UART_nGetQueue(U8 u8Channel, BOOLEAN bTxNotRx) {
    if (u8Channel >= UART_PORT_COUNT) return -1;
    return bTxNotRx ? s_aPorts[u8Channel].queueTransmit : s_aPorts[u8Channel].queueReceive;
}

BOOLEAN T_UART_bChannelIsOwned(U8 u8Channel) {
    if (u8Channel >= UART_PORT_COUNT) return FALSE;
    return s_sControl[u8Channel].taskOwner.load(std::memory_order_relaxed) != 0 ? TRUE : FALSE;
}

void T_UART_vHandleTransmit(U8 u8Port) {
    if (u8Port >= UART_PORT_COUNT) return;
    const PORT_PARAM &p = s_aPorts[u8Port];
    if (s_bShutdown) {
        L_QUEUE_Purge(p.queueTransmit);
        L_QUEUE_Purge(p.queueReceive);
        return;
    }
    if (L_QUEUE_Inquire(p.queueTransmit) <= 0) return;
    if (p.bHalfDuplex) H_UART_vSetMode(u8Port, UART_HALF_DUPLEX_TRANSMIT);
    BYTE b = 0;
    while (L_QUEUE_Get(p.queueTransmit, &b) == 0) H_UART_vPutChar(u8Port, b);
    // Nothing on this platform reports the end of a transmission: the receiver of a half-duplex
    // line is switched back on from here, at once or by the turnaround timer.
    if (p.bHalfDuplex) vHandleLineTurnAround(u8Port);
}

void T_UART_vMain(void) {
    if (H_DATABASE_bUpdateEverythingU32(FCID("TURT"), static_cast<U32>(M_COM1A), UART_TASK_DB_PRIORITY, D_MAILBOX,
                                        nullptr, DB_NO_TIMEOUT)) {
        vFatal(__LINE__, "Somebody else registered the UART Task Mailbox");
    }
    for (U8 u8Port = 0; u8Port < UART_PORT_COUNT; ++u8Port) vSetupPort(u8Port, s_aPorts[u8Port].u32InitialBaudRate);

    if (s_pInitTimer == nullptr && s_bInitPeriod.load(std::memory_order_relaxed)) {
        s_pInitTimer = L_TIMER_Start(nullptr, T_UART_INIT_PERIOD_MS, 0, SEMA_TIMER_UART_INIT);
        if (s_pInitTimer == nullptr) vFatal(__LINE__, "No TImers");
    }

    for (;;) {
        const S32 s32Sema = L_SEMA_WaitMultiple(s_asWaitList);
        switch (s32Sema) {
        case SEMA_RECEIVE_RDY_UART0: vHandleReceive(0); break;
        case SEMA_RECEIVE_RDY_UART1: vHandleReceive(1); break;
        case SEMA_RECEIVE_RDY_UART2: vHandleReceive(2); break;
        case SEMA_RECEIVE_RDY_UART3: vHandleReceive(3); break;
        case SEMA_TRANSMIT_RDY_UART0:
        case SEMA_QUEUE_TX0: T_UART_vHandleTransmit(0); break;
        case SEMA_TRANSMIT_RDY_UART1:
        case SEMA_QUEUE_TX1: T_UART_vHandleTransmit(1); break;
        case SEMA_TRANSMIT_RDY_UART2:
        case SEMA_QUEUE_TX2: T_UART_vHandleTransmit(2); break;
        case SEMA_TRANSMIT_RDY_UART3:
        case SEMA_QUEUE_TX3: T_UART_vHandleTransmit(3); break;
        case SEMA_MBOX_COM1A: vHandleMessages(); break;
        case SEMA_RECEIVE_ERROR: vHandleReceiveError(0); break;
        case SEMA_UART1_RECEIVE_ERROR: vHandleReceiveError(1); break;
        case SEMA_UART2_RECEIVE_ERROR: vHandleReceiveError(2); break;
        case SEMA_UART3_RECEIVE_ERROR: vHandleReceiveError(3); break;
        case SEMA_HDTX0_COMPLETE:
        case SEMA_FINE_TIMER0: vHandleLineTurnAround(0); break;
        case SEMA_HDTX1_COMPLETE:
        case SEMA_FINE_TIMER1: vHandleLineTurnAround(1); break;
        case SEMA_HDTX2_COMPLETE:
        case SEMA_FINE_TIMER2: vHandleLineTurnAround(2); break;
        case SEMA_HDTX3_COMPLETE:
        case SEMA_FINE_TIMER3: vHandleLineTurnAround(3); break;
        case SEMA_TIMER_UART_INIT: vEndInitPeriod(); break;
        default:
            // Another task waits on one of our semaphores: a programming error; do not spin.
            log_me("uart task: wait failed (%d)", static_cast<int>(s32Sema));
            L_CLOCK_Sleep(100);
            break;
        }
    }
}
