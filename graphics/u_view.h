// Layers and views: the ids every view and overlay of the unit is known by, the records that go
// with them, and the client functions with which any task registers and removes its layers.
//
// A layer is a draw function registered under a LAYER_ID. The view task keeps the registered
// layers in one list in ascending id and, for every frame, calls the current view (one layer, or
// the panes of a split view) and then every overlay that belongs to it, in ascending id: a larger
// id is drawn later, on top.
//   - A view fills the screen or one pane of it and is chosen by the user; it is registered with
//     the where-used value USED_BY_NONE. The data-store item "CVEW" names the view shown now.
//   - An overlay belongs to one view (its where-used value is that view's id) or to every view
//     (USED_BY_ALL).
//
// The client functions only post messages to the view task's mailbox (published in "TVUE"); the
// list is changed by the view task alone, in the order the messages arrive.
#pragma once

#include "common/cmd_id.h"
#include "common/pelmor_types.h"
#include "graphics/g_bitmap.h"

// Every view and overlay. The numeric order is the drawing order of the whole unit. Ranges:
// 1-7 start-up and diagnostic screens, 20-154 views, 200-334 overlays (200-209 view companions,
// 210-263 data boxes, 264-334 messages, menus, dialogs and alarms). The negative values and 0
// are markers and are never registered.
typedef enum tag_LAYER_ID : S32 {
    UNKNOWN_VIEW = -3,
    NO_VIEW_PRIORITY = -2,
    USED_BY_ALL = -1,
    USED_BY_NONE = 0,
    STARTUP_SPLASH_VIEW_PRIORITY = 1,
    STARTUP_MENU_VIEW_PRIORITY = 2,
    STARTUP_CHART_DISCLAIMER = 3,
    DIAGNOSTIC_A_SCOPE = 4,
    PC_CONNECT_VIEW = 5,
    INTENTIONAL_BURN_IN_VIEW = 6,
    CRASH_DEBUG = 7,
    NORMAL_VIEW_PRIORITIES = 20,
    BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY = 21,
    NO_INFO_BIRDS_EYE_VIEW_PRIORITY = 22,
    BIRDS_EYE_VIEW_PRIORITY = 23,
    BIG_DIGITS_BIRDS_EYE_VIEW_PRIORITY = 24,
    CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY = 25,
    CHART_PLUS_CHART_VIEW_PRIORITY = 26,
    NO_INFO_CHART_VIEW_PRIORITY = 27,
    CHART_VIEW_PRIORITY = 28,
    CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY = 29,
    CHART_BIG_DIGITS_VIEW_PRIORITY = 30,
    CHART_INSTRUMENT_VIEW_PRIORITY = 31,
    CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY = 32,
    CHART_PLUS_PLUMBSIGHT_VIEW_PRIORITY = 33,
    CHART_PLUS_3D_VIEW_PRIORITY = 34,
    CHART_PLUS_2D_VIEW_PRIORITY = 35,
    CHART_PLUS_FQ_VIEW_PRIORITY = 36,
    CHART_PLUS_FLASHER_VIEW_PRIORITY = 37,
    CHART_PLUS_SIDESCAN_VIEW_PRIORITY = 38,
    PLUMBSIGHT_VIEW_PRIORITY = 39,
    PLUMBSIGHT_PLUS_SIDESCAN_VIEW_PRIORITY = 40,
    PLUMBSIGHT_PLUS_2D_VIEW_PRIORITY = 41,
    PLUMBSIGHT_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY = 42,
    PQ_PLUS_FQ_VIEW_PRIORITY = 43,
    SONAR_2D_PLUS_PQ_VIEW_PRIORITY = 44,
    PQ_PLUS_FQ_PLUS_SONAR_VIEW_PRIORITY = 45,
    SONAR_SIDEVIEW_AND_DOWN = 46,
    SONAR_SIDEVIEW = 47,
    SONAR_2D_PLUS_FQ_VIEW_PRIORITY = 48,
    SONAR_VIEW_PRIORITY = 49,
    SONAR_ZOOM_VIEW_PRIORITY = 50,
    SONAR_DUAL_BEAM_VIEW_PRIORITY = 51,
    SONAR_SIDESCAN_PLUS_2D_PRIORITY = 52,
    MEGA_DIGIT_VIEW_PRIORITY = 53,
    SONAR_2D_PLUS_FLASHER_PRIORITY = 54,
    SONAR_FLASHER_PRIORITY = 55,
    SONAR_PPI_DISPLAY_VIEW_PRIORITY = 56,
    SONAR_PPI_PLUS_2D_VIEW_PRIORITY = 57,
    SONAR_PPI_PLUS_CHART_VIEW_PRIORITY = 58,
    SONAR_PPI_DISPLAY_HALF_VIEW_PRIORITY = 59,
    SONAR_3D_PLUS_2D_VIEW_PRIORITY = 60,
    SONAR_3D_VIEW_PRIORITY = 61,
    SIX_BEAM_SONAR_VIEW_PRIORITY = 62,
    DEPTH_CONTOUR_VIEW_PRIORITY = 63,
    DEPTH_CONTOUR_PLUS_2D_VIEW_PRIORITY = 64,
    RADAR_VIEW_PRIORITY = 65,
    RADAR_PLUS_CHART_VIEW_PRIORITY = 66,
    NMEA2K_DATA_VIEW = 67,
    NMEA2K_GAGUE_VIEW = 68,
    NMEA2K_ENGINE_VIEW = 69,
    NMEA2K_ONEENGINE_VIEW = 70,
    CAPTURE_REVIEW_VIEW_PRIORITY = 71,
    COLOR_BOX_PRIORITY = 72,
    TEST_PATTERN_PRIORITY = 73,
    TONE_TEST_PRIORITY = 74,
    COLOR_TEST1_PRIORITY = 75,
    COLOR_TEST2_PRIORITY = 76,
    COLOR_TEST3_PRIORITY = 77,
    COLOR_TEST4_PRIORITY = 78,
    COLOR_TEST5_PRIORITY = 79,
    COLOR_TEST6_PRIORITY = 80,
    COLOR_TEST7_PRIORITY = 81,
    COLOR_TEST8_PRIORITY = 82,
    COLOR_TEST9_PRIORITY = 83,
    VIDEO_OUT_COLOR_BAR_PRIORITY = 84,
    VIDEO_OUT_MULTIBURST_PATTERN_PRIORITY = 85,
    VIDEO_OUT_NTC7_COMPOSITE_PRIORITY = 86,
    ACCESSORY_01_VIEW_PRIORITY = 100,
    ACCESSORY_02_VIEW_PRIORITY = 101,
    ACCESSORY_03_VIEW_PRIORITY = 102,
    DOWNRIGGER_VIEW_PRIORITY = 103,
    CHART_PLUS_DOWNRIGGER_VIEW_PRIORITY = 104,
    XMWEATHER_VIEW_PRIORITY = 105,
    CHART_PLUS_XMWEATHER_VIEW_PRIORITY = 106,
    ACCESSORY_06_VIEW_PRIORITY = 107,
    ACCESSORY_07_VIEW_PRIORITY = 108,
    ACCESSORY_08_VIEW_PRIORITY = 109,
    ACCESSORY_09_VIEW_PRIORITY = 110,
    ACCESSORY_10_VIEW_PRIORITY = 111,
    ACCESSORY_11_VIEW_PRIORITY = 112,
    ACCESSORY_12_VIEW_PRIORITY = 113,
    ACCESSORY_13_VIEW_PRIORITY = 114,
    ACCESSORY_14_VIEW_PRIORITY = 115,
    ACCESSORY_15_VIEW_PRIORITY = 116,
    ACCESSORY_16_VIEW_PRIORITY = 117,
    ACCESSORY_17_VIEW_PRIORITY = 118,
    ACCESSORY_18_VIEW_PRIORITY = 119,
    ACCESSORY_19_VIEW_PRIORITY = 120,
    ACCESSORY_20_VIEW_PRIORITY = 121,
    ACCESSORY_21_VIEW_PRIORITY = 122,
    ACCESSORY_22_VIEW_PRIORITY = 123,
    ACCESSORY_23_VIEW_PRIORITY = 124,
    ACCESSORY_24_VIEW_PRIORITY = 125,
    ACCESSORY_25_VIEW_PRIORITY = 126,
    ACCESSORY_26_VIEW_PRIORITY = 127,
    ACCESSORY_27_VIEW_PRIORITY = 128,
    ACCESSORY_28_VIEW_PRIORITY = 129,
    ACCESSORY_29_VIEW_PRIORITY = 130,
    ACCESSORY_30_VIEW_PRIORITY = 131,
    DEVELOPMENT_VIEW_PRIORITY = 132,
    DIAGNOSTIC_1 = 150,
    DIAGNOSTIC_SELF_TEST = 151,
    DIAGNOSTIC_ACCESSORY_CATALOG = 152,
    DIAGNOSTIC_GPS_CARTOGRAPHY = 153,
    MMC_FULL_SCREEN = 154,
    SONAR_COMBO_LAYER = 200,
    FQ_COMBO_LAYER = 201,
    SONAR_PQ_FQ_COMBO_LAYER = 202,
    SONAR_2D_PQ_COMBO_LAYER = 203,
    SONAR_PQ_FQ_PLUS_SONAR_COMBO_LAYER = 204,
    SONAR_PQ_CHART_COMBO_LAYER = 205,
    SONAR_2D_FQ_COMBO_LAYER = 206,
    SONAR_3D_2D_COMBO_LAYER = 207,
    XMWEATHER_COMBO_LAYER = 208,
    SNAPSHOT_THUMBNAIL_LAYER = 209,
    INFO_SONAR_VIEW_LAYER = 210,
    INFO_SIDEVIEW_AND_DOWN_LAYER = 211,
    INFO_SONAR_SIDE_VIEW_LAYER = 212,
    INFO_2D_PLUS_FQ_VIEW_LAYER = 213,
    INFO_PQ_PLUS_FQ_VIEW_LAYER = 214,
    INFO_2D_PLUS_PQ_VIEW_LAYER = 215,
    INFO_PQ_PLUS_FQ_PLUS_SONAR_VIEW_LAYER = 216,
    INFO_SONAR_SIDE_VIEW_2D_LAYER = 217,
    INFO_DUAL_BEAM_VIEW_LAYER = 218,
    INFO_SONAR_ZOOM_VIEW_LAYER = 219,
    INFO_PLUMBSIGHT_VIEW_LAYER = 220,
    INFO_PLUMBSIGHT_PLUS_FQ_VIEW_LAYER = 221,
    INFO_PLUMBSIGHT_VIEW_2D_LAYER = 222,
    INFO_PLUMBSIGHT_VIEW_CHART_LAYER = 223,
    INFO_PLUMBSIGHT_PLUS_SIDESCAN_PLUS_2D_VIEW_LAYER = 224,
    INFO_SONAR_PPI_VIEW_LAYER = 225,
    INFO_SONAR_PPI_VIEW_2D_LAYER = 226,
    INFO_SONAR_PPI_VIEW_CHART_LAYER = 227,
    INFO_SONAR_PPI_HALF_VIEW_LAYER = 228,
    SWEEP_NOTE_LAYER = 229,
    INFO_MEGA_DIGIT_LAYER = 230,
    INFO_CHART_PILOT_BOOK_LAYER = 231,
    INFO_PREMIUM_LAYER = 232,
    INFO_CHART_PREMIUM_LAYER = 233,
    INFO_CHART_LAYER = 234,
    INFO_CHART_STANDARD_LAYER = 235,
    INFO_INSTRUMENT_LAYER = 236,
    INFO_BIRDS_EYE_BIG_DIGITS_LAYER = 237,
    INFO_CHART_2D_LAYER = 238,
    INFO_CHART_FQ_LAYER = 239,
    INFO_BIRDS_EYE_LAYER = 240,
    INFO_CHART_BIRDS_EYE_LAYER = 241,
    INFO_CHART_BIG_DIGITS_LAYER = 242,
    INFO_CHART_INSTRUMENT_LAYER = 243,
    INFO_CHART_BIRDS_EYE_INSTRUMENT_LAYER = 244,
    INFO_CHART_CHART_LAYER = 245,
    INFO_CHART_3D_LAYER = 246,
    INFO_CHART_SIDESCAN_LAYER = 247,
    INFO_GPS_DIAGNOSTIC_LAYER = 248,
    INFO_SELF_TEST_LAYER = 249,
    INFO_ACCESSORY_LAYER = 250,
    INFO_3D_LAYER = 251,
    INFO_3D_2D_COMBO_LAYER = 252,
    INFO_3D_6_HISTORY_LAYER = 253,
    INFO_DOWNRIGGER_VIEW_LAYER = 254,
    INFO_CHART_PLUS_DOWNRIGGER_VIEW_LAYER = 255,
    INFO_CHART_PLUS_BIRDS_EYE_INSTRUMENT_LAYER = 256,
    INFO_XMWEATHER_LAYER = 257,
    INFO_CHART_XMWEATHER_LAYER = 258,
    INFO_TRACKING_MEMORY_WARNING_LAYER = 259,
    INFO_RADAR_LAYER = 260,
    INFO_CHART_RADAR_LAYER = 261,
    INFO_BT_REMOTE_LAYER = 262,
    INFO_BT_CONF_LAYER = 263,
    XMWEATHER_LEGEND_LAYER = 264,
    CHART_PLUS_XMWEATHER_LEGEND_LAYER = 265,
    BOBBERCOM_PIP_LAYER = 266,
    SIMULATION_MESSAGE_LAYER = 267,
    XMWEATHER_LOADING_MESSAGE_LAYER = 268,
    ACCESSORY_WARNING_MESSAGE_LAYER = 269,
    GATEWAY_MESSAGE_LAYER = 270,
    DOWNRIGGER_MESSAGE_LAYER = 271,
    XMWEATHER_MESSAGE_LAYER = 272,
    EXPRESS_MENU_LAYER = 273,
    MAIN_MENU_LAYER = 274,
    SUB_MENU_LAYER = 275,
    NAV_GROUP_MAIN_LAYER = 276,
    ETHERNET_MENU_LAYER = 277,
    ETHERNET_CONFIRM_LAYER = 278,
    MENU4_LAYER = 279,
    MENU3_LAYER = 280,
    MENU2_LAYER = 281,
    MENU1_LAYER = 282,
    MENU0_LAYER = 283,
    DOWNRIGGER_EDIT_LAYER = 284,
    XMWEATHER_INFO_LAYER = 285,
    XMWEATHER_ALERT_INFO_LAYER = 286,
    XMWEATHER_ALERT_BANNER_LAYER = 287,
    CHART_PLUS_DOWNRIGGER_EDIT_LAYER = 288,
    GATEWAY_MENU_LAYER = 289,
    NAV_EDIT_LAYER = 290,
    NAV_INFO_LAYER = 291,
    NAV_CONF_LAYER = 292,
    CONFIRM_MENU_LAYER = 293,
    FQ_ENHANCE_LAYER = 294,
    PQ_ENHANCE_LAYER = 295,
    SWEEP_ENHANCE_LAYER = 296,
    SONAR_DEBUG_LAYER = 297,
    SNAPSHOT_PREVIEW_LAYER = 298,
    STARTUP_EDIT_LAYER = 299,
    STARTUP_CONF_LAYER = 300,
    MMC_NOTE_LAYER = 301,
    NOTE_LAYER = 302,
    TRANSDUCER_NOT_DETECTED_LAYER = 303,
    REPROGRAMMING_COPROCESSOR_LAYER = 304,
    BUTTON_MESSAGE_LAYER = 305,
    XMWEATHER_ALERT_NOTE_LAYER = 306,
    ACCESSORY_COMM_NOTE_LAYER = 307,
    XMWEATHER_CONF_LAYER = 308,
    XMWEATHER_DATA_MESSAGE_LAYER = 309,
    XMWEATHER_DATA_SPLIT_MESSAGE_LAYER = 310,
    HELMIX_MSG_LAYER = 311,
    ALARM_TIMER_LAYER = 312,
    ALARM_TIMER_WARNING_LAYER = 313,
    ALARM_LAYER = 314,
    MMC_WARNING_MESSAGE_LAYER = 315,
    MMC_MESSAGE_LAYER = 316,
    MMC_DUVARIDAS_MESSAGE = 317,
    MMC_MAPFORGER_ENCRYPTION_MESSAGE_LAYER = 318,
    NAV_DATA_LOAD_MESSAGE_LAYER = 319,
    RADAR_LOAD_MESSAGE_LAYER = 320,
    RADAR_OVERLAY_LAYER = 321,
    RADAR_STANDBY_MESSAGE_LAYER = 322,
    RADAR_STANDBY_SPLIT_MESSAGE_LAYER = 323,
    RADAR_SIM_MESSAGE_LAYER = 324,
    RADAR_SIM_SPLIT_MESSAGE_LAYER = 325,
    CONTRAST_LAYER = 326,
    POS_MESSAGE_LAYER = 327,
    PRESS_POWER_LAYER = 328,
    QUICK_CONFIGURE_LAYER = 329,
    SHUTDOWN_LAYER = 330,
    IN_LINE_TEST_LAYER = 331,
    COLOR_PALETTE_DEBUG_LAYER = 332,
    DATETIME_MENU_LAYER = 333,
    VIRTUAL_DISPLAY_VIEW_LAYER = 334,
} LAYER_ID;
static_assert(sizeof(LAYER_ID) == 4, "LAYER_ID is 32 bits");

