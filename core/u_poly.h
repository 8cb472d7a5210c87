// Polygon clipping: a streaming Sutherland-Hodgman clipper (left, right, top and bottom stages
// in a pipeline, each holding only its previous vertex) that clips closed rings of SINT x, y
// pairs (y upward) against an inclusive rectangle before they reach the chart polygon filler.
#pragma once

#include "charts/gr_polyfill.h"
#include "common/pelmor_types.h"

constexpr int U_POLY_MAX_RESULT = 128;

struct U_POLY_VERTEX {
    S32 x;
    S32 y;
};

static_assert(sizeof(U_POLY_VERTEX) == 2 * sizeof(S32), "a vertex list is also a flat array of x, y pairs");

struct VERTEX_LIST {
    S32 count;
    U_POLY_VERTEX point[U_POLY_MAX_RESULT];
};

struct POLY_CLIP_CONTEXT {
    VERTEX_LIST vlResult;
    S32 nLeft, nXPrevLeft, nYPrevLeft;
    S32 nRight, nXPrevRight, nYPrevRight;
    S32 nTop, nXPrevTop, nYPrevTop;
    S32 nBottom, nXPrevBottom, nYPrevBottom;
};

// Clips the ring against the fill's screen box and adds the result to the fill; the filler's
// status, or 0x80000000 when fewer than 2 vertices remain. Rings of any length are handled.
ERRORCODE U_POLY_eClipSegment(GL_POLYFILL *pzzPolyFill, const SINT *pzzVertices, SINT izzNoVertices);

// Clips the ring in place; the number of vertices written over the start of the array, or 0
// (array untouched) when fewer than 2 remain. Clipping can add vertices (a ring that cuts a
// corner gains one): the array holds izzCapacity vertices (izzNoVertices when not given), and a
// result that would not fit returns 0 as well instead of writing past the array.
S32 U_POLY_nClip(S32 nLeft, S32 nRight, S32 nTop, S32 nBottom, SINT *pzzVertices, SINT izzNoVertices,
                 SINT izzCapacity = -1);
