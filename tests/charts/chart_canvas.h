// Test canvas for the chart raster graphics: a pixel buffer bound to a GR_CONTEXT, a palette
// whose entry i is the colour value i, pixel reads in logical and buffer coordinates, and
// small golden pictures kept as text under tests/charts/golden/.
//
// A golden picture shows one character per pixel: '.' for 0, '#' for 0xFFFF, digits and
// letters for the colour values 1 to 35, '?' for anything else. Regenerate the pictures with
//   PELMOR_UPDATE_GOLDEN=1 ctest -R 'charts\..*Golden'   (in the build directory)
// and review the diff.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "charts/gr_context.h"

namespace chart_test {

inline const uint16_t *testPalette() {
    static uint16_t palette[48];
    for (int i = 0; i < 48; ++i) palette[i] = static_cast<uint16_t>(i);
    return palette;
}

struct Canvas {
    std::vector<UINT32> words;
    GR_CONTEXT gc{};

    Canvas(SINT width, SINT height, UINT32 fill = 0) {
        words.assign(static_cast<size_t>((width + 1) / 2) * height, fill);
        gr_SetColorPalette(testPalette());
        gr_InitGC(&gc, width, height, words.data());
    }
    SINT width() const { return gc.pixdim.pw; }
    SINT height() const { return gc.pixdim.ph; }
    // Pixel at a buffer row (rows counted from the top).
    UINT32 at(SINT x, SINT row) const { return gf_GetPixel(&gc, x, row); }
    // Pixel at a logical position (y counted from the bottom).
    UINT32 logical(SINT x, SINT y) const { return at(x, height() - 1 - y); }
    int countNonZero() const {
        int n = 0;
        for (SINT r = 0; r < height(); ++r)
            for (SINT x = 0; x < width(); ++x) n += at(x, r) != 0;
        return n;
    }
    // Buffer rows as text, top row first.
    std::string ascii() const {
        std::string s;
        for (SINT r = 0; r < height(); ++r) {
            for (SINT x = 0; x < width(); ++x) {
                const UINT32 v = at(x, r);
                const char *digits = "0123456789abcdefghijklmnopqrstuvwxyz";
                s += v == 0 ? '.' : v == 0xFFFF ? '#' : v < 36 ? digits[v] : '?';
            }
            s += '\n';
        }
        return s;
    }
};

// Compares the text with tests/charts/golden/<name>.txt, or writes it there when
// PELMOR_UPDATE_GOLDEN is set.
inline void expectGolden(const std::string &name, const std::string &text) {
    const std::filesystem::path path = std::filesystem::path(__FILE__).parent_path() / "golden" / (name + ".txt");
    if (std::getenv("PELMOR_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path) << text;
        return;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << "missing golden picture " << path << " (PELMOR_UPDATE_GOLDEN=1 writes it)";
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(expected.str(), text) << "golden picture " << path << " differs";
}

} // namespace chart_test
