// LCD driver over the host's framebuffer planes (Platform/host/host_display.h): the display
// buffers are the four pages of the LCD plane, shown by panning.
#include "core/dd_lcd.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "LSVC/l_log.h"
#include "Platform/host/host_display.h"
#include "Platform/host/host_egl.h"
#include "Platform/host/host_ops.h"
#include "Platform/host/host_path.h"
#include "core/shader.h"
#include "stubs/stub_15_services.h"

EGLDisplay gEglDisplay = EGL_NO_DISPLAY;
EGLSurface gEglSurface = EGL_NO_SURFACE;
EGLContext gEglContext = EGL_NO_CONTEXT;
EGLConfig gEglConfig = nullptr;
EGLint gEglNumConfigs = 0;

namespace {

constexpr U32 SCREEN_PIXELS = DD_LCD_SCREEN_BYTES / sizeof(U16);
constexpr U32 PAGE_COUNT = DD_LCD_NUM_BUFFERS;
// Pixels of the TV merge, as the merge routine counts them (16 a group, while positive).
constexpr S32 TV_MERGE_COUNT = 383999;
// Presents that reach the TV merge before it starts.
constexpr unsigned TV_MERGE_SKIP = 15;
constexpr char TV_DETECT_FILE[] = "/sys/devices/platform/omapdss/display2/venc_tv_detect";

// The buffer table, the surface and the TV state: every driver operation holds it throughout,
// including the pan of a present, so a buffer changes hands only between whole operations.
std::mutex s_driverLock;

DISPLAY_BUF g_displayBuffers[PAGE_COUNT];
omapfb_osal_surface_t g_lcdSurface;
int frame_buffer_fd = 0;  // 1 once the surface is set up
BOOLEAN tv_is_on = FALSE;
std::atomic<int> g_offset{0};
omapfb_osal_surface_t *g_pS = nullptr;

// TV merge: the mapped TV plane ("fb2") and graphics plane ("fb0"), and the frame counter.
U16 *s_pu16TvPlane = nullptr;
U16 *s_pu16GraphicsPlane = nullptr;
unsigned skipper = 0;

// A device request with the framebuffer ioctl conventions: repeated while interrupted; another
// failure is logged and printed under the request's name. Returns the request's result.
template <typename F>
int iRequest(const char *pcRequest, F &&fRequest) {
    int rc;
    do rc = fRequest();
    while (rc == -1 && errno == EINTR);
    if (rc == -1) {
        const int err = errno;
        log_me("errno %d %s", err, pcRequest);
        errno = err;
        std::perror(pcRequest);
    }
    return rc;
}

U16 *pu16Pixels(U32 *pu32Buffer) { return reinterpret_cast<U16 *>(pu32Buffer); }

// The entry on display, first in index order; -1 when none.
int iOnDisplay(void) {
    for (U32 i = 0; i < PAGE_COUNT; ++i)
        if (g_displayBuffers[i].bufferStatus == BUFFER_IS_ON_DISPLAY) return static_cast<int>(i);
    return -1;
}

void vMergeTvPicture(void) {
    if (s_pu16TvPlane == nullptr) s_pu16TvPlane = HOST_DISPLAY_pu16Plane(HOST_DISPLAY_PLANE_TV);
    if (s_pu16GraphicsPlane == nullptr) s_pu16GraphicsPlane = HOST_DISPLAY_pu16Plane(HOST_DISPLAY_PLANE_GRAPHICS);
    if (s_pu16TvPlane == nullptr || s_pu16GraphicsPlane == nullptr) return;
    if (skipper++ < TV_MERGE_SKIP) return;
    const int iShown = iOnDisplay();
    if (iShown < 0) return;
    auto planes = HOST_DISPLAY_lockPlanes();
    Neon_ChromaBlit16(s_pu16TvPlane, s_pu16GraphicsPlane, pu16Pixels(g_displayBuffers[iShown].buf.buffer),
                      TV_MERGE_COUNT, DD_LCD_COLOR_KEY);
}

// Present with the driver lock held.
void vDisplayScreenLocked(U32 *pu32ScreenBuffer) {
    if (frame_buffer_fd != 1) return;  // (no child processes to reap: the host runs no commands)

    int iFound = -1;
    for (U32 i = 0; i < PAGE_COUNT; ++i) {
        if (g_displayBuffers[i].buf.buffer == pu32ScreenBuffer) {
            iFound = static_cast<int>(i);
            break;
        }
    }
    if (iFound >= 0) {
        if (g_displayBuffers[iFound].bufferStatus != BUFFER_IS_ON_DISPLAY) {
            const int iShown = iOnDisplay();
            if (iShown >= 0) g_displayBuffers[iShown].bufferStatus = BUFFER_IS_IDLE;
            g_displayBuffers[iFound].bufferStatus = BUFFER_IS_ON_DISPLAY;
            omapfb_putpbuff(&g_lcdSurface, &g_displayBuffers[iFound].buf);
        }
    } else if (pu32ScreenBuffer != nullptr) {
        // A buffer of its own: copied into the one on display, no pan.
        const int iShown = iOnDisplay();
        if (iShown >= 0) {
            std::memcpy(g_displayBuffers[iShown].buf.buffer, pu32ScreenBuffer,
                        static_cast<size_t>(g_lcdSurface.s.displaySize));
            HOST_DISPLAY_vRefresh();
        }
    }

    if (tv_is_on) vMergeTvPicture();
}

}  // namespace

