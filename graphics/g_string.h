// Strings in bitmap fonts: the most used drawing calls of the unit.
#pragma once

#include "graphics/g_fonts.h"

// Draws a NUL-terminated 8-bit string with the start of its baseline at *pAnchor and moves
// pAnchor->x past it (to where the next text would start). Characters advance by their glyph
// widths only. A NULL string draws nothing and leaves the anchor alone.
void G_STRING_vPut(BITMAP *pDest, COLOR colorFont, POINT *pAnchor, const FONT_DEF *pFont,
                   const char *pString);

// Sum of G_FONTS_u32GetWidth over the characters; 0 for a NULL or empty string.
U32 G_STRING_u32GetWidth(const FONT_DEF *pFont, const char *pString);

// The font's line height (G_FONTS_u32GetHeight).
U32 G_STRING_u32GetHeight(const FONT_DEF *pFont);
