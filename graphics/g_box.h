// Rectangles: outline and filled, square or with rounded corners, plain or alpha-blended.
// pAnchor is the lower-left corner; the right edge is x + u32Width - 1, the top edge
// y + u32Height - 1. u32Radius (at least 1) is the corner radius of the rounded forms.
// u8Alpha is the weight of the pixel already there (0 = opaque).
#pragma once

#include "graphics/g_bitmap.h"

void G_BOX_vDraw(BITMAP *pDest, COLOR color, const POINT *pAnchor, U32 u32Width, U32 u32Height);
void G_BOX_vDrawFilled(BITMAP *pDest, COLOR color, const POINT *pAnchor, U32 u32Width, U32 u32Height);
void G_BOX_vDrawAlpha(BITMAP *pDest, COLOR color, const POINT *pAnchor, U32 u32Width, U32 u32Height,
                      U8 u8Alpha);
void G_BOX_vDrawFilledAlpha(BITMAP *pDest, COLOR color, const POINT *pAnchor, U32 u32Width,
                            U32 u32Height, U8 u8Alpha);

void G_BOX_vDrawRounded(BITMAP *pDest, COLOR color, const POINT *pAnchor, U32 u32Width, U32 u32Height,
                        U32 u32Radius);
void G_BOX_vDrawRoundedFilled(BITMAP *pDest, COLOR color, const POINT *pAnchor, U32 u32Width,
                              U32 u32Height, U32 u32Radius);
void G_BOX_vDrawRoundedAlpha(BITMAP *pDest, COLOR color, const POINT *pAnchor, U32 u32Width,
                             U32 u32Height, U32 u32Radius, U8 u8Alpha);
// Covers the pixels of G_BOX_vDrawRoundedFilled, each blended exactly once.
void G_BOX_vDrawRoundedFilledAlpha(BITMAP *pDest, COLOR color, const POINT *pAnchor, U32 u32Width,
                                   U32 u32Height, U32 u32Radius, U8 u8Alpha);
