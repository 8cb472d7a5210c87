// Circular arcs. Angles are in degrees, 0 along +x, growing counter-clockwise on the screen
// (towards +y, up). Octant k covers 45k .. 45(k+1) degrees.
#pragma once

#include "graphics/g_bitmap.h"

// The state of one octant while an arc is drawn.
enum ARC_CONDITIONS {
    NO_PART = 0,           // not drawn
    STARTS_HERE = 1,       // the arc begins here
    ENTIRELY_FILLED = 2,   // drawn whole
    ENDS_HERE = 3,         // the arc ends here
    ALL_HERE = 4,          // begins and ends here, start before end
    STARTS_ENDS_HERE = 5,  // begins and ends here, start after end (all other octants drawn too)
};

// The circle outline of radius u32Radius about pCenter from fStartAngle counter-clockwise to
// fEndAngle. A negative angle or radius 0 draws nothing; angles of 360 or more are reduced.
void G_ARC_vDraw(BITMAP *pDest, COLOR color, const POINT *pCenter, U32 u32Radius, float fStartAngle,
                 float fEndAngle);
