// The tone task (task 18, TONETASK, mailbox 18 M_TONE published as "TTON") owns the buzzer and
// plays tone patterns: key clicks, fish alarms, the start-up beep and the tones of alarms.
//
// Requests: MSG_PLAY_TONE in its mailbox (replaces whatever plays), or plain signals of
// SEMA_KEYCLICK_GOOD, SEMA_KEYCLICK_BAD and SEMA_FISH_ALARM_LARGE/MEDIUM/SMALL (ignored while a
// pattern plays). The sound-control setting "STMD" silences everything or everything but alarms;
// the alarm-tone setting "STON" picks one of three pitches; "CKCK" switches the key clicks.
#pragma once

#include "LSVC/l_task_entries.h"  // T_TONE_vMain, T_SOUND_vMain
#include "common/cmd_id.h"
#include "common/pelmor_types.h"

// One frequency in three pitches (hertz).
typedef struct {
    float fHigh;
    float fNormal;
    float fLow;
} TONE_FREQUENCY;

// A frequency held for ticksToneDuration ms, then ticksSpaceDuration ms of silence.
typedef struct {
    TONE_FREQUENCY sFreq;
    TICKS ticksToneDuration;
    TICKS ticksSpaceDuration;
} TONE_PULSE;

constexpr U32 TONE_MAX_PULSES = 5;

// A tone pattern: the first u32NumPulses pulses, played s32RepeatCount times (-1: without end)
// with ticksSpaceBetweenBurstDuration ms between two repeats.
typedef struct {
    U32 u32NumPulses;
    S32 s32RepeatCount;
    TONE_PULSE tone[TONE_MAX_PULSES];
    TICKS ticksSpaceBetweenBurstDuration;
} TONE_BURST;

// Standard tone ids; any other id selects the caller's custom pattern.
typedef enum : S32 {
    TONE_USE_CUSTOM = 0,
    TONE_TEST = 1,
    TONE_START = 2,
    TONE_KEYCLICK_GOOD = 3,
    TONE_KEYCLICK_BAD = 4,
    TONE_LARGE_FISH = 5,
    TONE_MEDIUM_FISH = 6,
    TONE_SMALL_FISH = 7,
    TONE_GENERAL_ALERT = 8,
    TONE_ALARM_ALERT = 9,
    NUM_STANDARD_TONES = 10,
} TONE_SEQUENCE;

// "STON".
typedef enum : U32 { PITCH_HIGH = 1, PITCH_NORMAL = 2, PITCH_LOW = 3 } TONE_PITCH;

// "STMD".
typedef enum : U32 {
    TONE_MODE_SILENT = 0,       // nothing sounds, alarms included
    TONE_MODE_ALARMS_ONLY = 1,  // alarm tones and fish alarms only
    TONE_MODE_ALL = 2,          // also other requests, key clicks and the start-up beep
} TONE_MODE;

// CMD_ID_PLAY_TONE (49). pCustomTone must stay valid while it plays; a null custom pattern ends
// the pattern playing and plays nothing.
typedef struct {
    GENERIC_MESSAGE header;
    U32 u32Priority;  // not interpreted by the tone task
    TONE_SEQUENCE StandardToneID;
    const TONE_BURST *pCustomTone;
    BOOLEAN bAlarmTone;  // TRUE: still sounds in TONE_MODE_ALARMS_ONLY
} MSG_PLAY_TONE;

// The length of a pattern in ms: the standard pattern of ids 1 to 9, else pCustom (0 when NULL).
// Counts the gap after the last repeat too, which the player does not wait for.
U32 T_TONE_u32CalculateToneLength(TONE_SEQUENCE eTone, const TONE_BURST *pCustom);
