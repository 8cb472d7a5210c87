// Single-pixel operations.
#include "graphics/g_pixel.h"

namespace {

// Buffer index of logical (nX, nY); the caller has checked the clip rectangle.
inline size_t nLogicalIndex(const BITMAP *pBitmap, PIXEL nX, PIXEL nY) {
    const size_t row = static_cast<size_t>(pBitmap->pixels_high_full_screen - 1 - nY);
    return row * pBitmap->__u32PixelWidthOfBuffer + static_cast<size_t>(nX);
}

// A bitmap whose buffer could not be allocated takes no pixels.
inline bool bInsideClip(const BITMAP *pBitmap, PIXEL nX, PIXEL nY) {
    return pBitmap->pBuffer != nullptr && nX >= pBitmap->s32ClipLeft && nX <= pBitmap->s32ClipRight && nY >= pBitmap->s32ClipBottom &&
           nY <= pBitmap->s32ClipTop;
}

inline bool bInsideBuffer(const BITMAP *pBitmap, PIXEL nX, PIXEL nY) {
    return pBitmap->pBuffer != nullptr && nX >= 0 && nY >= 0 &&
           static_cast<U32>(nX) < pBitmap->__u32PixelWidthOfBuffer &&
           static_cast<U32>(nY) < pBitmap->__u32PixelHeightOfBuffer;
}

}  // namespace

void G_PIXEL_vPut(BITMAP *pDest, PIXEL nX, PIXEL nY, COLOR color) {
    if (!bInsideClip(pDest, nX, nY)) return;
    G_BITMAP_pu16Pixels(pDest)[nLogicalIndex(pDest, nX, nY)] = color;
}

void G_PIXEL_vPutAlpha(BITMAP *pDest, PIXEL nX, PIXEL nY, COLOR color, U8 u8Alpha) {
    if (!bInsideClip(pDest, nX, nY)) return;
    U16 &pixel = G_BITMAP_pu16Pixels(pDest)[nLogicalIndex(pDest, nX, nY)];
    pixel = (u8Alpha == 0) ? color : G_PIXEL_colorBlend(color, pixel, u8Alpha);
}

void G_PIXEL_vPutDirect(BITMAP *pDest, PIXEL nX, PIXEL nY, COLOR color) {
    if (!bInsideBuffer(pDest, nX, nY)) return;
    G_BITMAP_pu16Pixels(pDest)[static_cast<size_t>(nY) * pDest->__u32PixelWidthOfBuffer + static_cast<size_t>(nX)] =
        color;
}

COLOR G_PIXEL_colorGetPhysicalPixel(const BITMAP *pSrc, PIXEL nX, PIXEL nY) {
    if (!bInsideBuffer(pSrc, nX, nY)) return 0;
    return G_BITMAP_pu16Pixels(pSrc)[static_cast<size_t>(nY) * pSrc->__u32PixelWidthOfBuffer + static_cast<size_t>(nX)];
}
