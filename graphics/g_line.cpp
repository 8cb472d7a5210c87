// One-pixel lines.
//
// Vertical and horizontal lines are clipped once at their ends and stored straight into the
// buffer. Any other line is rasterised by the symmetric double-step algorithm (Wu and Rokne,
// as published in Graphics Gems, 1990): it walks from both ends towards the middle, placing two
// pixels at each end per step, so a line and its reversal set the same pixels; every pixel goes
// through G_PIXEL_vPut and is clipped on its own.
#include "graphics/g_line.h"

#include <algorithm>

#include "graphics/g_pixel.h"

namespace {

// Writes the run of a vertical line at column x from logical y0 to y1 (y0 <= y1, inside the
// clip rectangle), plainly or blended.
void vVerticalRun(BITMAP *pDest, COLOR color, PIXEL x, PIXEL y0, PIXEL y1, U8 u8Alpha) {
    U16 *pu16 = G_BITMAP_pu16Pixels(pDest);
    const size_t stride = pDest->__u32PixelWidthOfBuffer;
    // The top end is the lower buffer row; walk down the buffer.
    size_t idx = static_cast<size_t>(pDest->pixels_high_full_screen - 1 - y1) * stride + static_cast<size_t>(x);
    for (PIXEL y = y1; y >= y0; --y, idx += stride) {
        pu16[idx] = (u8Alpha == 0) ? color : G_PIXEL_colorBlend(color, pu16[idx], u8Alpha);
    }
}

// Writes the run of a horizontal line at row y from x0 to x1 (x0 <= x1, inside the clip).
void vHorizontalRun(BITMAP *pDest, COLOR color, PIXEL x0, PIXEL x1, PIXEL y, U8 u8Alpha) {
    U16 *pu16 = G_BITMAP_pu16Pixels(pDest) +
                static_cast<size_t>(pDest->pixels_high_full_screen - 1 - y) * pDest->__u32PixelWidthOfBuffer;
    if (u8Alpha == 0) {
        // Contiguous run: becomes 32- and 64-bit stores of pixel pairs.
        std::fill(pu16 + x0, pu16 + x1 + 1, color);
    } else {
        for (PIXEL x = x0; x <= x1; ++x) pu16[x] = G_PIXEL_colorBlend(color, pu16[x], u8Alpha);
    }
}

// The symmetric double-step rasteriser for a line that is neither vertical nor horizontal.
class DoubleStepLine {
public:
    DoubleStepLine(BITMAP *pDest, COLOR color, bool bSwapAxes) : m_pDest(pDest), m_color(color), m_bSwap(bSwapAxes) {}
    void vPlot(S64 major, S64 minor) const {
        S64 x = major, y = minor;
        if (m_bSwap) std::swap(x, y);
        // Anything outside the clip rectangle is dropped by the pixel writer; values outside
        // the coordinate range cannot be inside it.
        if (x < m_pDest->s32ClipLeft || x > m_pDest->s32ClipRight || y < m_pDest->s32ClipBottom ||
            y > m_pDest->s32ClipTop)
            return;
        G_PIXEL_vPut(m_pDest, static_cast<PIXEL>(x), static_cast<PIXEL>(y), m_color);
    }

private:
    BITMAP *m_pDest;
    COLOR m_color;
    bool m_bSwap;
};

void vDrawDoubleStep(BITMAP *pDest, COLOR color, S64 a1, S64 b1, S64 a2, S64 b2) {
    S64 dx = a2 - a1;
    S64 dy = b2 - b1;
    const S64 signX = dx < 0 ? -1 : 1;
    const S64 signY = dy < 0 ? -1 : 1;
    dx *= signX;
    dy *= signY;
    const S64 step = (signX == signY) ? 1 : -1;
    const bool bReverse = dy > dx;  // y is the major axis
    if (bReverse) {
        std::swap(a1, b1);
        std::swap(a2, b2);
        std::swap(dx, dy);
    }
    const DoubleStepLine line(pDest, color, bReverse);

    // Start from the end with the smaller major coordinate.
    S64 x, y, x1, y1;
    if (a1 > a2) {
        x = a2; y = b2; x1 = a1; y1 = b1;
    } else {
        x = a1; y = b1; x1 = a2; y1 = b2;
    }

    // dx + 1 pixels: both ends now, then (dx - 1) / 4 steps of four, then the rest.
    const S64 xend = (dx - 1) / 4;
    const S64 pixelsLeft = (dx - 1) % 4;
    line.vPlot(x, y);
    if (pixelsLeft < 0) return;
    line.vPlot(x1, y1);

    const S64 incr2 = 4 * dy - 2 * dx;
    if (incr2 < 0) {
        // Slope below 1/2: patterns 1 (no minor step), 2 (step on the second pixel), 3 (step
        // on the first pixel).
        const S64 c = 2 * dy;
        const S64 incr1 = 2 * c;
        S64 D = incr1 - dx;
        for (S64 i = 0; i < xend; ++i) {
            ++x;
            --x1;
            if (D < 0) {
                line.vPlot(x, y);
                line.vPlot(++x, y);
                line.vPlot(x1, y1);
                line.vPlot(--x1, y1);
                D += incr1;
            } else {
                if (D < c) {
                    line.vPlot(x, y);
                    line.vPlot(++x, y += step);
                    line.vPlot(x1, y1);
                    line.vPlot(--x1, y1 -= step);
                } else {
                    line.vPlot(x, y += step);
                    line.vPlot(++x, y);
                    line.vPlot(x1, y1 -= step);
                    line.vPlot(--x1, y1);
                }
                D += incr2;
            }
        }
        if (pixelsLeft) {
            if (D < 0) {
                line.vPlot(++x, y);
                if (pixelsLeft > 1) line.vPlot(++x, y);
                if (pixelsLeft > 2) line.vPlot(--x1, y1);
            } else if (D < c) {
                line.vPlot(++x, y);
                if (pixelsLeft > 1) line.vPlot(++x, y += step);
                if (pixelsLeft > 2) line.vPlot(--x1, y1);
            } else {
                line.vPlot(++x, y += step);
                if (pixelsLeft > 1) line.vPlot(++x, y);
                if (pixelsLeft > 2) line.vPlot(--x1, y1 -= step);
            }
        }
    } else {
        // Slope of 1/2 or more: patterns 4 (minor step on both pixels), 2 and 3.
        const S64 c = 2 * (dy - dx);
        const S64 incr1 = 2 * c;
        S64 D = incr1 + dx;
        for (S64 i = 0; i < xend; ++i) {
            ++x;
            --x1;
            if (D > 0) {
                line.vPlot(x, y += step);
                line.vPlot(++x, y += step);
                line.vPlot(x1, y1 -= step);
                line.vPlot(--x1, y1 -= step);
                D += incr1;
            } else {
                if (D < c) {
                    line.vPlot(x, y);
                    line.vPlot(++x, y += step);
                    line.vPlot(x1, y1);
                    line.vPlot(--x1, y1 -= step);
                } else {
                    line.vPlot(x, y += step);
                    line.vPlot(++x, y);
                    line.vPlot(x1, y1 -= step);
                    line.vPlot(--x1, y1);
                }
                D += incr2;
            }
        }
        if (pixelsLeft) {
            if (D > 0) {
                line.vPlot(++x, y += step);
                if (pixelsLeft > 1) line.vPlot(++x, y += step);
                if (pixelsLeft > 2) line.vPlot(--x1, y1 -= step);
            } else if (D < c) {
                line.vPlot(++x, y);
                if (pixelsLeft > 1) line.vPlot(++x, y += step);
                if (pixelsLeft > 2) line.vPlot(--x1, y1);
            } else {
                line.vPlot(++x, y += step);
                if (pixelsLeft > 1) line.vPlot(++x, y);
                if (pixelsLeft > 2) {
                    if (D > c)
                        line.vPlot(--x1, y1 -= step);
                    else
                        line.vPlot(--x1, y1);
                }
            }
        }
    }
}

void vDrawLine(BITMAP *pDest, COLOR color, const POINT *pStart, const POINT *pEnd, U8 u8Alpha) {
    if (pDest->pBuffer == nullptr) return;
    const PIXEL xs = pStart->x, ys = pStart->y, xe = pEnd->x, ye = pEnd->y;
    if (xs == xe) {
        if (xs < pDest->s32ClipLeft || xs > pDest->s32ClipRight) return;
        const PIXEL lo = std::max(std::min(ys, ye), pDest->s32ClipBottom);
        const PIXEL hi = std::min(std::max(ys, ye), pDest->s32ClipTop);
        if (lo > hi) return;
        vVerticalRun(pDest, color, xs, lo, hi, u8Alpha);
        return;
    }
    if (ys == ye) {
        if (ys < pDest->s32ClipBottom || ys > pDest->s32ClipTop) return;
        const PIXEL lo = std::max(std::min(xs, xe), pDest->s32ClipLeft);
        const PIXEL hi = std::min(std::max(xs, xe), pDest->s32ClipRight);
        if (lo > hi) return;
        vHorizontalRun(pDest, color, lo, hi, ys, u8Alpha);
        return;
    }
    // A line whose bounding box misses the clip rectangle sets no pixel.
    if (std::max(xs, xe) < pDest->s32ClipLeft || std::min(xs, xe) > pDest->s32ClipRight ||
        std::max(ys, ye) < pDest->s32ClipBottom || std::min(ys, ye) > pDest->s32ClipTop)
        return;
    vDrawDoubleStep(pDest, color, xs, ys, xe, ye);
}

}  // namespace

