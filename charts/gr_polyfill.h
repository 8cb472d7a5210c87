// Polygon fill of the chart library: rings of vertices are scan-converted with the even-odd
// rule into a 1-bit mask, which is then painted into a graphics context as horizontal runs.
// An optional inverse mask records every pixel that no feature has filled.
//
// Mask layout: bit b (0 = least significant) of word w of row r is column 32 * w + b of row r;
// rows are counted from the top. Vertices are logical (y from the bottom).
#pragma once

#include "charts/gr_context.h"

struct GL_BOUNDINGBOX {
    SINT xmin, ymin, xmax, ymax; // inclusive, mask coordinates
};

enum GL_POLYFILL_STATUS : SINT {
    GL_POLYFILL_SKIP = 0,    // the polygon lies outside: vertices are ignored
    GL_POLYFILL_NOCLIP = 1,  // the polygon's box lies inside the fill area
    GL_POLYFILL_CLIPPED = 2, // the box crosses the fill area's border: spans are clipped
    GL_POLYFILL_USECLIP = 3, // no box given: spans are clipped and the box gathered
};

struct GL_POLYFILLCTX {
    VSCREENPTR vsptr;       // the caller's mask buffer
    SINT npix;              // pixels per word: 32
    UINT32 nbytes;          // mask size in bytes
    PIXELDIM pixdim;
    GL_BOUNDINGBOX scrbox;  // the whole fill area
    SCREENDIM scrdim;       // (width + 31) / 32 words per row, height rows
    GL_BOUNDINGBOX clipbox; // what the current polygon may touch or has touched; all -1: none
};

constexpr SINT GL_MAX_EDGES = 65536;

// One entry per edge, structure of arrays: top row, bottom row (exclusive), x at the current
// row and change of x per row, both in 22.10 fixed point.
struct GL_EDGESTABLE {
    SINT ymin[GL_MAX_EDGES];
    SINT ymax[GL_MAX_EDGES];
    SINT xval[GL_MAX_EDGES];
    SINT invslope[GL_MAX_EDGES];
};

struct GL_POLYFILL {
    GL_POLYFILLCTX polyctx;
    GL_EDGESTABLE edgestable;
    SINT gtblnoedges;    // edges in the table
    SINT gtblfirstentry; // next edge to become active
    SINT atblnoedges;    // active edges (the first entries of the table)
    GL_POLYFILL_STATUS status;
    VSCREENPTR inversefillmask; // the caller's inverse mask (same layout) or null
};

// Polled between rows and words; non-zero asks the operation to stop.
typedef BOOL (*GL_CANCEL_CALLBACK)(void);

ERRORCODE gr_PolyFillInit(GL_POLYFILL *pf, SINT width, SINT height, VSCREENPTR mask);
ERRORCODE gr_PolyFillStart(GL_POLYFILL *pf, const GL_BOUNDINGBOX *box, SINT clearmode);
ERRORCODE gr_PolyFillAddVertices(GL_POLYFILL *pf, const SINT *vertices, SINT count);
ERRORCODE gr_PolyFillProcess(GL_POLYFILL *pf, GL_CANCEL_CALLBACK cancel);
ERRORCODE gr_PolyFillDraw(GL_POLYFILL *pf, GR_CONTEXT *gc, UINT32 colour, GL_CANCEL_CALLBACK cancel);
ERRORCODE gr_PolyFillClearInverseMask(GL_POLYFILL *pf);
ERRORCODE gr_PolyFillAddToInverseMask(GL_POLYFILL *pf);
ERRORCODE gr_PolyFillDrawInverseMask(GL_POLYFILL *pf, GR_CONTEXT *gc, UINT32 colour, GL_CANCEL_CALLBACK cancel);

// Row scans: the sorted x values (22.10) of the active edges, their count, the mask row.
void gr_ScanLine(const SINT *xs, SINT n, SINT row, GL_POLYFILLCTX *ctx);
void gr_ScanAndClipLine(const SINT *xs, SINT n, SINT row, GL_POLYFILLCTX *ctx);
void gr_ScanLineAndBuildClipBox(const SINT *xs, SINT n, SINT row, GL_POLYFILLCTX *ctx);
void gr_MakeHeap(SINT *keys, GL_EDGESTABLE *et, SINT count);
