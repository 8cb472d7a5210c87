// Polygon fill: edge table, even-odd scan conversion with holes and islands, clipping modes
// and the gathered box, cancelling, painting (solid and patterned) and the inverse mask.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "chart_canvas.h"
#include "charts/gr_pattern.h"
#include "charts/gr_polyfill.h"
#include "core/u_poly.h"

using chart_test::Canvas;

namespace {

// A fill work area with its mask, the size of a canvas.
struct Fill {
    std::unique_ptr<GL_POLYFILL> pf = std::make_unique<GL_POLYFILL>();
    std::vector<UINT32> mask, inverse;
    Canvas canvas;

    Fill(SINT w, SINT h) : canvas(w, h) {
        mask.assign(static_cast<size_t>((w + 31) / 32) * h, 0xDEADBEEFu);
        inverse.assign(mask.size(), 0);
        EXPECT_EQ(gr_PolyFillInit(pf.get(), w, h, mask.data()), GR_SUCCESS);
        pf->inversefillmask = nullptr;
    }
    bool bit(SINT col, SINT row) const {
        return (mask[static_cast<size_t>(row) * ((canvas.width() + 31) / 32) + col / 32] >> (col % 32)) & 1;
    }
    int bits() const {
        int n = 0;
        for (SINT r = 0; r < canvas.height(); ++r)
            for (SINT x = 0; x < canvas.width(); ++x) n += bit(x, r);
        return n;
    }
    ERRORCODE add(std::vector<SINT> ring) { return gr_PolyFillAddVertices(pf.get(), ring.data(), static_cast<SINT>(ring.size() / 2)); }
    // Square ring with corners (x0, y0) and (x1, y1), first vertex repeated.
    ERRORCODE square(SINT x0, SINT y0, SINT x1, SINT y1) { return add({x0, y0, x1, y0, x1, y1, x0, y1, x0, y0}); }
};

int s_cancelCalls = 0;
BOOL alwaysCancel() {
    ++s_cancelCalls;
    return 1;
}

} // namespace

TEST(GrPolyFill, SquareFillsColumnsAndRowsLeftOfAndBelowItsUpperEnds) {
    Fill f(100, 100);
    gr_PolyFillStart(f.pf.get(), nullptr, 1);
    EXPECT_EQ(f.square(10, 10, 20, 20), GR_SUCCESS);
    EXPECT_EQ(f.pf->gtblnoedges, 2); // the horizontal edges are left out
    EXPECT_EQ(gr_PolyFillProcess(f.pf.get(), nullptr), GR_SUCCESS);
    EXPECT_EQ(f.pf->gtblnoedges, 0);
    EXPECT_EQ(f.bits(), 100);
    for (SINT r = 100 - 21; r <= 100 - 12; ++r)
        for (SINT x = 10; x <= 19; ++x) EXPECT_TRUE(f.bit(x, r)) << x << "," << r;
    EXPECT_EQ(gr_PolyFillDraw(f.pf.get(), &f.canvas.gc, 5, nullptr), GR_SUCCESS);
    EXPECT_EQ(f.canvas.countNonZero(), 100);
    EXPECT_EQ(f.canvas.logical(10, 11), 5u);
    EXPECT_EQ(f.canvas.logical(19, 20), 5u);
    EXPECT_EQ(f.canvas.gc.colour, 0xFFFFu) << "the context colour is restored";
}

TEST(GrPolyFill, EvenOddRuleLeavesOverlapsAndHolesClearAndFillsIslands) {
    Fill f(100, 100);
    gr_PolyFillStart(f.pf.get(), nullptr, 1);
    f.square(10, 10, 40, 40);
    f.square(30, 30, 60, 60); // overlaps the first in a 10 x 10 square
    gr_PolyFillProcess(f.pf.get(), nullptr);
    EXPECT_EQ(f.bits(), 900 + 900 - 100 - 100);
    EXPECT_FALSE(f.bit(35, 99 - 35));

    Fill g(100, 100);
    gr_PolyFillStart(g.pf.get(), nullptr, 1);
    g.square(10, 10, 90, 90); // land
    g.square(20, 20, 80, 80); // lake
    g.square(40, 40, 60, 60); // island in the lake
    gr_PolyFillProcess(g.pf.get(), nullptr);
    EXPECT_EQ(g.bits(), 80 * 80 - 60 * 60 + 20 * 20);
    EXPECT_TRUE(g.bit(15, 50));
    EXPECT_FALSE(g.bit(30, 50));
    EXPECT_TRUE(g.bit(50, 50));
}

