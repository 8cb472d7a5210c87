// 16-colour icons, decoded pixel by pixel straight from their constant storage.
#include "graphics/g_icon.h"

#include <atomic>
#include <cmath>

#include "core/u_rle.h"
#include "graphics/g_pixel.h"

namespace {

// The initial colours of colour-table entries 80 to 95, until the platform points the palette
// into the table.
constexpr COLOR s_acBuiltInPalette[16] = {0x0000, 0x424A, 0x8C94, 0xB5B4, 0xFFFF, 0xF800, 0xFC80, 0xFEC0,
                                          0xFFEA, 0x0360, 0x07E0, 0x000A, 0x2254, 0x037F, 0x6C9F, 0x8EDF};
std::atomic<const COLOR *> s_pcolPalette{s_acBuiltInPalette};

constexpr U8 MASK_TRANSPARENT = 15;

void vPutClipped(BITMAP *pDest, S64 x, S64 y, COLOR color) {
    if (x < pDest->s32ClipLeft || x > pDest->s32ClipRight || y < pDest->s32ClipBottom || y > pDest->s32ClipTop) return;
    G_PIXEL_vPut(pDest, static_cast<PIXEL>(x), static_cast<PIXEL>(y), color);
}

void vPutRotate0(BITMAP *pDest, const POINT *pA, S32 nX, S32 nY, COLOR color, void *) {
    vPutClipped(pDest, static_cast<S64>(pA->x) + nX, static_cast<S64>(pA->y) + nY, color);
}
void vPutRotate90(BITMAP *pDest, const POINT *pA, S32 nX, S32 nY, COLOR color, void *) {
    vPutClipped(pDest, static_cast<S64>(pA->x) + nY, static_cast<S64>(pA->y) - nX, color);
}
void vPutRotate180(BITMAP *pDest, const POINT *pA, S32 nX, S32 nY, COLOR color, void *) {
    vPutClipped(pDest, static_cast<S64>(pA->x) - nX, static_cast<S64>(pA->y) - nY, color);
}
void vPutRotate270(BITMAP *pDest, const POINT *pA, S32 nX, S32 nY, COLOR color, void *) {
    vPutClipped(pDest, static_cast<S64>(pA->x) - nY, static_cast<S64>(pA->y) + nX, color);
}

constexpr G_ICON_PUT_PIXEL_FUNCTION s_apWriters[4] = {vPutRotate0, vPutRotate90, vPutRotate180, vPutRotate270};

// Nibble i of a stream of bytes, high half first.
U8 u8StreamNibble(const U8 *pu8, U64 i) { return (pu8[i / 2] >> ((i % 2) ? 0 : 4)) & 0x0F; }

// Nibble i of a padded bitmap's buffer: eight to a 32-bit word, the first in the top nibble.
U8 u8WordNibble(const BITMAP *pBitmap, U64 x, U64 row) {
    const U64 i = x + row * pBitmap->__u32PixelWidthOfBuffer;
    return (pBitmap->pBuffer[i / 8] >> (28 - 4 * (i % 8))) & 0x0F;
}

}  // namespace

U32 G_ICON_u32GetWidth(const ICON *pIcon) { return pIcon == nullptr ? 0 : static_cast<U32>(pIcon->nWidth); }
U32 G_ICON_u32GetHeight(const ICON *pIcon) { return pIcon == nullptr ? 0 : static_cast<U32>(pIcon->nHeight); }

void G_ICON_vSetIconPalette(const COLOR *pcolorTable) {
    s_pcolPalette.store(pcolorTable != nullptr ? pcolorTable : s_acBuiltInPalette);
}

