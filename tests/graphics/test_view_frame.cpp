// Frame composition by the running view task: layers registered by message are composed in
// layer-number order into a display buffer and shown (golden image), requests are merged to one
// frame per 100 ms, expedited requests discard the frame in progress, and a freeze holds the
// picture while alarms stay live.
//
// The golden image is regenerated, after an intended change of the composition, with
//   PELMOR_UPDATE_GOLDEN=1 <build>/tests/test_graphics --gtest_filter='ViewTask.ComposesRegisteredLayersIntoTheGoldenImage'
// which writes tests/graphics/golden/view_split.png in the source tree.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

#include "LSVC/l_mutex.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task.h"
#include "Platform/host/host_png.h"
#include "core/h_display.h"
#include "core/h_tick.h"
#include "graphics/color.h"
#include "graphics/g_box.h"
#include "graphics/g_pixel.h"
#include "graphics/t_view_frame.h"
#include "graphics/t_view_layer.h"
#include "test_view_util.h"

namespace {

namespace fs = std::filesystem;

// ---- Pure pane geometry.

TEST(ViewGeometry, PanesAndDividerFollowTheSplitPosition) {
    const struct {
        S32 width, percent;
        S32 leftWidth, rightWidth, rightClipLeft, leftClipRight;
    } cases[] = {
        {800, 50, 478, 317, 483, 477},  // left 0-477, divider 478-482, right 483-799
        {800, 20, 286, 509, 291, 285},
        {800, 80, 670, 125, 675, 669},
        {800, 0, 158, 637, 163, 157},
        {801, 33, 369, 427, 374, 368},  // q = 33 x 641 / 100 = 211.53, truncated
        {800, -1, 152, 643, 157, 151},  // q = -6.4, truncated toward zero
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " at " << c.percent << "%");
        EXPECT_EQ(T_VIEW_s32SplitViewLeftWidth(c.width, c.percent), c.leftWidth);
        EXPECT_EQ(T_VIEW_s32SplitViewRightWidth(c.width, c.percent), c.rightWidth);
        EXPECT_EQ(T_VIEW_s32SplitViewClipLeft(c.width, c.percent, SPLIT_RIGHT_WINDOW), c.rightClipLeft);
        EXPECT_EQ(T_VIEW_s32SplitViewClipRight(c.width, c.percent, SPLIT_LEFT_WINDOW), c.leftClipRight);
        EXPECT_EQ(T_VIEW_s32SplitViewClipLeft(c.width, c.percent, SPLIT_LEFT_WINDOW), 0);
        EXPECT_EQ(T_VIEW_s32SplitViewClipRight(c.width, c.percent, SPLIT_FULL_WINDOW), c.width - 1);
        // Left pane + divider + right pane cover the width.
        EXPECT_EQ(c.leftWidth + 5 + c.rightWidth, c.width);
    }
}

// ---- Test layers. Each draws by the row of s_paints its user word names and records the call.

struct Paint {
    std::atomic<COLOR> color{0};
    S32 x = 0, y = 0, w = 0, h = 0;  // w 0: fill the layer's rectangle
};
struct Calls {
    std::atomic<U32> count{0};
    std::atomic<S32> view{0};
    std::atomic<S32> active{0};
    std::atomic<BOOLEAN> expedited{FALSE};
    std::atomic<U32> tick{0};          // when the call began
    std::atomic<U32> framesBefore{0};  // frames shown when the call was made
    std::atomic<S32> left{0}, right{0};  // the layer's rectangle
};
constexpr U32 NPAINTS = 10;
std::array<Paint, NPAINTS> s_paints;
std::array<Calls, NPAINTS> s_calls;

void vPaint(BITMAP *pBitmap, WINDOW_SPECIFICATION_POINTER ps) {
    const U32 u32Tick = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    const U32 n = ps->u32User;
    const Paint &p = s_paints[n];
    POINT pt{p.x, p.y};
    U32 w = static_cast<U32>(p.w), h = static_cast<U32>(p.h);
    if (p.w == 0) {
        pt = {ps->drawWindow.s32ClipLeft, ps->drawWindow.s32ClipBottom};
        w = static_cast<U32>(ps->drawWindow.s32ClipRight - ps->drawWindow.s32ClipLeft + 1);
        h = static_cast<U32>(ps->drawWindow.s32ClipTop - ps->drawWindow.s32ClipBottom + 1);
    }
    G_BOX_vDrawFilled(pBitmap, p.color.load(), &pt, w, h);
    Calls &c = s_calls[n];
    c.view = ps->currentLayer;
    c.left = ps->drawWindow.s32ClipLeft;
    c.right = ps->drawWindow.s32ClipRight;
    c.active = ps->activeWindow;
    c.expedited = ps->bExpedited;
    c.tick = u32Tick;
    c.framesBefore = HOST_DISPLAY_u32FrameCount();
    ++c.count;
}

