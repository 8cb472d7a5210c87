// Transmit requests of the sonar coprocessor and the builders that fill them.
#include "sonar/s_txseq.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace {

std::atomic<float> s_fSpeedOfSound{1463.0f};

void vPutU16(U8 *p, U16 v) {
    p[0] = static_cast<U8>(v & 0xFF);
    p[1] = static_cast<U8>(v >> 8);
}

U16 u16GetU16(const U8 *p) { return static_cast<U16>(p[0] | (p[1] << 8)); }

TXMODE eMode(TXMODE eWanted, BOOLEAN bNoTransmit) { return bNoTransmit ? TXMODE_NONE : eWanted; }

void vUnusedPulse(TX_PULSE &p) { p = TX_PULSE{0, 0, TXMODE_NONE, 0, 1}; }

void vPulse(TX_PULSE &p, U16 u16Freq, U8 u8Cycles, TXMODE eTxMode, U8 u8Output, U8 u8Duty) {
    p = TX_PULSE{u16Freq, u8Cycles, static_cast<U8>(eTxMode), u8Output, u8Duty};
}

// Every pulse of a sequence starts unused; the common receive fields are set.
TX_SEQUENCE &rStart(MULTI_TX *pTx, U32 u32Index, U8 ePower0, U8 ePower1, U16 u16Samples, U8 bRxFreq,
                    U8 bBandwidth, U8 bRxEnable) {
    TX_SEQUENCE &s = pTx->MultiSonar[u32Index];
    for (TX_PULSE &p : s.TxPulse) vUnusedPulse(p);
    s.eTxPower0 = ePower0;
    s.eTxPower1 = ePower1;
    s.u8PingRate = 0;
    s.u16Samples = u16Samples;
    s.u16NoiseSamples = TX_NOISE_SAMPLES;
    s.bRxFrequency = bRxFreq;
    s.bBandwidth = bBandwidth;
    s.bRxEnable = bRxEnable;
    return s;
}

U16 u16Larger(U16 a, U16 b) { return a > b ? a : b; }

// Tuning of channel 0 for a low frequency: 3 below 60 kHz (50 kHz), else 1 (83 kHz).
U8 u8LFCode(U16 u16FreqLF) { return u16FreqLF < 60 ? 3 : 1; }

// Bit 2 of the receiver tuning: the imaging channels work in the 455 kHz band.
U8 u8Band455(U16 u16Freq) { return (u16Freq >= 400 && u16Freq <= 699) ? 0x04 : 0x00; }
U8 u8BandImaging(U16 u16Freq) { return u16Freq < 700 ? 0x04 : 0x00; }

// The short 400 kHz pulse appended as the last sequence; its returns are dropped.
void vAppendShortTransmit(MULTI_TX *pTx, U32 u32Index, BOOLEAN bDownVariant) {
    const float c = S_COPROC_fSpeedOfSound();
    const U16 u16Samples = static_cast<U16>((static_cast<U32>(40000000.0f / c) + 13) / 26);
    TX_SEQUENCE &s = bDownVariant ? rStart(pTx, u32Index, TXPOWER_LOW, TXPOWER_LOW, u16Samples, 0x08, 0x0C, 0xF5)
                                  : rStart(pTx, u32Index, TXPOWER_LOW, TXPOWER_LOW, u16Samples, 0x00, 0x03, 0xFD);
    vPulse(s.TxPulse[0], 400, 1, TXMODE_DMA, 1, 1);
}

