// Bitmaps, pixels, buffers and whole-bitmap copies.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "core/h_memory.h"
#include "graphics/g_bitmap.h"
#include "graphics/g_bmp.h"
#include "graphics/g_buffers.h"
#include "graphics/g_pixel.h"
#include "graphics_test_util.h"

namespace {

TEST(Bitmap, OddSizesRoundStrideAndRowsUpAndFillCoversThePadding) {
    std::vector<U32> words(12);  // 6 x 4 pixels
    BITMAP b;
    ASSERT_EQ(G_BUFFERS_pCreateBitmap(5, 3, &b, words.data()), &b);
    EXPECT_EQ(b.pBuffer, words.data());
    EXPECT_EQ(b.__u32PixelWidthOfBuffer, 6u);
    EXPECT_EQ(b.__u32PixelHeightOfBuffer, 4u);
    EXPECT_EQ(b.pixels_wide, 5);
    EXPECT_EQ(b.pixels_high_full_screen, 3);
    EXPECT_EQ(b.s32ClipLeft, 0);
    EXPECT_EQ(b.s32ClipBottom, 0);
    EXPECT_EQ(b.s32ClipRight, 4);
    EXPECT_EQ(b.s32ClipTop, 2);
    EXPECT_EQ(b.s32ClipRight_full_screen, 4);
    EXPECT_EQ(b.s32ClipTop_full_screen, 2);
    G_BMP_vSet(&b, 0xA5C3);
    const U16 *px = G_BITMAP_pu16Pixels(&b);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(px[i], 0xA5C3) << i;
}

TEST(Bitmap, PixelsAtEveryClipEdge) {
    struct CASE {
        PIXEL x, y;
        bool written;
    };
    // Clip rectangle left 3, bottom 2, right 15, top 7 on a 20 x 10 bitmap.
    static constexpr CASE aCase[] = {
        {3, 2, true},   {15, 7, true},  {3, 7, true},   {15, 2, true},  {9, 5, true},
        {2, 5, false},  {16, 5, false}, {9, 1, false},  {9, 8, false},  {2, 1, false},
        {16, 8, false}, {-1, 5, false}, {9, -1, false}, {-100000, 100000, false},
    };
    for (const CASE &c : aCase) {
        Canvas cv(20, 10);
        cv.clip(3, 2, 15, 7);
        G_PIXEL_vPut(&cv.bmp, c.x, c.y, 0xFFFF);
        G_PIXEL_vPutAlpha(&cv.bmp, c.x, c.y + 0, 0x07E0, 128);
        const PixelSet ink = cv.inked();
        EXPECT_EQ(ink.size(), c.written ? 1u : 0u) << c.x << "," << c.y;
        if (c.written) {
            EXPECT_EQ(ink.count({c.x, c.y}), 1u);
        }
    }
}

TEST(Bitmap, LogicalOriginIsTheFirstPixelOfTheLastRow) {
    BITMAP *b = G_BUFFERS_pCreateFullScreenBitmap();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->pBuffer, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b->pBuffer) % 16, 0u);
    EXPECT_EQ(b->__u32PixelWidthOfBuffer, 800u);
    EXPECT_EQ(b->__u32PixelHeightOfBuffer, 480u);
    G_BMP_vSet(b, 0);
    G_PIXEL_vPut(b, 0, 0, 0x1111);
    G_PIXEL_vPut(b, 0, 479, 0x2222);
    G_PIXEL_vPut(b, 799, 479, 0x3333);
    const U16 *px = G_BITMAP_pu16Pixels(b);
    EXPECT_EQ(px[479 * 800], 0x1111);
    EXPECT_EQ(px[0], 0x2222);
    EXPECT_EQ(px[799], 0x3333);
    EXPECT_EQ(G_PIXEL_colorGetPhysicalPixel(b, 0, 479), 0x1111);
    G_BUFFERS_vFreeFullScreenBitmap(b);
}