// A view that, when asked, stops in its draw call until released, and records whether its frame
// was cancelled by then.
std::mutex s_blockMutex;
std::condition_variable s_blockCondition;
bool s_bBlockNext = false, s_bBlocked = false, s_bRelease = false;
std::atomic<BOOLEAN> s_bSawCancel{FALSE};

void vPaintBlocking(BITMAP *pBitmap, WINDOW_SPECIFICATION_POINTER ps) {
    std::unique_lock<std::mutex> lock(s_blockMutex);
    if (s_bBlockNext) {
        s_bBlockNext = false;
        s_bBlocked = true;
        s_blockCondition.notify_all();
        s_blockCondition.wait_for(lock, std::chrono::seconds(5), [] { return s_bRelease; });
        s_bSawCancel = T_VIEW_bViewUpdateCancelled();
    }
    lock.unlock();
    vPaint(pBitmap, ps);
}

// An overlay that freezes the display from within a frame when asked (the view task is the one
// that freezes, as the screen capture does).
std::atomic<bool> s_bFreezeNext{false};
std::atomic<bool> s_bFrozen{false};
void vFreezeTrigger(BITMAP *, WINDOW_SPECIFICATION_POINTER) {
    if (s_bFreezeNext.exchange(false)) {
        T_VIEW_vToggleDisplayUpdateFreeze(TRUE);
        s_bFrozen = true;
    }
}

void vSetPaint(U32 n, COLOR color, S32 x = 0, S32 y = 0, S32 w = 0, S32 h = 0) {
    s_paints[n].color = color;
    s_paints[n].x = x;
    s_paints[n].y = y;
    s_paints[n].w = w;
    s_paints[n].h = h;
}

bool bRegister(U32 n, LAYER_ID layer, LAYER_ID whereUsed, SPLIT_WINDOW_TYPE eSplit = SPLIT_FULL_WINDOW,
               FOURCHARID fcidDisplay = 0, FOURCHARID fcidSplit = 0, DRAW_FUNCTION pfDraw = vPaint) {
    return U_VIEW_bRegisterLayerSplit(pfDraw, layer, whereUsed, n, fcidDisplay, TRUE, nullptr, nullptr, nullptr,
                                      eSplit, fcidSplit);
}

void vWrite(const char (&id)[5], S32 s32Value) { H_DATABASE_bUpdateValueS32(FCID(id), s32Value, 2); }

S32 s32Read(const char (&id)[5]) {
    S32 s32 = 0;
    H_DATABASE_bFetchS32(FCID(id), &s32, nullptr, nullptr);
    return s32;
}

U32 u32Frames() { return HOST_DISPLAY_u32FrameCount(); }

// Waits until layer n has drawn a frame that satisfies the condition and that frame is on screen.
template <typename PREDICATE>
bool bShown(U32 n, PREDICATE predicate) {
    return bWaitFor([&] { return s_calls[n].count > 0 && predicate(s_calls[n]) && u32Frames() > s_calls[n].framesBefore; });
}

// Waits for the condition while asking for a frame every 20 ms, as the unit's modules do.
template <typename PREDICATE>
bool bWaitAskingForFrames(PREDICATE predicate) {
    U32 u32Ticks = 0;
    return bWaitFor([&] {
        if (u32Ticks++ % 20 == 0) L_SEMA_Signal(SEMA_VIEW_UPDATE);
        return predicate();
    });
}

// The running view task in a root of its own, with the display set up as the display task does.
class ViewTask : public ViewTestBase {
protected:
    void SetUp() override {
        ViewTestBase::SetUp();
        H_DISPLAY_vInitScreen(0);
        L_MBOX_DefineSema(M_VIEW, SEMA_MBOX_VIEW);
        ASSERT_EQ(L_TASK_Start(VIEWTASK), 0);
        ASSERT_TRUE(bWaitFor([] {
            BOOLEAN bValid = FALSE;
            return H_DATABASE_bFetch(FCID("TVUE"), nullptr, &bValid, nullptr) && bValid;
        }));
        // The view task shows its first frame (the background) by itself.
        ASSERT_TRUE(bWaitFor([] { return u32Frames() > 0; }));
    }

    // A full-screen view 49 filled with the colour of paint 0, shown.
    void vShowSonarView(COLOR color) {
        vSetPaint(0, color);
        ASSERT_TRUE(bRegister(0, SONAR_VIEW_PRIORITY, USED_BY_NONE));
        vWrite("CVEW", SONAR_VIEW_PRIORITY);
        ASSERT_TRUE(bShown(0, [](const Calls &c) { return c.view == SONAR_VIEW_PRIORITY; }));
    }
};

