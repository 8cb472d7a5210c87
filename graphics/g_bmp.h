// Whole-bitmap operations: fill, row copy, rectangle copies.
#pragma once

#include "graphics/g_bitmap.h"

// Fills the entire pixel buffer (stride x buffer rows, padding included) with the colour,
// ignoring the clip rectangle.
void G_BMP_vSet(BITMAP *pDest, COLOR color);

// For every row both bitmaps have, copies u32Length pixels from buffer index pixSource of the
// source to buffer index pixDestination of the destination, then steps each side by its own
// stride. A row whose run would pass the end of either buffer ends the copy.
void G_BMP_vCopyRegion(const BITMAP *pbitmapSource, BITMAP *pbitmapDestination, PIXEL pixSource,
                       PIXEL pixDestination, U32 u32Length);

// Copies the u32Width x u32Height rectangle with lower-left corner pLogicalSrc in the source
// to the rectangle with lower-left corner pLogicalDest in the destination. The clip rectangles
// are not consulted; the parts of the rectangle outside either bitmap are left out.
void G_BMP_vPlaceLogicalOnLogical(BITMAP *pDestBitmap, POINT pLogicalDest, const BITMAP *pSrcBitmap,
                                  POINT pLogicalSrc, U32 u32Width, U32 u32Height);

// Value of colorTransparency that makes every pixel opaque.
constexpr COLOR G_BMP_NO_TRANSPARENCY = 0xFFFE;

// Copies the u32Width x u32Height block whose top-left is physical pSrc in the source to the
// destination with its lower-left corner at logical pLogicalDest, upright, through
// G_PIXEL_vPut (clipped). Source pixels equal to colorTransparency are skipped unless it is
// G_BMP_NO_TRANSPARENCY. The part of the block outside the source buffer is left out.
void G_BMP_vCopyPhysicalToLogical(BITMAP *pDestBitmap, POINT pLogicalDest, const BITMAP *pSrcBitmap,
                                  POINT pSrc, U32 u32Width, U32 u32Height, COLOR colorTransparency);
