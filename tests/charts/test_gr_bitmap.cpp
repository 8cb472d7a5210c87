// Bitmaps, patterns, rectangles and points: nibble layout, transparency, the four bitmap
// directions with zoom, the tiled area pattern, the brush point and the filled rectangle.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "chart_canvas.h"
#include "charts/gr_bitmap.h"
#include "charts/gr_pattern.h"

using chart_test::Canvas;

namespace {

// 3 x 3, two bytes per row: rows 1 2 3 / 4 5 6 / 7 8 9.
const UCHAR kNine[6] = {0x12, 0x30, 0x45, 0x60, 0x78, 0x90};
// 4 x 3 with a transparent 0 in its corner: rows 1 2 3 4 / 5 6 0 7 / 8 9 a b.
const UCHAR kArrow[6] = {0x12, 0x34, 0x56, 0x07, 0x89, 0xAB};

} // namespace

TEST(GrBitmap, NibblesAreReadRowByRowFromThePenUpward) {
    Canvas c(40, 40);
    gr_InitBitmap(&c.gc, kNine, 10, 3, 3, 6);
    EXPECT_EQ(gl_BitmapTable[10].rowbytes, 2);
    gr_SetAbsPenPos(&c.gc, 10, 10);
    EXPECT_EQ(gr_PrintBitmapWithType(&c.gc, 10, 0), GR_SUCCESS);
    EXPECT_EQ(c.logical(12, 11), 6u) << "pixel (2, 1): high nibble of the row's second byte";
    EXPECT_EQ(c.logical(10, 10), 1u);
    EXPECT_EQ(c.logical(12, 12), 9u);
    EXPECT_EQ(c.countNonZero(), 9);
    EXPECT_EQ(c.gc.cp.px, 10) << "the pen does not move";
    EXPECT_EQ(c.gc.colour, 0xFFFFu) << "the colour is restored";
    gr_SetAbsPenPos(&c.gc, 38, 10);
    EXPECT_EQ(gr_PrintBitmapWithType(&c.gc, 10, 0), GR_NOTICE_CLIPPED);
}

TEST(GrBitmap, TransparentValueIsSkippedOnlyWhileTransparencyIsOn) {
    Canvas c(20, 20, 0x000F000Fu);
    gr_InitBitmap(&c.gc, kArrow, 11, 4, 3, 6);
    gr_SetTranspAttr(&c.gc, 1, 0);
    gr_SetAbsPenPos(&c.gc, 2, 2);
    gr_PrintBitmapWithType(&c.gc, 11, 0);
    EXPECT_EQ(c.logical(4, 3), 15u);
    gr_SetTranspAttr(&c.gc, 0, 0);
    gr_PrintBitmapWithType(&c.gc, 11, 0);
    EXPECT_EQ(c.logical(4, 3), 0u) << "painted in palette colour 0";
}

TEST(GrBitmap, DirectionOnePutsRowZeroDownTheColumn) {
    Canvas c(100, 100);
    gr_InitBitmap(&c.gc, kNine, 12, 3, 3, 6);
    gr_SetBitmapDirection(&c.gc, 1);
    c.gc.cp = {50, 50};
    gr_PrintBitmapWithType(&c.gc, 12, 0);
    EXPECT_EQ(c.at(50, 50), 1u);
    EXPECT_EQ(c.at(50, 51), 2u);
    EXPECT_EQ(c.at(50, 52), 3u);
    EXPECT_EQ(c.at(51, 50), 4u);
    EXPECT_EQ(c.at(52, 52), 9u);
}

TEST(GrBitmap, DirectionsAndZoomGolden) {
    Canvas c(48, 24);
    gr_InitBitmap(&c.gc, kArrow, 13, 4, 3, 6);
    gr_SetTranspAttr(&c.gc, 1, 0);
    for (int dir = 0; dir < 4; ++dir) {
        gr_SetBitmapDirection(&c.gc, static_cast<PRINTDIR>(dir));
        gr_SetBitmapZoom(&c.gc, 1, 1);
        gr_SetAbsPenPos(&c.gc, 4 + 10 * dir, 16);
        gr_PrintBitmapWithType(&c.gc, 13, 0);
        gr_SetBitmapZoom(&c.gc, 2, 1);
        gr_SetAbsPenPos(&c.gc, 4 + 10 * dir, 5);
        gr_PrintBitmapWithType(&c.gc, 13, 0);
    }
    chart_test::expectGolden("bitmap_directions", c.ascii());
}

