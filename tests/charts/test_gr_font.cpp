// Bitmap fonts and text: the built-in font tables, the rack, character and string printing
// (background, transparency, zoom, glyph and printing directions) and string measuring.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "chart_canvas.h"
#include "charts/fnt_duvaridas.h"
#include "charts/gr_font.h"

using chart_test::Canvas;

namespace {

uint32_t offsetOf(const FONT &f, int code) {
    const UCHAR *p = f.TablePtr + 4 * code;
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24;
}

// Bit of a glyph pixel: column from the left, row from the bottom of the cell.
bool glyphBit(const FONT &f, int code, int col, int row) {
    const UCHAR *g = f.TablePtr + offsetOf(f, code);
    return (g[1 + row * f.RowSize + col / 8] >> (col % 8)) & 1;
}

struct Fonts {
    FONT f0{}, f1{}, f2{};
    Fonts() {
        EXPECT_EQ(fnt_INIT_Duvaridas06x09(&f0), 0);
        EXPECT_EQ(fnt_INIT_Duvaridas06x11(&f1), 0);
        EXPECT_EQ(fnt_INIT_Duvaridas09x15(&f2), 0);
        gr_AddFont(&f0, 0);
        gr_AddFont(&f1, 1);
        gr_AddFont(&f2, 2);
    }
};

std::set<int> fullCodeSet() {
    std::set<int> s = {0x18, 0x19, 0x7F, 0x82, 0x8A, 0x8C, 0x9A, 0x9C, 0xA7, 0xA9, 0xB0, 0xB1, 0xB5, 0xB6, 0xBF};
    for (int c = 0x21; c <= 0x7E; ++c) s.insert(c);
    for (int c = 0xA1; c <= 0xA5; ++c) s.insert(c);
    for (int c = 0xC0; c <= 0xFF; ++c) s.insert(c);
    return s;
}

const uint16_t kPaperPalette[48] = {0x00AA, 1, 2, 3, 4, 5, 6, 7, 8, 9};

} // namespace

TEST(GrFont, BuiltInFontsHaveTheFormatsMetricsAndCharacterSets) {
    struct Case {
        int (*init)(FONT *);
        const char *name;
        SINT w, h, block, row, desc;
        size_t tableBytes, blocks;
        std::set<int> codes;
    };
    const Case cases[] = {
        {fnt_INIT_Duvaridas06x09, "Duvaridas06x09", 6, 9, 10, 1, 2, sizeof gl_aucDuvaridas06x09, 16,
         {'+', '-', '.', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ':', 0x7F}},
        {fnt_INIT_Duvaridas06x11, "Duvaridas06x11", 6, 11, 12, 1, 2, sizeof gl_aucDuvaridas06x11, 179, fullCodeSet()},
        {fnt_INIT_Duvaridas09x15, "Duvaridas09x15", 9, 15, 31, 2, 3, sizeof gl_aucDuvaridas09x15, 179, fullCodeSet()},
    };
    EXPECT_EQ(sizeof gl_aucDuvaridas06x09, 1188u);
    EXPECT_EQ(sizeof gl_aucDuvaridas06x11, 3176u);
    EXPECT_EQ(sizeof gl_aucDuvaridas09x15, 6577u);
    EXPECT_EQ(fullCodeSet().size(), 178u);
    for (const Case &k : cases) {
        EXPECT_EQ(k.init(nullptr), 1);
        FONT f{};
        ASSERT_EQ(k.init(&f), 0);
        EXPECT_STREQ(reinterpret_cast<const char *>(f.FontDescr), k.name);
        EXPECT_EQ(f.PixWidth, k.w);
        EXPECT_EQ(f.PixHeight, k.h);
        EXPECT_EQ(f.BlockSize, k.block);
        EXPECT_EQ(f.RowSize, k.row);
        EXPECT_EQ(f.Descender, k.desc);
        EXPECT_EQ(f.FirstChar, 0);
        EXPECT_EQ(f.LastChar, 255);
        EXPECT_EQ(k.tableBytes, 1028 + k.blocks * k.block);
        for (int i = 1024; i < 1028; ++i) EXPECT_EQ(f.TablePtr[i], 0xFF);
        // The blank glyph comes first and serves every code without a glyph of its own.
        EXPECT_EQ(f.TablePtr[1028], k.w);
        for (SINT i = 1; i < f.BlockSize; ++i) EXPECT_EQ(f.TablePtr[1028 + i], 0);
        std::set<uint32_t> offsets;
        for (int code = 0; code < 256; ++code) {
            const uint32_t off = offsetOf(f, code);
            ASSERT_LE(off + f.BlockSize, k.tableBytes) << k.name << " code " << code;
            ASSERT_EQ((off - 1028) % f.BlockSize, 0u);
            offsets.insert(off);
            EXPECT_EQ(f.TablePtr[off], k.w) << "every advance is the cell width";
            const bool own = off != 1028;
            EXPECT_EQ(own, k.codes.count(code) == 1) << k.name << " code " << code;
            if (!own) continue;
            bool ink = false;
            for (SINT i = 1; i < f.BlockSize; ++i) ink |= f.TablePtr[off + i] != 0;
            EXPECT_TRUE(ink) << k.name << " code " << code << " is empty";
        }
        EXPECT_EQ(offsets.size(), k.blocks);
    }
}

