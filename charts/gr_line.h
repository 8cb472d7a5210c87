// Lines, spans and arcs of the chart library's raster graphics.
//
// A line from P0 to P1 covers its Bresenham path from P0 up to, but not including, P1; a line
// cut by the clip rectangle keeps its last visible pixel on the boundary.
#pragma once

#include "charts/gr_context.h"

// 200-step cosine and sine tables: entry k is the value at k * 1.8 degrees.
extern const double gl_cos[200];
extern const double gl_sin[200];

// Reserved pattern numbers of pattern table 0 that select the two special chart line styles.
constexpr PTTRNTABLENDX GR_PATTERN_UNDULATED = 255;
constexpr PTTRNTABLENDX GR_PATTERN_CROSSTICK = 254;

// Public operations (logical coordinates, y from the bottom).
ERRORCODE gr_DrawAbsLine(GR_CONTEXT *gc, SINT x, SINT y);
ERRORCODE gr_DrawRelLine(GR_CONTEXT *gc, SINT dx, SINT dy);
ERRORCODE gr_ClipAndDrawAbsLine(GR_CONTEXT *gc, SINT x, SINT y, SINT clip);
ERRORCODE gr_SmartDrawLine(GR_CONTEXT *gc, SINT clipmode, SINT x0, SINT y0, SINT x1, SINT y1);
ERRORCODE gr_DrawArc(GR_CONTEXT *gc, SINT dx, SINT dy, DOUBLE start, DOUBLE end, SINT radius);

// Internal operations (buffer coordinates, rows downward).
ERRORCODE gf_DrawAbsLine(GR_CONTEXT *gc, SINT x, SINT row);
ERRORCODE gf_DrawRelLine(GR_CONTEXT *gc, SINT dx, SINT drow);
ERRORCODE gf_DrawSolidLine(GR_CONTEXT *gc, SINT x0, SINT y0, SINT x1, SINT y1, SINT clip);
ERRORCODE gf_DrawPttrnLine(GR_CONTEXT *gc, SINT x0, SINT y0, SINT x1, SINT y1, SINT clip);
ERRORCODE gf_DrawBrushLine(GR_CONTEXT *gc, SINT x0, SINT y0, SINT x1, SINT y1);
ERRORCODE gf_ClipLine(const GR_CONTEXT *gc, SINT *x0, SINT *y0, SINT *x1, SINT *y1, SINT *clipped, SINT *skipfirst);
void gf_HorLine(GR_CONTEXT *gc, SINT x, SINT row, SINT n);
void gf_VertLine(GR_CONTEXT *gc, SINT x, SINT row, SINT n);
ERRORCODE gf_DrawUndulatedLine(GR_CONTEXT *gc, SINT x0, SINT y0, SINT x1, SINT y1);
ERRORCODE gf_DrawCrossLine(GR_CONTEXT *gc, SINT x0, SINT y0, SINT x1, SINT y1, SINT gap);
