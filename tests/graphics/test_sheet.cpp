// The graphics sheet against its golden image, and the PNG files it is kept in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/host/host_png.h"
#include "tools/gfx_sheet.h"

namespace {

namespace fs = std::filesystem;

// Per-channel difference (in 5- or 6-bit steps) still taken as equal, and the number of pixels
// allowed beyond it: room for rounding in another FreeType or compiler, not for a changed
// drawing.
constexpr int CHANNEL_TOLERANCE = 4;
constexpr size_t DIFFERING_PIXELS_ALLOWED = 1000;

bool bClose(U16 a, U16 b) {
    const int dr = std::abs(((a >> 11) & 0x1F) - ((b >> 11) & 0x1F));
    const int dg = std::abs(((a >> 5) & 0x3F) - ((b >> 5) & 0x3F));
    const int db = std::abs((a & 0x1F) - (b & 0x1F));
    return dr <= CHANNEL_TOLERANCE && dg <= CHANNEL_TOLERANCE && db <= CHANNEL_TOLERANCE;
}

TEST(Sheet, MatchesTheGoldenImage) {
    const fs::path golden = fs::path(__FILE__).parent_path() / "golden" / "sheet.png";
    std::vector<U16> actual;
    SHEET_vRender(actual);
    ASSERT_EQ(actual.size(), static_cast<size_t>(SHEET_WIDTH) * SHEET_HEIGHT);

    std::vector<U16> expected;
    U32 w = 0, h = 0;
    const bool bRead = HOST_PNG_bReadRgb565(golden.c_str(), expected, w, h);
    size_t differing = 0;
    if (bRead && w == SHEET_WIDTH && h == SHEET_HEIGHT) {
        for (size_t i = 0; i < actual.size(); ++i) differing += !bClose(actual[i], expected[i]);
    }
    if (!bRead || w != SHEET_WIDTH || h != SHEET_HEIGHT || differing > DIFFERING_PIXELS_ALLOWED) {
        const fs::path out = fs::current_path() / "sheet_actual.png";
        HOST_PNG_bWriteRgb565(out.c_str(), actual.data(), SHEET_WIDTH, SHEET_HEIGHT, SHEET_WIDTH);
        const std::string what = !bRead ? "cannot be read"
                                 : (w != SHEET_WIDTH || h != SHEET_HEIGHT)
                                     ? "is " + std::to_string(w) + " x " + std::to_string(h)
                                     : std::to_string(differing) + " pixels differ from it";
        ADD_FAILURE() << golden << " " << what << "; this rendering is in " << out
                      << ". After an intended change of the drawing, regenerate the golden image with "
                         "gfx_sheet (see the README's section for developers).";
    }
}

// RGB565 survives a PNG round trip exactly; the file appears whole or not at all.
TEST(SheetPng, RoundTripIsExactAndAtomic) {
    const fs::path dir = fs::temp_directory_path() / ("pelmor_png_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::vector<U16> px(7 * 5);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<U16>(i * 1877u + 0x0841u * (i % 3));
    px[0] = 0xFFFF;
    px[1] = 0x0000;
    // A stride wider than the picture: the padding column is not written.
    std::vector<U16> padded(8 * 5, 0xDEAD);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 7; ++c) padded[r * 8 + c] = px[r * 7 + c];

    const fs::path file = dir / "p.png";
    ASSERT_TRUE(HOST_PNG_bWriteRgb565(file.c_str(), padded.data(), 7, 5, 8));
    EXPECT_FALSE(fs::exists(dir / "p.png.tmp"));
    std::vector<U16> back;
    U32 w = 0, h = 0;
    ASSERT_TRUE(HOST_PNG_bReadRgb565(file.c_str(), back, w, h));
    EXPECT_EQ(w, 7u);
    EXPECT_EQ(h, 5u);
    EXPECT_EQ(back, px);

    EXPECT_FALSE(HOST_PNG_bWriteRgb565((dir / "missing" / "p.png").c_str(), px.data(), 7, 5, 7));
    EXPECT_FALSE(HOST_PNG_bWriteRgb565(file.c_str(), px.data(), 7, 5, 6));  // stride below width
    std::ofstream(dir / "bad.png") << "not a png";
    EXPECT_FALSE(HOST_PNG_bReadRgb565((dir / "bad.png").c_str(), back, w, h));
    EXPECT_FALSE(HOST_PNG_bReadRgb565((dir / "none.png").c_str(), back, w, h));
    fs::remove_all(dir);
}

}  // namespace
