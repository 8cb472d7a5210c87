// Raster graphics context: geometry of the buffer, logical and buffer coordinates, the clip
// rectangle, state setters and the raster modes of single-pixel writes.
#include <gtest/gtest.h>

#include "chart_canvas.h"
#include "charts/gr_bitmap.h"
#include "charts/gr_context.h"

using chart_test::Canvas;

TEST(GrContext, InitOnOddWidthKeepsSparePixelUntouched) {
    Canvas c(5, 3, 0xA5A5A5A5u);
    EXPECT_EQ(c.gc.scrdim.rowsize, 3);
    EXPECT_EQ(c.gc.scrdim.nrows, 3);
    EXPECT_EQ(c.gc.nbytes, 36u);
    EXPECT_EQ(c.gc.cliporig.px, 0);
    EXPECT_EQ(c.gc.cliporig.py, 0);
    EXPECT_EQ(c.gc.cliplim.px, 4);
    EXPECT_EQ(c.gc.cliplim.py, 2);
    EXPECT_EQ(c.gc.colour, 0xFFFFu);
    EXPECT_EQ(c.gc.PixelSize, 1);
    EXPECT_EQ(c.gc.fntattrib.Fptr, nullptr);
    // Fill everything the clip allows: the sixth pixel of each row (high half of word 2) stays.
    for (SINT y = -2; y < 6; ++y) {
        gr_SetAbsPenPos(&c.gc, -3, y);
        gr_DrawRectangle(&c.gc, -3, y, 20, 1);
    }
    for (int r = 0; r < 3; ++r) EXPECT_EQ(c.words[r * 3 + 2] >> 16, 0xA5A5u) << "row " << r;
}

TEST(GrContext, PenIsStoredInBufferRows) {
    Canvas c(640, 480);
    EXPECT_EQ(gr_SetAbsPenPos(&c.gc, 0, 0), GR_SUCCESS);
    EXPECT_EQ(c.gc.cp.py, 479);
    PIXELPOS p{};
    gr_GetLogicPosition(&c.gc, &p);
    EXPECT_EQ(p.px, 0);
    EXPECT_EQ(p.py, 0);
    EXPECT_EQ(gr_SetRelPenPos(&c.gc, 3, 10), GR_SUCCESS);
    EXPECT_EQ(c.gc.cp.px, 3);
    EXPECT_EQ(c.gc.cp.py, 469);
    // Outside the clip rectangle the pen moves all the same, with the notice.
    EXPECT_EQ(gr_SetAbsPenPos(&c.gc, 700, 5), GR_NOTICE_CLIPPED);
    EXPECT_EQ(c.gc.cp.px, 700);
    EXPECT_EQ(gr_SetRelPenPos(&c.gc, -100, 0), GR_SUCCESS);
}

TEST(GrContext, ClipAreaIsOrderedAndClampedToTheBuffer) {
    struct Case {
        SINT x, y, w, h;
        ERRORCODE status;
        SINT col0, col1, lrow0, lrow1; // columns and logical rows of the result
    };
    const Case cases[] = {
        {-10, 0, 20, 5, GR_NOTICE_CLIPPED, 0, 9, 0, 4},
        {10, 0, 20, 5, GR_SUCCESS, 10, 29, 0, 4},
        {10, 20, 1, 1, GR_SUCCESS, 10, 10, 20, 20},
        {10, 20, 0, 1, GR_SUCCESS, 9, 10, 20, 20},   // width 0: columns x - 1 and x
        {50, 50, -10, -20, GR_SUCCESS, 39, 50, 29, 50}, // negative sizes: x + w - 1 .. x
        {90, 95, 50, 50, GR_NOTICE_CLIPPED, 90, 99, 95, 99},
        {0, 0, 100, 100, GR_SUCCESS, 0, 99, 0, 99},
        {INT32_MAX - 5, 0, 100, 1, GR_NOTICE_CLIPPED, 99, 99, 0, 0},
    };
    for (const Case &k : cases) {
        Canvas c(100, 100);
        EXPECT_EQ(gr_SetClipArea(&c.gc, k.x, k.y, k.w, k.h), k.status) << k.x << "," << k.y;
        EXPECT_EQ(c.gc.cliporig.px, k.col0);
        EXPECT_EQ(c.gc.cliplim.px, k.col1);
        EXPECT_EQ(c.gc.cliplim.py, 99 - k.lrow0);
        EXPECT_EQ(c.gc.cliporig.py, 99 - k.lrow1);
    }
}