void vSingleDown(MULTI_TX *pTx, U8 u8Cycles, TXPOWER ePower, U8 u8Bw, U16 u16Samples, U16 u16Freq,
                 U8 u8Receiver, BOOLEAN bNoTransmit) {
    U8 bRx, bBw, bEn;
    if (u8Receiver != 0 && u16Freq >= 151) {
        bRx = 0x08;
        bBw = static_cast<U8>((u8Bw & 3) << 2);
        bEn = 0xF5;
    } else {
        bRx = u16Freq < 60 ? 3 : (u16Freq <= 150 ? 1 : 0);
        bBw = u8Bw & 3;
        bEn = 0xFD;
    }
    TX_SEQUENCE &s = rStart(pTx, 0, ePower, ePower, u16Samples, bRx, bBw, bEn);
    vPulse(s.TxPulse[0], u16Freq, u8Cycles, eMode(TXMODE_TIMER, bNoTransmit), 1, 1);
}

void vParLF(MULTI_TX *pTx, U8 u8Cycles200, U8 u8Bw200, U16 u16Samples200, U16 u16Freq200, TXPOWER ePower200,
            U8 u8CyclesLF, U8 u8BwLF, U16 u16SamplesLF, U16 u16FreqLF, TXPOWER ePowerLF) {
    TX_SEQUENCE &s = rStart(pTx, 0, ePowerLF, ePower200, u16Larger(u16Samples200, u16SamplesLF),
                            u16FreqLF < 60 ? 0x0B : 0x09,
                            static_cast<U8>((u8BwLF & 3) | ((u8Bw200 & 3) << 2)), 0xF5);
    vPulse(s.TxPulse[0], u16FreqLF, u8CyclesLF, TXMODE_TIMER, 1, 1);
    vPulse(s.TxPulse[1], u16Freq200, u8Cycles200, TXMODE_TIMER, 1, 1);
}

void vSeq200(MULTI_TX *pTx, U32 u32Index, U8 u8Cycles, TXPOWER ePower, U8 u8Bw, U16 u16Samples, U16 u16Freq,
             BOOLEAN bNoTransmit) {
    TX_SEQUENCE &s = rStart(pTx, u32Index, ePower, ePower, u16Samples, 0, u8Bw & 3, 0xFD);
    vPulse(s.TxPulse[0], u16Freq, u8Cycles, eMode(TXMODE_TIMER, bNoTransmit), 1, 1);
}

void vSeqLF(MULTI_TX *pTx, U32 u32Index, U8 u8Cycles, TXPOWER ePower, U16 u16Samples, U16 u16Freq,
            BOOLEAN bNoTransmit) {
    const U8 u8Code = u8LFCode(u16Freq);
    TX_SEQUENCE &s = rStart(pTx, u32Index, ePower, ePower, u16Samples, u8Code, u8Code, 0xFD);
    vPulse(s.TxPulse[0], u16Freq, u8Cycles, eMode(TXMODE_TIMER, bNoTransmit), 1, 1);
}

// A down pulse (200 kHz or low frequency) in parallel with the side-looking pulse on both sides.
void vSeqParSide(MULTI_TX *pTx, U32 u32Index, U8 u8Cycles, TXPOWER ePower, U8 u8Bw, U16 u16Samples,
                 U16 u16Freq, U8 u8RxLow, U8 u8CyclesSide, TXPOWER ePowerSide, U8 u8BwSide,
                 U16 u16SamplesSide, U16 u16FreqSide, BOOLEAN bNoTransmit) {
    const U8 bw = static_cast<U8>((u8Bw & 3) | ((u8BwSide & 3) << 2) | ((u8BwSide & 3) << 4));
    TX_SEQUENCE &s = rStart(pTx, u32Index, ePower, ePowerSide, u16Larger(u16Samples, u16SamplesSide),
                            static_cast<U8>(u8RxLow | u8Band455(u16FreqSide)), bw, 0xE9);
    vPulse(s.TxPulse[0], u16FreqSide, u8CyclesSide, eMode(TXMODE_DMA, bNoTransmit), 6, 0);
    vPulse(s.TxPulse[1], u16Freq, u8Cycles, eMode(TXMODE_TIMER, bNoTransmit), 1, 1);
}

