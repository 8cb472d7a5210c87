// STAND-INS for the navigation data store and the internal chart flash, to be replaced when that
// subsystem is built. The store holds no waypoints, routes or tracks: every record reads as
// empty (zero-filled, empty name), and the internal flash reads blank.
#include <cstring>

#include "LSVC/l_ids.h"
#include "LSVC/l_mutex.h"
#include "stubs/stub_08_services.h"

namespace {

// Zero-fills a record of the store under the navigation-data resource.
template <typename T>
void vCopyEmpty(T *pRecord) {
    if (pRecord == nullptr) return;
    L_MUTEX_LockWait(RES_NAV_DATA);
    std::memset(pRecord, 0, sizeof(T));
    L_MUTEX_Unlock(RES_NAV_DATA);
}

}  // namespace

void T_NAV_vCopyWaypoint(U16 u16Index, WAYPOINT *pWaypoint) {
    if (u16Index != NAV_NO_INDEX) vCopyEmpty(pWaypoint);
}

void T_NAV_vCopyWaypointName(U16 u16Index, char *pcDest, U32 u32Limit) {
    if (pcDest == nullptr || u32Limit == 0) return;
    WAYPOINT wp{};
    T_NAV_vCopyWaypoint(u16Index, &wp);
    const size_t sizName = strnlen(wp.sName, sizeof(wp.sName));
    const size_t sizCopy = sizName < u32Limit - 1 ? sizName : u32Limit - 1;
    std::memcpy(pcDest, wp.sName, sizCopy);
    pcDest[sizCopy] = '\0';
}

U8 T_NAV_u8GetWaypointIcon(U16 u16Index) {
    if (u16Index == NAV_NO_INDEX) return 0;
    WAYPOINT wp{};
    T_NAV_vCopyWaypoint(u16Index, &wp);
    return wp.u8Icon;
}

void T_NAV_vCopyRoute(U16 u16Index, ROUTE *pRoute) {
    if (u16Index != NAV_NO_INDEX) vCopyEmpty(pRoute);
}

void T_NAV_vCopyWendleHeader(U32 u32Index, WENDLE_HEADER *pHeader) {
    if (u32Index < NAV_NUM_WENDLES) vCopyEmpty(pHeader);
}

MOVINAND_STATE U_MOVINAND_eGetMovinandState(U32) { return MOVINAND_BLANK; }

const char *U_MOVINAND_pcGetMovinandStateText(MOVINAND_STATE eState) {
    switch (eState) {
    case MOVINAND_INCOMPLETE: return "Incomplete";
    case MOVINAND_COMPLETE: return "Complete";
    default: return "Blank";
    }
}
