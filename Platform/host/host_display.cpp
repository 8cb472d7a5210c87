// The host's screen: framebuffer planes in memory, and an output thread that shows the screen in
// an SDL2 window or writes it as "screen.png".
#include "Platform/host/host_display.h"

#include <SDL2/SDL.h>
#include <linux/input-event-codes.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "LSVC/l_log.h"
#include "Platform/host/host_png.h"

namespace {

constexpr U32 LINE_BYTES = HOST_DISPLAY_WIDTH * sizeof(U16);
constexpr U32 MAX_VIRTUAL_HEIGHT = HOST_DISPLAY_HEIGHT * HOST_DISPLAY_PAGES;
constexpr auto PNG_INTERVAL = std::chrono::seconds(1);
constexpr int WINDOW_POLL_MS = 15;

// Everything lives on the heap for the life of the process: the output thread keeps running
// while the process ends, so nothing it uses may be destroyed at exit.
struct DisplayState {
    // Pixels of the graphics and TV planes (see HOST_DISPLAY_lockPlanes). Taken before stateLock
    // when both are needed.
    std::mutex planeLock;

    // Writers of PNG files (one temporary name per target).
    std::mutex pngLock;

    // Everything below.
    std::mutex stateLock;
    std::condition_variable cvFrame;  // a new screen for the output thread

    U16 *pu16Lcd = nullptr;       // 4 pages
    U16 *pu16Graphics = nullptr;  // 1 page
    U16 *pu16Tv = nullptr;        // 1 page
    U16 *pu16Screen = nullptr;    // what the user sees, taken at the last pan or refresh