TEST(GrContext, SettersReportTheirNotices) {
    Canvas c(10, 10);
    EXPECT_EQ(gr_SetPixelSize(&c.gc, 3), GR_SUCCESS);
    EXPECT_EQ(gr_SetPixelSize(&c.gc, 0), GR_ERR_PIXEL_SIZE);
    EXPECT_EQ(gr_SetPixelSize(&c.gc, -2), GR_ERR_PIXEL_SIZE);
    EXPECT_EQ(c.gc.PixelSize, 3);
    EXPECT_EQ(gr_SetDrawingTool(&c.gc, BRUSH), GR_SUCCESS);
    EXPECT_EQ(gr_SetGMode(&c.gc, GR_MODE_XOR), GR_NOTICE_XOR_WITH_BRUSH);
    EXPECT_EQ(c.gc.mode, GR_MODE_XOR);
    EXPECT_EQ(gr_SetDrawingTool(&c.gc, BRUSH), GR_NOTICE_BRUSH_WITH_XOR);
    EXPECT_EQ(gr_SetDrawingTool(&c.gc, STD_PEN), GR_SUCCESS);
    EXPECT_EQ(gr_SetGMode(&c.gc, GR_MODE_XOR), GR_SUCCESS);
    gr_SetTranspAttr(&c.gc, 1, 7);
    EXPECT_EQ(c.gc.transpflag, 1);
    EXPECT_EQ(c.gc.bmpattrib.transpcolour, 7u);
    gr_SetVideoGraphMode(&c.gc);
    EXPECT_EQ(c.gc.status, GC_PHYSICAL);
    gr_ResetVideoGraphMode(&c.gc);
    EXPECT_EQ(c.gc.status, GC_VIRTUAL);
}

TEST(GrContext, ColourIsPaletteIndexOrDirectValue) {
    static const uint16_t palette[40] = {0, 1, 2, 3, 4, 0x1234, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                         20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 0x7777, 32, 33, 34, 35};
    Canvas c(10, 10);
    gr_SetColorPalette(palette);
    gr_SetColor(&c.gc, 5);
    EXPECT_EQ(gr_GetColor(&c.gc), 0x1234u);
    gr_SetColor(&c.gc, GR_DIRECT_COLOUR | 31);
    EXPECT_EQ(gr_GetColor(&c.gc), 31u);
    // A direct value wider than 16 bits must not reach the neighbouring pixel.
    gr_SetColor(&c.gc, GR_DIRECT_COLOUR | 0x3ABCDu);
    EXPECT_EQ(gr_GetColor(&c.gc), 0xABCDu);
    gf_PutPixel(&c.gc, 2, 0);
    EXPECT_EQ(c.at(3, 0), 0u);
}

TEST(GrContext, RasterModesCombineOneHalfOfTheWord) {
    struct Case {
        UCHAR mode;
        UINT32 expected;
    };
    // Pixel 3 (high half of word 1) holds 0x0FF0 and pixel 2 0x5555; the colour is 0x3C3C.
    const Case cases[] = {{GR_MODE_COPY, 0x3C3C}, {GR_MODE_AND, 0x0C30}, {GR_MODE_OR, 0x3FFC},
                          {GR_MODE_XOR, 0x33CC},  {3, 0x0FF0},           {255, 0x0FF0}};
    for (const Case &k : cases) {
        Canvas c(4, 1);
        c.words[1] = 0x0FF05555u;
        gr_SetColor(&c.gc, GR_DIRECT_COLOUR | 0x3C3C);
        gr_SetGMode(&c.gc, k.mode);
        gf_PutPixel(&c.gc, 3, 0);
        EXPECT_EQ(c.at(3, 0), k.expected) << "mode " << int(k.mode);
        EXPECT_EQ(c.at(2, 0), 0x5555u) << "mode " << int(k.mode);
    }
}

TEST(GrContext, XorTwiceRestoresTheWord) {
    Canvas c(4, 1);
    c.words[1] = 0x12345678u;
    gr_SetGMode(&c.gc, GR_MODE_XOR);
    gr_SetColor(&c.gc, GR_DIRECT_COLOUR | 0xFFFF);
    gf_PutPixel(&c.gc, 3, 0);
    EXPECT_EQ(c.words[1], 0xEDCB5678u);
    gf_PutPixel(&c.gc, 3, 0);
    EXPECT_EQ(c.words[1], 0x12345678u);
    UINT32 w = 0;
    gf_SetBit(&w, 16, 0xABCD, GR_MODE_COPY);
    gf_SetBit(&w, 0, 0x1111, GR_MODE_OR);
    EXPECT_EQ(w, 0xABCD1111u);
}
