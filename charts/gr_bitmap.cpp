// Bitmaps, rectangles and points: the global bitmap table, 4-bit bitmap printing in four
// directions with zoom and a transparent value, the filled rectangle, and the point with its
// square brush.
#include "charts/gr_bitmap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "charts/gr_line.h"
#include "charts/gr_pattern.h"

GR_BITMAP_ENTRY gl_BitmapTable[GR_BITMAP_TYPES] = {};

namespace {

// Prints the selected bitmap; place(i, j, a, b) gives the buffer pixel of bitmap row i,
// column j, repetition a along the row and b across it.
template <typename Place>
ERRORCODE s_ePrint(GR_CONTEXT *gc, BMAPTABLENDX index, int zx, int zy, Place &&place) {
    BITMAPATTRIB &b = gc->bmpattrib;
    b.index = index;
    if (b.type >= GR_BITMAP_TYPES) return GR_SUCCESS;
    const GR_BITMAP_ENTRY &e = gl_BitmapTable[b.type];
    if (e.data == nullptr) return GR_SUCCESS;
    b.ptr = e.data + static_cast<ptrdiff_t>(index) * e.bytes;
    const GL_COLOUR saved = gc->colour;
    bool clipped = false;
    for (SINT i = 0; i < e.height; ++i) {
        const UCHAR *rowp = b.ptr + static_cast<ptrdiff_t>(i) * e.rowbytes;
        for (SINT j = 0; j < e.width; ++j) {
            const UCHAR byte = rowp[j >> 1];
            const UINT32 v = (j & 1) ? (byte & 0x0F) : (byte >> 4);
            if (gc->transpflag && v == b.transpcolour) continue;
            gc->colour = gl_pucPalette[v];
            for (int bb = 0; bb < zy; ++bb)
                for (int a = 0; a < zx; ++a) {
                    const std::pair<int64_t, int64_t> p = place(i, j, a, bb);
                    if (!gf_bPutClippedPixel(gc, gf_sSat(p.first), gf_sSat(p.second))) clipped = true;
                }
        }
    }
    gc->colour = saved;
    return clipped ? GR_NOTICE_CLIPPED : GR_SUCCESS;
}

} // namespace

ERRORCODE gr_InitBitmap(GR_CONTEXT *gc, const UCHAR *data, BMAPTYPE type, SINT width, SINT height, SINT bytes) {
    if (type < GR_BITMAP_TYPES) gl_BitmapTable[type] = {data, width, height, 0, bytes, height > 0 ? bytes / height : 0};
    BITMAPATTRIB &b = gc->bmpattrib;
    b.type = type;
    b.index = 0;
    b.ptr = data;
    b.bmpdir = 0;
    b.zx = 1;
    b.zy = 1;
    return GR_SUCCESS;
}

ERRORCODE gr_SetBitmapZoom(GR_CONTEXT *gc, ZOOMFACTOR zx, ZOOMFACTOR zy) {
    gc->bmpattrib.zx = zx;
    gc->bmpattrib.zy = zy;
    return GR_SUCCESS;
}

ERRORCODE gr_SetBitmapDirection(GR_CONTEXT *gc, PRINTDIR dir) {
    gc->bmpattrib.bmpdir = dir;
    return GR_SUCCESS;
}

ERRORCODE gf_PrintFastBitmap(GR_CONTEXT *gc, BMAPTABLENDX index) {
    const int64_t px = gc->cp.px, prow = gc->cp.py;
    return s_ePrint(gc, index, 1, 1, [&](SINT i, SINT j, int, int) { return std::pair<int64_t, int64_t>(px + j, prow - i); });
}

ERRORCODE gf_PrintBitmap(GR_CONTEXT *gc, BMAPTABLENDX index) {
    const int64_t px = gc->cp.px, prow = gc->cp.py;
    const int zx = gc->bmpattrib.zx, zy = gc->bmpattrib.zy;
    const int dir = gc->bmpattrib.bmpdir & 3;
    return s_ePrint(gc, index, zx, zy, [&](SINT i, SINT j, int a, int b) {
        const int64_t along = int64_t{j} * zx + a, across = int64_t{i} * zy + b;
        switch (dir) {
        case 0: return std::pair<int64_t, int64_t>(px + along, prow - across);  // rightward, repeat up
        case 1: return std::pair<int64_t, int64_t>(px + across, prow + along);  // downward, repeat right
        case 2: return std::pair<int64_t, int64_t>(px - along, prow + across);  // leftward, repeat down
        default: return std::pair<int64_t, int64_t>(px - across, prow - along); // upward, repeat left
        }
    });
}

