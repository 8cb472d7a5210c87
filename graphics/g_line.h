// One-pixel lines: plain, alpha-blended and dashed. Logical coordinates, clipped to the
// bitmap's clip rectangle (see graphics/g_bitmap.h).
#pragma once

#include "graphics/g_bitmap.h"

// 16-bit dash pattern, most significant bit first: 1 draws a pixel, 0 leaves it alone.
typedef U16 PATTERN;

// A line from pStart to pEnd, both ends included.
void G_LINE_vDraw(BITMAP *pDest, COLOR color, const POINT *pStart, const POINT *pEnd);

// The same line; vertical and horizontal lines are blended (u8Alpha = weight of the pixel
// already there, 0 = opaque), any other line is drawn opaque.
void G_LINE_vDrawAlpha(BITMAP *pDest, COLOR color, const POINT *pStart, const POINT *pEnd, U8 u8Alpha);

// A dashed vertical or horizontal line (other lines are not drawn), held inside the bitmap's
// full-screen clip rectangle; the held end points are written back into pStart and pEnd.
void G_LINE_vDrawPatterned(BITMAP *pDest, COLOR color, POINT *pStart, POINT *pEnd, PATTERN pattern);
