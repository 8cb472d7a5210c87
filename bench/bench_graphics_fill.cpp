// Fill rates of the software rasteriser on a full 800 x 480 screen bitmap: plain and blended
// filled boxes, rounded blended boxes and the whole-bitmap fill, in pixels per second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "graphics/g_bmp.h"
#include "graphics/g_box.h"
#include "graphics/g_buffers.h"

namespace {

struct Screen {
    std::vector<U32> words;
    BITMAP bmp;
    Screen() : words(800 * 480 / 2) {
        std::memset(&bmp, 0, sizeof bmp);
        G_BUFFERS_pCreateBitmap(800, 480, &bmp, words.data());
        G_BMP_vSet(&bmp, 0x39E7);
    }
};

// Pixels written per second, shown with an SI prefix (M = Mpixel/s, G = 1000 Mpixel/s).
void vReport(benchmark::State &state, double pixelsPerIteration) {
    state.counters["pixels"] =
        benchmark::Counter(pixelsPerIteration * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// A filled box of side N (clipped to the screen for the largest), opaque.
void BM_FilledBox(benchmark::State &state) {
    Screen s;
    const U32 w = static_cast<U32>(state.range(0)), h = static_cast<U32>(std::min<int64_t>(state.range(0), 480));
    const POINT p{0, 0};
    COLOR c = 0;
    for (auto _ : state) {
        G_BOX_vDrawFilled(&s.bmp, c++, &p, w, h);
        benchmark::ClobberMemory();
    }
    vReport(state, double(w) * h);
}
BENCHMARK(BM_FilledBox)->Arg(16)->Arg(100)->Arg(800);

// The same box blended over the screen.
void BM_FilledBoxAlpha(benchmark::State &state) {
    Screen s;
    const U32 w = static_cast<U32>(state.range(0)), h = static_cast<U32>(std::min<int64_t>(state.range(0), 480));
    const POINT p{0, 0};
    for (auto _ : state) {
        G_BOX_vDrawFilledAlpha(&s.bmp, 0xF800, &p, w, h, 128);
        benchmark::ClobberMemory();
    }
    vReport(state, double(w) * h);
}
BENCHMARK(BM_FilledBoxAlpha)->Arg(16)->Arg(100)->Arg(800);

// A notice-sized rounded box blended once per pixel (radius 10).
void BM_RoundedFilledAlpha(benchmark::State &state) {
    Screen s;
    const POINT p{200, 140};
    for (auto _ : state) {
        G_BOX_vDrawRoundedFilledAlpha(&s.bmp, 0xFFFF, &p, 400, 200, 10, 128);
        benchmark::ClobberMemory();
    }
    vReport(state, 400.0 * 200.0);
}
BENCHMARK(BM_RoundedFilledAlpha);

// The whole buffer at once.
void BM_BitmapSet(benchmark::State &state) {
    Screen s;
    COLOR c = 0;
    for (auto _ : state) {
        G_BMP_vSet(&s.bmp, c++);
        benchmark::ClobberMemory();
    }
    vReport(state, 800.0 * 480.0);
}
BENCHMARK(BM_BitmapSet);

}  // namespace
