// Creation and release of bitmaps and their pixel buffers.
//
// A buffer made here comes from the application allocator (core/h_memory.h); its start is
// aligned to 16 bytes and the allocator's own pointer is kept in the pointer-sized slot just
// before the aligned start, so that release can find it. Only bitmaps whose buffer was made
// here (or whose pBuffer is NULL) may be released with the free functions below.
#pragma once

#include "graphics/g_bitmap.h"

// Fills *pBitmap (a new header from the allocator when pBitmap is NULL) for a u32Width x
// u32Height bitmap: sizes and full-screen sizes set, both clip rectangles full, stride = width
// rounded up to even, buffer rows = height rounded up to even. Uses pu32Buffer as the pixel
// memory when it is not NULL, else allocates it (pBuffer NULL when that fails or the buffer is
// too large for the allocator). Returns the header, NULL when no header could be had.
BITMAP *G_BUFFERS_pCreateBitmap(U32 u32Width, U32 u32Height, BITMAP *pBitmap, U32 *pu32Buffer);

// A new header and an 800 x 480 pixel buffer.
BITMAP *G_BUFFERS_pCreateFullScreenBitmap(void);

// A new header describing an 800 x 480 bitmap; pBuffer is NULL for the caller to set.
BITMAP *G_BUFFERS_pCreateFullScreenBitmapHeader(void);

// Releases the pixel buffer (when pBuffer is not NULL), then the header.
void G_BUFFERS_vFreeBitmap(BITMAP *pBitmap);
void G_BUFFERS_vFreeFullScreenBitmap(BITMAP *pBitmap);

// Releases the header only.
void G_BUFFERS_vFreeFullScreenBitmapHeader(BITMAP *pBitmap);
