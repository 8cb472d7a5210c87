// The display device as tasks see it: each operation forwards to the LCD driver.
#include "core/h_display.h"

#include "LSVC/l_log.h"

void H_DISPLAY_vInitScreen(MBOX) {
    DD_LCD_vInit();
    DD_LCD_vDisplayPowerOn();
}

U32 *H_DISPLAY_pu32GetDisplayBuffer(void) { return DD_LCD_pu32GetDisplayBuffer(); }

void H_DISPLAY_vFreeDisplayBuffer(U32 *pu32Buffer) { DD_LCD_vFreeDisplayBuffer(pu32Buffer); }

void H_DISPLAY_vDisplayBitmap(BITMAP *pBitmap) {
    if (pBitmap == nullptr || pBitmap->pBuffer == nullptr) return;
    // A buffer that is not a display buffer is copied whole into the one on display: it must hold
    // a whole screen, row for row.
    if (pBitmap->__u32PixelWidthOfBuffer != static_cast<U32>(G_SCREEN_WIDTH) ||
        pBitmap->__u32PixelHeightOfBuffer < static_cast<U32>(G_SCREEN_HEIGHT)) {
        log_me("display: a %u x %u bitmap is not a screen, not shown", pBitmap->__u32PixelWidthOfBuffer,
               pBitmap->__u32PixelHeightOfBuffer);
        return;
    }
    DD_LCD_vDisplayScreen(pBitmap->pBuffer);
}

SCREEN_BUFFER *H_DISPLAY_psbGetFrameBufferPointer(void) { return DD_LCD_pu32GetFrameBufferPointer(); }

void H_DISPLAY_vScreenDump(SCREEN_BUFFER *psbBuffer) { DD_LCD_vScreenDump(psbBuffer); }

void H_DISPLAY_vPowerDown(void) {
    DD_LCD_vCLS();
    DD_LCD_vDisplayOff();
    DD_LCD_vDisplayPowerOff();
    DD_LCD_vLCDPowerOff();
}

void H_DISPLAY_vChangeVideoOutMode(VIDEO_MODE eMode) { DD_LCD_vChangeVideoMode(eMode); }

BOOLEAN H_DISPLAY_bCheckVideoOutPort(void) { return DD_LCD_bCheckVideoOutPort(); }
