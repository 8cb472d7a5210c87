// Shared sonar state.
#include "sonar/u_ping.h"

#include "LSVC/l_ids.h"
#include "LSVC/l_log.h"
#include "LSVC/l_queue.h"
#include "LSVC/l_task.h"
#include "core/error.h"
#include "core/u_reset.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>

sonarRegisteredClientNode *sonarSourcesArray[NUMBER_OF_SONAR_SOURCES] = {};

namespace {

std::array<std::atomic<U32>, NUMBER_OF_SONAR_SOURCES> s_eNetworkClientState = {
    NETWORK_CLIENT_STATE_INIT, NETWORK_CLIENT_STATE_INIT, NETWORK_CLIENT_STATE_INIT, NETWORK_CLIENT_STATE_INIT};
// Each address is copied as a whole under this lock, so a reader never sees half of one.
std::mutex s_AddressLock;
std::array<GMSG_ADDRESS, NUMBER_OF_SONAR_SOURCES> ServerAddress{};
std::array<std::atomic<S32>, NUMBER_OF_SONAR_SOURCES> s_s32ServerMonitorHandle{};
std::atomic<U32> s_eSystemState{0};
std::atomic<BOOLEAN> s_bPlayback{FALSE};
std::atomic<BOOLEAN> s_bDeepWaterMode{FALSE};
std::atomic<U32> s_u32DepthKnownCnt{0};
std::atomic<float> s_fCurrentDepth{0.0f};
std::atomic<BEAM> s_BeamSelected{1};
std::atomic<LAYER_ID> s_CurrentView{NO_VIEW_PRIORITY};
std::atomic<BOOLEAN> s_LostClient{FALSE};
std::atomic<BOOLEAN> s_bForLocalFQTransducer{FALSE};

// The client lists are changed by the ping task and queried by the service-discovery task
// without RES_SONAR_SHARE; this lock keeps every walk and change whole.
std::recursive_mutex s_ListLock;

int nTask(void) { return static_cast<int>(L_TASK_GetID(pthread_self())); }

}  // namespace

NETWORK_CLIENT_STATE U_PING_eGetNetworkClientState(U16 u16Index) {
    if (u16Index >= NUMBER_OF_SONAR_SOURCES) return NETWORK_CLIENT_STATE_INIT;
    return static_cast<NETWORK_CLIENT_STATE>(s_eNetworkClientState[u16Index].load());
}
void U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE eState, U16 u16Index) {
    if (u16Index < NUMBER_OF_SONAR_SOURCES) s_eNetworkClientState[u16Index].store(eState);
}
U32 U_PING_eGetSystemState(void) { return s_eSystemState.load(); }
void U_PING_vSetSystemState(U32 eState) { s_eSystemState.store(eState); }
BOOLEAN U_PING_bGetPlayback(void) { return s_bPlayback.load(); }
void U_PING_vSetPlayback(BOOLEAN bPlayback) { s_bPlayback.store(bPlayback); }
BOOLEAN U_PING_bGetDeepWaterMode(void) { return s_bDeepWaterMode.load(); }
void U_PING_vSetDeepWaterMode(BOOLEAN bOn) { s_bDeepWaterMode.store(bOn); }
U32 U_PING_u32GetDepthKnownCnt(void) { return s_u32DepthKnownCnt.load(); }
void U_PING_vSetDepthKnownCnt(U32 u32Count) { s_u32DepthKnownCnt.store(u32Count); }
void U_PING_vIncrementDepthKnownCnt(U32 u32Step) { s_u32DepthKnownCnt.fetch_add(u32Step); }
float U_PING_fGetCurrentDepth(void) { return s_fCurrentDepth.load(); }
void U_PING_vSetCurrentDepth(float fDepth) { s_fCurrentDepth.store(fDepth); }
BEAM U_PING_beamGetBeamSelected(void) { return s_BeamSelected.load(); }
void U_PING_vSetBeamSelected(BEAM Beam) { s_BeamSelected.store(Beam); }
LAYER_ID U_PING_layeridGetCurrentView(void) { return s_CurrentView.load(); }
void U_PING_vSetCurrentView(LAYER_ID View) { s_CurrentView.store(View); }

void U_PING_vGetServerAddress(GMSG_ADDRESS *pDest, U16 u16Index) {
    if (pDest == nullptr || u16Index >= NUMBER_OF_SONAR_SOURCES) return;
    std::lock_guard<std::mutex> lock(s_AddressLock);
    *pDest = ServerAddress[u16Index];
}
void U_PING_vSetServerAddress(GMSG_ADDRESS sAddress, U16 u16Index) {
    if (u16Index >= NUMBER_OF_SONAR_SOURCES) return;
    std::lock_guard<std::mutex> lock(s_AddressLock);
    ServerAddress[u16Index] = sAddress;
}
void U_PING_vInitServerAddress(void) {
    std::lock_guard<std::mutex> lock(s_AddressLock);
    ServerAddress.fill(GMSG_ADDRESS{});
}

S32 U_PING_s32GetServerMonitorHandle(U16 u16Index) {
    return u16Index < NUMBER_OF_SONAR_SOURCES ? s_s32ServerMonitorHandle[u16Index].load() : 0;
}
void U_PING_vSetServerMonitorHandle(S32 s32Handle, U16 u16Index) {
    if (u16Index < NUMBER_OF_SONAR_SOURCES) s_s32ServerMonitorHandle[u16Index].store(s32Handle);
}
S32 U_PING_s32GetSonarIndexFromServerMonitorHandle(S32 s32Handle) {
    for (U32 i = 0; i < NUMBER_OF_SONAR_SOURCES; ++i)
        if (s_s32ServerMonitorHandle[i].load() == s32Handle) return static_cast<S32>(i);
    return -1;
}

