// 32-bit RGBA images: plain, in part, cut by a line, masked to a sector, and rotated with
// bilinear filtering.
#include "graphics/g_image32.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "graphics/g_icon.h"

namespace {

struct RGBA {
    U8 r, g, b, a;
};

constexpr U8 RUN_RED = 90;

// How a blended channel is formed.
enum class Blend { Shift, Divide };

U32 u32Mix(U32 a, U32 c, U32 o, Blend blend) {
    const U32 sum = a * c + (255 - a) * o;
    return blend == Blend::Shift ? sum >> 8 : sum / 255;
}

// Writes one image pixel at logical (x, y) when it lies in the clip box: opaque exactly,
// partly transparent blended, transparent not at all.
void vPutRgba(BITMAP *pDest, const G_CLIP_BOX &box, S64 x, S64 y, const RGBA &px, Blend blend) {
    if (px.a == 0 || !G_IMAGE32_bInClipBox(box, x, y)) return;
    U16 *pPixel = G_IMAGE32_pu16PixelAt(pDest, static_cast<PIXEL>(x), static_cast<PIXEL>(y));
    const U32 r = px.r >> 3, g = px.g >> 2, b = px.b >> 3;
    if (px.a == 255) {
        *pPixel = static_cast<U16>((r << 11) | (g << 5) | b);
        return;
    }
    const U16 o = *pPixel;
    const U32 nr = u32Mix(px.a, r, (o >> 11) & 0x1F, blend);
    const U32 ng = u32Mix(px.a, g, (o >> 5) & 0x3F, blend);
    const U32 nb = u32Mix(px.a, b, o & 0x1F, blend);
    *pPixel = static_cast<U16>((nr << 11) | (ng << 5) | nb);
}

// Decodes the first s32Rows rows of a run-length image, calling put(column, row, pixel) for
// every pixel that is not transparent.
template <typename PUT>
void vDecodeRuns(const IMAGE32 *pImage, S32 s32Rows, PUT &&put) {
    const S32 w = pImage->s32Width;
    if (pImage->data == nullptr || w <= 0) return;
    const U8 *p = pImage->data;
    for (S32 row = 0; row < s32Rows; ++row) {
        RGBA prev{0, 0, 0, 0};
        S32 col = 0;
        while (col < w) {
            const RGBA e{p[0], p[1], p[2], p[3]};
            p += 4;
            if (e.r == RUN_RED && e.a == 0) {
                const S32 n = std::min<S32>(e.g + 256 * e.b, w - col);  // runs stop at the row's end
                if (prev.a != 0)
                    for (S32 k = 0; k < n; ++k) put(col + k, row, prev);
                col += n;
            } else {
                if (e.a != 0) put(col, row, e);
                prev = e;
                ++col;
            }
        }
    }
}

S32 s32PartOf(float fFraction, S32 s32Side) {
    const float f = (fFraction >= 0.0f) ? std::min(fFraction, 1.0f) : 0.0f;
    return static_cast<S32>(f * static_cast<float>(s32Side));
}

IMAGE32 imageOf(const ICON *pIcon) {
    return IMAGE32{static_cast<const U8 *>(pIcon->pBitmap), pIcon->pMask, pIcon->nWidth, pIcon->nHeight,
                   static_cast<U32>(pIcon->eCompression)};
}

void vPutRuns(BITMAP *pDest, const IMAGE32 *pImage32, const POINT *pptLowerLeft, S32 s32Columns, S32 s32Rows,
              Blend blend) {
    if (pDest == nullptr || pImage32 == nullptr || pptLowerLeft == nullptr) return;
    const G_CLIP_BOX box = G_IMAGE32_sClipBox(pDest);
    const S64 x0 = pptLowerLeft->x, y0 = pptLowerLeft->y;
    vDecodeRuns(pImage32, s32Rows, [&](S32 col, S32 row, const RGBA &px) {
        if (col < s32Columns) vPutRgba(pDest, box, x0 + col, y0 + row, px, blend);
    });
}

// Holds a double inside the range of a pixel coordinate (a value that is not a number is 0).
S64 s64Held(double d) {
    constexpr double lim = static_cast<double>(std::numeric_limits<S32>::max());
    return std::isnan(d) ? 0 : static_cast<S64>(std::clamp(d, -lim, lim));
}

}  // namespace