void vSeqParPQ(MULTI_TX *pTx, U8 u8Cycles200, TXPOWER ePower200, U8 u8Bw200, U16 u16Samples200, U16 u16Freq200,
               U8 u8CyclesPQ, TXPOWER ePowerPQ, U8 u8BwPQ, U16 u16SamplesPQ, U16 u16FreqPQ, BOOLEAN bNoTransmit) {
    TX_SEQUENCE &s = rStart(pTx, 0, ePower200, ePowerPQ, u16Larger(u16Samples200, u16SamplesPQ),
                            u8BandImaging(u16FreqPQ), static_cast<U8>((u8Bw200 & 3) | ((u8BwPQ & 3) << 4)), 0xED);
    vPulse(s.TxPulse[0], u16FreqPQ, u8CyclesPQ, eMode(TXMODE_DMA, bNoTransmit), 4, 0);
    vPulse(s.TxPulse[1], u16Freq200, u8Cycles200, eMode(TXMODE_TIMER, bNoTransmit), 1, 1);
}

}  // namespace

void S_COPROC_vSetSpeedOfSound(float fMetresPerSecond) {
    if (fMetresPerSecond > 0.0f) s_fSpeedOfSound.store(fMetresPerSecond);
}

float S_COPROC_fSpeedOfSound(void) { return s_fSpeedOfSound.load(); }

void S_COPROC_vClearMultiTx(MULTI_TX *pTx) { *pTx = MULTI_TX{}; }

void S_COPROC_vSerializeTxSequence(const TX_SEQUENCE *pSeq, U8 *pau8Dest) {
    U8 *p = pau8Dest;
    for (const TX_PULSE &pulse : pSeq->TxPulse) {
        vPutU16(p, pulse.u16TxFreq);
        p[2] = pulse.u8TxCycles;
        p[3] = pulse.eTxMode;
        p[4] = pulse.u8TxOutput;
        p[5] = pulse.bDutyCycle;
        p += TX_PULSE_BYTES;
    }
    p[0] = pSeq->eTxPower0;
    p[1] = pSeq->eTxPower1;
    p[2] = pSeq->u8Tx0Level;
    p[3] = pSeq->u8Tx1Level;
    p[4] = pSeq->u8PingRate;
    vPutU16(p + 5, pSeq->u16Samples);
    vPutU16(p + 7, pSeq->u16NoiseSamples);
    p[9] = pSeq->bRxFrequency;
    p[10] = pSeq->bBandwidth;
    p[11] = pSeq->bRxEnable;
    p[12] = pSeq->bTxFail;
}

void S_COPROC_vParseTxSequence(const U8 *pau8Src, TX_SEQUENCE *pSeq) {
    const U8 *p = pau8Src;
    for (TX_PULSE &pulse : pSeq->TxPulse) {
        pulse.u16TxFreq = u16GetU16(p);
        pulse.u8TxCycles = p[2];
        pulse.eTxMode = p[3];
        pulse.u8TxOutput = p[4];
        pulse.bDutyCycle = p[5];
        p += TX_PULSE_BYTES;
    }
    pSeq->eTxPower0 = p[0];
    pSeq->eTxPower1 = p[1];
    pSeq->u8Tx0Level = p[2];
    pSeq->u8Tx1Level = p[3];
    pSeq->u8PingRate = p[4];
    pSeq->u16Samples = u16GetU16(p + 5);
    pSeq->u16NoiseSamples = u16GetU16(p + 7);
    pSeq->bRxFrequency = p[9];
    pSeq->bBandwidth = p[10];
    pSeq->bRxEnable = p[11];
    pSeq->bTxFail = p[12];
}

void S_COPROC_vSerializeMultiTx(const MULTI_TX *pTx, U8 *pau8Dest) {
    for (U32 i = 0; i < MULTI_TX_SEQUENCES; ++i)
        S_COPROC_vSerializeTxSequence(&pTx->MultiSonar[i], pau8Dest + i * TX_SEQUENCE_BYTES);
    pau8Dest[MULTI_TX_SEQUENCES * TX_SEQUENCE_BYTES] = pTx->u8NumberOfSequences;
}

