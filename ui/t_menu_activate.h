// Menu activation: opening each kind of menu, entering and leaving submenus, the visible item
// list with its cursor and window, and closing.
#pragma once

#include "ui/t_menu.h"

// The item under the cursor, NULL when there is none (no menu, the main menu's tab bar, an empty
// list).
MENU_ITEM *T_MENU_pCursorItem(void);
// The first-visible-row variable of the open kind, and its window size in rows.
S32 *T_MENU_ps32TopRow(void);
S32 T_MENU_s32WindowRows(void);
// Fits the last visible row to the first (given window size and first-row variable).
void T_MENU_vUpdateBottomMenuIndex(S32 s32Rows, S32 *ps32Top);

// Claims the menu key set and the CURSOR key for the menu task.
void T_MENU_vClaimMenuKeys(void);

void T_MENU_vActivateHotMenu(void);
void T_MENU_vActivateMainMenu(void);
void T_MENU_vUpdateActiveHotMenu(void);
void T_MENU_vActivateSubMenu(S32 subMenuID);
void T_MENU_vActiveSubMenuByMenuName(MENU_TEXT_TABLE pName);
void T_MENU_vActivateInfoMenu(const MSG_ACTIVATE_INFO_MENU *pMsg);
void T_MENU_vActivateFloatingMenu(const MSG_ACTIVATE_FLOATING_MENU *pMsg);
void T_MENU_vActivateSingleCenteredMenu(const MSG_ACTIVATE_SINGLE_CENTERED_MENU *pMsg);
// Opens the single-centred menu as it now holds its item.
void T_MENU_vOpenSingleCenteredMenu(BOOLEAN bDisplayMenu, BOOLEAN bLoopSelection);

// Remembers the cursor row before a submenu opens from it.
void T_MENU_vRememberCursorRow(void);
// Opens a submenu control (M_SUB_MENU, M_SUB_MENU_HOT): enter its only or chosen submenu, or
// unfold its choice list. Gives the accepted or refused click.
void T_MENU_vOpenSubMenuControl(MENU_ITEM *pItem);

// An item is about to be freed: no pointer of the open-menu state may keep it.
void T_MENU_vForgetItem(const MENU_ITEM *pItem);
void T_MENU_vLeaveSubMenuLevel(void);  // EXIT in a submenu: back to the level above
