// Menu keys and navigation: what each key does in each kind of menu, the cursor moves, the exit-key
// hold and the redraw requests.
#pragma once

#include "ui/t_menu.h"
#include "ui/u_keyboard.h"

void T_MENU_vHandleKeys(const MSG_KEY_CHANGE *pMsg);
// Closing the menus keeps EXIT claimed for 400 ms: starts that hold (or releases EXIT when no timer
// can be had, or a hold already runs).
void T_MENU_vStartExitHold(void);
// SEMA_TIMER_EXIT_KEY came: the hold ends.
void T_MENU_vExitTimerExpired(void);
BOOLEAN T_MENU_bMoveUpMenuList(S32 s32Rows);
BOOLEAN T_MENU_bMoveDownMenuList(S32 s32Rows);
