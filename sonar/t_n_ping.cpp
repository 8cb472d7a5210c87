// The ping task: drives the sonar coprocessor, one ping turn per free descriptor.
#include "sonar/t_n_ping.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

#include "LSVC/l_ids.h"
#include "LSVC/l_log.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_mutex.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task.h"
#include "LSVC/l_timer.h"
#include "common/cmd_id.h"
#include "core/error.h"
#include "core/h_coproc.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "core/h_tick.h"
#include "core/h_xmitpower.h"
#include "core/u_reset.h"
#include "sonar/s_coproc.h"
#include "sonar/s_demultiplex.h"
#include "sonar/s_ping_pool.h"
#include "sonar/s_txcycles.h"
#include "sonar/s_txseq.h"
#include "sonar/t_n_ping_depth.h"
#include "sonar/t_n_ping_settings.h"
#include "sonar/u_ping.h"
#include "sonar/x_pingdirector.h"
#include "stubs/stub_04_ping_services.h"

// ---- Task state (see the header).
BOOLEAN s_bSystemPinging = FALSE;
BOOLEAN s_bSonarEnabled = TRUE;
BOOLEAN s_bSimulateCoprocessor = FALSE;
BOOLEAN s_bZeroAllPingDataBeforeSending = FALSE;
U32 s_db_TransducerSelect = 0;
U32 s_CurrentTransducer = 0;
U32 s_u32LocalPingMask = 0;
U32 s_u32ClientPingMask = 0;
U32 s_u32NetworkPingMask = 0;
BOOLEAN s_bLastPingWasNullPing = FALSE;
BOOLEAN s_bRecordingActive = FALSE;
U32 s_u32MaxPingsPerSecond = 11;
TICKS s_TimeStampOfLastPing = 0;
U32 s_db_u32TransmitPower = 0;
U32 s_db_u32TransmitCycles = 0;
BOOLEAN s_bJiggingModeOn = FALSE;
float s_fNetworkActualDepthToPing = 0.0f;
float s_fNetworkActualDepthToListen = 0.0f;
U32 s_u32PlaybackMode = PLAYBACK_MODE_STOP;
BOOLEAN s_bReverseScroll = FALSE;
BOOLEAN s_bNeedSeekPing = FALSE;

namespace {

constexpr const char *PING_SOURCE_FILE = "./Working/SOURCE/t_n_ping";
constexpr U8 SECOND_POWER_BYTE = 236;               // accepted by the builders, not used
constexpr float MAX_200KHZ_LISTEN_METRES = 350.0f;  // 200 kHz listens no deeper in dual requests
constexpr float DUAL_FREQUENCY_DEPTH_METRES = 200.0f;
constexpr S32 VIEW_DUAL_BEAM = 51;
constexpr U32 NULL_REQUEST_SAMPLES_OFFSET_0 = TX_SEQUENCE_SAMPLES_OFFSET;
constexpr U32 NULL_REQUEST_SAMPLES_OFFSET_1 = TX_SEQUENCE_BYTES + TX_SEQUENCE_SAMPLES_OFFSET;
constexpr U32 CLIENT_STATE_LOG_PERIOD = 101;

// What the last down-beam request was built from; the initial values force the first request.
struct DOWN_BEAM_REQUEST {
    BEAM SelectedBeam = BEAM_NONE;
    U32 u32PowerSetting = 0xFFFFFFFFu;
    U32 u32CyclesSetting = 0xFFFFFFFFu;
    float fDepthToPing = -1.0f;
    U8 u8Bandwidth200 = 0;
    U8 u8BandwidthLF = 0;
    BOOLEAN bSimulate = FALSE;
    S32 s32View = 1;
    U32 u32Freq200 = 200;
    U32 u32FreqLF = 83;
    U32 u32Transducer = 0xFFFFFFFFu;
    BOOLEAN bClientPresent = FALSE;

