// TrueType text: coverage rules and size rule against FreeType's own rendering of the face,
// equal-width digits, the glyph list, font sets, rotated and outlined text, and clipping to the
// destination.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "graphics/g_truetype.h"
#include "graphics/u_fonts.h"
#include "graphics_test_util.h"

namespace {

constexpr COLOR BG = 0x39E7;
constexpr COLOR INK = 0xFFE0;

// FreeType's rendering of the face, outside the module: what every glyph should look like.
class ReferenceFace {
  public:
    explicit ReferenceFace(int nMap) {
        FT_Init_FreeType(&m_lib);
        FT_New_Memory_Face(m_lib, truetype_font_def.pu8TTFdata, truetype_font_def.u32MaxWidth, 0, &m_face);
        FT_Set_Charmap(m_face, m_face->charmaps[nMap]);
    }
    ~ReferenceFace() {
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_lib);
    }
    struct Glyph {
        int top = 0, rows = 0, width = 0;
        std::vector<U8> cov;  // rows x width, top row first
    };
    Glyph glyph(char ch, U32 h) {
        FT_Set_Pixel_Sizes(m_face, h * 60 / 44, h * 60 / 44);
        FT_Load_Char(m_face, static_cast<U8>(ch), FT_LOAD_RENDER);
        const FT_Bitmap &bm = m_face->glyph->bitmap;
        Glyph g{m_face->glyph->bitmap_top, static_cast<int>(bm.rows), static_cast<int>(bm.width), {}};
        for (unsigned r = 0; r < bm.rows; ++r)
            for (unsigned c = 0; c < bm.width; ++c) g.cov.push_back(bm.buffer[r * bm.pitch + c]);
        return g;
    }

  private:
    FT_Library m_lib = nullptr;
    FT_Face m_face = nullptr;
};

COLOR mix(COLOR c, COLOR o, U32 a) {
    auto ch = [&](int shift, U32 mask) { return ((a * ((c >> shift) & mask) + (255 - a) * ((o >> shift) & mask)) / 255) << shift; };
    return static_cast<COLOR>(ch(11, 0x1F) | ch(5, 0x3F) | ch(0, 0x1F));
}

class TrueType : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(G_TRUETYPE_bInit());
        U_FONTS_vSelectFontSet(0);
        G_TRUETYPE_vRemoveList();
    }
};

// Every pixel as the rules make it from FreeType's coverage: above 208 the text colour, 48..208
// blended, below 48 untouched; glyphs side by side at width + h / 64 + 1, spaces h / 2.
TEST_F(TrueType, DrawsCoverageByTheThresholds) {
    for (U32 h : {14u, 30u, 100u}) {  // 100: glyphs too large for FreeType's small-bitmap cache
        SCOPED_TRACE(h);
        const std::string text = h < 100 ? "Wave 08:15 \xBA" : "8g";
        Canvas c(520, 200, BG), want(520, 200, BG);
        const POINT anchor{5, 40};
        G_TRUETYPE_vPut(&c.bmp, text.c_str(), &anchor, INK, h, 2);
        ReferenceFace ref(0);
        S32 pen = anchor.x;
        int seen[3] = {0, 0, 0};
        for (char ch : text) {
            if (ch == ' ') {
                pen += h / 2;
                continue;
            }
            const ReferenceFace::Glyph g = ref.glyph(ch, h);
            for (int r = 0; r < g.rows; ++r)
                for (int col = 0; col < g.width; ++col) {
                    const U32 a = g.cov[r * g.width + col];
                    const PIXEL x = pen + col, y = anchor.y + g.top - 1 - r;
                    seen[a < 48 ? 0 : (a <= 208 ? 1 : 2)]++;
                    if (a >= 48) G_PIXEL_vPut(&want.bmp, x, y, a > 208 ? INK : mix(INK, BG, a));
                }
            pen += g.width + h / 64 + 1;
        }
        EXPECT_EQ(c.words, want.words);
        EXPECT_GT(seen[0], 0);
        EXPECT_GT(seen[1], 0);
        EXPECT_GT(seen[2], 0);
        EXPECT_EQ(G_TRUETYPE_u32GetWidth(text.c_str(), h, 2), static_cast<U32>(pen - anchor.x));
    }
}