// The pane a layer draws into.
typedef enum tag_SPLIT_WINDOW_TYPE : S32 {
    UNKNOWN_SPLIT = -3,      // the current pane, where a function takes a pane argument
    NO_SPLIT_WINDOW = -2,    // no pane known
    SPLIT_FULL_WINDOW = 1,   // the whole screen
    SPLIT_LEFT_WINDOW = 2,
    SPLIT_RIGHT_WINDOW = 3,
    SPLIT_QUICK_WINDOW = 4,
} SPLIT_WINDOW_TYPE;

// A clip rectangle in screen pixels, every edge inclusive, y upwards (top is the larger y).
typedef struct {
    S32 s32ClipLeft;
    S32 s32ClipTop;
    S32 s32ClipRight;
    S32 s32ClipBottom;
} WINDOW_LOCATION;

// What a draw function is given besides the bitmap. The view task owns the one instance; a draw
// function reads it during its call and keeps no pointer to it.
typedef struct {
    LAYER_ID currentLayer;               // the view of this frame ("CVEW"); NO_VIEW_PRIORITY before any
    SPLIT_WINDOW_TYPE activeWindow;      // the active pane ("CVAS")
    SPLIT_WINDOW_TYPE drawWindowType;    // the pane of the layer being called
    WINDOW_LOCATION drawWindow;          // the rectangle the called layer draws into
    BOOLEAN bExpedited;                  // TRUE while the frame is an expedited redraw
    U32 u32User;                         // the word the layer gave at registration
} WINDOW_SPECIFICATION;
typedef WINDOW_SPECIFICATION *WINDOW_SPECIFICATION_POINTER;

