// Lines: end points, reversal, rasterisation quality, clipping at every edge, blending and
// dashed lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "graphics/g_line.h"
#include "graphics_test_util.h"

namespace {

PixelSet drawLine(PIXEL x0, PIXEL y0, PIXEL x1, PIXEL y1, U32 w = 64, U32 h = 64) {
    Canvas cv(w, h);
    const POINT a{x0, y0}, b{x1, y1};
    G_LINE_vDraw(&cv.bmp, 0xFFFF, &a, &b);
    return cv.inked();
}

TEST(Lines, VerticalAndHorizontalLinesAreCutAtTheClipRectangle) {
    struct CASE {
        const char *name;
        POINT a, b;
        size_t pixels;
        PIXEL lo, hi;  // the varying coordinate's drawn range
    };
    // Clip rectangle: left 5, bottom 4, right 20, top 12.
    static constexpr CASE aCase[] = {
        {"vertical wholly above the top", {8, 13}, {8, 30}, 0, 0, 0},
        {"vertical wholly below the bottom", {8, -5}, {8, 3}, 0, 0, 0},
        {"vertical straddling the top", {8, 10}, {8, 30}, 3, 10, 12},
        {"vertical straddling the bottom, reversed", {8, 6}, {8, -3}, 3, 4, 6},
        {"vertical across both", {8, -100}, {8, 100}, 9, 4, 12},
        {"vertical touching the top only", {8, 12}, {8, 40}, 1, 12, 12},
        {"vertical left of the clip", {4, 5}, {4, 9}, 0, 0, 0},
        {"vertical on the right edge", {20, 5}, {20, 9}, 5, 5, 9},
        {"horizontal straddling the left", {0, 7}, {9, 7}, 5, 5, 9},
        {"horizontal straddling the right, reversed", {30, 7}, {18, 7}, 3, 18, 20},
        {"horizontal right of the clip", {21, 7}, {40, 7}, 0, 0, 0},
        {"horizontal above the clip", {6, 13}, {9, 13}, 0, 0, 0},
        {"horizontal on the bottom edge", {6, 4}, {9, 4}, 4, 6, 9},
        {"single point inside", {7, 7}, {7, 7}, 1, 7, 7},
    };
    for (const CASE &c : aCase) {
        Canvas cv(32, 20);
        cv.clip(5, 4, 20, 12);
        G_LINE_vDraw(&cv.bmp, 0xFFFF, &c.a, &c.b);
        const PixelSet ink = cv.inked();
        EXPECT_EQ(ink.size(), c.pixels) << c.name;
        for (const auto &[x, y] : ink) {
            const PIXEL v = (c.a.x == c.b.x) ? y : x;
            EXPECT_TRUE(v >= c.lo && v <= c.hi) << c.name << " at " << x << "," << y;
        }
    }
}

TEST(Lines, ReversedLinesSetTheSamePixels) {
    EXPECT_EQ(drawLine(0, 0, 7, 3), drawLine(7, 3, 0, 0));
    std::mt19937 rng(3);
    for (int i = 0; i < 1000; ++i) {
        const PIXEL x0 = rng() % 64, y0 = rng() % 64, x1 = rng() % 64, y1 = rng() % 64;
        ASSERT_EQ(drawLine(x0, y0, x1, y1), drawLine(x1, y1, x0, y0)) << x0 << "," << y0 << " " << x1 << "," << y1;
    }
}

// Every line of up to 24 pixels in each direction: both ends set, one pixel per step of the
// major axis, none further than half a pixel from the ideal line.
TEST(Lines, OnePixelPerMajorStepWithinHalfAPixelOfTheIdealLine) {
    for (int dx = -24; dx <= 24; ++dx) {
        for (int dy = -24; dy <= 24; ++dy) {
            const PIXEL x0 = 30, y0 = 30, x1 = 30 + dx, y1 = 30 + dy;
            const PixelSet ink = drawLine(x0, y0, x1, y1);
            ASSERT_TRUE(ink.count({x0, y0}) && ink.count({x1, y1})) << dx << "," << dy;
            const bool xMajor = std::abs(dx) >= std::abs(dy);
            const int steps = std::max(std::abs(dx), std::abs(dy));
            ASSERT_EQ(ink.size(), static_cast<size_t>(steps + 1)) << dx << "," << dy;
            for (const auto &[x, y] : ink) {
                const double t = xMajor ? (dx ? double(x - x0) / dx : 0) : double(y - y0) / dy;
                const double ideal = xMajor ? y0 + t * dy : x0 + t * dx;
                const double actual = xMajor ? y : x;
                ASSERT_LE(std::fabs(actual - ideal), 0.5 + 1e-9) << dx << "," << dy << " at " << x << "," << y;
            }
        }
    }
}

// Lines through a narrowed clip rectangle set exactly the pixels of the unclipped line that lie
// inside it, whichever edges they cross.
TEST(Lines, ClippingKeepsTheUnclippedPixelsInside) {
    std::mt19937 rng(5);
    for (int i = 0; i < 800; ++i) {
        const PIXEL x0 = rng() % 96 - 16, y0 = rng() % 96 - 16, x1 = rng() % 96 - 16, y1 = rng() % 96 - 16;
        const PIXEL left = rng() % 30, bottom = rng() % 30;
        const PIXEL right = left + rng() % 34, top = bottom + rng() % 34;
        Canvas full(64, 64), clipped(64, 64);
        clipped.clip(left, bottom, right, top);
        const POINT a{x0, y0}, b{x1, y1};
        G_LINE_vDraw(&full.bmp, 0xFFFF, &a, &b);
        G_LINE_vDraw(&clipped.bmp, 0xFFFF, &a, &b);
        PixelSet expect;
        for (const auto &p : full.inked())
            if (p.first >= left && p.first <= right && p.second >= bottom && p.second <= top) expect.insert(p);
        // Unclipped pixels beyond the canvas are lost in both; compare what lies on it.
        ASSERT_EQ(clipped.inked(), expect) << x0 << "," << y0 << " " << x1 << "," << y1;
    }
}

TEST(Lines, FarEndPointsAreClippedWithoutOverflow) {
    const PixelSet ink = drawLine(-100000, 10, 100000, 10);
    EXPECT_EQ(ink.size(), 64u);
    EXPECT_EQ(drawLine(-100000, -50000, 100000, 50000).size(), 64u);
    EXPECT_EQ(drawLine(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN).size(), 0u);
    EXPECT_EQ(drawLine(INT32_MIN, 5, INT32_MIN + 10, INT32_MAX).size(), 0u);
    EXPECT_EQ(drawLine(5, INT32_MIN, 5, INT32_MAX).size(), 64u);
}

TEST(Lines, AlphaBlendsOnlyVerticalAndHorizontalLines) {
    Canvas cv(16, 16, 0x001F);
    const POINT h0{0, 3}, h1{15, 3}, v0{5, 0}, v1{5, 15}, d0{0, 0}, d1{15, 15};
    G_LINE_vDrawAlpha(&cv.bmp, 0xF800, &h0, &h1, 128);
    G_LINE_vDrawAlpha(&cv.bmp, 0xF800, &v0, &v1, 128);
    const COLOR once = blendReference(0xF800, 0x001F, 128);
    EXPECT_EQ(cv.at(10, 3), once);
    EXPECT_EQ(cv.at(5, 10), once);
    EXPECT_EQ(cv.at(5, 3), blendReference(0xF800, once, 128));  // crossing: blended twice
    G_LINE_vDrawAlpha(&cv.bmp, 0x07E0, &d0, &d1, 128);
    EXPECT_EQ(cv.at(9, 9), 0x07E0);  // a diagonal comes out opaque
    EXPECT_EQ(cv.at(3, 3), 0x07E0);

    // Alpha 0 writes plainly.
    const POINT p0{0, 12}, p1{15, 12};
    G_LINE_vDrawAlpha(&cv.bmp, 0x1234, &p0, &p1, 0);
    EXPECT_EQ(cv.at(7, 12), 0x1234);
}

// ---- dashed lines ----

std::vector<PIXEL> dashedXs(PATTERN pattern, PIXEL xs, PIXEL xe, PIXEL y = 2) {
    Canvas cv(64, 4);
    POINT a{xs, y}, b{xe, y};
    G_LINE_vDrawPatterned(&cv.bmp, 0xFFFF, &a, &b, pattern);
    std::vector<PIXEL> xsOut;
    for (const auto &p : cv.inked()) xsOut.push_back(p.first);
    return xsOut;
}

TEST(DashedLines, PatternBitsFromTheStartEnd) {
    struct CASE {
        const char *name;
        PATTERN pattern;
        PIXEL xs, xe;
        std::vector<PIXEL> xs_drawn;
    };
    const CASE aCase[] = {
        {"solid", 0xFFFF, 3, 7, {3, 4, 5, 6, 7}},
        {"most significant bit first", 0xC000, 0, 5, {0, 1}},
        {"least significant bit last", 0x0001, 0, 20, {15}},
        {"the pattern repeats after 16 pixels", 0x8000, 0, 40, {0, 16, 32}},
        {"walked from the start end", 0xC000, 10, 2, {9, 10}},
        {"alternate pixels", 0xAAAA, 0, 7, {0, 2, 4, 6}},
        {"empty pattern", 0x0000, 0, 30, {}},
    };
    for (const CASE &c : aCase) EXPECT_EQ(dashedXs(c.pattern, c.xs, c.xe), c.xs_drawn) << c.name;
}

TEST(DashedLines, HeldInsideTheFullScreenClipAndWrittenBack) {
    Canvas cv(32, 16);
    cv.clip(10, 10, 12, 12);  // the working clip rectangle is not used
    POINT a{-5, 4}, b{50, 4};
    G_LINE_vDrawPatterned(&cv.bmp, 0xFFFF, &a, &b, 0xFFFF);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(b.x, 31);
    EXPECT_EQ(a.y, 4);
    EXPECT_EQ(cv.inked().size(), 32u);
    EXPECT_EQ(cv.at(0, 4), 0xFFFF);  // logical rows, like every other operation

    POINT c{7, 20}, d{7, -20};
    G_LINE_vDrawPatterned(&cv.bmp, 0x07E0, &c, &d, 0xFFFF);
    EXPECT_EQ(c.y, 15);
    EXPECT_EQ(d.y, 0);
    EXPECT_EQ(cv.at(7, 15), 0x07E0);
    EXPECT_EQ(cv.at(7, 0), 0x07E0);
}

TEST(DashedLines, OnlyStraightLinesInsideAreDrawn) {
    struct CASE {
        const char *name;
        POINT a, b;
        PATTERN pattern;
        size_t pixels;
    };
    static constexpr CASE aCase[] = {
        {"diagonal", {1, 1}, {8, 8}, 0xFFFF, 0},
        {"constant x outside", {40, 1}, {40, 8}, 0xFFFF, 0},
        {"wholly left", {-9, 3}, {-1, 3}, 0xFFFF, 0},
        {"wholly above", {3, 16}, {3, 30}, 0xFFFF, 0},
        {"held to one point ignores the pattern", {-9, 3}, {0, 3}, 0x0000, 1},
        {"single point", {5, 5}, {5, 5}, 0x0000, 1},
    };
    for (const CASE &c : aCase) {
        Canvas cv(32, 16);
        POINT a = c.a, b = c.b;
        G_LINE_vDrawPatterned(&cv.bmp, 0xFFFF, &a, &b, c.pattern);
        EXPECT_EQ(cv.inked().size(), c.pixels) << c.name;
    }
}

}  // namespace