G_CLIP_BOX G_IMAGE32_sClipBox(const BITMAP *pDest) {
    G_CLIP_BOX box{0, 0, -1, -1};
    if (pDest == nullptr || pDest->pBuffer == nullptr) return box;
    const S64 s64Columns = std::min<S64>(pDest->pixels_wide_full_screen, pDest->__u32PixelWidthOfBuffer);
    const S64 s64Height = pDest->pixels_high_full_screen;
    // Logical y lives in physical row height - 1 - y, which must be one of the buffer's rows.
    const S64 s64LowestY = std::max<S64>(0, s64Height - static_cast<S64>(pDest->__u32PixelHeightOfBuffer));
    box.s32Left = static_cast<PIXEL>(std::max<S64>(pDest->s32ClipLeft, 0));
    box.s32Right = static_cast<PIXEL>(std::min<S64>(pDest->s32ClipRight, s64Columns - 1));
    box.s32Bottom = static_cast<PIXEL>(std::max<S64>(pDest->s32ClipBottom, s64LowestY));
    box.s32Top = static_cast<PIXEL>(std::min<S64>(pDest->s32ClipTop, s64Height - 1));
    return box;
}

void G_IMAGE32_vPut(BITMAP *pDest, const IMAGE32 *pImage32, const POINT *pptLowerLeft) {
    if (pImage32 == nullptr) return;
    vPutRuns(pDest, pImage32, pptLowerLeft, pImage32->s32Width, pImage32->s32Height, Blend::Shift);
}

void G_IMAGE32_vPutOld(BITMAP *pDest, const ICON *pIcon, const POINT *pptLowerLeft) {
    if (pIcon == nullptr) return;
    const IMAGE32 image = imageOf(pIcon);
    vPutRuns(pDest, &image, pptLowerLeft, image.s32Width, image.s32Height, Blend::Divide);
}

void G_IMAGE32_PART_vPutNew(BITMAP *pDest, const IMAGE32 *pImage32, const POINT *pptLowerLeft, float fwidthPercent,
                            float fHightPercent) {
    if (pImage32 == nullptr) return;
    // Whole rows are decoded, so a width fraction below 1 keeps the rows aligned.
    vPutRuns(pDest, pImage32, pptLowerLeft, s32PartOf(fwidthPercent, pImage32->s32Width),
             s32PartOf(fHightPercent, pImage32->s32Height), Blend::Divide);
}

void G_IMAGE32_PART_vPut(BITMAP *pDest, const IMAGE32 *pImage32, const POINT *pptLowerLeft, const POINT *pptCenter,
                         U32 u32RotatedAngle) {
    if (pDest == nullptr || pImage32 == nullptr || pptLowerLeft == nullptr || pptCenter == nullptr) return;
    const G_CLIP_BOX box = G_IMAGE32_sClipBox(pDest);
    const double t = std::tan(u32RotatedAngle * 0.017453292519943295);
    const bool bLowSide = u32RotatedAngle >= 1 && u32RotatedAngle <= 180;
    const S64 cx = pptCenter->x, cy = pptCenter->y, x0 = pptLowerLeft->x, y0 = pptLowerLeft->y;
    vDecodeRuns(pImage32, pImage32->s32Height, [&](S32 col, S32 row, const RGBA &px) {
        const S64 x = x0 + col, y = y0 + row;
        // (x - cx) / t, with a zero tangent giving the infinity of the dividend's sign.
        double q;
        if (t != 0.0) {
            q = static_cast<double>(x - cx) / t;
        } else {
            q = x > cx ? std::numeric_limits<double>::infinity()
                       : (x < cx ? -std::numeric_limits<double>::infinity() : 0.0);
        }
        const double line = static_cast<double>(cy) + q;
        const bool bDraw = bLowSide ? (x < cx && static_cast<double>(y) < line) : (x <= cx || static_cast<double>(y) >= line);
        if (bDraw) vPutRgba(pDest, box, x, y, px, Blend::Divide);
    });
}

