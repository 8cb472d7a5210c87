// Lines, spans and arcs: the three stroke kinds (solid pen, patterned pen, square brush), the
// line clipper, the undulated and cross-tick chart lines, word-wise spans, the fast one-pixel
// line and arcs from the 200-step tables.
#include "charts/gr_line.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include "charts/gr_bitmap.h"
#include "charts/gr_pattern.h"

const double gl_cos[200] = {
    1.000000, 0.999507, 0.998027, 0.995562, 0.992115, 0.987688, 0.982287, 0.975917,
    0.968583, 0.960294, 0.951057, 0.940881, 0.929776, 0.917755, 0.904827, 0.891007,
    0.876307, 0.860742, 0.844328, 0.827081, 0.809017, 0.790155, 0.770513, 0.750111,
    0.728969, 0.707107, 0.684547, 0.661312, 0.637424, 0.612907, 0.587785, 0.562083,
    0.535827, 0.509041, 0.481754, 0.453990, 0.425779, 0.397148, 0.368125, 0.338738,
    0.309017, 0.278991, 0.248690, 0.218143, 0.187381, 0.156434, 0.125333, 0.094108,
    0.062791, 0.031411, 0.000000, -0.031411, -0.062791, -0.094108, -0.125333, -0.156434,
    -0.187381, -0.218143, -0.248690, -0.278991, -0.309017, -0.338738, -0.368125, -0.397148,
    -0.425779, -0.453990, -0.481754, -0.509041, -0.535827, -0.562083, -0.587785, -0.612907,
    -0.637424, -0.661312, -0.684547, -0.707107, -0.728969, -0.750111, -0.770513, -0.790155,
    -0.809017, -0.827081, -0.844328, -0.860742, -0.876307, -0.891007, -0.904827, -0.917755,
    -0.929776, -0.940881, -0.951057, -0.960294, -0.968583, -0.975917, -0.982287, -0.987688,
    -0.992115, -0.995562, -0.998027, -0.999507, -1.000000, -0.999507, -0.998027, -0.995562,
    -0.992115, -0.987688, -0.982287, -0.975917, -0.968583, -0.960294, -0.951057, -0.940881,
    -0.929776, -0.917755, -0.904827, -0.891007, -0.876307, -0.860742, -0.844328, -0.827081,
    -0.809017, -0.790155, -0.770513, -0.750111, -0.728969, -0.707107, -0.684547, -0.661312,
    -0.637424, -0.612907, -0.587785, -0.562083, -0.535827, -0.509041, -0.481754, -0.453990,
    -0.425779, -0.397148, -0.368125, -0.338738, -0.309017, -0.278991, -0.248690, -0.218143,
    -0.187381, -0.156434, -0.125333, -0.094108, -0.062791, -0.031411, 0.000000, 0.031411,
    0.062791, 0.094108, 0.125333, 0.156434, 0.187381, 0.218143, 0.248690, 0.278991,
    0.309017, 0.338738, 0.368125, 0.397148, 0.425779, 0.453990, 0.481754, 0.509041,
    0.535827, 0.562083, 0.587785, 0.612907, 0.637424, 0.661312, 0.684547, 0.707107,
    0.728969, 0.750111, 0.770513, 0.790155, 0.809017, 0.827081, 0.844328, 0.860742,
    0.876307, 0.891007, 0.904827, 0.917755, 0.929776, 0.940881, 0.951057, 0.960294,
    0.968583, 0.975917, 0.982287, 0.987688, 0.992115, 0.995562, 0.998027, 0.999507,
};