TEST_F(TrueType, SizeRuleAndSpaces) {
    EXPECT_EQ(G_TRUETYPE_u32GetWidth(" ", 20, 0), 10u);
    EXPECT_EQ(G_TRUETYPE_u32GetWidth("  ", 45, 0), 44u);
    ReferenceFace ref(0);
    // At height 44 the pixel size is 60: the glyph is FreeType's at 60 pixels.
    const ReferenceFace::Glyph g = ref.glyph('H', 44);
    EXPECT_EQ(G_TRUETYPE_u32GetWidth("H", 44, 0), static_cast<U32>(g.width) + 44 / 64 + 1);
    EXPECT_EQ(G_TRUETYPE_u32GetWidth("H", 130, 0), static_cast<U32>(ref.glyph('H', 130).width) + 130 / 64 + 1);
    EXPECT_EQ(G_TRUETYPE_u32GetWidth(nullptr, 20, 0), 0u);
}

TEST_F(TrueType, DigitsOfEqualWidth) {
    const U32 zero = G_TRUETYPE_u32GetWidth("0", 24, 2);
    EXPECT_EQ(G_TRUETYPE_u32GetWidthNumWidthFixed("111", 24, 2), 3 * zero);
    EXPECT_EQ(G_TRUETYPE_u32GetWidthNumWidthFixed("888", 24, 2), 3 * zero);
    EXPECT_LT(G_TRUETYPE_u32GetWidth("111", 24, 2), G_TRUETYPE_u32GetWidth("888", 24, 2));
    EXPECT_EQ(G_TRUETYPE_u32GetWidthNumWidthFixed("1.1", 24, 2), 2 * zero + G_TRUETYPE_u32GetWidth(".", 24, 2));

    // Each digit is drawn at the left of its cell.
    Canvas fixed(200, 40, BG), each(200, 40, BG);
    const POINT anchor{3, 10};
    G_TRUETYPE_vPutNumWidthFixed(&fixed.bmp, "1.1", &anchor, INK, 24, 2);
    const POINT second{static_cast<PIXEL>(3 + zero), 10};
    const POINT third{static_cast<PIXEL>(3 + zero + G_TRUETYPE_u32GetWidth(".", 24, 2)), 10};
    G_TRUETYPE_vPut(&each.bmp, "1", &anchor, INK, 24, 2);
    G_TRUETYPE_vPut(&each.bmp, ".", &second, INK, 24, 2);
    G_TRUETYPE_vPut(&each.bmp, "1", &third, INK, 24, 2);
    EXPECT_EQ(fixed.words, each.words);
}

TEST_F(TrueType, GlyphListKeepsOneEntryPerCharacterAndHeight) {
    Canvas first(200, 60, BG), again(200, 60, BG);
    const POINT anchor{2, 15};
    EXPECT_EQ(G_TRUETYPE_u32GetListCount(), 0u);
    G_TRUETYPE_vPut(&first.bmp, "abca b", &anchor, INK, 20, 2);
    EXPECT_EQ(G_TRUETYPE_u32GetListCount(), 3u);  // spaces are not glyphs
    G_TRUETYPE_u32GetWidth("abc", 20, 2);
    EXPECT_EQ(G_TRUETYPE_u32GetListCount(), 3u);
    G_TRUETYPE_u32GetWidth("ab", 30, 2);
    EXPECT_EQ(G_TRUETYPE_u32GetListCount(), 5u);
    // Glyphs of very large text are drawn, not kept.
    Canvas large(200, 260, BG);
    const POINT low{2, 60};
    G_TRUETYPE_vPut(&large.bmp, "8", &low, INK, 200, 2);
    EXPECT_FALSE(large.inked(BG).empty());
    EXPECT_EQ(G_TRUETYPE_u32GetListCount(), 5u);
    G_TRUETYPE_vRemoveList();
    EXPECT_EQ(G_TRUETYPE_u32GetListCount(), 0u);
    G_TRUETYPE_vPut(&again.bmp, "abca b", &anchor, INK, 20, 2);
    EXPECT_EQ(first.words, again.words);
}