TEST(GrFont, RackSlotsAndMetrics) {
    Fonts fonts;
    EXPECT_EQ(gr_AddFont(&fonts.f0, 70), GR_ERR_FONT_SLOT);
    EXPECT_EQ(gr_AddFont(&fonts.f0, -1), GR_ERR_FONT_SLOT);
    EXPECT_EQ(gr_AddFont(&fonts.f0, 69), GR_SUCCESS);
    EXPECT_EQ(gr_GetFontWidth(2), 9);
    EXPECT_EQ(gr_GetFontHeight(1), 11);
    EXPECT_EQ(gr_GetFontDescender(2), 3);
    Canvas c(10, 10);
    EXPECT_EQ(gr_SetFontType(&c.gc, 1), GR_SUCCESS);
    EXPECT_EQ(gr_SetFontType(&c.gc, 70), GR_ERR_FONT_SLOT);
    EXPECT_EQ(c.gc.fntattrib.Fptr, &fonts.f1);
    EXPECT_EQ(c.gc.fntattrib.Ftyp, 1);
    EXPECT_EQ(gr_SetPrintingDirection(&c.gc, 359), GR_SUCCESS);
    EXPECT_EQ(gr_SetPrintingDirection(&c.gc, 360), GR_ERR_DIRECTION);
    EXPECT_EQ(c.gc.PrintDir, 359);
}

TEST(GrFont, SoundingTextPaintsCellsWithBackgroundFromThePen) {
    Fonts fonts;
    Canvas c(60, 40);
    gr_SetColorPalette(kPaperPalette);
    gr_SetFontType(&c.gc, 0);
    gr_SetColor(&c.gc, 3);
    gr_SetAbsPenPos(&c.gc, 10, 20);
    EXPECT_EQ(gr_PrintString(&c.gc, "12.5"), GR_SUCCESS);
    PIXELPOS pen{};
    gr_GetLogicPosition(&c.gc, &pen);
    EXPECT_EQ(pen.px, 34);
    EXPECT_EQ(pen.py, 20);
    EXPECT_EQ(c.gc.colour, 3u);
    const char *text = "12.5";
    for (SINT y = 0; y < 40; ++y)
        for (SINT x = 0; x < 60; ++x) {
            const UINT32 v = c.logical(x, y);
            if (x < 10 || x > 33 || y < 20 || y > 28) {
                EXPECT_EQ(v, 0u) << x << "," << y;
                continue;
            }
            const int cell = (x - 10) / 6;
            const bool ink = glyphBit(fonts.f0, text[cell], (x - 10) % 6, y - 20);
            EXPECT_EQ(v, ink ? 3u : 0x00AAu) << x << "," << y;
        }
}

TEST(GrFont, TransparentTextChangesOnlyInkAndLettersAreBlankInTheDigitsFont) {
    Fonts fonts;
    Canvas c(40, 20, 0x00070007u);
    gr_SetColorPalette(kPaperPalette);
    gr_SetFontType(&c.gc, 0);
    gr_SetColor(&c.gc, 3);
    c.gc.transpflag = 1;
    gr_SetAbsPenPos(&c.gc, 0, 0);
    gr_PrintString(&c.gc, "8A");
    int ink = 0;
    for (SINT y = 0; y < 20; ++y)
        for (SINT x = 0; x < 40; ++x) {
            const UINT32 v = c.logical(x, y);
            EXPECT_TRUE(v == 7 || v == 3);
            ink += v == 3;
            if (x >= 6) {
                EXPECT_EQ(v, 7u) << "A has no glyph in the digits font";
            }
        }
    EXPECT_GT(ink, 10);
    c.gc.transpflag = 0;
    gr_SetAbsPenPos(&c.gc, 20, 5);
    gr_PrintString(&c.gc, "A");
    for (SINT y = 5; y < 14; ++y)
        for (SINT x = 20; x < 26; ++x) EXPECT_EQ(c.logical(x, y), 0x00AAu);
}

