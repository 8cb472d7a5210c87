// Fuzz target: random rings through the polygon clipper and the chart polygon fill (start with
// or without a box, add, process, paint solid and patterned, inverse mask), and the in-place
// clipper on its own. Nothing may crash or touch memory outside the buffers.
//
// Input: width byte, height byte, box mode byte, box (4 x int16), then rings: a header byte
// (vertex count in the low 7 bits, scale in the high bit) followed by that many int16 pairs.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "charts/gr_context.h"
#include "charts/gr_pattern.h"
#include "charts/gr_polyfill.h"
#include "core/u_poly.h"

namespace {

struct Input {
    const uint8_t *p;
    size_t n;
    bool take(void *dst, size_t k) {
        if (n < k) return false;
        std::memcpy(dst, p, k);
        p += k;
        n -= k;
        return true;
    }
    int16_t s16() {
        int16_t v = 0;
        take(&v, sizeof v);
        return v;
    }
    uint8_t u8() {
        uint8_t v = 0;
        take(&v, sizeof v);
        return v;
    }
};

const uint16_t kPalette[48] = {0, 1, 2, 3, 4, 5, 6, 7};
const UCHAR kHatch[8] = {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static std::unique_ptr<GL_POLYFILL> pf = std::make_unique<GL_POLYFILL>();
    Input in{data, size};
    const SINT w = 1 + in.u8(), h = 1 + in.u8();
    const uint8_t boxMode = in.u8();
    GL_BOUNDINGBOX box{in.s16(), in.s16(), in.s16(), in.s16()};

    // Buffers sized exactly, so that the sanitizer sees any write past them.
    std::vector<UINT32> pixels(static_cast<size_t>((w + 1) / 2) * h);
    std::vector<UINT32> mask(static_cast<size_t>((w + 31) / 32) * h), inverse(mask.size());
    GR_CONTEXT gc{};
    gr_SetColorPalette(kPalette);
    gr_InitGC(&gc, w, h, pixels.data());
    gr_SetClipArea(&gc, box.xmin, box.ymin, box.xmax - box.xmin, box.ymax - box.ymin);
    gr_InitPattern(kHatch, 4, 8, 8, 8);
    gr_SetPatternType(&gc, 4);
    gr_PolyFillInit(pf.get(), w, h, mask.data());
    pf->inversefillmask = inverse.data();
    gr_PolyFillClearInverseMask(pf.get());
    gr_PolyFillStart(pf.get(), (boxMode & 1) ? &box : nullptr, 1);

    std::vector<SINT> ring;
    while (in.n > 0) {
        const uint8_t header = in.u8();
        const int count = header & 0x7F;
        const int64_t scale = (header & 0x80) ? 65537 : 1;
        ring.clear();
        for (int i = 0; i < count && in.n >= 4; ++i) {
            ring.push_back(static_cast<SINT>(in.s16() * scale));
            ring.push_back(static_cast<SINT>(in.s16() * scale));
        }
        const SINT n = static_cast<SINT>(ring.size() / 2);
        if (boxMode & 2) {
            // Copy, clip in place with room to spare, then add the result directly.
            std::vector<SINT> copy(ring);
            copy.resize(copy.size() * 3 + 8);
            const S32 m = U_POLY_nClip(0, w - 1, h - 1, 0, copy.data(), n, static_cast<SINT>(copy.size() / 2));
            gr_PolyFillAddVertices(pf.get(), copy.data(), m);
        } else {
            U_POLY_eClipSegment(pf.get(), ring.data(), n);
        }
    }
    gr_PolyFillProcess(pf.get(), nullptr);
    gr_SetPatternStatus(&gc, (boxMode & 4) ? 1 : 0);
    gr_PolyFillDraw(pf.get(), &gc, 3, nullptr);
    gr_PolyFillAddToInverseMask(pf.get());
    gr_SetPatternStatus(&gc, 0);
    gr_PolyFillDrawInverseMask(pf.get(), &gc, 5, nullptr);
    return 0;
}
