// Strings in bitmap fonts.
#include "graphics/g_string.h"

void G_STRING_vPut(BITMAP *pDest, COLOR colorFont, POINT *pAnchor, const FONT_DEF *pFont,
                   const char *pString) {
    if (pString == nullptr) return;
    for (const char *pc = pString; *pc != '\0'; ++pc) {
        const BYTE ucCharacter = static_cast<BYTE>(*pc);
        G_FONTS_vPut(pDest, colorFont, pAnchor, pFont, ucCharacter);
        pAnchor->x = static_cast<PIXEL>(pAnchor->x + static_cast<S64>(G_FONTS_u32GetWidth(pFont, ucCharacter)));
    }
}

U32 G_STRING_u32GetWidth(const FONT_DEF *pFont, const char *pString) {
    if (pString == nullptr) return 0;
    U32 u32Width = 0;
    for (const char *pc = pString; *pc != '\0'; ++pc) u32Width += G_FONTS_u32GetWidth(pFont, static_cast<BYTE>(*pc));
    return u32Width;
}

U32 G_STRING_u32GetHeight(const FONT_DEF *pFont) { return G_FONTS_u32GetHeight(pFont); }
