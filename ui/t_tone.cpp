#include "ui/t_tone.h"

#include <array>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task.h"
#include "LSVC/l_timer.h"
#include "core/error.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "core/u_reset.h"
#include "ui/h_tone.h"
#include "ui/u_menu.h"
#include "ui/u_menu_priority.h"

namespace {

constexpr U32 P_NORMAL = 2;
constexpr U32 P_DEFAULT_SETTING = 14;

// ---- Standard patterns (high / normal / low Hz).

constexpr TONE_BURST toneTestBurst{3,
                                   2,
                                   {{{2575.0f, 1575.0f, 875.0f}, 100, 0},
                                    {{1650.0f, 650.0f, 250.0f}, 200, 100},
                                    {{3500.0f, 2500.0f, 1500.0f}, 100, 0}},
                                   1000};
constexpr TONE_BURST toneStartBurst{1, 1, {{{1500.0f, 1000.0f, 500.0f}, 50, 0}}, 0};
constexpr TONE_BURST toneKeyClickGood{1, 1, {{{1390.0f, 1010.0f, 800.0f}, 70, 0}}, 0};
constexpr TONE_BURST toneKeyClickBad{2,
                                     1,
                                     {{{1390.0f, 1010.0f, 830.0f}, 70, 0}, {{1330.0f, 990.0f, 800.0f}, 110, 0}},
                                     10};
constexpr TONE_BURST toneLargeFish{1, 4, {{{4200.0f, 2090.0f, 1390.0f}, 40, 20}}, 0};
constexpr TONE_BURST toneSmallFish{1, 2, {{{3670.0f, 1390.0f, 810.0f}, 40, 20}}, 0};
constexpr TONE_BURST toneGeneralAlert{1, 3, {{{4140.0f, 2070.0f, 1380.0f}, 150, 50}}, 0};
constexpr TONE_BURST toneAlarmAlert{1, 1, {{{4140.0f, 2070.0f, 1380.0f}, 150, 50}}, 0};

// ---- Texts.

const char *const s_apcAlarmTone[22] = {"Alarm Tone"};
const char *const s_apcToneModeItem[22] = {"/Tone Mode"};
const char *const s_apcSoundControl[22] = {"Sound Control"};
const char *const s_apcAlarmsTab[22] = {"Alarms"};
const char *const s_apcSetupTab[22] = {"Setup"};
const char *const s_apcHigh[22] = {"High"};
const char *const s_apcMedium[22] = {"Medium"};
const char *const s_apcLow[22] = {"Low"};
const char *const s_apcNoSounds[22] = {"No Sounds"};
const char *const s_apcAlarmsOnly[22] = {"Alarms Only"};
const char *const s_apcAllSounds[22] = {"All Sounds"};
const MENU_TEXT_TABLE s_apPitchChoices[3] = {s_apcHigh, s_apcMedium, s_apcLow};
const U32 s_au32PitchValues[3] = {PITCH_HIGH, PITCH_NORMAL, PITCH_LOW};
const MENU_TEXT_TABLE s_apModeChoices[3] = {s_apcNoSounds, s_apcAlarmsOnly, s_apcAllSounds};
const U32 s_au32ModeValues[3] = {TONE_MODE_SILENT, TONE_MODE_ALARMS_ONLY, TONE_MODE_ALL};

// ---- Task state (tone task only).

const TONE_BURST *s_pCurrentBurst = nullptr;
U32 s_u32PulseSequence = 0;
U32 s_u32BurstSequence = 0;
U32 s_eTonePitch = PITCH_NORMAL;
U32 s_eToneMode = TONE_MODE_ALL;
BOOLEAN s_bKeyclickOn = TRUE;
TIMER_INFO *s_pclkTimer1 = nullptr;

float fFrequency(const TONE_FREQUENCY &freq) {
    if (s_eTonePitch == PITCH_HIGH) return freq.fHigh;
    if (s_eTonePitch == PITCH_LOW) return freq.fLow;
    return freq.fNormal;
}

// The standard pattern of an id from 1 to 9 (6 and 7 share one); NULL for any other id.
const TONE_BURST *pStandardTone(TONE_SEQUENCE eTone) {
    switch (eTone) {
    case TONE_TEST: return &toneTestBurst;
    case TONE_START: return &toneStartBurst;
    case TONE_KEYCLICK_GOOD: return &toneKeyClickGood;
    case TONE_KEYCLICK_BAD: return &toneKeyClickBad;
    case TONE_LARGE_FISH: return &toneLargeFish;
    case TONE_MEDIUM_FISH:
    case TONE_SMALL_FISH: return &toneSmallFish;
    case TONE_GENERAL_ALERT: return &toneGeneralAlert;
    case TONE_ALARM_ALERT: return &toneAlarmAlert;
    default: return nullptr;
    }
}

void vStartTimer(TICKS ticks, SEMA sema) { L_TIMER_Start(s_pclkTimer1, ticks, 0, sema); }

void vStopTimer(void) {
    L_TIMER_Stop(s_pclkTimer1);
    // A signal the stopped timer left behind belongs to the pattern it timed: throw it away so
    // that it cannot cut the next pattern short.
    L_SEMA_WaitTicks(SEMA_TIMER_TONE1, 0);
    L_SEMA_WaitTicks(SEMA_TIMER_TONE2, 0);
}

void vNextStep(void) {
    if (s_pCurrentBurst == nullptr) return;
    if (s_u32PulseSequence >= s_pCurrentBurst->u32NumPulses) {
        s_u32PulseSequence = 0;
        ++s_u32BurstSequence;
        // A negative count repeats without end. A count of 0 plays the burst once: it must not
        // turn into an endless pattern.
        const S32 s32Repeats = s_pCurrentBurst->s32RepeatCount;
        if (s32Repeats < 0 || static_cast<S32>(s_u32BurstSequence) < s32Repeats) {
            vStartTimer(s_pCurrentBurst->ticksSpaceBetweenBurstDuration, SEMA_TIMER_TONE2);
        } else {
            s_pCurrentBurst = nullptr;
        }
        return;
    }
    const TONE_PULSE &pulse = s_pCurrentBurst->tone[s_u32PulseSequence];
    H_TONE_vStartTone(fFrequency(pulse.sFreq));
    vStartTimer(pulse.ticksToneDuration, SEMA_TIMER_TONE1);
}

// Starts a pattern at once, replacing whatever plays; NULL ends the pattern playing.
void vStartPattern(const TONE_BURST *pBurst) {
    vStopTimer();
    if (pBurst != nullptr && (pBurst->u32NumPulses == 0 || pBurst->u32NumPulses > TONE_MAX_PULSES)) pBurst = nullptr;
    if (pBurst == nullptr) H_TONE_vStopTone();
    s_pCurrentBurst = pBurst;
    s_u32PulseSequence = 0;
    s_u32BurstSequence = 0;
    vNextStep();
}

void vEndOfTone(void) {
    H_TONE_vStopTone();
    L_TIMER_Stop(s_pclkTimer1);
    if (s_pCurrentBurst == nullptr) return;
    const TICKS ticksSpace = s_pCurrentBurst->tone[s_u32PulseSequence].ticksSpaceDuration;
    vStartTimer(ticksSpace != 0 ? ticksSpace : 1, SEMA_TIMER_TONE2);
    ++s_u32PulseSequence;
}

void vEndOfSilence(void) {
    L_TIMER_Stop(s_pclkTimer1);
    vNextStep();
}

// A signalled sound: only when nothing plays.
void vSignalled(const TONE_BURST &burst, BOOLEAN bAllowed) {
    if (bAllowed && s_pCurrentBurst == nullptr) vStartPattern(&burst);
}

void vPlayTone(const MSG_PLAY_TONE *pMsg) {
    const TONE_BURST *pBurst = pStandardTone(pMsg->StandardToneID);
    if (pBurst == nullptr) pBurst = pMsg->pCustomTone;
    if (pBurst == nullptr) {
        vStartPattern(nullptr);  // a stop request: never leaves the buzzer on
        return;
    }
    if (s_eToneMode == TONE_MODE_SILENT) return;
    if (!pMsg->bAlarmTone && s_eToneMode != TONE_MODE_ALL) return;
    vStartPattern(pBurst);
}

void vWriteSettingDefaults(U32 u32Priority) {
    H_DATABASE_bUpdateEverythingU32(FCID("STON"), PITCH_NORMAL, u32Priority, D_UNKNOWN, s_apcAlarmTone,
                                    DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCID("STMD"), TONE_MODE_ALL, u32Priority, D_UNKNOWN, s_apcToneModeItem,
                                    DB_NO_TIMEOUT);
}

void vNewData(const MESSAGE_NEW_DATA *pMsg) {
    if (!pMsg->bValid) return;
    const U32 u32Value = pMsg->dbValue.u32Val;
    if (pMsg->FourCharId == FCID("CKCK")) {
        s_bKeyclickOn = u32Value != 0 ? TRUE : FALSE;
    } else if (pMsg->FourCharId == FCID("STMD")) {
        s_eToneMode = u32Value;
    } else if (pMsg->FourCharId == FCID("STON")) {
        if (u32Value >= PITCH_HIGH && u32Value <= PITCH_LOW) {
            if (u32Value != s_eTonePitch) {
                s_eTonePitch = u32Value;
                if (s_eToneMode != TONE_MODE_SILENT) vStartPattern(&toneTestBurst);  // preview
            }
        } else {
            // Corrected and written back; the notice of that write applies it.
            H_DATABASE_bUpdateValueU32(FCID("STON"), u32Value == 0 ? PITCH_HIGH : PITCH_LOW, P_NORMAL);
        }
    }
}

void vDrainMailbox(void) {
    while (RTXCMSG *pMsg = L_MBOX_Receive(M_TONE)) {
        switch (reinterpret_cast<GENERIC_MESSAGE *>(pMsg)->Cmd) {
        case CMD_ID_SHUTDOWN:
            vStartPattern(nullptr);
            break;
        case CMD_ID_NEW_DATA: vNewData(reinterpret_cast<const MESSAGE_NEW_DATA *>(pMsg)); break;
        case CMD_ID_RESET_POS: vWriteSettingDefaults(P_NORMAL); break;
        case CMD_ID_PLAY_TONE: vPlayTone(reinterpret_cast<const MSG_PLAY_TONE *>(pMsg)); break;
        default: break;
        }
        H_MEMORY_vDumpMail(pMsg);
    }
}

}  // namespace

