// Polygon fill: edge table, even-odd scan conversion into a 1-bit mask, painting of the mask
// as horizontal runs, and the inverse mask of pixels that no feature has filled.
#include "charts/gr_polyfill.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "charts/gr_line.h"
#include "charts/gr_pattern.h"

namespace {

constexpr SINT kMaxEdgesInTable = 65535;

inline UINT32 *s_pRow(VSCREENPTR mask, const GL_POLYFILLCTX *ctx, SINT row) {
    return mask + static_cast<ptrdiff_t>(row) * ctx->scrdim.rowsize;
}

bool s_bBoxIsNone(const GL_BOUNDINGBOX &b) { return b.xmin == -1 && b.ymin == -1 && b.xmax == -1 && b.ymax == -1; }

// Calls fn(rowPointer, firstWord, lastWord) for the rows and words of a box, limited to the mask.
template <typename Fn>
void s_vForBoxWords(VSCREENPTR mask, const GL_POLYFILLCTX *ctx, const GL_BOUNDINGBOX &b, Fn &&fn) {
    const SINT y0 = std::max(b.ymin, ctx->scrbox.ymin), y1 = std::min(b.ymax, ctx->scrbox.ymax);
    const SINT x0 = std::max(b.xmin, ctx->scrbox.xmin), x1 = std::min(b.xmax, ctx->scrbox.xmax);
    if (x0 > x1) return;
    for (SINT r = y0; r <= y1; ++r) fn(s_pRow(mask, ctx, r), x0 >> 5, x1 >> 5);
}

// Toggles columns a..b-1 of one mask row.
void s_vToggle(UINT32 *row, SINT a, SINT b) {
    if (a >= b) return;
    const SINT wa = a >> 5, wb = (b - 1) >> 5;
    const UINT32 first = 0xFFFFFFFFu << (a & 31);
    const UINT32 last = 0xFFFFFFFFu >> (31 - ((b - 1) & 31));
    if (wa == wb) {
        row[wa] ^= first & last;
        return;
    }
    row[wa] ^= first;
    for (SINT w = wa + 1; w < wb; ++w) row[w] = ~row[w];
    row[wb] ^= last;
}

inline SINT s_nColumn(SINT x) { return static_cast<SINT>((int64_t{x} + 512) / 1024); }

// Moves edge j of the table to slot i.
inline void s_vMoveEdge(GL_EDGESTABLE *et, SINT i, SINT j) {
    et->ymin[i] = et->ymin[j];
    et->ymax[i] = et->ymax[j];
    et->xval[i] = et->xval[j];
    et->invslope[i] = et->invslope[j];
}

inline void s_vSwapEdges(GL_EDGESTABLE *et, SINT i, SINT j) {
    std::swap(et->ymin[i], et->ymin[j]);
    std::swap(et->ymax[i], et->ymax[j]);
    std::swap(et->xval[i], et->xval[j]);
    std::swap(et->invslope[i], et->invslope[j]);
}

void s_vSiftDown(SINT *keys, GL_EDGESTABLE *et, SINT root, SINT count) {
    for (;;) {
        SINT child = 2 * root + 1;
        if (child >= count) return;
        if (child + 1 < count && keys[child + 1] > keys[child]) ++child;
        if (keys[root] >= keys[child]) return;
        s_vSwapEdges(et, root, child);
        root = child;
    }
}

// Heap sort of the first count edges on the keys, ascending. Polls the cancel callback every
// 64 extraction steps; FALSE when it asked to stop.
bool s_bHeapSort(SINT *keys, GL_EDGESTABLE *et, SINT count, GL_CANCEL_CALLBACK cancel) {
    gr_MakeHeap(keys, et, count);
    SINT steps = 0;
    for (SINT end = count - 1; end > 0; --end) {
        s_vSwapEdges(et, 0, end);
        s_vSiftDown(keys, et, 0, end);
        if (++steps % 64 == 0 && cancel != nullptr && cancel()) return false;
    }
    return true;
}

// Sorts the active edges on x. They are mostly in order from one row to the next, so an
// insertion sort does it in about linear time; when edges cross in numbers it hands over to
// the heap sort.
void s_vSortActive(GL_EDGESTABLE *et, SINT count) {
    int64_t budget = 8 * int64_t{count} + 64;
    for (SINT i = 1; i < count; ++i) {
        if (et->xval[i - 1] <= et->xval[i]) continue;
        const SINT ymin = et->ymin[i], ymax = et->ymax[i], x = et->xval[i], slope = et->invslope[i];
        SINT j = i;
        for (; j > 0 && et->xval[j - 1] > x; --j) s_vMoveEdge(et, j, j - 1);
        et->ymin[j] = ymin;
        et->ymax[j] = ymax;
        et->xval[j] = x;
        et->invslope[j] = slope;
        budget -= i - j;
        if (budget < 0) {
            s_bHeapSort(et->xval, et, count, nullptr);
            return;
        }
    }
}

// The pair loop shared by the clipped scans; widen(a, b) is told every pair not skipped.
template <typename Widen>
bool s_bScanClipped(const SINT *xs, SINT n, SINT row, GL_POLYFILLCTX *ctx, Widen &&widen) {
    const GL_BOUNDINGBOX &s = ctx->scrbox;
    if (row < s.ymin || row > s.ymax) return false;
    UINT32 *line = s_pRow(ctx->vsptr, ctx, row);
    for (SINT i = 0; i + 1 < n; i += 2) {
        SINT a = s_nColumn(xs[i]), b = s_nColumn(xs[i + 1]);
        if (a > s.xmax || b < s.xmin) continue;
        a = std::max(a, s.xmin);
        b = std::min(b, s.xmax);
        widen(a, b);
        s_vToggle(line, a, b);
    }
    return true;
}

// Paints the set bits of a mask in the rows and columns of a box as horizontal runs, in the
// fill colour, solid or with the area pattern. Runs are limited to the context's clip
// rectangle so that no pixel outside it (or outside the buffer) is ever written.
ERRORCODE s_ePaint(const GL_POLYFILLCTX *ctx, VSCREENPTR mask, const GL_BOUNDINGBOX &box, GR_CONTEXT *gc,
                   UINT32 colour, GL_CANCEL_CALLBACK cancel) {
    const SINT cx0 = std::max(gc->cliporig.px, ctx->scrbox.xmin), cx1 = std::min(gc->cliplim.px, ctx->scrbox.xmax);
    const SINT x0 = std::max(box.xmin, cx0), x1 = std::min(box.xmax, cx1);
    const SINT y0 = std::max({box.ymin, gc->cliporig.py, ctx->scrbox.ymin});
    const SINT y1 = std::min({box.ymax, gc->cliplim.py, ctx->scrbox.ymax});
    const GL_COLOUR saved = gc->colour;
    gr_SetColor(gc, colour);
    const bool patterned = gc->ptrnattrib.status != 0;
    auto paintRun = [&](SINT row, int64_t from, int64_t to) { // columns from..to-1
        from = std::max<int64_t>(from, cx0);
        to = std::min<int64_t>(to, int64_t{cx1} + 1);
        if (from >= to) return;
        const SINT n = static_cast<SINT>(to - from);
        if (patterned)
            gf_HorLineWithPattern(gc, static_cast<SINT>(from), row, n);
        else
            gf_HorLine(gc, static_cast<SINT>(from), row, n);
    };
    if (x0 <= x1) {
        const SINT w0 = x0 >> 5, w1 = x1 >> 5;
        SINT words = 0;
        for (SINT row = y0; row <= y1; ++row) {
            const UINT32 *line = s_pRow(mask, ctx, row);
            int64_t start = -1;
            for (SINT w = w0; w <= w1; ++w) {
                const UINT32 bits = line[w];
                const int64_t base = int64_t{w} * 32;
                if (bits == 0xFFFFFFFFu) {
                    if (start < 0) start = base;
                } else if (bits == 0) {
                    if (start >= 0) paintRun(row, start, base);
                    start = -1;
                } else {
                    for (int b = 0; b < 32; ++b) {
                        if ((bits >> b) & 1) {
                            if (start < 0) start = base + b;
                        } else if (start >= 0) {
                            paintRun(row, start, base + b);
                            start = -1;
                        }
                    }
                }
                if (++words % 64 == 0 && cancel != nullptr && cancel()) return GR_ERR_CANCELLED;
            }
            if (start >= 0) paintRun(row, start, (int64_t{w1} + 1) * 32);
        }
    }
    gc->colour = saved;
    return GR_SUCCESS;
}

} // namespace

