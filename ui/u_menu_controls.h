// Menu control drawers: the controls shown in a menu's cursor row and in the quick controls
// (slider, progress bar, numeric entry box, selection box, the arrows of action and submenu rows,
// the pop-up choice lists of open submenus and action lists, check marks) and the triangle
// arrows they are built from.
//
// The drawers keep no state. Colours are colour-table entries (64 highlighted pop-up row; 65 bar
// background, knob middle, normal pop-up row; 66 numeric-box fill, selection-box outline, knob
// centre; 67 outlines, filled part of bars, knob border, arrows; 68 control text); every text is
// in std_11x14_font_def_ptr in the current language. anchor is the lower-left corner of the
// control's box or row; y grows upwards. The parameter records are only read.
#pragma once

#include "common/pelmor_types.h"
#include "core/h_database.h"
#include "graphics/g_bitmap.h"
#include "graphics/g_icon.h"
#include "ui/u_menu.h"

// The radio-button ring and its dot, drawn over each other for a ticked check box.
extern const ICON unselected_radio_button;
extern const ICON selected_radio_button;

// Writes value with 0, 1 or 2 decimals for precision 0, 1, 2 and 3 for any other precision into
// endString, which holds at least MENU_VALUE_STRING_CHARS characters (the size of the limit
// texts); a longer text is cut to that size, terminator included.
constexpr size_t MENU_PRECISION_TEXT_CHARS = 32;  // room for any value text the drawers build
void U_MENU_vPrecisionFormat(char *endString, float value, U8 precision);

// Filled triangles. The size is made odd; the first line has the full size and starts at the
// anchor, every further line is one pixel further in the pointing direction and one pixel
// shorter at each end, down to a one-pixel tip.
void U_MENU_vDrawArrowRight(BITMAP *pBitmap, POINT anchor, U32 arrowHeight, COLOR color);
void U_MENU_vDrawArrowLeft(BITMAP *pBitmap, POINT anchor, U32 arrowHeight, COLOR color);
void U_MENU_vDrawArrowDown(BITMAP *pBitmap, POINT anchor, U32 arrowWidth, COLOR color);
void U_MENU_vDrawArrowUp(BITMAP *pBitmap, POINT anchor, U32 arrowWidth, COLOR color);

void U_MENU_vDrawControlSlider(BITMAP *pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                               const M_SLIDER_PARAMETERS *parameters, DATA_FORMAT dataFormat,
                               U32 u32sliderWidth, U32 u32sliderHeight);
void U_MENU_vDrawControlProgressBar(BITMAP *pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                                    const M_PROGRESS_BAR_PARAMETERS *parameters, DATA_FORMAT dataFormat,
                                    U32 u32barWidth, U32 u32barHeight);
void U_MENU_vDrawControlNumericEntry(BITMAP *pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                                     const M_NUMERIC_ENTRY_PARAMETERS *parameters, DATA_FORMAT dataFormat,
                                     U32 u32numboxWidth, U32 u32numboxHeight);
void U_MENU_vDrawControlSelectionBox(BITMAP *pBitmap, POINT anchor, U8 u8CurSel,
                                     const M_SELECTION_BOX_PARAMETERS *parameters, U32 u32selectorWidth,
                                     U32 u32selectorHeight, COLOR backgroundColor);
void U_MENU_vDrawControlAction(BITMAP *pBitmap, POINT anchor, U32 u32value, U32 u32menuWidth,
                               U32 u32subMenuHeight);
void U_MENU_vDrawControlSubMenu(BITMAP *pBitmap, POINT anchor, U32 u32value,
                                const M_SUB_MENU_PARAMETERS *parameters, U32 u32menuWidth,
                                U32 u32subMenuHeight);
void U_MENU_vDrawControlSubMenuWithNoArrow(BITMAP *pBitmap, POINT anchor, U32 u32value,
                                           const M_SUB_MENU_PARAMETERS *parameters, U32 u32menuWidth,
                                           U32 u32subMenuHeight);
void U_MENU_vDrawControlActionList(BITMAP *pBitmap, POINT anchor, U32 u32value,
                                   const M_ACTION_LIST_PARAMETERS *parameters, U32 u32menuWidth,
                                   U32 u32actionListHeight);
// The row height is ignored: a 60-pixel row is assumed.
void U_MENU_vDrawControlCheckBox(BITMAP *pBitmap, POINT anchor, U32 u32value, U32 u32menuWidth,
                                 U32 u32subMenuHeight);
void U_MENU_vDrawControlCheckList(BITMAP *pBitmap, POINT anchor, U32 u32value, U32 u32menuWidth,
                                  U32 u32subMenuHeight);
