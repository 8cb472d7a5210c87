// XMODEM receiver on arbitrary line input. The first byte chooses the buffer size and whether
// blocks go to a callback; the rest is what the sender puts on the line, on a simulated clock.
// The receiver must stay inside its buffer, hand over only whole blocks from its start, report
// the end exactly once, and claim success only after acknowledging an EOT.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/u_xmodem.h"

namespace {

struct Line {
    const uint8_t *p;
    size_t n;
    U32 u32Now;
    std::vector<BYTE> out;
};

XMODEM_STAT eReceive(void *pCtx, BYTE *pb, TICKS tLimit) {
    Line &l = *static_cast<Line *>(pCtx);
    if (l.n == 0) {
        l.u32Now += tLimit;
        return XMODEM_TIMEOUT;
    }
    *pb = *l.p++;
    --l.n;
    return XMODEM_OK;
}

XMODEM_STAT eTransmit(void *pCtx, BYTE b, TICKS) {
    static_cast<Line *>(pCtx)->out.push_back(b);
    return XMODEM_OK;
}

U32 u32Now(void *pCtx) { return static_cast<Line *>(pCtx)->u32Now; }

void vPause(void *pCtx, TICKS t) { static_cast<Line *>(pCtx)->u32Now += t; }

struct Sink {
    const BYTE *pBuffer;
    S32 s32Size;
    int nEnds;
    S32 s32Total;
};

void vBlock(S32 s32Length, BYTE *p, void *pv) {
    Sink &s = *static_cast<Sink *>(pv);
    if (s.nEnds != 0) std::abort();  // nothing after the end
    if (s32Length == 0 && p == nullptr) {
        ++s.nEnds;
        return;
    }
    if ((s32Length != 128 && s32Length != 1024) || p != s.pBuffer || s32Length > s.s32Size) std::abort();
    s.s32Total += s32Length;
}

constexpr S32 s_as32Sizes[8] = {0, 100, 128, 1000, 1024, 1152, 2048, 4096};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    const bool bCallback = (data[0] & 1) != 0;
    const S32 s32Size = s_as32Sizes[(data[0] >> 1) & 7];
    Line line{data + 1, size - 1, 0, {}};
    const XMODEM_LINK link{eReceive, eTransmit, u32Now, vPause, &line};

    std::vector<BYTE> buffer(static_cast<size_t>(s32Size));  // exact size: overruns are caught
    Sink sink{buffer.data(), s32Size, 0, 0};
    S32 s32Count = s32Size;
    const BOOLEAN bOk = U_XMODEM_bReceiveOverLink(&link, buffer.data(), &s32Count, bCallback ? vBlock : nullptr, &sink);

    if (s32Count < 0 || s32Count > s32Size || s32Count % 128 != 0) std::abort();
    if (bCallback && sink.nEnds != 1) std::abort();
    if (!bCallback && sink.nEnds != 0) std::abort();
    if (bOk && (line.out.empty() || line.out.back() != 6)) std::abort();  // the EOT's ACK comes last
    return 0;
}