void gr_MakeHeap(SINT *keys, GL_EDGESTABLE *et, SINT count) {
    for (SINT i = count / 2 - 1; i >= 0; --i) s_vSiftDown(keys, et, i, count);
}

ERRORCODE gr_PolyFillInit(GL_POLYFILL *pf, SINT width, SINT height, VSCREENPTR mask) {
    GL_POLYFILLCTX &c = pf->polyctx;
    c.vsptr = mask;
    c.npix = 32;
    c.pixdim = {width, height};
    c.scrbox = {0, 0, width - 1, height - 1};
    c.scrdim = {width > 0 ? (width + 31) / 32 : 0, height > 0 ? height : 0};
    c.nbytes = static_cast<UINT32>(c.scrdim.rowsize) * static_cast<UINT32>(c.scrdim.nrows) * 4u;
    pf->gtblnoedges = pf->gtblfirstentry = pf->atblnoedges = 0;
    pf->status = GL_POLYFILL_SKIP;
    if (width > 0 && height > 0) {
        std::memset(mask, 0, c.nbytes);
        c.clipbox = {-1, -1, -1, -1};
        return GR_SUCCESS;
    }
    c.clipbox = c.scrbox;
    return GR_NOTICE_NOTHING_TO_FILL;
}

ERRORCODE gr_PolyFillStart(GL_POLYFILL *pf, const GL_BOUNDINGBOX *box, SINT clearmode) {
    GL_POLYFILLCTX &c = pf->polyctx;
    if (clearmode == 1) {
        if (!s_bBoxIsNone(c.clipbox))
            s_vForBoxWords(c.vsptr, &c, c.clipbox, [](UINT32 *row, SINT w0, SINT w1) {
                std::memset(row + w0, 0, static_cast<size_t>(w1 - w0 + 1) * sizeof(UINT32));
            });
        c.clipbox = {-1, -1, -1, -1};
    }
    pf->gtblnoedges = pf->gtblfirstentry = pf->atblnoedges = 0;
    const GL_BOUNDINGBOX &s = c.scrbox;
    if (box == nullptr) {
        pf->status = GL_POLYFILL_USECLIP;
        c.clipbox = {s.xmax, s.ymax, s.xmin, s.ymin}; // inverted, grown while scanning
        return GR_SUCCESS;
    }
    const GL_BOUNDINGBOX &b = *box;
    if ((b.xmin < s.xmin && b.xmax < s.xmin) || (b.xmin > s.xmax && b.xmax > s.xmax) ||
        (b.ymin < s.ymin && b.ymax < s.ymin) || (b.ymin > s.ymax && b.ymax > s.ymax)) {
        pf->status = GL_POLYFILL_SKIP;
        c.clipbox = {-1, -1, -1, -1};
    } else if (b.xmin >= s.xmin && b.xmax <= s.xmax && b.ymin >= s.ymin && b.ymax <= s.ymax) {
        pf->status = GL_POLYFILL_NOCLIP;
        c.clipbox = b;
    } else {
        pf->status = GL_POLYFILL_CLIPPED;
        c.clipbox = {std::max(b.xmin, s.xmin), std::max(b.ymin, s.ymin), std::min(b.xmax, s.xmax), std::min(b.ymax, s.ymax)};
    }
    return GR_SUCCESS;
}

