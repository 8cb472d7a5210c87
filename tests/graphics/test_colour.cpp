// Colour table: initial contents, section copies and their bounds, palettes, autopilot colours.
#include <gtest/gtest.h>

#include <array>

#include "graphics/color.h"

namespace {

TEST(ColourTable, InitialEntriesAtSectionBoundaries) {
    struct CASE {
        U32 index;
        COLOR color;
    };
    static constexpr CASE aCase[] = {
        {0, 0xFFFF},   {15, 0xFFFF},  {16, 0x2480},  {31, 0x27FF},  {32, 0x0000},  {35, 0xFFFF},
        {36, 0xF800},  {79, 0x437F},  {80, 0x0000},  {95, 0x8EDF},  {97, 0x4494},  {128, 0xFFFF},
        {129, 0xB5B4}, {130, 0x424A}, {131, 0x0000}, {135, 0x893F}, {148, 0x0000}, {149, 0x8800},
        {166, 0x236A}, {167, 0xD480}, {196, 0xFFFF}, {200, 0xB6C0}, {231, 0xD5BF}, {236, 0xFB60},
        {255, 0xFFFF},
    };
    for (const CASE &c : aCase) EXPECT_EQ(gCOLOR_pcolColorTable[c.index], c.color) << "entry " << c.index;
}

TEST(ColourTable, SectionWriteOfZeroAndOneEntry) {
    const std::array<COLOR, 2> src = {0x1234, 0x5678};
    COLOR before[3];
    COLOR_vFetchColorTableSection(40, 3, before);
    COLOR_vSetColorTableSection(41, 0, src.data());
    EXPECT_EQ(gCOLOR_pcolColorTable[41], before[1]);
    COLOR_vSetColorTableSection(41, 1, src.data());
    EXPECT_EQ(gCOLOR_pcolColorTable[40], before[0]);
    EXPECT_EQ(gCOLOR_pcolColorTable[41], 0x1234);
    EXPECT_EQ(gCOLOR_pcolColorTable[42], before[2]);
}

TEST(ColourTable, SetAndFetchRoundTrip) {
    std::array<COLOR, 32> palette{};
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<COLOR>(0x0841 * i);
    COLOR_vSetColorTableSection(200, 32, palette.data());
    std::array<COLOR, 32> back{};
    COLOR_vFetchColorTableSection(200, 32, back.data());
    EXPECT_EQ(back, palette);
    EXPECT_EQ(gCOLOR_pcolColorTable[199], 0x0000);  // neighbours untouched
    EXPECT_EQ(gCOLOR_pcolColorTable[232], 0xFFFF);
}

TEST(ColourTable, OverlappingCopyUpwardsRepeatsTheFirstEntry) {
    const COLOR old10 = gCOLOR_pcolColorTable[10];
    const COLOR old14 = gCOLOR_pcolColorTable[14];
    COLOR_vCopyColorTableSection(10, 11, 3);
    EXPECT_EQ(gCOLOR_pcolColorTable[10], old10);
    EXPECT_EQ(gCOLOR_pcolColorTable[11], old10);
    EXPECT_EQ(gCOLOR_pcolColorTable[12], old10);
    EXPECT_EQ(gCOLOR_pcolColorTable[13], old10);
    EXPECT_EQ(gCOLOR_pcolColorTable[14], old14);
}

// A section that runs past entry 255 is cut at the table's end (ASan watches the memory after).
TEST(ColourTable, SectionsBeyondTheTableAreCut) {
    std::array<COLOR, 8> src{};
    src.fill(0x0F0F);
    COLOR_vSetColorTableSection(252, 8, src.data());
    EXPECT_EQ(gCOLOR_pcolColorTable[251], 0xFEDF);
    for (U32 i = 252; i < 256; ++i) EXPECT_EQ(gCOLOR_pcolColorTable[i], 0x0F0F);
    COLOR_vSetColorTableSection(300, 8, src.data());

    std::array<COLOR, 8> dest{};
    dest.fill(0xAAAA);
    COLOR_vFetchColorTableSection(254, 8, dest.data());
    EXPECT_EQ(dest[0], 0x0F0F);
    EXPECT_EQ(dest[1], 0x0F0F);
    EXPECT_EQ(dest[2], 0xAAAA);

    COLOR_vCopyColorTableSection(0, 250, 20);
    EXPECT_EQ(gCOLOR_pcolColorTable[255], gCOLOR_pcolColorTable[5]);
    COLOR_vCopyColorTableSection(250, 0, 20);
    EXPECT_EQ(gCOLOR_pcolColorTable[6], 0x07E0);  // only 6 entries lay inside the source
}

TEST(ColourTable, PointOfSaleAndStandardPaletteWriteEntry166) {
    const COLOR other = 0x1111;
    COLOR_vSetColorTableSection(166, 1, &other);
    COLOR_vSetPOSPalette();
    EXPECT_EQ(gCOLOR_pcolColorTable[166], 0x236A);
    COLOR_vSetColorTableSection(166, 1, &other);
    COLOR_vSetStandardPalette();
    EXPECT_EQ(gCOLOR_pcolColorTable[166], 0x236A);
    EXPECT_EQ(gCOLOR_pcolColorTable[165], 0x236A);
    EXPECT_EQ(gCOLOR_pcolColorTable[167], 0xD480);
}

TEST(ColourTable, AutopilotColours) {
    struct CASE {
        U32 code;
        COLOR color;
    };
    static constexpr CASE aCase[] = {
        {HXCOLOR_BLACK, 0x0000},       {HXCOLOR_RED, 0x9000},        {HXCOLOR_LIGHT_GRAY, 0x9495},
        {HXCOLOR_WHITE, 0xFFFF},       {HXCOLOR_ORANGE, 0xE600},     {HXCOLOR_FTC_OPTION1, 0xFBEA},
        {HXCOLOR_FTC_OPTION2, 0x07FF}, {HXCOLOR_MAX, 0x0000},        {1000, 0x0000},
        {0xFFFFFFFFu, 0x0000},
    };
    for (const CASE &c : aCase) EXPECT_EQ(COLOR_vGetHelmixColorDef(c.code), c.color) << "code " << c.code;
}

}  // namespace