    bool operator==(const DOWN_BEAM_REQUEST &) const = default;
};

DOWN_BEAM_REQUEST s_DownBeamRequest;
std::array<U8, TX_NOISE_SAMPLES> s_au8DownBeamNoise{};  // kept between pings (see the extraction)
BOOLEAN s_bShutDown = FALSE;
// The system has been started (CMD_ID_RUN_SYSTEM). Until then every turn is a null turn, even
// when a state change notification has already allowed pinging.
BOOLEAN s_bSystemRunning = FALSE;
BOOLEAN s_bNetworkDestinationRegistered = FALSE;  // no sonar server in this build
TIMER_INFO *s_pTriggerTimer = nullptr;
U32 s_u32PassCount = 0;

[[noreturn]] void vFatal(U32 u32Line, const char *pcText) {
    ERROR_error(PING_SOURCE_FILE, u32Line, pcText);
    U_RESET_vReset(FALSE, FALSE);
}

U32 u32FetchU32(FOURCHARID id, U32 u32Default) {
    U32 u32Value = u32Default;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchU32(id, &u32Value, &bValid, nullptr)) return u32Default;
    return u32Value;
}

BOOLEAN bFetchU32(FOURCHARID id, U32 *pu32Value) {
    BOOLEAN bValid = FALSE;
    return H_DATABASE_bFetchU32(id, pu32Value, &bValid, nullptr);
}

BOOLEAN bSimulationOrPointOfSale(U32 u32State) {
    return (u32State == STATE_SIMULATION || u32State == STATE_POINT_OF_SALE) ? TRUE : FALSE;
}

BOOLEAN bNetworkLinkFound(void) {
    BOOLEAN bFound = FALSE;
    BOOLEAN bValid = FALSE;
    return (H_DATABASE_bFetchBoolean(FCID("SFEF"), &bFound, &bValid, nullptr) && bValid && bFound) ? TRUE : FALSE;
}

// The last request written and the number written, for diagnostics.
std::mutex s_LastRequestLock;
std::array<U8, TX_REQUEST_SIZE> s_au8LastRequest{};
U32 s_u32RequestsWritten = 0;

// Writes the request held in *pTx to the device.
void vWriteRequest(const MULTI_TX *pTx) {
    S_COPROC_vSerializeMultiTx(pTx, gpu8NonCachedDataBlock);
    {
        std::lock_guard<std::mutex> lock(s_LastRequestLock);
        std::memcpy(s_au8LastRequest.data(), gpu8NonCachedDataBlock, TX_REQUEST_SIZE);
        s_u32RequestsWritten++;
    }
    H_COPROC_u32Transfer(gpu8NonCachedDataBlock, TX_REQUEST_SIZE, SEND_TO_COPROC);
}

// Reads one receive block and checks that it is whole: a failed read, a short read, or a block
// shorter than its echoed counts describe is no ping. On success *pSequence holds the echoed
// sequence and *ppu8Samples the first interleaved sample.
BOOLEAN bReadReceiveBlock(TX_SEQUENCE *pSequence, const U8 **ppu8Samples) {
    const U32 u32Result = H_COPROC_u32Transfer(gpu8NonCachedDataBlock, RX_BLOCK_SIZE, RECEIVE_FROM_COPROC);
    if (u32Result == H_COPROC_FAILED || u32Result < RX_BLOCK_SAMPLES_OFFSET) return FALSE;
    TX_SEQUENCE echoed{};
    S_DEMULTIPLEX_bExtractTxSequence(gpu8NonCachedDataBlock, &echoed, ppu8Samples);
    S_COPROC_vCopyAndConvertEndianTxSequence(&echoed, pSequence);
    const U32 u32Noise = std::min<U32>(pSequence->u16NoiseSamples, TX_NOISE_SAMPLES);
    const U32 u32Samples = std::min<U32>(pSequence->u16Samples, PING_MAX_SAMPLES);
    return (u32Result >= RX_BLOCK_SAMPLES_OFFSET + RX_CHANNELS * (u32Noise + u32Samples)) ? TRUE : FALSE;
}

