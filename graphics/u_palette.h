// Display palette ids and the palette hooks of the display task. Palettes themselves are
// switched by rewriting sections of the colour table (graphics/color.h).
#pragma once

enum COLOR_PALETTE_ID {
    PALETTE1 = 1,
    PALETTE2 = 2,
    PALETTE3 = 3,
    PALETTE4 = 4,
    DEFAULT_PALETTE = PALETTE1,
};

// Both do nothing.
void U_PALETTE_vRegisterMenuItem(void);
void U_PALETTE_vChangePalette(COLOR_PALETTE_ID palette);
