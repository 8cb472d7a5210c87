// Polygon clipping: the streaming clipper's output for rings inside, across and outside the
// rectangle, the hand-over to the polygon filler, and rings longer than the result list.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "charts/gr_polyfill.h"
#include "core/u_poly.h"

namespace {

using Ring = std::vector<SINT>;

// Clips in place against 0..10 x 0..10 in an array with room to spare; the result, or empty
// when nothing remains.
Ring clip10(Ring ring) {
    const SINT count = static_cast<SINT>(ring.size() / 2);
    ring.resize(ring.size() + 32);
    const S32 n = U_POLY_nClip(0, 10, 10, 0, ring.data(), count, count + 16);
    ring.resize(2 * static_cast<size_t>(n));
    return ring;
}

struct Fill {
    std::unique_ptr<GL_POLYFILL> pf = std::make_unique<GL_POLYFILL>();
    std::vector<UINT32> mask;
    SINT w, h;
    Fill(SINT width, SINT height) : mask(static_cast<size_t>((width + 31) / 32) * height), w(width), h(height) {
        gr_PolyFillInit(pf.get(), w, h, mask.data());
        gr_PolyFillStart(pf.get(), nullptr, 1);
    }
    int bits() const {
        int n = 0;
        for (UINT32 v : mask) n += __builtin_popcount(v);
        return n;
    }
};

// A closed ring of n points around (cx, cy), alternating between two radii.
Ring star(int n, double cx, double cy, double r1, double r2) {
    Ring ring;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n, r = i % 2 ? r2 : r1;
        ring.push_back(static_cast<SINT>(std::lround(cx + r * std::cos(a))));
        ring.push_back(static_cast<SINT>(std::lround(cy + r * std::sin(a))));
    }
    ring.push_back(ring[0]);
    ring.push_back(ring[1]);
    return ring;
}

} // namespace

TEST(UPoly, ClipsRingsAgainstTheInclusiveRectangle) {
    struct Case {
        const char *what;
        Ring in, out;
    };
    const Case cases[] = {
        {"inside, duplicates dropped", {1, 1, 5, 1, 5, 5, 5, 5, 1, 1}, {1, 1, 5, 1, 5, 5, 1, 1}},
        {"across the right edge", {5, 2, 15, 2, 15, 8, 5, 8, 5, 2}, {5, 2, 10, 2, 10, 8, 5, 8, 5, 2}},
        {"vertex on the top edge", {2, 2, 6, 10, 8, 2, 2, 2}, {2, 2, 6, 10, 8, 2, 2, 2}},
        {"starting outside", {-5, 5, 5, 5, 5, 8, -5, 5}, {0, 5, 5, 5, 5, 8, 0, 6, 0, 5}},
        {"wholly right", {12, 2, 15, 2, 15, 8, 12, 8, 12, 2}, {}},
        {"wholly left", {-5, 2, -3, 8, -5, 2}, {}},
        {"one vertex", {3, 3}, {}},
    };
    for (const Case &k : cases) EXPECT_EQ(clip10(k.in), k.out) << k.what;
}

TEST(UPoly, OutsideRingsCollapseOntoTheBoundaryNeverBeyondIt) {
    // A ring around the rectangle's corner, outside it: whatever remains lies on the boundary.
    Ring ring = {-5, 12, 20, 30, 15, -8, -5, 12};
    Ring out = clip10(ring);
    for (size_t i = 0; i < out.size(); i += 2) {
        EXPECT_GE(out[i], 0);
        EXPECT_LE(out[i], 10);
        EXPECT_GE(out[i + 1], 0);
        EXPECT_LE(out[i + 1], 10);
    }
    // The whole plane: the rectangle itself, from any corner of the S32 range.
    Ring all = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MIN};
    EXPECT_EQ(clip10(all), (Ring{0, 0, 10, 0, 10, 10, 0, 10, 0, 0}));
}

TEST(UPoly, ResultThatWouldNotFitTheCallersArrayLeavesItUntouched) {
    // A diamond through the rectangle's corners: the rectangle remains, six vertices.
    Ring ring = {-5, 5, 5, -5, 15, 5, 5, 15, -5, 5};
    const Ring before = ring;
    EXPECT_EQ(U_POLY_nClip(0, 10, 10, 0, ring.data(), 5), 0);
    EXPECT_EQ(ring, before);
    ring.resize(40);
    EXPECT_EQ(U_POLY_nClip(0, 10, 10, 0, ring.data(), 5, 20), 6);
    EXPECT_EQ(Ring(ring.begin(), ring.begin() + 12), (Ring{0, 5, 0, 0, 10, 0, 10, 10, 0, 10, 0, 5}));
}