// The font set selects the face's map: in set 1 code 0xC0 is the Cyrillic A (drawn like the
// Latin one), in set 0 it is A-grave; the Unicode map reads codes as Latin-1, where 0xBA is the
// masculine ordinal, not the degree sign of the 8-bit maps.
TEST_F(TrueType, FontSetSelectsTheMap) {
    auto draw = [](const char *text) {
        auto c = std::make_unique<Canvas>(60, 60, BG);
        const POINT anchor{5, 15};
        G_TRUETYPE_vPut(&c->bmp, text, &anchor, INK, 30, 2);
        G_TRUETYPE_vRemoveList();  // cached glyphs are keyed by code, not by map
        return c->words;
    };
    const auto latinA = draw("A");
    const auto set0C0 = draw("\xC0");
    const auto set0BA = draw("\xBA");
    EXPECT_NE(set0C0, latinA);
    U_FONTS_vSelectFontSet(15);  // Croatian: font set 1
    EXPECT_EQ(draw("\xC0"), latinA);
    EXPECT_EQ(draw("\xBA"), set0BA);  // the degree sign in both sets
    U_FONTS_vSelectFontSet(18);  // Estonian: font set 0
    EXPECT_EQ(draw("\xC0"), set0C0);
    G_TRUETYPE_vSelectFontSet(2);
    EXPECT_EQ(draw("\xC0"), set0C0);
    EXPECT_NE(draw("\xBA"), set0BA);
}

struct Bounds {
    PIXEL x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
};
Bounds bounds(const PixelSet &s) {
    Bounds b;
    for (const auto &[x, y] : s) {
        b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
    }
    return b;
}

TEST_F(TrueType, RotatedTextTurnsAboutTheGivenPoint) {
    const char *text = "N 045";
    const POINT anchor{100, 100}, start{0, 0};
    Canvas flat(300, 300, BG), zero(300, 300, BG), quarter(300, 300, BG);
    G_TRUETYPE_vPut(&flat.bmp, text, &anchor, INK, 20, 2);
    G_TRUETYPE_vPutRotated(&zero.bmp, text, &anchor, &start, 0.0, INK, 20, 2);
    G_TRUETYPE_vPutRotated(&quarter.bmp, text, &anchor, &start, 1.5707963267948966, INK, 20, 2);
    const Bounds f = bounds(flat.inked(BG)), z = bounds(zero.inked(BG)), q = bounds(quarter.inked(BG));
    // Unturned: where the plain text is, within the blur of the filter.
    EXPECT_NEAR(z.x0, f.x0, 1);
    EXPECT_NEAR(z.x1, f.x1, 1);
    EXPECT_NEAR(z.y0, f.y0, 1);
    EXPECT_NEAR(z.y1, f.y1, 1);
    // A quarter turn counter-clockwise about the start of the baseline: the text runs upwards
    // from the anchor, its ascent to the left.
    EXPECT_NEAR(q.y0, anchor.y + (f.x0 - anchor.x), 1);
    EXPECT_NEAR(q.y1, anchor.y + (f.x1 - anchor.x), 1);
    EXPECT_NEAR(q.x0, anchor.x - (f.y1 - anchor.y), 1);
    EXPECT_NEAR(q.x1, anchor.x - (f.y0 - anchor.y), 1);
}

TEST_F(TrueType, OutlinedTextHasItsOutline) {
    constexpr COLOR RED = 0xF800, WHITE = 0xFFFF, BLACK = 0x0000;
    Canvas c(120, 60, BLACK);
    const POINT anchor{10, 15};
    G_TRUETYPE_vPutOutlined(&c.bmp, "HI", &anchor, WHITE, 30, 2, RED);
    int white = 0, red = 0;
    for (const auto &[x, y] : c.inked(BLACK)) {
        const COLOR px = c.at(x, y);
        if (px == WHITE) ++white;
        if (px != RED) continue;
        ++red;
        // Full outline only next to ink.
        bool near = false;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) near |= c.at(x + dx, y + dy) == WHITE || (c.at(x + dx, y + dy) & 0x07E0) != 0;
        EXPECT_TRUE(near) << x << "," << y;
    }
    EXPECT_GT(white, 50);
    EXPECT_GT(red, 20);
}

