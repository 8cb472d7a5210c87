// The ping task's settings and its reactions to their changes.
#include "sonar/t_n_ping_settings.h"

#include "LSVC/l_clock.h"
#include "LSVC/l_ids.h"
#include "LSVC/l_log.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_mutex.h"
#include "LSVC/l_task.h"
#include "core/h_memory.h"
#include "sonar/s_transducer.h"
#include "sonar/s_txseq.h"
#include "sonar/t_n_ping.h"
#include "sonar/t_n_ping_depth.h"
#include "sonar/u_ping.h"
#include "stubs/stub_04_services.h"

#include <cstring>
#include <ctime>

std::atomic<BOOLEAN> s_bPingMaskChanged{FALSE};
U32 s_u32WaterType = 0;
U32 s_u32DelayAfterLFBeamMS = 0;
BOOLEAN s_bAutoDepthRange = TRUE;
BOOLEAN s_bSelectTvgView = TRUE;
S32 s_s32LocalPingMaskSonarOff = -1;

const std::array<FCID_TRANSLATE_TYPE, FCID_TRANSLATE_ROWS> s_fcidTranslateTable = {{
    {FCID("YSSR"), FCID("SSSR"), 6},  {FCID("YSLD"), FCID("SSLD"), 3},  {FCID("YSSV"), FCID("SSSV"), 1},
    {FCID("YSNF"), FCID("SSNF"), 15}, {FCID("YSNU"), FCID("SSNU"), 15}, {FCID("YSMD"), FCID("SSMD"), 3},
    {FCID("YSWA"), FCID("SSWA"), 7},  {FCID("YTVG"), FCID("STVG"), 1},  {FCID("YSDA"), FCID("SSDA"), 1},
    {FCID("YSFA"), FCID("SSFA"), 1},  {FCID("YSFI"), FCID("SSFI"), 1},  {FCID("YSFS"), FCID("SSFS"), 1},
    {FCID("YUDP"), FCID("SUDP"), 3},  {FCID("YDPO"), FCID("SDPO"), 3},  {FCID("YICE"), FCID("SICE"), 1},
    {FCID("YSSF"), FCID("SSSF"), 6},  {FCID("YJIG"), FCID("SJIG"), 1},  {FCID("YSPS"), FCID("SSPS"), 8},
    {FCID("YMDR"), FCID("MSSD"), 8},  {FCID("YMRR"), FCID("MSSC"), 8},  {FCID("YMSS"), FCID("MSSS"), 8},
    {FCID("YMSC"), FCID("MS01"), 8},  {FCID("YISO"), FCID("MS03"), 8},  {FCID("YISS"), FCID("MS04"), 8},
    {FCID("YISR"), FCID("MS05"), 8},  {FCID("YQSO"), FCID("MS06"), 8},  {FCID("YQSS"), FCID("MS07"), 8},
    {FCID("YQSR"), FCID("MS08"), 8},  {FCID("YSPL"), FCID("MS09"), 8},  {FCID("YBT1"), FCID("MS10"), 8},
    {FCID("YBT2"), FCID("MS11"), 8},  {FCID("YASS"), FCID("MS12"), 8},  {FCID("YHBT"), FCID("MHBT"), 8},
    {FCID("YHM1"), FCID("MHM1"), 8},  {FCID("YMSD"), FCID("SMSD"), 8},  {FCID("YMSM"), FCID("SMSM"), 8},
    {FCID("YMSE"), FCID("MSE1"), 8},  {FCID("YASR"), FCID("SASR"), 8},  {FCID("YADS"), FCID("SADS"), 8},
    {FCID("YBMT"), FCID("MBMT"), 8},  {FCID("YMSO"), FCID("SMSO"), 8},  {FCID("YMHL"), FCID("SMHL"), 8},
    {FCID("YPQA"), FCID("SPQA"), 2},
}};