ERRORCODE gr_PrintBitmapWithType(GR_CONTEXT *gc, BMAPTYPE type, BMAPTABLENDX index) {
    gc->bmpattrib.type = type;
    const BITMAPATTRIB &b = gc->bmpattrib;
    if (b.bmpdir == 0 && b.zx == 1 && b.zy == 1) return gf_PrintFastBitmap(gc, index);
    return gf_PrintBitmap(gc, index);
}

void gf_DrawRectangle(GR_CONTEXT *gc, SINT x, SINT row, SINT dx, SINT dy) {
    for (SINT r = row; r <= row + dy; ++r) gf_HorLine(gc, x, r, dx + 1);
}

ERRORCODE gr_DrawRectangle(GR_CONTEXT *gc, SINT x, SINT y, SINT width, SINT height) {
    int64_t x0 = x, x1 = int64_t{x} + width - 1;
    int64_t y0 = y, y1 = int64_t{y} + height - 1;
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    int64_t r0 = gf_s64Row(gc, y1), r1 = gf_s64Row(gc, y0);
    if (x1 < gc->cliporig.px || x0 > gc->cliplim.px || r1 < gc->cliporig.py || r0 > gc->cliplim.py)
        return GR_NOTICE_CLIPPED;
    x0 = std::max<int64_t>(x0, gc->cliporig.px);
    x1 = std::min<int64_t>(x1, gc->cliplim.px);
    r0 = std::max<int64_t>(r0, gc->cliporig.py);
    r1 = std::min<int64_t>(r1, gc->cliplim.py);
    gf_DrawRectangle(gc, static_cast<SINT>(x0), static_cast<SINT>(r0), static_cast<SINT>(x1 - x0),
                     static_cast<SINT>(r1 - r0));
    return GR_SUCCESS;
}

ERRORCODE gf_PutBrushPixel(GR_CONTEXT *gc, SINT x, SINT row, SINT sx, SINT sy) {
    const int64_t r = gc->PixelSize - 1;
    bool clipped = false;
    auto put = [&](int64_t c, int64_t rr) {
        if (!gf_bPutClippedPixel(gc, gf_sSat(c), gf_sSat(rr))) clipped = true;
    };
    if (x == gc->cp.px && row == gc->cp.py) {
        for (int64_t rr = row - r; rr <= row + r; ++rr)
            for (int64_t c = x - r; c <= x + r; ++c) put(c, rr);
        return clipped ? GR_NOTICE_CLIPPED : GR_SUCCESS;
    }
    int64_t skipColumn = INT64_MIN;
    if (sx != 0) {
        skipColumn = sx > 0 ? x + r : x - r;
        for (int64_t rr = row - r; rr <= row + r; ++rr) put(skipColumn, rr);
    }
    if (sy != 0) {
        const int64_t rr = sy > 0 ? row + r : row - r;
        for (int64_t c = x - r; c <= x + r; ++c)
            if (c != skipColumn) put(c, rr);
    }
    return clipped ? GR_NOTICE_CLIPPED : GR_SUCCESS;
}

ERRORCODE gr_SetPixel(GR_CONTEXT *gc, SINT x, SINT y) {
    const SINT row = gf_sSat(gf_s64Row(gc, y));
    gc->cp = {x, row};
    if (!gf_bInClip(gc, x, row)) return GR_NOTICE_CLIPPED;
    if (!gf_CheckPattern(gc)) return GR_SUCCESS;
    if (gc->DrTool == BRUSH && gc->PixelSize > 1)
        gf_PutBrushPixel(gc, x, row, 0, 0);
    else
        gf_PutPixel(gc, x, row);
    return GR_SUCCESS;
}
