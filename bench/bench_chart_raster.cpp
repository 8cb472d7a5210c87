// Chart raster graphics: polygon fill of a chart-like scene (land with lakes and islands,
// depth areas, a hatched restricted area, the unfilled remainder) in pixels painted per
// second, and lines per second for the stroke kinds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "charts/gr_context.h"
#include "charts/gr_line.h"
#include "charts/gr_pattern.h"
#include "charts/gr_polyfill.h"
#include "core/u_poly.h"

namespace {

constexpr SINT kW = 800, kH = 480;

const uint16_t *palette() {
    static uint16_t p[48];
    for (int i = 0; i < 48; ++i) p[i] = static_cast<uint16_t>(0x0841 * i);
    return p;
}

const UCHAR kHatch[8] = {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88};

// A closed wobbly ring around (cx, cy): a coastline or depth contour of n vertices.
std::vector<SINT> contour(std::mt19937 &rng, double cx, double cy, double r, int n) {
    std::uniform_real_distribution<double> wobble(0.75, 1.25);
    std::vector<SINT> ring;
    double k = 1.0;
    for (int i = 0; i < n; ++i) {
        k = 0.8 * k + 0.2 * wobble(rng);
        const double a = 2 * M_PI * i / n;
        ring.push_back(static_cast<SINT>(cx + r * k * std::cos(a)));
        ring.push_back(static_cast<SINT>(cy + 0.7 * r * k * std::sin(a)));
    }
    ring.push_back(ring[0]);
    ring.push_back(ring[1]);
    return ring;
}

struct Feature {
    std::vector<std::vector<SINT>> rings;
    UINT32 colour;
    bool hatched;
};

std::vector<Feature> chartScene() {
    std::mt19937 rng(42);
    std::vector<Feature> scene;
    // Depth areas: nested bands, each a ring with the next one as its hole.
    for (int band = 0; band < 6; ++band) {
        Feature f{{}, static_cast<UINT32>(2 + band), false};
        f.rings.push_back(contour(rng, 420, 260, 620 - 90 * band, 600));
        f.rings.push_back(contour(rng, 420, 260, 560 - 90 * band, 600));
        scene.push_back(f);
    }
    // Land with lakes and islands in them, partly off screen.
    for (int i = 0; i < 4; ++i) {
        Feature f{{}, 20, false};
        const double cx = 100 + 200 * i, cy = 80 + 100 * (i % 3);
        f.rings.push_back(contour(rng, cx, cy, 160, 800));
        f.rings.push_back(contour(rng, cx + 20, cy, 60, 200));
        f.rings.push_back(contour(rng, cx + 25, cy, 20, 60));
        scene.push_back(f);
    }
    Feature restricted{{contour(rng, 600, 380, 150, 300)}, 30, true};
    scene.push_back(restricted);
    return scene;
}

struct Renderer {
    std::unique_ptr<GL_POLYFILL> pf = std::make_unique<GL_POLYFILL>();
    std::vector<UINT32> pixels = std::vector<UINT32>(static_cast<size_t>(kW / 2) * kH);
    std::vector<UINT32> mask = std::vector<UINT32>(static_cast<size_t>((kW + 31) / 32) * kH);
    std::vector<UINT32> inverse = std::vector<UINT32>(mask.size());
    GR_CONTEXT gc{};

    Renderer() {
        gr_SetColorPalette(palette());
        gr_InitPattern(kHatch, 4, 8, 8, 8);
        gr_InitGC(&gc, kW, kH, pixels.data());
    }

    // Draws the scene; with count set, returns the number of mask pixels painted.
    int64_t render(const std::vector<Feature> &scene, bool count) {
        int64_t painted = 0;
        gr_PolyFillInit(pf.get(), kW, kH, mask.data());
        pf->inversefillmask = inverse.data();
        gr_PolyFillClearInverseMask(pf.get());
        for (const Feature &f : scene) {
            gr_PolyFillStart(pf.get(), nullptr, 1);
            for (const auto &ring : f.rings)
                U_POLY_eClipSegment(pf.get(), ring.data(), static_cast<SINT>(ring.size() / 2));
            gr_PolyFillProcess(pf.get(), nullptr);
            gr_SetPatternStatus(&gc, 0);
            gr_PolyFillDraw(pf.get(), &gc, f.colour, nullptr);
            if (f.hatched) {
                gr_SetPatternType(&gc, 4);
                gr_SetPatternStatus(&gc, 1);
                gr_PolyFillDraw(pf.get(), &gc, 31, nullptr);
                gr_SetPatternStatus(&gc, 0);
            }
            gr_PolyFillAddToInverseMask(pf.get());
            if (count)
                for (UINT32 w : mask) painted += __builtin_popcount(w);
        }
        gr_PolyFillDrawInverseMask(pf.get(), &gc, 1, nullptr);
        if (count)
            for (UINT32 w : inverse) painted += __builtin_popcount(w);
        return painted;
    }
};

void BM_PolygonFillChartScene(benchmark::State &state) {
    const std::vector<Feature> scene = chartScene();
    Renderer r;
    const int64_t perFrame = r.render(scene, true); // mask pixels painted in one frame
    for (auto _ : state) {
        r.render(scene, false);
        benchmark::DoNotOptimize(r.pixels.data());
    }
    state.counters["pixels"] = benchmark::Counter(static_cast<double>(perFrame), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["frames"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PolygonFillChartScene)->Unit(benchmark::kMillisecond);

enum Stroke { SOLID, BRUSH3, DASHED, SMART };

void BM_Lines(benchmark::State &state) {
    const Stroke stroke = static_cast<Stroke>(state.range(0));
    std::vector<UINT32> pixels(static_cast<size_t>(kW / 2) * kH);
    GR_CONTEXT gc{};
    gr_SetColorPalette(palette());
    gr_InitGC(&gc, kW, kH, pixels.data());
    gr_InitPattern(kHatch, 4, 8, 8, 8);
    gr_SetColor(&gc, 7);
    if (stroke == BRUSH3) {
        gr_SetDrawingTool(&gc, BRUSH);
        gr_SetPixelSize(&gc, 3);
    }
    if (stroke == DASHED) {
        gr_SetPatternType(&gc, 4);
        gr_SetPatternStatus(&gc, 1);
    }
    // Chart-like segments: mostly short, some crossing the screen edge.
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> pos(-100, 900), step(-40, 40);
    std::vector<SINT> pts;
    for (int i = 0; i < 4096; ++i) {
        const SINT x = pos(rng), y = pos(rng) * kH / kW;
        pts.insert(pts.end(), {x, y, x + step(rng), y + step(rng)});
    }
    size_t i = 0;
    for (auto _ : state) {
        const SINT *p = &pts[4 * (i++ % 4096)];
        if (stroke == SMART) {
            gr_SmartDrawLine(&gc, 1, p[0], p[1], p[2], p[3]);
        } else {
            gr_SetAbsPenPos(&gc, p[0], p[1]);
            gr_DrawAbsLine(&gc, p[2], p[3]);
        }
    }
    benchmark::DoNotOptimize(pixels.data());
    state.counters["lines"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Lines)->ArgName("stroke")->Arg(SOLID)->Arg(BRUSH3)->Arg(DASHED)->Arg(SMART);

} // namespace
