// Font sets: the standard text fonts and the TrueType map of the current language.
#include "graphics/u_fonts.h"

#include "core/u_unicode.h"
#include "graphics/g_truetype.h"

const FONT_DEF *std_16x17_font_def_ptr = &pelmor_16x17_font_def;
const FONT_DEF *std_11x14_font_def_ptr = &pelmor_11x14_font_def;

void U_FONTS_vSelectFontSet(int lang) {
    // A language outside the table is a stored value gone bad, not a reason to read past it.
    const FONT_SET eSet = (lang >= 0 && lang < 22) ? g_eFontSet[lang] : g_eFontSet[0];
    if (eSet != FONT_SET_1) {
        std_11x14_font_def_ptr = &pelmor_11x14_Cro_Rus_font_def;
        std_16x17_font_def_ptr = &pelmor_16x17_Cro_Rus_font_def;
    } else {
        std_11x14_font_def_ptr = &pelmor_11x14_font_def;
        std_16x17_font_def_ptr = &pelmor_16x17_font_def;
    }
    G_TRUETYPE_vSelectFontSet(static_cast<int>(eSet));
}