// The layer callback. It runs on the view task while a frame is composed: it draws only inside
// drawWindow, restores the bitmap's clip rectangle when it narrowed it, returns quickly, never
// waits on the view task and may give up early when T_VIEW_bViewUpdateCancelled says so.
typedef void (*DRAW_FUNCTION)(BITMAP *pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);

// A 22-language text table (one text per language, English first).
typedef const char *const *VIEW_TEXT_TABLE;

// One pane of one view (menus and presets use it).
typedef struct {
    LAYER_ID eView;
    SPLIT_WINDOW_TYPE eSplit;
} VIEW_AND_SPLIT;

// CMD_ID_REGISTER_LAYER (13).
typedef struct {
    GENERIC_MESSAGE header;
    LAYER_ID layer;                  // the id registered
    LAYER_ID where_used;             // USED_BY_NONE for a view, the view of an overlay, or USED_BY_ALL
    DRAW_FUNCTION pDrawFunction;
    FOURCHARID fcidDisplayFlag;      // item whose truth value makes a view selectable; 0: none
    BOOLEAN bDisplay;                // factory default of that item
    U32 user;                        // handed back as u32User
    VIEW_TEXT_TABLE pPlaybackString; // banner texts of a view in playback, simulation and the
    VIEW_TEXT_TABLE pSimString;      //   store demonstration; each may be NULL
    VIEW_TEXT_TABLE pPOSString;
    SPLIT_WINDOW_TYPE eLocation;     // the pane
    FOURCHARID fcidSplitControl;     // item holding the split position in percent; 0: none
    BOOLEAN flag;                    // set by the view task: TRUE when the record was taken
} MSG_REGISTER_LAYER;

