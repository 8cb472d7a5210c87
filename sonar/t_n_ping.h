// The ping task (task PINGTASK, entry T_N_PING_vMain, mailbox M_PING, published as "TPNG").
//
// It builds the ping pool, then loops: it waits until a mail has arrived or the pool holds a
// free descriptor, and on a free descriptor performs one ping turn (a down-beam ping, an imaging
// ping, a null ping that keeps the coprocessor cycling, or nothing, by system state). Every
// received channel leaves through the ping data director.
//
// The task state below is the ping task's own; the settings code of the same task
// (vHandleNewData) writes the copies it keeps. Only the ping task's thread writes them, except
// where a comment says otherwise.
#pragma once

#include "common/pelmor_types.h"
#include "core/h_tick.h"

// System states ("CCST").
typedef enum : U32 {
    STATE_STARTUP = 1,
    STATE_BURN_IN = 2,
    STATE_NORMAL_RUN = 3,
    STATE_SIMULATION = 4,
    STATE_PRE_POINT_OF_SALE = 5,
    STATE_POINT_OF_SALE = 6,
    STATE_DIAGNOSTIC = 7,
    STATE_PC_CONNECT = 8,
    STATE_INLINE_TEST = 9,
    STATE_SPECIAL_IN_HOUSE = 10,
    STATE_PLAYBACK = 11,
    STATE_UPDATING_CODE = 12
} SYSTEM_STATE;

// Playback modes ("CPSP") the ping task tells apart.
constexpr U32 PLAYBACK_MODE_BEGIN = 1;
constexpr U32 PLAYBACK_MODE_FORWARD = 8;
constexpr U32 PLAYBACK_MODE_END = 11;
constexpr U32 PLAYBACK_MODE_END_FILL = 12;
constexpr U32 PLAYBACK_MODE_STOP = 13;

// Task state.
extern BOOLEAN s_bSystemPinging;                 // the system state allows pinging
extern BOOLEAN s_bSonarEnabled;                  // "SSEN"
extern BOOLEAN s_bSimulateCoprocessor;           // returns come from the simulator
extern BOOLEAN s_bZeroAllPingDataBeforeSending;  // the director blanks the samples
extern U32 s_db_TransducerSelect;                // "SSTS" (0 without a detected transducer)
extern U32 s_CurrentTransducer;                  // transducer of the last request written
extern U32 s_u32LocalPingMask;                   // "ELPM"
extern U32 s_u32ClientPingMask;                  // "ECPM"
extern U32 s_u32NetworkPingMask;                 // "ENPM"
extern BOOLEAN s_bLastPingWasNullPing;           // forces the next real turn to write a request
extern BOOLEAN s_bRecordingActive;               // "CSRE"
extern U32 s_u32MaxPingsPerSecond;               // "SRPS"; 1..10 cap the rate while recording
extern TICKS s_TimeStampOfLastPing;              // stamp of the recording rate cap
extern U32 s_db_u32TransmitPower;                // "SSTP"; 0 automatic
extern U32 s_db_u32TransmitCycles;               // "SSTC"; 0 automatic
extern BOOLEAN s_bJiggingModeOn;                 // "SJIG"/"YJIG"
extern float s_fNetworkActualDepthToPing;        // the 2D network client's depths
extern float s_fNetworkActualDepthToListen;
extern U32 s_u32PlaybackMode;                    // "CPSP"
extern BOOLEAN s_bReverseScroll;                 // playback scrolls backwards
extern BOOLEAN s_bNeedSeekPing;                  // playback must seek before the next ping

// Task entry; never returns while the task runs.
void T_N_PING_vMain(void);

// Whether the current system state lets the unit ping.
BOOLEAN bShouldSystemPing(void);

// Applies a system state change (nothing when unchanged). Caller holds RES_SONAR_SHARE.
void vUpdateSystemState(SYSTEM_STATE eNewState);

// Recomputes "ISEN" (sonar views enabled, priority 2).
void T_N_PING_vSetSonarViewEnable(void);

// One null turn: takes a descriptor, writes a null request unless one is in force, reads one
// block and ignores it, returns the descriptor.
void vPerformNullPing(void);

// Sample count for a depth in metres at the current speed of sound:
// (floor(d * 2000000 / c) + 13) / 26, at most 55000; 0 for a depth that is not positive.
U16 T_N_PING_u16DepthToSamples(float fDepthMetres);

// Diagnostics: copies the last request written (187 bytes, as sent; all zero before the first)
// into pau8Request when given, and returns the number of requests written so far.
U32 T_N_PING_u32CopyLastRequest(U8 *pau8Request);