    BOOLEAN bOpen = FALSE;
    BOOLEAN bOutputStarted = FALSE;
    BOOLEAN bWindow = FALSE;
    BOOLEAN bPngFailureLogged = FALSE;
    U32 u32YresVirtual = HOST_DISPLAY_HEIGHT;
    U32 u32Page = 0;  // page on screen (valid once u32Frames > 0)
    BOOLEAN bKeyOn = FALSE;
    U16 u16Key = 0;
    U32 u32Frames = 0;
};

std::atomic<HOST_DISPLAY_KEY_CALLBACK> s_pfKeyCallback{nullptr};

U16 *pu16NewPlane(U32 u32Pages) {
    const size_t bytes = static_cast<size_t>(u32Pages) * HOST_DISPLAY_PAGE_BYTES;
    void *pv = std::aligned_alloc(64, bytes);
    if (pv == nullptr) bail_out("display: no memory for %zu bytes of planes", bytes);
    std::memset(pv, 0, bytes);
    return static_cast<U16 *>(pv);
}

DisplayState &state(void) {
    static DisplayState *const s_pState = [] {
        auto *p = new DisplayState;
        p->pu16Lcd = pu16NewPlane(HOST_DISPLAY_PAGES);
        p->pu16Graphics = pu16NewPlane(1);
        p->pu16Tv = pu16NewPlane(1);
        p->pu16Screen = pu16NewPlane(1);
        return p;
    }();
    return *s_pState;
}

// "screen.png" in the run root.
std::string sScreenPngPath(void) {
    const char *pcRoot = std::getenv("PELMOR_ROOT");
    if (pcRoot == nullptr || pcRoot[0] == '\0') return "screen.png";
    std::string s(pcRoot);
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s + "/screen.png";
}

BOOLEAN bEnvSet(const char *pcName) {
    const char *pc = std::getenv(pcName);
    return (pc != nullptr && pc[0] != '\0' && std::strcmp(pc, "0") != 0) ? TRUE : FALSE;
}

// A window is asked for with PELMOR_WINDOW=1 or by a desktop session; PELMOR_HEADLESS overrides.
BOOLEAN bWindowWanted(void) {
    if (bEnvSet("PELMOR_HEADLESS")) return FALSE;
    return (bEnvSet("PELMOR_WINDOW") || bEnvSet("DISPLAY") || bEnvSet("WAYLAND_DISPLAY")) ? TRUE : FALSE;
}

// Takes page u32Page as the screen, with the graphics plane under the key. Both locks held.
void vTakeScreen(DisplayState &s, U32 u32Page) {
    const U16 *pu16Src = s.pu16Lcd + static_cast<size_t>(u32Page) * HOST_DISPLAY_PAGE_PIXELS;
    if (s.bKeyOn) {
        const U16 key = s.u16Key;
        for (U32 i = 0; i < HOST_DISPLAY_PAGE_PIXELS; ++i) {
            const U16 px = pu16Src[i];
            s.pu16Screen[i] = (px == key) ? s.pu16Graphics[i] : px;
        }
    } else {
        std::memcpy(s.pu16Screen, pu16Src, HOST_DISPLAY_PAGE_BYTES);
    }
    s.u32Page = u32Page;
    ++s.u32Frames;
    s.cvFrame.notify_all();
}

void vFillVarInfo(const DisplayState &s, struct fb_var_screeninfo *pVar) {
    std::memset(pVar, 0, sizeof *pVar);
    pVar->xres = HOST_DISPLAY_WIDTH;
    pVar->yres = HOST_DISPLAY_HEIGHT;
    pVar->xres_virtual = HOST_DISPLAY_WIDTH;
    pVar->yres_virtual = s.u32YresVirtual;
    pVar->xoffset = 0;
    pVar->yoffset = s.u32Page * HOST_DISPLAY_HEIGHT;
    pVar->bits_per_pixel = 16;
    pVar->red = {11, 5, 0};
    pVar->green = {5, 6, 0};
    pVar->blue = {0, 5, 0};
    pVar->transp = {0, 0, 0};
    pVar->height = static_cast<U32>(-1);
    pVar->width = static_cast<U32>(-1);
}

// --- Headless output: "screen.png" -----------------------------------------------------------

void vRunPngOutput(DisplayState &s) {
    std::vector<U16> pixels(HOST_DISPLAY_PAGE_PIXELS);
    U32 u32Written = 0;
    auto tLast = std::chrono::steady_clock::now() - PNG_INTERVAL;
    std::unique_lock<std::mutex> lock(s.stateLock);
    for (;;) {
        s.cvFrame.wait(lock, [&] { return s.u32Frames != u32Written; });
        const auto tDue = tLast + PNG_INTERVAL;
        if (std::chrono::steady_clock::now() < tDue) {
            // Frames coming faster than the interval: the latest one is written when it is due.
            s.cvFrame.wait_until(lock, tDue, [] { return false; });
        }
        std::memcpy(pixels.data(), s.pu16Screen, HOST_DISPLAY_PAGE_BYTES);
        u32Written = s.u32Frames;
        lock.unlock();

        const std::string sPath = sScreenPngPath();
        std::unique_lock<std::mutex> png(s.pngLock);
        const BOOLEAN bOk = HOST_PNG_bWriteRgb565(sPath.c_str(), pixels.data(), HOST_DISPLAY_WIDTH,
                                                  HOST_DISPLAY_HEIGHT, HOST_DISPLAY_WIDTH);
        png.unlock();
        tLast = std::chrono::steady_clock::now();

        lock.lock();
        if (!bOk && !s.bPngFailureLogged) {
            s.bPngFailureLogged = TRUE;
            log_me("display: %s cannot be written", sPath.c_str());
        }
    }
}

// --- Window output ---------------------------------------------------------------------------

struct KeyMap {
    SDL_Scancode scancode;
    U16 u16Code;
};

// Keys of a PC keyboard and the codes a Linux keyboard device gives them.
constexpr KeyMap s_aKeyMap[] = {
    {SDL_SCANCODE_A, KEY_A}, {SDL_SCANCODE_B, KEY_B}, {SDL_SCANCODE_C, KEY_C}, {SDL_SCANCODE_D, KEY_D},
    {SDL_SCANCODE_E, KEY_E}, {SDL_SCANCODE_F, KEY_F}, {SDL_SCANCODE_G, KEY_G}, {SDL_SCANCODE_H, KEY_H},
    {SDL_SCANCODE_I, KEY_I}, {SDL_SCANCODE_J, KEY_J}, {SDL_SCANCODE_K, KEY_K}, {SDL_SCANCODE_L, KEY_L},
    {SDL_SCANCODE_M, KEY_M}, {SDL_SCANCODE_N, KEY_N}, {SDL_SCANCODE_O, KEY_O}, {SDL_SCANCODE_P, KEY_P},
    {SDL_SCANCODE_Q, KEY_Q}, {SDL_SCANCODE_R, KEY_R}, {SDL_SCANCODE_S, KEY_S}, {SDL_SCANCODE_T, KEY_T},
    {SDL_SCANCODE_U, KEY_U}, {SDL_SCANCODE_V, KEY_V}, {SDL_SCANCODE_W, KEY_W}, {SDL_SCANCODE_X, KEY_X},
    {SDL_SCANCODE_Y, KEY_Y}, {SDL_SCANCODE_Z, KEY_Z},
    {SDL_SCANCODE_1, KEY_1}, {SDL_SCANCODE_2, KEY_2}, {SDL_SCANCODE_3, KEY_3}, {SDL_SCANCODE_4, KEY_4},
    {SDL_SCANCODE_5, KEY_5}, {SDL_SCANCODE_6, KEY_6}, {SDL_SCANCODE_7, KEY_7}, {SDL_SCANCODE_8, KEY_8},
    {SDL_SCANCODE_9, KEY_9}, {SDL_SCANCODE_0, KEY_0},
    {SDL_SCANCODE_RETURN, KEY_ENTER}, {SDL_SCANCODE_ESCAPE, KEY_ESC}, {SDL_SCANCODE_BACKSPACE, KEY_BACKSPACE},
    {SDL_SCANCODE_TAB, KEY_TAB}, {SDL_SCANCODE_SPACE, KEY_SPACE}, {SDL_SCANCODE_MINUS, KEY_MINUS},
    {SDL_SCANCODE_EQUALS, KEY_EQUAL},
    {SDL_SCANCODE_F1, KEY_F1}, {SDL_SCANCODE_F2, KEY_F2}, {SDL_SCANCODE_F3, KEY_F3}, {SDL_SCANCODE_F4, KEY_F4},
    {SDL_SCANCODE_F5, KEY_F5}, {SDL_SCANCODE_F6, KEY_F6}, {SDL_SCANCODE_F7, KEY_F7}, {SDL_SCANCODE_F8, KEY_F8},
    {SDL_SCANCODE_F9, KEY_F9}, {SDL_SCANCODE_F10, KEY_F10}, {SDL_SCANCODE_F11, KEY_F11},
    {SDL_SCANCODE_F12, KEY_F12},
    {SDL_SCANCODE_INSERT, KEY_INSERT}, {SDL_SCANCODE_HOME, KEY_HOME}, {SDL_SCANCODE_PAGEUP, KEY_PAGEUP},
    {SDL_SCANCODE_DELETE, KEY_DELETE}, {SDL_SCANCODE_END, KEY_END}, {SDL_SCANCODE_PAGEDOWN, KEY_PAGEDOWN},
    {SDL_SCANCODE_RIGHT, KEY_RIGHT}, {SDL_SCANCODE_LEFT, KEY_LEFT}, {SDL_SCANCODE_DOWN, KEY_DOWN},
    {SDL_SCANCODE_UP, KEY_UP},
    {SDL_SCANCODE_KP_DIVIDE, KEY_KPSLASH}, {SDL_SCANCODE_KP_MULTIPLY, KEY_KPASTERISK},
    {SDL_SCANCODE_KP_MINUS, KEY_KPMINUS}, {SDL_SCANCODE_KP_PLUS, KEY_KPPLUS}, {SDL_SCANCODE_KP_ENTER, KEY_KPENTER},
    {SDL_SCANCODE_KP_1, KEY_KP1}, {SDL_SCANCODE_KP_2, KEY_KP2}, {SDL_SCANCODE_KP_3, KEY_KP3},
    {SDL_SCANCODE_KP_4, KEY_KP4}, {SDL_SCANCODE_KP_5, KEY_KP5}, {SDL_SCANCODE_KP_6, KEY_KP6},
    {SDL_SCANCODE_KP_7, KEY_KP7}, {SDL_SCANCODE_KP_8, KEY_KP8}, {SDL_SCANCODE_KP_9, KEY_KP9},
    {SDL_SCANCODE_KP_0, KEY_KP0}, {SDL_SCANCODE_KP_PERIOD, KEY_KPDOT},
};

U32 u32LinuxKeyCode(SDL_Scancode scancode) {
    for (const KeyMap &k : s_aKeyMap)
        if (k.scancode == scancode) return k.u16Code;
    return 0;
}

void vHandleEvent(const SDL_Event &ev, BOOLEAN &bRedraw) {
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (ev.key.repeat != 0) break;  // the keyboard task times its own repeats
            const U32 u32Code = u32LinuxKeyCode(ev.key.keysym.scancode);
            const HOST_DISPLAY_KEY_CALLBACK pf = s_pfKeyCallback.load();
            if (u32Code != 0 && pf != nullptr) pf(u32Code, ev.type == SDL_KEYDOWN ? TRUE : FALSE);
            break;
        }
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_RESIZED)
                bRedraw = TRUE;
            break;
        case SDL_QUIT:
            // Closing the window ends the unit the way a terminal's SIGTERM does.
            log_me("display: window closed");
            kill(getpid(), SIGTERM);
            break;
        default:
            break;
    }
}