const double gl_sin[200] = {
    0.000000, 0.031411, 0.062791, 0.094108, 0.125333, 0.156434, 0.187381, 0.218143,
    0.248690, 0.278991, 0.309017, 0.338738, 0.368125, 0.397148, 0.425779, 0.453990,
    0.481754, 0.509041, 0.535827, 0.562083, 0.587785, 0.612907, 0.637424, 0.661312,
    0.684547, 0.707107, 0.728969, 0.750111, 0.770513, 0.790155, 0.809017, 0.827081,
    0.844328, 0.860742, 0.876307, 0.891007, 0.904827, 0.917755, 0.929776, 0.940881,
    0.951057, 0.960294, 0.968583, 0.975917, 0.982287, 0.987688, 0.992115, 0.995562,
    0.998027, 0.999507, 1.000000, 0.999507, 0.998027, 0.995562, 0.992115, 0.987688,
    0.982287, 0.975917, 0.968583, 0.960294, 0.951057, 0.940881, 0.929776, 0.917755,
    0.904827, 0.891007, 0.876307, 0.860742, 0.844328, 0.827081, 0.809017, 0.790155,
    0.770513, 0.750111, 0.728969, 0.707107, 0.684547, 0.661312, 0.637424, 0.612907,
    0.587785, 0.562083, 0.535827, 0.509041, 0.481754, 0.453990, 0.425779, 0.397148,
    0.368125, 0.338738, 0.309017, 0.278991, 0.248690, 0.218143, 0.187381, 0.156434,
    0.125333, 0.094108, 0.062791, 0.031411, 0.000000, -0.031411, -0.062791, -0.094108,
    -0.125333, -0.156434, -0.187381, -0.218143, -0.248690, -0.278991, -0.309017, -0.338738,
    -0.368125, -0.397148, -0.425779, -0.453990, -0.481754, -0.509041, -0.535827, -0.562083,
    -0.587785, -0.612907, -0.637424, -0.661312, -0.684547, -0.707107, -0.728969, -0.750111,
    -0.770513, -0.790155, -0.809017, -0.827081, -0.844328, -0.860742, -0.876307, -0.891007,
    -0.904827, -0.917755, -0.929776, -0.940881, -0.951057, -0.960294, -0.968583, -0.975917,
    -0.982287, -0.987688, -0.992115, -0.995562, -0.998027, -0.999507, -1.000000, -0.999507,
    -0.998027, -0.995562, -0.992115, -0.987688, -0.982287, -0.975917, -0.968583, -0.960294,
    -0.951057, -0.940881, -0.929776, -0.917755, -0.904827, -0.891007, -0.876307, -0.860742,
    -0.844328, -0.827081, -0.809017, -0.790155, -0.770513, -0.750111, -0.728969, -0.707107,
    -0.684547, -0.661312, -0.637424, -0.612907, -0.587785, -0.562083, -0.535827, -0.509041,
    -0.481754, -0.453990, -0.425779, -0.397148, -0.368125, -0.338738, -0.309017, -0.278991,
    -0.248690, -0.218143, -0.187381, -0.156434, -0.125333, -0.094108, -0.062791, -0.031411,
};