TEST(GrPolyFill, RingsSeparatedByEmptyRowsAreAllFilled) {
    // Islands stacked above each other: rows between them have no edge at all.
    Fill f(100, 100);
    gr_PolyFillStart(f.pf.get(), nullptr, 1);
    f.square(10, 60, 30, 80);
    f.add({50, 40, 70, 45, 60, 50, 50, 40}); // a triangle in between
    f.square(10, 10, 30, 30);
    EXPECT_EQ(gr_PolyFillProcess(f.pf.get(), nullptr), GR_SUCCESS);
    EXPECT_TRUE(f.bit(20, 99 - 70));
    EXPECT_TRUE(f.bit(58, 99 - 44));
    EXPECT_TRUE(f.bit(20, 99 - 20)) << "the lowest island is filled too";
    int lower = 0;
    for (SINT r = 99 - 30; r <= 99 - 11; ++r)
        for (SINT x = 0; x < 100; ++x) lower += f.bit(x, r);
    EXPECT_EQ(lower, 400);
}

TEST(GrPolyFill, VertexCountAndSkipRules) {
    Fill f(64, 64);
    gr_PolyFillStart(f.pf.get(), nullptr, 1);
    EXPECT_EQ(f.add({5, 5}), GR_SUCCESS);
    EXPECT_EQ(f.pf->gtblnoedges, 0);
    const GL_BOUNDINGBOX outside{100, 0, 120, 10};
    gr_PolyFillStart(f.pf.get(), &outside, 1);
    EXPECT_EQ(f.pf->status, GL_POLYFILL_SKIP);
    EXPECT_EQ(f.square(1, 1, 10, 10), GR_SUCCESS);
    EXPECT_EQ(f.pf->gtblnoedges, 0);
    EXPECT_EQ(gr_PolyFillDraw(f.pf.get(), &f.canvas.gc, 1, nullptr), GR_NOTICE_NOTHING_TO_FILL);
    EXPECT_EQ(gr_PolyFillProcess(f.pf.get(), nullptr), GR_NOTICE_NOTHING_TO_FILL);
    gr_PolyFillStart(f.pf.get(), nullptr, 1);
    EXPECT_EQ(gr_PolyFillDraw(f.pf.get(), &f.canvas.gc, 1, nullptr), GR_NOTICE_NOTHING_TO_FILL);
}

TEST(GrPolyFill, BoxChoosesTheClipMode) {
    Fill f(64, 48);
    struct Case {
        GL_BOUNDINGBOX box;
        GL_POLYFILL_STATUS status;
        GL_BOUNDINGBOX clip;
    };
    const Case cases[] = {
        {{10, 10, 20, 20}, GL_POLYFILL_NOCLIP, {10, 10, 20, 20}},
        {{-5, 10, 20, 60}, GL_POLYFILL_CLIPPED, {0, 10, 20, 47}},
        {{-20, 0, -1, 10}, GL_POLYFILL_SKIP, {-1, -1, -1, -1}},
        {{0, 48, 10, 50}, GL_POLYFILL_SKIP, {-1, -1, -1, -1}},
    };
    for (const Case &k : cases) {
        gr_PolyFillStart(f.pf.get(), &k.box, 1);
        EXPECT_EQ(f.pf->status, k.status);
        const GL_BOUNDINGBOX &c = f.pf->polyctx.clipbox;
        EXPECT_EQ(c.xmin, k.clip.xmin);
        EXPECT_EQ(c.ymin, k.clip.ymin);
        EXPECT_EQ(c.xmax, k.clip.xmax);
        EXPECT_EQ(c.ymax, k.clip.ymax);
    }
    EXPECT_EQ(gr_PolyFillInit(f.pf.get(), 0, 10, f.mask.data()), GR_NOTICE_NOTHING_TO_FILL);
}

TEST(GrPolyFill, EdgeTableLimit) {
    Fill f(64, 64);
    gr_PolyFillStart(f.pf.get(), nullptr, 1);
    std::vector<SINT> zigzag;
    for (int i = 0; i < 65536; ++i) {
        zigzag.push_back(i % 50);
        zigzag.push_back(i % 2 ? 30 : 10);
    }
    EXPECT_EQ(gr_PolyFillAddVertices(f.pf.get(), zigzag.data(), 65536), GR_ERR_TOO_MANY_EDGES);
    EXPECT_EQ(f.pf->gtblnoedges, 0);
    EXPECT_EQ(gr_PolyFillAddVertices(f.pf.get(), zigzag.data(), 65535), GR_SUCCESS);
    EXPECT_EQ(f.pf->gtblnoedges, 65534);
    EXPECT_EQ(f.add({1, 1, 2, 5}), GR_ERR_TOO_MANY_EDGES);
    EXPECT_EQ(gr_PolyFillProcess(f.pf.get(), nullptr), GR_SUCCESS);
}

