// The menu control drawers: triangle arrows, bars, the numeric box, the selection box, the
// pop-up choice lists and the check mark, checked pixel by pixel where a rule is exact and
// against a golden sheet for the look as a whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/h_database.h"
#include "graphics/color.h"
#include "tests/ui/test_menu_draw_golden.h"
#include "ui/u_menu_controls.h"

using menu_draw_test::Canvas;

namespace {

const char *const kLow[22] = {"Low"};
const char *const kHigh[22] = {"High"};
const char *const kOff[22] = {"Off"};
const char *const kOn[22] = {"On"};
const char *const kAuto[22] = {"Auto"};
const char *const kShallow[22] = {"Shallow Water"};
const char *const kDeep[22] = {"Deep"};
const char *const kWide[22] = {"Wide"};
const char *const kNarrow[22] = {"Narrow"};
const char *const kBoth[22] = {"Both Beams"};
const MENU_TEXT_TABLE kChoices3[3] = {kOff, kOn, kAuto};
const MENU_TEXT_TABLE kChoices5[5] = {kShallow, kDeep, kWide, kNarrow, kBoth};

COLOR col(U32 i) { return gCOLOR_pcolColorTable[i]; }
constexpr COLOR BG = 0x8410;  // a grey that no control colour uses

class MenuDrawControls : public ::testing::Test {
protected:
    void SetUp() override { H_DATABASE_vInit(); }
};

DB_DATA_TYPE s32v(S32 v) {
    DB_DATA_TYPE d{};
    d.s32Val = v;
    return d;
}
DB_DATA_TYPE fv(float v) {
    DB_DATA_TYPE d{};
    d.fVal = v;
    return d;
}

M_SLIDER_PARAMETERS slider(S32 min, S32 max) {
    M_SLIDER_PARAMETERS p{};
    p.minValue = s32v(min);
    p.maxValue = s32v(max);
    std::snprintf(p.minString, sizeof p.minString, "%d", min);
    std::snprintf(p.maxString, sizeof p.maxString, "%d", max);
    return p;
}

// The pixels of the canvas in a colour, counted.
size_t countColour(const Canvas &c, COLOR colour) {
    size_t n = 0;
    for (S32 y = 0; y < c.bitmap.pixels_high; ++y)
        for (S32 x = 0; x < c.bitmap.pixels_wide; ++x) n += c.u16At(x, y) == colour;
    return n;
}

// Each arrow is a filled triangle: an even size loses one pixel, the base line starts at the
// anchor, and the tip is one pixel size / 2 further on.
TEST_F(MenuDrawControls, ArrowsAreOddTrianglesFromTheirBase) {
    struct Case {
        const char *name;
        void (*draw)(BITMAP *, POINT, U32, COLOR);
        POINT tip;          // anchor (20, 20), size 8 -> 7
        POINT baseOther;    // the far end of the base line
    };
    const Case cases[] = {
        {"right", U_MENU_vDrawArrowRight, {23, 23}, {20, 26}},
        {"left", U_MENU_vDrawArrowLeft, {17, 23}, {20, 26}},
        {"down", U_MENU_vDrawArrowDown, {23, 17}, {26, 20}},
        {"up", U_MENU_vDrawArrowUp, {23, 23}, {26, 20}},
    };
    for (const Case &k : cases) {
        Canvas c(40, 40, BG);
        k.draw(&c.bitmap, POINT{20, 20}, 8, 0xFFFF);
        EXPECT_EQ(countColour(c, 0xFFFF), 7u + 5u + 3u + 1u) << k.name;
        EXPECT_EQ(c.u16At(20, 20), 0xFFFF) << k.name;
        EXPECT_EQ(c.u16At(k.baseOther.x, k.baseOther.y), 0xFFFF) << k.name;
        EXPECT_EQ(c.u16At(k.tip.x, k.tip.y), 0xFFFF) << k.name;
    }
}

// min == max fills nothing: a 4-pixel column at the start and the knob at the left end. A value
// past the maximum fills the bar and no further (the knob stays inside the bar).
TEST_F(MenuDrawControls, SliderFillStaysInsideItsBar) {
    {
        Canvas c(300, 40, BG);
        const M_SLIDER_PARAMETERS p = slider(5, 5);
        U_MENU_vDrawControlSlider(&c.bitmap, POINT{60, 10}, s32v(5), &p, DF_SIGNED32, 148, 20);
        EXPECT_EQ(c.u16At(64, 20), col(67));  // the start column x + 1 .. x + 4, right of the knob's middle
        EXPECT_EQ(c.u16At(61, 9), col(67));   // the knob, one pixel below the bar at x + 1
        EXPECT_EQ(c.u16At(80, 20), col(65));  // the rest of the bar is empty
    }
    {
        Canvas c(300, 40, BG);
        const M_SLIDER_PARAMETERS p = slider(0, 10);
        U_MENU_vDrawControlSlider(&c.bitmap, POINT{60, 10}, s32v(10), &p, DF_SIGNED32, 148, 20);
        EXPECT_EQ(c.u16At(61 + 142, 9), col(67));  // full: knob at x + 1 + (W - 6)
        Canvas over(300, 40, BG);
        U_MENU_vDrawControlSlider(&over.bitmap, POINT{60, 10}, s32v(1000000), &p, DF_SIGNED32, 148, 20);
        for (S32 y = 0; y < 40; ++y)
            for (S32 x = 0; x < 300; ++x) ASSERT_EQ(over.u16At(x, y), c.u16At(x, y)) << x << "," << y;
    }
    {
        // Float limits: half way fills half of W - 6.
        Canvas c(300, 40, BG);
        M_SLIDER_PARAMETERS p{};
        p.minValue = fv(0.0f);
        p.maxValue = fv(10.0f);
        U_MENU_vDrawControlSlider(&c.bitmap, POINT{60, 10}, fv(5.0f), &p, DF_FLOAT, 148, 20);
        EXPECT_EQ(c.u16At(61 + 71, 9), col(67));
        EXPECT_EQ(c.u16At(61 + 71 + 4, 9), BG);
    }
}

// At its minimum with a left text the box shows that text and no left arrow; at its maximum no
// right arrow.
TEST_F(MenuDrawControls, NumericEntryDropsTheArrowAtItsLimit) {
    M_NUMERIC_ENTRY_PARAMETERS p{};
    p.minValue = s32v(0);
    p.maxValue = s32v(50);
    p.pCtrlTextLeft = kOff;
    const POINT at{150, 10};
    struct Case {
        S32 value;
        bool left, right;
    };
    for (const Case k : {Case{0, false, true}, Case{20, true, true}, Case{50, true, false}}) {
        Canvas c(400, 40, BG);
        U_MENU_vDrawControlNumericEntry(&c.bitmap, at, s32v(k.value), &p, DF_SIGNED32, 40, 20);
        EXPECT_EQ(c.u16At(at.x - 4, at.y + 9) == col(67), k.left) << k.value;
        EXPECT_EQ(c.u16At(at.x + 40, at.y + 9) == col(67), k.right) << k.value;
    }
    // The text at the minimum is the left text: the same ink as drawing "Off" in a box at 20.
    Canvas atMin(400, 40, BG), inText(400, 40, BG);
    U_MENU_vDrawControlNumericEntry(&atMin.bitmap, at, s32v(0), &p, DF_SIGNED32, 40, 20);
    M_NUMERIC_ENTRY_PARAMETERS q = p;
    q.pCtrlTextLeft = nullptr;
    size_t inkMin = 0;
    for (S32 x = at.x + 1; x < at.x + 39; ++x)
        for (S32 y = at.y + 1; y < at.y + 19; ++y) inkMin += atMin.u16At(x, y) == col(68);
    EXPECT_GT(inkMin, 20u);
    U_MENU_vDrawControlNumericEntry(&inText.bitmap, at, s32v(0), &q, DF_SIGNED32, 40, 20);
    size_t inkZero = 0;
    for (S32 x = at.x + 1; x < at.x + 39; ++x)
        for (S32 y = at.y + 1; y < at.y + 19; ++y) inkZero += inText.u16At(x, y) == col(68);
    EXPECT_NE(inkMin, inkZero);  // "Off", not "0"
}

TEST_F(MenuDrawControls, SelectionBoxArrowsFollowTheChoice) {
    struct Case {
        U8 cur;
        U32 n;
        bool left, right;
    };
    const Case cases[] = {{0, 3, false, true}, {1, 3, true, true}, {2, 3, true, false}, {0, 1, false, false}};
    for (const Case &k : cases) {
        M_SELECTION_BOX_PARAMETERS p{};
        p.pSelectionList = kChoices3;
        p.numberSelections = k.n;
        Canvas c(300, 40, BG);
        U_MENU_vDrawControlSelectionBox(&c.bitmap, POINT{60, 10}, k.cur, &p, 148, 19, col(65));
        EXPECT_EQ(c.u16At(60 - 6, 19) == col(67), k.left) << int(k.cur) << "/" << k.n;
        EXPECT_EQ(c.u16At(60 + 148 + 3, 19) == col(67), k.right) << int(k.cur) << "/" << k.n;
    }
    // A current choice past the list draws the box without reading past the list.
    M_SELECTION_BOX_PARAMETERS p{};
    p.pSelectionList = kChoices3;
    p.numberSelections = 3;
    Canvas c(300, 40, BG);
    U_MENU_vDrawControlSelectionBox(&c.bitmap, POINT{60, 10}, 9, &p, 148, 19, col(65));
    EXPECT_EQ(countColour(c, col(68)), 0u);
}

// The rows of an open list: the rows whose fill colour (64 highlighted, 65 others) appears in
// the list's column, as the lowest and highest y found.
struct Extent {
    S32 low = 100000, high = -1;
};
Extent listExtent(const Canvas &c, S32 x) {
    Extent e;
    for (S32 y = 0; y < c.bitmap.pixels_high; ++y) {
        const U16 p = c.u16At(x, y);
        if (p == col(64) || p == col(65) || p == col(67)) {
            e.low = std::min(e.low, y);
            e.high = std::max(e.high, y);
        }
    }
    return e;
}

// A list of five choices is centred on its row and moved in whole rows to stay on the bitmap.
TEST_F(MenuDrawControls, OpenSubmenuListStaysOnTheBitmap) {
    M_SUB_MENU_PARAMETERS p{};
    p.pSubMenuChoices = kChoices5;
    p.numberChoices = 5;
    p.bIsActive = TRUE;
    for (S32 rowY : {200, 440, 470, 5, -20}) {
        Canvas c(800, 480, BG);
        U_MENU_vDrawControlSubMenu(&c.bitmap, POINT{10, rowY}, 1, &p, 300, 30);
        const Extent e = listExtent(c, 330);
        ASSERT_GE(e.high, 0) << rowY;
        EXPECT_LE(e.high, 479) << rowY;
        EXPECT_GE(e.low, 0) << rowY;
        EXPECT_EQ(e.high - e.low + 1, 5 * 29 + 1) << rowY;  // five rows sharing their borders
    }
    // Near the right edge the list is pushed left to end at the edge.
    Canvas c(800, 480, BG);
    U_MENU_vDrawControlSubMenu(&c.bitmap, POINT{700, 200}, 0, &p, 90, 30);
    EXPECT_NE(c.u16At(799, 215), BG);
}

TEST_F(MenuDrawControls, ClosedOrSingleChoiceListsShowAnArrow) {
    M_SUB_MENU_PARAMETERS sub{};
    sub.pSubMenuChoices = kChoices3;
    sub.numberChoices = 1;  // one choice never opens
    sub.bIsActive = TRUE;
    Canvas c(400, 80, BG);
    U_MENU_vDrawControlSubMenu(&c.bitmap, POINT{0, 10}, 0, &sub, 300, 30);
    EXPECT_EQ(c.u16At(300 - 30 + 5, 10 + 6), col(67));  // base of the arrow (size 25)
    EXPECT_EQ(listExtent(c, 320).high, -1);             // no pop-up beside the row
}

TEST_F(MenuDrawControls, CheckMarkOnlyWhenTicked) {
    Canvas off(300, 60, BG), on(300, 60, BG);
    U_MENU_vDrawControlCheckBox(&off.bitmap, POINT{0, 0}, 0, 300, 30);
    U_MENU_vDrawControlCheckList(&on.bitmap, POINT{0, 0}, 1, 300, 30);
    EXPECT_EQ(countColour(off, BG), 300u * 60u);
    // The ring's box starts 35 pixels before the right edge, centred in a 60-pixel row.
    EXPECT_NE(on.u16At(300 - 35 + 10, 0 + (60 - 20) / 2 - 1 + 10), BG);
    EXPECT_EQ(on.u16At(300 - 36, 29), BG);
}

TEST_F(MenuDrawControls, PrecisionFormat) {
    struct Case {
        float value;
        U8 precision;
        const char *text;
    };
    const Case cases[] = {{3.14159f, 0, "3"}, {3.14159f, 1, "3.1"}, {3.14159f, 2, "3.14"},
                          {3.14159f, 3, "3.142"}, {3.14159f, 7, "3.142"}, {-0.5f, 1, "-0.5"}};
    for (const Case &k : cases) {
        char ac[MENU_VALUE_STRING_CHARS];
        U_MENU_vPrecisionFormat(ac, k.value, k.precision);
        EXPECT_STREQ(ac, k.text) << int(k.precision);
    }
    // A value too long for the limit texts is cut to their size, not written past them.
    char ac[MENU_VALUE_STRING_CHARS + 4];
    std::memset(ac, 'x', sizeof ac);
    U_MENU_vPrecisionFormat(ac, 3.0e20f, 3);
    EXPECT_EQ(std::strlen(ac), MENU_VALUE_STRING_CHARS - 1);
    EXPECT_EQ(ac[MENU_VALUE_STRING_CHARS], 'x');
}

// Every control on one sheet, on the cursor row's white.
TEST_F(MenuDrawControls, SheetMatchesTheGoldenImage) {
    Canvas c(480, 300, col(64));
    BITMAP *b = &c.bitmap;

    M_SLIDER_PARAMETERS s = slider(0, 100);
    s.pCtrlTextLeft = kLow;
    s.pCtrlTextRight = kHigh;
    U_MENU_vDrawControlSlider(b, POINT{60, 265}, s32v(35), &s, DF_SIGNED32, 148, 20);

    M_PROGRESS_BAR_PARAMETERS pb{};
    pb.minValue = fv(0.0f);
    pb.maxValue = fv(1.0f);
    std::strcpy(pb.minString, "0.0");
    std::strcpy(pb.maxString, "1.0");
    U_MENU_vDrawControlProgressBar(b, POINT{300, 265}, fv(0.7f), &pb, DF_FLOAT, 100, 20);

    M_NUMERIC_ENTRY_PARAMETERS ne{};
    ne.minValue = fv(-10.0f);
    ne.maxValue = fv(10.0f);
    ne.u8precision = 1;
    std::strcpy(ne.minString, "-10.0");
    std::strcpy(ne.maxString, "10.0");
    U_MENU_vDrawControlNumericEntry(b, POINT{100, 225}, fv(2.5f), &ne, DF_FLOAT, 56, 20);

    M_SELECTION_BOX_PARAMETERS sel{};
    sel.pSelectionList = kChoices3;
    sel.numberSelections = 3;
    U_MENU_vDrawControlSelectionBox(b, POINT{290, 225}, 1, &sel, 148, 19, col(65));

    U_MENU_vDrawControlAction(b, POINT{10, 180}, 0, 200, 30);
    U_MENU_vDrawControlCheckBox(b, POINT{230, 150}, 1, 240, 30);

    M_SUB_MENU_PARAMETERS sub{};
    sub.pSubMenuChoices = kChoices5;
    sub.numberChoices = 5;
    sub.bIsActive = TRUE;
    U_MENU_vDrawControlSubMenu(b, POINT{0, 80}, 2, &sub, 120, 30);

    M_ACTION_LIST_PARAMETERS al{};
    al.pActionListChoices = kChoices3;
    al.numberChoices = 3;
    al.bIsActive = TRUE;
    U_MENU_vDrawControlActionList(b, POINT{250, 40}, 0, &al, 60, 30);

    al.bIsActive = FALSE;
    U_MENU_vDrawControlActionList(b, POINT{230, 180}, 0, &al, 200, 30);

    menu_draw_test::vExpectGolden(c, "menu_controls.png");
}

}  // namespace
