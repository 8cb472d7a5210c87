// Lines, spans and arcs: line ends, clipping, the three stroke kinds, the special chart lines,
// the fast line and the word-wise spans.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <utility>

#include "chart_canvas.h"
#include "charts/gr_line.h"
#include "charts/gr_pattern.h"

using chart_test::Canvas;
using Pixels = std::set<std::pair<int, int>>;

namespace {

// Set pixels in logical coordinates.
Pixels lit(const Canvas &c) {
    Pixels p;
    for (SINT y = 0; y < c.height(); ++y)
        for (SINT x = 0; x < c.width(); ++x)
            if (c.logical(x, y) != 0) p.insert({x, y});
    return p;
}

Pixels rowRun(int x0, int x1, int y) {
    Pixels p;
    for (int x = x0; x <= x1; ++x) p.insert({x, y});
    return p;
}

ERRORCODE line(Canvas &c, SINT x0, SINT y0, SINT x1, SINT y1) {
    gr_SetAbsPenPos(&c.gc, x0, y0);
    return gr_DrawAbsLine(&c.gc, x1, y1);
}

const UCHAR kAlternate[8] = {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55};

} // namespace

TEST(GrLine, SolidLinesCoverStartButNotEnd) {
    struct Case {
        SINT x0, y0, x1, y1;
        ERRORCODE status;
        Pixels expected;
    };
    const Case cases[] = {
        {0, 0, 5, 0, GR_SUCCESS, rowRun(0, 4, 0)},
        {5, 0, 5, 3, GR_SUCCESS, {{5, 0}, {5, 1}, {5, 2}}},
        {5, 3, 5, 0, GR_SUCCESS, {{5, 3}, {5, 2}, {5, 1}}},
        {2, 2, 3, 3, GR_SUCCESS, {{2, 2}}},
        {2, 2, 2, 2, GR_SUCCESS, {{2, 2}}},
        {0, 0, 4, 2, GR_SUCCESS, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}}, // a decision of 0 steps
        {0, 0, 3, 3, GR_SUCCESS, {{0, 0}, {1, 1}, {2, 2}}},
        // Clipped: the part inside is drawn, the last visible pixel on the boundary included.
        {-10, 5, 5, 5, GR_SUCCESS, rowRun(0, 4, 5)},
        {5, 5, 200, 5, GR_SUCCESS, rowRun(5, 99, 5)},
        {-10, 5, 0, 5, GR_NOTICE_CLIPPED, {}},
        {-5, -5, 10, 10, GR_SUCCESS, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}}},
        {-30, 5, -1, 50, GR_NOTICE_CLIPPED, {}},
        {-1, 1, 0, 0, GR_NOTICE_CLIPPED, {}}, // a dot line whose start is outside
        {-10, 50, 110, 50, GR_SUCCESS, rowRun(0, 99, 50)},
    };
    for (const Case &k : cases) {
        Canvas c(100, 100);
        EXPECT_EQ(line(c, k.x0, k.y0, k.x1, k.y1), k.status) << k.x0 << "," << k.y0 << " -> " << k.x1 << "," << k.y1;
        EXPECT_EQ(lit(c), k.expected) << k.x0 << "," << k.y0 << " -> " << k.x1 << "," << k.y1;
        PIXELPOS pen{};
        gr_GetLogicPosition(&c.gc, &pen);
        EXPECT_EQ(pen.px, k.x1);
        EXPECT_EQ(pen.py, k.y1);
    }
}

