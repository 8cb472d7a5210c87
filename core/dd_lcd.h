// LCD driver: the four display buffers (the pages of the LCD framebuffer plane), showing a
// buffer by panning to it, the colour key over the 3D chart's plane, TV-out, the screen dump and
// the EGL set-up of the 3D renderer.
//
// Tasks use the H_DISPLAY_ operations (core/h_display.h); these are the driver operations
// behind them and the framebuffer-surface operations the driver works through.
//
// The table of display buffers is shared by the view task, the display task and the tasks that
// borrow buffers as work areas: every operation on it holds one lock, so a buffer is never handed
// out twice and a present never races a take.
#pragma once

#include <EGL/egl.h>
#include <linux/fb.h>

#include "common/pelmor_types.h"

// A display buffer is passed as a pointer to its first pixel; pixels are 16-bit RGB565, 800 a
// row, although the pointer type is 32-bit.
typedef U32 SCREEN_BUFFER;

// Pixels of this value on the buffer on display are transparent: the 3D chart's plane shows.
// The screen dump and the TV-out merge treat it the same way.
constexpr U16 DD_LCD_COLOR_KEY = 0x8401;

// Bytes of one display buffer.
constexpr U32 DD_LCD_SCREEN_BYTES = 800 * 480 * 2;  // 768000
constexpr int DD_LCD_NUM_BUFFERS = 4;

typedef enum {
    BUFFER_IS_ON_DISPLAY = 1,
    BUFFER_IS_IDLE = 2,
    BUFFER_IS_ALLOCATED = 3,
    BUFFER_IS_WAITING_TO_BE_DISPLAYED = 4,  // no operation sets it
} DISPLAY_BUFFER_STATUS;

typedef enum {
    M_VIDEO_MODE_LCD = 0,
    M_VIDEO_MODE_NTSC = 1,
    M_VIDEO_MODE_NTSC_J = 2,
    M_VIDEO_MODE_PAL = 3,
    M_VIDEO_MODE_PAL_M = 4,
    M_VIDEO_MODE_PAL_N = 5,
    M_VIDEO_MODE_COUNT = 6,
} VIDEO_MODE;

// One page handed out by the surface.
typedef struct {
    U32 *buffer;     // first pixel of the page
    int displayIdx;  // page number 0..3
} osal_buf_t;

typedef struct {
    U32 *virtDisplays[DD_LCD_NUM_BUFFERS];  // start of each page in the mapped plane
    int displaySize;                        // bytes of one page: yres x line length
    int fd;                                 // 1 while the device is open, -1 otherwise
} osal_surface_t;

typedef struct {
    osal_surface_t s;
    int displayIdx;  // next page to hand out, 0..3, wrapping
    struct fb_var_screeninfo varInfo;
    struct fb_fix_screeninfo fixInfo;
} omapfb_osal_surface_t;

typedef struct tag_DISPLAY_BUF {
    osal_buf_t buf;
    DISPLAY_BUFFER_STATUS bufferStatus;
} DISPLAY_BUF;

typedef enum {
    OSAL_VIDEO_RGB565 = 0,
    OSAL_VIDEO_RGB24 = 1,
    OSAL_VIDEO_YCBCR = 2,
    OSAL_VIDEO_ARGB32 = 3,
    OSAL_VIDEO_RGBA32 = 4,
} osalcolorspaceenum_t;

// --- Driver operations -----------------------------------------------------------------------

