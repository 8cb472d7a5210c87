// Dialogs and message blocks: the word wrap, the placing and size of the framed box, the choices
// of a confirmation, and safe handling of lines longer than a line buffer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/color.h"
#include "graphics/g_buffers.h"
#include "graphics/g_fonts.h"
#include "graphics/g_string.h"
#include "ui/u_dialog.h"

namespace {

constexpr COLOR BG = 0x0000;
constexpr COLOR FILL = 0x1111;   // entry 128
constexpr COLOR FRAME = 0xF800;  // entry 130
constexpr COLOR TEXT = 0x07E0;   // entry 131

const FONT_DEF *font() { return &pelmor_16x17_font_def; }
U32 u32Width(const char *pc) { return G_STRING_u32GetWidth(font(), pc); }
S32 s32FontHeight() { return static_cast<S32>(G_FONTS_u32GetHeight(font())); }

// A bitmap over memory of our own, cleared to the background.
struct Canvas {
    std::vector<U32> words;
    BITMAP bitmap{};
    Canvas(U32 u32W, U32 u32H) {
        words.assign(((u32W + 1) & ~1u) * ((u32H + 1) & ~1u) / 2, 0);
        G_BUFFERS_pCreateBitmap(u32W, u32H, &bitmap, words.data());
    }
    U16 at(S32 x, S32 y) const {
        return G_BITMAP_pu16Pixels(&bitmap)[static_cast<size_t>(bitmap.pixels_high_full_screen - 1 - y) *
                                                bitmap.__u32PixelWidthOfBuffer +
                                            static_cast<size_t>(x)];
    }
    // Bounding box of every pixel that is not background: x, y, width, height (0s when empty).
    struct Box {
        S32 x, y, w, h;
    };
    Box bbox(COLOR only = BG) const {
        S32 x0 = bitmap.pixels_wide, y0 = bitmap.pixels_high, x1 = -1, y1 = -1;
        for (S32 y = 0; y < bitmap.pixels_high; ++y)
            for (S32 x = 0; x < bitmap.pixels_wide; ++x) {
                const U16 c = at(x, y);
                if (c == BG || (only != BG && c != only)) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        if (x1 < 0) return {0, 0, 0, 0};
        return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
};

class Dialog : public ::testing::Test {
protected:
    void SetUp() override {
        const COLOR acol[4] = {FILL, 0, FRAME, TEXT};
        COLOR_vSetColorTableSection(128, 4, acol);
    }
};

std::vector<std::string> vecLines(const char *pc, U16 u16Width) {
    LINEOFTEXT a[U_DIALOG_MAX_LINES]{};
    const U16 n = U_DIALOG_u16ExtractTextIntoLines(pc, a, font(), u16Width);
    std::vector<std::string> v;
    for (U16 i = 0; i < n; ++i) {
        v.emplace_back(a[i].pcStartOfText, a[i].u8NumberOfCharsInLine);
        EXPECT_EQ(a[i].u16WidthOfLine + 1u, u32Width(v.back().c_str())) << v.back();
    }
    return v;
}

TEST_F(Dialog, WordWrapFollowsTheUnitRule) {
    using V = std::vector<std::string>;
    const U16 wAb = static_cast<U16>(u32Width("ab"));
    const U16 wAll = static_cast<U16>(u32Width("ab cd"));
    // The space between two words that do not fit together belongs to neither line.
    EXPECT_EQ(vecLines("ab cd", wAb), (V{"ab", "cd"}));
    // A line may be exactly the wrap width; one pixel less breaks it.
    EXPECT_EQ(vecLines("ab cd", wAll), (V{"ab cd"}));
    EXPECT_EQ(vecLines("ab cd", static_cast<U16>(wAll - 1)), (V{"ab", "cd"}));
    // The first line keeps its leading spaces, later lines lose theirs.
    EXPECT_EQ(vecLines("  ab    cd", static_cast<U16>(u32Width("  ab"))), (V{"  ab", "cd"}));
    // A word wider than the width still gets a line of its own.
    EXPECT_EQ(vecLines("a wwwwwwww b", wAb), (V{"a", "wwwwwwww", "b"}));
    EXPECT_TRUE(vecLines("", 100).empty());
    EXPECT_TRUE(vecLines(nullptr, 100).empty());
}

TEST_F(Dialog, WrapStopsAfterTwentyLines) {
    std::string s;
    for (int i = 0; i < 25; ++i) s += "w" + std::to_string(i % 10) + " ";
    const std::vector<std::string> v = vecLines(s.c_str(), static_cast<U16>(u32Width("w0")));
    ASSERT_EQ(v.size(), 20u);
    EXPECT_EQ(v.front(), "w0");
    EXPECT_EQ(v.back(), "w9");
}

// A run of characters longer than a line buffer is broken into lines that fit it, with nothing
// lost, and a dialog of it draws without overrunning anything.
TEST_F(Dialog, OverlongLinesAreBrokenAtTheLineBuffer) {
    const std::string s(300, 'i');
    const std::vector<std::string> v = vecLines(s.c_str(), 0xFFFF);
    ASSERT_EQ(v.size(), 3u);
    size_t total = 0;
    for (const std::string &line : v) {
        EXPECT_LE(line.size(), U_DIALOG_MAX_LINE_CHARS);
        total += line.size();
    }
    EXPECT_EQ(total, s.size());

    Canvas c(800, 480);
    U_DIALOG_u32DrawMessageBlock(&c.bitmap, s.c_str(), font(), 2, JUSTIFICATION_LEFT, JUSTIFICATION_BOTTOM,
                                 POINT{0, 0}, 60000, FILL, TEXT);
    U_DIALOG_vDrawDialog(&c.bitmap, s.c_str(), font(), 2, 60000, nullptr, nullptr, JUSTIFICATION_LEFT,
                         JUSTIFICATION_CENTER);
    EXPECT_GT(c.bbox(TEXT).w, 0);
}

TEST_F(Dialog, MaxWordLength) {
    EXPECT_EQ(U_DIALOG_u32GetMaxWordLength("a www bb", font()), u32Width("www"));
    EXPECT_EQ(U_DIALOG_u32GetMaxWordLength("", font()), 0u);
    EXPECT_EQ(U_DIALOG_u32GetMaxWordLength("   ", font()), 0u);
}

// Place and size of the framed box, by box justification.
TEST_F(Dialog, BoxPlacement) {
    struct Case {
        JUSTIFICATION just;
        S32 x, y;
    };
    const S32 h1 = s32FontHeight() + 4 + 12;  // one line, 4 pixels between lines
    const Case cases[] = {
        {JUSTIFICATION_SCREEN_CENTER, 300, (480 - h1) / 2},
        {JUSTIFICATION_CENTER, 380, (480 - h1) / 2},
        {JUSTIFICATION_TOP, 380, 480 - h1},
        {JUSTIFICATION_BOTTOM, 380, 0},
    };
    for (const Case &k : cases) {
        Canvas c(800, 480);
        U_DIALOG_vDrawDialog(&c.bitmap, "Saving", font(), 4, 200, nullptr, nullptr, JUSTIFICATION_CENTER, k.just);
        const Canvas::Box b = c.bbox();
        EXPECT_EQ(b.x, k.x) << k.just;
        EXPECT_EQ(b.y, k.y) << k.just;
        EXPECT_EQ(b.w, 200) << k.just;
        EXPECT_EQ(b.h, h1) << k.just;
        EXPECT_EQ(c.at(k.x + 100, k.y), FRAME);        // outer frame, bottom edge
        EXPECT_EQ(c.at(k.x + 100, k.y + 1), FRAME);    // inner frame
        EXPECT_EQ(c.at(k.x + 3, k.y + h1 / 2), FILL);  // body
        if (k.just == JUSTIFICATION_TOP) {
            EXPECT_EQ(b.y + b.h - 1, 479);
        }
    }
}

TEST_F(Dialog, BoxSizeFollowsTheText) {
    // Empty: 12 pixels high, the requested width.
    Canvas empty(800, 480);
    U_DIALOG_vDrawDialog(&empty.bitmap, "", font(), 4, 150, nullptr, nullptr, JUSTIFICATION_LEFT,
                         JUSTIFICATION_BOTTOM);
    EXPECT_EQ(empty.bbox().h, 12);
    EXPECT_EQ(empty.bbox().w, 150);
    EXPECT_EQ(empty.bbox(TEXT).w, 0);

    // A word wider than the requested width widens the box to it + 11 (its width minus 1 + 12).
    Canvas wide(800, 480);
    U_DIALOG_vDrawDialog(&wide.bitmap, "WWWWWWWWWW", font(), 4, 20, nullptr, nullptr, JUSTIFICATION_LEFT,
                         JUSTIFICATION_BOTTOM);
    EXPECT_EQ(wide.bbox().w, static_cast<S32>(u32Width("WWWWWWWWWW")) + 11);
    // ... but never beyond the bitmap.
    Canvas narrow(100, 120);
    U_DIALOG_vDrawDialog(&narrow.bitmap, "WWWWWWWWWW", font(), 4, 20, nullptr, nullptr, JUSTIFICATION_LEFT,
                         JUSTIFICATION_SCREEN_CENTER);
    EXPECT_EQ(narrow.bbox().w, 100);

    // Trailing spaces change nothing; the text wraps in the frame: three lines, three pitches.
    Canvas a(800, 480), b(800, 480);
    const char *pcText = "Insert a card with charts";
    U_DIALOG_vDrawDialog(&a.bitmap, pcText, font(), 3, 120, nullptr, nullptr, JUSTIFICATION_LEFT,
                         JUSTIFICATION_CENTER);
    U_DIALOG_vDrawDialog(&b.bitmap, "Insert a card with charts   ", font(), 3, 120, nullptr, nullptr,
                         JUSTIFICATION_LEFT, JUSTIFICATION_CENTER);
    EXPECT_EQ(a.words, b.words);
    const U16 n = static_cast<U16>(vecLines(pcText, 120 - 12).size());
    ASSERT_GT(n, 1);
    EXPECT_EQ(a.bbox().h, n * (s32FontHeight() + 3) + 12);
    const Canvas::Box text = a.bbox(TEXT);
    EXPECT_GE(text.x, a.bbox().x + 6);
    EXPECT_LE(text.x + text.w, a.bbox().x + a.bbox().w - 6);
}

// The choices of a confirmation: each one below the text on its own side, the box taller by
// one and a half font heights when either is shown; without a choice the text stays inside the
// frame.
TEST_F(Dialog, ConfirmationShowsItsChoices) {
    const S32 h = s32FontHeight();
    const S32 base = s32FontHeight() + 2 + 12;
    struct Case {
        BOOLEAN no, yes;
        bool left, right;
    };
    for (const Case k : {Case{FALSE, FALSE, false, false}, Case{TRUE, FALSE, true, false},
                         Case{FALSE, TRUE, false, true}, Case{TRUE, TRUE, true, true}}) {
        Canvas c(800, 480);
        U_DIALOG_vDrawDialogWithConfirm(&c.bitmap, "Delete?", font(), 2, 300, "No", "Yes", JUSTIFICATION_CENTER,
                                        JUSTIFICATION_SCREEN_CENTER, k.no, k.yes);
        const Canvas::Box b = c.bbox();
        EXPECT_EQ(b.w, 300);
        EXPECT_EQ(b.h, base + ((k.no || k.yes) ? (3 * h) / 2 : 0));
        const Canvas::Box text = c.bbox(TEXT);
        EXPECT_LT(text.y + text.h, b.y + b.h - 1);
        // Ink in the band of the choices, per half.
        bool bLeft = false, bRight = false;
        if (!k.no && !k.yes) continue;
        for (S32 y = b.y + 2; y < b.y + (3 * h) / 2; ++y)
            for (S32 x = b.x + 2; x < b.x + b.w - 2; ++x)
                if (c.at(x, y) == TEXT) (x < b.x + b.w / 2 ? bLeft : bRight) = true;
        EXPECT_EQ(bLeft, k.left) << int(k.no) << int(k.yes);
        EXPECT_EQ(bRight, k.right) << int(k.no) << int(k.yes);
    }
}

TEST_F(Dialog, MessageBlockAnchoring) {
    const S32 pitch = s32FontHeight() + 1;
    struct Case {
        JUSTIFICATION just;
        S32 bottom;  // for anchor y 200 and a two-line block
    };
    const S32 h = 2 * pitch + 2;
    for (const Case k : {Case{JUSTIFICATION_TOP, 200 - h + 1}, Case{JUSTIFICATION_BOTTOM, 200},
                         Case{JUSTIFICATION_CENTER, 200 - h / 2}}) {
        Canvas c(800, 480);
        const U32 u32H = U_DIALOG_u32DrawMessageBlock(&c.bitmap, "Low battery", font(), 1, JUSTIFICATION_RIGHT,
                                                      k.just, POINT{50, 200},
                                                      u32Width("battery") + 4, FILL, TEXT);
        EXPECT_EQ(static_cast<S32>(u32H), h);
        const Canvas::Box b = c.bbox();
        EXPECT_EQ(b.x, 50);
        EXPECT_EQ(b.y, k.bottom) << k.just;
        EXPECT_EQ(b.h, h);
        // Right-aligned: the longest line sits (box width - its width + 1) further right than
        // when left-aligned.
        Canvas left(800, 480);
        U_DIALOG_u32DrawMessageBlock(&left.bitmap, "Low battery", font(), 1, JUSTIFICATION_LEFT, k.just,
                                     POINT{50, 200}, u32Width("battery") + 4, FILL, TEXT);
        EXPECT_EQ(c.bbox(TEXT).x - left.bbox(TEXT).x, 5);
    }
    Canvas c(800, 480);
    EXPECT_EQ(U_DIALOG_u32DrawMessageBlock(&c.bitmap, "", font(), 1, JUSTIFICATION_LEFT, JUSTIFICATION_BOTTOM,
                                           POINT{0, 0}, 40, FILL, TEXT),
              2u);

    Canvas o(800, 480);
    U_DIALOG_vDrawMessageBlockOutlined(&o.bitmap, "Hi", font(), 1, JUSTIFICATION_LEFT, JUSTIFICATION_BOTTOM,
                                       POINT{50, 100}, 80, FILL, TEXT, FRAME);
    const Canvas::Box outline = o.bbox(FRAME);
    EXPECT_EQ(outline.x, 48);
    EXPECT_EQ(outline.y, 98);
    EXPECT_EQ(outline.w, 84);
}

TEST_F(Dialog, BadBoxJustificationIsFatal) {
    std::string sRoot = (std::filesystem::temp_directory_path() / "pelmor-dialog-XXXXXX").string();
    ASSERT_NE(mkdtemp(sRoot.data()), nullptr);
    setenv("PELMOR_ROOT", sRoot.c_str(), 1);
    Canvas c(200, 100);
    EXPECT_EXIT(U_DIALOG_vDrawDialog(&c.bitmap, "x", font(), 0, 50, nullptr, nullptr, JUSTIFICATION_LEFT,
                                     JUSTIFICATION_LEFT),
                ::testing::ExitedWithCode(10), "");
    std::error_code ec;
    std::filesystem::remove_all(sRoot, ec);
}

}  // namespace
