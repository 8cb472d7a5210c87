// The ping task's settings: the items it creates with their defaults, its reactions to changes
// of them, the bandwidth choice per beam, the table that pairs each shared sonar control with its
// saved setting, and the reaction to a sonar server that reports a new transducer.
//
// All of this runs in the ping task. The working copies it keeps are declared with the task
// (sonar/t_n_ping.h) or below; RES_SONAR_SHARE is taken where the shared sonar state is touched.
#pragma once
#include "common/pelmor_types.h"
#include "core/h_database.h"
#include "core/h_recselect.h"
#include "stubs/stub_11_services.h"

#include <array>
#include <atomic>

// Working copies kept by vHandleNewData besides those of sonar/t_n_ping.h.
extern std::atomic<BOOLEAN> s_bPingMaskChanged;   // "ELPM" or "ECPM" changed: rebuild the ping plan
extern U32 s_u32WaterType;                        // "YSWA": 0 fresh, 1 salt (deep), 2 salt (shallow)
extern U32 s_u32DelayAfterLFBeamMS;               // "SLFD"
extern BOOLEAN s_bAutoDepthRange;                 // "YSLD" means automatic
extern BOOLEAN s_bSelectTvgView;                  // "STVG"
extern S32 s_s32LocalPingMaskSonarOff;            // "ELPM" saved while the sonar is off; -1 none

// Tells the processing task of a new playback mode (CMD_ID_NEW_PLAYBACK_STATE, priority 3).
typedef struct {
    GENERIC_MESSAGE GenericMessage;
    U32 u32PlaybackMode;
} MSG_NEW_PLAYBACK_STATE;

// One shared sonar control: the working id menus and peers change, the saved id that keeps the
// local value, and the sonar sources (bit n source n) it belongs to.
typedef struct {
    FOURCHARID fcidUIControl;
    FOURCHARID fcidSavedSetting;
    U32 u32SonarSources;
} FCID_TRANSLATE_TYPE;

constexpr U32 FCID_TRANSLATE_ROWS = 43;
extern const std::array<FCID_TRANSLATE_TYPE, FCID_TRANSLATE_ROWS> s_fcidTranslateTable;

// Creates the settings with their defaults (priority 2 when bForceFactoryDefaults, else 14, so a
// stored setting wins at start-up and loses on a factory reset), registers the ping task for
// them, restores the saved sonar sources and mails the task every registered item once.
void vRegisterDatabaseItems(BOOLEAN bForceFactoryDefaults);

// Applies one change notification of a registered item.
void vHandleNewData(const MESSAGE_NEW_DATA *pMsg);

// Receiver bandwidth code of a beam: an override's low byte, else 1 to 3 by beam and settings.
U8 u8FetchBandwidth(BEAM Beam);

// Copies the saved settings of a sonar source (0 to 3) into their working controls.
void T_N_PING_vUpdateLocalDatabaseItems(U32 u32Source);

// Handler of the transducer-change message of a sonar server: the payload is a
// sonarTransducerChangeType. Always TRUE.
BOOLEAN T_N_PING_bHandleTransducerChange(MBOX Mailbox, GMSG_INFO *pInfo, U32 u32Param1, U32 u32Param2);

// The speed of sound of a water type (m/s): 1463 fresh, 1500 salt.
float T_N_PING_fSpeedOfSoundForWaterType(U32 u32WaterType);