void U_PING_vAddClientNode(sonarRegisteredClientNode **ppHead, U32 u32Address) {
    auto *pNew = static_cast<sonarRegisteredClientNode *>(std::malloc(sizeof(sonarRegisteredClientNode)));
    if (pNew == nullptr) {
        ERROR_error("./Working/SOURCE/u_ping", __LINE__, "Cannot allocate memory");
        U_RESET_vReset(FALSE, FALSE);
    }
    pNew->u32ClientAddress = u32Address;
    pNew->next = nullptr;
    std::lock_guard<std::recursive_mutex> lock(s_ListLock);
    if (*ppHead == nullptr) {
        *ppHead = pNew;
        return;
    }
    sonarRegisteredClientNode *pLast = nullptr;
    for (sonarRegisteredClientNode *p = *ppHead; p != nullptr; p = p->next) {
        log_me("[%d]: u_ping - (add node) passing %08X\n", nTask(), p->u32ClientAddress);
        if (p->u32ClientAddress == u32Address) {
            log_me("[%d]: u_ping - client at %08X already registered\n", nTask(), u32Address);
            std::free(pNew);
            return;
        }
        pLast = p;
    }
    pLast->next = pNew;
    for (sonarRegisteredClientNode *p = *ppHead; p != nullptr; p = p->next)
        log_me("[%d]: u_ping - (add node) whole list %08X\n", nTask(), p->u32ClientAddress);
}

void U_PING_vDeleteClientNode(sonarRegisteredClientNode **ppHead, U32 u32Address) {
    std::lock_guard<std::recursive_mutex> lock(s_ListLock);
    sonarRegisteredClientNode *pHead = *ppHead;
    if (pHead == nullptr) {
        log_me("[%d]: u_ping - empty list for sonar source, cannot delete address %08X\n", nTask(), u32Address);
        return;
    }
    if (pHead->u32ClientAddress == u32Address) {
        *ppHead = pHead->next;
        if (pHead->next == nullptr)
            log_me("[%d]: u_ping - deleted address %08X (only member in list) for sonar source\n", nTask(),
                   u32Address);
        else
            log_me("[%d]: u_ping - deleted address %08X (first member in list) for sonar source\n", nTask(),
                   u32Address);
        std::free(pHead);
        return;
    }
    for (sonarRegisteredClientNode *pPrev = pHead; pPrev->next != nullptr; pPrev = pPrev->next) {
        sonarRegisteredClientNode *p = pPrev->next;
        if (p->u32ClientAddress == u32Address) {
            pPrev->next = p->next;
            log_me("[%d]: u_ping - deleted address %08X for sonar source\n", nTask(), u32Address);
            std::free(p);
            return;
        }
    }
}

void U_PING_vAllDeleteClientNodes(sonarRegisteredClientNode **ppHead) {
    std::lock_guard<std::recursive_mutex> lock(s_ListLock);
    sonarRegisteredClientNode *p = *ppHead;
    *ppHead = nullptr;
    while (p != nullptr) {
        sonarRegisteredClientNode *pNext = p->next;
        log_me("[%d]: u_ping - deleting address %08X\n", nTask(), p->u32ClientAddress);
        std::free(p);
        p = pNext;
    }
}

BOOLEAN T_N_PING_bActiveClients(void) {
    std::lock_guard<std::recursive_mutex> lock(s_ListLock);
    for (sonarRegisteredClientNode *p : sonarSourcesArray)
        if (p != nullptr) return TRUE;
    return FALSE;
}

BOOLEAN T_N_PING_bCheckActiveClientList(U32 u32Source) {
    if (u32Source >= NUMBER_OF_SONAR_SOURCES) return FALSE;
    std::lock_guard<std::recursive_mutex> lock(s_ListLock);
    return sonarSourcesArray[u32Source] != nullptr;
}

void T_N_PING_vReset2DAdvClients(void) {
    // Called only when both lists are empty; emptying them properly keeps that true otherwise.
    U_PING_vAllDeleteClientNodes(&sonarSourcesArray[SONAR_SOURCE_PQ]);
    U_PING_vAllDeleteClientNodes(&sonarSourcesArray[SONAR_SOURCE_FQ]);
}

void T_N_PING_vSetClientLost(BOOLEAN bLost) { s_LostClient.store(bLost); }
BOOLEAN T_N_PING_bGetClientLost(void) { return s_LostClient.load(); }
BOOLEAN T_N_PING_bSyncLocalSideScanRange(void) { return s_bForLocalFQTransducer.load(); }
void T_N_PING_vResetLocalSideScanRangeCondVar(void) { s_bForLocalFQTransducer.store(FALSE); }
void T_N_PING_vSetLocalSideScanRangeCondVar(void) { s_bForLocalFQTransducer.store(TRUE); }
void T_N_PING_vClearPingList(BOOLEAN) {}
void T_N_PING_vSetSideBeamRange(float) {}

void T_N_PING_vSendString(const char *pcText) {
    if (pcText == nullptr) return;
    for (const char *p = pcText; *p != '\0'; ++p) {
        U8 u8Byte = static_cast<U8>(*p);
        L_QUEUE_PutWait(Q_TRANSMIT_UART1, &u8Byte);
    }
}
