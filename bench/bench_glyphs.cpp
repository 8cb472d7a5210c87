// Glyphs per second: bitmap fonts and TrueType text (glyph list warm, and emptied before every
// string so that each glyph is looked up and rendered by FreeType again).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/g_bmp.h"
#include "graphics/g_buffers.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "graphics/u_fonts.h"

namespace {

const char *const TEXT = "Depth 12.5 ft  Speed 6.8 kn  Temp 18.4\xBA";

// An 800 x 480 bitmap over memory of its own.
struct Screen {
    Screen() : words(400 * 480) {
        std::memset(&bmp, 0, sizeof bmp);
        G_BUFFERS_pCreateBitmap(800, 480, &bmp, words.data());
        G_BMP_vSet(&bmp, 0x0000);
    }
    std::vector<U32> words;
    BITMAP bmp;
};

void vBitmapGlyphs(benchmark::State &state, const FONT_DEF *pFont) {
    Screen screen;
    const size_t n = std::strlen(TEXT);
    for (auto _ : state) {
        POINT p{4, 200};
        G_STRING_vPut(&screen.bmp, 0xFFFF, &p, pFont, TEXT);
        benchmark::DoNotOptimize(screen.bmp.pBuffer);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK_CAPTURE(vBitmapGlyphs, std_11x14, &pelmor_11x14_font_def);
BENCHMARK_CAPTURE(vBitmapGlyphs, std_16x17, &pelmor_16x17_font_def);
BENCHMARK_CAPTURE(vBitmapGlyphs, a15x25, &a15x25_font_def);

void vBitmapDigits(benchmark::State &state, const FONT_DEF *pFont) {
    Screen screen;
    for (auto _ : state) {
        POINT p{4, 200};
        G_STRING_vPut(&screen.bmp, 0xFFFF, &p, pFont, "12.5");
        benchmark::DoNotOptimize(screen.bmp.pBuffer);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 4));
}
BENCHMARK_CAPTURE(vBitmapDigits, f44x76, &f44x76_font_def);
BENCHMARK_CAPTURE(vBitmapDigits, a87x133, &a87x133_font_def);

void vTrueTypeGlyphs(benchmark::State &state) {
    G_TRUETYPE_bInit();
    U_FONTS_vSelectFontSet(0);
    Screen screen;
    const U32 u32Height = static_cast<U32>(state.range(0));
    const bool bCold = state.range(1) != 0;
    const size_t n = std::strlen(TEXT);
    G_TRUETYPE_vRemoveList();
    for (auto _ : state) {
        if (bCold) G_TRUETYPE_vRemoveList();
        const POINT p{4, 200};
        G_TRUETYPE_vPut(&screen.bmp, TEXT, &p, 0xFFFF, u32Height, 2);
        benchmark::DoNotOptimize(screen.bmp.pBuffer);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
    G_TRUETYPE_vRemoveList();
}
BENCHMARK(vTrueTypeGlyphs)->ArgNames({"height", "cold"})->ArgsProduct({{16, 32, 64}, {0, 1}});

void vTrueTypeWidth(benchmark::State &state) {
    G_TRUETYPE_bInit();
    U_FONTS_vSelectFontSet(0);
    const size_t n = std::strlen(TEXT);
    for (auto _ : state) benchmark::DoNotOptimize(G_TRUETYPE_u32GetWidth(TEXT, 32, 2));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
    G_TRUETYPE_vRemoveList();
}
BENCHMARK(vTrueTypeWidth);

}  // namespace
