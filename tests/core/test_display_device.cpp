// The display device: the four display buffers, presenting, the screen dump, TV-out and the lock
// that keeps a buffer from being handed out twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Platform/host/host_display.h"
#include "core/dd_lcd.h"
#include "core/h_display.h"

namespace {

constexpr U32 PIXELS = 800 * 480;

U16 *Pixels(U32 *pu32) { return reinterpret_cast<U16 *>(pu32); }
void Fill(U32 *pu32, U16 u16Colour) { std::fill(Pixels(pu32), Pixels(pu32) + PIXELS, u16Colour); }
// Page k of the LCD plane.
U32 *Page(U32 k) {
    return reinterpret_cast<U32 *>(HOST_DISPLAY_pu16Plane(HOST_DISPLAY_PLANE_LCD) + static_cast<size_t>(k) * PIXELS);
}
std::vector<U16> Screen(void) {
    std::vector<U16> v(PIXELS);
    EXPECT_TRUE(HOST_DISPLAY_bCopyScreen(v.data()));
    return v;
}

// A full-screen bitmap header over a buffer of its own.
struct OwnScreen {
    std::vector<U32> words = std::vector<U32>(PIXELS / 2);
    BITMAP bmp{};
    OwnScreen(U32 u32Width = 800, U32 u32Height = 480) {
        words.resize((u32Width * u32Height + 1) / 2);
        bmp.pBuffer = words.data();
        bmp.pixels_wide = bmp.pixels_wide_full_screen = static_cast<S32>(u32Width);
        bmp.pixels_high = bmp.pixels_high_full_screen = static_cast<S32>(u32Height);
        bmp.__u32PixelWidthOfBuffer = u32Width;
        bmp.__u32PixelHeightOfBuffer = u32Height;
    }
    U16 *px() { return Pixels(words.data()); }
};

class DisplayDevice : public ::testing::Test {
protected:
    void SetUp() override {
        char acTemplate[] = "/tmp/pelmor_lcd_XXXXXX";
        ASSERT_NE(::mkdtemp(acTemplate), nullptr);
        m_sRoot = acTemplate;
        ::setenv("PELMOR_ROOT", m_sRoot.c_str(), 1);
        ::setenv("PELMOR_HEADLESS", "1", 1);
        H_DISPLAY_vInitScreen(0);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_sRoot, ec);
    }

    void Show(U32 *pu32) {
        BITMAP bmp{};
        bmp.pBuffer = pu32;
        bmp.__u32PixelWidthOfBuffer = 800;
        bmp.__u32PixelHeightOfBuffer = 480;
        H_DISPLAY_vDisplayBitmap(&bmp);
    }

    std::string m_sRoot;
};

TEST(DisplayDeviceNotReady, TakesFailAndPresentsShowNothingBeforeInit) {
    EXPECT_EQ(H_DISPLAY_pu32GetDisplayBuffer(), nullptr);
    OwnScreen own;
    H_DISPLAY_vDisplayBitmap(&own.bmp);
    DD_LCD_vCLS();
    EXPECT_EQ(H_DISPLAY_psbGetFrameBufferPointer(), nullptr);
    EXPECT_EQ(HOST_DISPLAY_u32FrameCount(), 0U);
}

TEST_F(DisplayDevice, FourTakesGiveThePagesInOrderThenNone) {
    for (U32 k = 0; k < 4; ++k) EXPECT_EQ(H_DISPLAY_pu32GetDisplayBuffer(), Page(k)) << "take " << k;
    EXPECT_EQ(H_DISPLAY_pu32GetDisplayBuffer(), nullptr);
    EXPECT_EQ(H_DISPLAY_psbGetFrameBufferPointer(), nullptr);  // nothing on display after set-up

    // Releasing makes a buffer idle again; a pointer that is not a buffer changes nothing.
    U32 u32Foreign = 0;
    H_DISPLAY_vFreeDisplayBuffer(&u32Foreign);
    EXPECT_EQ(H_DISPLAY_pu32GetDisplayBuffer(), nullptr);
    H_DISPLAY_vFreeDisplayBuffer(Page(2));
    EXPECT_EQ(H_DISPLAY_pu32GetDisplayBuffer(), Page(2));
}

TEST_F(DisplayDevice, SecondInitKeepsBuffersHandedOut) {
    U32 *pA = H_DISPLAY_pu32GetDisplayBuffer();
    H_DISPLAY_vInitScreen(0);
    EXPECT_NE(H_DISPLAY_pu32GetDisplayBuffer(), pA);
}

