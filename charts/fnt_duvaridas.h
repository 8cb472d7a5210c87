// Glyph tables of the three built-in chart fonts, generated at build time (chartfont_gen).
// The sizes are those of the font format: 1028 header bytes and one block per glyph
// (blank glyph included): 16 blocks of 10 bytes, 179 of 12 and 179 of 31.
#pragma once

#include "charts/gr_types.h"

extern const UCHAR gl_aucDuvaridas06x09[1188];
extern const UCHAR gl_aucDuvaridas06x11[3176];
extern const UCHAR gl_aucDuvaridas09x15[6577];