namespace {

// Minor and major offsets of the point at distance 2 for a direction index 0 (along the major
// axis) to 3 (diagonal).
constexpr SINT s1[4] = {0, 1, 1, 2};
constexpr SINT s2[4] = {2, 2, 2, 1};

inline int64_t s_sign(int64_t v) { return (v > 0) - (v < 0); }

inline SINT s_trunc(double v) {
    if (!(v > -2147483648.0)) return INT32_MIN; // also NaN
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<SINT>(v);
}

// Rounds to the nearest integer, halves away from zero.
inline int64_t s_round(double v) { return static_cast<int64_t>(v < 0 ? v - 0.5 : v + 0.5); }

// Combines the colour (repeated in both halves) into the word through the mask of the pixels
// the word holds.
inline void s_vMaskedWrite(UINT32 *w, UINT32 mask, UINT32 c2, UCHAR mode) {
    switch (mode) {
    case GR_MODE_COPY: *w = (*w & ~mask) | (c2 & mask); break;
    case GR_MODE_AND: *w &= ~mask | c2; break;
    case GR_MODE_OR: *w |= c2 & mask; break;
    case GR_MODE_XOR: *w ^= c2 & mask; break;
    default: break;
    }
}

// Columns a..b (a <= b) of one buffer row, a word at a time.
void s_vSpan(GR_CONTEXT *gc, SINT a, SINT b, SINT row) {
    UINT32 *line = gc->vsptr + static_cast<ptrdiff_t>(row) * gc->scrdim.rowsize;
    const UINT32 c = gc->colour & 0xFFFFu;
    const UINT32 c2 = c | (c << 16);
    const SINT wa = a >> 1, wb = b >> 1;
    const UINT32 firstMask = (a & 1) ? 0xFFFF0000u : 0xFFFFFFFFu;
    const UINT32 lastMask = (b & 1) ? 0xFFFFFFFFu : 0x0000FFFFu;
    if (wa == wb) {
        s_vMaskedWrite(line + wa, firstMask & lastMask, c2, gc->mode);
        return;
    }
    s_vMaskedWrite(line + wa, firstMask, c2, gc->mode);
    UINT32 *w = line + wa + 1;
    UINT32 *const end = line + wb;
    switch (gc->mode) {
    case GR_MODE_COPY: for (; w < end; ++w) *w = c2; break;
    case GR_MODE_AND: for (; w < end; ++w) *w &= c2; break;
    case GR_MODE_OR: for (; w < end; ++w) *w |= c2; break;
    case GR_MODE_XOR: for (; w < end; ++w) *w ^= c2; break;
    default: break;
    }
    s_vMaskedWrite(line + wb, lastMask, c2, gc->mode);
}

// Bresenham path from (x0, y0) towards (x1, y1), end excluded; the first pixel unless skipped.
// Each pixel goes through plot(x, row); the path is never longer than its major extent.
template <typename Plot>
void s_vBresenham(int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool skipFirst, Plot &&plot) {
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t sx = s_sign(dx), sy = s_sign(dy);
    const int64_t ax = std::llabs(dx), ay = std::llabs(dy);
    const bool xMajor = ax >= ay;
    const int64_t M = xMajor ? ax : ay, m = xMajor ? ay : ax;
    int64_t x = x0, y = y0, d = 2 * m - M;
    if (!skipFirst) plot(x, y);
    for (int64_t i = 1; i < M; ++i) {
        if (d >= 0) {
            if (xMajor) y += sy; else x += sx;
            d += 2 * (m - M);
        } else {
            d += 2 * m;
        }
        if (xMajor) x += sx; else y += sy;
        plot(x, y);
    }
}

bool s_bLineIsDot(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    return std::llabs(x1 - x0) <= 1 && std::llabs(y1 - y0) <= 1;
}

} // namespace

void gf_HorLine(GR_CONTEXT *gc, SINT x, SINT row, SINT n) {
    if (n > 0)
        s_vSpan(gc, x, x + n - 1, row);
    else if (n < 0)
        s_vSpan(gc, x + n + 1, x, row);
}

void gf_VertLine(GR_CONTEXT *gc, SINT x, SINT row, SINT n) {
    const SINT r0 = n >= 0 ? row : row + n + 1;
    const SINT r1 = n >= 0 ? row + n - 1 : row;
    for (SINT r = r0; r <= r1 && n != 0; ++r) gf_PutPixel(gc, x, r);
}

