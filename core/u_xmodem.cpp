// XMODEM transfers over a serial port.
#include "core/u_xmodem.h"

#include <algorithm>
#include <array>

#include "LSVC/l_clock.h"
#include "LSVC/l_ids.h"
#include "LSVC/l_mutex.h"
#include "LSVC/l_queue.h"
#include "core/dd_uart.h"
#include "core/h_tick.h"
#include "core/t_uart.h"
#include "core/u_crc16.h"

namespace {

enum : BYTE {
    XM_SOH = 1,    // 128-byte block
    XM_STX = 2,    // 1024-byte block
    XM_EOT = 4,
    XM_ACK = 6,
    XM_NAK = 21,
    XM_CAN = 24,
    XM_CRC = 'C',  // CRC mode request
    XM_FILL = 0x1A,
};

constexpr S32 XM_BLOCK_SHORT = 128;
constexpr S32 XM_BLOCK_LONG = 1024;
constexpr TICKS XM_BYTE_TIMEOUT = 1000;
constexpr TICKS XM_HEADER_TIMEOUT = 5000;
constexpr U32 XM_START_LIMIT = 120000;    // waiting for the peer at the start
constexpr TICKS XM_RETRY_PAUSE = 100;
constexpr int XM_TRIES = 10;
constexpr int XM_MAX_NAKS = 10;
constexpr int XM_CAN_COUNT = 8;

// ---- The line of the public transfers: the port's queues and the millisecond tick.

struct QUEUE_LINE {
    QUEUE queueTransmit;
    QUEUE queueReceive;
};

XMODEM_STAT eQueueReceive(void *pCtx, BYTE *pbyte, TICKS tLimit) {
    const QUEUE_LINE *pLine = static_cast<const QUEUE_LINE *>(pCtx);
    U16 u16Entry = 0;
    const ERC e = tLimit == 0 ? L_QUEUE_Get(pLine->queueReceive, &u16Entry)
                              : L_QUEUE_GetWaitTicks(pLine->queueReceive, &u16Entry, tLimit);
    if (e != 0) return XMODEM_TIMEOUT;
    *pbyte = static_cast<BYTE>(u16Entry & 0xFF);
    return XMODEM_OK;
}

XMODEM_STAT eQueueTransmit(void *pCtx, BYTE byte, TICKS tLimit) {
    const QUEUE_LINE *pLine = static_cast<const QUEUE_LINE *>(pCtx);
    const ERC e = tLimit == 0 ? L_QUEUE_Put(pLine->queueTransmit, &byte)
                              : L_QUEUE_PutWaitTicks(pLine->queueTransmit, &byte, tLimit);
    return e == 0 ? XMODEM_OK : XMODEM_TIMEOUT;
}

U32 u32TickNow(void *) { return H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }

void vTickPause(void *, TICKS tTicks) { L_CLOCK_Sleep(tTicks); }

// Holds RES_XMODEM for the life of a transfer.
class XmodemResource {
public:
    XmodemResource() { L_MUTEX_LockWait(RES_XMODEM); }
    ~XmodemResource() { L_MUTEX_Unlock(RES_XMODEM); }
    XmodemResource(const XmodemResource &) = delete;
    XmodemResource &operator=(const XmodemResource &) = delete;
};

// ---- Primitives.

XMODEM_STAT U_XMODEM_eReceiveCharacter(const XMODEM_LINK &link, BYTE *pbyte, TICKS tLimit) {
    return link.pfnReceive(link.pCtx, pbyte, tLimit) == XMODEM_OK ? XMODEM_OK : XMODEM_TIMEOUT;
}

XMODEM_STAT U_XMODEM_eTransmitCharacter(const XMODEM_LINK &link, BYTE byte, TICKS tLimit = XM_BYTE_TIMEOUT) {
    return link.pfnTransmit(link.pCtx, byte, tLimit) == XMODEM_OK ? XMODEM_OK : XMODEM_TIMEOUT;
}

// Up to ten received bytes or one-second timeouts: the expected byte is OK, CAN aborts. A NAK
// while waiting for a block's ACK asks for the block again at once (bNakRetries).
XMODEM_STAT U_XMODEM_eFetchAndCompareCharacter(const XMODEM_LINK &link, BYTE byteExpected, BOOLEAN bNakRetries) {
    for (int i = 0; i < XM_TRIES; ++i) {
        BYTE b = 0;
        if (U_XMODEM_eReceiveCharacter(link, &b, XM_BYTE_TIMEOUT) != XMODEM_OK) continue;
        if (b == byteExpected) return XMODEM_OK;
        if (b == XM_CAN) return XMODEM_ABORT;
        if (bNakRetries && b == XM_NAK) return XMODEM_RETRY;
    }
    return XMODEM_RETRY;
}

// Throws away what has already arrived; FALSE when a CAN was among it.
BOOLEAN bFlush(const XMODEM_LINK &link) {
    BOOLEAN bCancelled = FALSE;
    BYTE b = 0;
    while (U_XMODEM_eReceiveCharacter(link, &b, 0) == XMODEM_OK) {
        if (b == XM_CAN) bCancelled = TRUE;
    }
    return bCancelled ? FALSE : TRUE;
}

void U_XMODEM_vAbortReceive(const XMODEM_LINK &link) {
    for (int i = 0; i < XM_CAN_COUNT; ++i) U_XMODEM_eTransmitCharacter(link, XM_CAN);
}

// ---- Transmit.

// Waits for the receiver's "C", ignoring every other byte; FALSE after 120 s without any byte.
BOOLEAN bWaitForCrcRequest(const XMODEM_LINK &link) {
    U32 u32LastByte = link.pfnNow(link.pCtx);
    for (;;) {
        BYTE b = 0;
        if (U_XMODEM_eReceiveCharacter(link, &b, XM_BYTE_TIMEOUT) == XMODEM_OK) {
            if (b == XM_CRC) return TRUE;
            u32LastByte = link.pfnNow(link.pCtx);
        } else if (H_TICK_u32ElapsedTime(u32LastByte, link.pfnNow(link.pCtx)) >= XM_START_LIMIT) {
            return FALSE;
        }
    }
}

// One try at a block: header, 1024 bytes (data, then fill), CRC high byte first.
XMODEM_STAT eSendBlock(const XMODEM_LINK &link, U8 u8Block, const BYTE *pData, S32 s32Count) {
    if (U_XMODEM_eTransmitCharacter(link, XM_STX) != XMODEM_OK) return XMODEM_TIMEOUT;
    if (U_XMODEM_eTransmitCharacter(link, u8Block) != XMODEM_OK) return XMODEM_TIMEOUT;
    if (U_XMODEM_eTransmitCharacter(link, static_cast<BYTE>(~u8Block)) != XMODEM_OK) return XMODEM_TIMEOUT;
    U16 u16Crc = 0;
    for (S32 i = 0; i < XM_BLOCK_LONG; ++i) {
        const BYTE b = i < s32Count ? pData[i] : static_cast<BYTE>(XM_FILL);
        u16Crc = U_CRC16_u16CrcByte(b, u16Crc);
        if (U_XMODEM_eTransmitCharacter(link, b) != XMODEM_OK) return XMODEM_TIMEOUT;
    }
    u16Crc = U_CRC16_u16CrcByte(0, U_CRC16_u16CrcByte(0, u16Crc));
    if (U_XMODEM_eTransmitCharacter(link, static_cast<BYTE>(u16Crc >> 8)) != XMODEM_OK) return XMODEM_TIMEOUT;
    if (U_XMODEM_eTransmitCharacter(link, static_cast<BYTE>(u16Crc & 0xFF)) != XMODEM_OK) return XMODEM_TIMEOUT;
    return XMODEM_OK;
}

// Up to ten tries at one block: OK when acknowledged, ABORT when cancelled, RETRY when the tries
// ran out.
XMODEM_STAT eTransmitBlock(const XMODEM_LINK &link, U8 u8Block, const BYTE *pData, S32 s32Count) {
    for (int iTry = 0; iTry < XM_TRIES; ++iTry) {
        if (!bFlush(link)) return XMODEM_ABORT;
        if (eSendBlock(link, u8Block, pData, s32Count) == XMODEM_OK) {
            const XMODEM_STAT eAnswer = U_XMODEM_eFetchAndCompareCharacter(link, XM_ACK, TRUE);
            if (eAnswer == XMODEM_OK || eAnswer == XMODEM_ABORT) return eAnswer;
        }
        link.pfnPause(link.pCtx, XM_RETRY_PAUSE);
    }
    return XMODEM_RETRY;
}

BOOLEAN bTransmitEnd(const XMODEM_LINK &link) {
    if (!bFlush(link)) return FALSE;
    if (U_XMODEM_eTransmitCharacter(link, XM_EOT) != XMODEM_OK) return FALSE;
    // Receivers make sure that an EOT was one by waiting for the line to stay quiet for a second
    // or so before they answer: the answer may take up to ten one-second waits.
    BYTE b = 0;
    int nWaits = 0;
    while (U_XMODEM_eReceiveCharacter(link, &b, XM_BYTE_TIMEOUT) != XMODEM_OK) {
        if (++nWaits == XM_TRIES) return FALSE;
    }
    if (b == XM_ACK) return TRUE;
    if (b != XM_NAK) return FALSE;
    // Receivers answer the first EOT with NAK to make sure it was one.
    if (!bFlush(link)) return FALSE;
    if (U_XMODEM_eTransmitCharacter(link, XM_EOT) != XMODEM_OK) return FALSE;
    return U_XMODEM_eFetchAndCompareCharacter(link, XM_ACK, FALSE) == XMODEM_OK ? TRUE : FALSE;
}

BOOLEAN bTransmit(const XMODEM_LINK &link, BYTE *pcBuffer, S32 s32Size, TRANSMIT_BLOCK_FUNCTION pfnBlock,
                  void *pParam) {
    if (pcBuffer == nullptr && (pfnBlock != nullptr || s32Size > 0)) return FALSE;
    if (!bWaitForCrcRequest(link)) return FALSE;

    U8 u8Block = 1;
    const BYTE *pNext = pcBuffer;
    S32 s32Remaining = s32Size;
    for (;;) {
        S32 s32Count;
        if (pfnBlock != nullptr) {
            s32Count = pfnBlock(pcBuffer, pParam);
            if (s32Count <= 0) break;
            s32Count = std::min(s32Count, XM_BLOCK_LONG);
            pNext = pcBuffer;
        } else {
            s32Count = std::clamp(s32Remaining, S32{0}, XM_BLOCK_LONG);
        }
        if (eTransmitBlock(link, u8Block, pNext, s32Count) != XMODEM_OK) return FALSE;
        ++u8Block;
        if (pfnBlock == nullptr) {
            s32Remaining -= XM_BLOCK_LONG;
            if (s32Remaining <= 0) break;
            pNext += XM_BLOCK_LONG;
        }
    }
    return bTransmitEnd(link);
}

// ---- Receive.

struct RECEIVE_STATE {
    BYTE *pcPosition;     // where the next block goes
    S32 s32Remaining;     // room left there
    S32 s32Count;         // returned in *ps32SizeOfBufferBytes
};

// After an EOT: NAK it and wait for it once more. TRUE only for the second EOT; a cancel or ten
// other bytes or timeouts abort the reception, which then failed.
BOOLEAN bReceiveEnd(const XMODEM_LINK &link) {
    U_XMODEM_eTransmitCharacter(link, XM_NAK);
    for (int i = 0; i < XM_TRIES; ++i) {
        BYTE b = 0;
        if (U_XMODEM_eReceiveCharacter(link, &b, XM_BYTE_TIMEOUT) != XMODEM_OK) continue;
        if (b == XM_EOT) {
            U_XMODEM_eTransmitCharacter(link, XM_ACK);
            return TRUE;
        }
        if (b == XM_CAN) break;
    }
    U_XMODEM_vAbortReceive(link);
    return FALSE;
}

// Reads and drops up to s32Count bytes of a block that is being refused, so that its data are
// not taken for the next header. Stops when the line goes quiet.
void vSkipBlockRest(const XMODEM_LINK &link, S32 s32Count) {
    for (S32 i = 0; i < s32Count; ++i) {
        BYTE b = 0;
        if (U_XMODEM_eReceiveCharacter(link, &b, XM_BYTE_TIMEOUT) != XMODEM_OK) return;
    }
}

// Reads a block's data and CRC into pDest (NULL: only checks it); XMODEM_OK when the CRC holds.
XMODEM_STAT eReadBlockBody(const XMODEM_LINK &link, BYTE *pDest, S32 s32Length) {
    U16 u16Crc = 0;
    for (S32 i = 0; i < s32Length; ++i) {
        BYTE b = 0;
        if (U_XMODEM_eReceiveCharacter(link, &b, XM_BYTE_TIMEOUT) != XMODEM_OK) return XMODEM_TIMEOUT;
        if (pDest != nullptr) pDest[i] = b;
        u16Crc = U_CRC16_u16CrcByte(b, u16Crc);
    }
    u16Crc = U_CRC16_u16CrcByte(0, U_CRC16_u16CrcByte(0, u16Crc));
    BYTE byteHigh = 0;
    BYTE byteLow = 0;
    if (U_XMODEM_eReceiveCharacter(link, &byteHigh, XM_BYTE_TIMEOUT) != XMODEM_OK) return XMODEM_TIMEOUT;
    if (U_XMODEM_eReceiveCharacter(link, &byteLow, XM_BYTE_TIMEOUT) != XMODEM_OK) return XMODEM_TIMEOUT;
    return (static_cast<U16>((byteHigh << 8) | byteLow) == u16Crc) ? XMODEM_OK : XMODEM_CRC_ERROR;
}

// Step 1: "C" until the first header comes. Returns XMODEM_SOH or XMODEM_STX for a block,
// XMODEM_OK / XMODEM_ABORT when the transfer ended already (EOT first, or a failure).
XMODEM_STAT eAwaitFirstHeader(const XMODEM_LINK &link) {
    U32 u32Waited = 0;
    U32 u32Check = link.pfnNow(link.pCtx);
    for (;;) {
        if (U_XMODEM_eTransmitCharacter(link, XM_CRC) != XMODEM_OK) return XMODEM_ABORT;
        BYTE b = 0;
        if (U_XMODEM_eReceiveCharacter(link, &b, XM_BYTE_TIMEOUT) == XMODEM_OK) {
            if (b == XM_SOH) return XMODEM_SOH;
            if (b == XM_STX) return XMODEM_STX;
            if (b == XM_EOT) return bReceiveEnd(link) ? XMODEM_OK : XMODEM_ABORT;
            if (b == XM_CAN) {
                if (U_XMODEM_eReceiveCharacter(link, &b, XM_BYTE_TIMEOUT) == XMODEM_OK && b == XM_CAN) {
                    return XMODEM_ABORT;
                }
            }
        }
        const U32 u32Now = link.pfnNow(link.pCtx);
        u32Waited += H_TICK_u32ElapsedTime(u32Check, u32Now);
        u32Check = u32Now;
        if (u32Waited >= XM_START_LIMIT) return XMODEM_ABORT;
    }
}

// Step 2.7: the next header. XMODEM_SOH / XMODEM_STX for a block, XMODEM_OK / XMODEM_ABORT when
// the transfer ended.
XMODEM_STAT eAwaitNextHeader(const XMODEM_LINK &link) {
    for (;;) {
        BYTE b = 0;
        if (U_XMODEM_eReceiveCharacter(link, &b, XM_HEADER_TIMEOUT) != XMODEM_OK) return XMODEM_ABORT;
        switch (b) {
        case XM_SOH: return XMODEM_SOH;
        case XM_STX: return XMODEM_STX;
        case XM_EOT: return bReceiveEnd(link) ? XMODEM_OK : XMODEM_ABORT;
        case XM_CAN:
            if (U_XMODEM_eReceiveCharacter(link, &b, XM_HEADER_TIMEOUT) != XMODEM_OK || b == XM_CAN) {
                return XMODEM_ABORT;
            }
            break;
        default: break;  // skipped
        }
    }
}

BOOLEAN bReceiveBlocks(const XMODEM_LINK &link, RECEIVE_STATE &st, XMODEM_STAT eHeader,
                       RECEIVE_BLOCK_FUNCTION pfnBlock, void *pParam) {
    U8 u8Expected = 1;
    int nNaks = 0;
    BOOLEAN bAnyAccepted = FALSE;
    for (;;) {
        const S32 s32Length = eHeader == XMODEM_SOH ? XM_BLOCK_SHORT : XM_BLOCK_LONG;
        BOOLEAN bFailed = FALSE;
        BYTE byteNumber = 0;
        BYTE byteComplement = 0;
        if (U_XMODEM_eReceiveCharacter(link, &byteNumber, XM_BYTE_TIMEOUT) != XMODEM_OK ||
            U_XMODEM_eReceiveCharacter(link, &byteComplement, XM_BYTE_TIMEOUT) != XMODEM_OK) {
            bFailed = TRUE;  // the line went quiet
        } else if (byteComplement != static_cast<BYTE>(~byteNumber)) {
            vSkipBlockRest(link, s32Length + 2);
            bFailed = TRUE;
        } else if (byteNumber != u8Expected) {
            if (bAnyAccepted && byteNumber == static_cast<U8>(u8Expected - 1)) {
                // The previous block again: our ACK was lost. Acknowledge it and drop it.
                if (eReadBlockBody(link, nullptr, s32Length) == XMODEM_OK) {
                    U_XMODEM_eTransmitCharacter(link, XM_ACK);
                } else {
                    bFailed = TRUE;
                }
            } else {
                vSkipBlockRest(link, s32Length + 2);
                bFailed = TRUE;
            }
        } else {
            if (st.s32Remaining <= 0 || s32Length > st.s32Remaining) {
                U_XMODEM_vAbortReceive(link);
                return FALSE;
            }
            if (eReadBlockBody(link, st.pcPosition, s32Length) != XMODEM_OK) {
                bFailed = TRUE;
            } else {
                if (pfnBlock != nullptr) {
                    pfnBlock(s32Length, st.pcPosition, pParam);
                    st.s32Count = s32Length;
                } else {
                    st.pcPosition += s32Length;
                    st.s32Remaining -= s32Length;
                    st.s32Count += s32Length;
                }
                ++u8Expected;
                bAnyAccepted = TRUE;
                U_XMODEM_eTransmitCharacter(link, XM_ACK);
                nNaks = 0;
            }
        }
        if (bFailed) {
            ++nNaks;
            U_XMODEM_eTransmitCharacter(link, XM_NAK);
            if (nNaks > XM_MAX_NAKS) {
                U_XMODEM_vAbortReceive(link);
                return FALSE;
            }
        }
        eHeader = eAwaitNextHeader(link);
        if (eHeader == XMODEM_OK) return TRUE;
        if (eHeader == XMODEM_ABORT) return FALSE;
    }
}

BOOLEAN bReceive(const XMODEM_LINK &link, BYTE *pcBuffer, S32 *ps32Size, RECEIVE_BLOCK_FUNCTION pfnBlock,
                 void *pParam) {
    RECEIVE_STATE st{pcBuffer, pcBuffer != nullptr ? *ps32Size : 0, 0};
    BOOLEAN bResult = FALSE;
    const XMODEM_STAT eFirst = eAwaitFirstHeader(link);
    if (eFirst == XMODEM_OK) {
        bResult = TRUE;
    } else if (eFirst == XMODEM_SOH || eFirst == XMODEM_STX) {
        bResult = bReceiveBlocks(link, st, eFirst, pfnBlock, pParam);
    }
    *ps32Size = st.s32Count;
    if (pfnBlock != nullptr) pfnBlock(0, nullptr, pParam);
    return bResult;
}

BOOLEAN bQueueLine(U8 u8Port, QUEUE_LINE *pLine, XMODEM_LINK *pLink) {
    if (u8Port >= UART_PORT_COUNT) return FALSE;
    pLine->queueTransmit = T_UART_nGetQueue(u8Port, TRUE);
    pLine->queueReceive = T_UART_nGetQueue(u8Port, FALSE);
    *pLink = XMODEM_LINK{eQueueReceive, eQueueTransmit, u32TickNow, vTickPause, pLine};
    return TRUE;
}

}  // namespace