TEST(GrBitmap, AreaPatternTilesFromTheBottomLeftCorner) {
    static UCHAR rows[8] = {0, 0, 0, 0, 0, 0, 0x40, 0xE5};
    gr_InitPattern(rows, 5, 8, 8, 8);
    for (SINT n : {10, -10}) {
        Canvas c(32, 8);
        gr_SetPatternType(&c.gc, 5);
        gf_HorLineWithPattern(&c.gc, n > 0 ? 5 : 14, 7, n); // logical row 0: the last stored row
        std::set<int> lit;
        for (SINT x = 0; x < 32; ++x)
            if (c.logical(x, 0)) lit.insert(x);
        EXPECT_EQ(lit, (std::set<int>{5, 6, 7, 8, 10, 13, 14})) << n;
        gf_HorLineWithPattern(&c.gc, 0, 6, 32); // logical row 1: the row above
        for (SINT x = 0; x < 32; ++x) EXPECT_EQ(c.logical(x, 1) != 0, x % 8 == 6) << x;
    }
}

TEST(GrBitmap, PointPaintsBrushSquareOnlyWhenItsCentreIsVisible) {
    Canvas c(30, 30);
    gr_SetDrawingTool(&c.gc, BRUSH);
    gr_SetPixelSize(&c.gc, 3);
    EXPECT_EQ(gr_SetPixel(&c.gc, 10, 10), GR_SUCCESS);
    EXPECT_EQ(c.countNonZero(), 25);
    for (SINT x = 8; x <= 12; ++x)
        for (SINT y = 8; y <= 12; ++y) EXPECT_NE(c.logical(x, y), 0u);
    EXPECT_EQ(gr_SetPixel(&c.gc, 31, 10), GR_NOTICE_CLIPPED);
    EXPECT_EQ(c.countNonZero(), 25);
    PIXELPOS pen{};
    gr_GetLogicPosition(&c.gc, &pen);
    EXPECT_EQ(pen.px, 31);

    static const UCHAR none[8] = {};
    gr_InitPattern(none, 6, 8, 8, 8);
    Canvas p(10, 10);
    gr_SetPatternType(&p.gc, 6);
    gr_SetPatternStatus(&p.gc, 1);
    EXPECT_EQ(gr_SetPixel(&p.gc, 5, 5), GR_SUCCESS);
    EXPECT_EQ(p.countNonZero(), 0) << "the line-pattern step said no";
}

TEST(GrBitmap, RectangleIsOrderedAndClampedToTheClip) {
    struct Case {
        SINT x, y, w, h;
        ERRORCODE status;
        int count;
        SINT col0, col1, row0, row1; // buffer columns and rows covered
    };
    const Case cases[] = {
        {0, 0, 10, 5, GR_SUCCESS, 50, 0, 9, 95, 99},
        {0, 0, -10, 5, GR_SUCCESS, 5, 0, 0, 95, 99},
        {95, 97, 10, 10, GR_SUCCESS, 15, 95, 99, 0, 2},
        {50, 50, -3, -3, GR_SUCCESS, 25, 46, 50, 49, 53}, // x + w - 1 = 46 .. 50
        {-20, 10, 10, 10, GR_NOTICE_CLIPPED, 0, 0, -1, 0, -1},
        {10, 100, 10, 10, GR_NOTICE_CLIPPED, 0, 0, -1, 0, -1},
    };
    for (const Case &k : cases) {
        Canvas c(100, 100);
        EXPECT_EQ(gr_DrawRectangle(&c.gc, k.x, k.y, k.w, k.h), k.status) << k.x << "," << k.y;
        EXPECT_EQ(c.countNonZero(), k.count) << k.x << "," << k.y;
        for (SINT r = k.row0; r <= k.row1; ++r)
            for (SINT x = k.col0; x <= k.col1; ++x) EXPECT_NE(c.at(x, r), 0u);
    }
    Canvas x(33, 9, 0x12345678u);
    gr_SetGMode(&x.gc, GR_MODE_XOR);
    gr_SetColor(&x.gc, GR_DIRECT_COLOUR | 0x0F0F);
    gr_DrawRectangle(&x.gc, 3, 1, 27, 6);
    gr_DrawRectangle(&x.gc, 3, 1, 27, 6);
    for (UINT32 w : x.words) EXPECT_EQ(w, 0x12345678u);
}
