// 16-bit and 32-bit images: run decoding, alpha, the part, cut, sector and rotated forms, and
// clipping to the destination.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <vector>

#include "graphics/g_icon.h"
#include "graphics_test_util.h"

namespace {

constexpr COLOR BG = 0x39E7;
constexpr U16 RUN = 0xFFFF;

std::vector<COLOR> row(const Canvas &c, PIXEL y, PIXEL x0, PIXEL n) {
    std::vector<COLOR> out;
    for (PIXEL x = x0; x < x0 + n; ++x) out.push_back(c.at(x, y));
    return out;
}

TEST(Image16, RunsRepeatTheRowsLastColour) {
    struct Case {
        const char *name;
        std::vector<U16> data;
        S32 w, h;
        std::vector<std::vector<COLOR>> rows;  // bottom row first
    };
    const Case cases[] = {
        {"run after a pixel", {0x1234, RUN, 3}, 4, 1, {{0x1234, 0x1234, 0x1234, 0x1234}}},
        {"run at the row's start is black", {RUN, 2, 0x0001, 0x0002}, 4, 1, {{0, 0, 0x0001, 0x0002}}},
        {"a run stops at the row's end", {0x0005, RUN, 9, 0x0007, 0x0007, 0x0007}, 3, 2,
         {{5, 5, 5}, {7, 7, 7}}},
        {"the last colour starts as 0 in every row", {0x0009, 0x0009, RUN, 2, 0x0003}, 2, 2, {{9, 9}, {0, 0}}},
        {"a count of 0 draws nothing", {RUN, 0, 0x0001, RUN, 0, 0x0002}, 2, 1, {{1, 2}}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c(10, 5, BG);
        const IMAGE image{k.data.data(), nullptr, k.w, k.h, 1};
        const POINT at{1, 1};
        G_IMAGE_vPut(&c.bmp, &image, &at);
        for (S32 r = 0; r < k.h; ++r) EXPECT_EQ(row(c, 1 + r, 1, k.w), k.rows[r]) << "row " << r;
        EXPECT_EQ(c.at(1 + k.w, 1), BG);
    }
}

// Bottom part: whole rows are decoded whatever part of each is drawn, so the rows stay in step;
// fractions are held to 0..1.
TEST(Image16, PartsKeepTheRowsInStep) {
    const std::vector<U16> data = {0x0001, RUN, 3, 0x0002, 0x0003, RUN, 2, 0x0004, RUN, 3, 0x0005, RUN, 3};
    const IMAGE image{data.data(), nullptr, 4, 4, 1};
    const POINT at{0, 0};
    Canvas c(6, 6, BG);
    G_IMAGE_PART_vPutNew(&c.bmp, &image, &at, 0.5f, 0.75f);
    EXPECT_EQ(row(c, 0, 0, 4), (std::vector<COLOR>{1, 1, BG, BG}));
    EXPECT_EQ(row(c, 1, 0, 4), (std::vector<COLOR>{2, 3, BG, BG}));
    EXPECT_EQ(row(c, 2, 0, 4), (std::vector<COLOR>{4, 4, BG, BG}));
    EXPECT_EQ(row(c, 3, 0, 4), (std::vector<COLOR>{BG, BG, BG, BG}));
    Canvas whole(6, 6, BG), over(6, 6, BG);
    G_IMAGE_vPut(&whole.bmp, &image, &at);
    G_IMAGE_PART_vPutNew(&over.bmp, &image, &at, 7.0f, NAN);
    EXPECT_TRUE(over.inked(BG).empty());
    G_IMAGE_PART_vPutNew(&over.bmp, &image, &at, 7.0f, 3.0f);
    EXPECT_EQ(over.words, whole.words);

    // Plain pixels, rows of the image's width; a fraction above 1 reads no further than the data.
    const std::vector<U16> plain = {1, 2, 3, 4, 5, 6};
    const IMAGE flat{plain.data(), nullptr, 3, 2, 0};
    Canvas p(6, 6, BG);
    G_IMAGE_PART_vPut(&p.bmp, &flat, &at, 0.7f, 5.0f);
    EXPECT_EQ(row(p, 0, 0, 3), (std::vector<COLOR>{1, 2, BG}));
    EXPECT_EQ(row(p, 1, 0, 3), (std::vector<COLOR>{4, 5, BG}));
}

// (A x c + (255 - A) x o) >> 8 for G_IMAGE32_vPut, / 255 for the icon-record form.
COLOR blend(U8 r, U8 g, U8 b, U32 a, COLOR o, bool divide) {
    const U32 c[3] = {static_cast<U32>(r >> 3), static_cast<U32>(g >> 2), static_cast<U32>(b >> 3)};
    const U32 old[3] = {static_cast<U32>(o >> 11) & 31, static_cast<U32>(o >> 5) & 63, static_cast<U32>(o) & 31};
    U32 n[3];
    for (int i = 0; i < 3; ++i) n[i] = divide ? (a * c[i] + (255 - a) * old[i]) / 255 : (a * c[i] + (255 - a) * old[i]) >> 8;
    return static_cast<COLOR>((n[0] << 11) | (n[1] << 5) | n[2]);
}

TEST(Image32, RunsAndAlpha) {
    // One row of 7: opaque, a run of 2 after it, transparent, a run of 1 after that, blended,
    // and a run of 5 (cut at the row's end).
    const std::vector<U8> data = {200, 100, 50, 255, 90, 2, 0, 0,    0, 0, 0, 0, 90, 1, 0, 0,
                                  248, 252, 8, 128, 90, 5, 0, 0};
    const IMAGE32 image{data.data(), nullptr, 7, 1, 1};
    const ICON icon{data.data(), nullptr, 7, 1, ICON_PNG_IMAGE32};
    const COLOR opaque = static_cast<COLOR>(((200 >> 3) << 11) | ((100 >> 2) << 5) | (50 >> 3));
    for (bool divide : {false, true}) {
        Canvas c(10, 3, BG);
        const POINT at{1, 1};
        if (divide)
            G_IMAGE32_vPutOld(&c.bmp, &icon, &at);
        else
            G_IMAGE32_vPut(&c.bmp, &image, &at);
        const COLOR half = blend(248, 252, 8, 128, BG, divide);
        EXPECT_EQ(row(c, 1, 0, 10), (std::vector<COLOR>{BG, opaque, opaque, opaque, BG, BG, half, half, BG, BG}))
            << (divide ? "/ 255" : ">> 8");
    }
}

// Icon records of kind 5 hold a 32-bit image below 60 pixels on a side, a 16-bit one above.
TEST(Image32, KindFiveChoosesTheImageBySize) {
    std::vector<U16> wide;
    for (int r = 0; r < 60; ++r) wide.insert(wide.end(), {0x1234, RUN, 59});
    std::vector<U8> narrow;
    for (int r = 0; r < 80; ++r) narrow.insert(narrow.end(), {0x48, 0x8C, 0xD0, 255, 90, 58, 0, 0});
    const ICON big{wide.data(), nullptr, 60, 60, ICON_PNG_IMAGE32};
    const ICON tall{narrow.data(), nullptr, 59, 80, ICON_PNG_IMAGE32};
    Canvas c(130, 90, BG);
    const POINT a{0, 0}, b{65, 0};
    G_ICON_vPut(&c.bmp, &big, &a);
    G_ICON_vPut(&c.bmp, &tall, &b);
    EXPECT_EQ(c.at(0, 0), 0x1234);
    EXPECT_EQ(c.at(59, 59), 0x1234);
    EXPECT_EQ(c.at(60, 59), BG);
    const COLOR want = static_cast<COLOR>(((0x48 >> 3) << 11) | ((0x8C >> 2) << 5) | (0xD0 >> 3));
    EXPECT_EQ(c.at(65, 0), want);
    EXPECT_EQ(c.at(65 + 58, 79), want);
    EXPECT_EQ(c.at(65 + 59, 79), BG);
}

// A solid w x h opaque image of one colour, as plain entries (also valid run-length data).
std::vector<U8> solid(S32 w, S32 h, U8 r, U8 g, U8 b) {
    std::vector<U8> d;
    for (S32 i = 0; i < w * h; ++i) d.insert(d.end(), {r, g, b, 255});
    return d;
}
constexpr COLOR SOLID = static_cast<COLOR>(((0xF8 >> 3) << 11) | ((0x80 >> 2) << 5) | (0x10 >> 3));

// An opaque pixel taken whole by the rotated drawing: its weight is 256 x 256 x 255, and the
// channels are the weighted sums shifted by 27 (26 for green), a shade darker than the entry.
COLOR turned(U8 r, U8 g, U8 b) {
    const U64 w = 256 * 256 * 255;
    return static_cast<COLOR>(((r * w) >> 27) << 11 | ((g * w) >> 26) << 5 | ((b * w) >> 27));
}

// Every 32-bit form draws only inside the clip rectangle, wherever that is in the bitmap, and
// reaches the whole bitmap, also beyond 800 x 480.
TEST(Image32, EveryFormIsClippedToTheDestination) {
    const std::vector<U8> d = solid(40, 30, 0xF8, 0x80, 0x10);
    const IMAGE32 image{d.data(), nullptr, 40, 30, 0};
    const ICON icon{d.data(), nullptr, 40, 30, ICON_PNG_IMAGE32};
    struct Case {
        const char *name;
        std::function<void(BITMAP *, POINT)> draw;
        COLOR colour;
    };
    const Case cases[] = {
        {"plain", [&](BITMAP *b, POINT p) { G_IMAGE32_vPut(b, &image, &p); }, SOLID},
        {"icon record", [&](BITMAP *b, POINT p) { G_IMAGE32_vPutOld(b, &icon, &p); }, SOLID},
        {"part", [&](BITMAP *b, POINT p) { G_IMAGE32_PART_vPutNew(b, &image, &p, 1.0f, 1.0f); }, SOLID},
        {"cut",
         [&](BITMAP *b, POINT p) {
             const POINT centre{static_cast<PIXEL>(std::min<S64>(S64{p.x} + 100, INT32_MAX)), p.y};
             G_IMAGE32_PART_vPut(b, &image, &p, &centre, 200);
         },
         SOLID},
        {"sector",
         [&](BITMAP *b, POINT p) { G_IMAGE32_vPutCondition(b, &image, &p, 10, 0.0f, 359.0f, POINT{p.x + 40, p.y + 30}, 1); },
         SOLID},
        {"rotated",
         [&](BITMAP *b, POINT p) {
             const POINT centre{0, 0};
             G_IMAGE32_vPutRotated(b, &image, &p, &centre, 0.0);
         },
         turned(0xF8, 0x80, 0x10)},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Beyond 800 x 480, partly off the left edge.
        Canvas big(1000, 600, BG);
        k.draw(&big.bmp, POINT{-10, 550});
        k.draw(&big.bmp, POINT{900, 500});
        EXPECT_EQ(big.at(0, 560), k.colour);
        EXPECT_EQ(big.at(929, 529), k.colour);
        EXPECT_EQ(big.at(940, 500), BG);
        // A pane: nothing outside it.
        Canvas pane(100, 60, BG);
        pane.clip(20, 10, 35, 25);
        k.draw(&pane.bmp, POINT{5, 5});
        PixelSet inside;
        for (PIXEL y = 10; y <= 25; ++y)
            for (PIXEL x = 20; x <= 35; ++x) inside.insert({x, y});
        EXPECT_EQ(pane.inked(BG), inside);
        // A small bitmap: nothing outside its buffer, from any side.
        Canvas small(7, 5, BG);
        for (POINT p : {POINT{-30, -20}, POINT{5, 3}, POINT{-1000000, 2000000000}, POINT{2147483600, -2147483600}})
            k.draw(&small.bmp, p);
    }
}

TEST(Image32, RotationKeepsTheCentreOnTheAnchor) {
    // A 5 x 3 image with distinct opaque colours.
    std::vector<U8> d;
    for (int i = 0; i < 15; ++i) d.insert(d.end(), {static_cast<U8>(8 * i), static_cast<U8>(16 * i), 8, 255});
    const IMAGE32 image{d.data(), nullptr, 5, 3, 0};
    auto at = [&](int u, int v) {
        const U8 *e = &d[4 * (v * 5 + u)];
        return turned(e[0], e[1], e[2]);
    };
    const POINT anchor{20, 20}, centre{2, 1};
    Canvas c(40, 40, BG), q(40, 40, BG);
    G_IMAGE32_vPutRotated(&c.bmp, &image, &anchor, &centre, 0.0);
    for (int v = 0; v < 3; ++v)
        for (int u = 0; u < 5; ++u) EXPECT_EQ(c.at(anchor.x + u - centre.x, anchor.y + v - centre.y), at(u, v)) << u << "," << v;
    // A quarter turn counter-clockwise: image point (u, v) lands at (ax - (v - cy), ay + (u - cx)).
    G_IMAGE32_vPutRotated(&q.bmp, &image, &anchor, &centre, 1.5707963267948966);
    for (int v = 0; v < 3; ++v)
        for (int u = 0; u < 5; ++u)
            EXPECT_EQ(q.at(anchor.x - (v - centre.y), anchor.y + (u - centre.x)), at(u, v)) << u << "," << v;
    Canvas none(40, 40, BG);
    G_IMAGE32_vPutRotated(&none.bmp, &image, &anchor, &centre, NAN);
    EXPECT_TRUE(none.inked(BG).empty());
}

// The cut form: for angles 1 to 180 the pixels left of the centre and below the line through it.
TEST(Image32, CutByALineThroughTheCentre) {
    const std::vector<U8> d = solid(20, 20, 0xF8, 0x80, 0x10);
    const IMAGE32 image{d.data(), nullptr, 20, 20, 0};
    const POINT at{0, 0}, centre{10, 10};
    for (U32 angle : {45u, 0u}) {
        SCOPED_TRACE(angle);
        Canvas c(20, 20, BG);
        G_IMAGE32_PART_vPut(&c.bmp, &image, &at, &centre, angle);
        for (PIXEL y = 0; y < 20; ++y)
            for (PIXEL x = 0; x < 20; ++x) {
                // 45: x < 10 and y < 10 + (x - 10); 0 (another angle, a vertical line): x <= 10.
                const bool in = angle == 45 ? (x < 10 && y < x) : x <= 10;
                ASSERT_EQ(c.at(x, y), in ? SOLID : BG) << x << "," << y;
            }
    }
}

// Sectors: angles from the left of the centre, growing downwards with direction 1.
TEST(Image32, SectorMasks) {
    const std::vector<U8> d = solid(21, 21, 0xF8, 0x80, 0x10);
    const IMAGE32 image{d.data(), nullptr, 21, 21, 0};
    const POINT at{0, 0}, centre{10, 10};
    const struct {
        float start, end;
        S32 direction;
        bool (*in)(PIXEL x, PIXEL y);
    } cases[] = {
        {0.0f, 90.0f, 1, [](PIXEL x, PIXEL y) { return x <= 10 && y <= 10; }},    // lower left
        {0.0f, 90.0f, -1, [](PIXEL x, PIXEL y) { return x <= 10 && y >= 10; }},   // upper left
        {0.0f, 180.0f, 1, [](PIXEL, PIXEL y) { return y <= 10; }},                // lower half
        // From 45 degrees (lower left: the start quadrant is drawn whole) to 225 (upper right,
        // up to the line through the centre and the end point (17, 17)).
        {45.0f, 225.0f, 1, [](PIXEL x, PIXEL y) { return y <= 10 || (x > 10 && x >= y); }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.start << ".." << k.end << " direction " << k.direction);
        Canvas c(21, 21, BG);
        G_IMAGE32_vPutCondition(&c.bmp, &image, &at, 10, k.start, k.end, centre, k.direction);
        for (PIXEL y = 0; y < 21; ++y)
            for (PIXEL x = 0; x < 21; ++x) ASSERT_EQ(c.at(x, y), k.in(x, y) ? SOLID : BG) << x << "," << y;
    }
}

}  // namespace
