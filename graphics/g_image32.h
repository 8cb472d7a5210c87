// 32-bit RGBA images with alpha: gauge faces, pointers and fills of the instrument views.
//
// Data: rows from the bottom row up, entries of 4 bytes R, G, B, A. An entry with R = 90 and
// A = 0 is a run: the previous entry of the row repeated G + 256 x B more times (after a
// transparent entry the run leaves its pixels alone; a run stops at the row's end; at the start
// of a row the previous entry is transparent). Any other entry is one pixel: A = 0 transparent,
// A = 255 opaque, anything between blended over the pixel already there. The rotated
// operations read the data as a plain array of s32Width x s32Height entries instead (no runs).
//
// Every operation clips to the destination's clip rectangle.
#pragma once

#include "graphics/g_bitmap.h"

typedef struct tag_IMAGE32 {
    const U8 *data;
    const void *mask;  // not read by the drawing operations
    S32 s32Width;
    S32 s32Height;
    U32 eCompression;  // not consulted
} IMAGE32;

struct tag_ICON;

// The rectangle that the direct buffer writes of the image and TrueType drawing may reach: the
// clip rectangle held inside the pixel buffer (logical, inclusive; empty when s32Right <
// s32Left or s32Top < s32Bottom).
typedef struct {
    PIXEL s32Left, s32Bottom, s32Right, s32Top;
} G_CLIP_BOX;

G_CLIP_BOX G_IMAGE32_sClipBox(const BITMAP *pDest);

inline bool G_IMAGE32_bInClipBox(const G_CLIP_BOX &box, S64 x, S64 y) {
    return x >= box.s32Left && x <= box.s32Right && y >= box.s32Bottom && y <= box.s32Top;
}

// The pixel at logical (x, y) of a point inside the clip box.
inline U16 *G_IMAGE32_pu16PixelAt(const BITMAP *pDest, PIXEL x, PIXEL y) {
    const size_t row = static_cast<size_t>(pDest->pixels_high_full_screen - 1 - y);
    return G_BITMAP_pu16Pixels(pDest) + row * pDest->__u32PixelWidthOfBuffer + static_cast<size_t>(x);
}

// Draws the image with its lower-left pixel at the point; blended channels are
// (A x c + (255 - A) x o) >> 8.
void G_IMAGE32_vPut(BITMAP *pDest, const IMAGE32 *pImage32, const POINT *pptLowerLeft);

// The same for an IMAGE32 held in an ICON record; blended channels are
// (A x c + (255 - A) x o) / 255.
void G_IMAGE32_vPutOld(BITMAP *pDest, const struct tag_ICON *pIcon, const POINT *pptLowerLeft);

// The bottom part of the image: the first (int)(h x height) rows, in each the first
// (int)(w x width) pixels, the fractions held to 0..1; blended with / 255.
void G_IMAGE32_PART_vPutNew(BITMAP *pDest, const IMAGE32 *pImage32, const POINT *pptLowerLeft,
                            float fwidthPercent, float fHightPercent);

// The part of the image on one side of the line through pptCenter (destination coordinates)
// at u32RotatedAngle degrees, with t = tan(angle): for angles 1 to 180 the pixels with
// x < cx and y < cy + (x - cx) / t, for other angles those with x <= cx or
// y >= cy + (x - cx) / t; blended with / 255.
void G_IMAGE32_PART_vPut(BITMAP *pDest, const IMAGE32 *pImage32, const POINT *pptLowerLeft,
                         const POINT *pptCenter, U32 u32RotatedAngle);

// Draws a plain-array image turned counter-clockwise by dRotateAngle (radians) about image
// point pptRotateCenter (y up from the bottom row), which lands on pptAnchor; bilinear
// filtering in 16.16 fixed point.
void G_IMAGE32_vPutRotated(BITMAP *pDest, const IMAGE32 *pImage32, const POINT *pptAnchor,
                           const POINT *pptRotateCenter, double dRotateAngle);

// The same for a plain-array IMAGE32 held in an ICON record.
void G_IMAGE32_vPutRotatedOld(BITMAP *pDest, const struct tag_ICON *pIcon, const POINT *pptAnchor,
                              const POINT *pptRotateCenter, double dRotateAngle);

// Draws the image only inside the angular sector from fStartAngle to fEndAngle (degrees) about
// archor (destination coordinates), the filled arc of a gauge. Angles are measured from the
// direction pointing left of the centre; with direction 1 they grow downwards first (0 left,
// 90 bottom, 180 right, 270 top), with -1 the picture is mirrored top to bottom. u32Radius
// places the start and end points that define the sector's edges. Blended with >> 8.
void G_IMAGE32_vPutCondition(BITMAP *pDest, const IMAGE32 *pImage32, const POINT *pptLowerLeft,
                             U32 u32Radius, float fStartAngle, float fEndAngle, POINT archor,
                             S32 direction);
