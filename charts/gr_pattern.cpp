// Line and area patterns: the global pattern table, the context's pattern state, the line
// pattern step and the tiled area-pattern span.
#include "charts/gr_pattern.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "charts/gr_line.h"

GR_PATTERN_ENTRY gl_PatternTable[GR_PATTERN_TYPES] = {};

namespace {

// The table entry of the context's pattern type, or null when the type is not installed.
const GR_PATTERN_ENTRY *s_pEntry(const GR_CONTEXT *gc) {
    if (gc->ptrnattrib.type >= GR_PATTERN_TYPES) return nullptr;
    const GR_PATTERN_ENTRY *e = &gl_PatternTable[gc->ptrnattrib.type];
    if (e->data == nullptr || e->width <= 0 || e->height <= 0 || gc->ptrnattrib.ptr == nullptr) return nullptr;
    return e;
}

void s_vSelect(GR_CONTEXT *gc, PTTRNTABLENDX index) {
    PATTERNATTRIB &p = gc->ptrnattrib;
    p.index = index;
    p.ptr = nullptr;
    if (p.type < GR_PATTERN_TYPES && gl_PatternTable[p.type].data != nullptr)
        p.ptr = gl_PatternTable[p.type].data + static_cast<ptrdiff_t>(index) * gl_PatternTable[p.type].bytes;
    p.curbyte = p.curbit = p.zxcounter = p.zycounter = 0;
    p.zx = p.zy = 1;
}

} // namespace

ERRORCODE gr_InitPattern(const UCHAR *data, PTTRNTYPE type, SINT width, SINT height, SINT bytes) {
    if (type < GR_PATTERN_TYPES) gl_PatternTable[type] = {data, width, height, bytes};
    return GR_SUCCESS;
}

ERRORCODE gr_SetPatternStatus(GR_CONTEXT *gc, BOOL on) {
    gc->ptrnattrib.status = on;
    gf_ResetPattern(gc);
    return GR_SUCCESS;
}

ERRORCODE gr_SetPatternType(GR_CONTEXT *gc, PTTRNTYPE type) {
    gc->ptrnattrib.type = type;
    s_vSelect(gc, 0);
    return GR_SUCCESS;
}

ERRORCODE gr_SetPatternIndex(GR_CONTEXT *gc, PTTRNTABLENDX index) {
    s_vSelect(gc, index);
    return GR_SUCCESS;
}

ERRORCODE gr_SetPatternZoom(GR_CONTEXT *gc, ZOOMFACTOR zx, ZOOMFACTOR zy) {
    gc->ptrnattrib.zx = zx;
    gc->ptrnattrib.zy = zy;
    gc->ptrnattrib.zxcounter = 0;
    gc->ptrnattrib.zycounter = 0;
    return GR_SUCCESS;
}

ERRORCODE gr_ResetPattern(GR_CONTEXT *gc) {
    gf_ResetPattern(gc);
    return GR_SUCCESS;
}

void gf_ResetPattern(GR_CONTEXT *gc) {
    PATTERNATTRIB &p = gc->ptrnattrib;
    p.curbyte = p.curbit = p.zxcounter = p.zycounter = 0;
}

SINT gf_CheckPattern(GR_CONTEXT *gc) {
    PATTERNATTRIB &p = gc->ptrnattrib;
    if (!p.status) return 1;
    const GR_PATTERN_ENTRY *e = s_pEntry(gc);
    if (e == nullptr) return 1;
    const int zx = p.zx == 0 ? 1 : p.zx;
    p.zxcounter = static_cast<ZOOMFACTOR>((p.zxcounter + 1) % zx);
    if (p.zxcounter == 0) {
        p.curbit = static_cast<UCHAR>((p.curbit + 1) % 8);
        if (p.curbit == 0) {
            // The line runs through the pattern's bytes, at most as many as its width in
            // pixels (an 8 x 8 pattern gives 64 bits), never past the pattern's own bytes.
            const SINT limit = std::min(e->width, e->bytes);
            ++p.curbyte;
            if (p.curbyte >= limit) p.curbyte = 0;
        }
    }
    if (p.curbyte >= e->bytes) p.curbyte = 0;
    return (p.ptr[p.curbyte] >> p.curbit) & 1;
}

void gf_HorLineWithPattern(GR_CONTEXT *gc, SINT x, SINT row, SINT n) {
    if (n == 0) return;
    const GR_PATTERN_ENTRY *e = s_pEntry(gc);
    if (e == nullptr) {
        gf_HorLine(gc, x, row, n);
        return;
    }
    const int64_t first = n > 0 ? x : int64_t{x} + n + 1;
    const int64_t count = n > 0 ? n : -int64_t{n};
    const int64_t y = int64_t{gc->pixdim.ph} - 1 - row;
    const int64_t h = e->height, w = e->width;
    const int64_t patRow = h - 1 - (((y % h) + h) % h);
    const UCHAR *bits = gc->ptrnattrib.ptr + patRow * ((w + 7) / 8);
    int64_t col = ((first % w) + w) % w;
    for (int64_t i = 0; i < count; ++i) {
        if ((bits[col >> 3] >> (col & 7)) & 1) gf_PutPixel(gc, static_cast<SINT>(first + i), row);
        if (++col == w) col = 0;
    }
}
