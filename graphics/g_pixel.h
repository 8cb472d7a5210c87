// Single-pixel operations on a BITMAP (see graphics/g_bitmap.h for the coordinate rules).
#pragma once

#include "graphics/g_bitmap.h"

// Writes one pixel at logical (nX, nY) when it lies inside the clip rectangle; else nothing.
void G_PIXEL_vPut(BITMAP *pDest, PIXEL nX, PIXEL nY, COLOR color);

// As G_PIXEL_vPut, blended: u8Alpha is the weight of the pixel already there (0 writes the
// colour plainly). Each 5-6-5 channel becomes (c * (256 - a) + o * a) >> 8.
void G_PIXEL_vPutAlpha(BITMAP *pDest, PIXEL nX, PIXEL nY, COLOR color, U8 u8Alpha);

// Writes at physical column nX, physical row nY, without clip rectangle or flip. A position
// outside the pixel buffer is dropped.
void G_PIXEL_vPutDirect(BITMAP *pDest, PIXEL nX, PIXEL nY, COLOR color);

// The colour at physical column nX, row nY, without clip rectangle; 0 outside the pixel buffer.
COLOR G_PIXEL_colorGetPhysicalPixel(const BITMAP *pSrc, PIXEL nX, PIXEL nY);

// The blend of G_PIXEL_vPutAlpha for one pair of colours (u8Alpha 0 gives color).
inline COLOR G_PIXEL_colorBlend(COLOR color, COLOR colorOld, U8 u8Alpha) {
    if (u8Alpha == 0) return color;
    const U32 a = u8Alpha;
    const U32 na = 256u - a;
    const U32 r = (((color >> 11) & 0x1Fu) * na + ((colorOld >> 11) & 0x1Fu) * a) >> 8;
    const U32 g = (((color >> 5) & 0x3Fu) * na + ((colorOld >> 5) & 0x3Fu) * a) >> 8;
    const U32 b = ((color & 0x1Fu) * na + (colorOld & 0x1Fu) * a) >> 8;
    return static_cast<COLOR>((r << 11) | (g << 5) | b);
}