// CMD_ID_UNREGISTER_LAYER (14).
typedef struct {
    GENERIC_MESSAGE header;
    LAYER_ID layer;
    SPLIT_WINDOW_TYPE eLocation;
    BOOLEAN flag;                    // set by the view task: TRUE when a record was removed
} MSG_UNREGISTER_LAYER;

// CMD_ID_SET_VIEW (135): makes the layer the current view.
typedef struct {
    GENERIC_MESSAGE header;
    U32 layer;
} MSG_SET_VIEW;

// ---- Client functions (any task). Each looks up "TVUE" first: when the item was never written
// or is not valid they send nothing and return FALSE. Otherwise they send the message at
// priority 3 without acknowledge semaphore (the view task frees it) and return TRUE; the change
// takes effect when the view task reads its mailbox, in the order sent.

// Registers a full-screen layer (pane SPLIT_FULL_WINDOW, no split item).
BOOLEAN U_VIEW_bRegisterLayer(DRAW_FUNCTION pfnDraw, LAYER_ID layer, LAYER_ID layerWhereUsed, U32 u32User,
                              FOURCHARID fcidControl, BOOLEAN bDefaultState, VIEW_TEXT_TABLE pPlaybackString,
                              VIEW_TEXT_TABLE pSimString, VIEW_TEXT_TABLE pPOSString);

// Registers one pane of a view; fcidSplitControl is the split-position item its panes share.
BOOLEAN U_VIEW_bRegisterLayerSplit(DRAW_FUNCTION pfnDraw, LAYER_ID layer, LAYER_ID layerWhereUsed, U32 u32User,
                                   FOURCHARID fcidControl, BOOLEAN bDefaultState, VIEW_TEXT_TABLE pPlaybackString,
                                   VIEW_TEXT_TABLE pSimString, VIEW_TEXT_TABLE pPOSString,
                                   SPLIT_WINDOW_TYPE eLocation, FOURCHARID fcidSplitControl);

// Removes the full-screen registration of the layer, or one pane of it.
BOOLEAN U_VIEW_bUnRegisterLayer(LAYER_ID layer);
BOOLEAN U_VIEW_bUnRegisterLayerSplit(LAYER_ID layer, SPLIT_WINDOW_TYPE eLocation);

// The value of "CVEW" (also when stale); NO_VIEW_PRIORITY when it was never written.
LAYER_ID U_VIEW_eCurrentView(void);
// The value of "CVAS"; NO_SPLIT_WINDOW when it was never written.
SPLIT_WINDOW_TYPE U_VIEW_eCurrentSplit(void);
