// The host screen: the LCD plane as a framebuffer device, the colour key over the graphics plane
// and the headless PNG output.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Platform/host/host_display.h"
#include "Platform/host/host_png.h"

namespace {

class HostDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        char acTemplate[] = "/tmp/pelmor_display_XXXXXX";
        ASSERT_NE(::mkdtemp(acTemplate), nullptr);
        m_sRoot = acTemplate;
        ::setenv("PELMOR_ROOT", m_sRoot.c_str(), 1);
        ::setenv("PELMOR_HEADLESS", "1", 1);
        ASSERT_EQ(HOST_DISPLAY_iOpen(), 0);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_sRoot, ec);
    }

    static U16 *Page(U32 u32Page) {
        return HOST_DISPLAY_pu16Plane(HOST_DISPLAY_PLANE_LCD) + static_cast<size_t>(u32Page) * HOST_DISPLAY_PAGE_PIXELS;
    }
    static void Fill(U16 *pu16, U16 u16Colour) { std::fill(pu16, pu16 + HOST_DISPLAY_PAGE_PIXELS, u16Colour); }
    // The four-page mode the LCD driver programs.
    static int PutFourPages(void) {
        struct fb_var_screeninfo var;
        if (HOST_DISPLAY_iGetVarInfo(&var) != 0) return -1;
        var.yres_virtual = HOST_DISPLAY_HEIGHT * HOST_DISPLAY_PAGES;
        return HOST_DISPLAY_iPutVarInfo(&var);
    }
    static int PanTo(U32 u32X, U32 u32Y) {
        struct fb_var_screeninfo var;
        if (HOST_DISPLAY_iGetVarInfo(&var) != 0) return -1;
        var.xoffset = u32X;
        var.yoffset = u32Y;
        return HOST_DISPLAY_iPan(&var);
    }
    static std::vector<U16> Screen(void) {
        std::vector<U16> v(HOST_DISPLAY_PAGE_PIXELS);
        EXPECT_TRUE(HOST_DISPLAY_bCopyScreen(v.data()));
        return v;
    }

    std::string m_sRoot;
};

TEST_F(HostDisplay, DescribesFourRgb565PagesOfTheBoardScreen) {
    struct fb_fix_screeninfo fix;
    ASSERT_EQ(HOST_DISPLAY_iGetFixInfo(&fix), 0);
    EXPECT_EQ(fix.line_length, 1600U);
    EXPECT_EQ(fix.smem_len, 4U * 768000U);

    ASSERT_EQ(PutFourPages(), 0);
    struct fb_var_screeninfo var;
    ASSERT_EQ(HOST_DISPLAY_iGetVarInfo(&var), 0);
    EXPECT_EQ(var.xres, 800U);
    EXPECT_EQ(var.yres, 480U);
    EXPECT_EQ(var.yres_virtual, 1920U);
    EXPECT_EQ(var.bits_per_pixel, 16U);
    EXPECT_EQ(var.red.offset, 11U);
    EXPECT_EQ(var.green.length, 6U);

    // The mapping covers the four pages and no more.
    U16 *pu16Map = HOST_DISPLAY_pu16Map(1920 * 1600);
    ASSERT_NE(pu16Map, nullptr);
    EXPECT_EQ(pu16Map, HOST_DISPLAY_pu16Plane(HOST_DISPLAY_PLANE_LCD));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pu16Map) % 16, 0U);
    errno = 0;
    EXPECT_EQ(HOST_DISPLAY_pu16Map(1920 * 1600 + 1), nullptr);
    EXPECT_EQ(errno, EINVAL);
}

TEST_F(HostDisplay, RefusesModesItCannotShow) {
    struct Case {
        const char *pcWhat;
        U32 xres, yres, xres_virtual, yres_virtual, bpp, nonstd;
    };
    const Case aCases[] = {
        {"24 bits", 800, 480, 800, 1920, 24, 0},
        {"another width", 640, 480, 640, 1920, 16, 0},
        {"more than four pages", 800, 480, 800, 2400, 16, 0},
        {"wider virtual screen", 800, 480, 1600, 1920, 16, 0},
        {"YCbCr", 800, 480, 800, 1920, 16, 1},
    };
    for (const Case &c : aCases) {
        SCOPED_TRACE(c.pcWhat);
        struct fb_var_screeninfo var;
        ASSERT_EQ(HOST_DISPLAY_iGetVarInfo(&var), 0);
        var.xres = c.xres;
        var.yres = c.yres;
        var.xres_virtual = c.xres_virtual;
        var.yres_virtual = c.yres_virtual;
        var.bits_per_pixel = c.bpp;
        var.nonstd = c.nonstd;
        errno = 0;
        EXPECT_EQ(HOST_DISPLAY_iPutVarInfo(&var), -1);
        EXPECT_EQ(errno, EINVAL);
    }
}

