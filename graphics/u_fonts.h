// Font sets: which glyphs stand behind the upper half of the 8-bit code depends on the
// language. A font set swaps the two standard text fonts and the TrueType character map.
#pragma once

#include "graphics/g_fonts.h"

// Selects the font set of language lang (0..21, g_eFontSet): font set 0 uses pelmor_16x17 and
// pelmor_11x14, any other their _Cro_Rus forms; then selects the set's TrueType map. A value
// outside 0..21 selects the set of English.
void U_FONTS_vSelectFontSet(int lang);