// Opens the LCD plane, maps its four pages, sets the colour key and makes all four buffers idle
// (entry i holds page i; none on display). On failure the driver stays not ready: every take
// returns NULL and presents show nothing. A second call once the driver is ready changes nothing.
void DD_LCD_vInit(void);
// The first idle buffer in index order, now allocated; NULL when none is idle.
U32 *DD_LCD_pu32GetDisplayBuffer(void);
// Every buffer whose pointer equals pu32Buffer becomes idle, whatever its state; another pointer
// changes nothing.
void DD_LCD_vFreeDisplayBuffer(U32 *pu32Buffer);
// Shows a buffer: a display buffer is panned to (the one on display before becomes idle; the one
// already on display is not shown again); any other pointer, when a buffer is on display, has
// 768000 bytes copied from it into that buffer. Then the TV picture is merged while TV-out is on.
void DD_LCD_vDisplayScreen(U32 *pu32ScreenBuffer);
// The buffer on display (first in index order), or NULL.
U32 *DD_LCD_pu32GetFrameBufferPointer(void);
// What the user sees, into pu32Buffer (768000 bytes): the 3D chart's plane with every pixel of the
// buffer on display that is not the colour key laid over it. Only the 3D plane when no buffer is
// on display.
void DD_LCD_vScreenDump(U32 *pu32Buffer);
// Fills all four buffers with black and shows buffer 0.
void DD_LCD_vCLS(void);
// TV-out: a TV mode switches the video encoder on in that standard, M_VIDEO_MODE_LCD or any other
// value switches it off. On the host the switch is a logged host operation.
void DD_LCD_vChangeVideoMode(VIDEO_MODE eMode);
// TRUE when the TV detection file's first byte is '1'.
BOOLEAN DD_LCD_bCheckVideoOutPort(void);
// EGL and OpenGL ES 2 for the 3D renderer, made current on the calling thread, and the textured
// shader. Each step runs only while its object does not exist, so the call can be repeated; a
// failing step ends the call silently and the next call tries again.
void DD_LCD_vInitGraphicsLib(void);

// Power and panel switches: nothing to switch on this platform; each returns at once.
void DD_LCD_vSetupPins(void);
void DD_LCD_vDisplayPowerOff(void);
void DD_LCD_vDisplayPowerOn(void);
void DD_LCD_vLCDPowerOff(void);
void DD_LCD_vLCDPowerOn(void);
void DD_LCD_vEnable(void);
void DD_LCD_vDisable(void);
void DD_LCD_vDisplayOff(void);
void DD_LCD_vDisplayOn(void);
void DD_LCD_vSetVCom(float fDutyCycle);

// The TV picture: every pixel of pu16Dest becomes the foreground pixel at the same position, or
// the background pixel where the foreground equals u16Key. Works in groups of 16 pixels,
// subtracting 16 from s32Count after each group until it is no longer positive (383999 covers the
// whole 800 x 480 screen).
void Neon_ChromaBlit16(U16 *pu16Dest, const U16 *pu16Background, const U16 *pu16Foreground, S32 s32Count,
                       U16 u16Key);

// --- Framebuffer-surface operations ----------------------------------------------------------
// Each returns 0 on success and -1 on failure unless said otherwise.

int omapfb_open(omapfb_osal_surface_t *pS);
int omapfb_start(omapfb_osal_surface_t *pS);
int omapfb_stop(omapfb_osal_surface_t *pS);
int omapfb_close(omapfb_osal_surface_t *pS);
// Hands out the next page (wrapping after page 3).
int omapfb_getpbuff(omapfb_osal_surface_t *pS, osal_buf_t *pBuf);
// Shows the page of pBuf (pan, then wait for the vertical sync); pan and sync failures are
// logged and otherwise ignored.
int omapfb_putpbuff(omapfb_osal_surface_t *pS, osal_buf_t *pBuf);
// chroma_val -1 turns the key off.
int omapfb_set_chromakey(omapfb_osal_surface_t *pS, int chroma_val);
// Stores xoffset as the pan offset of every later present and pans the surface recorded by
// omapfb_open (pS and yoffset are not used).
int omapfb_pan(omapfb_osal_surface_t *pS, int xoffset, int yoffset);
int omapfb_setformat(omapfb_osal_surface_t *pS, int w, int h, osalcolorspaceenum_t pixfmt);
// Fills the next page with a 32-bit value and shows it.
int omapfb_fillrgb(omapfb_osal_surface_t *pS, U32 rgbValue);
// Prints the mode of the surface, one "%s = %d" line a field.
int omapfb_dump(omapfb_osal_surface_t *pS);

// The EGL objects of the 3D renderer (DD_LCD_vInitGraphicsLib); they belong to the thread that
// made them current.
extern EGLDisplay gEglDisplay;
extern EGLSurface gEglSurface;
extern EGLContext gEglContext;
extern EGLConfig gEglConfig;
extern EGLint gEglNumConfigs;
