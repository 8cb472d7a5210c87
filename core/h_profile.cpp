// Setting profiles.
#include "core/h_profile.h"

#include <array>
#include <mutex>
#include <span>

// Chart view: makes sure "SLAY" exists and writes every chart layer's on/off item from it.
void T_CHART_LAYER_vSetupDatabaseItems(BOOLEAN bForce);

namespace {

constexpr U32 PROFILE_WRITE_PRIORITY = 2;

// ---- The settings of each kind, in profile order.

// A sonar setting and the two-digit number of its persistent ids ("S" profile number).
struct SONAR_SETTING_ROW {
    FOURCHARID fcid;
    U8 u8Number;
};

// "SSSC" (the side-imaging palette) is held once: a second entry would carry a stale copy of
// the same setting and write it back over the first on every switch. Its number stays 42; the
// numbers 46, 48 and 49 name no setting.
constexpr std::array<SONAR_SETTING_ROW, NUM_SONAR_PROFILE_SETTINGS> s_aSonarSettings = {{
    {FCID("YTVG"), 21}, {FCID("SSIN"), 22}, {FCID("SSBL"), 23}, {FCID("YSNF"), 24}, {FCID("YSMD"), 58},
    {FCID("YSWA"), 59}, {FCID("SRPS"), 25}, {FCID("YSFI"), 26}, {FCID("YSFS"), 27}, {FCID("YUDP"), 28},
    {FCID("SSSP"), 29}, {FCID("SSS2"), 30}, {FCID("SSQL"), 31}, {FCID("SSBV"), 32}, {FCID("SSZW"), 33},
    {FCID("SSDL"), 34}, {FCID("SSCL"), 35}, {FCID("SSPL"), 36}, {FCID("SSWV"), 37}, {FCID("SSSS"), 38},
    {FCID("SSSN"), 39}, {FCID("SSSL"), 40}, {FCID("SITM"), 41}, {FCID("SSSC"), 42}, {FCID("SDSS"), 43},
    {FCID("SDSN"), 44}, {FCID("SDSL"), 45}, {FCID("SDSC"), 47}, {FCID("SSS8"), 50}, {FCID("SSS4"), 51},
    {FCID("SSRW"), 52}, {FCID("YSSR"), 53}, {FCID("YSLD"), 54}, {FCID("YDPO"), 55}, {FCID("SSUD"), 56},
    {FCID("SSBR"), 57},
}};

// Which default-value call copies a chart setting.
enum CHART_GROUP : U8 { CG_CHART, CG_LAYER, CG_NAV };

struct CHART_SETTING_ROW {
    FOURCHARID fcid;
    CHART_GROUP group;
};

constexpr std::array<CHART_SETTING_ROW, NUM_CHART_PROFILE_SETTINGS> s_aChartSettings = {{
    {FCID("SNWD"), CG_NAV},   {FCID("SNCM"), CG_NAV},   {FCID("SCLG"), CG_CHART}, {FCID("SCSS"), CG_CHART},
    {FCID("SCTC"), CG_CHART}, {FCID("SNUP"), CG_NAV},   {FCID("SAZM"), CG_CHART}, {FCID("SARS"), CG_CHART},
    {FCID("SLAY"), CG_LAYER}, {FCID("SCOR"), CG_NAV},   {FCID("SUHD"), CG_NAV},   {FCID("SDTM"), CG_NAV},
    {FCID("SCCP"), CG_NAV},   {FCID("SCSN"), CG_CHART}, {FCID("SCDL"), CG_CHART}, {FCID("SCMB"), CG_CHART},
    {FCID("SVOS"), CG_CHART}, {FCID("SNGA"), CG_NAV},   {FCID("SCSD"), CG_CHART}, {FCID("SNOS"), CG_CHART},
}};

// ---- Menu items that edit profile settings.

constexpr FCID_MENU_PRIORITY_PAIR s_aSonarMenuMap[] = {
    {FCID("YTVG"), MENU_SONAR_TVG_SELECT},       {FCID("SSIN"), MENU_FQ_NAVIGATION},
    {FCID("SSBL"), MENU_SONAR_BOTTOM_LOCK_ZOOM}, {FCID("YSNF"), MENU_NOISE_FILTER},
    {FCID("YSMD"), MENU_MAX_DEPTH_TO_PING},      {FCID("YSWA"), MENU_WATER_TYPE},
    {FCID("SRPS"), MENU_PING_RATE},              {FCID("YSFI"), MENU_FISH_ID},
    {FCID("YSFS"), MENU_FISH_ID_SENSITIVITY},    {FCID("YUDP"), MENU_UNITS_DEPTH},
    {FCID("SSSP"), MENU_SONAR_SPEED},            {FCID("SSS2"), MENU_SENSITIVITY},
    {FCID("SSQL"), MENU_QUAD_LAYOUT},            {FCID("SSBV"), MENU_BOTTOM_VIEW},
    {FCID("SSZW"), MENU_ZOOM_WIDTH_WINDOW},      {FCID("SSDL"), MENU_DEPTH_LINES},
    {FCID("SSCL"), MENU_SURFACE_CLUTTER},        {FCID("SSPL"), MENU_SONAR_COLORS},
    {FCID("SSWV"), MENU_SIDEBEAM_VIEW},          {FCID("SSSC"), MENU_SIDE_VIEW_SONAR_COLORS},
    {FCID("SSS8"), MENU_83KHZ_SENSITIVITY},      {FCID("SSS4"), MENU_455KHZ_QB_SENSITIVITY},
    {FCID("SSRW"), MENU_RTS_WINDOW},             {FCID("YSSR"), MENU_SIDEBEAM_RANGE},
    {FCID("YSLD"), MENU_LOWER_DEPTH},            {FCID("YDPO"), MENU_DEPTH_OFFSET},
    {FCID("SSUD"), MENU_UPPER_DEPTH},            {FCID("SSBR"), MENU_SONAR_ZOOM},
};

constexpr FCID_MENU_PRIORITY_PAIR s_aChartMenuMap[] = {
    {FCID("SNWD"), MENU_WAYPOINT_DECLUTTERING},     {FCID("SNCM"), MENU_CONT_NAV_MODE},
    {FCID("SCLG"), MENU_LAT_LON_GRID},              {FCID("SCSS"), MENU_SPOT_SOUNDINGS},
    {FCID("SNUP"), MENU_NORTH_UP_INDICATOR},        {FCID("SAZM"), MENU_AUTO_ZOOM},
    {FCID("SARS"), MENU_AUTO_RANGE},                {FCID("SCOR"), MENU_CHART_ORIENTATION},
    {FCID("SUHD"), MENU_NORTH_REFERENCE},           {FCID("SDTM"), MENU_MAP_DATUM},
    {FCID("SCCP"), MENU_COURSE_PROJECTION_LINE},    {FCID("SCSN"), MENU_NAVAIDS_ON_BIRDS_EYE_VIEW},
    {FCID("SCDL"), MENU_CHART_DETAIL_LEVEL},        {FCID("SCMB"), MENU_MAP_BORDERS},
    {FCID("SVOS"), MENU_VESSEL_OFFSET},             {FCID("SNGA"), MENU_GRID_ROTATION},
    {FCID("SCSD"), MENU_SHADED_DEPTH},              {FCID("SNOS"), MENU_OFFSET_SPEED},
};

constexpr FOURCHARID s_aSonarNonMenu[] = {FCID("SSWA"), FCID("SDSC"), FCID("SSMD"), FCID("SDSL"), FCID("SSSL"),
                                          FCID("SITM"), FCID("SDSN"), FCID("SSSN"), FCID("SDSS"), FCID("SSSS")};
constexpr FOURCHARID s_aChartNonMenu[] = {FCID("SLAY")};

// Persistent id: "S", the profile's digit (1-3) and two decimal digits.
constexpr FOURCHARID fcidPersistent(int nProfile, int nNumber) {
    const char ac[5] = {'S', static_cast<char>('1' + nProfile), static_cast<char>('0' + nNumber / 10),
                        static_cast<char>('0' + nNumber % 10), '\0'};
    return FCID(ac);
}
static_assert(fcidPersistent(0, 1) == FCID("S101") && fcidPersistent(2, 20) == FCID("S320"));

// ---- State of one kind of profile.

template <typename PROFILE, size_t N>
struct PROFILE_SET {
    PROFILE Default;
    std::array<PROFILE, NUM_PROFILES> Profiles;
    PROFILE *pCurrent;  // NULL until a profile is loaded
    std::span<const FCID_MENU_PRIORITY_PAIR> MenuMap;
    std::span<const FOURCHARID> NonMenu;
    std::array<FOURCHARID, N> aPersist[NUM_PROFILES];  // persistent id of each setting