// --- Framebuffer-surface operations ----------------------------------------------------------

int omapfb_open(omapfb_osal_surface_t *pS) {
    g_pS = pS;
    if (HOST_DISPLAY_iOpen() != 0) {
        std::perror("omapfb_open");
        pS->s.fd = -1;
        return -1;
    }
    pS->s.fd = 1;
    int rc = iRequest("FBIOGET_FSCREENINFO", [&] { return HOST_DISPLAY_iGetFixInfo(&pS->fixInfo); });
    if (rc != 0) return rc;
    if (iRequest("FBIOGET_VSCREENINFO", [&] { return HOST_DISPLAY_iGetVarInfo(&pS->varInfo); }) != 0) return -1;
    pS->s.displaySize = static_cast<int>(pS->varInfo.yres * pS->fixInfo.line_length);
    pS->displayIdx = 0;
    if (iRequest("FBIOGET_VSCREENINFO", [&] { return HOST_DISPLAY_iGetVarInfo(&pS->varInfo); }) != 0) return -1;
    pS->varInfo.xoffset = 0;
    pS->varInfo.yoffset = 0;
    pS->varInfo.xres = pS->varInfo.xres_virtual = 800;
    pS->varInfo.yres = 480;
    pS->varInfo.yres_virtual = 480 * PAGE_COUNT;
    g_offset = 0;
    if (iRequest("FBIOPUT_VSCREENINFO", [&] { return HOST_DISPLAY_iPutVarInfo(&pS->varInfo); }) != 0) return -1;
    return 0;
}

int omapfb_start(omapfb_osal_surface_t *pS) {
    const U32 u32Bytes = pS->varInfo.yres_virtual * pS->fixInfo.line_length;
    U16 *pu16Base = HOST_DISPLAY_pu16Map(u32Bytes);
    if (pu16Base == nullptr) {
        std::perror("omapfb_start");
        return -1;
    }
    for (U32 k = 0; k < PAGE_COUNT; ++k) {
        pS->s.virtDisplays[k] =
            reinterpret_cast<U32 *>(reinterpret_cast<U8 *>(pu16Base) + static_cast<size_t>(k) * pS->s.displaySize);
    }
    return 0;
}

int omapfb_stop(omapfb_osal_surface_t *pS) {
    if (pS->s.virtDisplays[0] == nullptr) {
        errno = EINVAL;
        std::perror("omapfb_stop");
        return -1;
    }
    for (U32 k = 0; k < PAGE_COUNT; ++k) pS->s.virtDisplays[k] = nullptr;
    return 0;
}

int omapfb_close(omapfb_osal_surface_t *pS) {
    if (pS->s.fd == 1) HOST_DISPLAY_vClose();
    pS->s.fd = -1;
    return 0;
}

int omapfb_getpbuff(omapfb_osal_surface_t *pS, osal_buf_t *pBuf) {
    pBuf->displayIdx = pS->displayIdx;
    pS->displayIdx = (pS->displayIdx + 1) % static_cast<int>(PAGE_COUNT);
    pBuf->buffer = pS->s.virtDisplays[pBuf->displayIdx];
    return 0;
}