ERRORCODE gf_ClipLine(const GR_CONTEXT *gc, SINT *px0, SINT *py0, SINT *px1, SINT *py1, SINT *clipped,
                      SINT *skipfirst) {
    const int64_t xmin = gc->cliporig.px, ymin = gc->cliporig.py, xmax = gc->cliplim.px, ymax = gc->cliplim.py;
    const int64_t x0 = *px0, y0 = *py0, x1 = *px1, y1 = *py1;
    const int64_t dx = x1 - x0, dy = y1 - y0;
    auto inside = [&](int64_t x, int64_t y) { return x >= xmin && x <= xmax && y >= ymin && y <= ymax; };
    // Crossings of the line (not only the segment) with a boundary row or column, truncated.
    auto xAtRow = [&](int64_t e) { return static_cast<int64_t>(s_trunc(x0 + double(e - y0) * double(dx) / double(dy))); };
    auto yAtCol = [&](int64_t e) { return static_cast<int64_t>(s_trunc(y0 + double(e - x0) * double(dy) / double(dx))); };
    auto store = [&](int64_t ax, int64_t ay, int64_t bx, int64_t by) {
        *px0 = static_cast<SINT>(ax);
        *py0 = static_cast<SINT>(ay);
        *px1 = static_cast<SINT>(bx);
        *py1 = static_cast<SINT>(by);
    };
    *clipped = 0;
    *skipfirst = 0;
    const bool in0 = inside(x0, y0), in1 = inside(x1, y1);
    if (in0 && in1) return GR_SUCCESS;

    if (in0 != in1) {
        *clipped = 1;
        const bool reversed = !in0;
        int64_t ix = reversed ? x1 : x0, iy = reversed ? y1 : y0;
        const int64_t ox = reversed ? x0 : x1, oy = reversed ? y0 : y1;
        if (dx == 0 || dy == 0) {
            // Axis-parallel: the boundary row or column is taken directly.
            int64_t ex = ox, ey = oy;
            if (dx == 0)
                ey = oy < ymin ? ymin : ymax;
            else
                ex = ox < xmin ? xmin : xmax;
            if (reversed) {
                // The given end is not drawn: start one pixel back towards the boundary.
                if (ix == ex && iy == ey) return GR_NOTICE_CLIPPED;
                ix += s_sign(ex - ix);
                iy += s_sign(ey - iy);
            }
            store(ix, iy, ex, ey);
            return GR_SUCCESS;
        }
        int64_t cx = 0, cy = 0;
        bool found = false;
        if (!found && oy < ymin) { cx = xAtRow(ymin); cy = ymin; found = cx >= xmin && cx <= xmax; }
        if (!found && oy > ymax) { cx = xAtRow(ymax); cy = ymax; found = cx >= xmin && cx <= xmax; }
        if (!found && ox < xmin) { cy = yAtCol(xmin); cx = xmin; found = cy >= ymin && cy <= ymax; }
        if (!found && ox > xmax) { cy = yAtCol(xmax); cx = xmax; found = cy >= ymin && cy <= ymax; }
        if (!found) return GR_NOTICE_CLIPPED;
        *skipfirst = reversed ? 1 : 0;
        store(ix, iy, cx, cy);
        return GR_SUCCESS;
    }

    // Both ends outside.
    *clipped = 1;
    if ((x0 < xmin && x1 < xmin) || (x0 > xmax && x1 > xmax) || (y0 < ymin && y1 < ymin) || (y0 > ymax && y1 > ymax))
        return GR_NOTICE_CLIPPED;
    if (dx == 0) {
        store(x0, ymin, x0, ymax);
        return GR_SUCCESS;
    }
    if (dy == 0) {
        store(xmin, y0, xmax, y0);
        return GR_SUCCESS;
    }
    int64_t px[2] = {0, 0}, py[2] = {0, 0};
    int found = 0;
    bool corner = false;
    auto take = [&](int64_t x, int64_t y) {
        if (found >= 2 || !inside(x, y)) return;
        // A crossing through a corner is met on two sides; count it once so that the second
        // distinct crossing is not lost.
        if (found == 1 && px[0] == x && py[0] == y) {
            corner = true;
            return;
        }
        px[found] = x;
        py[found] = y;
        ++found;
    };
    take(xAtRow(ymin), ymin);
    take(xAtRow(ymax), ymax);
    take(xmin, yAtCol(xmin));
    take(xmax, yAtCol(xmax));
    if (found < 2) {
        // Only a corner is touched: that single pixel is the visible part.
        if (found == 1 && corner) {
            store(px[0], py[0], px[0], py[0]);
            return GR_SUCCESS;
        }
        return GR_NOTICE_CLIPPED;
    }
    store(px[0], py[0], px[1], py[1]);
    return GR_SUCCESS;
}

ERRORCODE gf_DrawSolidLine(GR_CONTEXT *gc, SINT x0, SINT y0, SINT x1, SINT y1, SINT clip) {
    gc->cp = {x1, y1};
    if (s_bLineIsDot(x0, y0, x1, y1)) return gf_bPutClippedPixel(gc, x0, y0) ? GR_SUCCESS : GR_NOTICE_CLIPPED;
    SINT clipped = 0, skipFirst = 0;
    if (clip && gf_ClipLine(gc, &x0, &y0, &x1, &y1, &clipped, &skipFirst) != GR_SUCCESS) return GR_NOTICE_CLIPPED;
    if (x0 == x1)
        gf_VertLine(gc, x0, y0, y1 - y0);
    else if (y0 == y1)
        gf_HorLine(gc, x0, y0, x1 - x0);
    else
        s_vBresenham(x0, y0, x1, y1, skipFirst != 0, [gc](int64_t x, int64_t y) {
            gf_PutPixel(gc, static_cast<SINT>(x), static_cast<SINT>(y));
        });
    if (clipped) gf_PutPixel(gc, x1, y1);
    return GR_SUCCESS;
}

