// Canvas and golden-image comparison for the menu drawing tests.
//
// After an intended change of the menu's look, regenerate the images with
//   PELMOR_UPDATE_GOLDEN=1 <build>/tests/test_ui --gtest_filter='MenuDraw*'
// which writes tests/ui/golden/menu_*.png in the source tree; look at them before committing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/host/host_png.h"
#include "graphics/g_bitmap.h"
#include "graphics/g_buffers.h"

namespace menu_draw_test {

// A bitmap over a vector of our own, cleared to one colour.
struct Canvas {
    std::vector<U32> words;
    BITMAP bitmap{};
    Canvas(U32 u32Width, U32 u32Height, COLOR background) {
        const U32 stride = (u32Width + 1) & ~1u;
        const U32 rows = (u32Height + 1) & ~1u;
        words.assign(stride * rows / 2, (static_cast<U32>(background) << 16) | background);
        G_BUFFERS_pCreateBitmap(u32Width, u32Height, &bitmap, words.data());
    }
    // The pixel at logical (x, y).
    U16 u16At(S32 x, S32 y) const {
        return G_BITMAP_pu16Pixels(&bitmap)[static_cast<size_t>(bitmap.pixels_high_full_screen - 1 - y) *
                                                bitmap.__u32PixelWidthOfBuffer +
                                            static_cast<size_t>(x)];
    }
};

// Per channel, a difference of this many steps counts as equal; so many pixels may differ
// beyond it (room for a redrawn glyph, not for a control in another place).
constexpr int CHANNEL_TOLERANCE = 2;
constexpr size_t DIFFERING_PIXELS_ALLOWED = 40;

inline bool bClose(U16 a, U16 b) {
    return std::abs(((a >> 11) & 0x1F) - ((b >> 11) & 0x1F)) <= CHANNEL_TOLERANCE &&
           std::abs(((a >> 5) & 0x3F) - ((b >> 5) & 0x3F)) <= CHANNEL_TOLERANCE &&
           std::abs((a & 0x1F) - (b & 0x1F)) <= CHANNEL_TOLERANCE;
}

inline void vExpectGolden(const Canvas &canvas, const char *pcName) {
    namespace fs = std::filesystem;
    const BITMAP &b = canvas.bitmap;
    const U16 *pu16 = G_BITMAP_pu16Pixels(&b);
    const U32 w = static_cast<U32>(b.pixels_wide), h = static_cast<U32>(b.pixels_high);
    const fs::path golden = fs::path(__FILE__).parent_path() / "golden" / pcName;
    if (std::getenv("PELMOR_UPDATE_GOLDEN") != nullptr) {
        ASSERT_TRUE(HOST_PNG_bWriteRgb565(golden.c_str(), pu16, w, h, b.__u32PixelWidthOfBuffer));
        return;
    }
    std::vector<U16> expected;
    U32 ew = 0, eh = 0;
    const bool bRead = HOST_PNG_bReadRgb565(golden.c_str(), expected, ew, eh);
    size_t differing = 0;
    const bool bSameSize = bRead && ew == w && eh == h;
    if (bSameSize) {
        for (U32 y = 0; y < h; ++y)
            for (U32 x = 0; x < w; ++x)
                differing += !bClose(expected[y * w + x], pu16[y * b.__u32PixelWidthOfBuffer + x]);
    }
    if (!bSameSize || differing > DIFFERING_PIXELS_ALLOWED) {
        const fs::path out = fs::current_path() / (std::string("actual_") + pcName);
        HOST_PNG_bWriteRgb565(out.c_str(), pu16, w, h, b.__u32PixelWidthOfBuffer);
        ADD_FAILURE() << golden
                      << (bSameSize ? ": " + std::to_string(differing) + " pixels differ" : ": missing or another size")
                      << "; this drawing is in " << out
                      << ". Regenerate with PELMOR_UPDATE_GOLDEN=1 after an intended change (see " << __FILE__ << ").";
    }
}

}  // namespace menu_draw_test
