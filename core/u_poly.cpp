// Polygon clipping: a streaming Sutherland-Hodgman clipper in four stages (left, right, top,
// bottom), each holding only its previous vertex, so a ring is clipped in one pass.
#include "core/u_poly.h"

#include <type_traits>
#include <vector>

namespace {

struct Vertex {
    S32 x, y;
    bool operator==(const Vertex &o) const { return x == o.x && y == o.y; }
};

inline S32 s_nMin(S32 a, S32 b) { return a < b ? a : b; }
inline S32 s_nMax(S32 a, S32 b) { return a > b ? a : b; }

// Crossing of the edge P-C with a boundary: the coordinate along the boundary is
// c + (e - k_C) * (o_P - o_C) / (k_P - k_C), the product formed wide enough for any S32 input
// and the division truncating towards zero. The result lies between the two ends.
inline S32 s_nCross(S32 e, S32 kC, S32 kP, S32 oC, S32 oP) {
    const __int128 num = static_cast<__int128>(static_cast<S64>(e) - kC) * (static_cast<S64>(oP) - oC);
    return static_cast<S32>(oC + static_cast<S64>(num / (static_cast<S64>(kP) - kC)));
}

enum Stage { LEFT, RIGHT, TOP, BOTTOM };

// The pipeline over a POLY_CLIP_CONTEXT; out(v) receives each vertex the bottom stage passes on.
template <typename Out>
class Clipper {
public:
    Clipper(POLY_CLIP_CONTEXT &c, Out &out) : c_(c), out_(out) {}

    void run(const SINT *v, SINT n) {
        if (n <= 0) return;
        const Vertex v0{v[0], v[1]};
        // The first vertex is held inside the rectangle; each stage starts from it as the
        // stages before it have held it.
        Vertex h = v0;
        c_.nXPrevLeft = h.x;
        c_.nYPrevLeft = h.y;
        h.x = s_nMax(h.x, c_.nLeft);
        c_.nXPrevRight = h.x;
        c_.nYPrevRight = h.y;
        h.x = s_nMin(h.x, c_.nRight);
        c_.nXPrevTop = h.x;
        c_.nYPrevTop = h.y;
        h.y = s_nMin(h.y, c_.nTop);
        c_.nXPrevBottom = h.x;
        c_.nYPrevBottom = h.y;
        h.y = s_nMax(h.y, c_.nBottom);
        emit(h);
        for (SINT i = 1; i + 1 < n; ++i) push(LEFT, {v[2 * i], v[2 * i + 1]}, false);
        if (n >= 2) push(LEFT, {v[2 * (n - 1)], v[2 * (n - 1) + 1]}, true);
    }

private:
    void emit(const Vertex &v) {
        if (haveLast_ && v == last_) return;
        last_ = v;
        haveLast_ = true;
        out_(v.x, v.y);
    }

    void pass(Stage s, const Vertex &v, bool closing) {
        if (s == BOTTOM)
            emit(v);
        else
            push(static_cast<Stage>(s + 1), v, closing);
    }

    // One stage: compares the incoming vertex C with the stage's previous vertex P. A closing
    // vertex outside the boundary is moved onto it instead of being dropped.
    void push(Stage s, Vertex C, bool closing) {
        S32 *px, *py, e;
        switch (s) {
        case LEFT: px = &c_.nXPrevLeft; py = &c_.nYPrevLeft; e = c_.nLeft; break;
        case RIGHT: px = &c_.nXPrevRight; py = &c_.nYPrevRight; e = c_.nRight; break;
        case TOP: px = &c_.nXPrevTop; py = &c_.nYPrevTop; e = c_.nTop; break;
        default: px = &c_.nXPrevBottom; py = &c_.nYPrevBottom; e = c_.nBottom; break;
        }
        const Vertex P{*px, *py};
        *px = C.x;
        *py = C.y;
        const bool vertical = s == LEFT || s == RIGHT;
        auto inside = [&](const Vertex &v) {
            switch (s) {
            case LEFT: return v.x >= e;
            case RIGHT: return v.x <= e;
            case TOP: return v.y <= e;
            default: return v.y >= e;
            }
        };
        auto crossing = [&]() {
            return vertical ? Vertex{e, s_nCross(e, C.x, P.x, C.y, P.y)} : Vertex{s_nCross(e, C.y, P.y, C.x, P.x), e};
        };
        const bool pIn = inside(P), cIn = inside(C);
        if (pIn != cIn) pass(s, crossing(), false);
        if (cIn) {
            pass(s, C, closing);
        } else if (closing) {
            if (vertical)
                C.x = e;
            else
                C.y = e;
            pass(s, C, true);
        }
    }