TEST_F(DisplayDevice, PresentFlipsToTheBufferAndFreesThePreviousOne) {
    U32 *pA = H_DISPLAY_pu32GetDisplayBuffer();
    U32 *pB = H_DISPLAY_pu32GetDisplayBuffer();
    Fill(pA, 0x1111);
    Fill(pB, 0x2222);

    const U32 u32Frames = HOST_DISPLAY_u32FrameCount();
    Show(pA);
    EXPECT_EQ(H_DISPLAY_psbGetFrameBufferPointer(), pA);
    EXPECT_EQ(HOST_DISPLAY_u32FrameCount(), u32Frames + 1);
    EXPECT_EQ(Screen()[777], 0x1111);

    // The buffer already on display is not shown again.
    Show(pA);
    EXPECT_EQ(HOST_DISPLAY_u32FrameCount(), u32Frames + 1);

    Show(pB);
    EXPECT_EQ(H_DISPLAY_psbGetFrameBufferPointer(), pB);
    EXPECT_EQ(Screen()[777], 0x2222);
    // A went back to idle and is the first idle buffer again.
    EXPECT_EQ(H_DISPLAY_pu32GetDisplayBuffer(), pA);
}

TEST_F(DisplayDevice, ReleasingTheBufferOnDisplayLeavesNoneOnDisplay) {
    U32 *pA = H_DISPLAY_pu32GetDisplayBuffer();
    Show(pA);
    H_DISPLAY_vFreeDisplayBuffer(pA);
    EXPECT_EQ(H_DISPLAY_psbGetFrameBufferPointer(), nullptr);
    EXPECT_EQ(H_DISPLAY_pu32GetDisplayBuffer(), pA);
}

TEST_F(DisplayDevice, OwnBufferIsCopiedIntoTheBufferOnDisplay) {
    OwnScreen own;
    for (U32 i = 0; i < PIXELS; ++i) own.px()[i] = static_cast<U16>(i * 3);
    std::replace(own.px(), own.px() + PIXELS, DD_LCD_COLOR_KEY, U16{0x8400});  // no see-through pixels

    // Nothing on display: nothing is shown.
    H_DISPLAY_vDisplayBitmap(&own.bmp);
    EXPECT_EQ(H_DISPLAY_psbGetFrameBufferPointer(), nullptr);
    EXPECT_EQ(HOST_DISPLAY_u32FrameCount(), 0U);

    U32 *pA = H_DISPLAY_pu32GetDisplayBuffer();
    Fill(pA, 0);
    Show(pA);
    H_DISPLAY_vDisplayBitmap(&own.bmp);
    EXPECT_EQ(H_DISPLAY_psbGetFrameBufferPointer(), pA);
    EXPECT_TRUE(std::equal(own.px(), own.px() + PIXELS, Pixels(pA)));
    EXPECT_EQ(Screen(), std::vector<U16>(own.px(), own.px() + PIXELS));
}

TEST_F(DisplayDevice, BitmapSmallerThanTheScreenIsNotShown) {
    U32 *pA = H_DISPLAY_pu32GetDisplayBuffer();
    Fill(pA, 0x5555);
    Show(pA);
    // Copying a whole screen out of these would read past their buffers.
    for (auto [w, h] : {std::pair<U32, U32>{100, 100}, {800, 240}, {640, 480}}) {
        OwnScreen small(w, h);
        std::fill(small.px(), small.px() + w * h, 0xFFFF);
        H_DISPLAY_vDisplayBitmap(&small.bmp);
    }
    EXPECT_EQ(Pixels(pA)[PIXELS - 1], 0x5555);
    EXPECT_EQ(H_DISPLAY_psbGetFrameBufferPointer(), pA);
}

TEST_F(DisplayDevice, ColourKeyShowsThe3DPlaneInTheDumpAndOnScreen) {
    {
        auto lock = HOST_DISPLAY_lockPlanes();
        std::fill_n(HOST_DISPLAY_pu16Plane(HOST_DISPLAY_PLANE_GRAPHICS), PIXELS, 0x07E0);
    }
    std::vector<U32> dump(PIXELS / 2);

    // Nothing on display: the dump is the 3D plane.
    H_DISPLAY_vScreenDump(dump.data());
    EXPECT_EQ(Pixels(dump.data())[5], 0x07E0);

    U32 *pA = H_DISPLAY_pu32GetDisplayBuffer();
    Fill(pA, 0xF800);
    Pixels(pA)[5] = DD_LCD_COLOR_KEY;
    Pixels(pA)[6] = 0x8400;
    Show(pA);

    H_DISPLAY_vScreenDump(dump.data());
    const U16 *pu16Dump = Pixels(dump.data());
    EXPECT_EQ(pu16Dump[4], 0xF800);
    EXPECT_EQ(pu16Dump[5], 0x07E0);
    EXPECT_EQ(pu16Dump[6], 0x8400);
    EXPECT_EQ(Screen(), std::vector<U16>(pu16Dump, pu16Dump + PIXELS));
}

