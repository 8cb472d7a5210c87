// The ping data director.
#include "sonar/x_pingdirector.h"

#include "LSVC/l_ids.h"
#include "LSVC/l_log.h"
#include "LSVC/l_mbox.h"
#include "core/h_memory.h"
#include "sonar/t_n_ping.h"
#include "stubs/stub_04_services.h"

#include <cstring>

namespace {

// TRUE when queued; a refused message is freed here and its descriptors stay the caller's.
BOOLEAN bSendToMailbox(MBOX Mailbox, GENERIC_MESSAGE *pMsg) {
    if (L_MBOX_Send(Mailbox, &pMsg->msghdr, MSG_PRIORITY_NORMAL, 0) == lsSUCCESS) return TRUE;
    log_me("X_pingDataDirector: mailbox %d refused command %d\n", static_cast<int>(Mailbox),
           static_cast<int>(pMsg->Cmd));
    H_MEMORY_vFree(pMsg);
    return FALSE;
}

void vBlankSamples(PING_DESCRIPTOR *p) {
    if (p == nullptr || p->pu8RawSonarData == nullptr) return;
    const U32 n = p->u32NumberOfSamples < PING_MAX_SAMPLES ? p->u32NumberOfSamples : PING_MAX_SAMPLES;
    std::memset(p->pu8RawSonarData, 0, n);
}

}  // namespace

NET_SOURCE_TYPE X_eSourceForBeam(BEAM Beam, U32 u32Transducer) {
    if (Beam == 3 || (Beam == 2 && u32Transducer != 15)) return SONAR_SOURCE_PQ;
    return SONAR_SOURCE_2D;
}

void X_pingDataDirector(NET_SOURCE_TYPE eNetSourceType, BOOLEAN isRecordPlayback,
                        networkSonarProcessType processType, int blankPing, PING_DESCRIPTOR *pReturn1,
                        PING_DESCRIPTOR *pReturn2, PING_DESCRIPTOR *pReturn3) {
    if (pReturn1 == nullptr) return;
    const BOOLEAN bTriple = processType == NETWORK_SONAR_PROCESS_3D;
    if (!bTriple) {
        // Only the triple form carries further descriptors.
        pReturn2 = nullptr;
        pReturn3 = nullptr;
    }
    if (pReturn1->Beam == BEAM_NONE) pReturn1->u32TransmitFrequencyHertz = 200000;

    // Each shared word is read once per call.
    const U32 eState = U_PING_eGetSystemState();
    const U32 u32NetworkMask = s_u32NetworkPingMask;

    if (!isRecordPlayback) {
        pReturn1->bIsLocal = FALSE;
        if (s_bZeroAllPingDataBeforeSending) {
            vBlankSamples(pReturn1);
            vBlankSamples(pReturn2);
            vBlankSamples(pReturn3);
        }
        if (s_bSonarEnabled) {
            if (processType == NETWORK_SONAR_PROCESS)
                T_N_PING_bSendToNetworkDestinations(eNetSourceType, processType, pReturn1);
            else if (processType == NETWORK_SONAR_PROCESS_BLANK)
                log_me("T_N_PING_bSendToNetworkDestinations: NETWORK_SONAR_PROCESS_BLANK\n");
            else
                log_me("T_N_PING_bSendToNetworkDestinations: NETWORK_SONAR_PROCESS_3D\n");
        }
    }

    const BOOLEAN bPlaybackState = eState == STATE_PLAYBACK;
    const BOOLEAN bShownFromNetwork =
        !bPlaybackState && U_PING_eGetNetworkClientState(static_cast<U16>(eNetSourceType)) ==
                               NETWORK_CLIENT_STATE_CONNECTED;
    if ((bPlaybackState && !isRecordPlayback) || bShownFromNetwork) {
        S_PING_vReturnDescriptorOrFail(pReturn1);
        if (pReturn2 != nullptr) S_PING_vReturnDescriptorOrFail(pReturn2);
        if (pReturn3 != nullptr) S_PING_vReturnDescriptorOrFail(pReturn3);
        return;
    }

    switch (processType) {
        case NETWORK_SONAR_PROCESS: {
            const BEAM Beam = pReturn1->Beam;
            const BOOLEAN bSimOrPos = eState == STATE_SIMULATION || eState == STATE_POINT_OF_SALE;
            const BOOLEAN bImagingFromNetwork =
                (Beam == 2 || Beam == 3) && (u32NetworkMask & 0x4) && !bSimOrPos && !bPlaybackState;
            const BOOLEAN b2DFromNetwork = (Beam == 0 || Beam == 1) && (u32NetworkMask & 0x1) && !bPlaybackState;
            if (bImagingFromNetwork || b2DFromNetwork) {
                S_PING_vReturnDescriptor(pReturn1);
                return;
            }
            pReturn1->bIsLocal = TRUE;
            auto *pMsg = static_cast<PING_MESSAGE *>(H_MEMORY_pvMalloc(sizeof(PING_MESSAGE)));
            std::memset(pMsg, 0, sizeof *pMsg);
            pMsg->GenericMessage.Cmd = CMD_ID_SONAR_PROCESS_PING;
            pMsg->pReturnDescriptor = pReturn1;
            if (!bSendToMailbox(M_PROCESS, &pMsg->GenericMessage)) S_PING_vReturnDescriptor(pReturn1);
            return;
        }
        case NETWORK_SONAR_PROCESS_BLANK: {
            pReturn1->bIsLocal = TRUE;
            auto *pMsg = static_cast<MSG_BLANK_SCROLL_PING *>(H_MEMORY_pvMalloc(sizeof(MSG_BLANK_SCROLL_PING)));
            std::memset(pMsg, 0, sizeof *pMsg);
            pMsg->GenericMessage.Cmd = CMD_ID_BLANK_SCROLL_PING;
            pMsg->Beam = pReturn1->Beam;
            S_PING_vReturnDescriptor(pReturn1);
            bSendToMailbox(M_PROCESS, &pMsg->GenericMessage);
            return;
        }
        case NETWORK_SONAR_PROCESS_3D:
        default: {
            PING_DESCRIPTOR *ap[3] = {pReturn1, pReturn2, pReturn3};
            for (PING_DESCRIPTOR *p : ap)
                if (p != nullptr) p->bIsLocal = TRUE;
            auto *pMsg = static_cast<TRIPLE_PING_MESSAGE *>(H_MEMORY_pvMalloc(sizeof(TRIPLE_PING_MESSAGE)));
            std::memset(pMsg, 0, sizeof *pMsg);
            pMsg->GenericMessage.Cmd = CMD_ID_SONAR_PROCESS_TRIPLE_PING;
            for (U32 i = 0; i < 3; ++i) pMsg->apReturnDescriptor[i] = ap[i];
            pMsg->bBlankPing = blankPing ? TRUE : FALSE;
            if (!bSendToMailbox(M_3D_PROCESS, &pMsg->GenericMessage))
                for (PING_DESCRIPTOR *p : ap)
                    if (p != nullptr) S_PING_vReturnDescriptor(p);
            return;
        }
    }
}