void G_IMAGE32_vPutRotated(BITMAP *pDest, const IMAGE32 *pImage32, const POINT *pptAnchor,
                           const POINT *pptRotateCenter, double dRotateAngle) {
    if (pDest == nullptr || pImage32 == nullptr || pImage32->data == nullptr || pptAnchor == nullptr ||
        pptRotateCenter == nullptr || !std::isfinite(dRotateAngle))
        return;
    const S64 w = pImage32->s32Width, h = pImage32->s32Height;
    if (w <= 0 || h <= 0) return;
    const double s = std::sin(dRotateAngle), c = std::cos(dRotateAngle);
    const S64 ax = pptAnchor->x, ay = pptAnchor->y, cx = pptRotateCenter->x, cy = pptRotateCenter->y;

    // Bounding box of the turned image, widened by 1 low and 2 high, within the clip box.
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const S64 u : {S64{0}, w}) {
        for (const S64 v : {S64{0}, h}) {
            const double du = static_cast<double>(u - cx), dv = static_cast<double>(v - cy);
            const double X = static_cast<double>(ax) + c * du - s * dv;
            const double Y = static_cast<double>(ay) + s * du + c * dv;
            minX = std::min(minX, X), maxX = std::max(maxX, X);
            minY = std::min(minY, Y), maxY = std::max(maxY, Y);
        }
    }
    const G_CLIP_BOX box = G_IMAGE32_sClipBox(pDest);
    const S64 x0 = std::max<S64>(s64Held(minX) - 1, box.s32Left);
    const S64 x1 = std::min<S64>(s64Held(maxX) + 2, static_cast<S64>(box.s32Right) + 1);
    const S64 y0 = std::max<S64>(s64Held(minY) - 1, box.s32Bottom);
    const S64 y1 = std::min<S64>(s64Held(maxY) + 2, static_cast<S64>(box.s32Top) + 1);
    if (x0 >= x1 || y0 >= y1) return;

    const S64 S = std::clamp<S64>(static_cast<S64>(s * 65536.0), -65536, 65536);
    const S64 C = std::clamp<S64>(static_cast<S64>(c * 65536.0), -65536, 65536);
    const U8 *data = pImage32->data;
    for (S64 X = x0; X < x1; ++X) {
        for (S64 Y = y0; Y < y1; ++Y) {
            const S64 sx = cx * 65536 + C * (X - ax) + S * (Y - ay);
            const S64 sy = cy * 65536 - S * (X - ax) + C * (Y - ay);
            const S64 xs = sx >> 16, ys = sy >> 16;
            if (xs < -1 || xs >= w || ys < -1 || ys >= h) continue;  // more than a pixel outside
            const S64 fx = ((xs << 16) - sx + 65536) >> 8;  // weight of column xs, 1..256
            const S64 fy = ((ys << 16) - sy + 65536) >> 8;  // weight of row ys
            U64 W = 0, R = 0, G = 0, B = 0;
            for (int k = 0; k < 4; ++k) {
                const S64 px = xs + (k >> 1), py = ys + (k & 1);
                if (px < 0 || px >= w || py < 0 || py >= h) continue;
                const U8 *e = data + 4 * static_cast<size_t>(py * w + px);
                if (e[3] == 0) continue;
                const U64 wk = static_cast<U64>((k >> 1) ? 256 - fx : fx) * static_cast<U64>((k & 1) ? 256 - fy : fy) * e[3];
                W += wk;
                R += wk * e[0];
                G += wk * e[1];
                B += wk * e[2];
            }
            if (W <= 65536) continue;
            U16 *pPixel = G_IMAGE32_pu16PixelAt(pDest, static_cast<PIXEL>(X), static_cast<PIXEL>(Y));
            U64 r, g, b;
            if (W > 16646143) {
                r = R >> 27, g = G >> 26, b = B >> 27;
            } else {
                const U16 o = *pPixel;
                const U64 rest = 16777216 - W;
                r = (R / 8 + ((o >> 11) & 0x1Fu) * rest) >> 24;
                g = (G / 4 + ((o >> 5) & 0x3Fu) * rest) >> 24;
                b = (B / 8 + (o & 0x1Fu) * rest) >> 24;
            }
            *pPixel = static_cast<U16>((std::min<U64>(r, 31) << 11) | (std::min<U64>(g, 63) << 5) | std::min<U64>(b, 31));
        }
    }
}

void G_IMAGE32_vPutRotatedOld(BITMAP *pDest, const ICON *pIcon, const POINT *pptAnchor, const POINT *pptRotateCenter,
                              double dRotateAngle) {
    if (pIcon == nullptr) return;
    const IMAGE32 image = imageOf(pIcon);
    G_IMAGE32_vPutRotated(pDest, &image, pptAnchor, pptRotateCenter, dRotateAngle);
}

