// The hand-over of a serial line on arbitrary received bytes. The first byte gives the number of
// match registrations (0 to 3) and whether the port starts owned; the next three bytes are their
// match characters (newest first); the rest is the line. Checked against the rule as stated: no
// byte reaches anyone before the first line end; an unowned port goes only to the newest
// registration whose character begins a line; from then on every byte is delivered.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/t_uart.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 4) return 0;
    const int nRegs = data[0] & 3;
    const bool bOwned = (data[0] & 4) != 0;
    CONDITIONAL_CHANNEL_LOCK aLocks[3];
    const CONDITIONAL_CHANNEL_LOCK *pList = nullptr;
    for (int i = nRegs - 1; i >= 0; --i) {
        aLocks[i] = {data[1 + i], static_cast<SEMA>(200 + i), static_cast<TASK>(10 + i), const_cast<CONDITIONAL_CHANNEL_LOCK *>(pList)};
        pList = &aLocks[i];
    }

    UART_LINE_STATE st{bOwned ? 5 : 0, TRUE, FALSE, pList};
    bool bSeenLineEnd = false;
    bool bLineStart = false;
    TASK owner = st.taskOwner;
    for (size_t i = 4; i < size; ++i) {
        const BYTE b = data[i];
        const CONDITIONAL_CHANNEL_LOCK *pMatch = nullptr;
        const UART_BYTE_ROUTE eRoute = T_UART_eRouteByte(&st, b, &pMatch);
        const bool bEnd = b == '\r' || b == '\n';

        UART_BYTE_ROUTE eExpected = UART_BYTE_DISCARD;
        const CONDITIONAL_CHANNEL_LOCK *pExpected = nullptr;
        if (!bSeenLineEnd) {
            bSeenLineEnd = bEnd;
            bLineStart = bEnd;
        } else {
            if (owner != 0) {
                eExpected = UART_BYTE_DELIVER;
            } else if (bLineStart) {
                for (int k = 0; k < nRegs; ++k) {
                    if (aLocks[k].cTriggerCharacter == b) {
                        pExpected = &aLocks[k];
                        break;
                    }
                }
                if (pExpected != nullptr) {
                    eExpected = UART_BYTE_HANDOVER;
                    owner = pExpected->taskOwner;
                }
            }
            bLineStart = bEnd;
        }
        if (eRoute != eExpected || st.taskOwner != owner) std::abort();
        if (eRoute == UART_BYTE_HANDOVER && pMatch != pExpected) std::abort();
    }
    return 0;
}