namespace {

constexpr U32 SONAR_PRIORITY = 2;
constexpr U32 STARTUP_PRIORITY = 14;
constexpr U32 WATER_SALT_DEEP = 1;
constexpr LAYER_ID VIEW_51 = 51;
constexpr U32 PLAYBACK_MODE_STOP_VALUE = 13;
// How long a transducer change waits for the system state to be readable. The state is written
// by start-up before the sonar runs; the wait is bounded so that a missing state can never hold
// the ping task and RES_SONAR_SHARE for good.
constexpr U32 SYSTEM_STATE_WAIT_MS = 2000;

constexpr ARRAY_OF_STRING_PTRS kFQRange = {"FQ Range"};
constexpr ARRAY_OF_STRING_PTRS k360Range = {"360 Range"};
constexpr ARRAY_OF_STRING_PTRS kPingDepth = {"Ping Depth"};
constexpr ARRAY_OF_STRING_PTRS kPingDepthSide = {"/Ping Depth Side"};

int nTask(void) { return static_cast<int>(L_TASK_GetID(pthread_self())); }

struct SONAR_SHARE_LOCK {
    SONAR_SHARE_LOCK() { L_MUTEX_LockWait(RES_SONAR_SHARE); }
    ~SONAR_SHARE_LOCK() { L_MUTEX_Unlock(RES_SONAR_SHARE); }
    SONAR_SHARE_LOCK(const SONAR_SHARE_LOCK &) = delete;
    SONAR_SHARE_LOCK &operator=(const SONAR_SHARE_LOCK &) = delete;
};

BOOLEAN bFetchU32(FOURCHARID id, U32 *pu32) {
    BOOLEAN bValid = FALSE;
    return H_DATABASE_bFetchU32(id, pu32, &bValid, nullptr) && bValid;
}

// A transducer is detected when "ITXD" holds a value other than 0 and -1.
BOOLEAN bTransducerDetected(void) {
    U32 u32Itxd = 0;
    if (!bFetchU32(FCID("ITXD"), &u32Itxd)) return FALSE;
    return u32Itxd != 0 && u32Itxd != 0xFFFFFFFFu;
}

BOOLEAN bSimOrPos(U32 eState) { return eState == STATE_SIMULATION || eState == STATE_POINT_OF_SALE; }

void vDefaultU32(FOURCHARID id, U32 u32Value, U32 u32Priority, DATA_TYPE eType = D_UNKNOWN) {
    H_DATABASE_bUpdateEverythingU32(id, u32Value, u32Priority, eType, nullptr, 0);
}
void vDefaultFloat(FOURCHARID id, float fValue, U32 u32Priority, const char *const *ppcText = nullptr) {
    H_DATABASE_bUpdateEverythingFloat(id, fValue, u32Priority, D_DEPTH, ppcText, 0);
}
void vDefaultBoolean(FOURCHARID id, BOOLEAN bValue, U32 u32Priority) {
    H_DATABASE_bUpdateEverythingBoolean(id, bValue, u32Priority, D_UNKNOWN, nullptr, 0);
}

void vRegister(FOURCHARID id, BOOLEAN bOnUpdate = FALSE) {
    H_DATABASE_bRegisterForDataWithConditions(id, M_PING, TRUE, FALSE, bOnUpdate);
}

void vHandlePlaybackMode(U32 u32Mode) {
    if (u32Mode == s_u32PlaybackMode) return;
    auto *pMsg = static_cast<MSG_NEW_PLAYBACK_STATE *>(H_MEMORY_pvMalloc(sizeof(MSG_NEW_PLAYBACK_STATE)));
    std::memset(pMsg, 0, sizeof *pMsg);
    pMsg->GenericMessage.Cmd = CMD_ID_NEW_PLAYBACK_STATE;
    pMsg->u32PlaybackMode = u32Mode;
    if (L_MBOX_Send(M_PROCESS, &pMsg->GenericMessage.msghdr, MSG_PRIORITY_NORMAL, 0) != lsSUCCESS)
        H_MEMORY_vFree(pMsg);

    const BOOLEAN bReverse = T_N_HISTORY_bReverseScrollForMode(u32Mode, s_bReverseScroll);
    if (bReverse != s_bReverseScroll && u32Mode != PLAYBACK_MODE_END_FILL) s_bNeedSeekPing = TRUE;
    s_bReverseScroll = bReverse;
    s_u32PlaybackMode = u32Mode;
    s_bSystemPinging = bShouldSystemPing();
}

void vHandleSystemState(U32 u32State) {
    SONAR_SHARE_LOCK lock;
    vUpdateSystemState(static_cast<SYSTEM_STATE>(u32State));
    s_bSystemPinging = bShouldSystemPing();
    if (bSimOrPos(u32State)) {
        s_bSystemPinging = bShouldSystemPing();
        U32 u32Id = 0;
        if (bFetchU32(FCID("SSTS"), &u32Id)) s_db_TransducerSelect = u32Id;
        H_DATABASE_bUpdateValueU32(FCID("ITXD"), 1, SONAR_PRIORITY);
        T_N_PING_vSwitchToLocalSonar(SONAR_SOURCE_2D);
        T_N_PING_vSwitchToLocalSonar(SONAR_SOURCE_PQ);
    }
}

void vHandleSonarSwitch(BOOLEAN bOn) {
    s_bSonarEnabled = bOn;
    {
        SONAR_SHARE_LOCK lock;
        const U32 eState = U_PING_eGetSystemState();
        if (eState != 0) {
            if (!bOn) {
                s_s32LocalPingMaskSonarOff = static_cast<S32>(s_u32LocalPingMask);
                H_DATABASE_bUpdateValueU32(FCID("ELPM"), 0, SONAR_PRIORITY);
            } else {
                if (s_s32LocalPingMaskSonarOff != 0) {
                    if (bSimOrPos(eState))
                        log_me("System State SIM or POS DO NOT zero ELPM\n");
                    else if (s_s32LocalPingMaskSonarOff != -1)
                        H_DATABASE_bUpdateValueU32(FCID("ELPM"), static_cast<U32>(s_s32LocalPingMaskSonarOff),
                                                   SONAR_PRIORITY);
                }
                vPerformNullPing();
            }
        }
    }
    T_N_PING_vSetSonarViewEnable();
}

// Keeps the beam and imaging frequency selections within what the transducer offers.
void vCorrectSelectionsForTransducer(U32 u32Id) {
    U32 u32Beam = 0;
    U32 u32Freq = 0;
    if (!bFetchU32(FCID("SSSV"), &u32Beam) || !bFetchU32(FCID("SSSF"), &u32Freq)) return;
    switch (u32Id) {
        case 1:
        case 4:
        case 11:
        case 12:
        case 13:
        case 14:
            if (u32Beam > 4) H_DATABASE_bUpdateValueU32(FCID("SSSV"), 1, SONAR_PRIORITY);
            return;
        case 2:
        case 3:
        case 9:
            if (u32Freq != FCID("SSF4")) H_DATABASE_bUpdateValueU32(FCID("SSSF"), FCID("SSF4"), SONAR_PRIORITY);
            return;
        case 5:
            if (u32Freq != FCID("SSF4") && u32Freq != FCID("SSF3"))
                H_DATABASE_bUpdateValueU32(FCID("SSSF"), FCID("SSF4"), SONAR_PRIORITY);
            return;
        case 10:
        case 15:
        case 17:
        case 18:
            if (u32Freq != FCID("SSF5") && u32Freq != FCID("SSF4"))
                H_DATABASE_bUpdateValueU32(FCID("SSSF"), FCID("SSF4"), SONAR_PRIORITY);
            return;
        default:
            return;
    }
}

void vHandleTransducerChange(void) {
    constexpr FOURCHARID afcidTransducerOfSource[NUMBER_OF_SONAR_SOURCES] = {FCID("YST1"), FCID("YST2"),
                                                                             FCID("YST3"), FCID("YST4")};
    U32 u32NewId = 0;
    {
        SONAR_SHARE_LOCK lock;
        const BOOLEAN bDetected = bTransducerDetected();
        U32 u32Sources = 0;
        if (bDetected) {
            U32 u32Selected = 0;
            bFetchU32(FCID("SSTS"), &u32Selected);
            s_db_TransducerSelect = u32Selected;
            u32Sources = S_TRANSDUCER_u32GetSonarSources(static_cast<U8>(u32Selected > 0xFF ? 0 : u32Selected));
        } else {
            s_db_TransducerSelect = 0;
        }
        u32NewId = s_db_TransducerSelect;
        const U8 u8Id = static_cast<U8>(u32NewId > 0xFF ? 0 : u32NewId);

        U32 eState = 0;
        BOOLEAN bStateKnown = FALSE;
        for (U32 u32Waited = 0; u32Waited <= SYSTEM_STATE_WAIT_MS; ++u32Waited) {
            if (H_DATABASE_bFetchU32(FCID("CCST"), &eState, nullptr, nullptr)) {
                bStateKnown = TRUE;
                break;
            }
            const struct timespec ts{0, 1000000};
            nanosleep(&ts, nullptr);
        }
        if (!bStateKnown) log_me("[%d]: transducer change without a system state\n", nTask());

        if (bSimOrPos(eState)) {
            const U32 u32SimSources = S_TRANSDUCER_u32GetSonarSources(u8Id == 0 ? 15 : u8Id);
            H_DATABASE_bUpdateValueU32(FCID("YST1"), (u32SimSources & 0x1) ? u32NewId : 0, SONAR_PRIORITY);
            H_DATABASE_bUpdateValueU32(FCID("YST2"), (u32SimSources & 0x2) ? u32NewId : 0, SONAR_PRIORITY);
        } else {
            for (U32 i = 0; i < NUMBER_OF_SONAR_SOURCES; ++i) {
                if (U_PING_eGetNetworkClientState(static_cast<U16>(i)) != NETWORK_CLIENT_STATE_LOCAL) continue;
                if (i == SONAR_SOURCE_360) {
                    H_DATABASE_bUpdateValueU32(afcidTransducerOfSource[i], u32NewId, SONAR_PRIORITY);
                    continue;
                }
                const BOOLEAN bHas = (u32Sources & (1u << i)) && bDetected;
                H_DATABASE_bUpdateValueU32(afcidTransducerOfSource[i], bHas ? u32NewId : 0, SONAR_PRIORITY);
                if (bHas && (i == SONAR_SOURCE_PQ || i == SONAR_SOURCE_FQ)) vMenuSideScanFrequency(u32NewId);
            }
        }

        // The elements this unit pings itself: those of the transducer, less the sources shown
        // from a network server.
        BOOLEAN abElement[NUMBER_OF_SONAR_SOURCES];
        for (U32 i = 0; i < NUMBER_OF_SONAR_SOURCES; ++i) abElement[i] = (u32Sources & (1u << i)) ? TRUE : FALSE;
        const U32 u32NetworkMask = s_u32NetworkPingMask;
        if (u32NetworkMask != 0) {
            static const char *const apcName[NUMBER_OF_SONAR_SOURCES] = {"2D", "PQ", "FQ", "360"};
            for (U32 i = 0; i < NUMBER_OF_SONAR_SOURCES; ++i) {
                if ((u32NetworkMask & (1u << i)) || i == SONAR_SOURCE_360) {
                    abElement[i] = FALSE;
                    log_me("[%d]: transducer change - %s element off, source from the network\n", nTask(),
                           apcName[i]);
                }
            }
        }
        if (!bSimOrPos(eState)) {
            U32 u32Own = 0;
            if (bFetchU32(FCID("SMAC"), &u32Own)) {
                for (U32 i = 0; i < NUMBER_OF_SONAR_SOURCES; ++i)
                    if (T_N_PING_u32GetSonarSourceMAC(i) != u32Own) abElement[i] = FALSE;
            }
        }
        T_N_PING_vSetPingBitMask(abElement[0], abElement[1], abElement[2], abElement[3]);
        // The next request must be built for the new transducer and elements: take the new mask
        // now instead of waiting for its notification, and force a fresh request.
        U32 u32Mask = s_u32LocalPingMask;
        for (U32 i = 0; i < NUMBER_OF_SONAR_SOURCES; ++i) {
            if (abElement[i])
                u32Mask |= 1u << i;
            else
                u32Mask &= ~(1u << i);
        }
        s_u32LocalPingMask = u32Mask;
        s_bPingMaskChanged = TRUE;
        s_bLastPingWasNullPing = TRUE;

        T_N_PING_vSendTransducerChange(u32NewId);
    }
    vCorrectSelectionsForTransducer(u32NewId);
}

}  // namespace