ERRORCODE gf_DrawPttrnLine(GR_CONTEXT *gc, SINT x0, SINT y0, SINT x1, SINT y1, SINT clip) {
    if (gc->ptrnattrib.type == 0 && gc->ptrnattrib.index == GR_PATTERN_UNDULATED)
        return gf_DrawUndulatedLine(gc, x0, y0, x1, y1);
    if (gc->ptrnattrib.type == 0 && gc->ptrnattrib.index == GR_PATTERN_CROSSTICK)
        return gf_DrawCrossLine(gc, x0, y0, x1, y1, 1);
    gc->cp = {x1, y1};
    if (s_bLineIsDot(x0, y0, x1, y1)) {
        if (gf_CheckPattern(gc) && gf_bPutClippedPixel(gc, x0, y0)) return GR_SUCCESS;
        return GR_NOTICE_CLIPPED;
    }
    SINT clipped = 0, skipFirst = 0;
    if (clip && gf_ClipLine(gc, &x0, &y0, &x1, &y1, &clipped, &skipFirst) != GR_SUCCESS) return GR_NOTICE_CLIPPED;
    s_vBresenham(x0, y0, x1, y1, skipFirst != 0, [gc](int64_t x, int64_t y) {
        if (gf_CheckPattern(gc)) gf_PutPixel(gc, static_cast<SINT>(x), static_cast<SINT>(y));
    });
    if (clipped) gf_PutPixel(gc, x1, y1);
    return GR_SUCCESS;
}

ERRORCODE gf_DrawBrushLine(GR_CONTEXT *gc, SINT x0, SINT y0, SINT x1, SINT y1) {
    if (x0 == x1 && y0 == y1) return GR_SUCCESS;
    const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
    const int64_t sx = s_sign(dx), sy = s_sign(dy);
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const bool diagonal = std::llabs(dx) == std::llabs(dy);
    ERRORCODE result = GR_SUCCESS;
    bool first = true;
    int64_t px = x0, py = y0;
    s_vBresenham(x0, y0, x1, y1, false, [&](int64_t x, int64_t y) {
        SINT stepX = 0, stepY = 0;
        if (!first) {
            if (diagonal) {
                stepX = static_cast<SINT>(sx);
                stepY = static_cast<SINT>(sy);
            } else if (xMajor) {
                stepX = static_cast<SINT>(sx);
                stepY = y != py ? static_cast<SINT>(sy) : 0;
            } else {
                stepY = static_cast<SINT>(sy);
                stepX = x != px ? static_cast<SINT>(sx) : 0;
            }
        }
        first = false;
        px = x;
        py = y;
        if (gf_PutBrushPixel(gc, static_cast<SINT>(x), static_cast<SINT>(y), stepX, stepY) != GR_SUCCESS)
            result = GR_NOTICE_CLIPPED;
    });
    gc->cp = {x1, y1};
    return result;
}

ERRORCODE gf_DrawAbsLine(GR_CONTEXT *gc, SINT x, SINT row) {
    const SINT x0 = gc->cp.px, y0 = gc->cp.py;
    if (gc->ptrnattrib.status) return gf_DrawPttrnLine(gc, x0, y0, x, row, 1);
    if (gc->DrTool == BRUSH && gc->PixelSize > 1) return gf_DrawBrushLine(gc, x0, y0, x, row);
    return gf_DrawSolidLine(gc, x0, y0, x, row, 1);
}

ERRORCODE gf_DrawRelLine(GR_CONTEXT *gc, SINT dx, SINT drow) {
    return gf_DrawAbsLine(gc, gf_sSat(int64_t{gc->cp.px} + dx), gf_sSat(int64_t{gc->cp.py} + drow));
}

ERRORCODE gr_DrawAbsLine(GR_CONTEXT *gc, SINT x, SINT y) { return gf_DrawAbsLine(gc, x, gf_sSat(gf_s64Row(gc, y))); }

