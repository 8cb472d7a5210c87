// Declarations of services of the menu task that other modules call, and the record the menu
// task's stand-in keeps; their least stand-ins live in stubs/stub_03_menus.cpp and go when the
// menu task arrives (with its own header).
#pragma once

#include <vector>

#include "common/cmd_id.h"
#include "common/pelmor_types.h"

// Opens the Express menu of the given view (the keyboard task opens the view-selection menu with
// it when VIEW is held).
void T_MENU_vActivateSpecifiedHotMenu(U32 u32View);

// ---- What the menu task's stand-in has received (for tests).

// One menu message as it arrived: its command and a copy of the whole message.
typedef struct {
    CMD_ID cmd;
    std::vector<U8> bytes;
} STUB_MENU_MESSAGE;

// Copies of the menu messages (commands 17 to 34) the stand-in has accepted, in arrival order.
std::vector<STUB_MENU_MESSAGE> STUB_MENU_vecKeptMessages(void);

// Calls of T_MENU_vActivateSpecifiedHotMenu so far; *pu32LastView (when given) receives the view
// of the last one.
U32 STUB_MENU_u32HotMenuActivations(U32 *pu32LastView);
