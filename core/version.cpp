// Software version.
#include "core/version.h"

#include <atomic>
#include <cstdio>

#include "core/h_database.h"

namespace {

constexpr char s_acBuildDate[] = "May 27 2015";
constexpr U32 s_u32ProcessorMhz = 550;
constexpr U32 s_u32Priority = 2;  // source priority of the unit's own settings

std::atomic<BOOLEAN> s_bVersionChanged{FALSE};
std::atomic<BOOLEAN> s_bUpgradingToGroupedWaypoints{FALSE};

// The item's value when it is stored and valid.
bool bFetchValid(FOURCHARID id, U32 *pu32Value) {
    BOOLEAN bValid = FALSE;
    return H_DATABASE_bFetchU32(id, pu32Value, &bValid, nullptr) && bValid;
}

template <size_t N>
char *pcText(BYTE (&field)[N]) {
    return reinterpret_cast<char *>(field);
}

}  // namespace

VERSION_INFO *VERSION_pversion_infoGetCurrentVersion(void) {
    thread_local VERSION_INFO s_info;
    s_info = VERSION_INFO{};
    std::snprintf(pcText(s_info.version), sizeof(s_info.version), "%1d.%03d", static_cast<int>(VERSION_MAJOR),
                  static_cast<int>(VERSION_MINOR));
    std::snprintf(pcText(s_info.date), sizeof(s_info.date), "%s", s_acBuildDate);
    std::snprintf(pcText(s_info.speed), sizeof(s_info.speed), "%dMhz", static_cast<int>(s_u32ProcessorMhz));
    U32 u32Rev = 0;
    if (H_DATABASE_bFetchU32(FCID("CREV"), &u32Rev, nullptr, nullptr)) {
        std::snprintf(pcText(s_info.rev), sizeof(s_info.rev), "%d", static_cast<int>(u32Rev));
    } else {
        std::snprintf(pcText(s_info.rev), sizeof(s_info.rev), "---");
    }
    return &s_info;
}

BOOLEAN VERSION_bDetectVersionChange(void) {
    U32 u32Version = 0;
    const bool bVersion = bFetchValid(FCID("SFVR"), &u32Version);
    const BOOLEAN bChanged = (bVersion && u32Version == VERSION_NUMBER) ? FALSE : TRUE;

    U32 u32AgeSaved = 0;
    U32 u32Age = 0;
    const bool bAgesAgree = bVersion && bFetchValid(FCID("SAGS"), &u32AgeSaved) &&
                            bFetchValid(FCID("SAGE"), &u32Age) && u32AgeSaved == u32Age;
    s_bUpgradingToGroupedWaypoints = bAgesAgree ? FALSE : TRUE;
    s_bVersionChanged = bChanged;

    if (bChanged) H_DATABASE_bUpdateValueU32(FCID("SFVR"), VERSION_NUMBER, s_u32Priority);
    return bChanged;
}

BOOLEAN VERSION_bIsVersionChanged(void) { return s_bVersionChanged.load(); }

BOOLEAN VERSION_bIsUpgradingToGroupedWaypointManagement(void) { return s_bUpgradingToGroupedWaypoints.load(); }
