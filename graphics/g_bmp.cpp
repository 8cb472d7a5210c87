// Whole-bitmap operations: fill, row copy and rectangle copies.
#include "graphics/g_bmp.h"

#include <algorithm>
#include <cstring>

#include "LSVC/l_log.h"
#include "graphics/g_pixel.h"

namespace {

// Pixels in the buffer of a bitmap (stride x buffer rows).
inline S64 nBufferPixels(const BITMAP *pBitmap) {
    return static_cast<S64>(pBitmap->__u32PixelWidthOfBuffer) * pBitmap->__u32PixelHeightOfBuffer;
}

}  // namespace

void G_BMP_vSet(BITMAP *pDest, COLOR color) {
    if (pDest == nullptr || pDest->pBuffer == nullptr) return;
    // Whole rows of an even number of pixels: the compiler turns this into wide stores.
    std::fill_n(G_BITMAP_pu16Pixels(pDest), static_cast<size_t>(nBufferPixels(pDest)), color);
}

void G_BMP_vCopyRegion(const BITMAP *pbitmapSource, BITMAP *pbitmapDestination, PIXEL pixSource,
                       PIXEL pixDestination, U32 u32Length) {
    if (u32Length == 0 || pbitmapSource->pBuffer == nullptr || pbitmapDestination->pBuffer == nullptr) return;
    const S32 nSourceRows = pbitmapSource->pixels_high_full_screen;
    if (nSourceRows > G_SCREEN_HEIGHT) log_me("WOW %d %d", nSourceRows, G_SCREEN_HEIGHT);
    // As many rows as both bitmaps have: a taller source must not run past the destination.
    const S32 nRows = std::min(nSourceRows, pbitmapDestination->pixels_high_full_screen);

    const U16 *pu16Source = G_BITMAP_pu16Pixels(pbitmapSource);
    U16 *pu16Destination = G_BITMAP_pu16Pixels(pbitmapDestination);
    const S64 nSourceEnd = nBufferPixels(pbitmapSource);
    const S64 nDestinationEnd = nBufferPixels(pbitmapDestination);
    S64 s = pixSource;
    S64 d = pixDestination;
    for (S32 row = 0; row < nRows; ++row) {
        if (s < 0 || d < 0 || s + u32Length > nSourceEnd || d + u32Length > nDestinationEnd) break;
        std::memmove(pu16Destination + d, pu16Source + s, static_cast<size_t>(u32Length) * sizeof(U16));
        s += pbitmapSource->__u32PixelWidthOfBuffer;
        d += pbitmapDestination->__u32PixelWidthOfBuffer;
    }
}

void G_BMP_vPlaceLogicalOnLogical(BITMAP *pDestBitmap, POINT pLogicalDest, const BITMAP *pSrcBitmap,
                                  POINT pLogicalSrc, U32 u32Width, U32 u32Height) {
    if (pDestBitmap->pBuffer == nullptr || pSrcBitmap->pBuffer == nullptr) return;
    // Offsets into the rectangle (0 .. width-1, 0 .. height-1) that lie inside both bitmaps.
    const S64 sx = pLogicalSrc.x, sy = pLogicalSrc.y, dx = pLogicalDest.x, dy = pLogicalDest.y;
    const S64 x0 = std::max<S64>({0, -sx, -dx});
    const S64 x1 = std::min<S64>({u32Width, pSrcBitmap->pixels_wide_full_screen - sx,
                                  pDestBitmap->pixels_wide_full_screen - dx});
    const S64 y0 = std::max<S64>({0, -sy, -dy});
    const S64 y1 = std::min<S64>({u32Height, pSrcBitmap->pixels_high_full_screen - sy,
                                  pDestBitmap->pixels_high_full_screen - dy});
    if (x0 >= x1 || y0 >= y1) return;

    const U16 *pu16Source = G_BITMAP_pu16Pixels(pSrcBitmap);
    U16 *pu16Destination = G_BITMAP_pu16Pixels(pDestBitmap);
    const size_t nBytes = static_cast<size_t>(x1 - x0) * sizeof(U16);
    // From the rectangle's top row down the buffer, one row per step.
    for (S64 k = y1 - 1; k >= y0; --k) {
        const S64 srcRow = pSrcBitmap->pixels_high_full_screen - 1 - (sy + k);
        const S64 dstRow = pDestBitmap->pixels_high_full_screen - 1 - (dy + k);
        std::memmove(pu16Destination + dstRow * pDestBitmap->__u32PixelWidthOfBuffer + dx + x0,
                     pu16Source + srcRow * pSrcBitmap->__u32PixelWidthOfBuffer + sx + x0, nBytes);
    }
}

void G_BMP_vCopyPhysicalToLogical(BITMAP *pDestBitmap, POINT pLogicalDest, const BITMAP *pSrcBitmap,
                                  POINT pSrc, U32 u32Width, U32 u32Height, COLOR colorTransparency) {
    if (pSrcBitmap->pBuffer == nullptr || pDestBitmap->pBuffer == nullptr) return;
    // Source columns and rows of the block that lie inside the source buffer.
    const S64 c0 = std::max<S64>(0, -static_cast<S64>(pSrc.x));
    const S64 c1 = std::min<S64>(u32Width, static_cast<S64>(pSrcBitmap->__u32PixelWidthOfBuffer) - pSrc.x);
    const S64 r0 = std::max<S64>(0, -static_cast<S64>(pSrc.y));
    const S64 r1 = std::min<S64>(u32Height, static_cast<S64>(pSrcBitmap->__u32PixelHeightOfBuffer) - pSrc.y);
    const bool bAllOpaque = (colorTransparency == G_BMP_NO_TRANSPARENCY);
    const U16 *pu16Source = G_BITMAP_pu16Pixels(pSrcBitmap);
    for (S64 r = r0; r < r1; ++r) {
        // Source row r of the block (from its top) is logical row height-1-r above the anchor.
        const S64 y = static_cast<S64>(pLogicalDest.y) + (static_cast<S64>(u32Height) - 1 - r);
        if (y < pDestBitmap->s32ClipBottom || y > pDestBitmap->s32ClipTop) continue;
        const U16 *pu16Row = pu16Source + (pSrc.y + r) * static_cast<S64>(pSrcBitmap->__u32PixelWidthOfBuffer) + pSrc.x;
        for (S64 c = c0; c < c1; ++c) {
            const COLOR color = pu16Row[c];
            if (!bAllOpaque && color == colorTransparency) continue;
            const S64 x = static_cast<S64>(pLogicalDest.x) + c;
            if (x < pDestBitmap->s32ClipLeft || x > pDestBitmap->s32ClipRight) continue;
            G_PIXEL_vPut(pDestBitmap, static_cast<PIXEL>(x), static_cast<PIXEL>(y), color);
        }
    }
}
