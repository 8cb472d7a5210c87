// Bitmap fonts: fixed tables of one-bit glyphs indexed by the 8-bit character code.
//
// A glyph is u32Height rows of its font, top row first; each row takes (u32Width + 7) / 8
// bytes, the most significant bit of a byte is the leftmost pixel, a 1 bit is ink and a 0 bit
// is left untouched; rows follow each other without gaps. A character is drawn with the start
// of its baseline at the anchor: glyph row k lands on y = anchor.y + u32Height - 1 -
// u32Descender - k, so the descender rows fall below the anchor.
//
// The fonts themselves (graphics/g_fonts.def) are generated at build time.
#pragma once

#include "graphics/g_bitmap.h"

// One glyph: its rows and its advance width in pixels.
typedef struct tag_CHAR_DESC {
    const U8 *pBuffer;
    U32 u32Width;
} CHAR_DESC;

// A font: a bitmap font's glyph table (256 entries, NULL for a code the font lacks), or the
// built-in TrueType face (pu8TTFdata, with the face's length in u32MaxWidth and the other
// fields 0).
typedef struct tag_FONT_DEF {
    union {
        const CHAR_DESC *const *ppCharDesc;
        const U8 *pu8TTFdata;
    };
    U32 u32Height;            // line height in pixels
    U32 u32Ascender;          // rows above the core (accents of capitals)
    U32 u32Descender;         // rows below the baseline
    U32 u32MaxWidth;          // widest glyph (informative)
    U32 u32InterCharSpacing;  // informative: the glyph widths already hold the spacing
} FONT_DEF;

// The constant fonts and the constant pointers through which screens reach them.
#define G_FONT(name, h, asc, desc, maxw, sp, coverage, nominal) \
    extern const FONT_DEF name##_font_def;                     \
    extern const FONT_DEF *const name##_font_def_ptr;
#include "graphics/g_fonts.def"
#undef G_FONT

// The two text fonts of the current font set (graphics/u_fonts.h selects them); screens draw
// ordinary text through them.
extern const FONT_DEF *std_16x17_font_def_ptr;
extern const FONT_DEF *std_11x14_font_def_ptr;

// Draws one character with the start of its baseline at pAnchor; ink pixels go through
// G_PIXEL_vPut (clipped), background pixels are never touched. A font without a glyph table
// draws a filled 6 x 6 box, a character without a glyph a filled (u32Height - 1) square, both
// with their lower-left corner at the anchor. A NULL anchor or font is a fatal error.
void G_FONTS_vPut(BITMAP *pDest, COLOR colorFont, const POINT *pAnchor, const FONT_DEF *pFont,
                  BYTE ucCharacter);

// The glyph's advance width; 6 for a font without a glyph table; the font's u32Height for a
// missing glyph; 0 for a NULL font.
U32 G_FONTS_u32GetWidth(const FONT_DEF *pFont, BYTE ucCharacter);

// The field of that name; 0 for a NULL font.
U32 G_FONTS_u32GetHeight(const FONT_DEF *pFont);
U32 G_FONTS_u32GetAscenderHeight(const FONT_DEF *pFont);
U32 G_FONTS_u32GetDescenderHeight(const FONT_DEF *pFont);
U32 G_FONTS_u32GetMaxWidth(const FONT_DEF *pFont);
U32 G_FONTS_u32GetInterCharSpacing(const FONT_DEF *pFont);
// u32Height - u32Ascender - u32Descender; 0 for a NULL font.
U32 G_FONTS_u32GetCoreHeight(const FONT_DEF *pFont);