    // Index of a setting in the profile, or -1.
    int nFind(FOURCHARID fcid) const {
        for (size_t k = 0; k < N; ++k) {
            if (Default.Settings[k].fcid == fcid) return static_cast<int>(k);
        }
        return -1;
    }
    BOOLEAN bStore(FOURCHARID fcid, DB_DATA_TYPE value) {
        const int k = nFind(fcid);
        if (k < 0 || pCurrent == nullptr) return FALSE;
        pCurrent->Settings[k].value = value;
        return TRUE;
    }
    BOOLEAN bSaveMenu(MENU_PRIORITY priority, DB_DATA_TYPE value) {
        for (const FCID_MENU_PRIORITY_PAIR &row : MenuMap) {
            if (row.priority == priority) return bStore(row.fcid, value);
        }
        return FALSE;
    }
    BOOLEAN bSaveNonMenu(FOURCHARID fcid, DB_DATA_TYPE value) {
        for (FOURCHARID id : NonMenu) {
            if (id == fcid) return bStore(fcid, value);
        }
        return FALSE;
    }
    // Copies the stored values of the settings that bWanted picks into the default.
    template <typename PICK>
    void vSetDefault(PICK bWanted) {
        for (size_t k = 0; k < N; ++k) {
            if (!bWanted(k)) continue;
            DB_DATA_TYPE v{};
            if (H_DATABASE_bFetch(Default.Settings[k].fcid, &v, nullptr, nullptr)) Default.Settings[k].value = v;
        }
    }
    constexpr void vReset() {
        for (PROFILE &p : Profiles) p = Default;
    }
    // Writes each value of "to" that differs from the same setting in "from".
    static void vWriteDifferences(const PROFILE &from, const PROFILE &to) {
        for (size_t k = 0; k < N; ++k) {
            if (to.Settings[k].value.RawData64 != from.Settings[k].value.RawData64)
                H_DATABASE_bUpdateValue(to.Settings[k].fcid, to.Settings[k].value, PROFILE_WRITE_PRIORITY);
        }
    }
    BOOLEAN bRestore() {
        if (pCurrent == nullptr) return FALSE;
        vWriteDifferences(Default, *pCurrent);
        return TRUE;
    }
    BOOLEAN bSwitch(U32 u32Select) {
        if (pCurrent == nullptr || u32Select >= NUM_PROFILES) return FALSE;
        PROFILE *pNew = &Profiles[u32Select];
        vWriteDifferences(*pCurrent, *pNew);
        pCurrent = pNew;
        return TRUE;
    }
    BOOLEAN bSavePersistent() const {
        BOOLEAN bAllTaken = TRUE;
        for (int p = 0; p < NUM_PROFILES; ++p) {
            for (size_t k = 0; k < N; ++k) {
                if (H_DATABASE_bUpdateValue(aPersist[p][k], Profiles[p].Settings[k].value, PROFILE_WRITE_PRIORITY))
                    bAllTaken = FALSE;
            }
        }
        return bAllTaken;
    }
    BOOLEAN bLoadPersistent(FOURCHARID fcidCurrent) {
        vReset();
        for (int p = 0; p < NUM_PROFILES; ++p) {
            for (size_t k = 0; k < N; ++k) {
                DB_DATA_TYPE v{};
                if (H_DATABASE_bFetch(aPersist[p][k], &v, nullptr, nullptr)) Profiles[p].Settings[k].value = v;
            }
        }
        U32 u32Current = 0;
        if (!H_DATABASE_bFetchU32(fcidCurrent, &u32Current, nullptr, nullptr) || u32Current >= NUM_PROFILES)
            u32Current = 0;
        pCurrent = &Profiles[u32Current];
        return TRUE;
    }
};

using SONAR_SET = PROFILE_SET<SONAR_PROFILE_TYPE, NUM_SONAR_PROFILE_SETTINGS>;
using CHART_SET = PROFILE_SET<CHART_PROFILE_TYPE, NUM_CHART_PROFILE_SETTINGS>;

constexpr SONAR_SET sMakeSonarSet() {
    SONAR_SET set{};
    for (size_t k = 0; k < s_aSonarSettings.size(); ++k) {
        set.Default.Settings[k].fcid = s_aSonarSettings[k].fcid;
        for (int p = 0; p < NUM_PROFILES; ++p) set.aPersist[p][k] = fcidPersistent(p, s_aSonarSettings[k].u8Number);
    }
    set.vReset();
    set.pCurrent = nullptr;
    set.MenuMap = s_aSonarMenuMap;
    set.NonMenu = s_aSonarNonMenu;
    return set;
}

constexpr CHART_SET sMakeChartSet() {
    CHART_SET set{};
    for (size_t k = 0; k < s_aChartSettings.size(); ++k) {
        set.Default.Settings[k].fcid = s_aChartSettings[k].fcid;
        for (int p = 0; p < NUM_PROFILES; ++p) set.aPersist[p][k] = fcidPersistent(p, static_cast<int>(k) + 1);
    }
    set.vReset();
    set.pCurrent = nullptr;
    set.MenuMap = s_aChartMenuMap;
    set.NonMenu = s_aChartNonMenu;
    return set;
}

// Constant-initialised: the profiles are usable before any code of the unit runs.
constinit std::mutex s_Lock;
constinit SONAR_SET s_Sonar = sMakeSonarSet();
constinit CHART_SET s_Chart = sMakeChartSet();

}  // namespace

