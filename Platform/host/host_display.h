// The host's screen: the board's framebuffer planes kept in memory, and the output that shows
// what the user would see.
//
// Planes, numbered as the board's framebuffer devices:
//   0  graphics plane: one 800 x 480 RGB565 page, where the 3D chart's OpenGL ES frames land
//      (see host_egl.h); it shows through the colour-keyed pixels of plane 1.
//   1  LCD plane: four 800 x 480 RGB565 pages, one after the other, each 1600 bytes a row. One
//      page at a time is on screen, chosen by panning (the y offset of a page is 480 x its
//      number).
//   2  TV plane: one 800 x 480 RGB565 page, the picture sent to the analogue video output.
// The planes live in memory for the life of the process (allocated, black, on first use).
//
// Output. Each pan takes a copy of the page panned to, with the graphics plane laid under its
// colour-key pixels while the key is on: that copy is "the screen". It goes to
//   - an SDL2 window when one is asked for and can be opened: PELMOR_WINDOW=1, or DISPLAY or
//     WAYLAND_DISPLAY set while PELMOR_HEADLESS is not; the window's keyboard feeds the key
//     callback below; closing the window ends the process as SIGTERM does;
//   - otherwise (headless) "screen.png" in the run root (PELMOR_ROOT, or the working directory
//     when that is not set), written at most about once a second while new frames come, and
//     always for the last one; each file is complete (written aside, then renamed).
// Tests set PELMOR_HEADLESS=1 before the first open so that no window ever appears.
#pragma once

#include <linux/fb.h>

#include <mutex>

#include "common/pelmor_types.h"

constexpr U32 HOST_DISPLAY_WIDTH = 800;
constexpr U32 HOST_DISPLAY_HEIGHT = 480;
constexpr U32 HOST_DISPLAY_PAGES = 4;  // pages of the LCD plane
constexpr U32 HOST_DISPLAY_PAGE_PIXELS = HOST_DISPLAY_WIDTH * HOST_DISPLAY_HEIGHT;
constexpr U32 HOST_DISPLAY_PAGE_BYTES = HOST_DISPLAY_PAGE_PIXELS * sizeof(U16);  // 768000

constexpr U32 HOST_DISPLAY_PLANE_GRAPHICS = 0;
constexpr U32 HOST_DISPLAY_PLANE_LCD = 1;
constexpr U32 HOST_DISPLAY_PLANE_TV = 2;

// --- The LCD plane as a framebuffer device ---------------------------------------------------
// Each call returns 0 on success, or -1 with errno set, as the device requests of a Linux
// framebuffer would.

// Opens the LCD plane (planes and output are set up by the first open; later opens share them).
int HOST_DISPLAY_iOpen(void);
// Closes an open; the planes and the output stay.
void HOST_DISPLAY_vClose(void);
// Fixed information: id "host-lcd", smem_len 4 pages, line_length 1600, RGB565 true colour.
int HOST_DISPLAY_iGetFixInfo(struct fb_fix_screeninfo *pFix);
// Variable information: 800 x 480 visible, 800 x 1920 virtual, 16 bits RGB565, the current pan.
int HOST_DISPLAY_iGetVarInfo(struct fb_var_screeninfo *pVar);
// Programs the mode. The plane has one mode only: 800 x 480 visible, 16 bits per pixel, an
// 800-pixel virtual width and a virtual height of 480 to 1920 are accepted (the offsets pan);
// anything else fails with EINVAL. On return *pVar holds the mode now in force.
int HOST_DISPLAY_iPutVarInfo(struct fb_var_screeninfo *pVar);
// The pages, u32Bytes from the start of the plane (at most 4 pages): a pointer to page 0, 16-byte
// aligned, pages 768000 bytes apart. NULL (errno EINVAL) when larger or not open.
U16 *HOST_DISPLAY_pu16Map(U32 u32Bytes);
// Shows the page at (xoffset, yoffset) of pVar: yoffset must be a whole page (480 x 0..3) and
// xoffset 0 (the virtual width is the visible width), else EINVAL and nothing changes.
int HOST_DISPLAY_iPan(const struct fb_var_screeninfo *pVar);
// Waits for the vertical sync: the host has none to wait for and returns at once.
int HOST_DISPLAY_iWaitForVsync(void);
// Takes the page on screen again after its memory was written (a scanning display would show
// the change at once). Nothing before the first pan.
void HOST_DISPLAY_vRefresh(void);
// The colour key of the LCD plane: while bOn, pixels of value u16Key show the graphics plane.
int HOST_DISPLAY_iSetColorKey(BOOLEAN bOn, U16 u16Key);

// --- The other planes ------------------------------------------------------------------------

// The memory of plane u32Plane (0, 1 or 2; the LCD plane's four pages for 1); NULL for another
// number. Readers and writers of the graphics and TV planes hold HOST_DISPLAY_lockPlanes() while
// they touch the pixels, and call no other HOST_DISPLAY_ operation meanwhile but
// HOST_DISPLAY_pu16Plane.
U16 *HOST_DISPLAY_pu16Plane(U32 u32Plane);
std::unique_lock<std::mutex> HOST_DISPLAY_lockPlanes(void);

// --- What the user sees ----------------------------------------------------------------------

// Number of pans that reached the screen since the process started.
U32 HOST_DISPLAY_u32FrameCount(void);
// Copies the screen (800 x 480 RGB565, rows top first) into pu16Dest. FALSE, and nothing
// copied, before the first pan.
BOOLEAN HOST_DISPLAY_bCopyScreen(U16 *pu16Dest);
// Writes the screen as a PNG (complete file, written aside and renamed) at pcPath, or at
// "screen.png" in the run root when pcPath is NULL. FALSE before the first pan or when the
// file cannot be written.
BOOLEAN HOST_DISPLAY_bWriteScreenPng(const char *pcPath);
// TRUE while the output is an open window.
BOOLEAN HOST_DISPLAY_bWindowOpen(void);

// --- Keys of the window ----------------------------------------------------------------------

// Called on the window's thread for every key pressed (bDown TRUE) or released (FALSE) in the
// window; key repeats of the window system are not passed on. u32Key is the Linux input key
// code (KEY_... of <linux/input-event-codes.h>) the key would have on a keyboard device, so the
// keypad treats it as it treats an input_event from its device. Keys without such a code are
// not passed on.
typedef void (*HOST_DISPLAY_KEY_CALLBACK)(U32 u32Key, BOOLEAN bDown);
// Sets the callback (NULL: none). May be called at any time, before or after the first open.
void HOST_DISPLAY_vSetKeyCallback(HOST_DISPLAY_KEY_CALLBACK pfCallback);