TEST_F(DisplayDevice, ClearLeavesPageZeroBlackOnDisplay) {
    U32 *apBuffers[4];
    for (U32 *&p : apBuffers) {
        p = H_DISPLAY_pu32GetDisplayBuffer();
        Fill(p, 0xFFFF);
    }
    Show(apBuffers[2]);
    H_DISPLAY_vPowerDown();  // clears, then the switches that do nothing here

    EXPECT_EQ(H_DISPLAY_psbGetFrameBufferPointer(), Page(0));
    for (U32 *p : apBuffers) EXPECT_TRUE(std::all_of(Pixels(p), Pixels(p) + PIXELS, [](U16 c) { return c == 0; }));
    EXPECT_EQ(Screen()[1234], 0);
    // The buffer shown before is idle; 1 and 3 stay allocated.
    EXPECT_EQ(H_DISPLAY_pu32GetDisplayBuffer(), apBuffers[2]);
    EXPECT_EQ(H_DISPLAY_pu32GetDisplayBuffer(), nullptr);
}

TEST_F(DisplayDevice, VideoModesSwitchTheEncoderAsHostOperations) {
    struct Case {
        int iMode;
        const char *pcCommand;
    };
    const Case aCases[] = {
        {M_VIDEO_MODE_NTSC, "omap_dss2_venc.sh on ntsc"},   {M_VIDEO_MODE_NTSC_J, "omap_dss2_venc.sh on ntsc-j"},
        {M_VIDEO_MODE_PAL, "omap_dss2_venc.sh on pal"},     {M_VIDEO_MODE_PAL_M, "omap_dss2_venc.sh on pal-m"},
        {M_VIDEO_MODE_PAL_N, "omap_dss2_venc.sh on pal"},   {M_VIDEO_MODE_LCD, "omap_dss2_venc.sh off"},
        {M_VIDEO_MODE_COUNT, "omap_dss2_venc.sh off"},      {-3, "omap_dss2_venc.sh off"},
    };
    for (const Case &c : aCases) {
        testing::internal::CaptureStdout();
        H_DISPLAY_vChangeVideoOutMode(static_cast<VIDEO_MODE>(c.iMode));
        const std::string sOut = testing::internal::GetCapturedStdout();
        EXPECT_NE(sOut.find(std::string("host operation: ") + c.pcCommand + "\r\n"), std::string::npos)
            << "mode " << c.iMode << ": " << sOut;
    }
}

TEST_F(DisplayDevice, TvPictureIsMergedFromTheSixteenthPresentOn) {
    U16 *pu16Tv = HOST_DISPLAY_pu16Plane(HOST_DISPLAY_PLANE_TV);
    {
        auto lock = HOST_DISPLAY_lockPlanes();
        std::fill_n(pu16Tv, PIXELS, 0x1234);
        std::fill_n(HOST_DISPLAY_pu16Plane(HOST_DISPLAY_PLANE_GRAPHICS), PIXELS, 0x07E0);
    }
    U32 *pA = H_DISPLAY_pu32GetDisplayBuffer();
    U32 *pB = H_DISPLAY_pu32GetDisplayBuffer();
    Fill(pA, 0xF800);
    Fill(pB, 0x001F);
    Pixels(pA)[PIXELS - 1] = DD_LCD_COLOR_KEY;
    Pixels(pB)[PIXELS - 1] = DD_LCD_COLOR_KEY;

    // Presents before TV-out is on do not count.
    Show(pA);
    H_DISPLAY_vChangeVideoOutMode(M_VIDEO_MODE_PAL);
    for (int i = 0; i < 15; ++i) Show(i % 2 == 0 ? pB : pA);
    EXPECT_EQ(pu16Tv[0], 0x1234);

    Show(pB);  // the sixteenth
    EXPECT_EQ(pu16Tv[0], 0x001F);
    EXPECT_EQ(pu16Tv[PIXELS - 1], 0x07E0);
    EXPECT_EQ(pu16Tv[PIXELS - 2], 0x001F);

    H_DISPLAY_vChangeVideoOutMode(M_VIDEO_MODE_LCD);
    Show(pA);
    EXPECT_EQ(pu16Tv[0], 0x001F);
}