void S_COPROC_vBuildTxSequenceForSingleDownAltShortTransmit(MULTI_TX *pTx, U8 u8Cycles, TXPOWER ePower,
                                                            U8 u8Bandwidth, U16 u16Samples, U16 u16FreqKHz,
                                                            U8 u8Receiver, BOOLEAN bNoTransmit, U8,
                                                            BOOLEAN bShortTransmit) {
    vSingleDown(pTx, u8Cycles, ePower, u8Bandwidth, u16Samples, u16FreqKHz, u8Receiver, bNoTransmit);
    pTx->u8NumberOfSequences = 1;
    if (bShortTransmit) {
        vAppendShortTransmit(pTx, 1, TRUE);
        pTx->u8NumberOfSequences = 2;
    }
}

void S_COPROC_vBuildTxSequenceForSingleDown(MULTI_TX *pTx, U8 u8Cycles, TXPOWER ePower, U8 u8Bandwidth,
                                            U16 u16Samples, U16 u16FreqKHz, U8 u8Receiver,
                                            BOOLEAN bNoTransmit, U8) {
    vSingleDown(pTx, u8Cycles, ePower, u8Bandwidth, u16Samples, u16FreqKHz, u8Receiver, bNoTransmit);
    pTx->u8NumberOfSequences = 1;
}

void S_COPROC_vBuildTxSequence200kHzParLFAltShortTransmit(
    MULTI_TX *pTx, U8 u8Cycles200, U8 u8Bw200, U16 u16Samples200, U16 u16Freq200, TXPOWER ePower200,
    U8 u8CyclesLF, U8 u8BwLF, U16 u16SamplesLF, U16 u16FreqLF, TXPOWER ePowerLF, BOOLEAN, U8,
    BOOLEAN bShortTransmit) {
    vParLF(pTx, u8Cycles200, u8Bw200, u16Samples200, u16Freq200, ePower200, u8CyclesLF, u8BwLF, u16SamplesLF,
           u16FreqLF, ePowerLF);
    pTx->u8NumberOfSequences = 1;
    if (bShortTransmit) {
        vAppendShortTransmit(pTx, 1, TRUE);
        pTx->u8NumberOfSequences = 2;
    }
}

void S_COPROC_vBuildTxSequence200kHzParLF(MULTI_TX *pTx, U8 u8Cycles200, U8 u8Bw200, U16 u16Samples200,
                                          U16 u16Freq200, TXPOWER ePower200, U8 u8CyclesLF, U8 u8BwLF,
                                          U16 u16SamplesLF, U16 u16FreqLF, TXPOWER ePowerLF, BOOLEAN, U8) {
    vParLF(pTx, u8Cycles200, u8Bw200, u16Samples200, u16Freq200, ePower200, u8CyclesLF, u8BwLF, u16SamplesLF,
           u16FreqLF, ePowerLF);
    pTx->u8NumberOfSequences = 1;
}

void S_COPROC_vBuildTxSequenceForShortTransmit(MULTI_TX *pTx, U8 u8Cycles, TXPOWER ePower, U8 u8Bandwidth,
                                               U16 u16Samples, U16 u16FreqKHz) {
    TX_SEQUENCE &s = rStart(pTx, 0, ePower, ePower, u16Samples, 0, u8Bandwidth & 3, 0xFD);
    vPulse(s.TxPulse[0], u16FreqKHz, u8Cycles, TXMODE_DMA, 1, 1);
    pTx->u8NumberOfSequences = 1;
}

void S_COPROC_vBuildTxSequence200kHz(MULTI_TX *pTx, U8 u8Cycles, TXPOWER ePower, U8 u8Bandwidth,
                                     U16 u16Samples, U16 u16FreqKHz, BOOLEAN bNoTransmit) {
    vSeq200(pTx, 0, u8Cycles, ePower, u8Bandwidth, u16Samples, u16FreqKHz, bNoTransmit);
    pTx->u8NumberOfSequences = 1;
}