BOOLEAN H_PROFILE_bSaveSonarMenuSetting(MENU_PRIORITY priority, DB_DATA_TYPE value) {
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Sonar.bSaveMenu(priority, value);
}

BOOLEAN H_PROFILE_bSaveChartMenuSetting(MENU_PRIORITY priority, DB_DATA_TYPE value) {
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Chart.bSaveMenu(priority, value);
}

BOOLEAN H_PROFILE_bSaveSonarNonMenuSetting(FOURCHARID fcid, DB_DATA_TYPE value) {
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Sonar.bSaveNonMenu(fcid, value);
}

BOOLEAN H_PROFILE_bSaveChartNonMenuSetting(FOURCHARID fcid, DB_DATA_TYPE value) {
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Chart.bSaveNonMenu(fcid, value);
}

void H_PROFILE_vSetSonarDefaultValue(void) {
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Sonar.vSetDefault([](size_t) { return true; });
}

void H_PROFILE_vSetChartDefaultValue(void) {
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Chart.vSetDefault([](size_t k) { return s_aChartSettings[k].group == CG_CHART; });
}

void H_PROFILE_vSetChartLayerDefaultValue(void) {
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Chart.vSetDefault([](size_t k) { return s_aChartSettings[k].group == CG_LAYER; });
}

