// Raster graphics context: initialisation, state setters, the palette and single-pixel writes.
#include "charts/gr_context.h"

#include <cstddef>
#include <utility>

const uint16_t *gl_pucPalette = nullptr;

namespace {

// Pen position from a logical (x, y); the pen is stored in buffer coordinates.
ERRORCODE s_ePenTo(GR_CONTEXT *gc, int64_t x, int64_t row) {
    gc->cp.px = gf_sSat(x);
    gc->cp.py = gf_sSat(row);
    return gf_bInClip(gc, gc->cp.px, gc->cp.py) ? GR_SUCCESS : GR_NOTICE_CLIPPED;
}

} // namespace

ERRORCODE gr_InitGC(GR_CONTEXT *gc, SINT width, SINT height, VSCREENPTR buffer) {
    gc->vsptr = buffer;
    gc->npix = 2;
    gc->pixdim = {width, height};
    gc->scrdim = {(width + 1) / 2, height};
    gc->nbytes = static_cast<UINT32>(gc->scrdim.rowsize) * static_cast<UINT32>(height) * 4u;
    gc->cp = {0, 0};
    gc->mode = GR_MODE_COPY;
    gc->colour = 0xFFFF;
    gc->cliporig = {0, 0};
    gc->cliplim = {width - 1, height - 1};
    gc->status = GC_VIRTUAL;
    gc->transpflag = 0;
    gc->PixelSize = 1;
    gc->DrTool = STD_PEN;
    gc->PrintDir = 0;
    gc->fntattrib.Ftyp = 0;
    gc->fntattrib.Fptr = nullptr;
    gc->fntattrib.fntdir = 0;
    gc->fntattrib.zx = 1;
    gc->fntattrib.zy = 1;
    gc->fntattrib.dimension = 0;
    gc->fntattrib.dotflag = 0;
    return GR_SUCCESS;
}

ERRORCODE gr_SetClipArea(GR_CONTEXT *gc, SINT x, SINT y, SINT width, SINT height) {
    int64_t x0 = x, x1 = static_cast<int64_t>(x) + width - 1;
    int64_t y0 = y, y1 = static_cast<int64_t>(y) + height - 1;
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    const int64_t wmax = gc->pixdim.pw - 1, hmax = gc->pixdim.ph - 1;
    bool clamped = false;
    auto clamp = [&clamped](int64_t v, int64_t hi) {
        if (v < 0) { clamped = true; return int64_t{0}; }
        if (v > hi) { clamped = true; return hi; }
        return v;
    };
    x0 = clamp(x0, wmax);
    x1 = clamp(x1, wmax);
    y0 = clamp(y0, hmax);
    y1 = clamp(y1, hmax);
    // Logical rows y0..y1 are buffer rows (h-1-y1)..(h-1-y0).
    gc->cliporig = {static_cast<SINT>(x0), static_cast<SINT>(hmax - y1)};
    gc->cliplim = {static_cast<SINT>(x1), static_cast<SINT>(hmax - y0)};
    return clamped ? GR_NOTICE_CLIPPED : GR_SUCCESS;
}

ERRORCODE gr_SetAbsPenPos(GR_CONTEXT *gc, SINT x, SINT y) { return s_ePenTo(gc, x, gf_s64Row(gc, y)); }

ERRORCODE gr_SetRelPenPos(GR_CONTEXT *gc, SINT dx, SINT dy) {
    return s_ePenTo(gc, static_cast<int64_t>(gc->cp.px) + dx, static_cast<int64_t>(gc->cp.py) - dy);
}

ERRORCODE gr_GetLogicPosition(const GR_CONTEXT *gc, PIXELPOS *pos) {
    pos->px = gc->cp.px;
    pos->py = gf_sSat(gf_s64Row(gc, gc->cp.py));
    return GR_SUCCESS;
}

ERRORCODE gr_SetColorPalette(const uint16_t *palette) {
    gl_pucPalette = palette;
    return GR_SUCCESS;
}

ERRORCODE gr_SetPaletteEntry(void) { return GR_SUCCESS; }

ERRORCODE gr_SetColor(GR_CONTEXT *gc, UINT32 colour) {
    // A direct value is kept to 16 bits: wider bits would spill into the neighbouring pixel.
    if (colour & GR_DIRECT_COLOUR)
        gc->colour = colour & 0xFFFFu;
    else
        gc->colour = gl_pucPalette[colour];
    return GR_SUCCESS;
}

GL_COLOUR gr_GetColor(const GR_CONTEXT *gc) { return gc->colour; }

ERRORCODE gr_SetGMode(GR_CONTEXT *gc, UCHAR mode) {
    gc->mode = mode;
    return (mode == GR_MODE_XOR && gc->DrTool == BRUSH) ? GR_NOTICE_XOR_WITH_BRUSH : GR_SUCCESS;
}

ERRORCODE gr_SetDrawingTool(GR_CONTEXT *gc, DRAWING_TOOL tool) {
    gc->DrTool = tool;
    return (tool == BRUSH && gc->mode == GR_MODE_XOR) ? GR_NOTICE_BRUSH_WITH_XOR : GR_SUCCESS;
}

ERRORCODE gr_SetPixelSize(GR_CONTEXT *gc, SINT size) {
    if (size <= 0) return GR_ERR_PIXEL_SIZE;
    gc->PixelSize = size;
    return GR_SUCCESS;
}

ERRORCODE gr_SetTranspAttr(GR_CONTEXT *gc, SINT flag, GL_COLOUR colour) {
    gc->transpflag = flag;
    gc->bmpattrib.transpcolour = colour;
    return GR_SUCCESS;
}

ERRORCODE gr_SetVideoGraphMode(GR_CONTEXT *gc) {
    gc->status = GC_PHYSICAL;
    return GR_SUCCESS;
}

ERRORCODE gr_ResetVideoGraphMode(GR_CONTEXT *gc) {
    gc->status = GC_VIRTUAL;
    return GR_SUCCESS;
}

void gf_SetBit(UINT32 *word, SINT shift, GL_COLOUR colour, UCHAR mode) {
    const UINT32 c = (colour & 0xFFFFu) << shift;
    switch (mode) {
    case GR_MODE_COPY: *word = (*word & ~(0xFFFFu << shift)) | c; break;
    case GR_MODE_AND: *word &= ~(0xFFFFu << shift) | c; break;
    case GR_MODE_OR: *word |= c; break;
    case GR_MODE_XOR: *word ^= c; break;
    default: break;
    }
}

void gf_PutPixel(GR_CONTEXT *gc, SINT x, SINT row) {
    UINT32 *w = gc->vsptr + static_cast<ptrdiff_t>(row) * gc->scrdim.rowsize + (x >> 1);
    gf_SetBit(w, (x & 1) << 4, gc->colour, gc->mode);
}

UINT32 gf_GetPixel(const GR_CONTEXT *gc, SINT x, SINT row) {
    const UINT32 w = gc->vsptr[static_cast<ptrdiff_t>(row) * gc->scrdim.rowsize + (x >> 1)];
    return (w >> ((x & 1) << 4)) & 0xFFFFu;
}