float T_N_PING_fSpeedOfSoundForWaterType(U32 u32WaterType) { return u32WaterType == 0 ? 1463.0f : 1500.0f; }

void vRegisterDatabaseItems(BOOLEAN bForceFactoryDefaults) {
    const U32 P = bForceFactoryDefaults ? SONAR_PRIORITY : STARTUP_PRIORITY;

    vDefaultU32(FCID("CSFL"), 83, P);
    vDefaultU32(FCID("CSF2"), 200, P);
    vDefaultU32(FCID("SSW1"), 0, P);
    vDefaultU32(FCID("SSW2"), 0, P);
    vDefaultU32(FCID("SSW3"), 0, P);
    vDefaultBoolean(FCID("SSEN"), TRUE, P);
    vDefaultBoolean(FCID("ISEN"), TRUE, P);
    vDefaultFloat(FCID("SSMD"), 0.0f, P);
    vDefaultFloat(FCID("YSMD"), 0.0f, P);
    vDefaultU32(FCID("SSTC"), 0, P);
    vDefaultU32(FCID("SSTP"), 0, P);
    vDefaultU32(FCID("SUDP"), U_FEET, DB_WEAKEST_PRIORITY, D_UNITS);
    vDefaultFloat(FCID("SSSR"), 10.0f, STARTUP_PRIORITY, kFQRange);
    vDefaultFloat(FCID("SASR"), 10.0f, STARTUP_PRIORITY, k360Range);
    vDefaultU32(FCID("SSF5"), 800, P);
    vDefaultU32(FCID("SSF4"), 455, P);
    vDefaultU32(FCID("SSF3"), 262, P);
    vDefaultU32(FCID("SSSF"), FCID("SSF4"), P);
    vDefaultFloat(FCID("CSPD"), 0.0f, SONAR_PRIORITY, kPingDepth);
    vDefaultFloat(FCID("CSSD"), 0.0f, SONAR_PRIORITY, kPingDepthSide);
    vDefaultFloat(FCID("CFQR"), 0.0f, SONAR_PRIORITY);

    for (FOURCHARID id : {FCID("SSMD"), FCID("SSTC"), FCID("SSTP"), FCID("SUDP"), FCID("SSEN"), FCID("SSCL"),
                          FCID("SSSF"), FCID("CVEW"), FCID("SSSV"), FCID("SSTS"), FCID("SSES"), FCID("SJIG"),
                          FCID("YJIG"), FCID("STVG"), FCID("CCST"), FCID("CSRE"), FCID("CPSP"), FCID("SRPS"),
                          FCID("SLFD")})
        vRegister(id);

    BOOLEAN bValue = FALSE;
    BOOLEAN bValid = FALSE;
    s_bSonarEnabled = (H_DATABASE_bFetchBoolean(FCID("SSEN"), &bValue, &bValid, nullptr) && bValid) ? bValue : TRUE;
    s_bJiggingModeOn = (H_DATABASE_bFetchBoolean(FCID("SJIG"), &bValue, &bValid, nullptr) && bValid) ? bValue : FALSE;

    DB_DATA_TYPE dbRate{};
    dbRate.u32Val = 11;
    H_DATABASE_vReadOrSetDefault(FCID("SRPS"), &dbRate, SONAR_PRIORITY, nullptr);
    s_u32MaxPingsPerSecond = dbRate.u32Val;

    s_bRecordingActive = FALSE;
    s_bNeedSeekPing = FALSE;
    s_bReverseScroll = FALSE;
    {
        SONAR_SHARE_LOCK lock;
        U_PING_vSetPlayback(FALSE);
    }
    s_u32PlaybackMode = PLAYBACK_MODE_STOP_VALUE;
    T_N_PING_vSetSonarViewEnable();

    s_bSelectTvgView = (H_DATABASE_bFetchBoolean(FCID("STVG"), &bValue, &bValid, nullptr) && bValid) ? bValue : TRUE;

    {
        SONAR_SHARE_LOCK lock;
        U32 u32Source = 0;
        T_N_PING_vUpdateSonarSource(bFetchU32(FCID("SN2D"), &u32Source) ? u32Source : 0xFFFFFFFFu, 0);
        T_N_PING_vUpdateSonarSource(bFetchU32(FCID("SNPQ"), &u32Source) ? u32Source : 0xFFFFFFFFu, 1);
        if (bTransducerDetected()) {
            T_N_PING_vSwitchToLocalSonar(SONAR_SOURCE_2D);
            T_N_PING_vSwitchToLocalSonar(SONAR_SOURCE_PQ);
        }
    }

    vRegister(FCID("ECPM"), TRUE);
    vRegister(FCID("ENPM"), TRUE);
    vRegister(FCID("ELPM"), TRUE);
    vRegister(FCID("YSWA"));
    vRegister(FCID("YSLD"));
    U32 u32Delay = s_u32DelayAfterLFBeamMS;
    bFetchU32(FCID("SLFD"), &u32Delay);
    H_DATABASE_bUpdateValueU32(FCID("SLFD"), u32Delay, SONAR_PRIORITY);
    H_DATABASE_bUpdateEverythingU32(FCID("TPNG"), M_PING, SONAR_PRIORITY, D_MAILBOX, nullptr, 0);

    H_DATABASE_vSendMailboxAllRegisteredItems(M_PING);
}

