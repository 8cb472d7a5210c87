// 16.16 fixed-point maths for code that must do without floating point: sine and cosine of an
// angle in degrees from a table, square root, the length of a 3-D vector and the normalised
// cross product of two (a surface normal). No state.
#pragma once

#include <array>

#include "common/pelmor_types.h"

typedef S32 FIXED_POINT;  // 16 fraction bits: 65536 = 1.0

typedef struct tag_POINT_3D {
    FIXED_POINT x;
    FIXED_POINT y;
    FIXED_POINT z;
} VECTOR_3D;

constexpr int FIXED_POINT_SIN_ENTRIES = 1441;
// Entry k: round(sin(k / 16 degrees) x 65536), k = 0 .. 1440 (0 to 90 degrees).
extern const std::array<FIXED_POINT, FIXED_POINT_SIN_ENTRIES> fpnSinLookupTable;

// Sine of an angle in degrees (16.16), from the table at the nearest 1/16 degree.
FIXED_POINT U_FIXED_POINT_fpnSin(FIXED_POINT fpnAngle);
// Cosine: the sine of the angle plus 90 degrees.
FIXED_POINT U_FIXED_POINT_fpnCos(FIXED_POINT fpnAngle);
// Square root: the integer root of the raw value times 256 (so 8 of the 16 fraction bits are
// exact), truncated; 0 for 0 and negative values.
FIXED_POINT U_FIXED_POINT_fpnSqrt(FIXED_POINT fpnA);
// Length of the vector (the integer root of x^2 + y^2 + z^2, summed in 64 bits); a length
// beyond the 16.16 range gives its largest value.
FIXED_POINT U_FIXED_POINT_fpnVectorLength(const VECTOR_3D *pv3);
// Writes L x R scaled to length 1.0 into *pv3Result; (0, 0, 0) for parallel vectors. Each
// product is the 64-bit product shifted right by 16. pv3Result may be one of the arguments.
void U_FIXED_POINT_vNormalizedCrossProduct(VECTOR_3D *pv3Result, const VECTOR_3D *pv3L, const VECTOR_3D *pv3R);