constexpr COLOR LEFT_COLOR = 0x3666, RIGHT_COLOR = 0x319F, SONAR_COLOR = 0x8410;
constexpr COLOR YELLOW = 0xFFE0, RED = 0xF800, MAGENTA = 0xF81F, CYAN = 0x07FF, ORANGE = 0xFC00;

// A per-channel difference of at most this many steps counts as equal, and so many pixels may
// differ beyond it: room for a changed icon, not for a layer in another place.
constexpr int CHANNEL_TOLERANCE = 2;
constexpr size_t DIFFERING_PIXELS_ALLOWED = 64;

bool bClose(U16 a, U16 b) {
    return std::abs(((a >> 11) & 0x1F) - ((b >> 11) & 0x1F)) <= CHANNEL_TOLERANCE &&
           std::abs(((a >> 5) & 0x3F) - ((b >> 5) & 0x3F)) <= CHANNEL_TOLERANCE &&
           std::abs((a & 0x1F) - (b & 0x1F)) <= CHANNEL_TOLERANCE;
}

void vExpectGolden(const Screen &screen, const char *pcName) {
    const fs::path golden = fs::path(__FILE__).parent_path() / "golden" / pcName;
    if (std::getenv("PELMOR_UPDATE_GOLDEN") != nullptr) {
        ASSERT_TRUE(HOST_PNG_bWriteRgb565(golden.c_str(), screen.pixels.data(), G_SCREEN_WIDTH, G_SCREEN_HEIGHT,
                                          G_SCREEN_WIDTH));
        return;
    }
    std::vector<U16> expected;
    U32 w = 0, h = 0;
    const bool bRead = HOST_PNG_bReadRgb565(golden.c_str(), expected, w, h);
    size_t differing = 0;
    if (bRead && w == static_cast<U32>(G_SCREEN_WIDTH) && h == static_cast<U32>(G_SCREEN_HEIGHT)) {
        for (size_t i = 0; i < expected.size(); ++i) differing += !bClose(expected[i], screen.pixels[i]);
    }
    if (!bRead || differing > DIFFERING_PIXELS_ALLOWED) {
        const fs::path out = fs::current_path() / (std::string("actual_") + pcName);
        HOST_PNG_bWriteRgb565(out.c_str(), screen.pixels.data(), G_SCREEN_WIDTH, G_SCREEN_HEIGHT, G_SCREEN_WIDTH);
        ADD_FAILURE() << golden << (bRead ? ": " + std::to_string(differing) + " pixels differ" : ": cannot be read")
                      << "; this frame is in " << out
                      << ". Regenerate it with PELMOR_UPDATE_GOLDEN=1 after an intended change (see the top of "
                      << __FILE__ << ").";
    }
}

