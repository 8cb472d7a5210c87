// Rotation context of the chart library: one rotation angle in ready-to-use forms (radians,
// quadrant and remainder within +-45 degrees, 10-bit fixed-point sine, cosine and the shear
// factors of a three-shear rotation), the centre and the area of a rotation.
// Angles are degrees, counter-clockwise positive, y upward; 1024 stands for 1.0.
#pragma once

#include "charts/gr_context.h"

struct GP_ROTCONTEXT {
    DOUBLE AngleRad;  // normalised to (-pi, pi]
    DOUBLE AngleNorm; // remainder after the quadrant's multiple of 90 degrees, within +-45
    SINT Quadrant;    // 1 to 4
    SINT CenterX, CenterY;
    SINT CurrX, CurrY, PrevRotX, PrevRotY, x, y, xrot, yrot; // the caller's working positions
    GRCONTEXTPTR pSrcGC;
    PIXELPOS RotAreaSrcOrg, RotAreaDestOrg;
    PIXELDIM RotAreaDim; // width - 1 and height - 1
    SLONG IntSinAngle, IntCosAngle;
    SLONG IntShearX, IntShearY;
};

ERRORCODE gr_SetRotationAngle(GP_ROTCONTEXT *rot, DOUBLE degrees);
ERRORCODE gr_StepRotationAngle(GP_ROTCONTEXT *rot, DOUBLE degrees);
ERRORCODE gr_ResetRotationContext(GP_ROTCONTEXT *rot);
ERRORCODE gr_SetCenterOfRotation(GP_ROTCONTEXT *rot, SINT x, SINT y);
ERRORCODE gr_SetRotationAreaSource(GP_ROTCONTEXT *rot, GRCONTEXTPTR gc);
ERRORCODE gr_SetRotationAreaDim(GP_ROTCONTEXT *rot, SINT width, SINT height);
ERRORCODE gr_SetRotationAreaSrcOrg(GP_ROTCONTEXT *rot, SINT x, SINT y);
ERRORCODE gr_SetRotationAreaDestOrg(GP_ROTCONTEXT *rot, SINT x, SINT y);
ERRORCODE gr_RotatePoint(const GP_ROTCONTEXT *rot, SINT x, SINT y, SINT *xr, SINT *yr);
ERRORCODE gr_PutStraightPoint(const GP_ROTCONTEXT *rot, SINT x, SINT y, SINT *xr, SINT *yr);
