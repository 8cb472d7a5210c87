// Menu layout rules that need no running task: the panel width and its cap, the numeric entry
// box, the scroll tab's arrows and where the confirmation box goes. The open-menu state is set
// by hand here, as the menu task would leave it.
#include <gtest/gtest.h>

#include <string>

#include "core/h_database.h"
#include "graphics/color.h"
#include "graphics/g_string.h"
#include "tests/ui/test_menu_draw_golden.h"
#include "ui/t_menu.h"
#include "ui/t_menu_draw.h"

using menu_draw_test::Canvas;

namespace {

const char *const kShort[22] = {"Reset"};
const char *const kLong[22] = {"A very long item title that a translator wrote for the reset of all the sonar "
                               "settings to their values as shipped"};

constexpr COLOR BG = 0x8410;
COLOR col(U32 i) { return gCOLOR_pcolColorTable[i]; }

class MenuDrawLayout : public ::testing::Test {
protected:
    void SetUp() override {
        H_DATABASE_vInit();
        s_activeMenu = MAIN_MENU;
        s_numActiveMenuItems = 0;
        s_activeMenuItemIndex = 0;
    }

    // One action item as the only visible row.
    void vShow(MENU_TEXT_TABLE pTitle) {
        m_item = MENU_ITEM{};
        m_item.pMenuTitle = pTitle;
        m_item.control = M_ACTION;
        s_activeMenuList[0] = &m_item;
        s_numActiveMenuItems = 1;
    }

    MENU_ITEM m_item{};
};

TEST_F(MenuDrawLayout, PanelWidthFollowsTheWidestRowAndIsCapped) {
    EXPECT_EQ(T_MENU_u32FindMinMenuWidths(0),
              G_STRING_u32GetWidth(std_16x17_font_def_ptr, "No Menus Available") + 12);

    vShow(kShort);
    EXPECT_EQ(T_MENU_u32FindMinMenuWidths(1), G_STRING_u32GetWidth(std_16x17_font_def_ptr, "Reset") + 10);

    vShow(kLong);
    ASSERT_GT(G_STRING_u32GetWidth(std_16x17_font_def_ptr, kLong[0]) + 10 + 2, 640u);
    EXPECT_EQ(T_MENU_u32FindMinMenuWidths(1), MENU_MAX_ROW_WIDTH);
    EXPECT_EQ(s_minMenuWidth, MENU_MAX_ROW_WIDTH);
    EXPECT_EQ(s_minSelectorWidth, 148u);  // no selection box under the cursor
}

// The box holds the widest limit: digits of the integer part, the decimals of a float, a sign
// for signed values; one "0" when fewer than two.
TEST_F(MenuDrawLayout, NumericEntryBoxHoldsTheWidestLimit) {
    struct Case {
        DATA_FORMAT fmt;
        DB_DATA_TYPE max, min;
        U8 precision;
        U32 digits;
    };
    auto s32v = [](S32 v) { DB_DATA_TYPE d{}; d.s32Val = v; return d; };
    auto u32v = [](U32 v) { DB_DATA_TYPE d{}; d.u32Val = v; return d; };
    auto fv = [](float v) { DB_DATA_TYPE d{}; d.fVal = v; return d; };
    const Case cases[] = {
        {DF_UNSIGNED32, u32v(9), u32v(0), 0, 1},         {DF_UNSIGNED32, u32v(100), u32v(0), 0, 3},
        {DF_UNSIGNED32, u32v(4000000000u), u32v(0), 0, 10}, {DF_SIGNED32, s32v(99), s32v(-5), 0, 3},
        {DF_FLOAT, fv(10.0f), fv(0.5f), 1, 3},           {DF_FLOAT, fv(0.5f), fv(0.0f), 2, 3},
    };
    for (const Case &k : cases) {
        M_NUMERIC_ENTRY_PARAMETERS p{};
        p.maxValue = k.max;
        p.minValue = k.min;
        p.u8precision = k.precision;
        const std::string zeros(k.digits, '0');
        EXPECT_EQ(T_MENU_u32FindNumericEntryBoxWidth(&p, k.fmt),
                  G_STRING_u32GetWidth(std_11x14_font_def_ptr, zeros.c_str()) + 6)
            << "format " << k.fmt << " digits " << k.digits;
    }
}

// The up arrow stands in the left half of the tab, the down arrow in the right half.
TEST_F(MenuDrawLayout, ScrollTabShowsOnlyTheArrowsAsked) {
    auto arrowPixels = [](BOOLEAN bUp, BOOLEAN bDown, S32 xFrom, S32 xTo) {
        Canvas c(200, 100, BG);
        POINT anchor{20, 60};
        T_MENU_vDrawMoreDownTab(&c.bitmap, &anchor, 150, bUp, bDown, TRUE, FALSE);
        size_t n = 0;
        for (S32 y = 0; y < 100; ++y)
            for (S32 x = xFrom; x < xTo; ++x) n += c.u16At(x, y) == col(66);
        return n;
    };
    // The tab spans x = 20 + 150 - 75 = 95 .. 171.
    EXPECT_GT(arrowPixels(TRUE, FALSE, 95, 133), 0u);
    EXPECT_EQ(arrowPixels(TRUE, FALSE, 133, 172), 0u);
    EXPECT_EQ(arrowPixels(FALSE, TRUE, 95, 133), 0u);
    EXPECT_GT(arrowPixels(FALSE, TRUE, 133, 172), 0u);
    EXPECT_EQ(arrowPixels(FALSE, FALSE, 0, 200), 0u);
}

// The confirmation hangs 24 pixels below the cursor row, but stays on the window at its top
// and bottom.
TEST_F(MenuDrawLayout, ConfirmationStaysOnTheWindow) {
    vShow(kShort);
    s_bConfirmActive = TRUE;
    s_minMenuWidth = 300;
    WINDOW_SPECIFICATION spec{};
    spec.drawWindow = WINDOW_LOCATION{0, 479, 799, 0};
    struct Case {
        S32 anchorY;
        S32 bottom;
    };
    for (const Case k : {Case{200, 176}, Case{480 - 106, 480 - 107}, Case{479, 480 - 107}, Case{23, 0}, Case{0, 0}}) {
        Canvas c(800, 480, BG);
        s_activeItemAnchor = POINT{100, k.anchorY};
        T_MENU_vDrawConfirmMenuLayer(&c.bitmap, &spec);
        S32 lowest = -1;
        for (S32 y = 0; y < 480 && lowest < 0; ++y)
            if (c.u16At(250, y) != BG) lowest = y;
        EXPECT_EQ(lowest, k.bottom) << "cursor row at " << k.anchorY;
        EXPECT_EQ(c.u16At(250, k.bottom + 50), col(71)) << "cursor row at " << k.anchorY;
    }
}

}  // namespace
