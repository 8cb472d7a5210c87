// Bitmap fonts: one character at a time.
#include "graphics/g_fonts.h"

#include "core/error.h"
#include "core/u_reset.h"
#include "graphics/g_box.h"
#include "graphics/g_pixel.h"

void G_FONTS_vPut(BITMAP *pDest, COLOR colorFont, const POINT *pAnchor, const FONT_DEF *pFont,
                  BYTE ucCharacter) {
    if (pAnchor == nullptr || pFont == nullptr) {
        ERROR_error(__FILE__, __LINE__, "G_FONTS_vPut received bad pointer");
        U_RESET_vReset(FALSE, FALSE);
    }
    if (pFont->ppCharDesc == nullptr) {
        G_BOX_vDrawFilled(pDest, colorFont, pAnchor, 6, 6);
        return;
    }
    const CHAR_DESC *pChar = pFont->ppCharDesc[ucCharacter];
    if (pChar == nullptr) {
        const U32 u32Side = pFont->u32Height > 0 ? pFont->u32Height - 1 : 0;
        G_BOX_vDrawFilled(pDest, colorFont, pAnchor, u32Side, u32Side);
        return;
    }
    const U32 u32BytesPerRow = (pChar->u32Width + 7) / 8;
    // Row k lands on y = anchor.y + height - 1 - descender - k.
    const S64 s64TopY = static_cast<S64>(pAnchor->y) + pFont->u32Height - 1 - pFont->u32Descender;
    const U8 *pu8Row = pChar->pBuffer;
    for (U32 k = 0; k < pFont->u32Height; ++k, pu8Row += u32BytesPerRow) {
        const S64 s64Y = s64TopY - k;
        if (s64Y < pDest->s32ClipBottom || s64Y > pDest->s32ClipTop) continue;
        for (U32 b = 0; b < u32BytesPerRow; ++b) {
            // Bits from the most significant down, only while ink is left in the byte.
            U32 u32Bits = pu8Row[b];
            for (U32 bit = 0; u32Bits != 0; ++bit, u32Bits = (u32Bits << 1) & 0xFFu) {
                if (u32Bits & 0x80u) {
                    const S64 s64X = static_cast<S64>(pAnchor->x) + b * 8 + bit;
                    if (s64X >= pDest->s32ClipLeft && s64X <= pDest->s32ClipRight)
                        G_PIXEL_vPut(pDest, static_cast<PIXEL>(s64X), static_cast<PIXEL>(s64Y), colorFont);
                }
            }
        }
    }
}

U32 G_FONTS_u32GetWidth(const FONT_DEF *pFont, BYTE ucCharacter) {
    if (pFont == nullptr) return 0;
    if (pFont->ppCharDesc == nullptr) return 6;
    const CHAR_DESC *pChar = pFont->ppCharDesc[ucCharacter];
    return pChar == nullptr ? pFont->u32Height : pChar->u32Width;
}

U32 G_FONTS_u32GetHeight(const FONT_DEF *pFont) { return pFont == nullptr ? 0 : pFont->u32Height; }
U32 G_FONTS_u32GetAscenderHeight(const FONT_DEF *pFont) { return pFont == nullptr ? 0 : pFont->u32Ascender; }
U32 G_FONTS_u32GetDescenderHeight(const FONT_DEF *pFont) { return pFont == nullptr ? 0 : pFont->u32Descender; }
U32 G_FONTS_u32GetMaxWidth(const FONT_DEF *pFont) { return pFont == nullptr ? 0 : pFont->u32MaxWidth; }
U32 G_FONTS_u32GetInterCharSpacing(const FONT_DEF *pFont) {
    return pFont == nullptr ? 0 : pFont->u32InterCharSpacing;
}
U32 G_FONTS_u32GetCoreHeight(const FONT_DEF *pFont) {
    return pFont == nullptr ? 0 : pFont->u32Height - pFont->u32Ascender - pFont->u32Descender;
}