U32 T_TONE_u32CalculateToneLength(TONE_SEQUENCE eTone, const TONE_BURST *pCustom) {
    const TONE_BURST *pBurst = pStandardTone(eTone);
    if (pBurst == nullptr) pBurst = pCustom;
    if (pBurst == nullptr) return 0;
    U32 u32Burst = 0;
    for (U32 i = 0; i < pBurst->u32NumPulses && i < TONE_MAX_PULSES; ++i)
        u32Burst += pBurst->tone[i].ticksToneDuration + pBurst->tone[i].ticksSpaceDuration;
    u32Burst += pBurst->ticksSpaceBetweenBurstDuration;
    return static_cast<U32>(pBurst->s32RepeatCount) * u32Burst;
}

void T_TONE_vMain(void) {
    H_TONE_vInit();

    L_MBOX_DefineSema(M_TONE, SEMA_MBOX_TONE);
    if (H_DATABASE_bUpdateEverythingU32(FCID("TTON"), M_TONE, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT)) {
        ERROR_error(__FILE__, __LINE__, "Somebody else registered the Tone Task Maibox");
        U_RESET_vReset(FALSE, FALSE);
    }

    vWriteSettingDefaults(P_DEFAULT_SETTING);
    U32 u32Value = PITCH_NORMAL;
    if (H_DATABASE_bFetchU32(FCID("STON"), &u32Value, nullptr, nullptr)) s_eTonePitch = u32Value;
    H_DATABASE_bRegisterForDataWithConditions(FCID("STON"), M_TONE, TRUE, FALSE, FALSE);
    if (H_DATABASE_bFetchU32(FCID("STMD"), &u32Value, nullptr, nullptr)) {
        s_eToneMode = u32Value;
    } else {
        s_eToneMode = TONE_MODE_ALL;
        H_DATABASE_bUpdateValueU32(FCID("STMD"), TONE_MODE_ALL, P_NORMAL);
    }
    H_DATABASE_bRegisterForDataWithConditions(FCID("STMD"), M_TONE, TRUE, FALSE, FALSE);

    s_bKeyclickOn = TRUE;
    H_DATABASE_bUpdateValueBoolean(FCID("CKCK"), TRUE, P_NORMAL);
    H_DATABASE_bRegisterForDataWithConditions(FCID("CKCK"), M_TONE, TRUE, FALSE, FALSE);

    U_MENU_bRegisterMainSelectorMenu(s_apcAlarmTone, s_apcAlarmsTab, MENU_TONE_FREQUENCY, FCID("STON"), 3,
                                     s_apPitchChoices, s_au32PitchValues, M_BASIC);
    U_MENU_bRegisterMainSelectorMenu(s_apcSoundControl, s_apcSetupTab, MENU_TONE_MODE, FCID("STMD"), 3,
                                     s_apModeChoices, s_au32ModeValues, M_BASIC);
    s_pclkTimer1 = L_TIMER_Allocate();
    if (s_pclkTimer1 == nullptr) {
        ERROR_error(__FILE__, __LINE__, "Tone task: no timer");
        U_RESET_vReset(FALSE, FALSE);
    }

    if (s_eToneMode == TONE_MODE_ALL) vStartPattern(&toneStartBurst);

    static constexpr std::array<SEMA, 9> s_asWait{SEMA_MBOX_TONE,         SEMA_TIMER_TONE1,      SEMA_TIMER_TONE2,
                                                  SEMA_KEYCLICK_GOOD,     SEMA_KEYCLICK_BAD,     SEMA_FISH_ALARM_LARGE,
                                                  SEMA_FISH_ALARM_MEDIUM, SEMA_FISH_ALARM_SMALL, 0};
    for (;;) {
        const S32 s32Fired = L_SEMA_WaitMultiple(s_asWait.data());
        const BOOLEAN bClicks = s_eToneMode == TONE_MODE_ALL && s_bKeyclickOn;
        const BOOLEAN bAlarms = s_eToneMode != TONE_MODE_SILENT;
        switch (s32Fired) {
        case SEMA_MBOX_TONE: vDrainMailbox(); break;
        case SEMA_TIMER_TONE1: vEndOfTone(); break;
        case SEMA_TIMER_TONE2: vEndOfSilence(); break;
        case SEMA_KEYCLICK_GOOD: vSignalled(toneKeyClickGood, bClicks); break;
        case SEMA_KEYCLICK_BAD: vSignalled(toneKeyClickBad, bClicks); break;
        case SEMA_FISH_ALARM_LARGE: vSignalled(toneLargeFish, bAlarms); break;
        case SEMA_FISH_ALARM_MEDIUM:
        case SEMA_FISH_ALARM_SMALL: vSignalled(toneSmallFish, bAlarms); break;
        default: break;
        }
    }
}

// The sound task is not used in this system: it ends itself at once.
void T_SOUND_vMain(void) { L_TASK_Terminate(0); }