TEST(UPoly, ClipSegmentAddsTheClippedRingAndPassesTheFillerStatusBack) {
    Fill f(100, 100);
    const Ring square = {-50, 20, 50, 20, 50, 60, -50, 60, -50, 20};
    EXPECT_EQ(U_POLY_eClipSegment(f.pf.get(), square.data(), 5), GR_SUCCESS);
    EXPECT_EQ(f.pf->gtblnoedges, 2);
    gr_PolyFillProcess(f.pf.get(), nullptr);
    EXPECT_EQ(f.bits(), 50 * 40);

    Fill g(100, 100);
    const Ring outside = {200, 20, 300, 20, 300, 60, 200, 20};
    EXPECT_EQ(U_POLY_eClipSegment(g.pf.get(), outside.data(), 4), GR_SUCCESS);
    EXPECT_EQ(g.pf->gtblnoedges, 0);

    Ring zigzag;
    for (int i = 0; i < 65535; ++i) {
        zigzag.push_back(i % 90);
        zigzag.push_back(i % 2 ? 80 : 10);
    }
    ASSERT_EQ(gr_PolyFillAddVertices(g.pf.get(), zigzag.data(), 65535), GR_SUCCESS);
    EXPECT_EQ(U_POLY_eClipSegment(g.pf.get(), square.data(), 5), GR_ERR_TOO_MANY_EDGES);
    EXPECT_EQ(g.pf->gtblnoedges, 65534);
}

TEST(UPoly, RingsLongerThanTheResultListAreClippedWhole) {
    // 400 vertices, nearly all inside: the clipped ring keeps more than 128 of them.
    const Ring ring = star(400, 60, 50, 45, 40);
    Ring clipped = ring;
    const S32 n = U_POLY_nClip(0, 99, 99, 0, clipped.data(), static_cast<SINT>(ring.size() / 2));
    ASSERT_GT(n, U_POLY_MAX_RESULT);
    for (S32 i = 0; i < n; ++i) {
        EXPECT_LE(clipped[2 * i], 99);
        EXPECT_GE(clipped[2 * i], 0);
    }
    Fill whole(100, 100), pieces(100, 100);
    ASSERT_EQ(gr_PolyFillAddVertices(whole.pf.get(), clipped.data(), n), GR_SUCCESS);
    ASSERT_EQ(U_POLY_eClipSegment(pieces.pf.get(), ring.data(), static_cast<SINT>(ring.size() / 2)), GR_SUCCESS);
    EXPECT_EQ(pieces.pf->gtblnoedges, whole.pf->gtblnoedges);
    gr_PolyFillProcess(whole.pf.get(), nullptr);
    gr_PolyFillProcess(pieces.pf.get(), nullptr);
    EXPECT_EQ(pieces.mask, whole.mask);
    EXPECT_GT(whole.bits(), 4000);

    // A star whose spikes leave the rectangle: the clipped outline is longer than the ring.
    const Ring spiky = star(300, 50, 50, 30, 90);
    Ring spikyClipped = spiky;
    spikyClipped.resize(4000);
    const S32 m = U_POLY_nClip(0, 99, 99, 0, spikyClipped.data(), 301, 2000);
    ASSERT_GT(m, 301);
    Fill one(100, 100), chunked(100, 100);
    gr_PolyFillAddVertices(one.pf.get(), spikyClipped.data(), m);
    ASSERT_EQ(U_POLY_eClipSegment(chunked.pf.get(), spiky.data(), 301), GR_SUCCESS);
    EXPECT_EQ(chunked.pf->gtblnoedges, one.pf->gtblnoedges);
    gr_PolyFillProcess(one.pf.get(), nullptr);
    gr_PolyFillProcess(chunked.pf.get(), nullptr);
    EXPECT_EQ(chunked.mask, one.mask);
    EXPECT_GT(one.bits(), 3000);

    // A long ring that does not fit the edge table is not added at all.
    Fill full(100, 100);
    Ring zigzag;
    for (int i = 0; i < 65535 - 300; ++i) {
        zigzag.push_back(i % 90);
        zigzag.push_back(i % 2 ? 80 : 10);
    }
    gr_PolyFillAddVertices(full.pf.get(), zigzag.data(), static_cast<SINT>(zigzag.size() / 2));
    const SINT before = full.pf->gtblnoedges;
    EXPECT_EQ(U_POLY_eClipSegment(full.pf.get(), ring.data(), 401), GR_ERR_TOO_MANY_EDGES);
    EXPECT_EQ(full.pf->gtblnoedges, before);
}
