// 16.16 fixed-point maths: the sine table against the C library, the documented values, the
// whole angle range (including the extremes, where the reduction must not overflow), square
// roots, vector lengths and normalised cross products of short and very long vectors.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

#include "core/u_fixed_point.h"

namespace {

constexpr FIXED_POINT FP(double d) { return static_cast<FIXED_POINT>(d * 65536.0); }
constexpr double DEG = 3.14159265358979323846 / 180.0;

}  // namespace

TEST(FixedPoint, SineTableIsRoundedSineOfSixteenthDegrees) {
    for (int k = 0; k < FIXED_POINT_SIN_ENTRIES; ++k) {
        ASSERT_EQ(fpnSinLookupTable[k], std::lround(std::sin(k / 16.0 * DEG) * 65536.0)) << k;
    }
}

TEST(FixedPoint, DocumentedValues) {
    const struct {
        FIXED_POINT fpnAngle;
        FIXED_POINT fpnSin;
        FIXED_POINT fpnCos;
    } cases[] = {
        {0x5A0000, 65536, 0},        // 90
        {FP(30), 32768, 56756},      // cos 30 = round(0.8660254 x 65536)
        {FP(-30), -32768, 56756},
        {FP(390), 32768, 56756},
        {FP(360), 0, 65536},
        {0, 0, 65536},
        {FP(180), 0, -65536},
        {FP(-90), -65536, 0},
        {FP(270), -65536, 0},
        {FP(720), 0, 65536},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(U_FIXED_POINT_fpnSin(c.fpnAngle), c.fpnSin) << c.fpnAngle / 65536.0;
        EXPECT_EQ(U_FIXED_POINT_fpnCos(c.fpnAngle), c.fpnCos) << c.fpnAngle / 65536.0;
    }
    EXPECT_EQ(U_FIXED_POINT_fpnSqrt(0x40000), 0x20000);
    EXPECT_EQ(U_FIXED_POINT_fpnSqrt(-1), 0);
    EXPECT_EQ(U_FIXED_POINT_fpnSqrt(0), 0);
}

// Over the whole 32-bit angle range, sine and cosine stay within the table's rounding of the
// angle to 1/16 degree (1/32 degree = 36 units of 65536) of the C library's values.
TEST(FixedPoint, SineAndCosineFollowTheCLibraryOverTheWholeRange) {
    std::mt19937 gen(3);
    for (int n = 0; n < 200000; ++n) {
        FIXED_POINT a;
        if (n < 8) {
            const FIXED_POINT edge[] = {INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - 1, -1, 1, FP(-360), FP(-180)};
            a = edge[n];
        } else {
            a = static_cast<FIXED_POINT>(gen());
        }
        // The exact angle reduced in double precision (fmod is exact).
        const double dDeg = std::fmod(static_cast<double>(a) / 65536.0, 360.0);
        const double dSin = std::sin(dDeg * DEG) * 65536.0;
        const double dCos = std::cos(dDeg * DEG) * 65536.0;
        ASSERT_NEAR(U_FIXED_POINT_fpnSin(a), dSin, 37.0) << a;
        ASSERT_NEAR(U_FIXED_POINT_fpnCos(a), dCos, 37.0) << a;
    }
}

TEST(FixedPoint, SquareRootIsTheTruncatedIntegerRootTimes256) {
    std::mt19937 gen(4);
    for (int n = 0; n < 100000; ++n) {
        const FIXED_POINT a = n == 0 ? INT_MAX : n == 1 ? 1 : static_cast<FIXED_POINT>(gen() & 0x7FFFFFFF);
        const auto r = static_cast<FIXED_POINT>(std::floor(std::sqrt(static_cast<double>(a))));
        ASSERT_EQ(U_FIXED_POINT_fpnSqrt(a), r * 256) << a;
    }
    EXPECT_EQ(U_FIXED_POINT_fpnSqrt(INT_MIN), 0);
}

