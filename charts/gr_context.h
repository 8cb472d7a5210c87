// Raster graphics context of the chart library: binds a caller's 16-bit pixel buffer to the
// drawing state (pen, clip rectangle, colour, raster mode, tool, font, bitmap and pattern).
//
// Public gr_ operations take logical positions (y counted upward from the bottom row); the
// context stores the pen and the clip rectangle in buffer coordinates (rows counted down from
// the top), which is also what the internal gf_ primitives take.
#pragma once

#include "charts/gr_types.h"

struct FONT;

enum GCSTATUS : SINT { GC_VIRTUAL = 0, GC_PHYSICAL = 1 };

enum DRAWING_TOOL : SINT { STD_PEN = 0, BRUSH = 1 };

// Raster modes: how a colour c is combined with a pixel p.
constexpr UCHAR GR_MODE_COPY = 0; // c
constexpr UCHAR GR_MODE_AND = 8;  // p AND c
constexpr UCHAR GR_MODE_OR = 16;  // p OR c
constexpr UCHAR GR_MODE_XOR = 24; // p XOR c

struct FONTATTRIB {
    FONTINDEX Ftyp;    // rack slot
    const FONT *Fptr;  // the selected font, null until one is selected
    PRINTDIR fntdir;   // glyph direction 0 to 3
    ZOOMFACTOR zx, zy; // integer zoom
    UCHAR dimension;
    SINT dotflag;
};

struct BITMAPATTRIB {
    BMAPTYPE type;
    BMAPTABLENDX index;
    const UCHAR *ptr;         // pixel data of the bitmap being printed
    PRINTDIR bmpdir;          // quarter turns clockwise, 0 to 3
    ZOOMFACTOR zx, zy;        // integer zoom along and across the bitmap rows
    GL_COLOUR transpcolour;   // 4-bit pixel value skipped while transpflag is set
};

struct PATTERNATTRIB {
    BOOL status;              // patterning on (non-zero) or off
    PTTRNTYPE type;
    PTTRNTABLENDX index;
    const UCHAR *ptr;         // bits of the selected pattern
    UCHAR curbyte, curbit;    // position along a line pattern
    ZOOMFACTOR zx, zy, zycounter, zxcounter;
};

struct GR_CONTEXT {
    VSCREENPTR vsptr;   // the caller's pixel buffer; never allocated or freed here
    SINT npix;          // pixels per 32-bit word: 2
    UINT32 nbytes;      // rowsize * nrows * 4
    PIXELPOS cp;        // pen, buffer coordinates
    UCHAR mode;         // raster mode
    GL_COLOUR colour;   // resolved 16-bit pixel value
    PIXELDIM pixdim;    // width and height in pixels
    SCREENDIM scrdim;   // (width + 1) / 2 words per row, height rows
    PIXELPOS cliporig;  // smallest column and buffer row of the clip rectangle (inclusive)
    PIXELPOS cliplim;   // largest column and buffer row of the clip rectangle (inclusive)
    FONTATTRIB fntattrib;
    BITMAPATTRIB bmpattrib;
    PATTERNATTRIB ptrnattrib;
    GCSTATUS status;
    SINT transpflag;    // non-zero: transparent bitmap pixels and clear glyph pixels are skipped
    SINT PixelSize;     // pen size in pixels, 1 or more
    DRAWING_TOOL DrTool;
    SINT PrintDir;      // printing direction of text in degrees, 0 to 359
};

typedef GR_CONTEXT *GRCONTEXTPTR;

// Colour palette shared by all contexts (16-bit colours indexed by colour number).
extern const uint16_t *gl_pucPalette;

ERRORCODE gr_InitGC(GR_CONTEXT *gc, SINT width, SINT height, VSCREENPTR buffer);
ERRORCODE gr_SetClipArea(GR_CONTEXT *gc, SINT x, SINT y, SINT width, SINT height);
ERRORCODE gr_SetAbsPenPos(GR_CONTEXT *gc, SINT x, SINT y);
ERRORCODE gr_SetRelPenPos(GR_CONTEXT *gc, SINT dx, SINT dy);
ERRORCODE gr_GetLogicPosition(const GR_CONTEXT *gc, PIXELPOS *pos);
ERRORCODE gr_SetColorPalette(const uint16_t *palette);
ERRORCODE gr_SetPaletteEntry(void);
ERRORCODE gr_SetColor(GR_CONTEXT *gc, UINT32 colour);
GL_COLOUR gr_GetColor(const GR_CONTEXT *gc);
ERRORCODE gr_SetGMode(GR_CONTEXT *gc, UCHAR mode);
ERRORCODE gr_SetDrawingTool(GR_CONTEXT *gc, DRAWING_TOOL tool);
ERRORCODE gr_SetPixelSize(GR_CONTEXT *gc, SINT size);
ERRORCODE gr_SetTranspAttr(GR_CONTEXT *gc, SINT flag, GL_COLOUR colour);
ERRORCODE gr_SetVideoGraphMode(GR_CONTEXT *gc);
ERRORCODE gr_ResetVideoGraphMode(GR_CONTEXT *gc);

// Buffer-coordinate primitives; no clip test (callers clip first).
void gf_PutPixel(GR_CONTEXT *gc, SINT x, SINT row);
UINT32 gf_GetPixel(const GR_CONTEXT *gc, SINT x, SINT row);
void gf_SetBit(UINT32 *word, SINT shift, GL_COLOUR colour, UCHAR mode);

// TRUE when the buffer pixel lies inside the clip rectangle.
inline bool gf_bInClip(const GR_CONTEXT *gc, SINT x, SINT row) {
    return x >= gc->cliporig.px && x <= gc->cliplim.px && row >= gc->cliporig.py && row <= gc->cliplim.py;
}

// Writes the pixel when it lies inside the clip rectangle; FALSE (nothing written) otherwise.
inline bool gf_bPutClippedPixel(GR_CONTEXT *gc, SINT x, SINT row) {
    if (!gf_bInClip(gc, x, row)) return false;
    gf_PutPixel(gc, x, row);
    return true;
}

// Buffer row of a logical y, and back (64-bit so that no caller value can overflow).
inline int64_t gf_s64Row(const GR_CONTEXT *gc, int64_t y) { return static_cast<int64_t>(gc->pixdim.ph) - 1 - y; }

// Clamps a 64-bit coordinate into the SINT range.
inline SINT gf_sSat(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<SINT>(v);
}
