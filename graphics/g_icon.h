// Icons: small 16-colour pictures (menu symbols, waypoint and vessel symbols, status marks)
// whose 4-bit pixels index the icon palette, and icon records that hold an image.
//
// Rows of kinds 0 to 4 run from the top row of the icon to the bottom row; mask nibble 15 (or
// the transparent index of kinds 2 and 4) leaves the pixel alone. Icon coordinates have x to the
// right and y upwards from the icon's lower-left pixel.
//
// The icon records of the unit are generated at build time from the pixel art under assets/
// (graphics/g_icon_data.h).
#pragma once

#include "graphics/g_bitmap.h"
#include "graphics/g_image.h"
#include "graphics/g_image32.h"

typedef enum {
    // pBitmap: a BITMAP whose buffer holds eight 4-bit pixels to a 32-bit word, the first in the
    // word's most significant nibble; pixel (x, row) is in word (x + row x stride) / 8. pMask:
    // NULL or a BITMAP of the same layout.
    ICON_PADDED_BITMAPS = 0,
    // pBitmap: bytes of nibbles, high nibble first, one continuous stream across rows. pMask:
    // NULL or a nibble stream of the same layout.
    ICON_UNPADDED_BUFFERS = 1,
    // pBitmap: nibble stream as kind 1. pMask: its first byte is the transparent colour index;
    // without it nothing is drawn.
    ICON_TRANSPARENT_COLOR = 2,
    // pBitmap: nibble run-length stream (core/u_rle.h) of the colour nibbles. pMask: NULL or a
    // nibble run-length stream of mask nibbles.
    ICON_RLE_BUFFERS = 3,
    // pBitmap: nibble run-length stream of colour nibbles. pMask: its first byte is the
    // transparent colour index; without it nothing is drawn.
    ICON_RLE_TRANSPARENT_COLOR = 4,
    // The record holds an image: with both sides at least 60 pixels an IMAGE (16-bit
    // run-length), otherwise an IMAGE32.
    ICON_PNG_IMAGE32 = 5,
} ICON_COMPRESSION;

typedef struct tag_ICON {
    const void *pBitmap;
    const void *pMask;
    S32 nWidth;
    S32 nHeight;
    ICON_COMPRESSION eCompression;
} ICON;

typedef enum {
    G_ICON_ROTATE_0 = 0,
    G_ICON_ROTATE_90 = 1,
    G_ICON_ROTATE_180 = 2,
    G_ICON_ROTATE_270 = 3,
} G_ICON_ROTATION;

// The per-pixel writer of the icon decoder: (bitmap, anchor, icon x, icon y, colour, extra).
typedef void (*G_ICON_PUT_PIXEL_FUNCTION)(BITMAP *pDest, const POINT *pptAnchor, S32 nX, S32 nY,
                                          COLOR color, void *vpOther);

// nWidth and nHeight; 0 for NULL.
U32 G_ICON_u32GetWidth(const ICON *pIcon);
U32 G_ICON_u32GetHeight(const ICON *pIcon);

// Sets the icon palette: 16 colours, kept by address (the platform points it into the colour
// table at entry 80, so palette changes recolour every icon). NULL restores the built-in
// palette of those 16 entries' initial colours.
void G_ICON_vSetIconPalette(const COLOR *pcolorTable);

// Draws the icon with its lower-left pixel at the point. Kind 5 goes to G_IMAGE_vPut (both
// sides at least 60) or G_IMAGE32_vPutOld.
void G_ICON_vPut(BITMAP *pDest, const ICON *pIcon, const POINT *pptLowerLeft);

// Draws the icon turned about the anchor (where its lower-left pixel goes before turning):
// icon pixel (x, y) lands at rotation 0: (ax + x, ay + y); 90: (ax + y, ay - x);
// 180: (ax - x, ay - y); 270: (ax - y, ay + x), so 90 is a quarter turn clockwise on the
// screen. Kind 5 icons are not drawn.
void G_ICON_vPutRotated(BITMAP *pDest, const ICON *pIcon, const POINT *pptAnchor,
                        G_ICON_ROTATION eRotation);

// Kind 5: G_IMAGE32_vPutRotatedOld with the same arguments. Other kinds: the nearest quarter
// turn, (int)((angle x 57.29577951471995 + 45) x 0.011111111111111112), 1 = rotation 90,
// 2 = 180, 3 = 270, anything else rotation 0; the rotate centre is not used for those.
void G_ICON_vPutRotatedAngle(BITMAP *pDest, const ICON *pIcon, const POINT *pptAnchor,
                             const POINT *pptRotateCenter, double dRotateAngle);

// Decodes an icon of kind 0 to 4 pixel by pixel into the writer, top row first, left to right;
// each visible pixel's colour is palette entry [nibble]. A NULL icon or another kind draws
// nothing.
void G_ICON_vDecompressAndPutIndirect(BITMAP *pDest, const ICON *pIcon, const POINT *pptAnchor,
                                      G_ICON_PUT_PIXEL_FUNCTION pPutPixel, void *vpOther);
