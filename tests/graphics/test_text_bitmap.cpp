// Bitmap fonts and strings: glyph placement, missing glyphs, measuring, font sets, and the
// generated fonts against the character map and the TrueType face.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "LSVC/l_utils.h"
#include "core/u_unicode.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "graphics/u_fonts.h"
#include "graphics_test_util.h"

namespace {

constexpr COLOR BG = 0x39E7;
constexpr COLOR INK = 0xFFE0;

// A small font: height 6, ascender 1, descender 2. 'A' is 10 wide (two bytes a row), 'b' 3 wide.
const U8 s_au8A[6 * 2] = {
    0x80, 0x40,  // row 0: columns 0 and 9
    0x00, 0x00,  // row 1
    0x3C, 0x00,  // row 2: columns 2..5
    0x00, 0x80,  // row 3: column 8
    0x00, 0x00,  // row 4
    0xFF, 0xC0,  // row 5: columns 0..9 (below the baseline)
};
const U8 s_au8B[6] = {0x80, 0x80, 0xE0, 0xA0, 0xE0, 0x00};
const CHAR_DESC s_charA{s_au8A, 10};
const CHAR_DESC s_charB{s_au8B, 3};
const std::array<const CHAR_DESC *, 256> s_apTable = [] {
    std::array<const CHAR_DESC *, 256> t{};
    t['A'] = &s_charA;
    t['b'] = &s_charB;
    return t;
}();
const FONT_DEF s_font{{s_apTable.data()}, 6, 1, 2, 10, 1};
const FONT_DEF s_fontWithoutTable{{nullptr}, 9, 0, 0, 0, 0};

// The pixels a glyph should ink: row k at y = anchor.y + height - 1 - descender - k.
PixelSet glyphPixels(const FONT_DEF &font, const CHAR_DESC &glyph, PIXEL ax, PIXEL ay) {
    PixelSet s;
    const U32 bytes = (glyph.u32Width + 7) / 8;
    for (U32 k = 0; k < font.u32Height; ++k)
        for (U32 x = 0; x < glyph.u32Width; ++x)
            if (glyph.pBuffer[k * bytes + x / 8] & (0x80 >> (x % 8)))
                s.insert({ax + static_cast<PIXEL>(x), ay + static_cast<PIXEL>(font.u32Height - 1 - font.u32Descender - k)});
    return s;
}

PixelSet boxPixels(PIXEL x, PIXEL y, PIXEL w, PIXEL h) {
    PixelSet s;
    for (PIXEL j = 0; j < h; ++j)
        for (PIXEL i = 0; i < w; ++i) s.insert({x + i, y + j});
    return s;
}

TEST(BitmapText, GlyphRowsLandAboveAndBelowTheBaseline) {
    Canvas c(40, 20, BG);
    const POINT anchor{5, 7};
    G_FONTS_vPut(&c.bmp, INK, &anchor, &s_font, 'A');
    EXPECT_EQ(c.inked(BG), glyphPixels(s_font, s_charA, 5, 7));
    // Row 5 (descender) is two rows under the baseline row, row 0 at the top of the line.
    EXPECT_EQ(c.at(5, 7 - 2), INK);
    EXPECT_EQ(c.at(5, 7 + 3), INK);
}

TEST(BitmapText, StringAdvancesByGlyphWidthsAndClips) {
    Canvas c(40, 20, BG);
    c.clip(8, 5, 30, 9);
    POINT anchor{5, 7};
    G_STRING_vPut(&c.bmp, INK, &anchor, &s_font, "Ab");
    EXPECT_EQ(anchor.x, 5 + 10 + 3);
    EXPECT_EQ(anchor.y, 7);
    PixelSet want;
    for (const auto &p : glyphPixels(s_font, s_charA, 5, 7)) want.insert(p);
    for (const auto &p : glyphPixels(s_font, s_charB, 15, 7)) want.insert(p);
    std::erase_if(want, [](const auto &p) { return p.first < 8 || p.first > 30 || p.second < 5 || p.second > 9; });
    EXPECT_EQ(c.inked(BG), want);
}

TEST(BitmapText, MissingGlyphsAndTablesDrawBoxes) {
    // A code without a glyph: a (height - 1) square, advancing by the height.
    Canvas c(60, 40, BG);
    POINT anchor{3, 4};
    G_STRING_vPut(&c.bmp, INK, &anchor, &pelmor_16x17_font_def, "\x01");
    EXPECT_EQ(c.inked(BG), boxPixels(3, 4, 26, 26));
    EXPECT_EQ(anchor.x, 3 + 27);
    EXPECT_EQ(G_FONTS_u32GetWidth(&pelmor_16x17_font_def, 0x01), 27u);

    // A font without a glyph table: a 6 x 6 box for every character, advancing by 6.
    Canvas d(60, 40, BG);
    anchor = {10, 10};
    G_STRING_vPut(&d.bmp, INK, &anchor, &s_fontWithoutTable, "x");
    EXPECT_EQ(d.inked(BG), boxPixels(10, 10, 6, 6));
    EXPECT_EQ(anchor.x, 16);
}

TEST(BitmapText, MeasuringNullAndEmpty) {
    EXPECT_EQ(G_STRING_u32GetWidth(&s_font, nullptr), 0u);
    EXPECT_EQ(G_STRING_u32GetWidth(&s_font, ""), 0u);
    EXPECT_EQ(G_STRING_u32GetWidth(&s_font, "AbA"), 23u);
    EXPECT_EQ(G_STRING_u32GetWidth(&s_fontWithoutTable, "abc"), 18u);
    EXPECT_EQ(G_FONTS_u32GetWidth(nullptr, 'A'), 0u);
    EXPECT_EQ(G_FONTS_u32GetHeight(nullptr), 0u);
    EXPECT_EQ(G_FONTS_u32GetCoreHeight(nullptr), 0u);
    EXPECT_EQ(G_FONTS_u32GetCoreHeight(&pelmor_16x17_font_def), 17u);
    EXPECT_EQ(G_STRING_u32GetHeight(&a87x133_font_def), 139u);

    Canvas c(20, 20, BG);
    POINT anchor{4, 4};
    G_STRING_vPut(&c.bmp, INK, &anchor, &s_font, nullptr);
    EXPECT_EQ(anchor.x, 4);
    EXPECT_TRUE(c.inked(BG).empty());
}

TEST(BitmapText, NullFontIsFatal) {
    char acRoot[] = "/tmp/pelmor-text-XXXXXX";
    ASSERT_NE(mkdtemp(acRoot), nullptr);
    setenv("PELMOR_CWD", acRoot, 1);
    Canvas c(20, 20, BG);
    const POINT anchor{0, 0};
    EXPECT_EXIT(G_FONTS_vPut(&c.bmp, INK, &anchor, nullptr, 'A'), ::testing::ExitedWithCode(10), "");
    EXPECT_EXIT(G_FONTS_vPut(&c.bmp, INK, nullptr, &s_font, 'A'), ::testing::ExitedWithCode(10), "");
    std::ifstream file(std::string(acRoot) + "/FATAL.LOG");
    const std::string sText((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(sText.find("error: G_FONTS_vPut received bad pointer"), std::string::npos) << sText;
    std::filesystem::remove_all(acRoot);
}

struct FontSetCase {
    int lang;
    const FONT_DEF *p16x17;
    const FONT_DEF *p11x14;
};

TEST(BitmapText, FontSetFollowsTheLanguage) {
    const FontSetCase cases[] = {
        {0, &pelmor_16x17_font_def, &pelmor_11x14_font_def},           // English
        {15, &pelmor_16x17_Cro_Rus_font_def, &pelmor_11x14_Cro_Rus_font_def},  // Croatian
        {16, &pelmor_16x17_Cro_Rus_font_def, &pelmor_11x14_Cro_Rus_font_def},  // Russian
        {18, &pelmor_16x17_font_def, &pelmor_11x14_font_def},          // Estonian
        {22, &pelmor_16x17_font_def, &pelmor_11x14_font_def},          // out of range: English
        {-1, &pelmor_16x17_font_def, &pelmor_11x14_font_def},
    };
    for (const FontSetCase &k : cases) {
        U_FONTS_vSelectFontSet(15);  // start from the other set
        U_FONTS_vSelectFontSet(k.lang);
        EXPECT_EQ(std_16x17_font_def_ptr, k.p16x17) << "language " << k.lang;
        EXPECT_EQ(std_11x14_font_def_ptr, k.p11x14) << "language " << k.lang;
    }
}

// ---------------------------------------------------------------------------------------------
// The generated fonts

enum Coverage { SET0, SET1, ASCII, NUMERIC, NUMERIC_HEX };
struct FontEntry {
    const char *name;
    const FONT_DEF *font;
    U32 h, asc, desc, maxw, sp;
    Coverage cov;
};
const FontEntry s_fonts[] = {
#define G_FONT(name, h, asc, desc, maxw, sp, coverage, nominal) {#name, &name##_font_def, h, asc, desc, maxw, sp, coverage},
#include "graphics/g_fonts.def"
#undef G_FONT
};

std::map<U8, U16> codesOfSet(int set) {
    std::map<U8, U16> m;
    for (const UNICODE_TABLE_ROW &row : Unicode_Table_Hex)
        if (row.charMap[set] != 0 && !m.count(row.charMap[set])) m[row.charMap[set]] = row.uniValue;
    return m;
}

std::set<int> expectedCodes(Coverage cov) {
    std::set<int> s;
    switch (cov) {
        case SET0:
        case SET1:
            for (const auto &[code, uni] : codesOfSet(cov == SET0 ? 0 : 1)) s.insert(code);
            break;
        case ASCII:
            for (int c = 0x20; c <= 0x7E; ++c) s.insert(c);
            s.insert(0xBA);
            break;
        case NUMERIC:
        case NUMERIC_HEX:
            for (char c : std::string(" \"'-./0123456789:")) s.insert(static_cast<U8>(c));
            s.insert(0xBA);
            if (cov == NUMERIC_HEX)
                for (char c = 'a'; c <= 'f'; ++c) s.insert(c);
            break;
    }
    return s;
}

TEST(GeneratedFonts, MetricsAndCharactersAreThoseOfTheFontList) {
    ASSERT_EQ(std::size(s_fonts), 48u);
    for (const FontEntry &s : s_fonts) {
        SCOPED_TRACE(s.name);
        const FONT_DEF &f = *s.font;
        EXPECT_EQ(f.u32Height, s.h);
        EXPECT_EQ(f.u32Ascender, s.asc);
        EXPECT_EQ(f.u32Descender, s.desc);
        EXPECT_EQ(f.u32MaxWidth, s.maxw);
        EXPECT_EQ(f.u32InterCharSpacing, s.sp);
        ASSERT_NE(f.ppCharDesc, nullptr);
        std::set<int> have;
        for (int code = 0; code < 256; ++code) {
            const CHAR_DESC *g = f.ppCharDesc[code];
            if (g == nullptr) continue;
            have.insert(code);
            EXPECT_GE(g->u32Width, 1u) << code;
            EXPECT_LE(g->u32Width, s.maxw) << code;
        }
        EXPECT_EQ(have, expectedCodes(s.cov));
        ASSERT_NE(f.ppCharDesc[0xBA], nullptr) << "degree sign";
        // Digits carry ink and are as tall as the core, give or take the overshoot of round
        // shapes (about 2 % of the height) and a row of rounding.
        const CHAR_DESC *d = f.ppCharDesc['8'];
        const U32 bytes = (d->u32Width + 7) / 8;
        U32 rows = 0;
        for (U32 k = 0; k < f.u32Height; ++k) {
            bool ink = false;
            for (U32 b = 0; b < bytes; ++b) ink |= d->pBuffer[k * bytes + b] != 0;
            rows += ink;
        }
        const U32 core = s.h - s.asc - s.desc;
        const U32 slack = core / 40 + 2;
        EXPECT_GE(rows + slack, core);
        EXPECT_LE(rows, core + slack);
    }
}

// The TrueType face's two 8-bit maps hold exactly the characters of the bitmap text fonts of
// their font set, each code naming the glyph of the same character as the Unicode map.
TEST(GeneratedFonts, TrueTypeMapsAgreeWithTheBitmapFontsOfEachSet) {
    FT_Library lib;
    FT_Face face;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    ASSERT_EQ(FT_New_Memory_Face(lib, truetype_font_def.pu8TTFdata, truetype_font_def.u32MaxWidth, 0, &face), 0);
    ASSERT_EQ(face->num_charmaps, 3);
    EXPECT_EQ(face->units_per_EM, 2048);
    EXPECT_EQ(face->charmaps[0]->platform_id, 1);
    EXPECT_EQ(face->charmaps[1]->platform_id, 1);
    EXPECT_EQ(face->charmaps[2]->platform_id, 3);
    EXPECT_EQ(face->charmaps[2]->encoding_id, 1);
    const FONT_DEF *apText[2] = {&pelmor_16x17_font_def, &pelmor_16x17_Cro_Rus_font_def};
    for (int set = 0; set < 2; ++set) {
        const std::map<U8, U16> codes = codesOfSet(set);
        for (int code = 1; code < 256; ++code) {
            FT_Set_Charmap(face, face->charmaps[set]);
            const FT_UInt g8 = FT_Get_Char_Index(face, code);
            EXPECT_EQ(g8 != 0, apText[set]->ppCharDesc[code] != nullptr) << "set " << set << " code " << code;
            if (auto it = codes.find(static_cast<U8>(code)); it != codes.end()) {
                FT_Set_Charmap(face, face->charmaps[2]);
                EXPECT_EQ(g8, FT_Get_Char_Index(face, it->second)) << "set " << set << " code " << code;
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}

}  // namespace
