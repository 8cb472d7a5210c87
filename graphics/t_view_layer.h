// The layer registry of the view task: one list of every registered view and overlay, in
// strictly ascending LAYER_ID, guarded by resource RES_VIEW_LIST.
//
// Every list member is the first pane registered under its id. Further panes of a split view hang
// off it through pSplit in registration order; every pane of such a chain carries the same next
// (the following list member), so the list can be walked from any pane.
//
// Only the view task changes the list, always under RES_VIEW_LIST. It reads the list without the
// resource while it composes a frame; readers in other tasks take the resource.
#pragma once

#include "core/h_database.h"
#include "graphics/u_view.h"

// The view task's record of one registered pane (a block of the application allocator).
typedef struct tag_LAYER_ITEM {
    LAYER_ID layer;
    LAYER_ID where_used;
    DRAW_FUNCTION pDrawFunction;
    FOURCHARID fcidDisplay;           // visibility item; 0: none
    BOOLEAN bDefault;                 // factory default of the visibility item
    BOOLEAN bCurrentDisplayMode;      // selectable now (TRUE without a visibility item)
    VIEW_TEXT_TABLE pString;          // name of the view: the text table of its visibility item
    VIEW_TEXT_TABLE pPlaybackString;
    VIEW_TEXT_TABLE pSimString;
    VIEW_TEXT_TABLE pPOSString;
    U32 user;
    struct tag_LAYER_ITEM *next;      // the next list member
    struct tag_LAYER_ITEM *pSplit;    // the next pane under the same id
    FOURCHARID fcidSplitControl;      // split-position item; 0: none
    S32 s32SplitPercentage;           // split position in percent, 0 until read
    SPLIT_WINDOW_TYPE eSplit;         // the pane
} LAYER_ITEM;

// ---- View task only.

// CMD_ID_REGISTER_LAYER: takes the record into the list (or refuses it) and writes pMsg->flag.
// A new view with a named visibility item gets a selector on the "Views" tab; a pane of a split
// view gets its Express menu with "Active Side" and "Split Position", also when it was refused.
void T_VIEW_vRegisterLayer(MSG_REGISTER_LAYER *pMsg);

// CMD_ID_UNREGISTER_LAYER: removes the pane and writes pMsg->flag. When the id is the current
// view, "CVEW" moves on to the next selectable view (whether or not a record was removed).
void T_VIEW_vUnRegisterLayer(MSG_UNREGISTER_LAYER *pMsg);

// A change notice of an item not handled elsewhere: the first member whose visibility item it is
// takes the value as bCurrentDisplayMode (all its panes), else the first member whose split item
// it is takes it as s32SplitPercentage (all its panes). TRUE when a member used the item.
BOOLEAN T_VIEW_bHandleLayerItemChange(const MESSAGE_NEW_DATA *pMsg);

// The head of the list (NULL when empty). In the view task, or under RES_VIEW_LIST.
LAYER_ITEM *T_VIEW_pLayerList(void);

// The first list member with the id that is selectable (bCurrentDisplayMode TRUE); NULL when
// there is none. In the view task, or under RES_VIEW_LIST.
LAYER_ITEM *T_VIEW_pFindSelectableLayer(LAYER_ID layer);

// The view that follows eCurrent: when a member with that id is in the list, the first
// selectable view (where-used USED_BY_NONE, bCurrentDisplayMode TRUE) after it; otherwise, or
// when there is none after it, the first selectable view of the list; NO_VIEW_PRIORITY when
// nothing is selectable. Takes RES_VIEW_LIST itself.
LAYER_ID T_VIEW_eNextSelectableView(LAYER_ID eCurrent);

// ---- Any task.

// TRUE when a list member has the id (registered, whatever its visibility). Under RES_VIEW_LIST.
BOOLEAN T_VIEW_bIsLayerActive(LAYER_ID TargeLayer);