namespace {

enum QUADRANT_STATE { EMPTY = 0, START = 1, FULL = 2, END = 3, SAME_LOW = 4, SAME_HIGH = 5 };
enum { PART0 = 0, PART1 = 1, PART2 = 2, PART3 = 3 };

// The sector state, rebuilt by every call (one per drawing thread).
struct SECTOR_STATE {
    QUADRANT_STATE aeQuadrant[4];
    S32 s32StartX, s32StartY, s32EndX, s32EndY;
    float s_ks, s_bs, s_ke, s_be;
};
thread_local SECTOR_STATE s_sector;

// An angle in degrees as an unsigned whole number (angles that are not numbers count as 0).
U32 u32Degrees(float f) {
    if (!std::isfinite(f)) return 0;
    return static_cast<U32>(static_cast<S64>(std::clamp(f, -4e9f, 4e9f)));
}

// A point at distance r from the centre along an angle of the sector convention.
void vSectorPoint(const POINT &centre, U32 r, float fAngle, S32 direction, S32 &x, S32 &y) {
    const double rad = static_cast<double>(fAngle) * 0.017453;
    const double dx = -static_cast<double>(r) * std::cos(rad);
    const double dy = -static_cast<double>(direction) * static_cast<double>(r) * std::sin(rad);
    x = static_cast<S32>(s64Held(centre.x + dx));
    y = static_cast<S32>(s64Held(centre.y + dy));
}

void vLine(const POINT &centre, S32 x, S32 y, S32 direction, S32 s32Near, float &k, float &b) {
    if (std::llabs(static_cast<S64>(x) - centre.x) <= s32Near) {
        k = static_cast<float>(direction) * 10000.0f;
        b = 0.0f;
    } else {
        k = static_cast<float>(static_cast<double>(static_cast<S64>(y) - centre.y) / static_cast<double>(static_cast<S64>(x) - centre.x));
        b = static_cast<float>(y) - k * static_cast<float>(x);
    }
}

}  // namespace

void G_IMAGE32_vPutCondition(BITMAP *pDest, const IMAGE32 *pImage32, const POINT *pptLowerLeft, U32 u32Radius,
                             float fStartAngle, float fEndAngle, POINT archor, S32 direction) {
    if (pDest == nullptr || pImage32 == nullptr || pptLowerLeft == nullptr) return;
    const U32 u32Start = u32Degrees(fStartAngle), u32End = u32Degrees(fEndAngle);
    const U32 qs = (u32Start / 90) % 4, qe = (u32End / 90) % 4;
    SECTOR_STATE &st = s_sector;
    for (QUADRANT_STATE &q : st.aeQuadrant) q = EMPTY;
    if (qs == qe) {
        st.aeQuadrant[qs] = (u32Start % 360 < u32End % 360) ? SAME_LOW : SAME_HIGH;
    } else {
        st.aeQuadrant[qs] = START;
        for (U32 q = (qs + 1) % 4; q != qe; q = (q + 1) % 4) st.aeQuadrant[q] = FULL;
        st.aeQuadrant[qe] = END;
    }
    vSectorPoint(archor, u32Radius, fStartAngle, direction, st.s32StartX, st.s32StartY);
    vSectorPoint(archor, u32Radius, fEndAngle, direction, st.s32EndX, st.s32EndY);
    vLine(archor, st.s32StartX, st.s32StartY, direction, 1, st.s_ks, st.s_bs);
    vLine(archor, st.s32EndX, st.s32EndY, direction, 0, st.s_ke, st.s_be);
    const bool bEndNearCentre = std::llabs(static_cast<S64>(st.s32EndX) - archor.x) <= 2;

    const G_CLIP_BOX box = G_IMAGE32_sClipBox(pDest);
    const S64 x0 = pptLowerLeft->x, y0 = pptLowerLeft->y;
    const float k = st.s_ke, b = st.s_be, dir = static_cast<float>(direction);
    vDecodeRuns(pImage32, pImage32->s32Height, [&](S32 col, S32 row, const RGBA &px) {
        const S64 x = x0 + col, y = y0 + row;
        const bool bLeft = x <= archor.x;
        if (!bLeft && bEndNearCentre) return;
        const bool bLow = direction == 1 ? y <= archor.y : y >= archor.y;
        const int q = bLow ? (bLeft ? PART0 : PART1) : (bLeft ? PART3 : PART2);
        switch (st.aeQuadrant[q]) {
            case EMPTY: return;
            case START:
            case FULL: break;
            default: {
                const float v = (b - static_cast<float>(y) + static_cast<float>(x) * k) * dir;
                if ((q == PART0 || q == PART3) ? v > 0.0f : v < 0.0f) return;
            }
        }
        vPutRgba(pDest, box, x, y, px, Blend::Shift);
    });
}