// Fills a descriptor from one channel of the block just read (beam already decided).
void vFillFromChannel(PING_DESCRIPTOR *pDesc, const TX_SEQUENCE &sequence, const TX_PULSE &pulse,
                      const U8 *pu8Samples, U8 u8Channel, U8 u8Transducer) {
    pDesc->u32TransmitFrequencyHertz = static_cast<U32>(pulse.u16TxFreq) * 1000u;
    pDesc->u32SamplePeriodMicroSeconds = PING_SAMPLE_PERIOD_US;
    pDesc->u8TransmitCycles = pulse.u8TxCycles;
    // The descriptor never claims more samples than its buffer holds.
    const U32 u32Samples = std::min<U32>(sequence.u16Samples, PING_MAX_SAMPLES);
    pDesc->u32NumberOfSamples = u32Samples;
    pDesc->u8TransmitPower = 1;
    pDesc->u8Transducer = u8Transducer;
    if (s_bSimulateCoprocessor) {
        S_SYNTHSIM_fSynthesizeReturn(pDesc);
        pDesc->u8NoiseLevel = 0;
        pDesc->u8PeakNoiseLevel = 0;
        return;
    }
    const U32 u32Noise = std::min<U32>(sequence.u16NoiseSamples, TX_NOISE_SAMPLES);
    S_DEMULTIPLEX_vGetExtractRxData(pu8Samples, u8Channel, u32Noise, u32Samples, s_au8DownBeamNoise.data(),
                                    pDesc->pu8RawSonarData);
    U32 u32Sum = 0;
    U8 u8Peak = 0;
    for (U8 u8 : s_au8DownBeamNoise) {
        u32Sum += u8;
        u8Peak = std::max(u8Peak, u8);
    }
    pDesc->u8NoiseLevel = static_cast<U8>(u32Sum / TX_NOISE_SAMPLES);
    pDesc->u8PeakNoiseLevel = u8Peak;
}

void vLogClientStates(void) {
    log_me("t_n_ping - client states %d %d %d %d", static_cast<int>(U_PING_eGetNetworkClientState(0)),
           static_cast<int>(U_PING_eGetNetworkClientState(1)), static_cast<int>(U_PING_eGetNetworkClientState(2)),
           static_cast<int>(U_PING_eGetNetworkClientState(3)));
}

// Step 2 of each pass: real or simulated coprocessor.
void vDecideCoprocessorMode(void) {
    L_MUTEX_LockWait(RES_SONAR_SHARE);
    BOOLEAN bAnyLocal = FALSE;
    for (U16 u16 = 0; u16 < NUMBER_OF_SONAR_SOURCES; u16++) {
        if (U_PING_eGetNetworkClientState(u16) == NETWORK_CLIENT_STATE_LOCAL) bAnyLocal = TRUE;
    }
    const U32 u32State = U_PING_eGetSystemState();
    const BOOLEAN bSimOrPos = bSimulationOrPointOfSale(u32State);
    if ((s_bNetworkDestinationRegistered || bAnyLocal) && s_bSonarEnabled && !bSimOrPos) {
        s_bSimulateCoprocessor = FALSE;
        s_bZeroAllPingDataBeforeSending = FALSE;
        H_COPROC_vSimulate(FALSE);
    } else {
        s_bSimulateCoprocessor = TRUE;
        H_COPROC_vSimulate(TRUE);
        s_bZeroAllPingDataBeforeSending = bSimOrPos ? FALSE : TRUE;
    }
    if (s_u32PassCount % CLIENT_STATE_LOG_PERIOD == 0) vLogClientStates();
    s_u32PassCount++;
    L_MUTEX_Unlock(RES_SONAR_SHARE);
    if (bSimOrPos) H_DATABASE_bUpdateValueBoolean(FCID("ISEN"), TRUE, 2);
}

