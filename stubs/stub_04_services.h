// Declarations of sonar services whose modules come in a later step; their least stand-ins live
// in stubs/stub_04_*.cpp and go when the real modules arrive (with their own headers).
#pragma once
#include "common/pelmor_types.h"
#include "sonar/s_ping_pool.h"
#include "sonar/u_ping.h"

// Sonar server side: multicasts a ping to the registered clients of its source (at most each
// client's sample limit, written back into the descriptor). FALSE when nothing was sent.
BOOLEAN T_N_PING_bSendToNetworkDestinations(NET_SOURCE_TYPE eNetSourceType, U32 u32ProcessType,
                                            PING_DESCRIPTOR *pDescriptor);
// Sonar server side: tells every registered client of every source about a new transducer.
void T_N_PING_vSendTransducerChange(U32 u32TransducerId);
// Sonar client side: source switching of the ping task.
void T_N_PING_vUpdateSonarSource(U32 u32Id, U32 u32Index);
void T_N_PING_vSwitchToLocalSonar(U32 u32Index);
void T_N_PING_vSetConnected(U32 u32Index);
// Sonar menus by transducer: the side-view frequency menu for a transducer.
void vMenuSideScanFrequency(U32 u32Transducer);
// History playback support: whether a playback mode scrolls backwards.
BOOLEAN T_N_HISTORY_bReverseScrollForMode(U32 u32Mode, BOOLEAN bCurrentReverse);

// The transducer-change message a sonar server sends its clients.
typedef struct {
    U32 u32SupportedBeams;
    U32 u32TransducerId;
} sonarTransducerChangeType;

// Sonar client side: the unit address stored for a sonar source when it was made local.
U32 T_N_PING_u32GetSonarSourceMAC(U32 u32Index);
