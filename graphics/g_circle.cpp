// Circles by a midpoint recurrence over the diameter (half-pixel steps).
#include "graphics/g_circle.h"

#include <algorithm>

#include "graphics/g_line.h"
#include "graphics/g_pixel.h"

namespace {

constexpr S64 COORD_LIMIT = S64{1} << 30;

inline PIXEL pixHold(S64 v) {
    return static_cast<PIXEL>(std::clamp(v, -COORD_LIMIT, COORD_LIMIT));
}

// Runs the recurrence and hands every even step's (x / 2, D / 2) to fnStep.
template <typename FN>
void vRecurrence(U32 u32Diameter, FN fnStep) {
    S64 x = 0;
    S64 D = std::min<S64>(u32Diameter, COORD_LIMIT);
    S64 d = -D;
    while (D >= x) {
        if ((x & 1) == 0) fnStep(x / 2, D / 2);
        d += 2 * x + 1;
        ++x;
        if (d >= 0) {
            --D;
            d -= 2 * D + 1;
        }
    }
}

void vPlot(BITMAP *pDest, COLOR color, S64 x, S64 y, bool bHold) {
    if (bHold) {
        // A point beyond an edge of the bitmap is drawn on that edge.
        x = std::clamp<S64>(x, 0, std::max<S64>(pDest->pixels_wide - 1, 0));
        y = std::clamp<S64>(y, 0, std::max<S64>(pDest->pixels_high - 1, 0));
    }
    if (x < pDest->s32ClipLeft || x > pDest->s32ClipRight || y < pDest->s32ClipBottom || y > pDest->s32ClipTop) return;
    G_PIXEL_vPut(pDest, static_cast<PIXEL>(x), static_cast<PIXEL>(y), color);
}

void vOutline(BITMAP *pDest, COLOR color, const POINT *pCenter, U32 u32Diameter, bool bHold) {
    const S64 cx = pCenter->x, cy = pCenter->y;
    vRecurrence(u32Diameter, [&](S64 h, S64 r) {
        vPlot(pDest, color, cx + h, cy + r, bHold);
        vPlot(pDest, color, cx - h, cy + r, bHold);
        vPlot(pDest, color, cx + h, cy - r, bHold);
        vPlot(pDest, color, cx - h, cy - r, bHold);
        vPlot(pDest, color, cx + r, cy + h, bHold);
        vPlot(pDest, color, cx - r, cy + h, bHold);
        vPlot(pDest, color, cx + r, cy - h, bHold);
        vPlot(pDest, color, cx - r, cy - h, bHold);
    });
}

void vRow(BITMAP *pDest, COLOR color, S64 x0, S64 x1, S64 y) {
    const POINT a{pixHold(x0), pixHold(y)};
    const POINT b{pixHold(x1), pixHold(y)};
    G_LINE_vDraw(pDest, color, &a, &b);
}

}  // namespace

void G_CIRCLE_vDraw(BITMAP *pDest, COLOR color, const POINT *pCenter, U32 u32Diameter) {
    vOutline(pDest, color, pCenter, u32Diameter, true);
}

void G_CIRCLE_vDrawWithNoBound(BITMAP *pDest, COLOR color, const POINT *pCenter, U32 u32Diameter) {
    vOutline(pDest, color, pCenter, u32Diameter, false);
}

void G_CIRCLE_vDrawFilled(BITMAP *pDest, COLOR color, const POINT *pCenter, U32 u32Diameter) {
    const S64 cx = pCenter->x, cy = pCenter->y;
    vRecurrence(u32Diameter, [&](S64 h, S64 r) {
        vRow(pDest, color, cx - h, cx + h, cy + r);
        vRow(pDest, color, cx - r, cx + r, cy + h);
        vRow(pDest, color, cx - h, cx + h, cy - r);
        vRow(pDest, color, cx - r, cx + r, cy - h);
    });
}