int omapfb_putpbuff(omapfb_osal_surface_t *pS, osal_buf_t *pBuf) {
    pS->varInfo.xoffset = static_cast<U32>(g_offset.load());
    pS->varInfo.yoffset = pS->varInfo.yres * static_cast<U32>(pBuf->displayIdx);
    iRequest("FBIOPAN_DISPLAY", [&] { return HOST_DISPLAY_iPan(&pS->varInfo); });
    usleep(200);
    iRequest("OMAPFB_WAITFORVSYNC", [] { return HOST_DISPLAY_iWaitForVsync(); });
    return 0;
}

int omapfb_set_chromakey(omapfb_osal_surface_t *, int chroma_val) {
    // Keyed on the video source; -1 switches keying off. The outcome is not checked.
    HOST_DISPLAY_iSetColorKey(chroma_val == -1 ? FALSE : TRUE, static_cast<U16>(chroma_val));
    return 0;
}

int omapfb_pan(omapfb_osal_surface_t *, int xoffset, int) {
    g_offset = xoffset;
    if (g_pS == nullptr) return -1;
    g_pS->varInfo.xoffset = static_cast<U32>(xoffset);
    return iRequest("FBIOPAN_DISPLAY", [] { return HOST_DISPLAY_iPan(&g_pS->varInfo); });
}

int omapfb_setformat(omapfb_osal_surface_t *pS, int w, int h, osalcolorspaceenum_t pixfmt) {
    struct fb_var_screeninfo &var = pS->varInfo;
    U32 u32Depth;
    U32 u32Nonstd;
    switch (pixfmt) {
        case OSAL_VIDEO_RGB565: u32Depth = 16; u32Nonstd = 0; break;
        case OSAL_VIDEO_RGB24: u32Depth = 24; u32Nonstd = 7; break;
        case OSAL_VIDEO_YCBCR: u32Depth = 16; u32Nonstd = 1; break;
        case OSAL_VIDEO_ARGB32:
        case OSAL_VIDEO_RGBA32:
            u32Depth = 32;
            u32Nonstd = 13;
            var.red.length = var.green.length = var.blue.length = var.transp.length = 8;
            break;
        default: return -1;
    }
    var.xres = var.xres_virtual = static_cast<U32>(w);
    var.yres = static_cast<U32>(h);
    var.yres_virtual = static_cast<U32>(4 * h);
    var.xoffset = var.yoffset = 0;
    var.activate = 128;
    var.bits_per_pixel = u32Depth;
    var.nonstd = u32Nonstd;
    // The device reports back the mode it took, or the one it kept when it refused.
    if (iRequest("FBIOPUT_VSCREENINFO", [&] { return HOST_DISPLAY_iPutVarInfo(&var); }) != 0)
        HOST_DISPLAY_iGetVarInfo(&var);
    if (var.xres != static_cast<U32>(w) || var.yres != static_cast<U32>(h) || var.bits_per_pixel != u32Depth ||
        var.yres_virtual != static_cast<U32>(4 * h)) {
        std::printf("%d, %d, %d\n", static_cast<int>(var.xres), static_cast<int>(var.yres),
                    static_cast<int>(var.bits_per_pixel));
        return -1;
    }
    pS->s.displaySize = static_cast<int>(var.yres * pS->fixInfo.line_length);
    return 0;
}

int omapfb_fillrgb(omapfb_osal_surface_t *pS, U32 rgbValue) {
    osal_buf_t buf;
    omapfb_getpbuff(pS, &buf);
    if (buf.buffer == nullptr) return -1;
    const size_t words = static_cast<size_t>(pS->s.displaySize) / sizeof(U32);
    for (size_t i = 0; i < words; ++i) buf.buffer[i] = rgbValue;
    return omapfb_putpbuff(pS, &buf);
}