TEST(GrPolyFill, GatheredBoxCoversWhatWasSetAndRightBorderColumnStaysClear) {
    Fill f(100, 50);
    gr_PolyFillStart(f.pf.get(), nullptr, 1);
    f.square(60, 10, 150, 30); // crosses the right border
    gr_PolyFillProcess(f.pf.get(), nullptr);
    int maxCol = -1;
    for (SINT r = 0; r < 50; ++r)
        for (SINT x = 0; x < 100; ++x)
            if (f.bit(x, r)) maxCol = std::max<int>(maxCol, x);
    EXPECT_EQ(maxCol, 98);
    const GL_BOUNDINGBOX &cb = f.pf->polyctx.clipbox;
    EXPECT_EQ(cb.xmin, 60);
    // The box grows by the clipped end of each span (one past its last column) and by every
    // row scanned, the row where the edges end included: it covers the set bits with at most
    // one column and row to spare.
    EXPECT_EQ(cb.xmax, 99);
    EXPECT_EQ(cb.ymin, 49 - 30);
    EXPECT_EQ(cb.ymax, 49 - 10);
    // The next start clears exactly that box.
    gr_PolyFillStart(f.pf.get(), nullptr, 1);
    EXPECT_EQ(f.bits(), 0);
}

TEST(GrPolyFill, CancelStopsProcessingAndPainting) {
    Fill f(64, 64);
    gr_PolyFillStart(f.pf.get(), nullptr, 1);
    f.square(10, 10, 40, 40);
    s_cancelCalls = 0;
    EXPECT_EQ(gr_PolyFillProcess(f.pf.get(), alwaysCancel), GR_ERR_CANCELLED);
    EXPECT_EQ(s_cancelCalls, 1);
    EXPECT_EQ(f.bits(), 30) << "only the first row was scanned";

    gr_PolyFillStart(f.pf.get(), nullptr, 1);
    for (int i = 0; i < 13; ++i) f.square(2 + 4 * i, 2, 4 + 4 * i, 60); // 26 edges
    std::vector<SINT> ring;
    for (int i = 0; i <= 40; ++i) {
        ring.push_back(i);
        ring.push_back(i % 2 ? 20 : 5);
    }
    f.add(ring); // 40 more: 66 edges in all
    s_cancelCalls = 0;
    EXPECT_EQ(gr_PolyFillProcess(f.pf.get(), alwaysCancel), GR_ERR_CANCELLED);
    EXPECT_EQ(f.bits(), 0) << "stopped while sorting";

    Fill g(64, 64);
    gr_PolyFillStart(g.pf.get(), nullptr, 1);
    g.square(0, 0, 64, 64);
    gr_PolyFillProcess(g.pf.get(), nullptr);
    s_cancelCalls = 0;
    EXPECT_EQ(gr_PolyFillDraw(g.pf.get(), &g.canvas.gc, 9, alwaysCancel), GR_ERR_CANCELLED);
    EXPECT_EQ(s_cancelCalls, 1) << "polled after 64 mask words";
    EXPECT_EQ(g.canvas.gc.colour, 9u) << "left at the fill colour";
    EXPECT_EQ(g.canvas.countNonZero(), 32 * 63);
}

TEST(GrPolyFill, PaintingStaysInsideTheClipRectangle) {
    // Runs are painted only inside the context's clip rectangle, also where the mask words
    // reach beyond it.
    Fill f(100, 40);
    gr_SetClipArea(&f.canvas.gc, 37, 5, 20, 10);
    gr_PolyFillStart(f.pf.get(), nullptr, 1);
    f.square(0, 0, 100, 40);
    gr_PolyFillProcess(f.pf.get(), nullptr);
    gr_SetPatternStatus(&f.canvas.gc, 0);
    EXPECT_EQ(gr_PolyFillDraw(f.pf.get(), &f.canvas.gc, 3, nullptr), GR_SUCCESS);
    EXPECT_EQ(f.canvas.countNonZero(), 20 * 10);
    for (SINT y = 0; y < 40; ++y)
        for (SINT x = 0; x < 100; ++x)
            EXPECT_EQ(f.canvas.logical(x, y) != 0, x >= 37 && x <= 56 && y >= 5 && y <= 14) << x << "," << y;
}