// Down-beam ping (transducers 1, 4 and 11).
void vPerformDownBeamPing(void) {
    // Everything the request depends on is taken once, so that the request, the comparison and
    // the descriptors agree on the transducer and frequencies of this turn.
    const U32 u32Transducer = s_db_TransducerSelect;
    U8 u8Bandwidth200 = u8FetchBandwidth(1);
    if (u8Bandwidth200 == 0) u8Bandwidth200 = 1;
    U8 u8BandwidthLF = u8FetchBandwidth(0);
    if (u8BandwidthLF == 0) u8BandwidthLF = 2;
    S32 s32View = static_cast<S32>(u32FetchU32(FCID("CVEW"), 1));
    U32 u32Freq200 = u32FetchU32(FCID("CSF2"), 200);
    U32 u32FreqLF = u32FetchU32(FCID("CSFL"), 83);

    PING_DESCRIPTOR *apDesc[2] = {S_PING_pTakeDescriptor(), S_PING_pTakeDescriptor()};
    if ((s_u32LocalPingMask & 1u) == 0 && (s_u32ClientPingMask & 1u) == 0) {
        S_PING_vReturnDescriptor(apDesc[0]);
        S_PING_vReturnDescriptor(apDesc[1]);
        usleep(100 * 1000);
        return;
    }
    for (PING_DESCRIPTOR *pDesc : apDesc) {
        pDesc->u32PingIndex = 0;
        pDesc->bReversePing = FALSE;
    }

    float fDepthToListen = 0.0f;
    float fDepthToPing = 0.0f;
    if ((s_u32LocalPingMask & 1u) == 0 && (s_u32ClientPingMask & 1u) != 0) {
        fDepthToPing = s_fNetworkActualDepthToPing;
        fDepthToListen = s_fNetworkActualDepthToListen;
        if (fDepthToListen < 0.05f && fDepthToListen > -0.05f) {
            fDepthToPing = 10.0f;
            fDepthToListen = 10.0f;
        }
    } else {
        fDepthToPing = fLocalFindDepthToPing(&fDepthToListen);
    }
    if (s_bJiggingModeOn) {
        const float fLower = T_N_HISTORY_fGetLowerRangeForDisplay();
        fDepthToPing = fDepthToListen = (fLower < 10.0f) ? 12.0f : fLower + 2.0f;
        log_me("t_n_ping - jigging depth to ping %d cm", static_cast<int>(fDepthToPing * 100.0f));
    }
    const BOOLEAN bClientPresent = s_bNetworkDestinationRegistered;

    DOWN_BEAM_REQUEST wanted;
    wanted.SelectedBeam = U_PING_beamGetBeamSelected();
    wanted.u32PowerSetting = s_db_u32TransmitPower;
    wanted.u32CyclesSetting = s_db_u32TransmitCycles;
    wanted.fDepthToPing = fDepthToPing;
    wanted.u8Bandwidth200 = u8Bandwidth200;
    wanted.u8BandwidthLF = u8BandwidthLF;
    wanted.bSimulate = s_bSimulateCoprocessor;
    wanted.s32View = s32View;
    wanted.u32Freq200 = u32Freq200;
    wanted.u32FreqLF = u32FreqLF;
    wanted.u32Transducer = u32Transducer;
    wanted.bClientPresent = bClientPresent;

    if (s_bLastPingWasNullPing || !(wanted == s_DownBeamRequest)) {
        s_bLastPingWasNullPing = FALSE;
        const TXPOWER ePower = (s_db_u32TransmitPower == 0) ? H_XMITPOWER_eSelectTransmitPower(fDepthToPing)
                                                             : static_cast<TXPOWER>(s_db_u32TransmitPower);
        U8 u8Cycles200 = static_cast<U8>(s_db_u32TransmitCycles);
        U8 u8CyclesLF = static_cast<U8>(s_db_u32TransmitCycles);
        if (s_db_u32TransmitCycles == 0) {
            u8Cycles200 = S_TXCYCLES_u8CalculateTxCycles(1, fDepthToPing, 0.0f, static_cast<U8>(u32Transducer));
            u8CyclesLF = S_TXCYCLES_u8CalculateTxCycles(0, fDepthToPing, 0.0f, static_cast<U8>(u32Transducer));
        }
        H_DATABASE_bUpdateEverythingFloat(FCID("CSPD"), fDepthToPing, 2, D_DEPTH, nullptr, 0);

        MULTI_TX tx{};
        S_COPROC_vClearMultiTx(&tx);
        if (wanted.SelectedBeam == 0 || wanted.SelectedBeam == 4 || fDepthToPing > DUAL_FREQUENCY_DEPTH_METRES ||
            s32View == VIEW_DUAL_BEAM || bClientPresent) {
            S_COPROC_vBuildTxSequence200kHzParLFAltShortTransmit(
                &tx, u8Cycles200, u8Bandwidth200,
                T_N_PING_u16DepthToSamples(std::min(fDepthToListen, MAX_200KHZ_LISTEN_METRES)),
                static_cast<U16>(u32Freq200), ePower, u8CyclesLF, u8BandwidthLF,
                T_N_PING_u16DepthToSamples(fDepthToListen), static_cast<U16>(u32FreqLF), ePower,
                s_bSimulateCoprocessor, SECOND_POWER_BYTE, FALSE);
        } else {
            S_COPROC_vBuildTxSequenceForSingleDownAltShortTransmit(
                &tx, u8Cycles200, ePower, u8Bandwidth200, T_N_PING_u16DepthToSamples(fDepthToListen),
                static_cast<U16>(u32Freq200), 1, s_bSimulateCoprocessor, SECOND_POWER_BYTE, FALSE);
        }
        vWriteRequest(&tx);
        s_DownBeamRequest = wanted;
        s_CurrentTransducer = u32Transducer;
    }

    S32 s32Lat = 0;
    S32 s32Lon = 0;
    BOOLEAN bLatValid = FALSE;
    BOOLEAN bLonValid = FALSE;
    H_DATABASE_bFetchS32(FCID("ILAT"), &s32Lat, &bLatValid, nullptr);
    H_DATABASE_bFetchS32(FCID("ILON"), &s32Lon, &bLonValid, nullptr);
    const U32 u32Stamp = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    for (PING_DESCRIPTOR *pDesc : apDesc) {
        pDesc->Location.bPositionValid = (bLatValid && bLonValid) ? TRUE : FALSE;
        pDesc->Location.s32LatitudeMM = s32Lat;
        pDesc->Location.s32LongitudeMM = s32Lon;
        pDesc->u32TimeStampMilliSeconds = u32Stamp;
    }

    TX_SEQUENCE sequence{};
    const U8 *pu8Samples = nullptr;
    if (!bReadReceiveBlock(&sequence, &pu8Samples)) {
        S_PING_vReturnDescriptor(apDesc[0]);
        S_PING_vReturnDescriptor(apDesc[1]);
        return;
    }

    for (U8 u8Channel = 0; u8Channel < 2; u8Channel++) {
        PING_DESCRIPTOR *pDesc = apDesc[u8Channel];
        u32Freq200 = u32FetchU32(FCID("CSF2"), 200);
        u32FreqLF = u32FetchU32(FCID("CSFL"), 83);
        const TX_PULSE *pPulse = nullptr;
        pDesc->Beam = BEAM_NONE;
        if (u8Channel == 0) {
            if (sequence.TxPulse[0].u16TxFreq == u32FreqLF) {
                pDesc->Beam = 0;
                pPulse = &sequence.TxPulse[0];
            }
        } else {
            for (U32 p = 0; p < 2 && pPulse == nullptr; p++) {
                if (sequence.TxPulse[p].u16TxFreq == u32Freq200) {
                    pDesc->Beam = 1;
                    pPulse = &sequence.TxPulse[p];
                }
            }
        }
        if (pPulse == nullptr) {
            S_PING_vReturnDescriptor(pDesc);
            continue;
        }
        vFillFromChannel(pDesc, sequence, *pPulse, pu8Samples, u8Channel, static_cast<U8>(u32Transducer));
        X_pingDataDirector(SONAR_SOURCE_2D, FALSE, NETWORK_SONAR_PROCESS, 0, pDesc, nullptr, nullptr);
    }
}