TEST_F(DisplayDevice, TvDetectionReadsTheFirstByte) {
    const std::filesystem::path dir = m_sRoot + "/sys/devices/platform/omapdss/display2";
    const std::filesystem::path file = dir / "venc_tv_detect";
    EXPECT_FALSE(H_DISPLAY_bCheckVideoOutPort());  // no file
    std::filesystem::create_directories(dir);
    struct Case {
        const char *pcContents;
        BOOLEAN bConnected;
    };
    for (const Case &c : {Case{"1", TRUE}, Case{"1\n", TRUE}, Case{"10", TRUE}, Case{"0\n", FALSE}, Case{"", FALSE},
                          Case{" 1", FALSE}}) {
        std::ofstream(file, std::ios::trunc) << c.pcContents;
        EXPECT_EQ(H_DISPLAY_bCheckVideoOutPort(), c.bConnected) << "\"" << c.pcContents << "\"";
    }
}

TEST(ChromaBlit, WorksInWholeGroupsOfSixteen) {
    struct Case {
        S32 s32Count;
        U32 u32Written;
    };
    for (const Case &c : {Case{383999, PIXELS}, Case{1, 16}, Case{16, 16}, Case{17, 32}}) {
        std::vector<U16> dest(PIXELS + 16, 0xAAAA), back(PIXELS + 16, 0x0001), fore(PIXELS + 16, 0x0002);
        fore[3] = 0x8401;
        Neon_ChromaBlit16(dest.data(), back.data(), fore.data(), c.s32Count, 0x8401);
        EXPECT_EQ(dest[3], 0x0001) << c.s32Count;
        EXPECT_EQ(dest[c.u32Written - 1], 0x0002) << c.s32Count;
        EXPECT_EQ(dest[c.u32Written], 0xAAAA) << c.s32Count;
    }
}

// Several tasks take, present and release at once: a buffer is never held by two at a time, and
// exactly one buffer is on display at the end.
TEST_F(DisplayDevice, ConcurrentTasksNeverShareABuffer) {
    constexpr int TASKS = 8;
    std::atomic<int> aOwner[4];
    for (auto &o : aOwner) o = -1;
    std::atomic<int> nShared{0};
    std::atomic<int> nTaken{0};
    std::atomic<int> nReady{0};

    auto task = [&](int id) {
        ++nReady;
        while (nReady.load() < TASKS) std::this_thread::yield();
        for (int i = 0; i < 20000; ++i) {
            U32 *p = H_DISPLAY_pu32GetDisplayBuffer();
            if (p == nullptr) continue;
            ++nTaken;
            const int k = static_cast<int>((Pixels(p) - Pixels(Page(0))) / PIXELS);
            int iFree = -1;
            if (!aOwner[k].compare_exchange_strong(iFree, id)) ++nShared;
            // Some work in hand, while the other tasks wait for a buffer to come free.
            std::fill_n(Pixels(p) + 1024 * id, 1024, static_cast<U16>(i));
            std::this_thread::yield();
            if (aOwner[k].load() != id) ++nShared;
            aOwner[k].compare_exchange_strong(id, -1);  // given up before it leaves the task's hands
            if (i % 256 == 0)
                Show(p);
            else
                H_DISPLAY_vFreeDisplayBuffer(p);
        }
    };
    std::vector<std::thread> threads;
    for (int id = 0; id < TASKS; ++id) threads.emplace_back(task, id);
    for (std::thread &t : threads) t.join();

    EXPECT_EQ(nShared.load(), 0);
    EXPECT_GT(nTaken.load(), 0);
    U32 *pShown = H_DISPLAY_psbGetFrameBufferPointer();
    ASSERT_NE(pShown, nullptr);
    // The other three are idle again.
    for (int k = 0; k < 3; ++k) {
        U32 *p = H_DISPLAY_pu32GetDisplayBuffer();
        ASSERT_NE(p, nullptr);
        EXPECT_NE(p, pShown);
    }
    EXPECT_EQ(H_DISPLAY_pu32GetDisplayBuffer(), nullptr);
}

}  // namespace
