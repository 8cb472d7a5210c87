// Bitmaps, rectangles and points of the chart library's raster graphics: 4-bit colour symbol
// bitmaps from a global table, the filled rectangle and the point with its square brush.
#pragma once

#include "charts/gr_context.h"

// One bitmap type: several bitmaps of one size. A bitmap is 4 bits per pixel, left pixel in
// the high nibble; row 0 is drawn at the pen row and later rows above it.
struct GR_BITMAP_ENTRY {
    const UCHAR *data; // first bitmap of the type (the installer's data, never copied)
    SINT width;        // pixels
    SINT height;       // pixels
    SINT reserved;
    SINT bytes;        // bytes per bitmap
    SINT rowbytes;     // bytes per row: bytes / height
};

constexpr int GR_BITMAP_TYPES = 100;
extern GR_BITMAP_ENTRY gl_BitmapTable[GR_BITMAP_TYPES];

ERRORCODE gr_InitBitmap(GR_CONTEXT *gc, const UCHAR *data, BMAPTYPE type, SINT width, SINT height, SINT bytes);
ERRORCODE gr_SetBitmapZoom(GR_CONTEXT *gc, ZOOMFACTOR zx, ZOOMFACTOR zy);
ERRORCODE gr_SetBitmapDirection(GR_CONTEXT *gc, PRINTDIR dir);
ERRORCODE gr_PrintBitmapWithType(GR_CONTEXT *gc, BMAPTYPE type, BMAPTABLENDX index);
ERRORCODE gr_DrawRectangle(GR_CONTEXT *gc, SINT x, SINT y, SINT width, SINT height);
ERRORCODE gr_SetPixel(GR_CONTEXT *gc, SINT x, SINT y);

ERRORCODE gf_PrintFastBitmap(GR_CONTEXT *gc, BMAPTABLENDX index);
ERRORCODE gf_PrintBitmap(GR_CONTEXT *gc, BMAPTABLENDX index);
void gf_DrawRectangle(GR_CONTEXT *gc, SINT x, SINT row, SINT dx, SINT dy);
ERRORCODE gf_PutBrushPixel(GR_CONTEXT *gc, SINT x, SINT row, SINT sx, SINT sy);
