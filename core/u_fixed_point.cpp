// 16.16 fixed-point maths.
#include "core/u_fixed_point.h"

#include <array>
#include <climits>

namespace {

// sin(x) for 0 <= x <= pi/2 by its Taylor series, evaluated at compile time; the terms past
// the 30th are far below the 2^-16 steps of the table.
constexpr double dSinSeries(double x) {
    double term = x;
    double sum = x;
    for (int n = 1; n < 30; ++n) {
        term *= -x * x / ((2.0 * n) * (2.0 * n + 1.0));
        sum += term;
    }
    return sum;
}

constexpr double PI = 3.14159265358979323846;

constexpr std::array<FIXED_POINT, FIXED_POINT_SIN_ENTRIES> s_afpnSin = [] {
    std::array<FIXED_POINT, FIXED_POINT_SIN_ENTRIES> tab{};
    for (int k = 0; k < FIXED_POINT_SIN_ENTRIES; ++k) {
        const double v = dSinSeries(k * PI / (16.0 * 180.0)) * 65536.0;
        tab[k] = static_cast<FIXED_POINT>(v + 0.5);
    }
    return tab;
}();
static_assert(s_afpnSin[0] == 0 && s_afpnSin[480] == 32768 && s_afpnSin[1440] == 65536);

constexpr S64 DEG_90 = S64{90} << 16;
constexpr S64 DEG_180 = S64{180} << 16;
constexpr S64 DEG_360 = S64{360} << 16;

// Sine of an angle in 16.16 degrees held in 64 bits (so that the magnitude of the most negative
// angle and an angle plus 90 degrees cannot overflow).
FIXED_POINT fpnSinOf(S64 s64Angle) {
    bool bNegative = s64Angle < 0;
    S64 a = bNegative ? -s64Angle : s64Angle;
    if (a > DEG_360) a = (a - 1) % DEG_360 + 1;  // into the range above 0 up to 360
    if (a >= DEG_180) {
        a -= DEG_180;
        bNegative = !bNegative;
    }
    if (a > DEG_90) a = DEG_180 - a;
    const FIXED_POINT v = s_afpnSin[static_cast<size_t>((a + 2048) >> 12)];
    return bNegative ? -v : v;
}

// Bit-by-bit integer square root (floor).
U64 u64ISqrt(U64 u64Value) {
    U64 u64Root = 0;
    U64 u64Bit = U64{1} << 62;
    while (u64Bit > u64Value) u64Bit >>= 2;
    while (u64Bit != 0) {
        if (u64Value >= u64Root + u64Bit) {
            u64Value -= u64Root + u64Bit;
            u64Root = (u64Root >> 1) + u64Bit;
        } else {
            u64Root >>= 1;
        }
        u64Bit >>= 2;
    }
    return u64Root;
}

inline U64 u64Square(S64 v) { return static_cast<U64>(v < 0 ? -v : v) * static_cast<U64>(v < 0 ? -v : v); }

// 64-bit product shifted right by 16 (rounding towards minus infinity, as the shift does).
inline S64 s64Mul(FIXED_POINT a, FIXED_POINT b) { return (static_cast<S64>(a) * b) >> 16; }

}  // namespace

// Constant-initialised from the compile-time table: no code runs for it at start.
constinit const std::array<FIXED_POINT, FIXED_POINT_SIN_ENTRIES> fpnSinLookupTable = s_afpnSin;

FIXED_POINT U_FIXED_POINT_fpnSin(FIXED_POINT fpnAngle) { return fpnSinOf(fpnAngle); }

FIXED_POINT U_FIXED_POINT_fpnCos(FIXED_POINT fpnAngle) { return fpnSinOf(static_cast<S64>(fpnAngle) + DEG_90); }

FIXED_POINT U_FIXED_POINT_fpnSqrt(FIXED_POINT fpnA) {
    if (fpnA <= 0) return 0;
    return static_cast<FIXED_POINT>(u64ISqrt(static_cast<U64>(fpnA)) << 8);
}

FIXED_POINT U_FIXED_POINT_fpnVectorLength(const VECTOR_3D *pv3) {
    // Three squares of 32-bit values stay below 2^64 when summed unsigned.
    const U64 u64Root = u64ISqrt(u64Square(pv3->x) + u64Square(pv3->y) + u64Square(pv3->z));
    return u64Root > static_cast<U64>(INT32_MAX) ? INT32_MAX : static_cast<FIXED_POINT>(u64Root);
}

void U_FIXED_POINT_vNormalizedCrossProduct(VECTOR_3D *pv3Result, const VECTOR_3D *pv3L, const VECTOR_3D *pv3R) {
    S64 c[3] = {s64Mul(pv3L->y, pv3R->z) - s64Mul(pv3L->z, pv3R->y),
                s64Mul(pv3L->z, pv3R->x) - s64Mul(pv3L->x, pv3R->z),
                s64Mul(pv3L->x, pv3R->y) - s64Mul(pv3L->y, pv3R->x)};
    // A cross product of long vectors can exceed 32 bits; its direction is all that counts, so
    // it is scaled down until each component fits, which keeps the sum of squares in 64 bits.
    auto bFits = [](S64 v) { return v > -(S64{1} << 31) && v < (S64{1} << 31); };
    while (!(bFits(c[0]) && bFits(c[1]) && bFits(c[2]))) {
        for (S64 &v : c) v >>= 1;
    }
    const U64 u64Length = u64ISqrt(u64Square(c[0]) + u64Square(c[1]) + u64Square(c[2]));
    if (u64Length == 0) {
        // Parallel (or null) vectors: the plain cross product, all zero.
        pv3Result->x = static_cast<FIXED_POINT>(c[0]);
        pv3Result->y = static_cast<FIXED_POINT>(c[1]);
        pv3Result->z = static_cast<FIXED_POINT>(c[2]);
        return;
    }
    const S64 s64Length = static_cast<S64>(u64Length);
    pv3Result->x = static_cast<FIXED_POINT>(c[0] * 65536 / s64Length);
    pv3Result->y = static_cast<FIXED_POINT>(c[1] * 65536 / s64Length);
    pv3Result->z = static_cast<FIXED_POINT>(c[2] * 65536 / s64Length);
}