ERRORCODE gr_PolyFillAddVertices(GL_POLYFILL *pf, const SINT *vertices, SINT count) {
    if (count < 2 || pf->status == GL_POLYFILL_SKIP) return GR_SUCCESS;
    if (int64_t{pf->gtblnoedges} + count > kMaxEdgesInTable) return GR_ERR_TOO_MANY_EDGES;
    GL_EDGESTABLE &et = pf->edgestable;
    const int64_t h1 = int64_t{pf->polyctx.pixdim.ph} - 1;
    for (SINT i = 0; i + 1 < count; ++i) {
        const int64_t xp = vertices[2 * i], rp = h1 - vertices[2 * i + 1];
        const int64_t xq = vertices[2 * i + 2], rq = h1 - vertices[2 * i + 3];
        if (rp == rq) continue;
        const bool pTop = rp < rq;
        const int64_t xt = pTop ? xp : xq, rt = pTop ? rp : rq, xb = pTop ? xq : xp, rb = pTop ? rq : rp;
        const SINT e = pf->gtblnoedges++;
        et.ymin[e] = gf_sSat(rt);
        et.ymax[e] = gf_sSat(rb);
        et.xval[e] = gf_sSat(xt * 1024);
        et.invslope[e] = gf_sSat((xb - xt) * 1024 / (rb - rt));
    }
    return GR_SUCCESS;
}

