// Rotation context: angle normalisation, quadrant split, fixed-point sine, cosine and shear
// factors, and the rotation of single points forward and back.
#include "charts/gr_rotation.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kDegToRad = 0.017453292520882225;

// Truncation towards zero into the SLONG range.
SLONG s_lTrunc(double v) {
    if (!(v > -2147483648.0)) return INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<SLONG>(v);
}

// s / 1024 rounded to the nearest integer, halves away from zero.
SINT s_nRound1024(int64_t s) {
    const int64_t q = (s >= 0 ? s + 512 : s - 512) / 1024;
    return static_cast<SINT>(q > INT32_MAX ? INT32_MAX : (q < INT32_MIN ? INT32_MIN : q));
}

void s_vSetAngle(GP_ROTCONTEXT *rot, double a) {
    if (!std::isfinite(a)) a = 0;
    if (a > 360)
        a = a - 360 * std::trunc(a * (1.0 / 360));
    else if (a <= -180)
        a = a + 360 * (std::trunc(-a / 360) + 1);
    if (a > 180) a -= 360;
    rot->AngleRad = a * kDegToRad;
    double rem;
    if (a >= -45 && a < 45) {
        rot->Quadrant = 1;
        rem = a;
    } else if (a >= 45 && a < 135) {
        rot->Quadrant = 2;
        rem = a - 90;
    } else if (a >= -135 && a < -45) {
        rot->Quadrant = 4;
        rem = a + 90;
    } else {
        rot->Quadrant = 3;
        rem = a > 0 ? a - 180 : a + 180;
    }
    rot->AngleNorm = rem * kDegToRad;
    rot->IntSinAngle = s_lTrunc(1024 * std::sin(rot->AngleRad));
    rot->IntCosAngle = s_lTrunc(1024 * std::cos(rot->AngleRad));
    rot->IntShearX = s_lTrunc(1024 * std::tan(-rot->AngleNorm / 2));
    rot->IntShearY = s_lTrunc(1024 * std::sin(rot->AngleNorm));
    if (rot->AngleRad == 0) rot->RotAreaDestOrg = {0, 0};
}

} // namespace

ERRORCODE gr_SetRotationAngle(GP_ROTCONTEXT *rot, DOUBLE degrees) {
    s_vSetAngle(rot, degrees);
    return GR_SUCCESS;
}

ERRORCODE gr_StepRotationAngle(GP_ROTCONTEXT *rot, DOUBLE degrees) {
    s_vSetAngle(rot, degrees + 57.29577951 * rot->AngleRad);
    return GR_SUCCESS;
}

ERRORCODE gr_ResetRotationContext(GP_ROTCONTEXT *rot) {
    s_vSetAngle(rot, 0);
    rot->CenterX = rot->CenterY = 0;
    rot->CurrX = rot->CurrY = rot->PrevRotX = rot->PrevRotY = 0;
    rot->x = rot->y = rot->xrot = rot->yrot = 0;
    rot->pSrcGC = nullptr;
    rot->RotAreaSrcOrg = {0, 0};
    rot->RotAreaDestOrg = {0, 0};
    rot->RotAreaDim = {0, 0};
    return GR_SUCCESS;
}

ERRORCODE gr_SetCenterOfRotation(GP_ROTCONTEXT *rot, SINT x, SINT y) {
    rot->CenterX = x;
    rot->CenterY = y;
    return GR_SUCCESS;
}

ERRORCODE gr_SetRotationAreaSource(GP_ROTCONTEXT *rot, GRCONTEXTPTR gc) {
    rot->pSrcGC = gc;
    return GR_SUCCESS;
}

ERRORCODE gr_SetRotationAreaDim(GP_ROTCONTEXT *rot, SINT width, SINT height) {
    rot->RotAreaDim = {width - 1, height - 1};
    return GR_SUCCESS;
}

ERRORCODE gr_SetRotationAreaSrcOrg(GP_ROTCONTEXT *rot, SINT x, SINT y) {
    rot->RotAreaSrcOrg = {x, y};
    return GR_SUCCESS;
}

ERRORCODE gr_SetRotationAreaDestOrg(GP_ROTCONTEXT *rot, SINT x, SINT y) {
    rot->RotAreaDestOrg = {x, y};
    return GR_SUCCESS;
}

ERRORCODE gr_RotatePoint(const GP_ROTCONTEXT *rot, SINT x, SINT y, SINT *xr, SINT *yr) {
    const int64_t c = rot->IntCosAngle, s = rot->IntSinAngle;
    *xr = s_nRound1024(x * c - y * s);
    *yr = s_nRound1024(x * s + y * c);
    return GR_SUCCESS;
}

ERRORCODE gr_PutStraightPoint(const GP_ROTCONTEXT *rot, SINT x, SINT y, SINT *xr, SINT *yr) {
    const int64_t c = rot->IntCosAngle, s = rot->IntSinAngle;
    *xr = s_nRound1024(x * c + y * s);
    *yr = s_nRound1024(y * c - x * s);
    return GR_SUCCESS;
}
