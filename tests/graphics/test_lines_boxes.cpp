// Boxes: outlines, fills, blending, rounded corners and clipping.
#include <gtest/gtest.h>

#include <random>

#include "graphics/g_box.h"
#include "graphics_test_util.h"

namespace {

constexpr COLOR INK = 0xFFFF;

enum class Kind { Outline, Filled, OutlineAlpha, FilledAlpha, Rounded, RoundedFilled, RoundedAlpha, RoundedFilledAlpha };

void draw(Canvas &cv, Kind k, POINT p, U32 w, U32 h, U32 r = 3, U8 alpha = 0, COLOR color = INK) {
    switch (k) {
        case Kind::Outline: G_BOX_vDraw(&cv.bmp, color, &p, w, h); break;
        case Kind::Filled: G_BOX_vDrawFilled(&cv.bmp, color, &p, w, h); break;
        case Kind::OutlineAlpha: G_BOX_vDrawAlpha(&cv.bmp, color, &p, w, h, alpha); break;
        case Kind::FilledAlpha: G_BOX_vDrawFilledAlpha(&cv.bmp, color, &p, w, h, alpha); break;
        case Kind::Rounded: G_BOX_vDrawRounded(&cv.bmp, color, &p, w, h, r); break;
        case Kind::RoundedFilled: G_BOX_vDrawRoundedFilled(&cv.bmp, color, &p, w, h, r); break;
        case Kind::RoundedAlpha: G_BOX_vDrawRoundedAlpha(&cv.bmp, color, &p, w, h, r, alpha); break;
        case Kind::RoundedFilledAlpha: G_BOX_vDrawRoundedFilledAlpha(&cv.bmp, color, &p, w, h, r, alpha); break;
    }
}

PixelSet shape(Kind k, POINT p, U32 w, U32 h, U32 r = 3) {
    Canvas cv(48, 48);
    draw(cv, k, p, w, h, r);
    return cv.inked();
}

TEST(Boxes, SquareOutlinesAndFills) {
    EXPECT_EQ(shape(Kind::Outline, {10, 10}, 1, 1), PixelSet({{10, 10}}));
    EXPECT_EQ(shape(Kind::Filled, {10, 10}, 1, 1), PixelSet({{10, 10}}));
    PixelSet rect, border;
    for (PIXEL y = 5; y <= 8; ++y)
        for (PIXEL x = 3; x <= 9; ++x) {
            rect.insert({x, y});
            if (x == 3 || x == 9 || y == 5 || y == 8) border.insert({x, y});
        }
    EXPECT_EQ(shape(Kind::Outline, {3, 5}, 7, 4), border);
    EXPECT_EQ(shape(Kind::Filled, {3, 5}, 7, 4), rect);
    EXPECT_EQ(shape(Kind::OutlineAlpha, {3, 5}, 7, 4), border);
    EXPECT_EQ(shape(Kind::FilledAlpha, {3, 5}, 7, 4), rect);
}

// A box without width or height has no pixels, in every form.
TEST(Boxes, ZeroWidthOrHeightDrawsNothing) {
    for (Kind k : {Kind::Outline, Kind::Filled, Kind::OutlineAlpha, Kind::FilledAlpha, Kind::Rounded,
                   Kind::RoundedFilled, Kind::RoundedAlpha, Kind::RoundedFilledAlpha}) {
        EXPECT_TRUE(shape(k, {10, 10}, 0, 5).empty()) << int(k);
        EXPECT_TRUE(shape(k, {10, 10}, 5, 0).empty()) << int(k);
    }
}

TEST(Boxes, BlendedOutlineBlendsItsCornersTwice) {
    Canvas cv(16, 16, 0x001F);
    draw(cv, Kind::OutlineAlpha, {2, 2}, 6, 5, 0, 100, 0xF800);
    const COLOR once = blendReference(0xF800, 0x001F, 100);
    EXPECT_EQ(cv.at(4, 2), once);
    EXPECT_EQ(cv.at(2, 4), once);
    for (const POINT c : {POINT{2, 2}, POINT{7, 2}, POINT{2, 6}, POINT{7, 6}})
        EXPECT_EQ(cv.at(c.x, c.y), blendReference(0xF800, once, 100)) << c.x << "," << c.y;
    EXPECT_EQ(cv.at(4, 4), 0x001F);
}

// Same pixels as the opaque filled form, each blended exactly once, for the radii the screens
// use and for boxes too low or narrow for their corners.
TEST(Boxes, RoundedFilledAlphaCoversTheFilledShapeOnce) {
    for (U32 r = 1; r <= 10; ++r) {
        for (U32 w : {2 * r + 2, 2 * r + 5, 30u, 3u}) {
            for (U32 h : {2 * r + 2, 2 * r + 3, 25u, 2u, r + 1}) {
                const POINT p{8, 8};
                const PixelSet filled = shape(Kind::RoundedFilled, p, w, h, r);
                Canvas cv(48, 48, 0x001F);
                draw(cv, Kind::RoundedFilledAlpha, p, w, h, r, 128, 0xF800);
                const COLOR once = blendReference(0xF800, 0x001F, 128);
                PixelSet blended;
                for (PIXEL y = 0; y < 48; ++y)
                    for (PIXEL x = 0; x < 48; ++x) {
                        const COLOR c = cv.at(x, y);
                        if (c == 0x001F) continue;
                        blended.insert({x, y});
                        ASSERT_EQ(c, once) << "r " << r << " w " << w << " h " << h << " at " << x << "," << y;
                    }
                ASSERT_EQ(blended, filled) << "r " << r << " w " << w << " h " << h;
            }
        }
    }
}

// The rounded shapes are symmetric about both centre lines, the outline lies inside the fill
// and touches all four sides, and each row of the fill is one run.
TEST(Boxes, RoundedShapesAreSymmetricAndNested) {
    for (U32 r = 1; r <= 8; ++r) {
        for (U32 w : {2 * r + 2, 2 * r + 7, 31u}) {
            for (U32 h : {2 * r + 2, 2 * r + 4, 20u}) {
                const POINT p{6, 7};
                const PIXEL right = p.x + static_cast<PIXEL>(w) - 1, top = p.y + static_cast<PIXEL>(h) - 1;
                const PixelSet outline = shape(Kind::Rounded, p, w, h, r);
                const PixelSet filled = shape(Kind::RoundedFilled, p, w, h, r);
                for (const PixelSet *s : {&outline, &filled}) {
                    for (const auto &[x, y] : *s) {
                        ASSERT_TRUE(s->count({p.x + right - x, y})) << "mirror x, r " << r;
                        ASSERT_TRUE(s->count({x, p.y + top - y})) << "mirror y, r " << r;
                        ASSERT_TRUE(x >= p.x && x <= right && y >= p.y && y <= top) << "r " << r;
                    }
                }
                for (const auto &px : outline) ASSERT_TRUE(filled.count(px)) << "r " << r << " w " << w << " h " << h;
                EXPECT_TRUE(outline.count({p.x + static_cast<PIXEL>(r), p.y}) && outline.count({right, p.y + static_cast<PIXEL>(r)}));
                EXPECT_FALSE(outline.count({p.x, p.y})) << "corner pixel of r " << r;
                if (r >= 2) {
                    EXPECT_FALSE(filled.count({p.x, p.y})) << "corner pixel of r " << r;
                }
                for (PIXEL y = p.y; y <= top; ++y) {
                    PIXEL lo = right + 1, hi = p.x - 1, n = 0;
                    for (const auto &[x, yy] : filled)
                        if (yy == y) { lo = std::min(lo, x); hi = std::max(hi, x); ++n; }
                    ASSERT_EQ(n, hi - lo + 1) << "row " << y << " of r " << r;
                }
                Canvas cv(48, 48);
                draw(cv, Kind::RoundedAlpha, p, w, h, r, 90);
                ASSERT_EQ(cv.inked(), outline) << "blended outline, r " << r;
            }
        }
    }
}

// Every form drawn across each clip edge keeps exactly its unclipped pixels inside.
TEST(Boxes, ClippedAtEveryEdge) {
    std::mt19937 rng(9);
    for (Kind k : {Kind::Outline, Kind::Filled, Kind::OutlineAlpha, Kind::FilledAlpha, Kind::Rounded,
                   Kind::RoundedFilled, Kind::RoundedAlpha, Kind::RoundedFilledAlpha}) {
        for (int i = 0; i < 60; ++i) {
            const POINT p{static_cast<PIXEL>(rng() % 40) - 8, static_cast<PIXEL>(rng() % 40) - 8};
            const U32 w = 1 + rng() % 30, h = 1 + rng() % 30, r = 1 + rng() % 6;
            const PIXEL left = 5 + rng() % 10, bottom = 5 + rng() % 10;
            const PIXEL right = left + rng() % 20, top = bottom + rng() % 20;
            Canvas full(48, 48), clipped(48, 48);
            clipped.clip(left, bottom, right, top);
            draw(full, k, p, w, h, r, 60);
            draw(clipped, k, p, w, h, r, 60);
            for (PIXEL y = 0; y < 48; ++y)
                for (PIXEL x = 0; x < 48; ++x) {
                    const bool inside = x >= left && x <= right && y >= bottom && y <= top;
                    ASSERT_EQ(clipped.at(x, y), inside ? full.at(x, y) : COLOR{0})
                        << "kind " << int(k) << " at " << x << "," << y;
                }
        }
    }
}

TEST(Boxes, HugeSizesStayInsideTheBitmap) {
    Canvas cv(16, 16);
    const POINT p{-5, -5};
    G_BOX_vDrawFilled(&cv.bmp, INK, &p, 0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_EQ(cv.inked().size(), 256u);
    Canvas cv2(16, 16);
    G_BOX_vDraw(&cv2.bmp, INK, &p, 0xFFFFFFFFu, 10);
    EXPECT_EQ(cv2.inked().size(), 16u);  // only the top edge (y = 4) crosses the bitmap
}

}  // namespace
