// The primitives page of the graphics sheet, and the rendering of the whole sheet.
#include <algorithm>
#include <cstring>

#include "graphics/color.h"
#include "graphics/g_arc.h"
#include "graphics/g_bmp.h"
#include "graphics/g_box.h"
#include "graphics/g_buffers.h"
#include "graphics/g_circle.h"
#include "graphics/g_line.h"
#include "graphics/g_pixel.h"
#include "tools/gfx_sheet.h"

namespace {

constexpr COLOR WHITE = 0xFFFF;
constexpr COLOR BLACK = 0x0000;
constexpr COLOR RED = 0xF800;
constexpr COLOR GREEN = 0x07E0;
constexpr COLOR BLUE = 0x001F;
constexpr COLOR YELLOW = 0xFFE0;
constexpr COLOR CYAN = 0x07FF;
constexpr COLOR MAGENTA = 0xF81F;
constexpr COLOR ORANGE = 0xFC80;

void vLine(BITMAP *pPage, COLOR color, PIXEL x0, PIXEL y0, PIXEL x1, PIXEL y1) {
    const POINT a{x0, y0}, b{x1, y1};
    G_LINE_vDraw(pPage, color, &a, &b);
}

void vBox(BITMAP *pPage, COLOR color, PIXEL x, PIXEL y, U32 w, U32 h) {
    const POINT p{x, y};
    G_BOX_vDraw(pPage, color, &p, w, h);
}

void vFill(BITMAP *pPage, COLOR color, PIXEL x, PIXEL y, U32 w, U32 h) {
    const POINT p{x, y};
    G_BOX_vDrawFilled(pPage, color, &p, w, h);
}

// A striped patch under the blended shapes, so that blending shows against several colours.
void vStripes(BITMAP *pPage, PIXEL x, PIXEL y, U32 w, U32 h) {
    static constexpr COLOR acStripe[] = {WHITE, RED, GREEN, BLUE, BLACK, YELLOW};
    for (U32 i = 0; i < w; i += 6) {
        vFill(pPage, acStripe[(i / 6) % 6], x + static_cast<PIXEL>(i), y, std::min<U32>(6, w - i), h);
    }
}

// Narrows the working clip rectangle; the returned copy restores it.
BITMAP sClip(BITMAP *pPage, PIXEL left, PIXEL bottom, PIXEL right, PIXEL top) {
    const BITMAP saved = *pPage;
    pPage->s32ClipLeft = left;
    pPage->s32ClipBottom = bottom;
    pPage->s32ClipRight = right;
    pPage->s32ClipTop = top;
    return saved;
}

void vRestoreClip(BITMAP *pPage, const BITMAP &saved) {
    pPage->s32ClipLeft = saved.s32ClipLeft;
    pPage->s32ClipBottom = saved.s32ClipBottom;
    pPage->s32ClipRight = saved.s32ClipRight;
    pPage->s32ClipTop = saved.s32ClipTop;
}

// Top band, left: a star of lines through a narrowed clip window (cut at every edge), and the
// same star of blended lines (only vertical and horizontal ones blend).
void vDrawLineStars(BITMAP *pPage) {
    static constexpr COLOR acStar[] = {RED, ORANGE, YELLOW, GREEN, CYAN, BLUE, MAGENTA, WHITE};
    const PIXEL cx = 80, cy = 400;
    vBox(pPage, gCOLOR_pcolColorTable[130], 29, 349, 102, 102);  // frame just outside the clip
    const BITMAP saved = sClip(pPage, 30, 350, 130, 450);
    for (int k = 0; k < 32; ++k) {
        // End points on a square of half-side 70 around the centre, beyond the clip window.
        const int side = k / 8, t = (k % 8) * 140 / 8 - 70;
        PIXEL ex = cx, ey = cy;
        switch (side) {
            case 0: ex = cx + 70; ey = cy + t; break;
            case 1: ex = cx - t; ey = cy + 70; break;
            case 2: ex = cx - 70; ey = cy - t; break;
            default: ex = cx + t; ey = cy - 70; break;
        }
        vLine(pPage, acStar[k % 8], cx, cy, ex, ey);
    }
    vRestoreClip(pPage, saved);

    // Blended lines over stripes: horizontal and vertical blend, diagonals stay opaque.
    vStripes(pPage, 150, 350, 100, 100);
    for (int i = 0; i < 5; ++i) {
        const PIXEL off = 10 + 20 * i;
        const U8 alpha = static_cast<U8>(i * 60);
        const POINT h0{150, 350 + off - 5}, h1{249, 350 + off - 5};
        G_LINE_vDrawAlpha(pPage, WHITE, &h0, &h1, alpha);
        const POINT v0{150 + off - 5, 350}, v1{150 + off - 5, 449};
        G_LINE_vDrawAlpha(pPage, CYAN, &v0, &v1, alpha);
    }
    const POINT d0{150, 350}, d1{249, 449};
    G_LINE_vDrawAlpha(pPage, MAGENTA, &d0, &d1, 200);
}

// Top band, middle: fans of lines at every slope in both directions, each drawn from either end.
void vDrawLineFans(BITMAP *pPage) {
    // From the lower-left corner towards points on a quarter square: shallow to steep.
    for (int k = 0; k <= 16; ++k) {
        const PIXEL ex = 270 + std::min(k, 8) * 12;
        const PIXEL ey = 350 + std::min(16 - k, 8) * 12;
        // Even rays from the origin, odd rays reversed: both ends give the same pixels.
        if (k % 2 == 0)
            vLine(pPage, k % 4 == 0 ? YELLOW : CYAN, 270, 350, ex, ey);
        else
            vLine(pPage, GREEN, ex, ey, 270, 350);
    }
    // Short lines of every small length and slope, shallow then steep: the remainder pixels of
    // the double step.
    for (int len = 1; len <= 8; ++len) {
        for (int rise = 0; rise <= len; ++rise) {
            const PIXEL x = 390 + (len - 1) * 12;
            const PIXEL y = 352 + rise * 11;
            vLine(pPage, rise % 2 ? WHITE : ORANGE, x, y, x + len, y + rise);
            const PIXEL sx = 490 + rise * 9;
            const PIXEL sy = 352 + (len - 1) * 11;
            vLine(pPage, rise % 2 ? WHITE : ORANGE, sx, sy, sx + rise, sy + len);
        }
    }
    // Lines leaving the page on every side are cut at its edges.
    vLine(pPage, CYAN, 490, 460, 560, 520);
    vLine(pPage, CYAN, 760, 470, 830, 420);
}

// Top band, right: dashed lines with several patterns, and dashed lines held at the page edge.
void vDrawPatternedLines(BITMAP *pPage) {
    static constexpr PATTERN aPattern[] = {0xFFFF, 0xF0F0, 0xCCCC, 0xAAAA, 0xFF00, 0x8001, 0xF3C0};
    for (int i = 0; i < 7; ++i) {
        POINT a{580, 360 + 12 * i}, b{700, 360 + 12 * i};
        G_LINE_vDrawPatterned(pPage, YELLOW, &a, &b, aPattern[i]);
        POINT c{710 + 10 * i, 350}, d{710 + 10 * i, 440};
        G_LINE_vDrawPatterned(pPage, GREEN, &c, &d, aPattern[i]);
    }
    // Held at the page's right and top edges.
    POINT a{780, 450}, b{900, 450};
    G_LINE_vDrawPatterned(pPage, WHITE, &a, &b, 0xF0F0);
    POINT c{795, 400}, d{795, 600};
    G_LINE_vDrawPatterned(pPage, WHITE, &c, &d, 0xE4E4);
}

// Middle band: square and rounded boxes, plain and blended.
void vDrawBoxes(BITMAP *pPage) {
    // Outlines and fills of a few sizes, including 1 x 1 and a box cut by the page's left edge.
    vBox(pPage, WHITE, 10, 190, 40, 30);
    vBox(pPage, RED, 15, 195, 1, 1);
    vBox(pPage, YELLOW, 20, 200, 2, 2);
    vBox(pPage, GREEN, 25, 205, 3, 6);
    vFill(pPage, BLUE, 10, 230, 40, 30);
    vFill(pPage, ORANGE, -20, 270, 40, 30);
    vBox(pPage, WHITE, -20, 270, 40, 30);

    // Blended outline and fill over stripes, at several weights.
    vStripes(pPage, 60, 180, 150, 130);
    for (int i = 0; i < 4; ++i) {
        const POINT p{65 + 36 * i, 190};
        G_BOX_vDrawFilledAlpha(pPage, WHITE, &p, 30, 50, static_cast<U8>(i * 80));
        const POINT q{65 + 36 * i, 250};
        G_BOX_vDrawAlpha(pPage, BLACK, &q, 30, 50, static_cast<U8>(i * 80));
    }

    // Rounded outlines and fills for the radii the screens use.
    for (U32 r = 2; r <= 6; ++r) {
        const PIXEL x = 220 + static_cast<PIXEL>(r - 2) * 40;
        const POINT p{x, 270};
        G_BOX_vDrawRounded(pPage, WHITE, &p, 34, 40, r);
        const POINT q{x, 225};
        G_BOX_vDrawRoundedFilled(pPage, CYAN, &q, 34, 40, r);
        // A fill inside a frame two pixels larger, as framed notices are drawn.
        const POINT s{x + 2, 182};
        G_BOX_vDrawRoundedFilled(pPage, gCOLOR_pcolColorTable[128], &s, 30, 36, r);
        const POINT f{x, 180};
        G_BOX_vDrawRounded(pPage, RED, &f, 34, 40, r + 2);
    }

    // The framed-notice look: double rounded frame around a rounded fill.
    const POINT outer{430, 230}, inner{432, 232}, fill{433, 233};
    G_BOX_vDrawRoundedFilled(pPage, gCOLOR_pcolColorTable[128], &fill, 94, 74, 3);
    G_BOX_vDrawRounded(pPage, gCOLOR_pcolColorTable[130], &outer, 100, 80, 5);
    G_BOX_vDrawRounded(pPage, gCOLOR_pcolColorTable[130], &inner, 96, 76, 3);

    // Blended rounded shapes over stripes: every pixel blended once.
    vStripes(pPage, 540, 180, 250, 130);
    const POINT a{550, 190}, b{620, 190}, c{690, 190}, d{550, 255}, e{620, 255};
    G_BOX_vDrawRoundedFilledAlpha(pPage, WHITE, &a, 60, 50, 3, 128);
    G_BOX_vDrawRoundedFilledAlpha(pPage, BLACK, &b, 60, 50, 10, 128);
    G_BOX_vDrawRoundedFilledAlpha(pPage, MAGENTA, &c, 90, 50, 10, 64);
    G_BOX_vDrawRoundedAlpha(pPage, WHITE, &d, 60, 45, 4, 100);
    G_BOX_vDrawRoundedAlpha(pPage, YELLOW, &e, 60, 45, 6, 0);
}

// Bottom band: circles (held at the page edge or not), filled circles and arcs across octants.
void vDrawCirclesAndArcs(BITMAP *pPage) {
    static constexpr U32 au32Diameter[] = {0, 1, 2, 3, 4, 5, 8, 13, 21, 34, 55};
    PIXEL x = 12;
    for (U32 d : au32Diameter) {
        const POINT c{x, 140};
        G_CIRCLE_vDraw(pPage, WHITE, &c, d);
        const POINT f{x, 80};
        G_CIRCLE_vDrawFilled(pPage, ORANGE, &f, d);
        x += static_cast<PIXEL>(d) + 12;
    }
    // Near the left edge: the held outline flattens onto the edge, the other is cut.
    const POINT held{8, 30}, cut{8, 30};
    G_CIRCLE_vDraw(pPage, YELLOW, &held, 40);
    G_CIRCLE_vDrawWithNoBound(pPage, CYAN, &cut, 30);

    // Arcs: one per octant pair, wrap-around through 0 degrees, start after end, reduced angles.
    struct ARC_CASE {
        float start, end;
        COLOR color;
    };
    static constexpr ARC_CASE aArc[] = {
        {0, 90, RED},     {350, 10, YELLOW}, {10, 5, GREEN},    {45, 315, CYAN},
        {100, 260, BLUE}, {400, 200, WHITE}, {30, 30.5f, MAGENTA}, {200, 160, ORANGE},
        {0, 359.9f, WHITE}, {135, 225, RED},
    };
    PIXEL ax = 420;
    PIXEL ay = 130;
    for (size_t i = 0; i < sizeof aArc / sizeof aArc[0]; ++i) {
        const POINT c{ax, ay};
        vLine(pPage, gCOLOR_pcolColorTable[130], ax - 3, ay, ax + 3, ay);
        vLine(pPage, gCOLOR_pcolColorTable[130], ax, ay - 3, ax, ay + 3);
        G_ARC_vDraw(pPage, aArc[i].color, &c, 30, aArc[i].start, aArc[i].end);
        G_ARC_vDraw(pPage, aArc[i].color, &c, 20 + static_cast<U32>(i % 3), aArc[i].start, aArc[i].end);
        ax += 75;
        if (ax > 760) {
            ax = 420;
            ay -= 80;
        }
    }
}

}  // namespace