TEST(FixedPoint, VectorLength) {
    const VECTOR_3D v345 = {FP(3), FP(4), 0};
    EXPECT_EQ(U_FIXED_POINT_fpnVectorLength(&v345), FP(5));
    const VECTOR_3D vNeg = {FP(-2), FP(-3), FP(-6)};
    EXPECT_EQ(U_FIXED_POINT_fpnVectorLength(&vNeg), FP(7));

    std::mt19937 gen(9);
    for (int n = 0; n < 20000; ++n) {
        const VECTOR_3D v = {static_cast<FIXED_POINT>(gen()) >> 2, static_cast<FIXED_POINT>(gen()) >> 2,
                             static_cast<FIXED_POINT>(gen()) >> 2};
        const long double d = std::sqrt(static_cast<long double>(v.x) * v.x + static_cast<long double>(v.y) * v.y +
                                        static_cast<long double>(v.z) * v.z);
        ASSERT_NEAR(U_FIXED_POINT_fpnVectorLength(&v), static_cast<double>(std::floor(d)), 1.0) << n;
    }

    // Lengths past the 16.16 range give its largest value (the sum of squares itself fits).
    const VECTOR_3D vMin = {INT_MIN, INT_MIN, INT_MIN};
    EXPECT_EQ(U_FIXED_POINT_fpnVectorLength(&vMin), INT_MAX);
    const VECTOR_3D vOne = {INT_MIN, 0, 0};
    EXPECT_EQ(U_FIXED_POINT_fpnVectorLength(&vOne), INT_MAX);
}

TEST(FixedPoint, NormalizedCrossProduct) {
    VECTOR_3D r;
    const VECTOR_3D x = {FP(1), 0, 0}, y = {0, FP(1), 0};
    U_FIXED_POINT_vNormalizedCrossProduct(&r, &x, &y);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.z, 65536);
    U_FIXED_POINT_vNormalizedCrossProduct(&r, &y, &x);
    EXPECT_EQ(r.z, -65536);

    const VECTOR_3D a = {FP(1.5), FP(-2), FP(3)}, a2 = {FP(3), FP(-4), FP(6)};
    U_FIXED_POINT_vNormalizedCrossProduct(&r, &a, &a2);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.z, 0);

    // The result may be written over an argument.
    VECTOR_3D l = {FP(2), 0, 0};
    const VECTOR_3D z = {0, 0, FP(5)};
    U_FIXED_POINT_vNormalizedCrossProduct(&l, &l, &z);  // x cross z = -y
    EXPECT_EQ(l.x, 0);
    EXPECT_EQ(l.y, -65536);
    EXPECT_EQ(l.z, 0);
}

// Random pairs, from small to the full 32-bit range (where the cross product itself no longer
// fits 32 bits): the result has length 1 and is perpendicular to both vectors.
TEST(FixedPoint, NormalizedCrossProductIsAUnitNormalForAnyLength) {
    std::mt19937 gen(11);
    for (int n = 0; n < 20000; ++n) {
        const int nShift = n % 16;  // 0: the full range
        auto rnd = [&] { return static_cast<FIXED_POINT>(gen()) >> nShift; };
        const VECTOR_3D L = {rnd(), rnd(), rnd()}, R = {rnd(), rnd(), rnd()};
        const double cx = double(L.y) * R.z - double(L.z) * R.y, cy = double(L.z) * R.x - double(L.x) * R.z,
                     cz = double(L.x) * R.y - double(L.y) * R.x;
        const double len = std::sqrt(cx * cx + cy * cy + cz * cz);
        // Nearly parallel pairs have a direction the 16.16 products cannot resolve.
        const double lenL = std::sqrt(double(L.x) * L.x + double(L.y) * L.y + double(L.z) * L.z);
        const double lenR = std::sqrt(double(R.x) * R.x + double(R.y) * R.y + double(R.z) * R.z);
        if (len < 1e-3 * lenL * lenR || lenL < 65536.0 * 64 || lenR < 65536.0 * 64) continue;
        VECTOR_3D r;
        U_FIXED_POINT_vNormalizedCrossProduct(&r, &L, &R);
        ASSERT_NEAR(r.x, cx / len * 65536.0, 64.0) << n;
        ASSERT_NEAR(r.y, cy / len * 65536.0, 64.0) << n;
        ASSERT_NEAR(r.z, cz / len * 65536.0, 64.0) << n;
    }
    const VECTOR_3D big1 = {INT_MAX, INT_MIN, 0}, big2 = {INT_MIN, INT_MIN, INT_MAX};
    VECTOR_3D r;
    U_FIXED_POINT_vNormalizedCrossProduct(&r, &big1, &big2);
    const double len = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
    EXPECT_NEAR(len, 65536.0, 8.0);
}