int omapfb_dump(omapfb_osal_surface_t *pS) {
    const struct fb_var_screeninfo &v = pS->varInfo;
    const struct {
        const char *pcName;
        U32 u32Value;
    } aFields[] = {
        {"xres", v.xres},
        {"yres", v.yres},
        {"xres_virtual", v.xres_virtual},
        {"yres_virtual", v.yres_virtual},
        {"xoffset", v.xoffset},
        {"yoffset", v.yoffset},
        {"bits_per_pixel", v.bits_per_pixel},
        {"nonstd", v.nonstd},
        {"activate", v.activate},
        {"height", v.height},
        {"width", v.width},
        {"red.length", v.red.length},
        {"blue.length", v.blue.length},
        {"green.length", v.green.length},
        {"transp.length", v.transp.length},
        {"red.offset", v.red.offset},
        {"blue.offset", v.blue.offset},
        {"green.offset", v.green.offset},
        {"transp.offset", v.transp.offset},
    };
    for (const auto &f : aFields) std::printf("%s = %d\n", f.pcName, static_cast<int>(f.u32Value));
    return 0;
}

void Neon_ChromaBlit16(U16 *pu16Dest, const U16 *pu16Background, const U16 *pu16Foreground, S32 s32Count,
                       U16 u16Key) {
    do {
        for (int i = 0; i < 16; ++i) pu16Dest[i] = (pu16Foreground[i] == u16Key) ? pu16Background[i] : pu16Foreground[i];
        pu16Dest += 16;
        pu16Background += 16;
        pu16Foreground += 16;
        s32Count -= 16;
    } while (s32Count > 0);
}

// --- Driver operations -----------------------------------------------------------------------

void DD_LCD_vInit(void) {
    std::lock_guard<std::mutex> lock(s_driverLock);
    if (frame_buffer_fd == 1) return;  // set up already: the buffers keep their states

    if (omapfb_open(&g_lcdSurface) != 0) {
        omapfb_close(&g_lcdSurface);
        return;
    }
    if (omapfb_start(&g_lcdSurface) != 0) {
        omapfb_close(&g_lcdSurface);
        return;
    }
    omapfb_set_chromakey(&g_lcdSurface, DD_LCD_COLOR_KEY);

    frame_buffer_fd = 1;
    for (DISPLAY_BUF &entry : g_displayBuffers) {
        entry.bufferStatus = BUFFER_IS_IDLE;
        omapfb_getpbuff(&g_lcdSurface, &entry.buf);
    }
}

U32 *DD_LCD_pu32GetDisplayBuffer(void) {
    std::lock_guard<std::mutex> lock(s_driverLock);
    for (DISPLAY_BUF &entry : g_displayBuffers) {
        if (entry.bufferStatus == BUFFER_IS_IDLE) {
            entry.bufferStatus = BUFFER_IS_ALLOCATED;
            return entry.buf.buffer;
        }
    }
    return nullptr;
}

void DD_LCD_vFreeDisplayBuffer(U32 *pu32Buffer) {
    std::lock_guard<std::mutex> lock(s_driverLock);
    if (pu32Buffer == nullptr) return;
    for (DISPLAY_BUF &entry : g_displayBuffers)
        if (entry.buf.buffer == pu32Buffer) entry.bufferStatus = BUFFER_IS_IDLE;
}

void DD_LCD_vDisplayScreen(U32 *pu32ScreenBuffer) {
    std::lock_guard<std::mutex> lock(s_driverLock);
    vDisplayScreenLocked(pu32ScreenBuffer);
}

U32 *DD_LCD_pu32GetFrameBufferPointer(void) {
    std::lock_guard<std::mutex> lock(s_driverLock);
    const int iShown = iOnDisplay();
    return iShown >= 0 ? g_displayBuffers[iShown].buf.buffer : nullptr;
}

void DD_LCD_vScreenDump(U32 *pu32Buffer) {
    if (pu32Buffer == nullptr) return;
    std::lock_guard<std::mutex> lock(s_driverLock);
    T_CHART_3D_vDumpActiveDisplayBuffer(pu32Buffer);
    const int iShown = iOnDisplay();
    if (iShown < 0) return;  // nothing on display: the 3D plane alone
    const U16 *pu16Shown = pu16Pixels(g_displayBuffers[iShown].buf.buffer);
    U16 *pu16Dest = pu16Pixels(pu32Buffer);
    for (U32 i = 0; i < SCREEN_PIXELS; ++i)
        if (pu16Shown[i] != DD_LCD_COLOR_KEY) pu16Dest[i] = pu16Shown[i];
}

