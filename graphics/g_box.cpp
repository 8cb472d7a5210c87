// Rectangles, square and rounded.
//
// Rounded corners follow a midpoint circle of radius 2r run in half-pixel steps. The outline
// and the filled form use slightly different recurrences; both are part of the look of every
// framed notice and menu, so they are kept exactly.
#include "graphics/g_box.h"

#include <algorithm>
#include <vector>

#include "graphics/g_line.h"
#include "graphics/g_pixel.h"

namespace {

// Coordinates computed from a U32 size are held in a range where every further sum stays
// exact; anything that far out is outside every bitmap all the same.
constexpr S64 COORD_LIMIT = S64{1} << 30;

inline PIXEL pixHold(S64 v) {
    return static_cast<PIXEL>(std::clamp(v, -COORD_LIMIT, COORD_LIMIT));
}

// The corners and centres of a rectangle.
struct BOX_GEOMETRY {
    S64 x, y, right, top;  // edges
    S64 r;                 // corner radius
    S64 cxL, cxR, cyT, cyB;
};

BOX_GEOMETRY sGeometry(const POINT *pAnchor, U32 u32Width, U32 u32Height, U32 u32Radius) {
    BOX_GEOMETRY g;
    g.x = pAnchor->x;
    g.y = pAnchor->y;
    g.right = g.x + static_cast<S64>(u32Width) - 1;
    g.top = g.y + static_cast<S64>(u32Height) - 1;
    g.r = std::min<S64>(u32Radius, COORD_LIMIT);
    g.cxL = g.x + g.r;
    g.cxR = g.right - g.r;
    g.cyT = g.top - g.r;
    g.cyB = g.y + g.r;
    return g;
}

void vLine(BITMAP *pDest, COLOR color, S64 x0, S64 y0, S64 x1, S64 y1, U8 u8Alpha) {
    const POINT a{pixHold(x0), pixHold(y0)};
    const POINT b{pixHold(x1), pixHold(y1)};
    G_LINE_vDrawAlpha(pDest, color, &a, &b, u8Alpha);
}

void vPixel(BITMAP *pDest, COLOR color, S64 x, S64 y, U8 u8Alpha) {
    if (x < pDest->s32ClipLeft || x > pDest->s32ClipRight || y < pDest->s32ClipBottom || y > pDest->s32ClipTop) return;
    G_PIXEL_vPutAlpha(pDest, static_cast<PIXEL>(x), static_cast<PIXEL>(y), color, u8Alpha);
}

void vOutline(BITMAP *pDest, COLOR color, const POINT *pAnchor, U32 u32Width, U32 u32Height, U8 u8Alpha) {
    if (u32Width == 0 || u32Height == 0) return;
    const BOX_GEOMETRY g = sGeometry(pAnchor, u32Width, u32Height, 0);
    vLine(pDest, color, g.x, g.y, g.x, g.top, u8Alpha);          // left
    vLine(pDest, color, g.right, g.y, g.right, g.top, u8Alpha);  // right
    vLine(pDest, color, g.x, g.y, g.right, g.y, u8Alpha);        // bottom
    vLine(pDest, color, g.x, g.top, g.right, g.top, u8Alpha);    // top
}

void vFilled(BITMAP *pDest, COLOR color, const POINT *pAnchor, U32 u32Width, U32 u32Height, U8 u8Alpha) {
    if (u32Width == 0 || u32Height == 0) return;
    const BOX_GEOMETRY g = sGeometry(pAnchor, u32Width, u32Height, 0);
    // Only the rows inside the clip rectangle can show.
    const S64 y0 = std::max<S64>(g.y, pDest->s32ClipBottom);
    const S64 y1 = std::min<S64>(g.top, pDest->s32ClipTop);
    for (S64 row = y0; row <= y1; ++row) vLine(pDest, color, g.x, row, g.right, row, u8Alpha);
}

void vRoundedOutline(BITMAP *pDest, COLOR color, const POINT *pAnchor, U32 u32Width, U32 u32Height,
                     U32 u32Radius, U8 u8Alpha) {
    if (u32Width == 0 || u32Height == 0) return;
    const BOX_GEOMETRY g = sGeometry(pAnchor, u32Width, u32Height, u32Radius);
    vLine(pDest, color, g.cxR, g.y, g.cxL, g.y, u8Alpha);          // bottom
    vLine(pDest, color, g.cxR, g.top, g.cxL, g.top, u8Alpha);      // top
    vLine(pDest, color, g.right, g.cyT, g.right, g.cyB, u8Alpha);  // right
    vLine(pDest, color, g.x, g.cyT, g.x, g.cyB, u8Alpha);          // left
    S64 j = 0, s = 2 * g.r, e = -2 * g.r;
    while (s >= j) {
        const S64 a = s / 2, b = j / 2;
        vPixel(pDest, color, g.cxL - a, g.cyT + b, u8Alpha);
        vPixel(pDest, color, g.cxL - a, g.cyB - b, u8Alpha);
        vPixel(pDest, color, g.cxL - b, g.cyT + a, u8Alpha);
        vPixel(pDest, color, g.cxL - b, g.cyB - a, u8Alpha);
        vPixel(pDest, color, g.cxR + a, g.cyT + b, u8Alpha);
        vPixel(pDest, color, g.cxR + a, g.cyB - b, u8Alpha);
        vPixel(pDest, color, g.cxR + b, g.cyT + a, u8Alpha);
        vPixel(pDest, color, g.cxR + b, g.cyB - a, u8Alpha);
        e += 2 * j + 1;
        ++j;
        if (e > 0) {
            --s;
            e -= 2 * s + 1;
        }
    }
}

// Runs the corner recurrence of the filled form and hands every cap line to fnLine as
// (row, half-extent beyond the corner centres).
template <typename FN>
void vRoundedFilledCaps(const BOX_GEOMETRY &g, FN fnLine) {
    S64 j = 0, s = 2 * g.r, d = -2 * g.r;
    while (s >= j) {
        if ((j & 1) == 0) {
            const S64 a = s / 2, b = j / 2;
            fnLine(g.cyT + a, b);
            fnLine(g.cyT + b, a);
            fnLine(g.cyB - a, b);
            fnLine(g.cyB - b, a);
        }
        d += j;
        ++j;
        if (d >= 0) {
            d -= s;
            --s;
        }
    }
}

void vRoundedFilled(BITMAP *pDest, COLOR color, const POINT *pAnchor, U32 u32Width, U32 u32Height, U32 u32Radius) {
    if (u32Width == 0 || u32Height == 0) return;
    const BOX_GEOMETRY g = sGeometry(pAnchor, u32Width, u32Height, u32Radius);
    const S64 y0 = std::max<S64>(g.cyB, pDest->s32ClipBottom);
    const S64 y1 = std::min<S64>(g.cyT, pDest->s32ClipTop);
    for (S64 row = y0; row <= y1; ++row) vLine(pDest, color, g.x, row, g.right, row, 0);
    vRoundedFilledCaps(g, [&](S64 row, S64 ext) {
        if (row < pDest->s32ClipBottom || row > pDest->s32ClipTop) return;
        vLine(pDest, color, g.cxL - ext, row, g.cxR + ext, row, 0);
    });
}

// Every line of the filled form in one row spans [cxL - e, cxR + e] for some e, all about the
// same centre, so the row's pixels are those of its widest line. Each row of the shape inside
// the clip rectangle is collected once at that width and blended once.
void vRoundedFilledAlpha(BITMAP *pDest, COLOR color, const POINT *pAnchor, U32 u32Width, U32 u32Height,
                         U32 u32Radius, U8 u8Alpha) {
    if (u32Width == 0 || u32Height == 0) return;
    const BOX_GEOMETRY g = sGeometry(pAnchor, u32Width, u32Height, u32Radius);
    // The rows the shape can reach (beyond its edges only when it is lower than its corners).
    const S64 clipLo = std::max<S64>(pDest->s32ClipBottom, std::min(g.y, g.cyT));
    const S64 clipHi = std::min<S64>(pDest->s32ClipTop, std::max(g.top, g.cyB));
    if (clipHi < clipLo) return;
    struct ROW_SPAN {
        bool bUsed = false;
        S64 left = 0, right = 0;
    };
    std::vector<ROW_SPAN> rows(static_cast<size_t>(clipHi - clipLo + 1));
    const auto vAdd = [&](S64 row, S64 x0, S64 x1) {
        if (row < clipLo || row > clipHi) return;
        ROW_SPAN &span = rows[static_cast<size_t>(row - clipLo)];
        const S64 l = std::min(x0, x1), r = std::max(x0, x1);
        if (!span.bUsed) {
            span = {true, l, r};
        } else {
            span.left = std::min(span.left, l);
            span.right = std::max(span.right, r);
        }
    };
    for (S64 row = std::max(g.cyB, clipLo); row <= std::min(g.cyT, clipHi); ++row) vAdd(row, g.x, g.right);
    vRoundedFilledCaps(g, [&](S64 row, S64 ext) { vAdd(row, g.cxL - ext, g.cxR + ext); });
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].bUsed) continue;
        const S64 row = clipLo + static_cast<S64>(i);
        vLine(pDest, color, rows[i].left, row, rows[i].right, row, u8Alpha);
    }
}

}  // namespace

