// Conversion between UTF-16 text and the 8-bit character codes of the display fonts.
//
// The fonts index their glyphs by an 8-bit code whose upper half depends on the font set of the
// language. This module holds the one character map of font sets 0 and 1 (Unicode_Table_Hex);
// the bitmap text fonts and the 8-bit maps of the TrueType face are generated from it, so a
// change here is a change of the fonts.
//
// Font set 0 (FONT_SET_1, the Western European languages):
//   0x20-0x7E  ASCII.
//   0x80-0x9F  0x80 U+20AC euro, 0x82 U+201A, 0x83 U+0192, 0x84 U+201E, 0x85 U+2026,
//              0x86 U+2020, 0x87 U+2021, 0x88 U+02C6, 0x89 U+2030, 0x8A U+0160 S-caron,
//              0x8B U+2039, 0x8C U+0152 OE, 0x8E U+017D Z-caron, 0x91 U+2018, 0x92 U+2019,
//              0x93 U+201C, 0x94 U+201D, 0x95 U+2022, 0x96 U+2013, 0x97 U+2014, 0x98 U+02DC,
//              0x99 U+2122, 0x9A U+0161 s-caron, 0x9B U+203A, 0x9C U+0153 oe,
//              0x9E U+017E z-caron, 0x9F U+0178 Y-diaeresis; 0x81, 0x8D, 0x8F, 0x90, 0x9D unused.
//   0xA0-0xFF  Latin-1 (the code is the Unicode value), except that 0xBA is the degree sign
//              U+00B0 and 0xB0 the masculine ordinal U+00BA (the two are swapped).
// Font set 1 (FONT_SET_2, Croatian, Russian, Bulgarian; it also holds the Greek letters):
//   0x20-0x7E  ASCII.
//   0x80-0x89  C-caron c-caron C-acute c-acute D-stroke d-stroke S-caron s-caron Z-caron z-caron
//              (U+010C U+010D U+0106 U+0107 U+0110 U+0111 U+0160 U+0161 U+017D U+017E).
//   0x8A-0x93  Greek capitals without a Latin look-alike: Gamma Delta Theta Lambda Xi Pi Sigma
//              Phi Psi Omega (U+0393 U+0394 U+0398 U+039B U+039E U+03A0 U+03A3 U+03A6 U+03A8
//              U+03A9).
//   0x94-0xAB  Greek small letters alpha..omega (U+03B1..U+03C9) without omicron.
//   0xAC-0xB2  Greek small letters with tonos: U+03AC U+03AD U+03AE U+03AF U+03CC U+03CD U+03CE.
//   0xB3-0xB6  U+03CA U+03CB U+0390 U+03B0 (iota and upsilon with dialytika, with and without
//              tonos).
//   0xB7 U+0401 (Cyrillic IO), 0xB8 U+0451 (io), 0xB9 U+2116 (numero sign), 0xBA U+00B0 degree,
//   0xBB U+00AB, 0xBC U+00BB (guillemets), 0xBD U+00A7 section, 0xBE U+00B1 plus-minus,
//   0xBF U+20AC euro.
//   0xC0-0xFF  Cyrillic U+0410..U+044F (A..ya).
//   Greek letters that look like Latin ones share their glyphs: the capitals Alpha, Beta, Epsilon,
//   Zeta, Eta, Iota, Kappa, Mu, Nu, Omicron, Rho, Tau, Upsilon, Chi and small omicron convert to
//   "A" "B" "E" "Z" "H" "I" "K" "M" "N" "O" "P" "T" "Y" "X" "o"; capitals with tonos or
//   dialytika convert to their plain capital. Converting back gives the Latin letter.
// The degree sign is 0xBA in both sets. Codes below 0x20 and 0x7F are not characters of either
// set. Code 0 in a row means "not in this font set".
#pragma once

#include <span>

#include "common/pelmor_types.h"
#include "core/language.h"  // FONT_SET and g_eFontSet, the font set of each language

typedef U16 UCHAR16;  // one UTF-16 code unit

// One row of the character map: the Unicode value and its 8-bit code in font set 0 and in font
// set 1 (0 = not available in that set).
typedef struct {
    UCHAR16 uniValue;
    U8 charMap[2];
} UNICODE_TABLE_ROW;

// The character map, searched in row order (see above).
extern const std::span<const UNICODE_TABLE_ROW> Unicode_Table_Hex;

// NUL-terminated 8-bit text (font codes of the language's font set) to 0-terminated UTF-16.
// A code without a row becomes "." (46). At most nMaxLen - 1 characters are written, then the
// terminating 0; nothing at all when nMaxLen < 1. A language above 21, or one whose font set is
// neither 0 nor 1, gives the empty string. A NULL input counts as empty.
void U_UNICODE_vFromOV(UCHAR16 *uStr, const char *hbStr, int nMaxLen, U32 u32Language);

// 0-terminated UTF-16 text to NUL-terminated 8-bit font codes of the language's font set.
// Units that the font set lacks are dropped. At most nMaxLen - 1 codes are written, then the
// NUL. When nothing could be written (empty input, every unit dropped, nMaxLen below 2, a
// language above 21 or a font set other than 0 and 1), the output is "U-ERR", cut to fit
// nMaxLen bytes with its NUL (nothing when nMaxLen < 1). A NULL input counts as empty.
void U_UNICODE_vToOV(char *hbStr, const UCHAR16 *uStr, int nMaxLen, U32 u32Language);