void vRecordingRateCap(void) {
    if (s_bRecordingActive && s_u32MaxPingsPerSecond >= 1 && s_u32MaxPingsPerSecond <= 10) {
        const U32 u32Gap = 1000u / s_u32MaxPingsPerSecond;
        for (;;) {
            const U32 u32Elapsed =
                H_TICK_u32ElapsedTime(s_TimeStampOfLastPing, H_TICK_u32ReadFreeRunningTimerInMilliSeconds());
            if (u32Elapsed >= u32Gap) break;
            usleep((u32Gap - u32Elapsed) * 1000u);
        }
    }
    s_TimeStampOfLastPing = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
}

void vPingTurn(void) {
    if (!s_bSystemRunning || !s_bSystemPinging || !s_bSonarEnabled ||
        (s_u32LocalPingMask == 0 && s_u32ClientPingMask == 0)) {
        vPerformNullPing();
        return;
    }
    const U32 u32State = U_PING_eGetSystemState();
    const BOOLEAN bGoOn = ((u32State == STATE_NORMAL_RUN && T_STARTUP_bIsSonarTransducerDetected()) ||
                           bSimulationOrPointOfSale(u32State))
                              ? TRUE
                              : FALSE;
    if (!bGoOn) {
        if (u32State == STATE_STARTUP && !T_STARTUP_bIsSonarTransducerDetected()) {
            log_me("DO NOT Call vPerformNullPing, DMA channel not ready\n");
        } else {
            vPerformNullPing();
        }
        return;
    }
    switch (s_db_TransducerSelect) {
    case 1:
    case 4:
    case 11:
        vPerformDownBeamPing();
        break;
    case 2:
    case 5:
    case 9:
    case 10:
        vPerformSideScanPing();
        break;
    case 15:
    case 17:
    case 18:
        vPerformPQPing();
        break;
    case 16:
        if (bSimulationOrPointOfSale(u32State)) vPerformSideScanPing();
        break;
    default:
        vPerformNullPing();
        break;
    }
    vRecordingRateCap();
}

