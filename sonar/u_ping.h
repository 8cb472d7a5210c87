// Shared sonar state: the few facts about the sonar that the ping task, the network ping
// receive task, the history task and the network core all read (client state and server of each
// source, system state, playback, deep-water search, beam and view), the lists of network
// clients per source, and the queries on the ping task's three ping masks.
//
// Each value is a single word read and written atomically; compound changes (a state with an
// address, a list with "ECPM") are made under RES_SONAR_SHARE by their callers.
#pragma once
#include "common/pelmor_types.h"
#include "core/h_recselect.h"
#include "stubs/stub_11_services.h"

// Sources of pings and other network services; bit n of every sonar source mask is source n.
typedef enum : U32 {
    SONAR_SOURCE_2D = 0,
    SONAR_SOURCE_PQ = 1,    // Plumbsight; also carries the side-looking beams
    SONAR_SOURCE_FQ = 2,    // Flanksight
    SONAR_SOURCE_360 = 3,
    TEMP_SOURCE = 4,
    GPS_SOURCE = 5,
    STATUS_SOURCE = 6,
    RADAR_SOURCE = 7,
    INVALID_SOURCE = 8
} NET_SOURCE_TYPE;

constexpr U32 NUMBER_OF_SONAR_SOURCES = 4;

typedef enum : U32 {
    NETWORK_CLIENT_STATE_INIT = 1,
    NETWORK_CLIENT_STATE_LOCAL = 2,
    NETWORK_CLIENT_STATE_REGISTER = 3,
    NETWORK_CLIENT_STATE_CONNECTED = 4,
    NETWORK_CLIENT_STATE_DISCONNECTED = 5
} NETWORK_CLIENT_STATE;

typedef S32 LAYER_ID;
constexpr LAYER_ID NO_VIEW_PRIORITY = -2;

typedef struct sonarRegisteredClientNode {
    U32 u32ClientAddress;
    struct sonarRegisteredClientNode *next;
} sonarRegisteredClientNode;

// One list head per sonar source (owned by the ping task; the service-discovery task queries).
extern sonarRegisteredClientNode *sonarSourcesArray[NUMBER_OF_SONAR_SOURCES];

// Out-of-range indexes read as the initial value and are ignored on writes.
NETWORK_CLIENT_STATE U_PING_eGetNetworkClientState(U16 u16Index);
void U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE eState, U16 u16Index);
U32 U_PING_eGetSystemState(void);
void U_PING_vSetSystemState(U32 eState);
BOOLEAN U_PING_bGetPlayback(void);
void U_PING_vSetPlayback(BOOLEAN bPlayback);
BOOLEAN U_PING_bGetDeepWaterMode(void);
void U_PING_vSetDeepWaterMode(BOOLEAN bOn);
U32 U_PING_u32GetDepthKnownCnt(void);
void U_PING_vSetDepthKnownCnt(U32 u32Count);
void U_PING_vIncrementDepthKnownCnt(U32 u32Step);
float U_PING_fGetCurrentDepth(void);
void U_PING_vSetCurrentDepth(float fDepth);
BEAM U_PING_beamGetBeamSelected(void);
void U_PING_vSetBeamSelected(BEAM Beam);
LAYER_ID U_PING_layeridGetCurrentView(void);
void U_PING_vSetCurrentView(LAYER_ID View);
void U_PING_vGetServerAddress(GMSG_ADDRESS *pDest, U16 u16Index);
void U_PING_vSetServerAddress(GMSG_ADDRESS sAddress, U16 u16Index);
void U_PING_vInitServerAddress(void);
S32 U_PING_s32GetServerMonitorHandle(U16 u16Index);
void U_PING_vSetServerMonitorHandle(S32 s32Handle, U16 u16Index);
S32 U_PING_s32GetSonarIndexFromServerMonitorHandle(S32 s32Handle);

// Client lists.
void U_PING_vAddClientNode(sonarRegisteredClientNode **ppHead, U32 u32Address);
void U_PING_vDeleteClientNode(sonarRegisteredClientNode **ppHead, U32 u32Address);
void U_PING_vAllDeleteClientNodes(sonarRegisteredClientNode **ppHead);

// Queries on the ping task's masks and lists.
void T_N_PING_vSetPingBitMask(U32 u32Ping2D, U32 u32PingPQ, U32 u32PingFQ, U32 u32Ping360);
U32 T_N_PING_u32GetSourcesSelectedByLocal(void);
U32 T_N_PING_u32GetSourcesToPingOnLocalTx(void);
BOOLEAN T_N_PING_bActiveClients(void);
BOOLEAN T_N_PING_bCheckActiveClientList(U32 u32Source);
void T_N_PING_vReset2DAdvClients(void);
void T_N_PING_vSetClientLost(BOOLEAN bLost);
BOOLEAN T_N_PING_bGetClientLost(void);
BOOLEAN T_N_PING_bSyncLocalSideScanRange(void);
void T_N_PING_vResetLocalSideScanRangeCondVar(void);
void T_N_PING_vSetLocalSideScanRangeCondVar(void);
void T_N_PING_vClearPingList(BOOLEAN bClear);
void T_N_PING_vSetSideBeamRange(float fRange);
void T_N_PING_vSendString(const char *pcText);
