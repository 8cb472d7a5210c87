// Circular arcs: the points of the rounded-corner recurrence, kept or dropped per octant by
// comparing them with the arc's start and end points.
#include "graphics/g_arc.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "graphics/g_pixel.h"

namespace {

constexpr S64 COORD_LIMIT = S64{1} << 30;
constexpr double DEGREES_TO_RADIANS = 0.017453;

struct ARC {
    std::array<ARC_CONDITIONS, 8> aeOctant;
    S64 xStart, yStart, xEnd, yEnd;
};

// TRUE when point (x, y) of octant k lies at or past the arc's start.
bool bPastStart(const ARC &arc, int k, S64 x, S64 y) {
    switch (k) {
        case 0: case 7: return y >= arc.yStart;
        case 3: case 4: return y <= arc.yStart;
        case 1: case 2: return x <= arc.xStart;
        default:        return x >= arc.xStart;  // 5, 6
    }
}

// TRUE when point (x, y) of octant k lies at or before the arc's end.
bool bBeforeEnd(const ARC &arc, int k, S64 x, S64 y) {
    switch (k) {
        case 0: case 7: return y <= arc.yEnd;
        case 3: case 4: return y >= arc.yEnd;
        case 1: case 2: return x >= arc.xEnd;
        default:        return x <= arc.xEnd;  // 5, 6
    }
}

void vTestAndPlot(BITMAP *pDest, COLOR color, const ARC &arc, int k, S64 x, S64 y) {
    bool bDraw = false;
    switch (arc.aeOctant[static_cast<size_t>(k)]) {
        case NO_PART:          bDraw = false; break;
        case ENTIRELY_FILLED:  bDraw = true; break;
        case STARTS_HERE:      bDraw = bPastStart(arc, k, x, y); break;
        case ENDS_HERE:        bDraw = bBeforeEnd(arc, k, x, y); break;
        case ALL_HERE:         bDraw = bPastStart(arc, k, x, y) && bBeforeEnd(arc, k, x, y); break;
        case STARTS_ENDS_HERE: bDraw = bPastStart(arc, k, x, y) || bBeforeEnd(arc, k, x, y); break;
    }
    if (!bDraw) return;
    if (x < pDest->s32ClipLeft || x > pDest->s32ClipRight || y < pDest->s32ClipBottom || y > pDest->s32ClipTop) return;
    G_PIXEL_vPut(pDest, static_cast<PIXEL>(x), static_cast<PIXEL>(y), color);
}

// An angle of 360 or more brought below 360.
double dReduce(double angle) {
    return angle >= 360.0 ? std::fmod(angle, 360.0) : angle;
}

}  // namespace

void G_ARC_vDraw(BITMAP *pDest, COLOR color, const POINT *pCenter, U32 u32Radius, float fStartAngle,
                 float fEndAngle) {
    // A negative (or undefined) angle and a zero radius draw nothing.
    if (!std::isfinite(fStartAngle) || !std::isfinite(fEndAngle)) return;
    if (fStartAngle < 0.0f || fEndAngle < 0.0f || u32Radius == 0) return;
    const double start = dReduce(fStartAngle);
    const double end = dReduce(fEndAngle);
    const int so = static_cast<int>(start / 45.0);
    const int eo = static_cast<int>(end / 45.0);

    ARC arc;
    arc.aeOctant.fill(NO_PART);
    if (so != eo) {
        arc.aeOctant[static_cast<size_t>(so)] = STARTS_HERE;
        arc.aeOctant[static_cast<size_t>(eo)] = ENDS_HERE;
        for (int k = (so + 1) % 8; k != eo; k = (k + 1) % 8) arc.aeOctant[static_cast<size_t>(k)] = ENTIRELY_FILLED;
    } else if (start > end) {
        arc.aeOctant.fill(ENTIRELY_FILLED);
        arc.aeOctant[static_cast<size_t>(so)] = STARTS_ENDS_HERE;
    } else {
        arc.aeOctant[static_cast<size_t>(so)] = ALL_HERE;
    }

    const S64 cx = pCenter->x, cy = pCenter->y;
    const S64 r = std::min<S64>(u32Radius, COORD_LIMIT);
    const double dr = static_cast<double>(r);
    arc.xStart = static_cast<S64>(cx + dr * std::cos(start * DEGREES_TO_RADIANS));
    arc.yStart = static_cast<S64>(cy + dr * std::sin(start * DEGREES_TO_RADIANS));
    arc.xEnd = static_cast<S64>(cx + dr * std::cos(end * DEGREES_TO_RADIANS));
    arc.yEnd = static_cast<S64>(cy + dr * std::sin(end * DEGREES_TO_RADIANS));

    S64 j = 0, s = 2 * r, e = -2 * r;
    while (s >= j) {
        const S64 a = s / 2, b = j / 2;
        vTestAndPlot(pDest, color, arc, 0, cx + a, cy + b);
        vTestAndPlot(pDest, color, arc, 1, cx + b, cy + a);
        vTestAndPlot(pDest, color, arc, 2, cx - b, cy + a);
        vTestAndPlot(pDest, color, arc, 3, cx - a, cy + b);
        vTestAndPlot(pDest, color, arc, 4, cx - a, cy - b);
        vTestAndPlot(pDest, color, arc, 5, cx - b, cy - a);
        vTestAndPlot(pDest, color, arc, 6, cx + b, cy - a);
        vTestAndPlot(pDest, color, arc, 7, cx + a, cy - b);
        e += 2 * j + 1;
        ++j;
        if (e > 0) {
            --s;
            e -= 2 * s + 1;
        }
    }
}
