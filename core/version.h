// Software version: what the running software is (version number, build date, processor speed,
// hardware revision) and whether it changed since the settings were last saved. The languages
// are in core/language.h.
#pragma once

#include "common/pelmor_types.h"

constexpr U32 VERSION_MAJOR = 7;
constexpr U32 VERSION_MINOR = 660;
constexpr U32 VERSION_NUMBER = 7660;  // kept in the setting "SFVR"

// Description of the running software; every field is a NUL-terminated text.
typedef struct {
    BYTE version[20];  // "7.660"
    BYTE date[20];     // build date, "May 27 2015"
    BYTE speed[10];    // processor speed, "550Mhz"
    BYTE rev[10];      // hardware revision "CREV" in decimal, "---" when the store has none
} VERSION_INFO;

// Fills the record (reading "CREV" afresh) and returns it. Each thread has a record of its own,
// valid for the life of the thread, so a caller never sees another caller's refill half done.
VERSION_INFO *VERSION_pversion_infoGetCurrentVersion(void);

// Called once, after the settings are loaded. The version changed unless "SFVR" is stored,
// valid and 7660; the navigation store is upgrading to grouped waypoint management unless
// "SFVR", "SAGS" and "SAGE" are all stored and valid and "SAGS" equals "SAGE". On a change,
// writes "SFVR" = 7660 at priority 2 (the next save stores it). Returns the version-changed flag.
BOOLEAN VERSION_bDetectVersionChange(void);

// The two flags of the last VERSION_bDetectVersionChange (FALSE before it).
BOOLEAN VERSION_bIsVersionChanged(void);
BOOLEAN VERSION_bIsUpgradingToGroupedWaypointManagement(void);