void G_ICON_vDecompressAndPutIndirect(BITMAP *pDest, const ICON *pIcon, const POINT *pptAnchor,
                                      G_ICON_PUT_PIXEL_FUNCTION pPutPixel, void *vpOther) {
    if (pIcon == nullptr || pPutPixel == nullptr || pIcon->pBitmap == nullptr) return;
    const S32 w = pIcon->nWidth, h = pIcon->nHeight;
    if (w <= 0 || h <= 0) return;
    const COLOR *palette = s_pcolPalette.load();
    const U8 *pu8Colour = static_cast<const U8 *>(pIcon->pBitmap);
    const U8 *pu8Mask = static_cast<const U8 *>(pIcon->pMask);
    // Visits every pixel top row first; nibble() gives (colour, visible) of the next pixel.
    auto visit = [&](auto &&nibble) {
        for (S32 row = 0; row < h; ++row) {
            for (S32 x = 0; x < w; ++x) {
                U8 u8Colour;
                if (nibble(static_cast<U64>(x), static_cast<U64>(row), u8Colour))
                    pPutPixel(pDest, pptAnchor, x, h - 1 - row, palette[u8Colour], vpOther);
            }
        }
    };
    switch (pIcon->eCompression) {
        case ICON_PADDED_BITMAPS: {
            const BITMAP *pColour = static_cast<const BITMAP *>(pIcon->pBitmap);
            const BITMAP *pMask = static_cast<const BITMAP *>(pIcon->pMask);
            if (pColour->pBuffer == nullptr || (pMask != nullptr && pMask->pBuffer == nullptr)) return;
            visit([&](U64 x, U64 row, U8 &c) {
                c = u8WordNibble(pColour, x, row);
                return pMask == nullptr || u8WordNibble(pMask, x, row) != MASK_TRANSPARENT;
            });
            break;
        }
        case ICON_UNPADDED_BUFFERS:
            visit([&](U64 x, U64 row, U8 &c) {
                const U64 i = x + row * static_cast<U64>(w);
                c = u8StreamNibble(pu8Colour, i);
                return pu8Mask == nullptr || u8StreamNibble(pu8Mask, i) != MASK_TRANSPARENT;
            });
            break;
        case ICON_TRANSPARENT_COLOR: {
            if (pu8Mask == nullptr) return;
            const U8 u8Transparent = pu8Mask[0];
            visit([&](U64 x, U64 row, U8 &c) {
                c = u8StreamNibble(pu8Colour, x + row * static_cast<U64>(w));
                return c != u8Transparent;
            });
            break;
        }
        case ICON_RLE_BUFFERS: {
            NIBBLE_RLE_STATE colour, mask;
            U_RLE_NIBBLE_vInit(&colour, pu8Colour);
            if (pu8Mask != nullptr) U_RLE_NIBBLE_vInit(&mask, pu8Mask);
            visit([&](U64, U64, U8 &c) {
                c = U_RLE_NIBBLE_u8GetNext(&colour);
                return pu8Mask == nullptr || U_RLE_NIBBLE_u8GetNext(&mask) != MASK_TRANSPARENT;
            });
            break;
        }
        case ICON_RLE_TRANSPARENT_COLOR: {
            if (pu8Mask == nullptr) return;
            const U8 u8Transparent = pu8Mask[0];
            NIBBLE_RLE_STATE colour;
            U_RLE_NIBBLE_vInit(&colour, pu8Colour);
            visit([&](U64, U64, U8 &c) {
                c = U_RLE_NIBBLE_u8GetNext(&colour);
                return c != u8Transparent;
            });
            break;
        }
        default:
            break;
    }
}

void G_ICON_vPut(BITMAP *pDest, const ICON *pIcon, const POINT *pptLowerLeft) {
    if (pDest == nullptr || pIcon == nullptr || pptLowerLeft == nullptr) return;
    if (pIcon->eCompression != ICON_PNG_IMAGE32) {
        G_ICON_vDecompressAndPutIndirect(pDest, pIcon, pptLowerLeft, vPutRotate0, nullptr);
    } else if (pIcon->nWidth >= 60 && pIcon->nHeight >= 60) {
        const IMAGE image{static_cast<const U16 *>(pIcon->pBitmap), pIcon->pMask, pIcon->nWidth, pIcon->nHeight,
                          static_cast<U32>(pIcon->eCompression)};
        G_IMAGE_vPut(pDest, &image, pptLowerLeft);
    } else {
        G_IMAGE32_vPutOld(pDest, pIcon, pptLowerLeft);
    }
}

void G_ICON_vPutRotated(BITMAP *pDest, const ICON *pIcon, const POINT *pptAnchor, G_ICON_ROTATION eRotation) {
    if (pDest == nullptr || pIcon == nullptr || pptAnchor == nullptr || pIcon->eCompression == ICON_PNG_IMAGE32)
        return;
    const U32 u32Rotation = static_cast<U32>(eRotation);
    G_ICON_vDecompressAndPutIndirect(pDest, pIcon, pptAnchor, s_apWriters[u32Rotation < 4 ? u32Rotation : 0],
                                     nullptr);
}

void G_ICON_vPutRotatedAngle(BITMAP *pDest, const ICON *pIcon, const POINT *pptAnchor, const POINT *pptRotateCenter,
                             double dRotateAngle) {
    if (pDest == nullptr || pIcon == nullptr || pptAnchor == nullptr) return;
    if (pIcon->eCompression == ICON_PNG_IMAGE32) {
        // Only a 32-bit image turns; a record of 60 x 60 or more holds a 16-bit image, whose
        // data read as 32-bit entries would run past its end.
        if (pIcon->nWidth < 60 || pIcon->nHeight < 60)
            G_IMAGE32_vPutRotatedOld(pDest, pIcon, pptAnchor, pptRotateCenter, dRotateAngle);
        return;
    }
    const double dQuarter = (dRotateAngle * 57.29577951471995 + 45) * 0.011111111111111112;
    int nQuarter = 0;
    if (std::isfinite(dQuarter) && dQuarter > -2e9 && dQuarter < 2e9) nQuarter = static_cast<int>(dQuarter);
    const G_ICON_ROTATION eRotation =
        (nQuarter >= 1 && nQuarter <= 3) ? static_cast<G_ICON_ROTATION>(nQuarter) : G_ICON_ROTATE_0;
    G_ICON_vDecompressAndPutIndirect(pDest, pIcon, pptAnchor, s_apWriters[eRotation], nullptr);
}