void H_PROFILE_vSetNavDefaultValue(void) {
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Chart.vSetDefault([](size_t k) { return s_aChartSettings[k].group == CG_NAV; });
}

BOOLEAN H_PROFILE_bResetSonarMenuSetting(void) {
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Sonar.vReset();
    return TRUE;
}

BOOLEAN H_PROFILE_bResetChartMenuSetting(void) {
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Chart.vReset();
    return TRUE;
}

BOOLEAN H_PROFILE_bRestoreSonarMenuSetting(void) {
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Sonar.bRestore();
}

BOOLEAN H_PROFILE_bRestoreChartMenuSetting(void) {
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Chart.bRestore();
}

BOOLEAN H_PROFILE_bUpdateSonarMenuSetting(U32 nSelectProfile) {
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Sonar.bSwitch(nSelectProfile);
}

BOOLEAN H_PROFILE_bUpdateChartMenuSetting(U32 nSelectProfile) {
    BOOLEAN bSwitched;
    {
        std::lock_guard<std::mutex> lock(s_Lock);
        bSwitched = s_Chart.bSwitch(nSelectProfile);
    }
    // Outside the lock: the chart view may itself save "SLAY" into the profile.
    if (bSwitched) T_CHART_LAYER_vSetupDatabaseItems(FALSE);
    return bSwitched;
}

BOOLEAN H_PROFILE_bSaveSonarProfile(void) {
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Sonar.bSavePersistent();
}

BOOLEAN H_PROFILE_bSaveChartProfile(void) {
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Chart.bSavePersistent();
}

BOOLEAN H_PROFILE_bLoadSonarProfile(void) {
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Sonar.bLoadPersistent(FCID("SUPS"));
}

BOOLEAN H_PROFILE_bLoadChartProfile(void) {
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Chart.bLoadPersistent(FCID("SUPC"));
}
