// The text and icons page of the graphics sheet: every icon kind at every rotation, images of
// each kind (run-length 16-bit, 32-bit with alpha, in part, cut by a line, masked to a sector,
// rotated), TrueType text in each of its forms and both 8-bit maps, and every bitmap font.
//
// Layout (y up): images along the top (y 396..476), icons and TrueType text in the middle band
// (y 302..392), every bitmap font packed into the rest below.
#include <algorithm>
#include <vector>

#include "graphics/color.h"
#include "graphics/g_box.h"
#include "graphics/g_icon.h"
#include "graphics/g_icon_data.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "graphics/u_fonts.h"
#include "tools/gfx_sheet.h"

namespace {

constexpr COLOR WHITE = 0xFFFF;
constexpr COLOR BLACK = 0x0000;
constexpr COLOR YELLOW = 0xFFE0;
constexpr COLOR CYAN = 0x07FF;
constexpr COLOR ORANGE = 0xFC80;
constexpr COLOR NAVY = 0x000A;

constexpr double PI = 3.14159265358979323846;
constexpr PIXEL BAND_BOTTOM = 302;  // the middle band: icons and TrueType, up to y = 392

void vFill(BITMAP *pPage, COLOR color, PIXEL x, PIXEL y, U32 w, U32 h) {
    const POINT p{x, y};
    G_BOX_vDrawFilled(pPage, color, &p, w, h);
}

// Stripes under the blended images, so that their alpha shows.
void vStripes(BITMAP *pPage, PIXEL x, PIXEL y, U32 w, U32 h) {
    static constexpr COLOR acStripe[] = {WHITE, 0xF800, 0x07E0, 0x001F, BLACK, YELLOW};
    for (U32 i = 0; i < w; i += 5) vFill(pPage, acStripe[(i / 5) % 6], x + static_cast<PIXEL>(i), y, std::min<U32>(5, w - i), h);
}

void vText(BITMAP *pPage, const FONT_DEF *pFont, COLOR color, PIXEL x, PIXEL y, const char *pText) {
    POINT p{x, y};
    G_STRING_vPut(pPage, color, &p, pFont, pText);
}

// Icons, x 4..200 of the middle band: one column per kind 0 to 4, the four quarter turns one
// above the other (rotation 0 at the top), each turned about the corner that keeps it in its
// cell; then kind 5 (a 32-bit needle) turned by angles about its middle, and drawn plainly.
void vDrawIcons(BITMAP *pPage) {
    const ICON *apIcons[] = {&Zoom_in_icon, &active_side_lt_icon, &confirm_icon, &Alarm_icon, &Setup_icon};
    const PIXEL left = 22, bottom = BAND_BOTTOM + 4, cell = 21;
    for (int r = 0; r < 4; ++r) {
        const char acLabel[2] = {static_cast<char>('0' + r), '\0'};
        vText(pPage, &pelmor_6x11short_font_def, 0xB5B6, 4, bottom + (3 - r) * cell + 3, acLabel);
    }
    for (int kind = 0; kind < 5; ++kind) {
        for (int r = 0; r < 4; ++r) {
            const PIXEL x = left + kind * cell, y = bottom + (3 - r) * cell;
            // Icon pixel (0, 0) goes to the anchor; the turns run clockwise about it.
            const POINT anchor{x + ((r == 2 || r == 3) ? 16 : 0), y + ((r == 1 || r == 2) ? 16 : 0)};
            G_ICON_vPutRotated(pPage, apIcons[kind], &anchor, static_cast<G_ICON_ROTATION>(r));
        }
    }
    const POINT middle{4, 20};
    for (int k = 0; k < 4; ++k) {
        const POINT anchor{135 + (k % 2) * 40, bottom + 62 - (k / 2) * 42};
        G_ICON_vPutRotatedAngle(pPage, &gauge_needle_icon, &anchor, &middle, k * PI / 4);
    }
    const POINT plain{210 - 12, bottom + 20};
    G_ICON_vPut(pPage, &gauge_needle_icon, &plain);
}

// Images, left to right along the top band: the dial (16-bit runs), its lower half, the
// thumbnail icon (kind 5 of 60 x 60 and more), the arc band with alpha over stripes, the band
// masked to a sector (direction 1, then -1), the band cut by a line through its centre, its
// bottom 60 %, and pointers turned about their foot on the dial.
void vDrawImages(BITMAP *pPage) {
    const PIXEL y = 396;
    PIXEL x = 4;
    POINT p{x, y};
    G_IMAGE_vPut(pPage, &gauge_face_image, &p);
    x += 84;
    p = {x, y};
    G_IMAGE_PART_vPutNew(pPage, &gauge_face_image, &p, 1.0f, 0.5f);
    x += 84;
    p = {x, y + 10};
    G_ICON_vPut(pPage, &recording_thumbnail_icon, &p);
    x += 68;
    vStripes(pPage, x, y, 80, 80);
    p = {x, y};
    G_IMAGE32_vPut(pPage, &gauge_arc_image32, &p);
    x += 84;
    vStripes(pPage, x, y, 80, 80);
    p = {x, y};
    G_IMAGE32_vPutCondition(pPage, &gauge_arc_image32, &p, 40, 20.0f, 200.0f, POINT{x + 40, y + 40}, 1);
    x += 84;
    p = {x, y};
    G_IMAGE32_vPutCondition(pPage, &gauge_arc_image32, &p, 40, 20.0f, 200.0f, POINT{x + 40, y + 40}, -1);
    x += 84;
    p = {x, y};
    const POINT centre{x + 40, y + 40};
    G_IMAGE32_PART_vPut(pPage, &gauge_arc_image32, &p, &centre, 60);
    x += 84;
    p = {x, y};
    G_IMAGE32_PART_vPutNew(pPage, &gauge_arc_image32, &p, 1.0f, 0.6f);
    x += 84;
    p = {x, y};
    G_IMAGE_vPut(pPage, &gauge_face_image, &p);
    const POINT foot{5, 4};
    for (int k = 0; k < 3; ++k) {
        const POINT anchor{x + 40, y + 40};
        G_IMAGE32_vPutRotated(pPage, &gauge_pointer_image32, &anchor, &foot, -PI / 3 + k * PI / 3);
    }
}

// TrueType, x 220..800 of the middle band: three heights, equal-width digits beside
// proportional ones, an outlined text, the upper half of both 8-bit maps, and turned text.
void vDrawTrueType(BITMAP *pPage) {
    POINT p{222, BAND_BOTTOM + 64};
    for (U32 h : {12u, 18u, 26u}) {
        G_TRUETYPE_vPut(pPage, "Depth 12.5 ft", &p, WHITE, h, 2);
        p.x += static_cast<PIXEL>(G_TRUETYPE_u32GetWidth("Depth 12.5 ft", h, 2)) + 10;
    }
    p = {222, BAND_BOTTOM + 30};
    G_TRUETYPE_vPutNumWidthFixed(pPage, "1111", &p, YELLOW, 20, 2);
    p = {222, BAND_BOTTOM + 8};
    G_TRUETYPE_vPutNumWidthFixed(pPage, "8888", &p, YELLOW, 20, 2);
    p = {292, BAND_BOTTOM + 30};
    G_TRUETYPE_vPut(pPage, "1111", &p, CYAN, 20, 2);
    p = {292, BAND_BOTTOM + 8};
    G_TRUETYPE_vPut(pPage, "8888", &p, CYAN, 20, 2);
    p = {356, BAND_BOTTOM + 16};
    G_TRUETYPE_vPutOutlined(pPage, "Outline 25\xBA", &p, WHITE, 24, 2, NAVY);
    // The upper half of the code: font set 0, then font set 1 (the glyph list is keyed by code,
    // so it is emptied at each change of map).
    p = {520, BAND_BOTTOM + 16};
    G_TRUETYPE_vPut(pPage, "\xC0\xE9\xF1\xD8 \xBA", &p, WHITE, 22, 2);
    G_TRUETYPE_vSelectFontSet(1);
    G_TRUETYPE_vRemoveList();
    p = {600, BAND_BOTTOM + 16};
    G_TRUETYPE_vPut(pPage, "\x80\x8A\x94\xC0\xDF", &p, WHITE, 22, 2);
    G_TRUETYPE_vSelectFontSet(0);
    G_TRUETYPE_vRemoveList();
    const POINT start{0, 0};
    for (int k = 0; k < 3; ++k) {
        const POINT anchor{696 + k * 36, BAND_BOTTOM + 6};
        G_TRUETYPE_vPutRotated(pPage, "045\xBA", &anchor, &start, PI / 6 * (k + 1), ORANGE, 15, 2);
    }
}

// Every bitmap font, packed on shelves from the bottom of the page: the tallest fonts first,
// smaller ones stacked in columns as high as the shelf.
void vDrawBitmapFonts(BITMAP *pPage) {
    struct SAMPLE {
        const FONT_DEF *pFont;
        const char *pText;
    };
    const char *const pSet0 = "\xC0g\xE9\xF1 12\xBA";
    const char *const pSet1 = "\x80\x8A\x94\xC0\xD1 12\xBA";
    const char *const pAscii = "Ag 12";
    const std::vector<SAMPLE> samples = {
        {&pelmor_16x17_font_def, pSet0},
        {&pelmor_16x17_Cro_Rus_font_def, pSet1},
        {&pelmor_11x14_font_def, pSet0},
        {&pelmor_11x14_Cro_Rus_font_def, pSet1},
        {&pelmor_6x11short_font_def, pAscii},
        {&a14x21_font_def, pAscii},
        {&a15x25_font_def, "\xC0g\xE9 5\xBA"},
        {&atwentfourfourthreegreek_font_def, "\x8A\x94\xC0"},
        {&atwentfourfourthreeRUS_font_def, "\xC0\xDF"},
        {&f15x21_font_def, pAscii},
        {&f7x10_font_def, "-12.5\xBA"},
        {&f9x14_font_def, "-12.5\xBA"},
        {&f13x19_font_def, "12:30"},
        {&f13x19a_font_def, "1/2"},
        {&f16x26_font_def, "7\xBA"},
        {&f17x21_font_def, "3'"},
        {&f18x27_font_def, "60\xBA"},
        {&f18x32_font_def, "af"},
        {&f19x30_font_def, "19"},
        {&f21x33_font_def, "21"},
        {&f21x38_font_def, "-2"},
        {&f22x32_font_def, "22"},
        {&f25x44_font_def, "5"},
        {&f29x44_font_def, "9"},
        {&f31x57_font_def, "3"},
        {&f32x48_font_def, "2"},
        {&f34x62_font_def, "4"},
        {&f40x60_font_def, "6"},
        {&f40x71_font_def, "7"},
        {&f44x76_font_def, "4"},
        {&f58x88_font_def, "5"},
        {&f65x133_font_def, "8"},
        {&a24x37_font_def, "4"},
        {&a29x44_font_def, "9"},
        {&a34x53_font_def, "3"},
        {&a38x60_font_def, "8"},
        {&a42x66_font_def, "4"},
        {&a58x88_font_def, "5"},
        {&a87x133_font_def, "8"},
        {&aonehunsixteenonehunsixnine_font_def, "1"},
        {&aonehuntwentfiveonehuneightone_font_def, "2"},
        {&myriad_9x14_font_def, "9.1\xBA"},
        {&myriad_15x21_font_def, "15"},
        {&myriad_21x33_font_def, "21"},
        {&myriad_22x32_font_def, "22"},
        {&myriad_29x44_font_def, "9"},
        {&myriad_42x66_font_def, "4"},
        {&myr33x44_font_def, "3"},
    };
    std::vector<SAMPLE> order = samples;
    std::stable_sort(order.begin(), order.end(),
                     [](const SAMPLE &a, const SAMPLE &b) { return a.pFont->u32Height > b.pFont->u32Height; });
    // Shelves from the bottom of the page, as high as their first (tallest) font; on a shelf,
    // columns of fonts stacked while they fit its height.
    static constexpr COLOR acInk[] = {WHITE, YELLOW, CYAN, 0x07E0, ORANGE};
    const PIXEL right = 796, gap = 4;
    PIXEL shelfY = 2, shelfH = 0, colX = 4, colW = 0, colUsed = 0;
    bool bFirst = true;
    int n = 0;
    for (const SAMPLE &s : order) {
        const PIXEL h = static_cast<PIXEL>(s.pFont->u32Height);
        const PIXEL w = static_cast<PIXEL>(G_STRING_u32GetWidth(s.pFont, s.pText));
        PIXEL y;
        if (!bFirst && colUsed + h <= shelfH && colX + w <= right) {
            y = shelfY + colUsed;
            colW = std::max(colW, w);
        } else {
            PIXEL x = bFirst ? 4 : colX + colW + gap;
            if (bFirst) shelfH = h;
            if (x + w > right) {
                shelfY += shelfH + gap;
                shelfH = h;
                x = 4;
            }
            colX = x;
            colW = w;
            colUsed = 0;
            y = shelfY;
            bFirst = false;
        }
        colUsed += h + 1;
        vText(pPage, s.pFont, acInk[n++ % 5], colX, y + static_cast<PIXEL>(G_FONTS_u32GetDescenderHeight(s.pFont)),
              s.pText);
    }
}

}  // namespace

void SHEET_vDrawTextAndIcons(BITMAP *pPage) {
    G_ICON_vSetIconPalette(gCOLOR_pcolColorTable + 80);
    G_TRUETYPE_bInit();
    U_FONTS_vSelectFontSet(0);
    vDrawIcons(pPage);
    vDrawImages(pPage);
    vDrawTrueType(pPage);
    vDrawBitmapFonts(pPage);
}