TEST_F(HostDisplay, PanShowsWholePagesOnly) {
    ASSERT_EQ(PutFourPages(), 0);
    for (U32 p = 0; p < HOST_DISPLAY_PAGES; ++p) Fill(Page(p), static_cast<U16>(0x1000 + p));

    const U32 u32Before = HOST_DISPLAY_u32FrameCount();
    ASSERT_EQ(PanTo(0, 2 * 480), 0);
    EXPECT_EQ(HOST_DISPLAY_u32FrameCount(), u32Before + 1);
    EXPECT_EQ(Screen()[12345], 0x1002);

    // Not a page, past the last page, or a horizontal offset: refused, the screen stays.
    for (auto [x, y] : {std::pair<U32, U32>{0, 100}, {0, 4 * 480}, {8, 480}}) {
        errno = 0;
        EXPECT_EQ(PanTo(x, y), -1);
        EXPECT_EQ(errno, EINVAL);
    }
    EXPECT_EQ(HOST_DISPLAY_u32FrameCount(), u32Before + 1);
    EXPECT_EQ(Screen()[0], 0x1002);

    // The screen is a copy taken at the pan: later drawing into the page shows after a refresh.
    Page(2)[0] = 0xABCD;
    EXPECT_EQ(Screen()[0], 0x1002);
    HOST_DISPLAY_vRefresh();
    EXPECT_EQ(Screen()[0], 0xABCD);
}

TEST_F(HostDisplay, ColourKeyShowsTheGraphicsPlaneBeneath) {
    ASSERT_EQ(PutFourPages(), 0);
    {
        auto lock = HOST_DISPLAY_lockPlanes();
        Fill(HOST_DISPLAY_pu16Plane(HOST_DISPLAY_PLANE_GRAPHICS), 0x07E0);
    }
    U16 *pu16Page = Page(1);
    Fill(pu16Page, 0xF800);
    pu16Page[10] = 0x8401;
    pu16Page[11] = 0x8400;

    ASSERT_EQ(HOST_DISPLAY_iSetColorKey(TRUE, 0x8401), 0);
    ASSERT_EQ(PanTo(0, 480), 0);
    std::vector<U16> v = Screen();
    EXPECT_EQ(v[9], 0xF800);
    EXPECT_EQ(v[10], 0x07E0);
    EXPECT_EQ(v[11], 0x8400);

    ASSERT_EQ(HOST_DISPLAY_iSetColorKey(FALSE, 0x8401), 0);
    HOST_DISPLAY_vRefresh();
    EXPECT_EQ(Screen()[10], 0x8401);
}

bool WaitForPng(const std::string &sPath, U16 u16Expected, std::chrono::milliseconds timeout) {
    const auto tEnd = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < tEnd) {
        std::vector<U16> v;
        U32 w = 0;
        U32 h = 0;
        if (HOST_PNG_bReadRgb565(sPath.c_str(), v, w, h) && w == 800 && h == 480 && v[400 * 800 + 17] == u16Expected)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST_F(HostDisplay, HeadlessWritesTheLatestFrameToScreenPng) {
    ASSERT_EQ(PutFourPages(), 0);
    EXPECT_FALSE(HOST_DISPLAY_bWindowOpen());
    const std::string sPng = m_sRoot + "/screen.png";

    Fill(Page(0), 0x001F);
    ASSERT_EQ(PanTo(0, 0), 0);
    ASSERT_TRUE(WaitForPng(sPng, 0x001F, std::chrono::seconds(5)));

    // A burst of frames inside the interval: the last one of them reaches the file.
    for (U32 p = 1; p < HOST_DISPLAY_PAGES; ++p) {
        Fill(Page(p), static_cast<U16>(0xF800 | p));
        ASSERT_EQ(PanTo(0, p * 480), 0);
    }
    EXPECT_TRUE(WaitForPng(sPng, 0xF803, std::chrono::seconds(5)));
    EXPECT_FALSE(std::filesystem::exists(sPng + ".tmp"));
}

TEST_F(HostDisplay, ScreenPngOnRequest) {
    const std::string sPng = m_sRoot + "/dump.png";
    ASSERT_EQ(PutFourPages(), 0);
    U16 *pu16Page = Page(3);
    for (U32 i = 0; i < HOST_DISPLAY_PAGE_PIXELS; ++i) pu16Page[i] = static_cast<U16>(i * 7);
    ASSERT_EQ(PanTo(0, 3 * 480), 0);
    ASSERT_TRUE(HOST_DISPLAY_bWriteScreenPng(sPng.c_str()));

    std::vector<U16> v;
    U32 w = 0;
    U32 h = 0;
    ASSERT_TRUE(HOST_PNG_bReadRgb565(sPng.c_str(), v, w, h));
    ASSERT_EQ(w, 800U);
    ASSERT_EQ(h, 480U);
    EXPECT_EQ(v, std::vector<U16>(pu16Page, pu16Page + HOST_DISPLAY_PAGE_PIXELS));
}

TEST(HostDisplayClosed, RequestsFailUntilOpened) {
    struct fb_var_screeninfo var {};
    errno = 0;
    EXPECT_EQ(HOST_DISPLAY_iGetVarInfo(&var), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(HOST_DISPLAY_pu16Map(768000), nullptr);
    EXPECT_EQ(HOST_DISPLAY_iPan(&var), -1);
    // Nothing was ever shown.
    U16 u16;
    EXPECT_FALSE(HOST_DISPLAY_bCopyScreen(&u16));
    EXPECT_FALSE(HOST_DISPLAY_bWriteScreenPng("/tmp/never-written.png"));
}

}  // namespace