TEST(Bitmap, AllocatedOddBitmapAndHeaders) {
    BITMAP *b = G_BUFFERS_pCreateBitmap(7, 5, nullptr, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->pBuffer, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b->pBuffer) % 16, 0u);
    G_BMP_vSet(b, 0x1234);  // 8 x 6 pixels of the allocation (ASan checks the size)
    G_BUFFERS_vFreeBitmap(b);

    BITMAP *h = G_BUFFERS_pCreateFullScreenBitmapHeader();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->pBuffer, nullptr);
    EXPECT_EQ(h->pixels_wide, 800);
    EXPECT_EQ(h->pixels_high, 480);
    EXPECT_EQ(h->__u32PixelWidthOfBuffer, 800u);
    EXPECT_EQ(h->s32ClipTop, 479);
    G_BUFFERS_vFreeFullScreenBitmapHeader(h);

    // Too large for the allocator: the header without a buffer, released on its own; drawing
    // into it does nothing.
    BITMAP *big = G_BUFFERS_pCreateBitmap(2000, 2000, nullptr, nullptr);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->pBuffer, nullptr);
    G_PIXEL_vPut(big, 1, 1, 0xFFFF);
    G_BMP_vSet(big, 0xFFFF);
    G_BUFFERS_vFreeBitmap(big);
}

TEST(Bitmap, AlphaWeightsTheExistingPixel) {
    struct CASE {
        COLOR c, o;
        U8 a;
    };
    static constexpr CASE aCase[] = {
        {0xF800, 0x001F, 0},   {0xFFFF, 0x0000, 0},   {0xFFFF, 0x0000, 255}, {0x0000, 0xFFFF, 255},
        {0xF800, 0x07E0, 128}, {0x1234, 0xFEDC, 1},   {0xABCD, 0x5432, 200}, {0x07E0, 0x07E0, 77},
    };
    for (const CASE &k : aCase) {
        Canvas cv(2, 2, k.o);
        G_PIXEL_vPutAlpha(&cv.bmp, 1, 1, k.c, k.a);
        const COLOR expect = k.a == 0 ? k.c : blendReference(k.c, k.o, k.a);
        EXPECT_EQ(cv.at(1, 1), expect) << std::hex << k.c << " over " << k.o << " alpha " << std::dec << int(k.a);
        EXPECT_EQ(cv.at(0, 0), k.o);
    }
    // Alpha 255 is (c + 255 o) >> 8 per channel, not o: white over black gives 0 + 31/256 -> 0,
    // black over white gives 31 * 255 >> 8 = 30 in red and blue, 62 in green.
    Canvas cv(2, 2, 0xFFFF);
    G_PIXEL_vPutAlpha(&cv.bmp, 0, 0, 0x0000, 255);
    EXPECT_EQ(cv.at(0, 0), (30 << 11) | (62 << 5) | 30);
}

TEST(Bitmap, PhysicalAccessOutsideTheBufferIsDropped) {
    Canvas cv(4, 4, 0x0101);
    G_PIXEL_vPutDirect(&cv.bmp, 3, 0, 0xFFFF);
    EXPECT_EQ(cv.at(3, 3), 0xFFFF);
    for (const POINT p : {POINT{4, 0}, POINT{0, 4}, POINT{-1, 0}, POINT{0, -1}, POINT{1000, 1000}}) {
        G_PIXEL_vPutDirect(&cv.bmp, p.x, p.y, 0xEEEE);
        EXPECT_EQ(G_PIXEL_colorGetPhysicalPixel(&cv.bmp, p.x, p.y), 0);
    }
    EXPECT_EQ(cv.inked(0x0101).size(), 1u);
}

// ---- copies ----

void fillPattern(Canvas &cv) {
    for (PIXEL y = 0; y < cv.bmp.pixels_high; ++y)
        for (PIXEL x = 0; x < cv.bmp.pixels_wide; ++x)
            G_PIXEL_vPut(&cv.bmp, x, y, static_cast<COLOR>(1 + x + 64 * y));
}

