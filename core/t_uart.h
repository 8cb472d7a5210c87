// The UART task (task 2, T_UART_vMain in LSVC/l_task_entries.h): owns the four serial ports,
// moves received bytes into each port's receive queue, writes each port's transmit queue out,
// decides which task owns a port, changes baud rates and turns half-duplex lines around.
//
// | port | device        | initial baud | half duplex | transmit queue | receive queue |
// |  0   | "/dev/ttyS0"  | 38400        | no          | 1 (128 x 1)    | 2 (1050 x 2)  |
// |  1   | "/dev/ttyS1"  | 115200       | yes         | 3 (256 x 1)    | 4 (1024 x 2)  |
// |  2   | "/dev/ttySC0" | 4800         | no          | 5 (128 x 1)    | 6 (256 x 2)   |
// |  3   | "/dev/ttySC1" | 4800         | no          | 7 (128 x 1)    | 8 (128 x 2)   |
//
// Port 1 is the accessory port, opened for reading only: the accessory communication task owns
// it for its received bytes and sends through a write-only handle of its own.
//
// For the first 800 ms after the task starts every received byte is thrown away, so that garbage
// at power-up reaches no client; after a release the port again discards bytes until a line end.
#pragma once

#include "common/pelmor_types.h"

constexpr U32 T_UART_INIT_PERIOD_MS = 800;

// A client's wish for a port: when the port has no owner and a received line begins with
// cTriggerCharacter, the port goes to taskOwner and semaNotify is signalled. Kept in pool
// blocks, newest first.
typedef struct CONDITIONAL_CHANNEL_LOCK {
    BYTE cTriggerCharacter;
    SEMA semaNotify;
    TASK taskOwner;
    struct CONDITIONAL_CHANNEL_LOCK *pNext;
} CONDITIONAL_CHANNEL_LOCK;

// The part of a port's state that decides where a received byte goes.
typedef struct {
    TASK taskOwner;          // 0: no owner
    BOOLEAN bFindInitialCR;  // discard bytes until the first CR or LF
    BOOLEAN bLastCharCR;     // the previous byte was CR or LF: the next one starts a line
    const CONDITIONAL_CHANNEL_LOCK *pConditionalList;
} UART_LINE_STATE;

typedef enum {
    UART_BYTE_DISCARD = 0,   // nobody gets it
    UART_BYTE_DELIVER = 1,   // into the owner's receive queue
    UART_BYTE_HANDOVER = 2   // the port changes hands: the byte goes to the new owner, who is told
} UART_BYTE_ROUTE;

// The rule of the receive step for one byte after the start-up period: until the first line end
// every byte is discarded; then an owned port delivers every byte, and a port without an owner
// hands itself to the newest registration whose character begins a line, discarding the rest.
// Updates *pState (the new owner on a handover) and, on a handover, sets *ppMatch to the
// registration that won.
UART_BYTE_ROUTE T_UART_eRouteByte(UART_LINE_STATE *pState, BYTE byte, const CONDITIONAL_CHANNEL_LOCK **ppMatch);

// The port's transmit (bTxNotRx TRUE) or receive queue; -1 for a port above 3.
QUEUE T_UART_nGetQueue(U8 u8Channel, BOOLEAN bTxNotRx);
// TRUE while a task owns the port.
BOOLEAN T_UART_bChannelIsOwned(U8 u8Channel);
// The transmit step of the UART task: writes the port's transmit queue out (a half-duplex line
// is switched to transmit first and turned around once its output has gone). Runs on the UART
// task only.
void T_UART_vHandleTransmit(U8 u8Port);
