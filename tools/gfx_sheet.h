// The graphics sheet: every drawing primitive, icon kind, image kind and font on two
// screen-sized pages, rendered by the gfx_sheet tool to a PNG and compared by the graphics
// tests with the golden image tests/graphics/golden/sheet.png.
//
// The sheet is 800 x 960: the primitives page on top, the text and icons page below it. Each
// page is an ordinary 800 x 480 BITMAP with a full clip rectangle, cleared to
// SHEET_BACKGROUND before it is drawn.
#pragma once

#include <vector>

#include "graphics/g_bitmap.h"

constexpr U32 SHEET_PAGE_WIDTH = 800;
constexpr U32 SHEET_PAGE_HEIGHT = 480;
constexpr U32 SHEET_WIDTH = SHEET_PAGE_WIDTH;
constexpr U32 SHEET_HEIGHT = 2 * SHEET_PAGE_HEIGHT;
constexpr COLOR SHEET_BACKGROUND = 0x39E7;  // dark grey: black and white both show on it

// Lines (clipped at every edge, dashed), square and rounded boxes (plain and blended),
// circles and arcs across the octants.
void SHEET_vDrawPrimitives(BITMAP *pPage);

// Every icon kind at every rotation, run-length images with and without alpha, sector-masked
// images, bitmap and TrueType text in every font (tools/gfx_sheet_text.cpp).
void SHEET_vDrawTextAndIcons(BITMAP *pPage);

// Draws both pages and returns the sheet's pixels, SHEET_WIDTH x SHEET_HEIGHT, rows top first.
void SHEET_vRender(std::vector<U16> &vPixels);