void vHandleNewData(const MESSAGE_NEW_DATA *pMsg) {
    if (pMsg == nullptr) return;
    const FOURCHARID id = pMsg->FourCharId;
    const DB_DATA_TYPE v = pMsg->dbValue;

    if (id == FCID("ENPM")) {
        s_u32NetworkPingMask = v.u32Val;
        log_me("[%d]: ENPM = %u\n", nTask(), v.u32Val);
    } else if (id == FCID("ECPM")) {
        s_u32ClientPingMask = v.u32Val;
        s_bPingMaskChanged = TRUE;
        log_me("[%d]: ECPM = %u\n", nTask(), v.u32Val);
    } else if (id == FCID("ELPM")) {
        s_u32LocalPingMask = v.u32Val;
        s_bPingMaskChanged = TRUE;
        log_me("[%d]: ELPM = %u\n", nTask(), v.u32Val);
    } else if (id == FCID("SSMD")) {
        s_db_MaximumDepthToPing = v.fVal >= 0.6096f ? v.fVal : 0.0f;
    } else if (id == FCID("SSTC")) {
        s_db_u32TransmitCycles = v.u32Val;
    } else if (id == FCID("SSTP")) {
        s_db_u32TransmitPower = v.u32Val;
    } else if (id == FCID("SRPS")) {
        s_u32MaxPingsPerSecond = v.u32Val;
    } else if (id == FCID("SUDP")) {
        s_unitsDepth = v.u32Val;
    } else if (id == FCID("SLFD")) {
        s_u32DelayAfterLFBeamMS = v.u32Val;
    } else if (id == FCID("STVG")) {
        s_bSelectTvgView = v.u32Val ? TRUE : FALSE;
    } else if (id == FCID("YSWA")) {
        s_u32WaterType = v.u32Val & 0xFFFF;
        S_COPROC_vSetSpeedOfSound(T_N_PING_fSpeedOfSoundForWaterType(s_u32WaterType));
        if (s_u32WaterType == WATER_SALT_DEEP) {
            U_PING_vSetDeepWaterMode(TRUE);
            U_PING_vSetDepthKnownCnt(0);
        }
    } else if (id == FCID("YSLD")) {
        s_bAutoDepthRange = T_N_PING_bAutoDepthRange(v.fVal, static_cast<UNIT_TYPE>(s_unitsDepth.load()));
    } else if (id == FCID("CSRE")) {
        const BOOLEAN bOn = v.u32Val ? TRUE : FALSE;
        if (bOn && !s_bRecordingActive) s_TimeStampOfLastPing = static_cast<TICKS>(L_CLOCK_qwGetTimeInTicks());
        s_bRecordingActive = bOn;
    } else if (id == FCID("YJIG")) {
        s_bJiggingModeOn = v.u32Val ? TRUE : FALSE;
        log_me("[%d]: jigging mode %u\n", nTask(), v.u32Val);
    } else if (id == FCID("SSES")) {
        log_me("[%d]: SSES = %u\n", nTask(), v.u32Val);
    } else if (id == FCID("SSSV")) {
        SONAR_SHARE_LOCK lock;
        const BEAM Beam = static_cast<BEAM>(v.u32Val);
        U_PING_vSetBeamSelected(Beam);
        if (s_u32WaterType == WATER_SALT_DEEP && (Beam == 0 || Beam == 4)) {
            U_PING_vSetDeepWaterMode(TRUE);
            U_PING_vSetDepthKnownCnt(0);
        }
    } else if (id == FCID("CVEW")) {
        SONAR_SHARE_LOCK lock;
        const LAYER_ID View = v.s32Val;
        U_PING_vSetCurrentView(View);
        if (s_u32WaterType == WATER_SALT_DEEP && View == VIEW_51 && U_PING_beamGetBeamSelected() == 1) {
            U_PING_vSetDeepWaterMode(TRUE);
            U_PING_vSetDepthKnownCnt(0);
        }
    } else if (id == FCID("CPSP")) {
        vHandlePlaybackMode(v.u32Val);
    } else if (id == FCID("CCST")) {
        vHandleSystemState(v.u32Val);
    } else if (id == FCID("SSEN")) {
        vHandleSonarSwitch(v.u32Val ? TRUE : FALSE);
    } else if (id == FCID("SSTS")) {
        vHandleTransducerChange();
    }
}

