// The display device as tasks see it: four full-screen display buffers (800 x 480 RGB565), taken,
// drawn, shown and given back; the screen dump; TV-out; power-down.
//
// Order of use: H_DISPLAY_vInitScreen once (the display task), then any number of take / present
// / release cycles, H_DISPLAY_vPowerDown at shutdown. Before the init every take returns NULL.
// All operations may be called from any task.
#pragma once

#include "common/pelmor_types.h"
#include "core/dd_lcd.h"
#include "graphics/g_bitmap.h"

// Sets the display up (buffers, colour key) and switches it on. The mailbox is not used.
void H_DISPLAY_vInitScreen(MBOX mailbox);
// An idle display buffer, now allocated to the caller; NULL when none is idle (or before init).
U32 *H_DISPLAY_pu32GetDisplayBuffer(void);
// Gives a display buffer back: it becomes idle, whatever its state (also the one on display).
void H_DISPLAY_vFreeDisplayBuffer(U32 *pu32Buffer);
// Shows the bitmap's buffer. A display buffer is panned to and the buffer on display before it
// becomes idle; any other full-screen buffer is copied into the buffer on display. A bitmap
// whose buffer is smaller than the screen is refused (logged) rather than read past its end.
void H_DISPLAY_vDisplayBitmap(BITMAP *pBitmap);
// The display buffer on display, or NULL.
SCREEN_BUFFER *H_DISPLAY_psbGetFrameBufferPointer(void);
// Copies what the user sees (768000 bytes) into psbBuffer.
void H_DISPLAY_vScreenDump(SCREEN_BUFFER *psbBuffer);
// Clears the screen to black and switches the display off.
void H_DISPLAY_vPowerDown(void);
void H_DISPLAY_vChangeVideoOutMode(VIDEO_MODE eMode);
// TRUE when a TV is connected to the video output.
BOOLEAN H_DISPLAY_bCheckVideoOutPort(void);
