// The colour table: 256 RGB565 colours that all drawing code indexes through
// gCOLOR_pcolColorTable. Modules rewrite their own sections of it for palettes, so the next
// frame draws in the new colours without the drawing code changing:
//   0-31     sonar history palette (entry 0 the sonar background)
//   80-95    icon palette (read directly by the icon drawing)
//   96-111,
//   148-195  chart palette (148.. read directly by the chart library)
//   128-131  info-bar palette (background, light line, dark grey, text)
//   136-143  barometer bar palette
//   166      point-of-sale variation
//   200-231  side-looking sonar palette
// The table has no lock: a section write during a frame may mix old and new colours in that
// frame; the next one is consistent.
#pragma once

#include "graphics/g_bitmap.h"

constexpr U32 COLOR_TABLE_SIZE = 256;

// The table every drawing module reads; only the functions below write it.
extern COLOR *gCOLOR_pcolColorTable;

// One point-of-sale variation of a table entry.
typedef struct {
    U32 u32Index;
    COLOR colorStandard;
    COLOR colorPOS;
} POS_COLOR_VARIATION;

// Colour codes of the trolling-motor autopilot's tracks and lines.
enum HXCOLOR {
    HXCOLOR_BLACK = 0,
    HXCOLOR_RED = 1,
    HXCOLOR_GREEN = 2,
    HXCOLOR_BROWN = 3,
    HXCOLOR_BLUE = 4,
    HXCOLOR_MAGENTA = 5,
    HXCOLOR_CYAN = 6,
    HXCOLOR_LIGHT_GRAY = 7,
    HXCOLOR_DARK_GRAY = 8,
    HXCOLOR_LIGHT_RED = 9,
    HXCOLOR_LIGHT_GREEN = 10,
    HXCOLOR_YELLOW = 11,
    HXCOLOR_LIGHT_BLUE = 12,
    HXCOLOR_LIGHT_MAGENTA = 13,
    HXCOLOR_LIGHT_CYAN = 14,
    HXCOLOR_WHITE = 15,
    HXCOLOR_ORANGE = 16,
    HXCOLOR_FUSCHIA = 17,
    HXCOLOR_PINK = 18,
    HXCOLOR_LIGHT_YELLOW = 19,
    HXCOLOR_CUSTOM_APHEADING_LINE = 20,
    HXCOLOR_FTC_OPTION1 = 21,
    HXCOLOR_FTC_OPTION2 = 22,
    HXCOLOR_MAX = 23,
};

// Copies u32Count colours from pcolorSource into the table from u32StartIndex. The part that
// would fall beyond entry 255 is left out.
void COLOR_vSetColorTableSection(U32 u32StartIndex, U32 u32Count, const COLOR *pcolorSource);

// Copies u32Count table entries from u32StartIndex into pcolorDest (entries beyond 255 are
// not read, their places in pcolorDest are not written).
void COLOR_vFetchColorTableSection(U32 u32StartIndex, U32 u32Count, COLOR *pcolorDest);

// Copies u32Count entries within the table one at a time in ascending order, so an overlapping
// copy to a higher index repeats the first entries. Stops at the end of the table.
void COLOR_vCopyColorTableSection(U32 u32SourceIndex, U32 u32DestinationIndex, U32 u32Count);

// Writes the point-of-sale (or the standard) colour of every variation row into the table.
void COLOR_vSetPOSPalette(void);
void COLOR_vSetStandardPalette(void);

// The colour of an autopilot colour code 0..22; any larger code gives that of code 0.
COLOR COLOR_vGetHelmixColorDef(U32 u32ColorIndex);