U8 u8FetchBandwidth(BEAM Beam) {
    U32 u32Override = 0;
    switch (Beam) {
        case 0: {
            if (bFetchU32(FCID("SSW1"), &u32Override) && u32Override != 0) return static_cast<U8>(u32Override);
            U32 u32LF = 0;
            if (bFetchU32(FCID("CSFL"), &u32LF) && u32LF > 60) return 1;
            float fLower = 0.0f;
            BOOLEAN bValid = FALSE;
            if (!s_bAutoDepthRange && H_DATABASE_bFetchFloat(FCID("CSLD"), &fLower, &bValid, nullptr) && bValid &&
                fLower > 350.0f)
                return 2;
            return 3;
        }
        case 1:
            if (bFetchU32(FCID("SSW2"), &u32Override) && u32Override != 0) return static_cast<U8>(u32Override);
            return s_bSelectTvgView ? 3 : 1;
        case 2:
        case 3:
            if (bFetchU32(FCID("SSW3"), &u32Override) && u32Override != 0) return static_cast<U8>(u32Override);
            switch (s_db_TransducerSelect) {
                case 5:
                case 9:
                case 10:
                case 16:
                    return 2;
                default:
                    return 3;
            }
        default:
            return 3;
    }
}

void T_N_PING_vUpdateLocalDatabaseItems(U32 u32Source) {
    if (u32Source >= NUMBER_OF_SONAR_SOURCES) return;
    for (const FCID_TRANSLATE_TYPE &row : s_fcidTranslateTable) {
        if (!(row.u32SonarSources & (1u << u32Source))) continue;
        DB_DATA_TYPE dbValue{};
        BOOLEAN bValid = FALSE;
        if (H_DATABASE_bFetch(row.fcidSavedSetting, &dbValue, &bValid, nullptr) && bValid) {
            H_DATABASE_bUpdateValue(row.fcidUIControl, dbValue, SONAR_PRIORITY);
        } else if (row.fcidUIControl == FCID("YBMT")) {
            H_DATABASE_bUpdateValueU32(row.fcidUIControl, 255, SONAR_PRIORITY);
            log_me("[%d]: YBMT has no saved value, set to 255\n", nTask());
        } else {
            H_DATABASE_bUpdateValue(row.fcidUIControl, DB_DATA_TYPE{}, SONAR_PRIORITY);
        }
    }
}

