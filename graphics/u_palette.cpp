// Palette hooks of the display task: palettes are switched through the colour table.
#include "graphics/u_palette.h"

void U_PALETTE_vRegisterMenuItem(void) {}

void U_PALETTE_vChangePalette(COLOR_PALETTE_ID palette) {
    (void)palette;
}
