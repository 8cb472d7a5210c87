// The drawing surface shared by every drawing operation: 16-bit RGB565 pixels described by a
// BITMAP, integer points and colours.
//
// Coordinates: logical x grows to the right from 0 at the left edge, logical y grows upwards
// from 0 at the bottom edge. Logical (x, y) is buffer pixel
//     (pixels_high_full_screen - 1 - y) * __u32PixelWidthOfBuffer + x
// of pBuffer read as 16-bit values. Physical coordinates (only where an operation says so)
// address the buffer directly, row 0 at the top. The clip rectangle is logical and inclusive on
// all four sides (s32ClipTop >= s32ClipBottom). Shapes given by a point, a width and a height
// have the point as their lower-left corner.
#pragma once

#include "common/pelmor_types.h"

// RGB565: red in bits 15-11, green in 10-5, blue in 4-0.
typedef U16 COLOR;

// A signed pixel coordinate.
typedef S32 PIXEL;

typedef struct tag_POINT {
    PIXEL x;
    PIXEL y;
} POINT;

typedef struct tag_BITMAP {
    U32 *pBuffer;                 // 16-bit pixels, row after row, physical row 0 first; 4-byte aligned
    S32 pixels_wide;              // logical width
    S32 pixels_high;              // logical height
    PIXEL s32ClipLeft;            // working clip rectangle, inclusive
    PIXEL s32ClipTop;             //   the larger y
    PIXEL s32ClipRight;
    PIXEL s32ClipBottom;          //   the smaller y
    S32 pixels_wide_full_screen;  // width of the whole bitmap
    S32 pixels_high_full_screen;  // height of the whole bitmap (turns logical y into a row)
    PIXEL s32ClipLeft_full_screen;  // clip rectangle of the whole bitmap
    PIXEL s32ClipTop_full_screen;
    PIXEL s32ClipRight_full_screen;
    PIXEL s32ClipBottom_full_screen;
    U32 __u32PixelWidthOfBuffer;   // row stride in pixels (width rounded up to even)
    U32 __u32PixelHeightOfBuffer;  // rows in pBuffer (height rounded up to even)
} BITMAP;

// The screen.
constexpr S32 G_SCREEN_WIDTH = 800;
constexpr S32 G_SCREEN_HEIGHT = 480;

// The 16-bit pixel view of a bitmap's buffer.
inline U16 *G_BITMAP_pu16Pixels(const BITMAP *pBitmap) {
    return reinterpret_cast<U16 *>(pBitmap->pBuffer);
}
