// Time to compose and show one reference frame: a full-screen view, or a split view with its two
// panes and divider, each with five overlays on top (a data-box column, a banner, an Express
// menu, a notice and an alarm), taken from a display buffer and presented as the view task does.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/h_database.h"
#include "core/h_display.h"
#include "graphics/g_box.h"
#include "graphics/t_view_frame.h"
#include "graphics/t_view_layer.h"

namespace {

struct Box {
    S32 x, y, w, h;  // w 0: the whole rectangle of the layer
    COLOR color;
};

// Indexed by the layer's user word.
constexpr Box s_aBoxes[] = {
    {0, 0, 0, 0, 0x3666},        // 0 full view
    {0, 0, 0, 0, 0x319F},        // 1 left pane
    {0, 0, 0, 0, 0x8410},        // 2 right pane
    {0, 80, 150, 400, 0xFFFF},   // 3 data-box column
    {250, 440, 300, 40, 0xFFE0}, // 4 banner
    {450, 60, 330, 400, 0xB5B4}, // 5 Express menu
    {200, 180, 400, 120, 0xF81F},// 6 notice
    {150, 20, 500, 80, 0xF800},  // 7 alarm
};

void vDraw(BITMAP *pBitmap, WINDOW_SPECIFICATION_POINTER ps) {
    const Box &b = s_aBoxes[ps->u32User];
    const WINDOW_LOCATION &w = ps->drawWindow;
    const POINT pt = b.w == 0 ? POINT{w.s32ClipLeft, w.s32ClipBottom} : POINT{b.x, b.y};
    const U32 u32W = b.w == 0 ? static_cast<U32>(w.s32ClipRight - w.s32ClipLeft + 1) : static_cast<U32>(b.w);
    const U32 u32H = b.w == 0 ? static_cast<U32>(w.s32ClipTop - w.s32ClipBottom + 1) : static_cast<U32>(b.h);
    G_BOX_vDrawFilled(pBitmap, b.color, &pt, u32W, u32H);
}

void vRegister(LAYER_ID layer, LAYER_ID whereUsed, U32 u32User, SPLIT_WINDOW_TYPE eSplit = SPLIT_FULL_WINDOW,
               FOURCHARID fcidSplit = 0) {
    MSG_REGISTER_LAYER msg{};
    msg.layer = layer;
    msg.where_used = whereUsed;
    msg.pDrawFunction = vDraw;
    msg.user = u32User;
    msg.eLocation = eSplit;
    msg.fcidSplitControl = fcidSplit;
    T_VIEW_vRegisterLayer(&msg);
}

// The display and the registry of the reference frames, once per process; screen files go to a
// directory of the benchmark's own.
void vSetUpOnce(void) {
    static const bool s_bDone = [] {
        std::string sRoot = (std::filesystem::temp_directory_path() / "pelmor-bench-compose-XXXXXX").string();
        if (mkdtemp(sRoot.data()) != nullptr) setenv("PELMOR_ROOT", sRoot.c_str(), 1);
        setenv("PELMOR_HEADLESS", "1", 1);
        H_DATABASE_vInit();
        H_DISPLAY_vInitScreen(0);
        H_DATABASE_bUpdateValueS32(FCID("QSPL"), 50, 2);
        vRegister(SONAR_VIEW_PRIORITY, USED_BY_NONE, 0);
        vRegister(CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, 1, SPLIT_LEFT_WINDOW, FCID("QSPL"));
        vRegister(CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, 2, SPLIT_RIGHT_WINDOW, FCID("QSPL"));
        vRegister(INFO_CHART_LAYER, USED_BY_ALL, 3);
        vRegister(SIMULATION_MESSAGE_LAYER, USED_BY_ALL, 4);
        vRegister(EXPRESS_MENU_LAYER, USED_BY_ALL, 5);
        vRegister(NOTE_LAYER, USED_BY_ALL, 6);
        vRegister(ALARM_LAYER, USED_BY_ALL, 7);
        T_VIEW_vSetActiveWindow(SPLIT_LEFT_WINDOW);
        return true;
    }();
    (void)s_bDone;
}

void vCompose(benchmark::State &state, LAYER_ID eView) {
    vSetUpOnce();
    T_VIEW_vSetCurrentLayer(eView);
    T_VIEW_s32RefreshesSinceLastRequest();
    for (auto _ : state) T_VIEW_vHandleRefreshDisplay();
    state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ComposeFullViewFiveOverlays(benchmark::State &state) { vCompose(state, SONAR_VIEW_PRIORITY); }
BENCHMARK(BM_ComposeFullViewFiveOverlays)->Unit(benchmark::kMicrosecond);

void BM_ComposeSplitViewFiveOverlays(benchmark::State &state) { vCompose(state, CHART_PLUS_2D_VIEW_PRIORITY); }
BENCHMARK(BM_ComposeSplitViewFiveOverlays)->Unit(benchmark::kMicrosecond);

}  // namespace