TEST(GrLine, LineThroughBothOutsideEndsKeepsItsWholeChord) {
    Canvas c(100, 100);
    EXPECT_EQ(line(c, -10, -10, 110, 110), GR_SUCCESS);
    const Pixels p = lit(c);
    EXPECT_EQ(p.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(p.count({i, i})) << i;
}

TEST(GrLine, LineThroughACornerIsNotCutToThatCorner) {
    // In buffer rows the line enters exactly through the corner (0, 0) and leaves through the
    // right side at (99, 49): the corner is met by the top and the left crossing alike.
    Canvas c(100, 100);
    EXPECT_EQ(gf_DrawSolidLine(&c.gc, -10, -5, 190, 95, 1), GR_SUCCESS);
    EXPECT_EQ(c.countNonZero(), 100);
    EXPECT_NE(c.at(0, 0), 0u);
    EXPECT_NE(c.at(99, 49), 0u);
}

TEST(GrLine, ClosedPolylineDrawsEveryCornerOnce) {
    Canvas c(40, 40);
    gr_SetGMode(&c.gc, GR_MODE_XOR);
    const SINT ring[][2] = {{5, 5}, {30, 5}, {30, 20}, {12, 33}, {5, 5}};
    gr_SetAbsPenPos(&c.gc, ring[0][0], ring[0][1]);
    for (int i = 1; i < 5; ++i) gr_DrawAbsLine(&c.gc, ring[i][0], ring[i][1]);
    // XOR would clear a pixel drawn twice: the corners must all be there.
    for (const auto &v : ring) EXPECT_NE(c.logical(v[0], v[1]), 0u) << v[0] << "," << v[1];
    gr_SetAbsPenPos(&c.gc, 5, 5);
    gr_DrawRelLine(&c.gc, 25, 0);
    EXPECT_EQ(c.logical(10, 5), 0u); // drawn again: XOR cleared the edge
}

TEST(GrLine, BrushLinePaintsSquareThenLeadingEdges) {
    Canvas c(40, 40);
    gr_SetDrawingTool(&c.gc, BRUSH);
    gr_SetPixelSize(&c.gc, 3);
    EXPECT_EQ(line(c, 10, 10, 20, 10), GR_SUCCESS);
    Pixels expected;
    for (int x = 8; x <= 21; ++x)
        for (int y = 8; y <= 12; ++y) expected.insert({x, y});
    EXPECT_EQ(lit(c), expected);
    PIXELPOS pen{};
    gr_GetLogicPosition(&c.gc, &pen);
    EXPECT_EQ(pen.px, 20);

    // Diagonal and shallow brush lines paint each pixel once: in XOR mode nothing cancels.
    struct Case {
        SINT x1, y1;
    };
    for (const Case &k : {Case{15, 15}, Case{20, 14}, Case{14, 20}, Case{4, 16}}) {
        Canvas d(40, 40);
        gr_SetDrawingTool(&d.gc, BRUSH);
        gr_SetPixelSize(&d.gc, 3);
        gr_SetGMode(&d.gc, GR_MODE_XOR);
        gr_SetColor(&d.gc, GR_DIRECT_COLOUR | 1);
        line(d, 10, 10, k.x1, k.y1);
        // Reference: the union of the squares on the one-pixel path.
        Canvas path(40, 40);
        line(path, 10, 10, k.x1, k.y1);
        Pixels uni;
        for (auto [x, y] : lit(path))
            for (int dx = -2; dx <= 2; ++dx)
                for (int dy = -2; dy <= 2; ++dy) uni.insert({x + dx, y + dy});
        EXPECT_EQ(lit(d), uni) << k.x1 << "," << k.y1;
    }
}

TEST(GrLine, PatternedLineStepsThroughThePatternBits) {
    gr_InitPattern(kAlternate, 1, 8, 8, 8);
    Canvas c(40, 10);
    gr_SetPatternType(&c.gc, 1);
    gr_SetPatternStatus(&c.gc, 1);
    line(c, 0, 0, 10, 0);
    // The step advances before it reads: the first pixel uses bit 1 (clear).
    EXPECT_EQ(lit(c), (Pixels{{1, 0}, {3, 0}, {5, 0}, {7, 0}, {9, 0}}));
    // The position runs on into the next line of the polyline.
    gr_DrawAbsLine(&c.gc, 14, 0);
    EXPECT_EQ(c.logical(10, 0), 0u);
    EXPECT_NE(c.logical(11, 0), 0u);
    // A clipped end pixel is drawn without consulting the pattern.
    Canvas d(40, 10);
    gr_SetPatternType(&d.gc, 1);
    gr_SetPatternStatus(&d.gc, 1);
    line(d, 30, 5, 60, 5);
    EXPECT_NE(d.logical(39, 5), 0u);
    EXPECT_NE(d.logical(31, 5), 0u);
    EXPECT_EQ(d.logical(32, 5), 0u);
}

TEST(GrLine, PatternZoomRepeatsEachBit) {
    static const UCHAR bits[8] = {0x02, 0, 0, 0, 0, 0, 0, 0}; // only bit 1 of byte 0 set
    gr_InitPattern(bits, 2, 8, 8, 8);
    Canvas c(20, 4);
    gr_SetPatternType(&c.gc, 2);
    gr_SetPatternZoom(&c.gc, 2, 2);
    gr_SetPatternStatus(&c.gc, 1);
    line(c, 0, 0, 6, 0);
    // Zoom 2: pixel 0 tests bit 0, pixels 1 and 2 bit 1, pixels 3 and 4 bit 2.
    EXPECT_EQ(lit(c), (Pixels{{1, 0}, {2, 0}}));
}

TEST(GrLine, PatternShorterThanItsWidthIsNotReadPastItsBytes) {
    // A 32 x 1 pattern holds 4 bytes; the line pattern must cycle within them.
    static const UCHAR bits[4] = {0xFF, 0x00, 0xFF, 0x00};
    gr_InitPattern(bits, 3, 32, 1, 4);
    Canvas c(200, 2);
    gr_SetPatternType(&c.gc, 3);
    gr_SetPatternStatus(&c.gc, 1);
    line(c, 0, 0, 100, 0);
    // Bits 1..7 of byte 0, then byte 1 (clear), byte 2 (set), byte 3 (clear), byte 0 again.
    EXPECT_NE(c.logical(0, 0), 0u);
    EXPECT_EQ(c.logical(7, 0), 0u);
    EXPECT_NE(c.logical(15, 0), 0u);
    EXPECT_EQ(c.logical(23, 0), 0u);
    EXPECT_NE(c.logical(31, 0), 0u);
    EXPECT_NE(c.logical(63, 0), 0u);
}

TEST(GrLine, ArcIsDrawnAsChordsOfTheTables) {
    Canvas c(100, 100);
    gr_SetAbsPenPos(&c.gc, 40, 40);
    EXPECT_EQ(gr_DrawArc(&c.gc, 10, 10, 0.0, M_PI / 2, 10), GR_SUCCESS);
    EXPECT_NE(c.logical(60, 50), 0u);
    EXPECT_NE(c.logical(50, 60), 0u);
    EXPECT_EQ(c.logical(49, 60), 0u);
    PIXELPOS pen{};
    gr_GetLogicPosition(&c.gc, &pen);
    EXPECT_EQ(pen.px, 50);
    EXPECT_EQ(pen.py, 60);
    for (auto [x, y] : lit(c)) EXPECT_NEAR(std::hypot(x - 50, y - 50), 10.0, 0.75) << x << "," << y;

    Canvas full(100, 100);
    gr_SetAbsPenPos(&full.gc, 50, 50);
    EXPECT_EQ(gr_DrawArc(&full.gc, 0, 0, 0.0, 2 * M_PI, 10), GR_SUCCESS);
    EXPECT_EQ(lit(full), (Pixels{{60, 50}}));

    Canvas none(100, 100);
    gr_SetAbsPenPos(&none.gc, 50, 50);
    EXPECT_EQ(gr_DrawArc(&none.gc, 0, 0, 0.0, 1.0, 0), GR_SUCCESS);
    EXPECT_EQ(none.countNonZero(), 0);

    Canvas out(100, 100);
    gr_SetAbsPenPos(&out.gc, 95, 50);
    EXPECT_EQ(gr_DrawArc(&out.gc, 0, 0, 0.0, 0.0, 10), GR_NOTICE_CLIPPED);
}

TEST(GrLine, CrossTickLineHasTicksEverySeventhPixelAndGaps) {
    Canvas c(40, 40);
    gr_SetAbsPenPos(&c.gc, 1, 1);
    EXPECT_EQ(gf_DrawCrossLine(&c.gc, 10, 20, 24, 20, 1), GR_SUCCESS);
    Pixels expected;
    for (int x = 10; x <= 24; ++x)
        if ((x - 10) % 7 != 3 && (x - 10) % 7 != 4) expected.insert({x, 39 - 20});
    for (int x : {10, 17, 24})
        for (int d : {-2, -1, 1, 2}) expected.insert({x, 39 - (20 + d)});
    EXPECT_EQ(lit(c), expected);
    EXPECT_EQ(c.gc.cp.px, 1);
    EXPECT_EQ(c.gc.ptrnattrib.status, 1);
    EXPECT_EQ(gf_DrawCrossLine(&c.gc, 35, 5, 45, 5, 0), GR_NOTICE_CLIPPED);
}

TEST(GrLine, SpecialLinesLeaveThePenAndSwitchPatterningOn) {
    for (PTTRNTABLENDX style : {GR_PATTERN_UNDULATED, GR_PATTERN_CROSSTICK}) {
        Canvas c(60, 60);
        gr_SetPatternType(&c.gc, 0);
        gr_SetPatternIndex(&c.gc, style);
        gr_SetPatternStatus(&c.gc, 1);
        gr_SetAbsPenPos(&c.gc, 5, 5);
        gr_DrawAbsLine(&c.gc, 50, 30);
        PIXELPOS pen{};
        gr_GetLogicPosition(&c.gc, &pen);
        EXPECT_EQ(pen.px, 5);
        EXPECT_EQ(pen.py, 5);
        EXPECT_EQ(c.gc.ptrnattrib.status, 1);
        EXPECT_GT(c.countNonZero(), 30);
    }
}

TEST(GrLine, LineStylesGolden) {
    Canvas c(64, 48);
    gr_SetColor(&c.gc, 1);
    gr_SetAbsPenPos(&c.gc, 14, 36);
    gr_DrawArc(&c.gc, 0, 0, 0.0, 1.5 * M_PI, 9); // three quarters of a circle around (14, 36)
    gr_SetColor(&c.gc, 2);
    gr_SetPatternType(&c.gc, 0);
    gr_SetPatternIndex(&c.gc, GR_PATTERN_UNDULATED);
    gr_SetPatternStatus(&c.gc, 1);
    gr_SetAbsPenPos(&c.gc, 30, 42);
    gr_DrawAbsLine(&c.gc, 60, 30);
    gr_SetAbsPenPos(&c.gc, 4, 4);
    gr_DrawAbsLine(&c.gc, 10, 22);
    gr_SetColor(&c.gc, 3);
    gr_SetPatternIndex(&c.gc, GR_PATTERN_CROSSTICK);
    gr_SetAbsPenPos(&c.gc, 30, 22);
    gr_DrawAbsLine(&c.gc, 60, 12);
    gr_SetPatternStatus(&c.gc, 0);
    gr_SetColor(&c.gc, 4);
    gr_SetDrawingTool(&c.gc, BRUSH);
    gr_SetPixelSize(&c.gc, 2);
    gr_SetAbsPenPos(&c.gc, 16, 3);
    gr_DrawAbsLine(&c.gc, 28, 8);
    chart_test::expectGolden("line_styles", c.ascii());
}

TEST(GrLine, SmartLineLeavesOutTheLargerEndWhateverItsDirection) {
    struct Case {
        SINT x0, y0, x1, y1;
    };
    for (const Case &k : {Case{0, 0, 5, 2}, Case{3, 1, 9, 7}, Case{2, 2, 4, 9}, Case{7, 3, 7, 9}, Case{1, 4, 8, 4}}) {
        Canvas a(20, 20), b(20, 20);
        gr_SetAbsPenPos(&a.gc, 15, 15);
        EXPECT_EQ(gr_SmartDrawLine(&a.gc, 1, k.x0, k.y0, k.x1, k.y1), GR_SUCCESS);
        gr_SmartDrawLine(&b.gc, 1, k.x1, k.y1, k.x0, k.y0);
        EXPECT_EQ(a.gc.cp.px, 15) << "the pen does not move";
        const Pixels pa = lit(a);
        const bool xMajor = std::abs(k.x1 - k.x0) > std::abs(k.y1 - k.y0);
        EXPECT_EQ(pa.size(), size_t(xMajor ? std::abs(k.x1 - k.x0) : std::abs(k.y1 - k.y0)));
        if (k.x0 != k.x1 && k.y0 != k.y1) {
            EXPECT_EQ(pa, lit(b)) << k.x0 << "," << k.y0;
            // Left out: the end of larger x (x-major) or of larger buffer row, that is of
            // smaller logical y (y-major, diagonals included).
            const bool firstLeftOut = xMajor ? k.x0 > k.x1 : k.y0 < k.y1;
            const std::pair<int, int> out = firstLeftOut ? std::pair{k.x0, k.y0} : std::pair{k.x1, k.y1};
            const std::pair<int, int> in = firstLeftOut ? std::pair{k.x1, k.y1} : std::pair{k.x0, k.y0};
            EXPECT_FALSE(pa.count(out)) << k.x0 << "," << k.y0;
            EXPECT_TRUE(pa.count(in)) << k.x0 << "," << k.y0;
        }
    }
}

TEST(GrLine, SmartLineClipsWithItsOwnClipper) {
    Canvas c(50, 50);
    gr_SetClipArea(&c.gc, 10, 10, 20, 20);
    EXPECT_EQ(gr_SmartDrawLine(&c.gc, 1, -100, -80, 200, 150), GR_SUCCESS);
    EXPECT_GT(c.countNonZero(), 10);
    for (auto [x, y] : lit(c)) {
        EXPECT_GE(x, 10);
        EXPECT_LE(x, 29);
        EXPECT_GE(y, 10);
        EXPECT_LE(y, 29);
    }
    EXPECT_EQ(gr_SmartDrawLine(&c.gc, 1, 0, 0, 5, 40), GR_NOTICE_CLIPPED);
}

TEST(GrLine, SpansMatchPixelByPixelWritesInEveryMode) {
    std::mt19937 rng(7);
    for (UCHAR mode : {GR_MODE_COPY, GR_MODE_AND, GR_MODE_OR, GR_MODE_XOR}) {
        for (int trial = 0; trial < 200; ++trial) {
            const SINT x = static_cast<SINT>(rng() % 40), n = static_cast<SINT>(rng() % 41) - 20;
            const SINT first = n >= 0 ? x : x + n + 1;
            if (first < 0 || first + std::abs(n) > 41) continue;
            Canvas a(41, 3), b(41, 3);
            for (size_t i = 0; i < a.words.size(); ++i) a.words[i] = b.words[i] = rng();
            for (Canvas *cv : {&a, &b}) {
                gr_SetGMode(&cv->gc, mode);
                gr_SetColor(&cv->gc, GR_DIRECT_COLOUR | 0x5A3C);
            }
            gf_HorLine(&a.gc, x, 1, n);
            for (SINT i = 0; i < std::abs(n); ++i) gf_PutPixel(&b.gc, first + i, 1);
            ASSERT_EQ(a.words, b.words) << "mode " << int(mode) << " x " << x << " n " << n;
            gf_VertLine(&a.gc, x, 0, 3);
            gf_VertLine(&b.gc, x, 2, -3);
            ASSERT_EQ(a.words, b.words);
        }
    }
}