void vDeleteAllClientLists(void) {
    for (U32 u32 = 0; u32 < NUMBER_OF_SONAR_SOURCES; u32++) U_PING_vAllDeleteClientNodes(&sonarSourcesArray[u32]);
}

void vRunSystem(void) {
    s_bSystemRunning = TRUE;
    U32 u32State = 0;
    if (bFetchU32(FCID("CCST"), &u32State)) {
        L_MUTEX_LockWait(RES_SONAR_SHARE);
        vUpdateSystemState(static_cast<SYSTEM_STATE>(u32State));
        s_bSystemPinging = bShouldSystemPing();
        L_MUTEX_Unlock(RES_SONAR_SHARE);
        if (s_bSystemPinging) {
            H_COPROC_vInitialize();
            if (gpu8NonCachedDataBlock != nullptr) {
                std::memset(gpu8NonCachedDataBlock, 0, TX_REQUEST_SIZE);
                H_COPROC_u32Transfer(gpu8NonCachedDataBlock, RX_BLOCK_SIZE, RECEIVE_FROM_COPROC);
            }
        }
    }
    H_DATABASE_bRegisterForDataWithConditions(FCID("CCST"), M_PING, TRUE, FALSE, FALSE);
    U32 u32Mode = 0;
    if (bFetchU32(FCID("CPSP"), &u32Mode)) s_u32PlaybackMode = u32Mode;
    H_DATABASE_bRegisterForDataWithConditions(FCID("CPSP"), M_PING, TRUE, FALSE, FALSE);
    BOOLEAN bRecording = FALSE;
    BOOLEAN bValid = FALSE;
    if (H_DATABASE_bFetchBoolean(FCID("CSRE"), &bRecording, &bValid, nullptr)) s_bRecordingActive = bRecording;
    H_DATABASE_bRegisterForDataWithConditions(FCID("CSRE"), M_PING, TRUE, FALSE, FALSE);
}

void vHandleMail(RTXCMSG *pMsg) {
    GENERIC_MESSAGE *pGeneric = reinterpret_cast<GENERIC_MESSAGE *>(pMsg);
    switch (pGeneric->Cmd) {
    case CMD_ID_NEW_DATA:
        if (!s_bShutDown) vHandleNewData(reinterpret_cast<MESSAGE_NEW_DATA *>(pMsg));
        break;
    case CMD_ID_RUN_SYSTEM:
        vRunSystem();
        break;
    case CMD_ID_RESET_POS:
        // Without a network address the client lists and the network masks are cleared first.
        vDeleteAllClientLists();
        H_DATABASE_bUpdateValueU32(FCID("ENPM"), 0, 2);
        H_DATABASE_bUpdateValueU32(FCID("ECPM"), 0, 2);
        vRegisterDatabaseItems(TRUE);
        break;
    case CMD_ID_SHUTDOWN:
        vDeleteAllClientLists();
        s_bShutDown = TRUE;
        break;
    default:
        break;
    }
    H_MEMORY_vDumpMail(pMsg);
}

void vDrainMailbox(void) {
    while (RTXCMSG *pMsg = L_MBOX_Receive(M_PING)) vHandleMail(pMsg);
}

}  // namespace

U32 T_N_PING_u32CopyLastRequest(U8 *pau8Request) {
    std::lock_guard<std::mutex> lock(s_LastRequestLock);
    if (pau8Request != nullptr) std::memcpy(pau8Request, s_au8LastRequest.data(), TX_REQUEST_SIZE);
    return s_u32RequestsWritten;
}

U16 T_N_PING_u16DepthToSamples(float fDepthMetres) {
    if (!(fDepthMetres > 0.0f)) return 0;
    const float fSpeed = S_COPROC_fSpeedOfSound();
    if (!(fSpeed > 0.0f)) return 0;
    const double dTicks = static_cast<double>(fDepthMetres) * 2000000.0 / static_cast<double>(fSpeed);
    if (dTicks >= static_cast<double>(PING_MAX_SAMPLES) * PING_SAMPLE_PERIOD_US) return PING_MAX_SAMPLES;
    const U32 u32Samples = (static_cast<U32>(dTicks) + PING_SAMPLE_PERIOD_US / 2) / PING_SAMPLE_PERIOD_US;
    return static_cast<U16>(std::min<U32>(u32Samples, PING_MAX_SAMPLES));
}

