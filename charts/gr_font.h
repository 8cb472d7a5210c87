// Bitmap fonts and text of the chart library: the font record, the rack of 70 slots shared by
// all contexts, the context's text state and character and string printing.
//
// Glyph table format: 256 little-endian 32-bit offsets (entry i is the block of code
// FirstChar + i), a 0xFFFFFFFF marker, then glyph blocks of BlockSize bytes: the advance width,
// then PixHeight rows of RowSize bytes from the bottom row of the cell upward, bit 0 of a
// row's first byte the leftmost pixel. The first block (offset 1028) is the blank glyph.
#pragma once

#include "charts/gr_context.h"

struct FONT {
    UCHAR FontDescr[20];    // NUL-terminated name
    const UCHAR *TablePtr;  // glyph table
    SINT PixWidth;          // cell width, also the largest advance
    SINT PixHeight;         // rows per glyph
    SINT BlockSize;         // 1 + PixHeight * RowSize
    SINT RowSize;           // (PixWidth + 7) / 8
    UCHAR FirstChar;
    UCHAR LastChar;
    SINT Descender;         // rows of the cell below the baseline
};

constexpr int GR_FONT_SLOTS = 70;
constexpr SINT GR_GLYPH_TABLE_HEADER = 1028; // offsets and marker before the first block

// Built-in fonts, installed at start-up in slots 0, 1 and 2. Each returns 1 (doing nothing)
// for a null record, else 0.
int fnt_INIT_Duvaridas06x09(FONT *font);
int fnt_INIT_Duvaridas06x11(FONT *font);
int fnt_INIT_Duvaridas09x15(FONT *font);

ERRORCODE gr_AddFont(const FONT *font, FONTINDEX slot);
ERRORCODE gr_SetFontType(GR_CONTEXT *gc, FONTINDEX slot);
ERRORCODE gr_SetFontZoom(GR_CONTEXT *gc, ZOOMFACTOR zx, ZOOMFACTOR zy);
ERRORCODE gr_SetFontDirection(GR_CONTEXT *gc, PRINTDIR dir);
ERRORCODE gr_SetPrintingDirection(GR_CONTEXT *gc, SINT degrees);
SINT gr_GetFontWidth(FONTINDEX slot);
SINT gr_GetFontHeight(FONTINDEX slot);
SINT gr_GetFontDescender(FONTINDEX slot);
ERRORCODE gr_PrintString(GR_CONTEXT *gc, const char *text);
SINT gr_GetPStrLen(const GR_CONTEXT *gc, const char *text, char kind);
ERRORCODE gr_StringPixelDim(const GR_CONTEXT *gc, const char *text, PIXELDIM *dim);

ERRORCODE gf_PrintFastChar(GR_CONTEXT *gc, UCHAR code);
ERRORCODE gf_PrintChar(GR_CONTEXT *gc, UCHAR code);
void gf_ComputeNewCurPosInHorMode(SINT printdir, SINT advance, SINT height, SINT zx, SINT zy, SINT *dx, SINT *dy);
SINT gf_GetPStrLen(const GR_CONTEXT *gc, const FONT *font, const char *text, char kind);
