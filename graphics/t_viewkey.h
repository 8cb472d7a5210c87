// View selection. The current view is the data-store item "CVEW" (written at source priority 2);
// the view task follows it. The view-key task (task 6, VIEWKEYTASK, mailbox 6 M_VIEWKEY,
// published as "TVKY") steps through the selectable views on VIEW (next, in LAYER_ID order) and
// EXIT (previous), both wrapping around, saves the view in the setting "SVEW" at shutdown and
// restores it when the system starts.
//
// A view is selectable when it is registered with where-used USED_BY_NONE and its
// bCurrentDisplayMode is TRUE.
#pragma once

#include "LSVC/l_task_entries.h"  // T_VIEWKEY_vMain
#include "graphics/u_view.h"

// The view shown when no saved view exists, at factory reset and in the store-demo state.
constexpr LAYER_ID VIEWKEY_DEFAULT_VIEW = CHART_PLUS_PLUMBSIGHT_VIEW_PRIORITY;

// ---- Any task.

// Makes the layer the current view and discards the frame being drawn.
void T_VIEW_vSetBackgroundLayer(LAYER_ID layer);

// Makes the layer the current view when a selectable view with that id exists; otherwise "CVEW"
// becomes NO_VIEW_PRIORITY.
void T_VIEW_vSetSpcifiedBackgroundLayer(LAYER_ID layerindex);

// The id of the view whose name in the current language, in upper case, equals the text; makes
// that view selectable (not current). UNKNOWN_VIEW when no view matches.
LAYER_ID T_VIEW_GetSelectableView(const char *selectableView);

// The view before eCurrent among the selectable views, wrapping to the last one;
// NO_VIEW_PRIORITY when nothing is selectable. Takes RES_VIEW_LIST itself.
LAYER_ID T_VIEW_ePreviousSelectableView(LAYER_ID eCurrent);
