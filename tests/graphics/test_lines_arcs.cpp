// Circles and arcs: tiny diameters, holding at the edges, octant tests across 0 degrees.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "graphics/g_arc.h"
#include "graphics/g_box.h"
#include "graphics/g_circle.h"
#include "graphics_test_util.h"

namespace {

constexpr PIXEL CX = 120, CY = 120;

PixelSet arc(float start, float end, U32 r = 100) {
    Canvas cv(240, 240);
    const POINT c{CX, CY};
    G_ARC_vDraw(&cv.bmp, 0xFFFF, &c, r, start, end);
    return cv.inked();
}

double angleOf(const std::pair<PIXEL, PIXEL> &p) {
    double a = std::atan2(p.second - CY, p.first - CX) * 180.0 / std::numbers::pi;
    return a < 0 ? a + 360.0 : a;
}

TEST(Circles, DiameterZeroOrOneIsTheCentrePixel) {
    for (U32 d : {0u, 1u}) {
        for (int form = 0; form < 3; ++form) {
            Canvas cv(20, 20);
            const POINT c{7, 9};
            if (form == 0) G_CIRCLE_vDraw(&cv.bmp, 0xFFFF, &c, d);
            if (form == 1) G_CIRCLE_vDrawWithNoBound(&cv.bmp, 0xFFFF, &c, d);
            if (form == 2) G_CIRCLE_vDrawFilled(&cv.bmp, 0xFFFF, &c, d);
            EXPECT_EQ(cv.inked(), PixelSet({{7, 9}})) << "diameter " << d << " form " << form;
        }
    }
}

// Outlines are eightfold symmetric and lie on the radius D / 2; the filled circle holds the
// outline and has one run per row; diameters 4 and 5 span the same 5 pixels.
TEST(Circles, OutlineAndFillShapes) {
    for (U32 d = 2; d <= 60; ++d) {
        Canvas o(80, 80), f(80, 80);
        const POINT c{40, 40};
        G_CIRCLE_vDraw(&o.bmp, 0xFFFF, &c, d);
        G_CIRCLE_vDrawFilled(&f.bmp, 0xFFFF, &c, d);
        const PixelSet outline = o.inked(), filled = f.inked();
        const double r = d / 2;
        for (const auto &[x, y] : outline) {
            const int u = x - 40, v = y - 40;
            for (const auto &[a, b] : {std::pair{u, v}, {-u, v}, {u, -v}, {v, u}, {-v, -u}})
                ASSERT_TRUE(outline.count({40 + a, 40 + b})) << "d " << d;
            ASSERT_NEAR(std::hypot(u, v), r, 1.0) << "d " << d;
            ASSERT_TRUE(filled.count({x, y})) << "d " << d;
        }
        int top = 0;
        for (const auto &p : filled) top = std::max(top, p.second - 40);
        EXPECT_EQ(top, static_cast<int>(d / 2)) << "d " << d;
    }
    Canvas four(20, 20), five(20, 20);
    const POINT c{9, 9};
    G_CIRCLE_vDraw(&four.bmp, 0xFFFF, &c, 4);
    G_CIRCLE_vDraw(&five.bmp, 0xFFFF, &c, 5);
    const auto extent = [](const PixelSet &s) {
        PIXEL x0 = 99, x1 = -1, y0 = 99, y1 = -1;
        for (const auto &[x, y] : s) {
            x0 = std::min(x0, x); x1 = std::max(x1, x); y0 = std::min(y0, y); y1 = std::max(y1, y);
        }
        return std::array<PIXEL, 4>{x0, x1, y0, y1};
    };
    EXPECT_EQ(extent(four.inked()), (std::array<PIXEL, 4>{7, 11, 7, 11}));
    EXPECT_EQ(extent(five.inked()), (std::array<PIXEL, 4>{7, 11, 7, 11}));
}

TEST(Circles, HeldOutlineFlattensOntoTheEdgeAndTheOtherIsCut) {
    Canvas held(40, 40), cut(40, 40);
    const POINT c{3, 20};
    G_CIRCLE_vDraw(&held.bmp, 0xFFFF, &c, 20);
    G_CIRCLE_vDrawWithNoBound(&cut.bmp, 0xFFFF, &c, 20);
    int heldOnEdge = 0, cutOnEdge = 0;
    for (const auto &p : held.inked()) heldOnEdge += p.first == 0;
    for (const auto &p : cut.inked()) cutOnEdge += p.first == 0;
    EXPECT_GT(heldOnEdge, 10);
    EXPECT_LT(cutOnEdge, 5);
    for (const auto &p : cut.inked()) EXPECT_TRUE(held.inked().count(p) || p.first == 0);
}

TEST(Arcs, WrapThroughZeroDegrees) {
    const PixelSet a = arc(350, 10);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a.count({CX + 100, CY}));
    for (const auto &p : a) {
        const double ang = angleOf(p);
        EXPECT_TRUE(ang <= 11.0 || ang >= 349.0) << p.first << "," << p.second << " at " << ang;
    }
    // Both sides of 0 degrees are there, up to their ends.
    bool above = false, below = false;
    for (const auto &p : a) {
        above |= angleOf(p) > 8.0 && angleOf(p) < 11.0;
        below |= angleOf(p) > 349.0 && angleOf(p) < 352.0;
    }
    EXPECT_TRUE(above && below);
}

TEST(Arcs, StartAfterEndInOneOctantDrawsAllButTheGap) {
    const PixelSet a = arc(10, 5);
    for (const auto &p : arc(0, 359.99f)) {
        const double ang = angleOf(p);
        if (ang <= 4.0 || ang >= 11.0) {
            EXPECT_TRUE(a.count(p)) << "missing at " << ang;
        }
        if (ang >= 6.0 && ang <= 9.0) {
            EXPECT_FALSE(a.count(p)) << "drawn in the gap at " << ang;
        }
    }
    EXPECT_TRUE(a.count({CX, CY + 100}));
    EXPECT_TRUE(a.count({CX - 100, CY}));
}

// An arc and its complement make up the circle of the rounded-corner recurrence.
TEST(Arcs, ArcAndComplementCoverTheRecurrenceCircle) {
    for (U32 r : {1u, 2u, 5u, 17u, 60u}) {
        for (const auto &[s, e] : {std::pair{10.f, 5.f}, {30.f, 200.f}, {350.f, 10.f}, {0.f, 45.f}, {95.f, 94.f}}) {
            PixelSet both = arc(s, e, r);
            for (const auto &p : arc(e, s, r)) both.insert(p);
            Canvas ring(240, 240);
            const POINT ll{CX - static_cast<PIXEL>(r), CY - static_cast<PIXEL>(r)};
            G_BOX_vDrawRounded(&ring.bmp, 0xFFFF, &ll, 2 * r + 1, 2 * r + 1, r);
            EXPECT_EQ(both, ring.inked()) << "r " << r << " arc " << s << "-" << e;
        }
    }
}

TEST(Arcs, AnglesAndRadiiThatDrawNothingOrAreReduced) {
    EXPECT_TRUE(arc(-1, 90).empty());
    EXPECT_TRUE(arc(10, -0.5f).empty());
    EXPECT_TRUE(arc(10, 90, 0).empty());
    EXPECT_TRUE(arc(NAN, 90).empty());
    EXPECT_TRUE(arc(10, INFINITY).empty());
    EXPECT_EQ(arc(400, 200), arc(40, 200));
    EXPECT_EQ(arc(40, 200 + 720), arc(40, 200));
    EXPECT_FALSE(arc(1e30f, 10).empty());  // reduced at once, not 360 at a time
}

}  // namespace