BOOLEAN bShouldSystemPing(void) {
    const U32 u32State = U_PING_eGetSystemState();
    if (u32State == STATE_PLAYBACK) {
        switch (s_u32PlaybackMode) {
        case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 13: case 14: case 15: case 16:
            return FALSE;
        default:
            return TRUE;
        }
    }
    if (bSimulationOrPointOfSale(u32State)) return TRUE;
    if (bNetworkLinkFound()) {
        return (T_STARTUP_bIsSonarTransducerDetected() && u32State != 0 && u32State != STATE_PC_CONNECT) ? TRUE
                                                                                                          : FALSE;
    }
    return (u32State != 0 && u32State != STATE_PC_CONNECT) ? TRUE : FALSE;
}

void T_N_PING_vSetSonarViewEnable(void) {
    const BOOLEAN bPlayback = U_PING_bGetPlayback();
    BOOLEAN bEnabled = s_bSonarEnabled;
    BOOLEAN bValid = FALSE;
    if (H_DATABASE_bFetchBoolean(FCID("SSEN"), &bEnabled, &bValid, nullptr)) s_bSonarEnabled = bEnabled;
    S32 s32Detected = 0;
    BOOLEAN bDetectedValid = FALSE;
    H_DATABASE_bFetchS32(FCID("ITXD"), &s32Detected, &bDetectedValid, nullptr);
    const NETWORK_CLIENT_STATE e0 = U_PING_eGetNetworkClientState(0);
    const NETWORK_CLIENT_STATE e1 = U_PING_eGetNetworkClientState(1);
    BOOLEAN bView = FALSE;
    if (bPlayback) bView = TRUE;
    if (bNetworkLinkFound() && (e0 == NETWORK_CLIENT_STATE_CONNECTED || e1 == NETWORK_CLIENT_STATE_CONNECTED))
        bView = TRUE;
    if (bDetectedValid && s32Detected != 0 && s_bSonarEnabled &&
        (e0 == NETWORK_CLIENT_STATE_LOCAL || e1 == NETWORK_CLIENT_STATE_LOCAL))
        bView = TRUE;
    H_DATABASE_bUpdateValueBoolean(FCID("ISEN"), bView, 2);
}

void vUpdateSystemState(SYSTEM_STATE eNewState) {
    const U32 u32Old = U_PING_eGetSystemState();
    if (u32Old == static_cast<U32>(eNewState)) return;
    if (u32Old == STATE_PLAYBACK) {
        T_MMC_bOpenPlaybackFile(0, 0);
        if (eNewState == STATE_NORMAL_RUN) T_MMC_vCleanupDatabaseAfterPlayback();
    }
    s_bNeedSeekPing = FALSE;
    s_bReverseScroll = FALSE;
    if (bSimulationOrPointOfSale(eNewState)) {
        s_bSimulateCoprocessor = TRUE;
        H_COPROC_vSimulate(TRUE);
        U_PING_vSetPlayback(FALSE);
        T_N_PING_vSetSonarViewEnable();
        H_DATABASE_bUpdateEverythingFloat(FCID("IDE2"), 0.0f, 2, D_DEPTH, nullptr, 0);
        H_DATABASE_bUpdateEverythingFloat(FCID("IDE8"), 0.0f, 2, D_DEPTH, nullptr, 0);
    } else if (eNewState == STATE_PLAYBACK) {
        s_bSimulateCoprocessor = FALSE;
        H_COPROC_vSimulate(FALSE);
        U_PING_vSetPlayback(TRUE);
        T_N_PING_vSetSonarViewEnable();
        H_DATABASE_bUpdateEverythingFloat(FCID("IDE2"), 0.0f, 2, D_DEPTH, nullptr, 0);
        H_DATABASE_bUpdateEverythingFloat(FCID("IDE8"), 0.0f, 2, D_DEPTH, nullptr, 0);
        H_DATABASE_bUpdateValueU32(FCID("CSBP"), 0, 2);
    } else {
        s_bSimulateCoprocessor = FALSE;
        H_COPROC_vSimulate(FALSE);
        U_PING_vSetPlayback(FALSE);
        T_N_PING_vSetSonarViewEnable();
        T_N_HISTORY_vEnableShortTransmit(TRUE);
    }
    U_PING_vSetSystemState(eNewState);
}