void S_COPROC_vBuildTxSequence200kHzAltShortTransmit(MULTI_TX *pTx, U8 u8Cycles, TXPOWER ePower,
                                                     U8 u8Bandwidth, U16 u16Samples, U16 u16FreqKHz,
                                                     BOOLEAN bNoTransmit, BOOLEAN bShortTransmit) {
    vSeq200(pTx, 0, u8Cycles, ePower, u8Bandwidth, u16Samples, u16FreqKHz, bNoTransmit);
    pTx->u8NumberOfSequences = 1;
    if (bShortTransmit) {
        vAppendShortTransmit(pTx, 1, FALSE);
        pTx->u8NumberOfSequences = 2;
    }
}

void S_COPROC_vBuildTxSequence200kHzAltLFAltShortTx(MULTI_TX *pTx, U8 u8Cycles200, TXPOWER ePower200,
                                                    U8 u8Bw200, U16 u16Samples200, U16 u16Freq200,
                                                    U8 u8CyclesLF, TXPOWER ePowerLF, U8, U16 u16SamplesLF,
                                                    U16 u16FreqLF, BOOLEAN bNoTransmit, BOOLEAN bShortTransmit) {
    vSeq200(pTx, 0, u8Cycles200, ePower200, u8Bw200, u16Samples200, u16Freq200, bNoTransmit);
    vSeqLF(pTx, 1, u8CyclesLF, ePowerLF, u16SamplesLF, u16FreqLF, bNoTransmit);
    pTx->u8NumberOfSequences = 2;
    if (bShortTransmit) {
        vAppendShortTransmit(pTx, 2, FALSE);
        pTx->u8NumberOfSequences = 3;
    }
}

void S_COPROC_vBuildTxSequence200kHzAltLFAltShortTransmit(
    MULTI_TX *pTx, U8 u8Cycles200, TXPOWER ePower200, U8 u8Bw200, U16 u16Samples200, U16 u16Freq200,
    U8 u8CyclesLF, TXPOWER ePowerLF, U8, U16 u16SamplesLF, U16 u16FreqLF, BOOLEAN bNoTransmit, U8,
    BOOLEAN bShortTransmit) {
    vSeqLF(pTx, 0, u8CyclesLF, ePowerLF, u16SamplesLF, u16FreqLF, bNoTransmit);
    vSeq200(pTx, 1, u8Cycles200, ePower200, u8Bw200, u16Samples200, u16Freq200, bNoTransmit);
    pTx->u8NumberOfSequences = 2;
    if (bShortTransmit) {
        vAppendShortTransmit(pTx, 2, FALSE);
        pTx->u8NumberOfSequences = 3;
    }
}

void S_COPROC_vBuildTxSequence200kHzParHighFrequencyAltShortTransmit(
    MULTI_TX *pTx, U8 u8Cycles200, TXPOWER ePower200, U8 u8Bw200, U16 u16Samples200, U16 u16Freq200,
    U8 u8CyclesSide, TXPOWER ePowerSide, U8 u8BwSide, U16 u16SamplesSide, U16 u16FreqSide,
    BOOLEAN bNoTransmit, BOOLEAN bShortTransmit) {
    S_COPROC_vBuildTxSequence200kHzParHighFrequency(pTx, u8Cycles200, ePower200, u8Bw200, u16Samples200,
                                                    u16Freq200, u8CyclesSide, ePowerSide, u8BwSide,
                                                    u16SamplesSide, u16FreqSide, bNoTransmit);
    if (bShortTransmit) {
        vAppendShortTransmit(pTx, 1, FALSE);
        pTx->u8NumberOfSequences = 2;
    }
}