// Opens the window; FALSE (all undone) when there is none to be had.
BOOLEAN bOpenWindow(SDL_Window *&pWindow, SDL_Renderer *&pRenderer, SDL_Texture *&pTexture) {
    // The unit handles its own signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        log_me("display: no window (%s), writing screen.png instead", SDL_GetError());
        return FALSE;
    }
    pWindow = SDL_CreateWindow("pelmor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, HOST_DISPLAY_WIDTH,
                               HOST_DISPLAY_HEIGHT, 0);
    if (pWindow != nullptr) pRenderer = SDL_CreateRenderer(pWindow, -1, 0);
    if (pRenderer != nullptr)
        pTexture = SDL_CreateTexture(pRenderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                     HOST_DISPLAY_WIDTH, HOST_DISPLAY_HEIGHT);
    if (pTexture == nullptr) {
        log_me("display: no window (%s), writing screen.png instead", SDL_GetError());
        if (pRenderer != nullptr) SDL_DestroyRenderer(pRenderer);
        if (pWindow != nullptr) SDL_DestroyWindow(pWindow);
        SDL_Quit();
        return FALSE;
    }
    log_me("display: window open");
    return TRUE;
}

void vRunWindowOutput(DisplayState &s, SDL_Renderer *pRenderer, SDL_Texture *pTexture) {
    std::vector<U16> pixels(HOST_DISPLAY_PAGE_PIXELS);
    U32 u32Shown = 0;
    for (;;) {
        BOOLEAN bRedraw = FALSE;
        SDL_Event ev;
        if (SDL_WaitEventTimeout(&ev, WINDOW_POLL_MS) != 0) {
            do vHandleEvent(ev, bRedraw);
            while (SDL_PollEvent(&ev) != 0);
        }
        {
            std::lock_guard<std::mutex> lock(s.stateLock);
            if (s.u32Frames == 0 || (!bRedraw && s.u32Frames == u32Shown)) continue;
            std::memcpy(pixels.data(), s.pu16Screen, HOST_DISPLAY_PAGE_BYTES);
            u32Shown = s.u32Frames;
        }
        SDL_UpdateTexture(pTexture, nullptr, pixels.data(), static_cast<int>(LINE_BYTES));
        SDL_RenderClear(pRenderer);
        SDL_RenderCopy(pRenderer, pTexture, nullptr, nullptr);
        SDL_RenderPresent(pRenderer);
    }
}