ERRORCODE gr_DrawRelLine(GR_CONTEXT *gc, SINT dx, SINT dy) { return gf_DrawRelLine(gc, dx, gf_sSat(-int64_t{dy})); }

ERRORCODE gr_ClipAndDrawAbsLine(GR_CONTEXT *gc, SINT x, SINT y, SINT clip) {
    const SINT row = gf_sSat(gf_s64Row(gc, y));
    const SINT x0 = gc->cp.px, y0 = gc->cp.py;
    if (gc->ptrnattrib.status) return gf_DrawPttrnLine(gc, x0, y0, x, row, clip);
    if (gc->DrTool == BRUSH && gc->PixelSize > 1) return gf_DrawBrushLine(gc, x0, y0, x, row);
    return gf_DrawSolidLine(gc, x0, y0, x, row, clip);
}

ERRORCODE gr_SmartDrawLine(GR_CONTEXT *gc, SINT clipmode, SINT x0, SINT y0, SINT x1, SINT y1) {
    double fx0 = x0, fy0 = static_cast<double>(gf_s64Row(gc, y0));
    double fx1 = x1, fy1 = static_cast<double>(gf_s64Row(gc, y1));
    if (clipmode == 1) {
        const double xmin = gc->cliporig.px, ymin = gc->cliporig.py, xmax = gc->cliplim.px, ymax = gc->cliplim.py;
        auto code = [&](double x, double y) {
            return (y > ymax ? 1 : 0) | (y < ymin ? 2 : 0) | (x > xmax ? 4 : 0) | (x < xmin ? 8 : 0);
        };
        int c0 = code(fx0, fy0), c1 = code(fx1, fy1);
        // Each move puts one coordinate exactly on a boundary; the cap only guards against
        // rounding ping-pong.
        for (int guard = 0; (c0 | c1) != 0; ++guard) {
            if ((c0 & c1) != 0 || guard > 16) return GR_NOTICE_CLIPPED;
            const bool moveFirst = c0 != 0;
            const int c = moveFirst ? c0 : c1;
            double x, y;
            if (c & 1) {
                y = ymax;
                x = fx0 + (fx1 - fx0) * (ymax - fy0) / (fy1 - fy0);
            } else if (c & 2) {
                y = ymin;
                x = fx0 + (fx1 - fx0) * (ymin - fy0) / (fy1 - fy0);
            } else if (c & 4) {
                x = xmax;
                y = fy0 + (fy1 - fy0) * (xmax - fx0) / (fx1 - fx0);
            } else {
                x = xmin;
                y = fy0 + (fy1 - fy0) * (xmin - fx0) / (fx1 - fx0);
            }
            if (moveFirst) {
                fx0 = x;
                fy0 = y;
                c0 = code(x, y);
            } else {
                fx1 = x;
                fy1 = y;
                c1 = code(x, y);
            }
        }
    }
    SINT ax = s_trunc(fx0), ar = s_trunc(fy0), bx = s_trunc(fx1), br = s_trunc(fy1);
    if (ax == bx) {
        gf_VertLine(gc, ax, ar, br - ar);
        return GR_SUCCESS;
    }
    if (ar == br) {
        gf_HorLine(gc, ax, ar, bx - ax);
        return GR_SUCCESS;
    }
    const int64_t adx = std::llabs(int64_t{bx} - ax), ady = std::llabs(int64_t{br} - ar);
    // Drawn from the end of smaller x (x-major) or smaller row (y-major); the other end is left out.
    if ((adx > ady && ax > bx) || (adx <= ady && ar > br)) {
        std::swap(ax, bx);
        std::swap(ar, br);
    }
    const SINT rowsize = gc->scrdim.rowsize;
    const GL_COLOUR colour = gc->colour;
    const UCHAR mode = gc->mode;
    UINT32 *w = gc->vsptr + static_cast<ptrdiff_t>(ar) * rowsize + (ax >> 1);
    SINT half = ax & 1;
    const int64_t stepRow = br > ar ? 1 : -1, stepX = bx > ax ? 1 : -1;
    auto moveX = [&](int64_t s) {
        if (s > 0) {
            if (half) { half = 0; ++w; } else { half = 1; }
        } else {
            if (half) { half = 0; } else { half = 1; --w; }
        }
    };
    auto moveRow = [&](int64_t s) { w += s > 0 ? rowsize : -rowsize; };
    const bool xMajor = adx > ady;
    const int64_t M = xMajor ? adx : ady, m = xMajor ? ady : adx;
    int64_t d = 2 * m - M;
    gf_SetBit(w, half << 4, colour, mode);
    for (int64_t i = 1; i < M; ++i) {
        if (d >= 0) {
            if (xMajor) moveRow(stepRow); else moveX(stepX);
            d += 2 * (m - M);
        } else {
            d += 2 * m;
        }
        if (xMajor) moveX(stepX); else moveRow(stepRow);
        gf_SetBit(w, half << 4, colour, mode);
    }
    return GR_SUCCESS;
}