void G_LINE_vDraw(BITMAP *pDest, COLOR color, const POINT *pStart, const POINT *pEnd) {
    vDrawLine(pDest, color, pStart, pEnd, 0);
}

void G_LINE_vDrawAlpha(BITMAP *pDest, COLOR color, const POINT *pStart, const POINT *pEnd, U8 u8Alpha) {
    vDrawLine(pDest, color, pStart, pEnd, u8Alpha);
}

void G_LINE_vDrawPatterned(BITMAP *pDest, COLOR color, POINT *pStart, POINT *pEnd, PATTERN pattern) {
    const PIXEL left = pDest->s32ClipLeft_full_screen;
    const PIXEL right = pDest->s32ClipRight_full_screen;
    const PIXEL bottom = pDest->s32ClipBottom_full_screen;
    const PIXEL top = pDest->s32ClipTop_full_screen;
    POINT a = *pStart;
    POINT b = *pEnd;
    if (a.x == b.x) {
        if (a.x < left || a.x > right) return;
        if ((a.y < bottom && b.y < bottom) || (a.y > top && b.y > top)) return;
        a.y = std::clamp(a.y, bottom, top);
        b.y = std::clamp(b.y, bottom, top);
    } else if (a.y == b.y) {
        if (a.y < bottom || a.y > top) return;
        if ((a.x < left && b.x < left) || (a.x > right && b.x > right)) return;
        a.x = std::clamp(a.x, left, right);
        b.x = std::clamp(b.x, left, right);
    } else {
        return;  // dashed lines are vertical or horizontal only
    }
    *pStart = a;
    *pEnd = b;

    // Logical y to physical row for the direct writer.
    const PIXEL lastRow = pDest->pixels_high_full_screen - 1;
    if (a.x == b.x && a.y == b.y) {
        G_PIXEL_vPutDirect(pDest, a.x, lastRow - a.y, color);
        return;
    }
    const U32 u32Doubled = (static_cast<U32>(pattern) << 16) | pattern;
    U32 u32Mask = 0x80000000u;
    const PIXEL sx = (b.x > a.x) ? 1 : (b.x < a.x ? -1 : 0);
    const PIXEL sy = (b.y > a.y) ? 1 : (b.y < a.y ? -1 : 0);
    for (POINT p = a;; p.x += sx, p.y += sy) {
        if (u32Doubled & u32Mask) G_PIXEL_vPutDirect(pDest, p.x, lastRow - p.y, color);
        u32Mask = (u32Mask == 1u) ? 0x80000000u : (u32Mask >> 1);
        if (p.x == b.x && p.y == b.y) break;
    }
}