void SHEET_vDrawPrimitives(BITMAP *pPage) {
    vDrawLineStars(pPage);
    vDrawLineFans(pPage);
    vDrawPatternedLines(pPage);
    vDrawBoxes(pPage);
    vDrawCirclesAndArcs(pPage);
}

void SHEET_vRender(std::vector<U16> &vPixels) {
    vPixels.assign(static_cast<size_t>(SHEET_WIDTH) * SHEET_HEIGHT, 0);
    const size_t nPage = static_cast<size_t>(SHEET_PAGE_WIDTH) * SHEET_PAGE_HEIGHT;
    // Each page is drawn in its own screen-sized bitmap over the sheet's memory.
    for (int page = 0; page < 2; ++page) {
        BITMAP bitmap;
        std::memset(&bitmap, 0, sizeof bitmap);
        G_BUFFERS_pCreateBitmap(SHEET_PAGE_WIDTH, SHEET_PAGE_HEIGHT, &bitmap,
                                reinterpret_cast<U32 *>(vPixels.data() + page * nPage));
        G_BMP_vSet(&bitmap, SHEET_BACKGROUND);
        if (page == 0)
            SHEET_vDrawPrimitives(&bitmap);
        else
            SHEET_vDrawTextAndIcons(&bitmap);
    }
}