BOOLEAN U_XMODEM_bTransmitOverLink(const XMODEM_LINK *pLink, BYTE *pcBuffer, S32 s32SizeOfBufferBytes,
                                   TRANSMIT_BLOCK_FUNCTION pfnBlock, void *pParam) {
    if (pLink == nullptr) return FALSE;
    XmodemResource resource;
    return bTransmit(*pLink, pcBuffer, s32SizeOfBufferBytes, pfnBlock, pParam);
}

BOOLEAN U_XMODEM_bReceiveOverLink(const XMODEM_LINK *pLink, BYTE *pcBuffer, S32 *ps32SizeOfBufferBytes,
                                  RECEIVE_BLOCK_FUNCTION pfnBlock, void *pParam) {
    if (pLink == nullptr || ps32SizeOfBufferBytes == nullptr) return FALSE;
    XmodemResource resource;
    return bReceive(*pLink, pcBuffer, ps32SizeOfBufferBytes, pfnBlock, pParam);
}

BOOLEAN U_XMODEM_bTransmit(U8 u8Port, BYTE *pcBuffer, S32 s32SizeOfBufferBytes, TRANSMIT_BLOCK_FUNCTION pfnBlock,
                           void *pParam) {
    QUEUE_LINE line{};
    XMODEM_LINK link{};
    if (!bQueueLine(u8Port, &line, &link)) return FALSE;
    return U_XMODEM_bTransmitOverLink(&link, pcBuffer, s32SizeOfBufferBytes, pfnBlock, pParam);
}

BOOLEAN U_XMODEM_bReceive(U8 u8Port, BYTE *pcBuffer, S32 *ps32SizeOfBufferBytes, RECEIVE_BLOCK_FUNCTION pfnBlock,
                          void *pParam) {
    if (ps32SizeOfBufferBytes == nullptr) return FALSE;
    QUEUE_LINE line{};
    XMODEM_LINK link{};
    if (!bQueueLine(u8Port, &line, &link)) {
        *ps32SizeOfBufferBytes = 0;
        if (pfnBlock != nullptr) pfnBlock(0, nullptr, pParam);
        return FALSE;
    }
    return U_XMODEM_bReceiveOverLink(&link, pcBuffer, ps32SizeOfBufferBytes, pfnBlock, pParam);
}
