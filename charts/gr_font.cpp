// Bitmap fonts and text: the font rack, the context's text state, character printing in four
// glyph directions with zoom and a slanted printing direction, and string measuring.
#include "charts/gr_font.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

const FONT *s_rack[GR_FONT_SLOTS] = {};

bool s_bSlotValid(FONTINDEX slot) { return slot >= 0 && slot < GR_FONT_SLOTS; }

// The glyph block of a code (offsets are unaligned little-endian 32-bit values).
const UCHAR *s_pGlyph(const FONT *font, UCHAR code) {
    const unsigned i = static_cast<UCHAR>(code - font->FirstChar);
    const UCHAR *p = font->TablePtr + 4 * i;
    const uint32_t offset = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    return font->TablePtr + offset;
}

// Advance of a glyph as drawn: the stored byte limited to the cell width.
SINT s_nAdvance(const FONT *font, const UCHAR *glyph) {
    const SINT a = glyph[0];
    return a > font->PixWidth ? font->PixWidth : a;
}

// Paints one glyph pixel (set or background) at a buffer position; FALSE when clipped.
// The colour written is the context colour for a set bit, palette colour 0 for a clear one.
struct GlyphPainter {
    GR_CONTEXT *gc;
    GL_COLOUR ink;
    GL_COLOUR paper;
    bool clipped = false;
    void paint(int64_t x, int64_t row, bool set) {
        if (!set && gc->transpflag) return;
        gc->colour = set ? ink : paper;
        if (!gf_bPutClippedPixel(gc, gf_sSat(x), gf_sSat(row))) clipped = true;
    }
};

GL_COLOUR s_paper() { return gl_pucPalette != nullptr ? gl_pucPalette[0] : 0; }

// The font in a rack slot (null when empty or out of range).
const FONT *s_pRackFont(FONTINDEX slot) { return s_bSlotValid(slot) ? s_rack[slot] : nullptr; }

} // namespace

ERRORCODE gr_AddFont(const FONT *font, FONTINDEX slot) {
    if (!s_bSlotValid(slot)) return GR_ERR_FONT_SLOT;
    s_rack[slot] = font;
    return GR_SUCCESS;
}

ERRORCODE gr_SetFontType(GR_CONTEXT *gc, FONTINDEX slot) {
    if (!s_bSlotValid(slot)) return GR_ERR_FONT_SLOT;
    gc->fntattrib.Ftyp = slot;
    gc->fntattrib.Fptr = s_rack[slot];
    return GR_SUCCESS;
}

ERRORCODE gr_SetFontZoom(GR_CONTEXT *gc, ZOOMFACTOR zx, ZOOMFACTOR zy) {
    gc->fntattrib.zx = zx;
    gc->fntattrib.zy = zy;
    return GR_SUCCESS;
}

ERRORCODE gr_SetFontDirection(GR_CONTEXT *gc, PRINTDIR dir) {
    gc->fntattrib.fntdir = dir;
    return GR_SUCCESS;
}

ERRORCODE gr_SetPrintingDirection(GR_CONTEXT *gc, SINT degrees) {
    if (degrees >= 360) return GR_ERR_DIRECTION;
    gc->PrintDir = degrees;
    return GR_SUCCESS;
}

SINT gr_GetFontWidth(FONTINDEX slot) {
    const FONT *f = s_pRackFont(slot);
    return f ? f->PixWidth : 0;
}

SINT gr_GetFontHeight(FONTINDEX slot) {
    const FONT *f = s_pRackFont(slot);
    return f ? f->PixHeight : 0;
}

SINT gr_GetFontDescender(FONTINDEX slot) {
    const FONT *f = s_pRackFont(slot);
    return f ? f->Descender : 0;
}

ERRORCODE gf_PrintFastChar(GR_CONTEXT *gc, UCHAR code) {
    const FONT *font = gc->fntattrib.Fptr;
    if (font == nullptr) return GR_ERR_FONT_SLOT;
    const UCHAR *glyph = s_pGlyph(font, code);
    const SINT a = s_nAdvance(font, glyph);
    const GL_COLOUR saved = gc->colour;
    GlyphPainter p{gc, saved, s_paper()};
    const int64_t px = gc->cp.px, prow = gc->cp.py;
    const UCHAR *rowBytes = glyph + 1;
    for (SINT r = 0; r < font->PixHeight; ++r, rowBytes += font->RowSize) {
        const UCHAR *byte = rowBytes;
        unsigned mask = 1;
        for (SINT c = 0; c < a; ++c) {
            p.paint(px + c, prow - r, (*byte & mask) != 0);
            mask <<= 1;
            if (mask == 0x100) {
                mask = 1;
                ++byte;
            }
        }
    }
    gc->colour = saved;
    gc->cp.px = gf_sSat(px + a);
    return p.clipped ? GR_NOTICE_CLIPPED : GR_SUCCESS;
}

void gf_ComputeNewCurPosInHorMode(SINT printdir, SINT advance, SINT height, SINT zx, SINT zy, SINT *dx, SINT *dy) {
    const double W = double(zx) * advance, H = double(zy) * height;
    if (printdir == 90 || printdir == 270) {
        *dx = 0;
        *dy = static_cast<SINT>(printdir == 90 ? H : -H);
        return;
    }
    const double theta = printdir * 3.14159265358979323846 / 180.0;
    const double c = std::cos(theta), s = std::sin(theta);
    const double t = std::fabs(std::tan(theta));
    double h, v;
    if (W <= 0) {
        h = v = 0;
    } else if (t < H / W) {
        h = W;
        v = W * t;
    } else {
        v = H;
        h = H / t;
    }
    *dx = static_cast<SINT>(std::lround(c < 0 ? -h : h));
    *dy = static_cast<SINT>(std::lround(s < 0 ? -v : v));
}