TEST(GrFont, ZoomedCellsAndMeasures) {
    Fonts fonts;
    Canvas c(80, 60);
    gr_SetFontType(&c.gc, 0);
    gr_SetFontZoom(&c.gc, 2, 3);
    gr_SetAbsPenPos(&c.gc, 5, 5);
    gr_PrintString(&c.gc, "7");
    EXPECT_EQ(c.gc.cp.px, 17);
    for (SINT y = 0; y < 60; ++y)
        for (SINT x = 0; x < 80; ++x) {
            const bool inCell = x >= 5 && x < 17 && y >= 5 && y < 32;
            const UINT32 v = c.logical(x, y);
            if (!inCell) {
                EXPECT_EQ(v, 0u);
                continue;
            }
            EXPECT_EQ(v != 0, glyphBit(fonts.f0, '7', (x - 5) / 2, (y - 5) / 3)) << x << "," << y;
        }

    Canvas m(10, 10);
    gr_SetFontType(&m.gc, 1);
    PIXELDIM dim{};
    EXPECT_EQ(gr_StringPixelDim(&m.gc, "ABC", &dim), GR_SUCCESS);
    EXPECT_EQ(dim.pw, 18);
    EXPECT_EQ(dim.ph, 11);
    gr_SetFontDirection(&m.gc, 1);
    EXPECT_EQ(gr_StringPixelDim(&m.gc, "ABC", &dim), GR_ERR_DIRECTION);
    gr_SetFontDirection(&m.gc, 0);
    const char counted[] = {3, 'A', 'B', 'C', 'D', 0};
    EXPECT_EQ(gr_GetPStrLen(&m.gc, counted, 'L'), 18);
    EXPECT_EQ(gr_GetPStrLen(&m.gc, "ABCD", 's'), 24);
    EXPECT_EQ(gr_GetPStrLen(&m.gc, "", 'S'), 0);
    EXPECT_EQ(gr_GetPStrLen(&m.gc, "ABC", 'X'), -1);
    gr_SetFontZoom(&m.gc, 3, 1);
    EXPECT_EQ(gr_GetPStrLen(&m.gc, "AB", 'S'), 36);
}

TEST(GrFont, StringStatusIsThatOfItsLastCharacter) {
    Fonts fonts;
    Canvas c(30, 20);
    gr_SetFontType(&c.gc, 1);
    gr_SetAbsPenPos(&c.gc, -3, 2);
    EXPECT_EQ(gr_PrintString(&c.gc, "AB"), GR_SUCCESS);
    gr_SetAbsPenPos(&c.gc, 20, 2);
    EXPECT_EQ(gr_PrintString(&c.gc, "AB"), GR_NOTICE_CLIPPED);
    EXPECT_EQ(gr_PrintString(&c.gc, ""), GR_SUCCESS);
    Canvas none(30, 20);
    EXPECT_EQ(gr_PrintString(&none.gc, "A"), GR_ERR_FONT_SLOT) << "no font selected";
}

TEST(GrFont, SlantedPenSteps) {
    struct Case {
        SINT dir, dx, dy;
    };
    // A 6 x 11 cell: the ray leaves the box through its side while |tan| < 11 / 6.
    const Case cases[] = {{0, 6, 0},    {45, 6, 6},    {60, 6, 10},   {80, 2, 11},  {90, 0, 11},
                          {135, -6, 6}, {180, -6, 0},  {240, -6, -10}, {270, 0, -11}, {300, 6, -10}};
    for (const Case &k : cases) {
        SINT dx = 99, dy = 99;
        gf_ComputeNewCurPosInHorMode(k.dir, 6, 11, 1, 1, &dx, &dy);
        EXPECT_EQ(dx, k.dx) << k.dir;
        EXPECT_EQ(dy, k.dy) << k.dir;
    }
}

TEST(GrFont, GlyphDirectionsAndPrintingDirectionsGolden) {
    Fonts fonts;
    Canvas c(96, 72);
    gr_SetFontType(&c.gc, 1);
    c.gc.transpflag = 1;
    struct Step {
        PRINTDIR glyphDir;
        SINT printDir;
        ZOOMFACTOR zx, zy;
        SINT x, y;
        UINT32 colour;
        SINT penX, penY; // logical pen after the text
    };
    const Step steps[] = {
        {0, 0, 1, 1, 2, 58, 1, 14, 58},    // upright
        {0, 0, 2, 1, 2, 44, 2, 26, 44},    // wide
        {1, 0, 1, 1, 30, 50, 3, 30, 28},   // upright glyphs down the page
        {2, 0, 1, 1, 52, 40, 4, 52, 52},   // turned counter-clockwise, reading upward
        {3, 0, 1, 1, 60, 68, 5, 60, 56},   // turned clockwise, reading downward
        {0, 180, 1, 1, 84, 20, 6, 72, 20}, // pen runs leftward, text still reads left to right
        {0, 30, 1, 1, 2, 2, 7, 14, 8},     // slanted baseline
    };
    for (const Step &s : steps) {
        gr_SetFontDirection(&c.gc, s.glyphDir);
        c.gc.PrintDir = s.printDir;
        gr_SetFontZoom(&c.gc, s.zx, s.zy);
        gr_SetColor(&c.gc, s.colour);
        gr_SetAbsPenPos(&c.gc, s.x, s.y);
        gr_PrintString(&c.gc, "A1");
        PIXELPOS pen{};
        gr_GetLogicPosition(&c.gc, &pen);
        EXPECT_EQ(pen.px, s.penX) << "colour " << s.colour;
        EXPECT_EQ(pen.py, s.penY) << "colour " << s.colour;
    }
    chart_test::expectGolden("glyph_directions", c.ascii());
}
