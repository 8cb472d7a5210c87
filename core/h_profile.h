// Setting profiles: three named sets of sonar settings and three of chart settings that the
// user switches between. The profiles live in memory, are persisted as ordinary "S" settings
// (so the settings files keep them), and a switch writes into the data store only the values
// that differ between the old profile and the new one.
//
// Persistent ids: chart profile p (1-3), setting k (0-19): "S" p and the two digits of k + 1
// ("S101" .. "S320"). Sonar profile p: "S" p and the setting's own two-digit number (21-59,
// see h_profile.cpp). The current profiles are "SUPS" (sonar, 0-2) and "SUPC" (chart, 0-2).
//
// Every call may come from any task; the profiles are guarded by one lock of this module.
#pragma once

#include "common/pelmor_types.h"
#include "core/h_database.h"
#include "ui/u_menu_priority.h"

typedef struct {
    FOURCHARID fcid;
    DB_DATA_TYPE value;
} FCID_DB_PAIR;

// The setting that a menu item edits.
typedef struct {
    FOURCHARID fcid;
    MENU_PRIORITY priority;
} FCID_MENU_PRIORITY_PAIR;

constexpr int NUM_PROFILES = 3;
constexpr int NUM_SONAR_PROFILE_SETTINGS = 36;
constexpr int NUM_CHART_PROFILE_SETTINGS = 20;

typedef struct {
    FCID_DB_PAIR Settings[NUM_SONAR_PROFILE_SETTINGS];
} SONAR_PROFILE_TYPE;

typedef struct {
    FCID_DB_PAIR Settings[NUM_CHART_PROFILE_SETTINGS];
} CHART_PROFILE_TYPE;

// Stores the value of the setting that the menu item edits in the current profile. FALSE when
// the item edits no profile setting or no profile is current.
BOOLEAN H_PROFILE_bSaveSonarMenuSetting(MENU_PRIORITY priority, DB_DATA_TYPE value);
BOOLEAN H_PROFILE_bSaveChartMenuSetting(MENU_PRIORITY priority, DB_DATA_TYPE value);

// The same for the settings that no menu item edits: sonar "SSWA", "SDSC", "SSMD", "SDSL",
// "SSSL", "SITM", "SDSN", "SSSN", "SDSS", "SSSS"; chart "SLAY". FALSE for any other id, for an
// id the profile does not hold, or when no profile is current.
BOOLEAN H_PROFILE_bSaveSonarNonMenuSetting(FOURCHARID fcid, DB_DATA_TYPE value);
BOOLEAN H_PROFILE_bSaveChartNonMenuSetting(FOURCHARID fcid, DB_DATA_TYPE value);

// Copy the data store's current values into the default profile: every sonar setting; the
// chart, chart-layer ("SLAY") and navigation subsets of the chart settings. An item not yet
// written keeps its default.
void H_PROFILE_vSetSonarDefaultValue(void);
void H_PROFILE_vSetChartDefaultValue(void);
void H_PROFILE_vSetChartLayerDefaultValue(void);
void H_PROFILE_vSetNavDefaultValue(void);

// Set all three profiles to the default. TRUE.
BOOLEAN H_PROFILE_bResetSonarMenuSetting(void);
BOOLEAN H_PROFILE_bResetChartMenuSetting(void);

// Write into the data store (priority 2) each value of the current profile that differs from
// the default. FALSE when no profile is current.
BOOLEAN H_PROFILE_bRestoreSonarMenuSetting(void);
BOOLEAN H_PROFILE_bRestoreChartMenuSetting(void);

// Switch to profile nSelectProfile (0-2): write into the data store (priority 2) every value of
// the new profile that differs from the current one's, then make the new profile current. The
// chart form then has the chart view rebuild its layer items from "SLAY". FALSE when no profile
// is current or the number is out of range (nothing is written then).
BOOLEAN H_PROFILE_bUpdateSonarMenuSetting(U32 nSelectProfile);
BOOLEAN H_PROFILE_bUpdateChartMenuSetting(U32 nSelectProfile);

// Write the three profiles to their persistent settings (priority 2). TRUE when every write was
// taken.
BOOLEAN H_PROFILE_bSaveSonarProfile(void);
BOOLEAN H_PROFILE_bSaveChartProfile(void);

// Reset the profiles to the default, read the persistent settings that exist into them, and make
// the profile named by "SUPS" / "SUPC" current (profile 0 when the item is missing or out of
// range). TRUE.
BOOLEAN H_PROFILE_bLoadSonarProfile(void);
BOOLEAN H_PROFILE_bLoadChartProfile(void);