TEST(BitmapCopy, RegionCopiesARunOfEveryRowWithEachStride) {
    Canvas src(9, 4);  // stride 10
    fillPattern(src);
    Canvas dst(6, 4, 0);  // stride 6
    G_BMP_vCopyRegion(&src.bmp, &dst.bmp, 2, 1, 4);
    for (PIXEL y = 0; y < 4; ++y) {
        EXPECT_EQ(dst.at(0, y), 0);
        for (PIXEL k = 0; k < 4; ++k) EXPECT_EQ(dst.at(1 + k, y), src.at(2 + k, y));
        EXPECT_EQ(dst.at(5, y), 0);
    }
    G_BMP_vCopyRegion(&src.bmp, &dst.bmp, 0, 0, 0);  // nothing
    EXPECT_EQ(dst.at(0, 0), 0);
}

// A taller source must not write rows the destination does not have.
TEST(BitmapCopy, RegionCopyStopsAtTheDestinationsLastRow) {
    Canvas src(8, 20);
    fillPattern(src);
    Canvas dst(8, 6);  // 6 rows of memory, exactly
    G_BMP_vCopyRegion(&src.bmp, &dst.bmp, 0, 0, 8);
    // Buffer row r of the destination is buffer row r of the source.
    for (PIXEL r = 0; r < 6; ++r)
        for (PIXEL x = 0; x < 8; ++x)
            EXPECT_EQ(G_PIXEL_colorGetPhysicalPixel(&dst.bmp, x, r), G_PIXEL_colorGetPhysicalPixel(&src.bmp, x, r));

    // Runs that would pass the end of either buffer end the copy.
    Canvas small(8, 6, 0x7777);
    G_BMP_vCopyRegion(&src.bmp, &small.bmp, 0, 5 * 8 + 4, 8);
    EXPECT_EQ(small.inked(0x7777).size(), 0u);
    G_BMP_vCopyRegion(&src.bmp, &small.bmp, -1, 0, 4);
    EXPECT_EQ(small.inked(0x7777).size(), 0u);
    // The source has more than the screen's 480 rows: logged, and still bounded.
    Canvas tall(2, 500);
    G_BMP_vCopyRegion(&tall.bmp, &small.bmp, 0, 0, 2);
    EXPECT_EQ(small.at(0, 0), 0);
}