void vPerformNullPing(void) {
    PING_DESCRIPTOR *pDesc = S_PING_pTakeDescriptor();
    U8 *pu8Buffer = gpu8NonCachedDataBlock;
    if (pu8Buffer != nullptr) {
        const U16 u16Samples0 = static_cast<U16>(pu8Buffer[NULL_REQUEST_SAMPLES_OFFSET_0] |
                                                 (pu8Buffer[NULL_REQUEST_SAMPLES_OFFSET_0 + 1] << 8));
        const U16 u16Samples1 = static_cast<U16>(pu8Buffer[NULL_REQUEST_SAMPLES_OFFSET_1] |
                                                 (pu8Buffer[NULL_REQUEST_SAMPLES_OFFSET_1 + 1] << 8));
        if (u16Samples0 != 0 || u16Samples1 != 0) {
            MULTI_TX tx{};
            S_COPROC_vClearMultiTx(&tx);
            tx.u8NumberOfSequences = 2;
            for (U32 s = 0; s < 2; s++) {
                tx.MultiSonar[s].u16Samples = 0;
                for (TX_PULSE &pulse : tx.MultiSonar[s].TxPulse) vSetTxPulse(&pulse, 0, 0, TXMODE_NONE, 0, TRUE);
            }
            vWriteRequest(&tx);
        }
        H_COPROC_u32Transfer(pu8Buffer, RX_BLOCK_SIZE, RECEIVE_FROM_COPROC);
    }
    s_bLastPingWasNullPing = TRUE;
    S_PING_vReturnDescriptor(pDesc);
}

void T_N_PING_vMain(void) {
    vRegisterDatabaseItems(FALSE);
    vDeleteAllClientLists();
    for (const FCID_TRANSLATE_TYPE &row : s_fcidTranslateTable) {
        H_DATABASE_bRegisterForDataWithConditions(row.fcidUIControl, M_PING, TRUE, FALSE, FALSE);
        H_DATABASE_bRegisterForDataWithConditions(row.fcidSavedSetting, M_PING, TRUE, FALSE, FALSE);
    }

    S32 s32Detected = 0;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchS32(FCID("ITXD"), &s32Detected, &bValid, nullptr) || s32Detected == -1) s32Detected = 0;
    H_DATABASE_bUpdateValueBoolean(FCID("ISEN"), (s32Detected == 1 && s_bSonarEnabled) ? TRUE : FALSE, 2);

    S_PING_vBuildPool();
    // The device is normally opened by the start-up transducer detection; make sure it is open
    // before the first null ping.
    if (!H_COPROC_bCoprocessorReady() || gpu8NonCachedDataBlock == nullptr) H_COPROC_vInitialize();

    const S32 s32Priority = L_TASK_GetPriority(0);
    if (s32Priority > 5) L_TASK_SetPriority(0, static_cast<PRIORITY>(s32Priority - 5));

    for (;;) {
        U32 u32Mailbox = 0;
        if (bFetchU32(FCID("TSMG"), &u32Mailbox)) break;
        usleep(5 * 1000);
    }
    s_pTriggerTimer = L_TIMER_Allocate();
    if (s_pTriggerTimer == nullptr) vFatal(__LINE__, "No timers available");
    L_TIMER_Start(s_pTriggerTimer, 500, 0, SEMA_TRIGGER_SONAR);

    static constexpr SEMA aWaitList[] = {SEMA_MBOX_PING, SEMA_PING_QNE, 0};
    while (!s_bShutDown) {
        vDecideCoprocessorMode();
        const S32 s32Event = L_SEMA_WaitMultiple(aWaitList);
        if (s32Event == SEMA_MBOX_PING) {
            vDrainMailbox();
        } else if (s32Event == SEMA_PING_QNE) {
            // Changes that have already arrived apply to this turn's request.
            vDrainMailbox();
            if (!s_bShutDown) vPingTurn();
        } else {
            vFatal(__LINE__, "RTXC Fault");
        }
    }
    for (;;) {
        RTXCMSG *pMsg = L_MBOX_ReceiveWait(M_PING);
        if (pMsg != nullptr) H_MEMORY_vDumpMail(pMsg);
    }
}