void *pvOutputThread(void *pvArg) {
    DisplayState &s = *static_cast<DisplayState *>(pvArg);
    if (bWindowWanted()) {
        SDL_Window *pWindow = nullptr;
        SDL_Renderer *pRenderer = nullptr;
        SDL_Texture *pTexture = nullptr;
        if (bOpenWindow(pWindow, pRenderer, pTexture)) {
            {
                std::lock_guard<std::mutex> lock(s.stateLock);
                s.bWindow = TRUE;
            }
            vRunWindowOutput(s, pRenderer, pTexture);
        }
    }
    vRunPngOutput(s);
    return nullptr;
}

// Starts the output thread once. stateLock held.
void vStartOutput(DisplayState &s) {
    if (s.bOutputStarted) return;
    pthread_t thread;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    const int rc = pthread_create(&thread, &attr, pvOutputThread, &s);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        log_me("display: output thread not started, error %d", rc);
        return;
    }
    pthread_setname_np(thread, "display");
    s.bOutputStarted = TRUE;
}

}  // namespace

int HOST_DISPLAY_iOpen(void) {
    DisplayState &s = state();
    std::lock_guard<std::mutex> lock(s.stateLock);
    vStartOutput(s);
    s.bOpen = TRUE;
    return 0;
}

void HOST_DISPLAY_vClose(void) {
    DisplayState &s = state();
    std::lock_guard<std::mutex> lock(s.stateLock);
    s.bOpen = FALSE;
}