void S_COPROC_vBuildTxSequence200kHzParHighFrequency(MULTI_TX *pTx, U8 u8Cycles200, TXPOWER ePower200,
                                                     U8 u8Bw200, U16 u16Samples200, U16 u16Freq200,
                                                     U8 u8CyclesSide, TXPOWER ePowerSide, U8 u8BwSide,
                                                     U16 u16SamplesSide, U16 u16FreqSide, BOOLEAN bNoTransmit) {
    vSeqParSide(pTx, 0, u8Cycles200, ePower200, u8Bw200, u16Samples200, u16Freq200, 0, u8CyclesSide, ePowerSide,
                u8BwSide, u16SamplesSide, u16FreqSide, bNoTransmit);
    pTx->u8NumberOfSequences = 1;
}

void S_COPROC_vBuildTxSequence200kHzAltLFParHighFrequencyAltShortTx(
    MULTI_TX *pTx, U8 u8Cycles200, TXPOWER ePower200, U8 u8Bw200, U16 u16Samples200, U16 u16Freq200,
    U8 u8CyclesLF, TXPOWER ePowerLF, U8 u8BwLF, U16 u16SamplesLF, U16 u16FreqLF, U8 u8CyclesSide,
    TXPOWER ePowerSide, U8 u8BwSide, U16 u16SamplesSide, U16 u16FreqSide, BOOLEAN bNoTransmit,
    BOOLEAN bShortTransmit) {
    S_COPROC_vBuildTxSequence200kHzAltLFParHighFrequency(pTx, u8Cycles200, ePower200, u8Bw200, u16Samples200,
                                                         u16Freq200, u8CyclesLF, ePowerLF, u8BwLF, u16SamplesLF,
                                                         u16FreqLF, u8CyclesSide, ePowerSide, u8BwSide,
                                                         u16SamplesSide, u16FreqSide, bNoTransmit);
    if (bShortTransmit) {
        vAppendShortTransmit(pTx, 2, FALSE);
        pTx->u8NumberOfSequences = 3;
    }
}

void S_COPROC_vBuildTxSequence200kHzAltLFParHighFrequency(
    MULTI_TX *pTx, U8 u8Cycles200, TXPOWER ePower200, U8 u8Bw200, U16 u16Samples200, U16 u16Freq200,
    U8 u8CyclesLF, TXPOWER ePowerLF, U8 u8BwLF, U16 u16SamplesLF, U16 u16FreqLF, U8 u8CyclesSide,
    TXPOWER ePowerSide, U8 u8BwSide, U16 u16SamplesSide, U16 u16FreqSide, BOOLEAN bNoTransmit) {
    (void)u8BwLF;  // the low-frequency channel's code follows its frequency
    vSeqParSide(pTx, 0, u8Cycles200, ePower200, u8Bw200, u16Samples200, u16Freq200, 0, u8CyclesSide, ePowerSide,
                u8BwSide, u16SamplesSide, u16FreqSide, bNoTransmit);
    const U8 u8Code = u8LFCode(u16FreqLF);
    vSeqParSide(pTx, 1, u8CyclesLF, ePowerLF, u8Code, u16SamplesLF, u16FreqLF, u8Code, u8CyclesSide, ePowerSide,
                u8BwSide, u16SamplesSide, u16FreqSide, bNoTransmit);
    pTx->u8NumberOfSequences = 2;
}

void S_COPROC_vBuildSingleBeamSSPing455kHzLR(MULTI_TX *pTx, U8, U8 u8Cycles, TXPOWER ePower, U8 u8Bandwidth,
                                             U16 u16Samples, U16 u16FreqKHz, BOOLEAN bNoTransmit) {
    const U8 c = u8Bandwidth & 3;
    TX_SEQUENCE &s = rStart(pTx, 0, ePower, ePower, u16Samples, u8Band455(u16FreqKHz),
                            static_cast<U8>((c << 2) | (c << 4)), 0xEB);
    vPulse(s.TxPulse[0], u16FreqKHz, u8Cycles, eMode(TXMODE_DMA, bNoTransmit), 6, 0);
    pTx->u8NumberOfSequences = 1;
}