void DD_LCD_vCLS(void) {
    std::lock_guard<std::mutex> lock(s_driverLock);
    if (frame_buffer_fd != 1) return;
    for (DISPLAY_BUF &entry : g_displayBuffers)
        std::memset(entry.buf.buffer, 0, static_cast<size_t>(g_lcdSurface.s.displaySize));
    vDisplayScreenLocked(g_displayBuffers[0].buf.buffer);
}

void DD_LCD_vChangeVideoMode(VIDEO_MODE eMode) {
    std::lock_guard<std::mutex> lock(s_driverLock);
    tv_is_on = TRUE;
    switch (eMode) {
        case M_VIDEO_MODE_NTSC: HOST_OPS_vRun("omap_dss2_venc.sh on ntsc"); break;
        case M_VIDEO_MODE_NTSC_J: HOST_OPS_vRun("omap_dss2_venc.sh on ntsc-j"); break;
        case M_VIDEO_MODE_PAL: HOST_OPS_vRun("omap_dss2_venc.sh on pal"); break;
        case M_VIDEO_MODE_PAL_M: HOST_OPS_vRun("omap_dss2_venc.sh on pal-m"); break;
        case M_VIDEO_MODE_PAL_N: HOST_OPS_vRun("omap_dss2_venc.sh on pal"); break;
        default:
            HOST_OPS_vRun("omap_dss2_venc.sh off");
            tv_is_on = FALSE;
            break;
    }
}

BOOLEAN DD_LCD_bCheckVideoOutPort(void) {
    const std::string sPath = HOST_PATH_sMap(TV_DETECT_FILE);
    const int fd = ::open(sPath.c_str(), O_RDONLY);
    if (fd < 0) return FALSE;
    char c = 0;
    const ssize_t n = ::read(fd, &c, 1);
    ::close(fd);
    return (n == 1 && c == '1') ? TRUE : FALSE;
}

void DD_LCD_vInitGraphicsLib(void) {
    if (gEglDisplay == EGL_NO_DISPLAY) {
        const EGLDisplay dpy = HOST_EGL_GetDisplay();
        if (dpy == EGL_NO_DISPLAY) return;
        if (eglInitialize(dpy, nullptr, nullptr) != EGL_TRUE) return;
        gEglDisplay = dpy;
    }
    // The API is bound per thread.
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) return;

    if (gEglConfig == nullptr) {
        const EGLint aConfigAttributes[] = {EGL_SURFACE_TYPE, HOST_EGL_SURFACE_TYPE, EGL_RENDERABLE_TYPE,
                                            EGL_OPENGL_ES2_BIT, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint n = 0;
        const EGLBoolean bChosen = eglChooseConfig(gEglDisplay, aConfigAttributes, &config, 1, &n);
        gEglNumConfigs = n;
        if (bChosen != EGL_TRUE || n != 1) return;
        gEglConfig = config;
    }
    if (gEglSurface == EGL_NO_SURFACE) gEglSurface = HOST_EGL_CreateWindowSurface(gEglDisplay, gEglConfig);
    if (gEglContext == EGL_NO_CONTEXT) {
        const EGLint aContextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        gEglContext = eglCreateContext(gEglDisplay, gEglConfig, EGL_NO_CONTEXT, aContextAttributes);
    }
    if (gEglSurface == EGL_NO_SURFACE || gEglContext == EGL_NO_CONTEXT) return;

    if (eglMakeCurrent(gEglDisplay, gEglSurface, gEglSurface, gEglContext) != EGL_TRUE) return;
    // One program serves the renderer; it is built once a context is current.
    if (g_texturedShader.program == 0) createTexturedShader();
}

void DD_LCD_vSetupPins(void) {}
void DD_LCD_vDisplayPowerOff(void) {}
void DD_LCD_vDisplayPowerOn(void) {}
void DD_LCD_vLCDPowerOff(void) {}
void DD_LCD_vLCDPowerOn(void) {}
void DD_LCD_vEnable(void) {}
void DD_LCD_vDisable(void) {}
void DD_LCD_vDisplayOff(void) {}
void DD_LCD_vDisplayOn(void) {}
void DD_LCD_vSetVCom(float) {}