// Text is clipped to the destination's clip rectangle like every other drawing, and reaches
// everywhere inside it, also beyond row 480 of a tall bitmap.
TEST_F(TrueType, DrawingIsClippedToTheDestination) {
    struct Case {
        const char *name;
        void (*draw)(BITMAP *, POINT);
    };
    const Case cases[] = {
        {"plain", [](BITMAP *b, POINT p) { G_TRUETYPE_vPut(b, "Clip 42 W", &p, INK, 40, 2); }},
        {"fixed", [](BITMAP *b, POINT p) { G_TRUETYPE_vPutNumWidthFixed(b, "1234567", &p, INK, 40, 2); }},
        {"outlined", [](BITMAP *b, POINT p) { G_TRUETYPE_vPutOutlined(b, "Clip 42 W", &p, INK, 40, 2, 0x001F); }},
        {"rotated",
         [](BITMAP *b, POINT p) {
             const POINT centre{20, 5};
             G_TRUETYPE_vPutRotated(b, "Clip 42 W", &p, &centre, 0.4, INK, 40, 2);
         }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Full drawing on a tall bitmap, above row 480.
        Canvas full(240, 620, BG);
        k.draw(&full.bmp, POINT{-30, 560});
        EXPECT_FALSE(full.inked(BG).empty());
        // The same through a pane: the same pixels inside, none outside.
        Canvas pane(240, 620, BG);
        pane.clip(10, 570, 150, 590);
        k.draw(&pane.bmp, POINT{-30, 560});
        bool inside = false;
        for (PIXEL y = 0; y < 620; ++y)
            for (PIXEL x = 0; x < 240; ++x) {
                const bool in = x >= 10 && x <= 150 && y >= 570 && y <= 590;
                ASSERT_EQ(pane.at(x, y), in ? full.at(x, y) : BG) << x << "," << y;
                inside |= in && pane.at(x, y) != BG;
            }
        EXPECT_TRUE(inside);
        // A small bitmap: text across all its edges writes nothing outside its buffer.
        Canvas small(17, 9, BG);
        k.draw(&small.bmp, POINT{-5, 2});
        k.draw(&small.bmp, POINT{5, -20});
        k.draw(&small.bmp, POINT{12, 8});
    }
}

// The work planes of outlined text (800 x 480) and of turned text (384,000 bytes) cut text
// that does not fit, instead of writing past them.
TEST_F(TrueType, TextWiderThanItsWorkPlaneIsCut) {
    const std::string wide(70, 'W');
    Canvas outlined(800, 100, BG);
    const POINT anchor{0, 30};
    G_TRUETYPE_vPutOutlined(&outlined.bmp, wide.c_str(), &anchor, INK, 40, 2, 0x001F);
    Bounds b = bounds(outlined.inked(BG));
    EXPECT_LE(b.x1, 797);
    EXPECT_GT(b.x1, 700);

    // Turned text at height 40: rows of 4 x (40 + 34) bytes, so 1297 columns at most.
    Canvas turned(1600, 100, BG);
    const POINT start{0, 0};
    G_TRUETYPE_vPutRotated(&turned.bmp, wide.c_str(), &anchor, &start, 0.0, INK, 40, 2);
    b = bounds(turned.inked(BG));
    EXPECT_LE(b.x1, 1297);
    EXPECT_GT(b.x1, 1200);
}

// Emptying the glyph list (the info task on a language change) while other tasks draw and
// measure must neither pull glyphs from under a drawing nor tangle the list.
TEST_F(TrueType, ListRemovalWhileDrawing) {
    std::atomic<bool> stop{false};
    std::thread remover([&] {
        while (!stop) G_TRUETYPE_vRemoveList();
    });
    auto drawer = [](const char *text, U32 h, int rounds) {
        Canvas c(300, 80, BG), want(300, 80, BG);
        const POINT anchor{3, 20};
        G_TRUETYPE_vPut(&want.bmp, text, &anchor, INK, h, 2);
        for (int i = 0; i < rounds; ++i) {
            G_BMP_vSet(&c.bmp, BG);
            G_TRUETYPE_vPut(&c.bmp, text, &anchor, INK, h, 2);
            if (c.words != want.words) return false;
            if (G_TRUETYPE_u32GetWidth(text, h + 1, 2) == 0) return false;
        }
        return true;
    };
    bool bOther = false;
    std::thread other([&] { bOther = drawer("Wind 14 kn NNE", 26, 300); });
    EXPECT_TRUE(drawer("Speed 12.4 kn", 22, 300));
    other.join();
    EXPECT_TRUE(bOther);
    stop = true;
    remover.join();
}

}  // namespace