ERRORCODE gr_DrawArc(GR_CONTEXT *gc, SINT dx, SINT dy, DOUBLE start, DOUBLE end, SINT radius) {
    gf_ResetPattern(gc);
    if (radius < 1) return GR_SUCCESS;
    const int64_t cx = int64_t{gc->cp.px} + dx, crow = int64_t{gc->cp.py} - dy;
    auto index = [](double angle) {
        double k = std::fmod(std::round(angle * 31.830989161357202), 200.0); // halves away from zero
        if (!std::isfinite(k)) k = 0;
        return static_cast<int>(k < 0 ? k + 200 : k);
    };
    const int first = index(start);
    const int stop = (index(end) + 1) % 200;
    auto pointX = [&](int k) { return gf_sSat(cx + s_round(radius * gl_cos[k])); };
    auto pointRow = [&](int k) { return gf_sSat(crow - s_round(radius * gl_sin[k])); };
    ERRORCODE result = GR_SUCCESS;
    int k = first;
    for (int next = (k + 1) % 200; next != stop; next = (k + 1) % 200) {
        gc->cp = {pointX(k), pointRow(k)};
        result = gf_DrawAbsLine(gc, pointX(next), pointRow(next));
        if (!GR_bIsSuccess(result)) return result;
        k = next;
    }
    gc->cp = {pointX(k), pointRow(k)};
    if (!gf_bPutClippedPixel(gc, gc->cp.px, gc->cp.py)) return GR_NOTICE_CLIPPED;
    return result;
}

ERRORCODE gf_DrawCrossLine(GR_CONTEXT *gc, SINT x0, SINT y0, SINT x1, SINT y1, SINT gap) {
    gr_SetPatternStatus(gc, 0);
    const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t majorExtent = xMajor ? dx : dy, minorExtent = xMajor ? dy : dx;
    const int64_t majorStart = xMajor ? x0 : y0, minorStart = xMajor ? y0 : x0;
    const int64_t n = std::llabs(majorExtent);
    const int64_t majorStep = majorExtent >= 0 ? 1 : -1;
    const int64_t slope = n == 0 ? 0 : (minorExtent * 65536) / n;
    const int64_t fpStart = minorStart * 65536 + 32768;
    const double l = static_cast<double>(((fpStart + 7 * slope) >> 16) - minorStart) / 7.0;
    bool anyOutside = false;
    auto plot = [&](double a, double b) { // a along x, b along rows
        const SINT px = s_trunc(a), pr = s_trunc(b);
        if (!gf_bPutClippedPixel(gc, px, pr)) anyOutside = true;
    };
    int64_t fp = fpStart;
    for (int64_t i = 0; i <= n; ++i, fp += slope) {
        const int64_t major = majorStart + i * majorStep, minor = fp >> 16;
        const int64_t r = i % 7;
        if (gap && (r == 3 || r == 4)) continue;
        const double x = static_cast<double>(xMajor ? major : minor);
        const double y = static_cast<double>(xMajor ? minor : major);
        plot(x, y);
        if (r != 0) continue;
        if (xMajor) {
            plot(x + l, y - 1);
            plot(x - l, y + 1);
            plot(x + 2 * l, y - 2);
            plot(x - 2 * l, y + 2);
        } else {
            plot(x + 1, y - l);
            plot(x - 1, y + l);
            plot(x + 2, y - 2 * l);
            plot(x - 2, y + 2 * l);
        }
    }
    gr_SetPatternStatus(gc, 1);
    return anyOutside ? GR_NOTICE_CLIPPED : GR_SUCCESS;
}