ERRORCODE gf_PrintChar(GR_CONTEXT *gc, UCHAR code) {
    const FONT *font = gc->fntattrib.Fptr;
    if (font == nullptr) return GR_ERR_FONT_SLOT;
    const UCHAR *glyph = s_pGlyph(font, code);
    const SINT a = s_nAdvance(font, glyph);
    const int zx = gc->fntattrib.zx, zy = gc->fntattrib.zy;
    const int dir = gc->fntattrib.fntdir;
    const GL_COLOUR saved = gc->colour;
    GlyphPainter p{gc, saved, s_paper()};
    const int64_t px = gc->cp.px, prow = gc->cp.py;
    for (SINT r = 0; r < font->PixHeight; ++r) {
        const UCHAR *rowBytes = glyph + 1 + static_cast<ptrdiff_t>(r) * font->RowSize;
        for (SINT c = 0; c < a; ++c) {
            const bool set = (rowBytes[c >> 3] >> (c & 7)) & 1;
            for (int q = 0; q < zy; ++q) {
                const int64_t across = int64_t{r} * zy + q; // glyph rows, from the bottom
                for (int k = 0; k < zx; ++k) {
                    const int64_t along = int64_t{c} * zx + k; // glyph columns, from the left
                    switch (dir) {
                    case 2: p.paint(px - across, prow - along, set); break; // quarter turn counter-clockwise
                    case 3: p.paint(px + across, prow + along, set); break; // quarter turn clockwise
                    default: p.paint(px + along, prow - across, set); break; // upright
                    }
                }
            }
        }
    }
    gc->colour = saved;
    int64_t nx = px, nrow = prow;
    switch (dir) {
    case 0:
        if (gc->PrintDir != 0) {
            SINT dx = 0, dy = 0;
            gf_ComputeNewCurPosInHorMode(gc->PrintDir, a, font->PixHeight, zx, zy, &dx, &dy);
            nx += dx;
            nrow -= dy;
        } else {
            nx += int64_t{zx} * a;
        }
        break;
    case 1: nrow += int64_t{zy} * font->PixHeight; break;
    case 2: nrow -= int64_t{zx} * a; break;
    case 3: nrow += int64_t{zx} * a; break;
    default: break;
    }
    gc->cp = {gf_sSat(nx), gf_sSat(nrow)};
    return p.clipped ? GR_NOTICE_CLIPPED : GR_SUCCESS;
}

ERRORCODE gr_PrintString(GR_CONTEXT *gc, const char *text) {
    if (gc->fntattrib.Fptr == nullptr) return GR_ERR_FONT_SLOT;
    const size_t n = std::strlen(text);
    if (n == 0) return GR_SUCCESS;
    const auto *s = reinterpret_cast<const UCHAR *>(text);
    const FONTATTRIB &f = gc->fntattrib;
    ERRORCODE status = GR_SUCCESS;
    if (f.fntdir == 0 && f.zx == 1 && f.zy == 1 && gc->PrintDir == 0) {
        for (size_t i = 0; i < n && GR_bIsSuccess(status); ++i) status = gf_PrintFastChar(gc, s[i]);
    } else if (f.fntdir == 0 && gc->PrintDir >= 90 && gc->PrintDir <= 269) {
        // The pen runs leftward: print from the last character so the text reads left to right.
        for (size_t i = n; i > 0 && GR_bIsSuccess(status); --i) status = gf_PrintChar(gc, s[i - 1]);
    } else {
        for (size_t i = 0; i < n && GR_bIsSuccess(status); ++i) status = gf_PrintChar(gc, s[i]);
    }
    return status;
}

SINT gf_GetPStrLen(const GR_CONTEXT *gc, const FONT *font, const char *text, char kind) {
    const auto *s = reinterpret_cast<const UCHAR *>(text);
    size_t n;
    if (kind == 'S' || kind == 's') {
        n = std::strlen(text);
    } else if (kind == 'L' || kind == 'l') {
        n = s[0];
        ++s;
    } else {
        return -1;
    }
    if (font == nullptr) return -1;
    int64_t width = 0;
    for (size_t i = 0; i < n; ++i) width += int64_t{gc->fntattrib.zx} * s_pGlyph(font, s[i])[0];
    return gf_sSat(width);
}

SINT gr_GetPStrLen(const GR_CONTEXT *gc, const char *text, char kind) {
    return gf_GetPStrLen(gc, gc->fntattrib.Fptr, text, kind);
}

ERRORCODE gr_StringPixelDim(const GR_CONTEXT *gc, const char *text, PIXELDIM *dim) {
    if (gc->fntattrib.fntdir != 0 || gc->PrintDir != 0) return GR_ERR_DIRECTION;
    const FONT *font = gc->fntattrib.Fptr;
    if (font == nullptr) return GR_ERR_FONT_SLOT;
    dim->pw = gf_GetPStrLen(gc, font, text, 'S');
    dim->ph = gc->fntattrib.zy * font->PixHeight;
    return GR_SUCCESS;
}