TEST_F(ViewTask, ComposesRegisteredLayersIntoTheGoldenImage) {
    vWrite("QSPL", 40);  // split at 40 %: q = 256, left pane 0-413, divider 414-418, right 419-799
    vWrite("CVAS", SPLIT_LEFT_WINDOW);
    vSetPaint(0, SONAR_COLOR);
    vSetPaint(1, LEFT_COLOR);
    vSetPaint(2, RIGHT_COLOR);
    vSetPaint(3, YELLOW, 100, 100, 500, 60);    // over both panes and the divider
    vSetPaint(4, RED, 450, 80, 150, 120);       // above the yellow box: a larger id
    vSetPaint(5, MAGENTA, 120, 220, 200, 40);
    vSetPaint(6, CYAN, 0, 0, 800, 30);          // belongs to the sonar view only
    vSetPaint(7, ORANGE, 600, 300, 150, 150);
    // Registered out of order; the list puts them in id order.
    ASSERT_TRUE(bRegister(4, ALARM_LAYER, USED_BY_ALL));
    ASSERT_TRUE(bRegister(5, SIMULATION_MESSAGE_LAYER, USED_BY_ALL));
    ASSERT_TRUE(bRegister(3, INFO_CHART_2D_LAYER, CHART_PLUS_2D_VIEW_PRIORITY));
    ASSERT_TRUE(bRegister(2, CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, SPLIT_RIGHT_WINDOW, 0, FCID("QSPL")));
    ASSERT_TRUE(bRegister(6, INFO_SONAR_VIEW_LAYER, SONAR_VIEW_PRIORITY));
    ASSERT_TRUE(bRegister(0, SONAR_VIEW_PRIORITY, USED_BY_NONE));
    ASSERT_TRUE(bRegister(1, CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, SPLIT_LEFT_WINDOW, 0, FCID("QSPL")));
    ASSERT_TRUE(bRegister(7, EXPRESS_MENU_LAYER, CHART_PLUS_2D_VIEW_PRIORITY));
    vWrite("CVEW", CHART_PLUS_2D_VIEW_PRIORITY);

    ASSERT_TRUE(bShown(4, [](const Calls &c) {
        return c.view == CHART_PLUS_2D_VIEW_PRIORITY && c.active == SPLIT_LEFT_WINDOW;
    }));
    Screen screen;
    ASSERT_TRUE(screen.bRead());
    EXPECT_EQ(screen.at(10, 240), LEFT_COLOR);
    EXPECT_EQ(screen.at(413, 240), LEFT_COLOR);
    EXPECT_EQ(screen.at(419, 240), RIGHT_COLOR);
    EXPECT_EQ(screen.at(799, 240), RIGHT_COLOR);
    const COLOR aDivider[5] = {0xFFFF, 0x0000, 0x0000, 0x0000, 0xFFFF};  // entries 128, 131 x 3, 128
    for (S32 i = 0; i < 5; ++i) EXPECT_EQ(screen.at(414 + i, 240), aDivider[i]) << "divider column " << i;
    EXPECT_EQ(screen.at(150, 130), YELLOW);
    EXPECT_EQ(screen.at(416, 130), YELLOW) << "overlays lie over the divider";
    EXPECT_EQ(screen.at(500, 130), RED) << "the larger id lies on top";
    EXPECT_EQ(screen.at(200, 230), MAGENTA);
    EXPECT_EQ(screen.at(700, 400), ORANGE);
    EXPECT_EQ(screen.at(10, 10), LEFT_COLOR) << "the sonar view's overlay stays off the split view";
    // The active-side mark of the left pane (10 x 11): lower-left at (413 - 10 - 10, 479 - 50); its
    // middle row runs from x = 393 to 402.
    EXPECT_EQ(screen.at(392, 434), LEFT_COLOR);
    EXPECT_NE(screen.at(393, 434), LEFT_COLOR);
    EXPECT_NE(screen.at(402, 434), LEFT_COLOR);
    EXPECT_EQ(screen.at(403, 434), LEFT_COLOR);
    vExpectGolden(screen, "view_split.png");

    // The full-screen view with its own overlay; the split view's overlays and divider are gone.
    vWrite("CVEW", SONAR_VIEW_PRIORITY);
    ASSERT_TRUE(bShown(4, [](const Calls &c) { return c.view == SONAR_VIEW_PRIORITY; }));
    ASSERT_TRUE(screen.bRead());
    EXPECT_EQ(screen.at(416, 240), SONAR_COLOR);
    EXPECT_EQ(screen.at(150, 130), SONAR_COLOR);
    EXPECT_EQ(screen.at(10, 10), CYAN);
    EXPECT_EQ(screen.at(500, 130), RED);
    EXPECT_EQ(screen.at(700, 400), SONAR_COLOR);
}

TEST_F(ViewTask, RequestsWithin100MillisecondsGiveOneFrame) {
    vShowSonarView(SONAR_COLOR);
    Calls &c = s_calls[0];
    for (int round = 0; round < 3; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(110));  // the next request draws at once
        const U32 u32Before = c.count;
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
        ASSERT_TRUE(bWaitFor([&] { return c.count == u32Before + 1; }));
        const U32 t0 = c.tick;

        L_SEMA_Signal(SEMA_VIEW_UPDATE);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
        const U32 u32LastRequest = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
        ASSERT_TRUE(bWaitFor([&] { return c.count >= u32Before + 2; }));
        const U32 t1 = c.tick;
        // Frames start at most every 100 ms; the calls lag their frame's start by a little.
        EXPECT_GE(H_TICK_u32ElapsedTime(t0, t1), T_VIEW_FRAME_INTERVAL_MS - 3) << "frames at most every 100 ms";
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        if (H_TICK_u32ElapsedTime(t0, u32LastRequest) < T_VIEW_FRAME_INTERVAL_MS) {
            EXPECT_EQ(c.count, u32Before + 2) << "both requests inside the 100 ms give one frame";
        }
    }
}

