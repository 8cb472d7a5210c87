// Line and area patterns of the chart library: a global table of 1-bit patterns, stepped
// along lines and tiled over area spans.
#pragma once

#include "charts/gr_context.h"

// One pattern type: several patterns of one size stored one after another. A pattern is
// 1 bit per pixel, rows of (width + 7) / 8 bytes from the top row down, bit 0 leftmost.
struct GR_PATTERN_ENTRY {
    const UCHAR *data; // first pattern of the type (the installer's data, never copied)
    SINT width;        // pixels
    SINT height;       // pixels
    SINT bytes;        // bytes per pattern
};

constexpr int GR_PATTERN_TYPES = 50;
extern GR_PATTERN_ENTRY gl_PatternTable[GR_PATTERN_TYPES];

ERRORCODE gr_InitPattern(const UCHAR *data, PTTRNTYPE type, SINT width, SINT height, SINT bytes);
ERRORCODE gr_SetPatternStatus(GR_CONTEXT *gc, BOOL on);
ERRORCODE gr_SetPatternType(GR_CONTEXT *gc, PTTRNTYPE type);
ERRORCODE gr_SetPatternIndex(GR_CONTEXT *gc, PTTRNTABLENDX index);
ERRORCODE gr_SetPatternZoom(GR_CONTEXT *gc, ZOOMFACTOR zx, ZOOMFACTOR zy);
ERRORCODE gr_ResetPattern(GR_CONTEXT *gc);

void gf_ResetPattern(GR_CONTEXT *gc);
SINT gf_CheckPattern(GR_CONTEXT *gc);
void gf_HorLineWithPattern(GR_CONTEXT *gc, SINT x, SINT row, SINT n);