void G_BOX_vDraw(BITMAP *pDest, COLOR color, const POINT *pAnchor, U32 u32Width, U32 u32Height) {
    vOutline(pDest, color, pAnchor, u32Width, u32Height, 0);
}

void G_BOX_vDrawFilled(BITMAP *pDest, COLOR color, const POINT *pAnchor, U32 u32Width, U32 u32Height) {
    vFilled(pDest, color, pAnchor, u32Width, u32Height, 0);
}

void G_BOX_vDrawAlpha(BITMAP *pDest, COLOR color, const POINT *pAnchor, U32 u32Width, U32 u32Height, U8 u8Alpha) {
    vOutline(pDest, color, pAnchor, u32Width, u32Height, u8Alpha);
}

void G_BOX_vDrawFilledAlpha(BITMAP *pDest, COLOR color, const POINT *pAnchor, U32 u32Width, U32 u32Height,
                            U8 u8Alpha) {
    vFilled(pDest, color, pAnchor, u32Width, u32Height, u8Alpha);
}

void G_BOX_vDrawRounded(BITMAP *pDest, COLOR color, const POINT *pAnchor, U32 u32Width, U32 u32Height,
                        U32 u32Radius) {
    vRoundedOutline(pDest, color, pAnchor, u32Width, u32Height, u32Radius, 0);
}

void G_BOX_vDrawRoundedFilled(BITMAP *pDest, COLOR color, const POINT *pAnchor, U32 u32Width, U32 u32Height,
                              U32 u32Radius) {
    vRoundedFilled(pDest, color, pAnchor, u32Width, u32Height, u32Radius);
}

void G_BOX_vDrawRoundedAlpha(BITMAP *pDest, COLOR color, const POINT *pAnchor, U32 u32Width, U32 u32Height,
                             U32 u32Radius, U8 u8Alpha) {
    vRoundedOutline(pDest, color, pAnchor, u32Width, u32Height, u32Radius, u8Alpha);
}

void G_BOX_vDrawRoundedFilledAlpha(BITMAP *pDest, COLOR color, const POINT *pAnchor, U32 u32Width,
                                   U32 u32Height, U32 u32Radius, U8 u8Alpha) {
    vRoundedFilledAlpha(pDest, color, pAnchor, u32Width, u32Height, u32Radius, u8Alpha);
}
