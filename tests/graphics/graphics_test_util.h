// Small helpers of the graphics tests: a bitmap over test-owned memory and logical reads.
#pragma once

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "graphics/g_bmp.h"
#include "graphics/g_buffers.h"
#include "graphics/g_pixel.h"

// A w x h bitmap over a vector of exactly the buffer's size (ASan sees any write beyond it).
struct Canvas {
    std::vector<U32> words;
    BITMAP bmp;

    Canvas(U32 w, U32 h, COLOR background = 0) : words(((w + 1) / 2) * ((h + 1) & ~1u)) {
        std::memset(&bmp, 0, sizeof bmp);
        G_BUFFERS_pCreateBitmap(w, h, &bmp, words.data());
        G_BMP_vSet(&bmp, background);
    }
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    // Logical read (y up from the bottom row).
    COLOR at(PIXEL x, PIXEL y) const {
        return G_PIXEL_colorGetPhysicalPixel(&bmp, x, bmp.pixels_high_full_screen - 1 - y);
    }
    void clip(PIXEL left, PIXEL bottom, PIXEL right, PIXEL top) {
        bmp.s32ClipLeft = left;
        bmp.s32ClipBottom = bottom;
        bmp.s32ClipRight = right;
        bmp.s32ClipTop = top;
    }
    // Logical positions of every pixel that is not the given colour.
    std::set<std::pair<PIXEL, PIXEL>> inked(COLOR background = 0) const {
        std::set<std::pair<PIXEL, PIXEL>> s;
        const U16 *px = G_BITMAP_pu16Pixels(&bmp);
        for (PIXEL y = 0; y < bmp.pixels_high; ++y) {
            const U16 *row = px + static_cast<size_t>(bmp.pixels_high - 1 - y) * bmp.__u32PixelWidthOfBuffer;
            for (PIXEL x = 0; x < bmp.pixels_wide; ++x)
                if (row[x] != background) s.insert({x, y});
        }
        return s;
    }
};

using PixelSet = std::set<std::pair<PIXEL, PIXEL>>;

// The 5-6-5 blend written out channel by channel, for comparisons.
inline COLOR blendReference(COLOR c, COLOR o, U32 a) {
    auto ch = [&](int shift, U32 mask) { return ((((c >> shift) & mask) * (256 - a) + ((o >> shift) & mask) * a) >> 8) << shift; };
    return static_cast<COLOR>(ch(11, 0x1F) | ch(5, 0x3F) | ch(0, 0x1F));
}