BOOLEAN T_N_PING_bHandleTransducerChange(MBOX, GMSG_INFO *pInfo, U32, U32) {
    constexpr FOURCHARID afcidTransducerOfSource[3] = {FCID("YST1"), FCID("YST2"), FCID("YST3")};
    const auto *pChange = pInfo != nullptr ? static_cast<const sonarTransducerChangeType *>(pInfo->pvPayload) : nullptr;
    log_me("[%d]: T_N_PING_bHandleTransducerChange - transducer %u\n", nTask(),
           pChange != nullptr ? pChange->u32TransducerId : 0u);
    if (pChange == nullptr) return TRUE;
    SONAR_SHARE_LOCK lock;
    const U32 u32NetworkMask = s_u32NetworkPingMask;
    if (u32NetworkMask == 0) return TRUE;
    for (U32 i = 0; i < 3; ++i) {
        if (!(u32NetworkMask & (1u << i))) continue;
        GMSG_ADDRESS sServer{};
        U_PING_vGetServerAddress(&sServer, static_cast<U16>(i));
        if (!GMSG_bAddressEqual(&pInfo->sSenderAddress, &sServer)) continue;
        if (U_PING_eGetNetworkClientState(static_cast<U16>(i)) == NETWORK_CLIENT_STATE_REGISTER) {
            log_me("[%d]: T_N_PING_bHandleTransducerChange - source %u connected\n", nTask(), i);
            T_N_PING_vSetConnected(i);
        }
        H_DATABASE_bUpdateValueU32(afcidTransducerOfSource[i], pChange->u32TransducerId, SONAR_PRIORITY);
    }
    return TRUE;
}