namespace {

// The 12-point pixel circle of radius 2 (column, row offsets, rows downward), in the order
// that turns counter-clockwise on the screen: the quadrants X, Y with the signs (+, +), (+, -),
// (-, -), (-, +).
struct CirclePoint {
    SINT c, r;
};
constexpr CirclePoint s_circle[12] = {{0, 2},  {1, 2},   {2, 1},   {2, 0},   {2, -1},  {1, -2},
                                      {0, -2}, {-1, -2}, {-2, -1}, {-2, 0},  {-2, 1},  {-1, 2}};

int s_nCircleIndex(SINT c, SINT r) {
    for (int i = 0; i < 12; ++i)
        if (s_circle[i].c == c && s_circle[i].r == r) return i;
    return -1;
}

// Half-circle from the anchor to the point 4 pixels further towards (tx, trow); flag 0 turns
// clockwise on the screen, 1 counter-clockwise.
void s_vHalfCircle(GR_CONTEXT *gc, int64_t ax, int64_t arow, int64_t tx, int64_t trow, bool xMajor, int flag) {
    const int64_t vx = tx - ax, vr = trow - arow;
    const int64_t major = std::llabs(xMajor ? vx : vr), minor = std::llabs(xMajor ? vr : vx);
    int i = major == 0 ? 3 : static_cast<int>((3 * minor) / major);
    if (i > 3) i = 3;
    const SINT oMinor = static_cast<SINT>(s1[i] * s_sign(xMajor ? vr : vx));
    const SINT oMajor = static_cast<SINT>(s2[i] * s_sign(xMajor ? vx : vr));
    const SINT oc = xMajor ? oMajor : oMinor, orow = xMajor ? oMinor : oMajor;
    const int from = s_nCircleIndex(-oc, -orow), to = s_nCircleIndex(oc, orow);
    if (from < 0 || to < 0) return;
    const int64_t cx = ax + oc, crow = arow + orow;
    const int step = flag ? 1 : 11;
    for (int k = from;; k = (k + step) % 12) {
        gf_bPutClippedPixel(gc, gf_sSat(cx + s_circle[k].c), gf_sSat(crow + s_circle[k].r));
        if (k == to) break;
    }
}

} // namespace

ERRORCODE gf_DrawUndulatedLine(GR_CONTEXT *gc, SINT x0, SINT y0, SINT x1, SINT y1) {
    gr_SetPatternStatus(gc, 0);
    if (x0 == x1 && y0 == y1) {
        gr_SetPixel(gc, x0, gf_sSat(gf_s64Row(gc, y0)));
        gr_SetPatternStatus(gc, 1);
        return GR_SUCCESS;
    }
    const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const bool diagonal = std::llabs(dx) == std::llabs(dy);
    const int64_t minorExtent = std::llabs(xMajor ? dy : dx);
    const bool fromStart = xMajor ? x0 < x1 : y0 < y1;
    const int64_t sx = fromStart ? x0 : x1, srow = fromStart ? y0 : y1;
    const int64_t ex = fromStart ? x1 : x0, erow = fromStart ? y1 : y0;
    int flag = 0;
    if (fromStart) {
        s_vHalfCircle(gc, x0, y0, x1, y1, xMajor, 0);
        flag = 1;
    }
    const bool everyFourth = minorExtent <= 20 || diagonal;
    int64_t lastX = sx, lastRow = srow, step = 0;
    auto visit = [&](int64_t x, int64_t row) {
        bool anchor;
        if (everyFourth)
            anchor = step > 0 && step % 4 == 0;
        else
            anchor = (x - lastX) * (x - lastX) + (row - lastRow) * (row - lastRow) > 16;
        ++step;
        if (!anchor || (x == x1 && row == y1)) return;
        lastX = x;
        lastRow = row;
        s_vHalfCircle(gc, x, row, x1, y1, xMajor, flag);
        flag ^= 1;
    };
    s_vBresenham(sx, srow, ex, erow, false, visit);
    visit(ex, erow);
    gr_SetPatternStatus(gc, 1);
    return GR_SUCCESS;
}
