// Circles given by their centre and diameter; the radius used is u32Diameter / 2 rounded down,
// so diameters 4 and 5 both span 5 pixels. Diameter 0 or 1 draws the centre pixel only.
#pragma once

#include "graphics/g_bitmap.h"

// Outline whose points are held inside the bitmap (a point beyond an edge lands on the edge).
void G_CIRCLE_vDraw(BITMAP *pDest, COLOR color, const POINT *pCenter, U32 u32Diameter);
// Outline, clipped only.
void G_CIRCLE_vDrawWithNoBound(BITMAP *pDest, COLOR color, const POINT *pCenter, U32 u32Diameter);
// Filled circle.
void G_CIRCLE_vDrawFilled(BITMAP *pDest, COLOR color, const POINT *pCenter, U32 u32Diameter);