// Every parity of source and destination column and width gives the pixel-by-pixel copy.
TEST(BitmapCopy, PlaceLogicalOnLogicalMatchesAPixelCopy) {
    Canvas src(24, 16);
    fillPattern(src);
    for (PIXEL sx : {0, 1, 2, 3}) {
        for (PIXEL dx : {0, 1, 4, 5}) {
            for (U32 w : {1u, 2u, 3u, 7u, 8u}) {
                Canvas dst(20, 12, 0xFFFF);
                dst.clip(100, 100, 100, 100);  // the clip rectangle plays no part
                G_BMP_vPlaceLogicalOnLogical(&dst.bmp, POINT{dx, 3}, &src.bmp, POINT{sx, 2}, w, 5);
                for (PIXEL y = 0; y < 12; ++y) {
                    for (PIXEL x = 0; x < 20; ++x) {
                        const bool inside = x >= dx && x < dx + static_cast<PIXEL>(w) && y >= 3 && y < 8;
                        const COLOR expect = inside ? src.at(sx + x - dx, 2 + y - 3) : 0xFFFF;
                        ASSERT_EQ(dst.at(x, y), expect) << "sx " << sx << " dx " << dx << " w " << w << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(BitmapCopy, PlaceLogicalOnLogicalLeavesOutWhatLiesOutsideEitherBitmap) {
    Canvas src(10, 10);
    fillPattern(src);
    struct CASE {
        POINT dest, source;
        U32 w, h;
    };
    static constexpr CASE aCase[] = {
        {{-3, -2}, {0, 0}, 8, 8},  {{6, 7}, {0, 0}, 8, 8},   {{0, 0}, {-4, -4}, 8, 8},
        {{2, 2}, {5, 6}, 8, 8},    {{0, 0}, {0, 0}, 100, 3}, {{20, 0}, {0, 0}, 4, 4},
        {{0, 0}, {0, 0}, 0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (const CASE &c : aCase) {
        Canvas dst(8, 9, 0xFFFF);
        G_BMP_vPlaceLogicalOnLogical(&dst.bmp, c.dest, &src.bmp, c.source, c.w, c.h);
        for (PIXEL y = 0; y < 9; ++y) {
            for (PIXEL x = 0; x < 8; ++x) {
                const S64 u = S64{x} - c.dest.x, v = S64{y} - c.dest.y;  // offset in the rectangle
                const S64 sx = c.source.x + u, sy = c.source.y + v;
                const bool inside = u >= 0 && v >= 0 && u < S64{c.w} && v < S64{c.h} && sx >= 0 && sy >= 0 && sx < 10 && sy < 10;
                const COLOR expect = inside ? src.at(static_cast<PIXEL>(sx), static_cast<PIXEL>(sy)) : 0xFFFF;
                ASSERT_EQ(dst.at(x, y), expect) << x << "," << y;
            }
        }
    }
}

TEST(BitmapCopy, PhysicalToLogicalKeepsThePictureUprightAndSkipsTheTransparentColour) {
    Canvas src(6, 6, 0xFFFE);
    // Physical rows 1 and 2, columns 1..3: top row 0x0001 0x0002 0x0003, lower row 0x0004 key 0x0006.
    G_PIXEL_vPutDirect(&src.bmp, 1, 1, 0x0001);
    G_PIXEL_vPutDirect(&src.bmp, 2, 1, 0x0002);
    G_PIXEL_vPutDirect(&src.bmp, 3, 1, 0x0003);
    G_PIXEL_vPutDirect(&src.bmp, 1, 2, 0x0004);
    G_PIXEL_vPutDirect(&src.bmp, 2, 2, 0x00AA);
    G_PIXEL_vPutDirect(&src.bmp, 3, 2, 0x0006);

    Canvas dst(8, 8, 0x5555);
    G_BMP_vCopyPhysicalToLogical(&dst.bmp, POINT{2, 3}, &src.bmp, POINT{1, 1}, 3, 2, 0x00AA);
    EXPECT_EQ(dst.at(2, 4), 0x0001);  // the block's top row lands on the upper logical row
    EXPECT_EQ(dst.at(4, 4), 0x0003);
    EXPECT_EQ(dst.at(2, 3), 0x0004);
    EXPECT_EQ(dst.at(3, 3), 0x5555);  // the transparent colour is skipped
    EXPECT_EQ(dst.at(4, 3), 0x0006);
    EXPECT_EQ(dst.inked(0x5555).size(), 5u);

    // 0xFFFE means nothing is transparent, not even pixels of that colour.
    Canvas all(8, 8, 0x5555);
    G_BMP_vCopyPhysicalToLogical(&all.bmp, POINT{0, 0}, &src.bmp, POINT{0, 0}, 6, 6, 0xFFFE);
    EXPECT_EQ(all.at(0, 0), 0xFFFE);
    EXPECT_EQ(all.inked(0x5555).size(), 36u);

    // Clipped through the destination's clip rectangle; the part outside the source is left out.
    Canvas clipped(8, 8, 0x5555);
    clipped.clip(0, 0, 1, 7);
    G_BMP_vCopyPhysicalToLogical(&clipped.bmp, POINT{0, 0}, &src.bmp, POINT{-2, -2}, 10, 10, 0x00AA);
    EXPECT_EQ(clipped.inked(0x5555).size(), 0u);  // block columns 0..1 lie left of the source
    // Columns 0..1, block rows 0..5 inside the source; rows 0..1 land above the clip's top.
    G_BMP_vCopyPhysicalToLogical(&clipped.bmp, POINT{0, 0}, &src.bmp, POINT{0, 0}, 10, 10, 0x00AA);
    EXPECT_EQ(clipped.inked(0x5555).size(), 8u);
}

}  // namespace
