// Declarations of the navigation data store and internal chart flash services that the menus,
// data boxes and start-up screens call. Their least stand-ins live in stubs/stub_08_navdata.cpp
// and go when the navigation data store arrives (with its own header).
#pragma once

#include "common/pelmor_types.h"

// A stored waypoint record (28 bytes). The menus use its name and icon.
typedef struct {
    S32 s32Latitude;
    S32 s32Longitude;
    char sName[12];
    U8 u8Icon;
    U8 au8Reserved[7];
} WAYPOINT;
static_assert(sizeof(WAYPOINT) == 28);

// A stored route record (128 bytes). The menus use its name.
typedef struct {
    char sName[12];
    U8 au8Body[116];
} ROUTE;
static_assert(sizeof(ROUTE) == 128);

// The header of an autopilot track (256 bytes). The menus use its name.
typedef struct {
    char sName[12];
    U8 au8Body[244];
} WENDLE_HEADER;
static_assert(sizeof(WENDLE_HEADER) == 256);

constexpr U16 NAV_NO_INDEX = 0xffff;  // "no waypoint / route"
constexpr U32 NAV_NUM_WENDLES = 50;

// The state of the built-in chart held in the internal flash.
typedef enum : S32 {
    MOVINAND_BLANK = 0,
    MOVINAND_INCOMPLETE = 1,
    MOVINAND_COMPLETE = 2,
} MOVINAND_STATE;

// Copies the waypoint record of the index under RES_NAV_DATA; nothing for NAV_NO_INDEX.
void T_NAV_vCopyWaypoint(U16 u16Index, WAYPOINT *pWaypoint);
// Copies at most u32Limit - 1 characters of the waypoint's name, always terminated.
void T_NAV_vCopyWaypointName(U16 u16Index, char *pcDest, U32 u32Limit);
// The waypoint's icon code; 0 for NAV_NO_INDEX.
U8 T_NAV_u8GetWaypointIcon(U16 u16Index);
// Copies the route record of the index under RES_NAV_DATA; nothing for NAV_NO_INDEX.
void T_NAV_vCopyRoute(U16 u16Index, ROUTE *pRoute);
// Copies the autopilot-track header when the index is below NAV_NUM_WENDLES, else nothing.
void T_NAV_vCopyWendleHeader(U32 u32Index, WENDLE_HEADER *pHeader);
// The state of the built-in chart (argument 0); cached after the first call.
MOVINAND_STATE U_MOVINAND_eGetMovinandState(U32 u32Unused);
// A fixed display text for the state; never NULL.
const char *U_MOVINAND_pcGetMovinandStateText(MOVINAND_STATE eState);