void S_COPROC_vBuildSingleBeamMSSPing455kHzLR(MULTI_TX *pTx, U8 u8Beam, U8 u8Cycles, TXPOWER ePower,
                                              U8 u8Bandwidth, U16 u16Samples, U16 u16FreqKHz) {
    const U8 c = u8Bandwidth & 3;
    TX_SEQUENCE &s = rStart(pTx, 0, ePower, ePower, u16Samples, u8Band455(u16FreqKHz),
                            static_cast<U8>((c << 2) | (c << 4)), 0xEB);
    vPulse(s.TxPulse[0], u16FreqKHz, u8Cycles, TXMODE_DMA, u8Beam == 2 ? 2 : 4, 1);
    pTx->u8NumberOfSequences = 1;
}

void S_COPROC_vBuildTxSequence200kHzParPQFrequency(MULTI_TX *pTx, U8 u8Cycles200, TXPOWER ePower200, U8 u8Bw200,
                                                   U16 u16Samples200, U16 u16Freq200, U8 u8CyclesPQ,
                                                   TXPOWER ePowerPQ, U8 u8BwPQ, U16 u16SamplesPQ, U16 u16FreqPQ,
                                                   BOOLEAN bNoTransmit) {
    vSeqParPQ(pTx, u8Cycles200, ePower200, u8Bw200, u16Samples200, u16Freq200, u8CyclesPQ, ePowerPQ, u8BwPQ,
              u16SamplesPQ, u16FreqPQ, bNoTransmit);
    pTx->u8NumberOfSequences = 1;
}

void S_COPROC_vBuildSingleBeamPQPing(MULTI_TX *pTx, U8, U8 u8Cycles, TXPOWER ePower, U8 u8Bandwidth,
                                     U16 u16Samples, U16 u16FreqKHz, BOOLEAN bNoTransmit) {
    TX_SEQUENCE &s = rStart(pTx, 0, ePower, ePower, u16Samples, u8BandImaging(u16FreqKHz),
                            static_cast<U8>((u8Bandwidth & 3) << 4), 0xEF);
    vPulse(s.TxPulse[0], u16FreqKHz, u8Cycles, eMode(TXMODE_DMA, bNoTransmit), 4, 0);
    pTx->u8NumberOfSequences = 1;
}

void S_COPROC_vBuildTxSequence200kHzAlt455kHzParPQFrequency(
    MULTI_TX *pTx, U8 u8Cycles200, TXPOWER ePower200, U8 u8Bw200, U16 u16Samples200, U16 u16Freq200,
    U8 u8Cycles455, TXPOWER ePower455, U8 u8Bw455, U16 u16Samples455, U16 u16Freq455, U8 u8CyclesPQ,
    TXPOWER ePowerPQ, U8 u8BwPQ, U16 u16SamplesPQ, U16 u16FreqPQ, BOOLEAN bNoTransmit) {
    vSeqParPQ(pTx, u8Cycles200, ePower200, u8Bw200, u16Samples200, u16Freq200, u8CyclesPQ, ePowerPQ, u8BwPQ,
              u16SamplesPQ, u16FreqPQ, bNoTransmit);
    TX_SEQUENCE &s = rStart(pTx, 1, ePower455, ePowerPQ, u16Samples455, 0,
                            static_cast<U8>((u8Bw455 & 3) << 2), 0xF5);
    vPulse(s.TxPulse[0], u16Freq455, u8Cycles455, eMode(TXMODE_DMA, bNoTransmit), 1, 1);
    pTx->u8NumberOfSequences = 2;
}

