// Menu layout and drawing: the layers of the open menu (main menu with its tab bar, Express
// menu, submenu panel, quick-setup dialog, confirmation box), the row style shared by every list,
// the cursor row with its control, the scroll tab and the panel width.
//
// The layer functions (declared in ui/t_menu.h) run on the view task while it composes a frame;
// each takes RES_MENU for the whole drawing and only reads the menu state, apart from the layout
// state below, the window of the list being drawn and the value texts it refreshes.
#pragma once

#include "graphics/g_bitmap.h"
#include "ui/t_menu.h"

// Layout state.
extern U32 s_minMenuWidth;        // row width of the open list
extern U32 s_minSelectorWidth;    // width of the selection box in the cursor row
extern POINT s_activeItemAnchor;  // lower-left corner of the cursor row, recorded while drawing
extern S32 s_s32MainMenuOffset;   // shift of the main menu and Express submenus (set by the menu task)

// Row geometry shared by every list.
constexpr S32 MENU_ROW_HEIGHT = 60;
constexpr S32 MENU_ROW_PITCH = 59;
constexpr U32 MENU_MAX_ROW_WIDTH = 637;  // a frame never passes 640 pixels

// The scroll tab at a panel's lower right (bNetworkSetup: at pAnchor itself), with an up arrow
// while rows lie above the window and a down arrow while rows lie below it.
void T_MENU_vDrawMoreDownTab(BITMAP *pBitmap, POINT *pAnchor, U32 width, BOOLEAN bUp, BOOLEAN bDown,
                             BOOLEAN bHotMenu, BOOLEAN bNetworkSetup);

// The cursor row and its control at s_activeItemAnchor.
void T_MENU_vDrawMenuActiveItem(BITMAP *pBitmap);

// Refreshes the value texts of the first numMenuItems visible items (at most 60) and returns the
// row width they need (also kept in s_minMenuWidth); sets s_minSelectorWidth.
U32 T_MENU_u32FindMinMenuWidths(S16 numMenuItems);

// The width of a numeric entry box holding the widest of its limits.
U32 T_MENU_u32FindNumericEntryBoxWidth(const M_NUMERIC_ENTRY_PARAMETERS *pParams, DATA_FORMAT dataFormat);