    POLY_CLIP_CONTEXT &c_;
    Out &out_;
    Vertex last_{0, 0};
    bool haveLast_ = false;
};

template <typename Out>
void s_vClip(POLY_CLIP_CONTEXT &c, const SINT *v, SINT n, Out &&out) {
    Clipper<std::remove_reference_t<Out>> clipper(c, out);
    clipper.run(v, n);
}

void s_vSetBox(POLY_CLIP_CONTEXT &c, S32 l, S32 r, S32 t, S32 b) {
    c.nLeft = l;
    c.nRight = r;
    c.nTop = t;
    c.nBottom = b;
    c.vlResult.count = 0;
}

// Collects into the context's result list; counts every vertex, also those that do not fit.
struct Collect {
    POLY_CLIP_CONTEXT &c;
    S64 total = 0;
    void operator()(S32 x, S32 y) {
        if (total < U_POLY_MAX_RESULT) c.vlResult.point[total] = {x, y};
        ++total;
    }
};

} // namespace

ERRORCODE U_POLY_eClipSegment(GL_POLYFILL *pzzPolyFill, const SINT *pzzVertices, SINT izzNoVertices) {
    POLY_CLIP_CONTEXT c;
    const GL_BOUNDINGBOX &box = pzzPolyFill->polyctx.scrbox;
    s_vSetBox(c, box.xmin, box.xmax, box.ymax, box.ymin);
    Collect collect{c};
    s_vClip(c, pzzVertices, izzNoVertices, collect);
    if (collect.total < 2) return GR_SUCCESS;
    if (collect.total <= U_POLY_MAX_RESULT) {
        c.vlResult.count = static_cast<S32>(collect.total);
        return gr_PolyFillAddVertices(pzzPolyFill, &c.vlResult.point[0].x, c.vlResult.count);
    }

    // A long ring: hand it to the filler in pieces of the result list's size, each piece
    // starting on the last vertex of the one before, so that the filler receives exactly the
    // edges of the whole ring. The filler's edge limit is checked for the whole ring first, so
    // that a ring is added whole or not at all, as in a single call.
    if (pzzPolyFill->status == GL_POLYFILL_SKIP) return GR_SUCCESS;
    if (pzzPolyFill->gtblnoedges + collect.total > 65535) return GR_ERR_TOO_MANY_EDGES;
    ERRORCODE status = GR_SUCCESS;
    S32 count = 0;
    auto flush = [&]() {
        const ERRORCODE e = gr_PolyFillAddVertices(pzzPolyFill, &c.vlResult.point[0].x, count);
        if (GR_bIsSuccess(status)) status = e;
        c.vlResult.point[0] = c.vlResult.point[count - 1];
        count = 1;
    };
    auto chunked = [&](S32 x, S32 y) {
        if (count == U_POLY_MAX_RESULT) flush();
        c.vlResult.point[count++] = {x, y};
    };
    s_vClip(c, pzzVertices, izzNoVertices, chunked);
    if (count >= 2) flush();
    return status;
}

S32 U_POLY_nClip(S32 nLeft, S32 nRight, S32 nTop, S32 nBottom, SINT *pzzVertices, SINT izzNoVertices,
                 SINT izzCapacity) {
    if (izzCapacity < izzNoVertices) izzCapacity = izzNoVertices;
    POLY_CLIP_CONTEXT c;
    s_vSetBox(c, nLeft, nRight, nTop, nBottom);
    Collect collect{c};
    s_vClip(c, pzzVertices, izzNoVertices, collect);
    // The result goes over the caller's array: it must fit there.
    if (collect.total < 2 || collect.total > izzCapacity) return 0;
    const S32 n = static_cast<S32>(collect.total);
    if (n <= U_POLY_MAX_RESULT) {
        for (S32 i = 0; i < n; ++i) {
            pzzVertices[2 * i] = c.vlResult.point[i].x;
            pzzVertices[2 * i + 1] = c.vlResult.point[i].y;
        }
        return n;
    }
    // Longer than the result list: clip again into a buffer of the right size, since the
    // output may overtake the input it is read from.
    std::vector<SINT> result;
    result.reserve(2 * static_cast<size_t>(n));
    s_vSetBox(c, nLeft, nRight, nTop, nBottom);
    s_vClip(c, pzzVertices, izzNoVertices, [&result](S32 x, S32 y) {
        result.push_back(x);
        result.push_back(y);
    });
    for (size_t i = 0; i < result.size(); ++i) pzzVertices[i] = result[i];
    return n;
}
