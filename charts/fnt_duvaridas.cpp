// The built-in chart fonts: a 6 x 9 digits font for soundings, a 6 x 11 and a 9 x 15 font.
#include "charts/fnt_duvaridas.h"

#include <cstring>

#include "charts/gr_font.h"

namespace {

struct BuiltinFont {
    const char *name;
    const UCHAR *table;
    SINT width, height, descender;
};

int s_nFill(FONT *font, const BuiltinFont &b) {
    if (font == nullptr) return 1;
    std::memset(font->FontDescr, 0, sizeof font->FontDescr);
    std::strncpy(reinterpret_cast<char *>(font->FontDescr), b.name, sizeof font->FontDescr - 1);
    font->TablePtr = b.table;
    font->PixWidth = b.width;
    font->PixHeight = b.height;
    font->RowSize = (b.width + 7) / 8;
    font->BlockSize = 1 + b.height * font->RowSize;
    font->FirstChar = 0;
    font->LastChar = 255;
    font->Descender = b.descender;
    return 0;
}

} // namespace

int fnt_INIT_Duvaridas06x09(FONT *font) { return s_nFill(font, {"Duvaridas06x09", gl_aucDuvaridas06x09, 6, 9, 2}); }

int fnt_INIT_Duvaridas06x11(FONT *font) { return s_nFill(font, {"Duvaridas06x11", gl_aucDuvaridas06x11, 6, 11, 2}); }

int fnt_INIT_Duvaridas09x15(FONT *font) { return s_nFill(font, {"Duvaridas09x15", gl_aucDuvaridas09x15, 9, 15, 3}); }
