// Declarations of services that the ping task calls from modules not built yet; their least
// stand-ins live in stubs/stub_04_ping_services.cpp and go when those modules arrive (with their
// own headers).
#pragma once

#include "common/pelmor_types.h"
#include "sonar/s_ping_pool.h"

// Start-up task: TRUE when the start-up transducer test found a transducer. Stand-in: "ITXD"
// holds a value other than 0 and -1.
BOOLEAN T_STARTUP_bIsSonarTransducerDetected(void);

// History task: the displayed lower range in metres. Stand-in: "YSLD" when valid, else 0.
float T_N_HISTORY_fGetLowerRangeForDisplay(void);
// History task: allows or stops the short-transmit sequence. Stand-in: records the flag.
void T_N_HISTORY_vEnableShortTransmit(BOOLEAN bEnable);

// Sonar simulator: with a descriptor, fills it with a simulated return and returns 0; without one,
// the simulated depth in metres. Stand-in: clears the descriptor's samples; depth 0.
float S_SYNTHSIM_fSynthesizeReturn(PING_DESCRIPTOR *pDescriptor);

// Card task: T_MMC_bOpenPlaybackFile(FALSE, 0) closes the recording being played back
// (stand-in: nothing is open); the clean-up deletes the navigation items that playback wrote.
BOOLEAN T_MMC_bOpenPlaybackFile(BOOLEAN bOpen, U32 u32Mode);
void T_MMC_vCleanupDatabaseAfterPlayback(void);

// Imaging ping routines. Stand-ins: one null ping each.
void vPerformSideScanPing(void);
void vPerformPQPing(void);
