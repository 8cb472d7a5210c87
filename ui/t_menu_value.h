// Menu value editing: the value of an item brought in from the data store and turned into its
// text, the left and right steps, and the calls of the owners' functions.
#pragma once

#include "ui/t_menu.h"
#include "ui/u_keyboard.h"

// Step levels of the variable-step slider.
typedef enum : U32 { VAR_STEP_1 = 1, VAR_STEP_2 = 5, VAR_STEP_3 = 10 } STEP_LEVEL;

// TRUE for the controls that show one data-store value (sliders, progress bar, numeric entry,
// angle adjust).
BOOLEAN T_MENU_bIsValueControl(MENU_CONTROL control);
// The data-store id an item edits, 0 when it has none.
FOURCHARID T_MENU_fcidOf(const MENU_ITEM *pItem);

void T_MENU_vUpdateDisplayStrings(MENU_ITEM *currentItem, BOOLEAN bForceUpdate);
BOOLEAN T_MENU_bIncrementValue(DATA_TYPE dataType, DB_DATA_TYPE *value, DB_DATA_TYPE *unitsValue,
                               DATA_FORMAT dataFormat, UNIT_TYPE currentUnits, DB_DATA_TYPE *maxValue,
                               DB_DATA_TYPE *stepValue, U32 u32Count);
BOOLEAN T_MENU_bDecrementValue(DATA_TYPE dataType, DB_DATA_TYPE *value, DB_DATA_TYPE *unitsValue,
                               DATA_FORMAT dataFormat, UNIT_TYPE currentUnits, DB_DATA_TYPE *minValue,
                               DB_DATA_TYPE *maxValue, DB_DATA_TYPE *stepValue, U32 u32Count);
STEP_LEVEL T_MENU_eGetStepLevel(DB_DATA_TYPE val, DB_DATA_TYPE lowerStep, DB_DATA_TYPE upperStep, U32 *increment,
                                BOOLEAN bUp);
U8 T_MENU_u8FindPrecision(float stepValue);

// Writes the item's value to its data-store id (priority 2).
void T_MENU_vWriteValue(const MENU_ITEM *pItem);
// Right (CURSOR_EAST) or left (CURSOR_WEST) on the cursor item, u32Steps steps, u32Count the
// message's repeat count.
void T_MENU_vEditValue(MENU_ITEM *pItem, CURSOR_POSITION cursor, U32 u32Steps, U32 u32Count);
// Accepted and refused key clicks.
void T_MENU_vAccept(void);
void T_MENU_vRefuse(void);
