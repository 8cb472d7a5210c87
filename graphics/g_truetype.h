// TrueType text: the one built-in face, rendered through FreeType at any pixel height with
// anti-aliased edges, optionally rotated, outlined or with digits of equal width.
//
// The face is opened from memory; FreeType's cache manager (one face, 1024-byte budget) holds a
// character-map cache and a small-bitmap cache, and every (character, height) drawn so far keeps
// a copy of its coverage bitmap in a glyph list until G_TRUETYPE_vRemoveList (glyphs above
// 16 KB, of text some 110 pixels high, are drawn without being kept).
//
// Size rule: the pixel size used for a text height h is h * 60 / 44; a space advances by h / 2,
// every other character by its glyph width plus h / 64 + 1 (no left bearing, no kerning).
//
// Texts are NUL-terminated 8-bit strings in the code of the selected font set; u32FontStyle is
// accepted and ignored (there is one face). Every drawing call clips to the destination's clip
// rectangle. The calls may come from several tasks: one lock keeps them (and the emptying of
// the glyph list) apart. All of them need a successful G_TRUETYPE_bInit; before it they draw
// nothing and measure 0.
#pragma once

#include "graphics/g_fonts.h"

// The built-in face (generated at build time): pu8TTFdata is the face, u32MaxWidth its length.
extern const FONT_DEF truetype_font_def;

// Sets up FreeType, the face and the caches; TRUE on success, FALSE when any FreeType step
// fails. A second call after a success does nothing and returns TRUE.
BOOLEAN G_TRUETYPE_bInit(void);

// Draws the string with the start of its baseline at pAnchor (not changed). Coverage above 208
// writes the text colour, 48..208 blends it over the pixel, below 48 leaves the pixel alone.
void G_TRUETYPE_vPut(BITMAP *pBmp, const char *pText, const POINT *pAnchor, COLOR colorText,
                     U32 u32Height, U32 u32FontStyle);

// Width of the string as G_TRUETYPE_vPut advances.
U32 G_TRUETYPE_u32GetWidth(const char *pText, U32 u32Height, U32 u32FontStyle);

// As G_TRUETYPE_vPut, but every digit advances by the width of "0" (drawn at the left of its
// cell); other characters by their own width.
void G_TRUETYPE_vPutNumWidthFixed(BITMAP *pBmp, const char *pText, const POINT *pAnchor,
                                  COLOR colorText, U32 u32Height, U32 u32FontStyle);
U32 G_TRUETYPE_u32GetWidthNumWidthFixed(const char *pText, U32 u32Height, U32 u32FontStyle);

// Renders the string into a temporary 32-bit image (baseline 32 rows above its bottom) and
// draws it with G_IMAGE32_vPutRotated, turned counter-clockwise by dRotateAngle (radians) about
// pptRotateCenter, a point given relative to the start of the text on its baseline, which lands
// on pptAnchor. The image is at most 384,000 bytes: text that does not fit is cut at the
// image's right edge.
void G_TRUETYPE_vPutRotated(BITMAP *pBmp, const char *pText, const POINT *pptAnchor,
                            const POINT *pptRotateCenter, double dRotateAngle, COLOR colorText,
                            U32 u32Height, U32 u32FontStyle);

// Draws the string with a soft outline about two pixels wide in colorOutline, through
// G_PIXEL_vPut. The work plane is 800 x 480 pixels: text wider than it is cut at its edge.
void G_TRUETYPE_vPutOutlined(BITMAP *pBmp, const char *pText, const POINT *pAnchor,
                             COLOR colorText, U32 u32HeightFont, U32 u32FontStyle,
                             COLOR colorOutline);

// Selects the face's character map: map 0 for set 0, map 1 for set 1, map 2 (Unicode) for any
// other value; nothing when the face does not have exactly three maps. Cached glyphs are keyed
// by code and height, not by map: callers empty the list after a change (G_TRUETYPE_vRemoveList).
void G_TRUETYPE_vSelectFontSet(int nSelectSet);

// Unlinks and frees every glyph of the glyph list.
void G_TRUETYPE_vRemoveList(void);

// Number of glyphs in the glyph list (for tests and diagnostics).
U32 G_TRUETYPE_u32GetListCount(void);
