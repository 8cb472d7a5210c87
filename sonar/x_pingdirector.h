// The ping data director: the one exit of every filled ping descriptor. It decides whether the
// samples are blanked, whether the ping goes to network clients, and whether it goes to this
// unit's processing task or straight back to the pool.
#pragma once
#include "common/pelmor_types.h"
#include "sonar/s_ping_pool.h"
#include "sonar/u_ping.h"

typedef enum : U32 {
    NETWORK_SONAR_PROCESS = 0,        // an ordinary ping
    NETWORK_SONAR_PROCESS_BLANK = 1,  // scroll one empty column
    NETWORK_SONAR_PROCESS_3D = 2      // three descriptors together
} networkSonarProcessType;

// Hands on pReturn1 (and, for NETWORK_SONAR_PROCESS_3D, pReturn2 and pReturn3; null otherwise).
// eNetSourceType is SONAR_SOURCE_2D or SONAR_SOURCE_PQ ("imaging": beams 2 and 3, except beam 2
// of transducer 15). On return the caller owns none of the descriptors passed.
void X_pingDataDirector(NET_SOURCE_TYPE eNetSourceType, BOOLEAN isRecordPlayback,
                        networkSonarProcessType processType, int blankPing, PING_DESCRIPTOR *pReturn1,
                        PING_DESCRIPTOR *pReturn2, PING_DESCRIPTOR *pReturn3);

// The source a ping of a beam belongs to: beams 2 and 3 are imaging, except beam 2 while the
// selected transducer is 15.
NET_SOURCE_TYPE X_eSourceForBeam(BEAM Beam, U32 u32Transducer);