void gr_ScanLine(const SINT *xs, SINT n, SINT row, GL_POLYFILLCTX *ctx) {
    // The caller's box promised that no span leaves the fill area; rows and columns are still
    // kept inside the mask so that a wrong box cannot write outside it.
    if (row < 0 || row >= ctx->pixdim.ph) return;
    UINT32 *line = s_pRow(ctx->vsptr, ctx, row);
    for (SINT i = 0; i + 1 < n; i += 2) {
        const SINT a = std::max<SINT>(s_nColumn(xs[i]), 0);
        const SINT b = std::min<SINT>(s_nColumn(xs[i + 1]), ctx->pixdim.pw);
        s_vToggle(line, a, b);
    }
}

void gr_ScanAndClipLine(const SINT *xs, SINT n, SINT row, GL_POLYFILLCTX *ctx) {
    s_bScanClipped(xs, n, row, ctx, [](SINT, SINT) {});
}

void gr_ScanLineAndBuildClipBox(const SINT *xs, SINT n, SINT row, GL_POLYFILLCTX *ctx) {
    GL_BOUNDINGBOX &cb = ctx->clipbox;
    if (s_bScanClipped(xs, n, row, ctx, [&cb](SINT a, SINT b) {
            cb.xmin = std::min(cb.xmin, a);
            cb.xmax = std::max(cb.xmax, b);
        })) {
        cb.ymin = std::min(cb.ymin, row);
        cb.ymax = std::max(cb.ymax, row);
    }
}

ERRORCODE gr_PolyFillProcess(GL_POLYFILL *pf, GL_CANCEL_CALLBACK cancel) {
    GL_EDGESTABLE &et = pf->edgestable;
    GL_POLYFILLCTX &ctx = pf->polyctx;
    auto finish = [pf](ERRORCODE e) {
        pf->gtblnoedges = pf->gtblfirstentry = pf->atblnoedges = 0;
        return e;
    };
    const SINT total = pf->gtblnoedges;
    if (total == 0) return finish(GR_NOTICE_NOTHING_TO_FILL);
    if (!s_bHeapSort(et.ymin, &et, total, cancel)) return finish(GR_ERR_CANCELLED);

    void (*scan)(const SINT *, SINT, SINT, GL_POLYFILLCTX *) = gr_ScanLine;
    if (pf->status == GL_POLYFILL_CLIPPED) scan = gr_ScanAndClipLine;
    if (pf->status == GL_POLYFILL_USECLIP) scan = gr_ScanLineAndBuildClipBox;

    SINT &first = pf->gtblfirstentry;
    SINT &active = pf->atblnoedges;
    first = 0;
    active = 0;
    int64_t k = et.ymin[0];
    for (;;) {
        while (first < total && et.ymin[first] == k) s_vMoveEdge(&et, active++, first++);
        SINT kept = 0;
        for (SINT i = 0; i < active; ++i)
            if (et.ymax[i] != k) s_vMoveEdge(&et, kept++, i);
        active = kept;
        s_vSortActive(&et, active);
        if (k >= ctx.scrbox.ymin && k <= ctx.scrbox.ymax) scan(et.xval, active, static_cast<SINT>(k), &ctx);
        for (SINT i = 0; i < active; ++i) et.xval[i] = gf_sSat(int64_t{et.xval[i]} + et.invslope[i]);
        if (cancel != nullptr && cancel()) return finish(GR_ERR_CANCELLED);
        if (active == 0) {
            // Rings of one feature may lie in parts separated by rows without any edge
            // (islands above each other): go on with the next edge still waiting.
            if (first >= total) break;
            k = et.ymin[first];
            continue;
        }
        ++k;
        if (k > ctx.scrbox.ymax) break; // nothing further down can reach the mask
        if (k < ctx.scrbox.ymin) {
            // Rows above the mask change nothing but x: skip to the first row where an edge
            // starts or ends or the mask begins.
            int64_t target = ctx.scrbox.ymin;
            if (first < total) target = std::min<int64_t>(target, et.ymin[first]);
            for (SINT i = 0; i < active; ++i) target = std::min<int64_t>(target, et.ymax[i]);
            if (target > k) {
                for (SINT i = 0; i < active; ++i) {
                    const __int128 x = static_cast<__int128>(target - k) * et.invslope[i] + et.xval[i];
                    et.xval[i] = x > INT32_MAX ? INT32_MAX : (x < INT32_MIN ? INT32_MIN : static_cast<SINT>(x));
                }
                k = target;
            }
        }
    }
    return finish(GR_SUCCESS);
}