int HOST_DISPLAY_iGetFixInfo(struct fb_fix_screeninfo *pFix) {
    DisplayState &s = state();
    std::lock_guard<std::mutex> lock(s.stateLock);
    if (!s.bOpen || pFix == nullptr) {
        errno = (pFix == nullptr) ? EFAULT : EBADF;
        return -1;
    }
    std::memset(pFix, 0, sizeof *pFix);
    std::strncpy(pFix->id, "host-lcd", sizeof pFix->id - 1);
    pFix->smem_len = HOST_DISPLAY_PAGES * HOST_DISPLAY_PAGE_BYTES;
    pFix->type = FB_TYPE_PACKED_PIXELS;
    pFix->visual = FB_VISUAL_TRUECOLOR;
    pFix->ypanstep = 1;
    pFix->line_length = LINE_BYTES;
    return 0;
}

int HOST_DISPLAY_iGetVarInfo(struct fb_var_screeninfo *pVar) {
    DisplayState &s = state();
    std::lock_guard<std::mutex> lock(s.stateLock);
    if (!s.bOpen || pVar == nullptr) {
        errno = (pVar == nullptr) ? EFAULT : EBADF;
        return -1;
    }
    vFillVarInfo(s, pVar);
    return 0;
}

int HOST_DISPLAY_iPutVarInfo(struct fb_var_screeninfo *pVar) {
    DisplayState &s = state();
    std::lock_guard<std::mutex> lock(s.stateLock);
    if (!s.bOpen || pVar == nullptr) {
        errno = (pVar == nullptr) ? EFAULT : EBADF;
        return -1;
    }
    const bool bValid = pVar->xres == HOST_DISPLAY_WIDTH && pVar->yres == HOST_DISPLAY_HEIGHT &&
                        pVar->xres_virtual == HOST_DISPLAY_WIDTH && pVar->bits_per_pixel == 16 &&
                        pVar->nonstd == 0 && pVar->yres_virtual >= HOST_DISPLAY_HEIGHT &&
                        pVar->yres_virtual <= MAX_VIRTUAL_HEIGHT && pVar->xoffset == 0 &&
                        pVar->yoffset % HOST_DISPLAY_HEIGHT == 0 &&
                        pVar->yoffset + HOST_DISPLAY_HEIGHT <= pVar->yres_virtual;
    if (!bValid) {
        errno = EINVAL;
        return -1;
    }
    s.u32YresVirtual = pVar->yres_virtual;
    // The mode is set; what is on screen changes only by a pan.
    vFillVarInfo(s, pVar);
    return 0;
}

U16 *HOST_DISPLAY_pu16Map(U32 u32Bytes) {
    DisplayState &s = state();
    std::lock_guard<std::mutex> lock(s.stateLock);
    if (!s.bOpen || u32Bytes == 0 || u32Bytes > HOST_DISPLAY_PAGES * HOST_DISPLAY_PAGE_BYTES) {
        errno = s.bOpen ? EINVAL : EBADF;
        return nullptr;
    }
    return s.pu16Lcd;
}

