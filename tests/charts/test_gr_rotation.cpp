// Rotation context: angle normalisation, quadrant split, fixed-point values and the integer
// rotation of points forward and back.
#include <gtest/gtest.h>

#include <cmath>

#include "charts/gr_rotation.h"

namespace {
constexpr double kDeg = 0.017453292520882225;
}

TEST(GrRotation, AnglesSplitIntoQuadrantAndRemainder) {
    struct Case {
        double angle, normalised;
        SINT quadrant;
        double remainder;
        SLONG sin, cos, shearX, shearY;
    };
    const Case cases[] = {
        {0, 0, 1, 0, 0, 1024, 0, 0},
        {90, 90, 2, 0, 1024, 0, 0, 0},
        {45, 45, 2, -45, 724, 724, 424, -724},
        {44.9, 44.9, 1, 44.9, 722, 725, -423, 722},
        {30, 30, 1, 30, 512, 886, -274, 512},
        {180, 180, 3, 0, 0, -1024, 0, 0},
        {-180, 180, 3, 0, 0, -1024, 0, 0},
        {725, 5, 1, 5, 89, 1020, -44, 89},
        {-200, 160, 3, -20, 350, -962, 180, -350},
        {360, 0, 1, 0, 0, 1024, 0, 0},
        {540, 180, 3, 0, 0, -1024, 0, 0},
        {-45, -45, 1, -45, -724, 724, 424, -724},
        {135, 135, 3, -45, 724, -724, 424, -724},
        {-135, -135, 4, -45, -724, -724, 424, -724},
        {-90, -90, 4, 0, -1024, 0, 0, 0},
    };
    for (const Case &k : cases) {
        GP_ROTCONTEXT r{};
        EXPECT_EQ(gr_SetRotationAngle(&r, k.angle), GR_SUCCESS);
        EXPECT_DOUBLE_EQ(r.AngleRad, k.normalised * kDeg) << k.angle;
        EXPECT_EQ(r.Quadrant, k.quadrant) << k.angle;
        EXPECT_NEAR(r.AngleNorm, k.remainder * kDeg, 1e-12) << k.angle;
        EXPECT_EQ(r.IntSinAngle, k.sin) << k.angle;
        EXPECT_EQ(r.IntCosAngle, k.cos) << k.angle;
        EXPECT_EQ(r.IntShearX, k.shearX) << k.angle;
        EXPECT_EQ(r.IntShearY, k.shearY) << k.angle;
    }
}

TEST(GrRotation, PointsRotateWithRoundingHalvesAwayFromZero) {
    GP_ROTCONTEXT r{};
    gr_SetRotationAngle(&r, 30);
    SINT x = 0, y = 0;
    gr_RotatePoint(&r, 100, 0, &x, &y);
    EXPECT_EQ(x, 87);
    EXPECT_EQ(y, 50);
    gr_PutStraightPoint(&r, 87, 50, &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 0);
    gr_RotatePoint(&r, -100, 0, &x, &y);
    EXPECT_EQ(x, -87);
    EXPECT_EQ(y, -50);
    gr_SetRotationAngle(&r, 90);
    gr_RotatePoint(&r, 7, 3, &x, &y);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 7);
    gr_RotatePoint(&r, INT32_MAX, INT32_MIN, &x, &y); // no overflow on extreme input
    EXPECT_EQ(x, INT32_MAX);
    EXPECT_EQ(y, INT32_MAX);
}

TEST(GrRotation, ZeroAngleClearsDestinationOriginAndResetClearsAll) {
    GP_ROTCONTEXT r{};
    gr_SetRotationAreaDestOrg(&r, 5, 6);
    gr_SetRotationAngle(&r, 10);
    EXPECT_EQ(r.RotAreaDestOrg.px, 5);
    gr_SetRotationAngle(&r, 0);
    EXPECT_EQ(r.RotAreaDestOrg.px, 0);
    EXPECT_EQ(r.RotAreaDestOrg.py, 0);

    gr_SetRotationAngle(&r, 77);
    gr_SetCenterOfRotation(&r, 3, 4);
    gr_SetRotationAreaDim(&r, 20, 10);
    EXPECT_EQ(r.RotAreaDim.pw, 19);
    EXPECT_EQ(r.RotAreaDim.ph, 9);
    gr_SetRotationAreaSrcOrg(&r, 1, 2);
    r.xrot = 9;
    gr_ResetRotationContext(&r);
    EXPECT_EQ(r.Quadrant, 1);
    EXPECT_EQ(r.IntCosAngle, 1024);
    EXPECT_EQ(r.IntSinAngle, 0);
    EXPECT_EQ(r.CenterX, 0);
    EXPECT_EQ(r.xrot, 0);
    EXPECT_EQ(r.RotAreaDim.pw, 0);
    EXPECT_EQ(r.RotAreaSrcOrg.px, 0);
    EXPECT_EQ(r.pSrcGC, nullptr);

    gr_SetRotationAngle(&r, 170);
    gr_StepRotationAngle(&r, 20); // 190 wraps to -170
    EXPECT_EQ(r.Quadrant, 3);
    EXPECT_NEAR(r.AngleRad, -170 * kDeg, 1e-9);
}