TEST_F(ViewTask, ExpeditedRequestIsServedAtOnceAndTakesThePendingOne) {
    vShowSonarView(SONAR_COLOR);
    Calls &c = s_calls[0];
    std::this_thread::sleep_for(std::chrono::milliseconds(110));
    const U32 u32Before = c.count;
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    ASSERT_TRUE(bWaitFor([&] { return c.count == u32Before + 1; }));
    const U32 t0 = c.tick;
    EXPECT_FALSE(c.expedited);

    L_SEMA_Signal(SEMA_VIEW_UPDATE);  // waits for the end of the 100 ms
    T_VIEW_vRequestExpeditedViewUpdate();
    const U32 u32Requested = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    ASSERT_TRUE(bWaitFor([&] { return c.count == u32Before + 2; }));
    EXPECT_TRUE(c.expedited);
    if (H_TICK_u32ElapsedTime(t0, u32Requested) < T_VIEW_FRAME_INTERVAL_MS - 20) {
        EXPECT_LT(H_TICK_u32ElapsedTime(t0, c.tick), T_VIEW_FRAME_INTERVAL_MS) << "not held to the 100 ms";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(c.count, u32Before + 2) << "the throttled request went into the expedited frame";
}

// The throttle's expiry throws away a pending redraw signal. When that signal carried an expedited
// request, the expiry serves it: otherwise the request would stay pending, and every further
// expedited request be ignored, until some task happened to ask for an ordinary frame.
TEST_F(ViewTask, ExpeditedRequestBehindAThrottleExpiryIsNotLost) {
    vShowSonarView(SONAR_COLOR);
    Calls &c = s_calls[0];
    std::this_thread::sleep_for(std::chrono::milliseconds(110));
    const U32 u32Before = c.count;
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    ASSERT_TRUE(bWaitFor([&] { return c.count == u32Before + 1; }));
    L_SEMA_Signal(SEMA_VIEW_UPDATE);  // arms the throttle timer

    // Keep the view task busy (a registration waits for the list) until the timer has expired,
    // then ask for an expedited frame: both signals are pending, the timer's the older one.
    ASSERT_EQ(L_MUTEX_LockWait(RES_VIEW_LIST), 0);
    vSetPaint(1, RED, 0, 0, 10, 10);
    ASSERT_TRUE(bRegister(1, NOTE_LAYER, USED_BY_ALL));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    T_VIEW_vRequestExpeditedViewUpdate();
    L_MUTEX_Unlock(RES_VIEW_LIST);

    ASSERT_TRUE(bWaitFor([&] { return c.count == u32Before + 2; }));
    EXPECT_TRUE(c.expedited);
    // And the next expedited request is served again.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    T_VIEW_vRequestExpeditedViewUpdate();
    ASSERT_TRUE(bWaitFor([&] { return c.count == u32Before + 3; }));
    EXPECT_TRUE(c.expedited);
}

// A stored split position beyond 0-100 % (a damaged setting) would put the panes off the screen and
// turn their rectangles inside out; it is held to that range.
TEST_F(ViewTask, SplitPositionIsHeldToTheScreen) {
    vWrite("QSPL", 1000);
    vSetPaint(1, LEFT_COLOR);
    vSetPaint(2, RIGHT_COLOR);
    ASSERT_TRUE(bRegister(1, CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, SPLIT_LEFT_WINDOW, 0, FCID("QSPL")));
    ASSERT_TRUE(bRegister(2, CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, SPLIT_RIGHT_WINDOW, 0, FCID("QSPL")));
    vWrite("CVEW", CHART_PLUS_2D_VIEW_PRIORITY);
    ASSERT_TRUE(bShown(2, [](const Calls &c) { return c.view == CHART_PLUS_2D_VIEW_PRIORITY; }));
    EXPECT_EQ(s_calls[1].left, 0);
    EXPECT_EQ(s_calls[1].right, 797);  // 100 %: q = 640

    vWrite("QSPL", -1000);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    ASSERT_TRUE(bShown(2, [](const Calls &c) { return c.left == 163; }));  // 0 %: q = 0
    EXPECT_EQ(s_calls[2].right, 799);
    EXPECT_EQ(s_calls[1].right, 157);
}

// While the Express menu is open the pane that is not active is dimmed (white at alpha 86 in the
// first palette), except on the two chart-plus-birds-eye views.
TEST_F(ViewTask, InactivePaneIsDimmedWhileTheExpressMenuIsOpen) {
    vWrite("QSPL", 50);
    vWrite("CVAS", SPLIT_RIGHT_WINDOW);
    H_DATABASE_bUpdateValueU32(FCID("CMNU"), 2, 2);
    const LAYER_ID aeViews[2] = {CHART_PLUS_2D_VIEW_PRIORITY, CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY};
    vSetPaint(1, LEFT_COLOR);
    vSetPaint(2, RIGHT_COLOR);
    for (LAYER_ID eView : aeViews) {
        ASSERT_TRUE(bRegister(1, eView, USED_BY_NONE, SPLIT_LEFT_WINDOW, 0, FCID("QSPL")));
        ASSERT_TRUE(bRegister(2, eView, USED_BY_NONE, SPLIT_RIGHT_WINDOW, 0, FCID("QSPL")));
    }
    Screen screen;
    for (LAYER_ID eView : aeViews) {
        SCOPED_TRACE(eView);
        vWrite("CVEW", eView);
        ASSERT_TRUE(bShown(2, [=](const Calls &c) { return c.view == eView; }));
        ASSERT_TRUE(screen.bRead());
        EXPECT_EQ(screen.at(10, 10), eView == CHART_PLUS_2D_VIEW_PRIORITY ? G_PIXEL_colorBlend(0xFFFF, LEFT_COLOR, 86)
                                                                           : LEFT_COLOR);
        EXPECT_EQ(screen.at(790, 10), RIGHT_COLOR);
    }
}

TEST_F(ViewTask, ExpeditedRequestDiscardsTheFrameInProgress) {
    vSetPaint(0, SONAR_COLOR);
    vSetPaint(1, RED, 0, 0, 50, 50);
    ASSERT_TRUE(bRegister(0, SONAR_VIEW_PRIORITY, USED_BY_NONE, SPLIT_FULL_WINDOW, 0, 0, vPaintBlocking));
    ASSERT_TRUE(bRegister(1, ALARM_LAYER, USED_BY_ALL));
    vWrite("CVEW", SONAR_VIEW_PRIORITY);
    ASSERT_TRUE(bShown(1, [](const Calls &c) { return c.view == SONAR_VIEW_PRIORITY; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));

    const U32 u32ViewCalls = s_calls[0].count, u32OverlayCalls = s_calls[1].count, u32Shown = u32Frames();
    {
        std::unique_lock<std::mutex> lock(s_blockMutex);
        s_bBlockNext = true;
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
        ASSERT_TRUE(s_blockCondition.wait_for(lock, std::chrono::seconds(5), [] { return s_bBlocked; }));
        s_paints[0].color = LEFT_COLOR;  // what the expedited frame shows
        T_VIEW_vRequestExpeditedViewUpdate();
        s_bRelease = true;
        s_blockCondition.notify_all();
    }
    ASSERT_TRUE(bWaitFor([&] { return s_calls[0].count == u32ViewCalls + 2 && u32Frames() > u32Shown; }));
    EXPECT_TRUE(s_bSawCancel.load());
    EXPECT_TRUE(s_calls[0].expedited);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(s_calls[1].count, u32OverlayCalls + 1) << "overlays are not drawn into a cancelled frame";
    EXPECT_EQ(u32Frames(), u32Shown + 1) << "the cancelled frame is never shown";
    Screen screen;
    ASSERT_TRUE(screen.bRead());
    EXPECT_EQ(screen.at(400, 240), LEFT_COLOR);
}

TEST_F(ViewTask, FreezeHoldsThePictureWhileAlarmsStayLive) {
    ASSERT_TRUE(U_VIEW_bRegisterLayer(vFreezeTrigger, STARTUP_CONF_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                                      nullptr));
    vShowSonarView(SONAR_COLOR);
    s_bFreezeNext = true;
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    ASSERT_TRUE(bWaitFor([] { return s_bFrozen.load(); }));

    // The view changes and asks for frames; an alarm appears.
    const U32 u32ViewCalls = s_calls[0].count;
    s_paints[0].color = RIGHT_COLOR;
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    vSetPaint(1, RED, 350, 200, 100, 80);
    ASSERT_TRUE(bRegister(1, ALARM_LAYER, USED_BY_ALL));
    Screen screen;
    ASSERT_TRUE(bWaitFor([&] { return screen.bRead() && screen.at(400, 240) == RED; }));
    EXPECT_EQ(screen.at(10, 10), SONAR_COLOR) << "the frozen picture stays";
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(s_calls[0].count, u32ViewCalls) << "the view is not redrawn while frozen";

    // The card task's signal ends the freeze; the next request draws normally.
    L_SEMA_Signal(SEMA_VIEW_RELEASE_BITMAP);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    ASSERT_TRUE(bWaitFor([&] { return screen.bRead() && screen.at(10, 10) == RIGHT_COLOR; }));
    EXPECT_EQ(screen.at(400, 240), RED);
}

// A hidden current view gives way to the next selectable one, wrapping to the first; the frame
// that finds it missing shows the background.
TEST_F(ViewTask, HiddenCurrentViewMovesToTheNextSelectableOne) {
    const LAYER_ID aeViews[3] = {NORMAL_VIEW_PRIORITIES, CHART_BIG_DIGITS_VIEW_PRIORITY, PLUMBSIGHT_VIEW_PRIORITY};
    const FOURCHARID afcid[3] = {FCID("QV20"), FCID("QV30"), FCID("QV39")};
    for (U32 i = 0; i < 3; ++i) {
        H_DATABASE_bUpdateValueBoolean(afcid[i], TRUE, 2);
        vSetPaint(i, static_cast<COLOR>(0x1000 * (i + 1)));
        ASSERT_TRUE(bRegister(i, aeViews[i], USED_BY_NONE, SPLIT_FULL_WINDOW, afcid[i]));
    }
    vWrite("CVEW", CHART_BIG_DIGITS_VIEW_PRIORITY);
    ASSERT_TRUE(bShown(1, [](const Calls &c) { return c.view == CHART_BIG_DIGITS_VIEW_PRIORITY; }));

    H_DATABASE_bUpdateValueBoolean(afcid[1], FALSE, 2);
    ASSERT_TRUE(bWaitAskingForFrames([] { return s32Read("CVEW") == PLUMBSIGHT_VIEW_PRIORITY; }));
    ASSERT_TRUE(bShown(2, [](const Calls &c) { return c.view == PLUMBSIGHT_VIEW_PRIORITY; }));

    H_DATABASE_bUpdateValueBoolean(afcid[2], FALSE, 2);
    ASSERT_TRUE(bWaitAskingForFrames([] { return s32Read("CVEW") == NORMAL_VIEW_PRIORITIES; }));
    ASSERT_TRUE(bShown(0, [](const Calls &c) { return c.view == NORMAL_VIEW_PRIORITIES; }));
    Screen screen;
    ASSERT_TRUE(screen.bRead());
    EXPECT_EQ(screen.at(400, 240), 0x1000);

    // Nothing selectable: "CVEW" reads no view and frames show the background colour.
    H_DATABASE_bUpdateValueBoolean(afcid[0], FALSE, 2);
    ASSERT_TRUE(bWaitAskingForFrames([] { return s32Read("CVEW") == NO_VIEW_PRIORITY; }));
    ASSERT_TRUE(bWaitAskingForFrames([&] { return screen.bRead() && screen.at(400, 240) == gCOLOR_pcolColorTable[34]; }));
}

TEST_F(ViewTask, NoIdleBufferMeansNoFrameAndNoError) {
    vShowSonarView(SONAR_COLOR);
    std::vector<U32 *> taken;
    for (U32 *p = H_DISPLAY_pu32GetDisplayBuffer(); p != nullptr; p = H_DISPLAY_pu32GetDisplayBuffer()) taken.push_back(p);
    EXPECT_EQ(taken.size(), 3u);  // the fourth is on display
    const U32 u32Shown = u32Frames();
    T_VIEW_s32RefreshesSinceLastRequest();
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    S32 s32Attempts = 0;
    ASSERT_TRUE(bWaitFor([&] { return (s32Attempts += T_VIEW_s32RefreshesSinceLastRequest()) > 0; }));
    EXPECT_EQ(u32Frames(), u32Shown);

    for (U32 *p : taken) H_DISPLAY_vFreeDisplayBuffer(p);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    ASSERT_TRUE(bWaitFor([&] { return u32Frames() > u32Shown; }));
}

// ---- Commands of the view task's mailbox.

template <typename MSG>
MSG *pMessage(CMD_ID cmd) {
    auto *p = static_cast<MSG *>(H_MEMORY_pvCalloc(1, sizeof(MSG)));
    p->header.Cmd = cmd;
    return p;
}

void vSend(GENERIC_MESSAGE *pMsg) { ASSERT_EQ(L_MBOX_Send(M_VIEW, &pMsg->msghdr, 3, 0), 0); }

struct PlainMessage {
    GENERIC_MESSAGE header;
};

TEST_F(ViewTask, ShutdownIsOnlyAcknowledged) {
    auto *pMsg = pMessage<PlainMessage>(CMD_ID_SHUTDOWN);
    EXPECT_EQ(L_MBOX_SendWaitTicks(M_VIEW, &pMsg->header.msghdr, 3, SEMA_MBOX_VIEWKEY, 2000), 0);
    H_MEMORY_vFree(pMsg);
    // The task goes on: a registration still takes effect.
    vShowSonarView(SONAR_COLOR);
}

TEST_F(ViewTask, SetViewMakesTheLayerCurrentEvenWhenHidden) {
    H_DATABASE_bUpdateValueBoolean(FCID("QV49"), FALSE, 2);
    vSetPaint(1, LEFT_COLOR);
    ASSERT_TRUE(bRegister(1, CHART_VIEW_PRIORITY, USED_BY_NONE));
    vShowSonarView(SONAR_COLOR);
    ASSERT_TRUE(bRegister(2, SONAR_ZOOM_VIEW_PRIORITY, USED_BY_NONE, SPLIT_FULL_WINDOW, FCID("QV49")));
    H_DATABASE_bRegisterForDataWithConditions(FCID("CVEW"), M_MENU, TRUE, FALSE, FALSE);

    auto *pMsg = pMessage<MSG_SET_VIEW>(CMD_ID_SET_VIEW);
    pMsg->layer = SONAR_ZOOM_VIEW_PRIORITY;
    vSend(&pMsg->header);
    // "CVEW" takes the id; the next frame finds it hidden and moves on (wrapping to the first).
    std::vector<S32> seen;
    ASSERT_TRUE(bWaitFor([&] {
        for (RTXCMSG *p = L_MBOX_Receive(M_MENU); p != nullptr; p = L_MBOX_Receive(M_MENU)) {
            seen.push_back(reinterpret_cast<MESSAGE_NEW_DATA *>(p)->dbValue.s32Val);
            H_MEMORY_vDumpMail(p);
        }
        return seen.size() >= 2;
    }));
    EXPECT_EQ(seen[0], SONAR_ZOOM_VIEW_PRIORITY);
    EXPECT_EQ(seen[1], CHART_VIEW_PRIORITY);
    ASSERT_TRUE(bShown(1, [](const Calls &c) { return c.view == CHART_VIEW_PRIORITY; }));
}

TEST_F(ViewTask, RunSystemRegistersTheCaptureReviewViewOnce) {
    H_DATABASE_bUpdateValueU32(FCID("SCSC"), 2, 2);  // a stored setting keeps its value
    for (int i = 0; i < 2; ++i) vSend(&pMessage<PlainMessage>(CMD_ID_RUN_SYSTEM)->header);
    ASSERT_TRUE(bWaitFor([] { return T_VIEW_bIsLayerActive(CAPTURE_REVIEW_VIEW_PRIORITY); }));
    EXPECT_EQ(s32Read("SCSC"), 2);
    EXPECT_EQ(s32Read("SVCR"), TRUE);
    // The review view is selectable: with no other view it becomes the current one.
    ASSERT_TRUE(bWaitAskingForFrames([] { return s32Read("CVEW") == CAPTURE_REVIEW_VIEW_PRIORITY; }));
}

TEST_F(ViewTask, FactoryResetRestoresTheViewsVisibilityOutsideTheInLineTest) {
    H_DATABASE_bUpdateValueBoolean(FCID("QV49"), TRUE, 2);
    H_DATABASE_bUpdateValueBoolean(FCID("QV28"), TRUE, 2);
    ASSERT_TRUE(U_VIEW_bRegisterLayer(vPaint, SONAR_VIEW_PRIORITY, USED_BY_NONE, 0, FCID("QV49"), TRUE, nullptr,
                                      nullptr, nullptr));
    ASSERT_TRUE(U_VIEW_bRegisterLayer(vPaint, CHART_VIEW_PRIORITY, USED_BY_NONE, 0, FCID("QV28"), FALSE, nullptr,
                                      nullptr, nullptr));
    ASSERT_TRUE(bWaitFor([] { return T_VIEW_bIsLayerActive(CHART_VIEW_PRIORITY); }));
    H_DATABASE_bUpdateValueBoolean(FCID("QV49"), FALSE, 2);

    H_DATABASE_bUpdateValueU32(FCID("CCST"), 9, 2);  // in-line test: left alone
    vSend(&pMessage<PlainMessage>(CMD_ID_RESET_POS)->header);
    ASSERT_TRUE(bWaitFor([] { return s32Read("SVCR") == TRUE; }));
    EXPECT_EQ(s32Read("QV49"), FALSE);
    EXPECT_EQ(s32Read("QV28"), TRUE);

    H_DATABASE_bUpdateValueU32(FCID("CCST"), 3, 2);
    vSend(&pMessage<PlainMessage>(CMD_ID_RESET_POS)->header);
    ASSERT_TRUE(bWaitFor([] { return s32Read("QV49") == TRUE && s32Read("QV28") == FALSE; }));
}

using ViewTaskStart = ViewTestBase;

TEST_F(ViewTaskStart, MailboxItemHeldByAStrongerWriterIsFatal) {
    const std::string sFatalLog = std::string(L_UTILS_cpGetPathnamePtr()) + "/FATAL.LOG";
    EXPECT_EXIT(
        {
            H_DATABASE_bUpdateEverythingU32(FCID("TVUE"), 42, 1, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
            L_MBOX_DefineSema(M_VIEW, SEMA_MBOX_VIEW);
            L_TASK_Start(VIEWTASK);
            for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
        },
        testing::ExitedWithCode(10), "");
    std::ifstream log(sFatalLog);
    const std::string sText((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(sText.find("Somebody else registered the View Task Maibox"), std::string::npos) << sText;
}

}  // namespace