int HOST_DISPLAY_iPan(const struct fb_var_screeninfo *pVar) {
    DisplayState &s = state();
    std::lock_guard<std::mutex> planes(s.planeLock);
    std::lock_guard<std::mutex> lock(s.stateLock);
    if (!s.bOpen || pVar == nullptr) {
        errno = (pVar == nullptr) ? EFAULT : EBADF;
        return -1;
    }
    if (pVar->xoffset != 0 || pVar->yoffset % HOST_DISPLAY_HEIGHT != 0 ||
        pVar->yoffset + HOST_DISPLAY_HEIGHT > s.u32YresVirtual) {
        errno = EINVAL;
        return -1;
    }
    vTakeScreen(s, pVar->yoffset / HOST_DISPLAY_HEIGHT);
    return 0;
}

int HOST_DISPLAY_iWaitForVsync(void) {
    DisplayState &s = state();
    std::lock_guard<std::mutex> lock(s.stateLock);
    if (!s.bOpen) {
        errno = EBADF;
        return -1;
    }
    return 0;
}

void HOST_DISPLAY_vRefresh(void) {
    DisplayState &s = state();
    std::lock_guard<std::mutex> planes(s.planeLock);
    std::lock_guard<std::mutex> lock(s.stateLock);
    if (s.u32Frames != 0) vTakeScreen(s, s.u32Page);
}

int HOST_DISPLAY_iSetColorKey(BOOLEAN bOn, U16 u16Key) {
    DisplayState &s = state();
    std::lock_guard<std::mutex> lock(s.stateLock);
    if (!s.bOpen) {
        errno = EBADF;
        return -1;
    }
    s.bKeyOn = bOn ? TRUE : FALSE;
    s.u16Key = u16Key;
    return 0;
}

U16 *HOST_DISPLAY_pu16Plane(U32 u32Plane) {
    DisplayState &s = state();
    switch (u32Plane) {
        case HOST_DISPLAY_PLANE_GRAPHICS: return s.pu16Graphics;
        case HOST_DISPLAY_PLANE_LCD: return s.pu16Lcd;
        case HOST_DISPLAY_PLANE_TV: return s.pu16Tv;
        default: return nullptr;
    }
}

std::unique_lock<std::mutex> HOST_DISPLAY_lockPlanes(void) {
    return std::unique_lock<std::mutex>(state().planeLock);
}

U32 HOST_DISPLAY_u32FrameCount(void) {
    DisplayState &s = state();
    std::lock_guard<std::mutex> lock(s.stateLock);
    return s.u32Frames;
}

BOOLEAN HOST_DISPLAY_bCopyScreen(U16 *pu16Dest) {
    DisplayState &s = state();
    std::lock_guard<std::mutex> lock(s.stateLock);
    if (pu16Dest == nullptr || s.u32Frames == 0) return FALSE;
    std::memcpy(pu16Dest, s.pu16Screen, HOST_DISPLAY_PAGE_BYTES);
    return TRUE;
}

BOOLEAN HOST_DISPLAY_bWriteScreenPng(const char *pcPath) {
    std::vector<U16> pixels(HOST_DISPLAY_PAGE_PIXELS);
    if (!HOST_DISPLAY_bCopyScreen(pixels.data())) return FALSE;
    const std::string sPath = (pcPath != nullptr) ? std::string(pcPath) : sScreenPngPath();
    std::lock_guard<std::mutex> png(state().pngLock);
    return HOST_PNG_bWriteRgb565(sPath.c_str(), pixels.data(), HOST_DISPLAY_WIDTH, HOST_DISPLAY_HEIGHT,
                                 HOST_DISPLAY_WIDTH);
}

BOOLEAN HOST_DISPLAY_bWindowOpen(void) {
    DisplayState &s = state();
    std::lock_guard<std::mutex> lock(s.stateLock);
    return s.bWindow;
}

void HOST_DISPLAY_vSetKeyCallback(HOST_DISPLAY_KEY_CALLBACK pfCallback) {
    s_pfKeyCallback.store(pfCallback);
}
