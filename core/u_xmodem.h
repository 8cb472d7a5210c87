// XMODEM transfers over a serial port, in the CRC form: the sender waits for the receiver's "C",
// blocks carry a 16-bit CRC (CRC-16/XMODEM over the data), the receiver answers each block with
// ACK or NAK, and EOT ends the transfer. The sender always uses 1024-byte blocks (XMODEM-1K),
// the last one filled up with 0x1A; the receiver accepts 128-byte and 1024-byte blocks.
//
// A transfer runs in the calling task, which is blocked for its whole length (up to two minutes
// of waiting for the peer at the start). It reaches the port only through the port's transmit and
// receive queues (core/t_uart.h), so the caller must own the port. One transfer at a time: both
// directions hold resource RES_XMODEM throughout.
#pragma once

#include "common/pelmor_types.h"

typedef enum {
    XMODEM_ABORT = 1,
    XMODEM_RETRY = 2,
    XMODEM_TIMEOUT = 3,
    XMODEM_STX = 4,
    XMODEM_SOH = 5,
    XMODEM_EOT = 6,
    XMODEM_CRC_ERROR = 7,
    XMODEM_OVERFLOW = 8,
    XMODEM_OK = 9
} XMODEM_STAT;

// Fills the buffer with the next data, at most 1024 bytes; returns their number, 0 at the end.
typedef S32 (*TRANSMIT_BLOCK_FUNCTION)(BYTE *pcBuffer, void *pParam);
// Called with each accepted block, and once with (0, NULL, pParam) when the transfer ends,
// successfully or not.
typedef void (*RECEIVE_BLOCK_FUNCTION)(S32 s32Length, BYTE *pcBuffer, void *pParam);

// Sends s32SizeOfBufferBytes bytes of pcBuffer (a size of 0 still sends one block of fill), or,
// with pfnBlock, what pfnBlock puts into pcBuffer (a 1024-byte work area) block by block. TRUE
// when every block and the EOT were acknowledged. FALSE for a port above 3.
BOOLEAN U_XMODEM_bTransmit(U8 u8Port, BYTE *pcBuffer, S32 s32SizeOfBufferBytes, TRANSMIT_BLOCK_FUNCTION pfnBlock,
                           void *pParam);

// Receives into pcBuffer, which holds *ps32SizeOfBufferBytes bytes; with pfnBlock each accepted
// block is handed over from the start of pcBuffer (which must hold a whole block). On return
// *ps32SizeOfBufferBytes is the number of bytes stored (with pfnBlock: the length of the last
// accepted block). TRUE when the sender ended the transfer with EOT; FALSE when the transfer
// failed, the sender cancelled it, or the buffer was too small.
BOOLEAN U_XMODEM_bReceive(U8 u8Port, BYTE *pcBuffer, S32 *ps32SizeOfBufferBytes, RECEIVE_BLOCK_FUNCTION pfnBlock,
                          void *pParam);

// The line a transfer runs over. The transfers above use the port's queues and the millisecond
// tick; a test or a fuzz target supplies its own line and clock.
typedef struct {
    // One received byte within tLimit ms (0: only one already waiting): XMODEM_OK or XMODEM_TIMEOUT.
    XMODEM_STAT (*pfnReceive)(void *pCtx, BYTE *pbyte, TICKS tLimit);
    // One byte queued for sending within tLimit ms: XMODEM_OK or XMODEM_TIMEOUT.
    XMODEM_STAT (*pfnTransmit)(void *pCtx, BYTE byte, TICKS tLimit);
    U32 (*pfnNow)(void *pCtx);                // milliseconds, wrapping
    void (*pfnPause)(void *pCtx, TICKS tTicks);
    void *pCtx;
} XMODEM_LINK;

BOOLEAN U_XMODEM_bTransmitOverLink(const XMODEM_LINK *pLink, BYTE *pcBuffer, S32 s32SizeOfBufferBytes,
                                   TRANSMIT_BLOCK_FUNCTION pfnBlock, void *pParam);
BOOLEAN U_XMODEM_bReceiveOverLink(const XMODEM_LINK *pLink, BYTE *pcBuffer, S32 *ps32SizeOfBufferBytes,
                                  RECEIVE_BLOCK_FUNCTION pfnBlock, void *pParam);
