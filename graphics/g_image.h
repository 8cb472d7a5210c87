// 16-bit run-length images.
//
// Data: rows from the bottom row up; in each row a word other than 0xFFFF is one pixel of that
// RGB565 colour, and 0xFFFF followed by a count n repeats the row's last colour n times (0
// draws nothing). The last colour is 0 at the start of every row; a run never continues into
// the next row (what would pass the row's end is dropped); a row ends when its width is filled.
// The colour 0xFFFF itself cannot be stored.
#pragma once

#include "graphics/g_bitmap.h"

typedef struct tag_IMAGE {
    const U16 *data;
    const void *mask;  // not read by the drawing operations
    S32 s32Width;
    S32 s32Height;
    U32 eCompression;  // not consulted
} IMAGE;

// Draws the image with its lower-left pixel at the point, through G_PIXEL_vPut (clipped).
void G_IMAGE_vPut(BITMAP *pDest, const IMAGE *pImage, const POINT *pptLowerLeft);

// The bottom part of the image: the first (int)(h x height) rows, in each the first
// (int)(w x width) pixels, the fractions held to 0..1; clipped.
void G_IMAGE_PART_vPutNew(BITMAP *pDest, const IMAGE *pImage, const POINT *pptLowerLeft,
                          float fwidthPercent, float fHightPercent);

// The same for an image stored as plain 16-bit pixels (no runs), rows of s32Width pixels from
// the bottom up; the fractions are held to 0..1; clipped.
void G_IMAGE_PART_vPut(BITMAP *pDest, const IMAGE *pImage, const POINT *pptLowerLeft,
                       float fwidthPercent, float fHightPercent);