ERRORCODE gr_PolyFillDraw(GL_POLYFILL *pf, GR_CONTEXT *gc, UINT32 colour, GL_CANCEL_CALLBACK cancel) {
    const GL_BOUNDINGBOX &cb = pf->polyctx.clipbox;
    if (pf->status == GL_POLYFILL_SKIP) return GR_NOTICE_NOTHING_TO_FILL;
    if (pf->status == GL_POLYFILL_USECLIP && (cb.xmin > cb.xmax || cb.ymin > cb.ymax)) return GR_NOTICE_NOTHING_TO_FILL;
    return s_ePaint(&pf->polyctx, pf->polyctx.vsptr, cb, gc, colour, cancel);
}

ERRORCODE gr_PolyFillClearInverseMask(GL_POLYFILL *pf) {
    if (pf->inversefillmask != nullptr)
        s_vForBoxWords(pf->inversefillmask, &pf->polyctx, pf->polyctx.scrbox, [](UINT32 *row, SINT w0, SINT w1) {
            std::fill(row + w0, row + w1 + 1, 0xFFFFFFFFu);
        });
    return GR_SUCCESS;
}

ERRORCODE gr_PolyFillAddToInverseMask(GL_POLYFILL *pf) {
    GL_POLYFILLCTX &c = pf->polyctx;
    if (pf->inversefillmask == nullptr || s_bBoxIsNone(c.clipbox)) return GR_SUCCESS;
    const GL_BOUNDINGBOX &b = c.clipbox;
    const SINT y0 = std::max(b.ymin, c.scrbox.ymin), y1 = std::min(b.ymax, c.scrbox.ymax);
    const SINT x0 = std::max(b.xmin, c.scrbox.xmin), x1 = std::min(b.xmax, c.scrbox.xmax);
    if (x0 > x1) return GR_SUCCESS;
    for (SINT r = y0; r <= y1; ++r) {
        UINT32 *inv = s_pRow(pf->inversefillmask, &c, r);
        const UINT32 *set = s_pRow(c.vsptr, &c, r);
        for (SINT w = x0 >> 5; w <= x1 >> 5; ++w) inv[w] &= ~set[w];
    }
    return GR_SUCCESS;
}

ERRORCODE gr_PolyFillDrawInverseMask(GL_POLYFILL *pf, GR_CONTEXT *gc, UINT32 colour, GL_CANCEL_CALLBACK cancel) {
    if (pf->inversefillmask == nullptr) return GR_SUCCESS;
    return s_ePaint(&pf->polyctx, pf->inversefillmask, pf->polyctx.scrbox, gc, colour, cancel);
}