TEST(GrPolyFill, InverseMaskPaintsWhatNoFeatureFilled) {
    // A buffer exactly as wide as the picture: unfilled bits past the last column must not
    // be painted into the next row or past the buffer.
    Fill f(70, 30);
    f.pf->inversefillmask = f.inverse.data();
    gr_PolyFillClearInverseMask(f.pf.get());
    Canvas filled(70, 30);
    gr_PolyFillStart(f.pf.get(), nullptr, 1);
    f.square(5, 5, 30, 25);
    gr_PolyFillProcess(f.pf.get(), nullptr);
    gr_PolyFillDraw(f.pf.get(), &filled.gc, 2, nullptr);
    gr_PolyFillAddToInverseMask(f.pf.get());
    gr_PolyFillStart(f.pf.get(), nullptr, 1);
    f.add({20, 0, 69, 0, 50, 29, 20, 0});
    gr_PolyFillProcess(f.pf.get(), nullptr);
    gr_PolyFillDraw(f.pf.get(), &filled.gc, 2, nullptr);
    gr_PolyFillAddToInverseMask(f.pf.get());

    EXPECT_EQ(gr_PolyFillDrawInverseMask(f.pf.get(), &f.canvas.gc, 4, nullptr), GR_SUCCESS);
    for (SINT r = 0; r < 30; ++r)
        for (SINT x = 0; x < 70; ++x)
            EXPECT_NE(filled.at(x, r) != 0, f.canvas.at(x, r) != 0) << x << "," << r;
}

TEST(GrPolyFill, WrongBoxCannotWriteOutsideTheMask) {
    // The caller promises the polygon lies inside its box; vertices that break the promise
    // still stay inside the mask.
    Fill f(40, 20);
    const GL_BOUNDINGBOX box{5, 5, 10, 10};
    gr_PolyFillStart(f.pf.get(), &box, 1);
    ASSERT_EQ(f.pf->status, GL_POLYFILL_NOCLIP);
    f.square(-100, -50, 300, 200);
    EXPECT_EQ(gr_PolyFillProcess(f.pf.get(), nullptr), GR_SUCCESS);
    EXPECT_EQ(gr_PolyFillDraw(f.pf.get(), &f.canvas.gc, 1, nullptr), GR_SUCCESS);
    EXPECT_EQ(f.canvas.countNonZero(), 6 * 32) << "painted inside the box, whole mask words";
}

TEST(GrPolyFill, ChartSceneGolden) {
    static const UCHAR hatch[8] = {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88};
    gr_InitPattern(hatch, 4, 8, 8, 8);
    Fill f(64, 48);
    f.pf->inversefillmask = f.inverse.data();
    gr_PolyFillClearInverseMask(f.pf.get());
    GR_CONTEXT &gc = f.canvas.gc;
    // Land with a lake and an island in it, then a hatched restricted area over the water,
    // each ring clipped to the fill area first.
    gr_PolyFillStart(f.pf.get(), nullptr, 1);
    const SINT land[] = {2, 2, 40, -6, 58, 20, 44, 46, 6, 40, 2, 2};
    const SINT lake[] = {14, 12, 34, 10, 40, 24, 26, 36, 12, 30, 14, 12};
    const SINT island[] = {22, 18, 30, 20, 26, 28, 22, 18};
    U_POLY_eClipSegment(f.pf.get(), land, 6);
    U_POLY_eClipSegment(f.pf.get(), lake, 6);
    U_POLY_eClipSegment(f.pf.get(), island, 4);
    gr_PolyFillProcess(f.pf.get(), nullptr);
    gr_PolyFillDraw(f.pf.get(), &gc, 5, nullptr);
    gr_PolyFillAddToInverseMask(f.pf.get());
    gr_PolyFillStart(f.pf.get(), nullptr, 1);
    const SINT area[] = {30, 30, 80, 40, 60, 60, 30, 30};
    U_POLY_eClipSegment(f.pf.get(), area, 4);
    gr_PolyFillProcess(f.pf.get(), nullptr);
    gr_SetPatternType(&gc, 4);
    gr_SetPatternStatus(&gc, 1);
    gr_PolyFillDraw(f.pf.get(), &gc, 7, nullptr);
    gr_SetPatternStatus(&gc, 0);
    gr_PolyFillAddToInverseMask(f.pf.get());
    gr_PolyFillDrawInverseMask(f.pf.get(), &gc, 1, nullptr);
    chart_test::expectGolden("polyfill_scene", f.canvas.ascii());
}