void S_COPROC_vBuildTxSequence200kHzAlt83And50kHzParPQFrequency(
    MULTI_TX *pTx, U8 u8Cycles200, TXPOWER ePower200, U8 u8Bw200, U16 u16Samples200, U16 u16Freq200,
    U8 u8CyclesLF, TXPOWER ePowerLF, U8, U16 u16SamplesLF, U16 u16FreqLF, U8 u8CyclesPQ, TXPOWER ePowerPQ,
    U8 u8BwPQ, U16 u16SamplesPQ, U16 u16FreqPQ, BOOLEAN bNoTransmit) {
    vSeqParPQ(pTx, u8Cycles200, ePower200, u8Bw200, u16Samples200, u16Freq200, u8CyclesPQ, ePowerPQ, u8BwPQ,
              u16SamplesPQ, u16FreqPQ, bNoTransmit);
    const U8 u8Code = u8LFCode(u16FreqLF);
    TX_SEQUENCE &s = rStart(pTx, 1, ePowerLF, ePowerPQ, u16SamplesLF, u8Code, u8Code, 0xF5);
    vPulse(s.TxPulse[0], u16FreqLF, u8CyclesLF, eMode(TXMODE_TIMER, bNoTransmit), 1, 1);
    pTx->u8NumberOfSequences = 2;
}

void S_COPROC_vBuildTxSequence200kHzAltDownLookingPing(MULTI_TX *pTx, U8 u8Cycles200, TXPOWER ePower200,
                                                       U8 u8Bw200, U16 u16Samples200, U16 u16Freq200, U8 u8Cycles2,
                                                       TXPOWER ePower2, U8 u8Bw2, U16 u16Samples2, U16 u16Freq2,
                                                       BOOLEAN bNoTransmit) {
    vSeq200(pTx, 0, u8Cycles200, ePower200, u8Bw200, u16Samples200, u16Freq200, bNoTransmit);
    const U8 bRx = u16Freq2 == 50 ? 3 : (u16Freq2 == 83 ? 1 : 0);
    TX_SEQUENCE &s = rStart(pTx, 1, ePower2, ePower2, u16Samples2, bRx, static_cast<U8>((u8Bw2 & 3) << 2), 0xF5);
    vPulse(s.TxPulse[0], u16Freq2, u8Cycles2, eMode(TXMODE_DMA, bNoTransmit), 1, 1);
    pTx->u8NumberOfSequences = 2;
}

void S_COPROC_vBuildTxSequenceForPQSonarTest(MULTI_TX *pTx, U8 u8Cycles, TXPOWER ePower, U8 u8Bandwidth,
                                             U16 u16Samples, U16 u16FreqKHz, U8 u8Receiver, BOOLEAN bNoTransmit,
                                             U8 u8Output) {
    const U8 c = u8Bandwidth & 3;
    U8 bRx, bBw, bEn;
    if (u8Receiver == 0) {
        bRx = u16FreqKHz < 60 ? 3 : (u16FreqKHz <= 150 ? 1 : 0);
        bBw = c;
        bEn = 0xF5;
    } else if (u8Receiver == 1) {
        bRx = 0;
        bBw = static_cast<U8>(c << 2);
        bEn = 0xF5;
    } else {
        bRx = (u16FreqKHz >= 301 && u16FreqKHz <= 500) ? 4 : 0;
        bBw = static_cast<U8>(c << 4);
        bEn = 0xED;
    }
    TX_SEQUENCE &s = rStart(pTx, 0, ePower, ePower, u16Samples, bRx, bBw, bEn);
    const TXMODE eTxMode = bNoTransmit ? TXMODE_NONE : (u16FreqKHz > 200 ? TXMODE_DMA : TXMODE_TIMER);
    const U8 u8Duty = (u16FreqKHz > 200 && u8Output == 4) ? 0 : 1;
    vPulse(s.TxPulse[0], u16FreqKHz, u8Cycles, eTxMode, u8Output, u8Duty);
    pTx->u8NumberOfSequences = 1;
}
