// Transmit requests of the sonar coprocessor and the builders that fill them.
//
// A request (MULTI_TX) holds up to six transmit/receive sequences that the coprocessor runs in
// turn, one per ping. The ping routines never fill a request field by field: they clear it and
// call the one builder for the transducer and beam combination they want. In memory the request
// is a plain struct; it reaches the device only through S_COPROC_vSerializeMultiTx (187 bytes,
// little-endian, packed), and an echoed sequence comes back through S_COPROC_vParseTxSequence.
#pragma once
#include "common/pelmor_types.h"
#include "core/h_xmitpower.h"

#include <array>

typedef enum { TXMODE_TIMER = 1, TXMODE_DMA = 2, TXMODE_NONE = 3 } TXMODE;

typedef enum {
    RXFREQ_UNUSED = 0,
    RXFREQ_50KHZ = 1,
    RXFREQ_83KHZ = 2,
    RXFREQ_200KHZ = 3,
    RXFREQ_260KHZ = 4,
    RXFREQ_455KHZ = 5,
    RXFREQ_800KHZ = 6
} RXFREQ;

constexpr U32 TX_PULSE_BYTES = 6;
constexpr U32 TX_SEQUENCE_BYTES = 31;
constexpr U32 MULTI_TX_BYTES = 187;
constexpr U32 MULTI_TX_SEQUENCES = 6;
constexpr U16 TX_NOISE_SAMPLES = 50;

struct TX_PULSE {
    U16 u16TxFreq;      // kHz; 0 for an unused pulse
    U8 u8TxCycles;
    U8 eTxMode;         // TXMODE
    U8 u8TxOutput;      // 1 down, 2 left, 4 right
    U8 bDutyCycle;
};

struct TX_SEQUENCE {
    std::array<TX_PULSE, 3> TxPulse;
    U8 eTxPower0;       // TXPOWER
    U8 eTxPower1;
    U8 u8Tx0Level;
    U8 u8Tx1Level;
    U8 u8PingRate;
    U16 u16Samples;
    U16 u16NoiseSamples;
    U8 bRxFrequency;
    U8 bBandwidth;
    U8 bRxEnable;       // active low
    U8 bTxFail;
};

struct MULTI_TX {
    std::array<TX_SEQUENCE, MULTI_TX_SEQUENCES> MultiSonar;
    U8 u8NumberOfSequences;
};

// Clears every byte of the request (the all-zero request of 187 zero bytes).
void S_COPROC_vClearMultiTx(MULTI_TX *pTx);
// The device image of a request: 187 bytes, fields little-endian at their offsets.
void S_COPROC_vSerializeMultiTx(const MULTI_TX *pTx, U8 *pau8Dest);
// One sequence from its 31-byte device image (the echo in a receive block).
void S_COPROC_vParseTxSequence(const U8 *pau8Src, TX_SEQUENCE *pSeq);
// The 31-byte device image of one sequence.
void S_COPROC_vSerializeTxSequence(const TX_SEQUENCE *pSeq, U8 *pau8Dest);

// The speed of sound the short-transmit sequence uses for its 20 m of samples (m/s). Set by the
// ping task when the water type changes; 1463 (fresh water) until then.
void S_COPROC_vSetSpeedOfSound(float fMetresPerSecond);
float S_COPROC_fSpeedOfSound(void);

// Builders. The caller clears the request first; each builder writes every pulse, power,
// sample, receiver and enable byte of the sequences it uses and the sequence count.
void S_COPROC_vBuildTxSequenceForSingleDownAltShortTransmit(MULTI_TX *pTx, U8 u8Cycles, TXPOWER ePower,
                                                            U8 u8Bandwidth, U16 u16Samples, U16 u16FreqKHz,
                                                            U8 u8Receiver, BOOLEAN bNoTransmit,
                                                            U8 u8SecondPower, BOOLEAN bShortTransmit);
void S_COPROC_vBuildTxSequenceForSingleDown(MULTI_TX *pTx, U8 u8Cycles, TXPOWER ePower, U8 u8Bandwidth,
                                            U16 u16Samples, U16 u16FreqKHz, U8 u8Receiver,
                                            BOOLEAN bNoTransmit, U8 u8SecondPower);
void S_COPROC_vBuildTxSequence200kHzParLFAltShortTransmit(
    MULTI_TX *pTx, U8 u8Cycles200, U8 u8Bw200, U16 u16Samples200, U16 u16Freq200, TXPOWER ePower200,
    U8 u8CyclesLF, U8 u8BwLF, U16 u16SamplesLF, U16 u16FreqLF, TXPOWER ePowerLF, BOOLEAN bNoTransmit,
    U8 u8SecondPower, BOOLEAN bShortTransmit);
void S_COPROC_vBuildTxSequence200kHzParLF(MULTI_TX *pTx, U8 u8Cycles200, U8 u8Bw200, U16 u16Samples200,
                                          U16 u16Freq200, TXPOWER ePower200, U8 u8CyclesLF, U8 u8BwLF,
                                          U16 u16SamplesLF, U16 u16FreqLF, TXPOWER ePowerLF,
                                          BOOLEAN bNoTransmit, U8 u8SecondPower);
void S_COPROC_vBuildTxSequenceForShortTransmit(MULTI_TX *pTx, U8 u8Cycles, TXPOWER ePower, U8 u8Bandwidth,
                                               U16 u16Samples, U16 u16FreqKHz);
void S_COPROC_vBuildTxSequence200kHz(MULTI_TX *pTx, U8 u8Cycles, TXPOWER ePower, U8 u8Bandwidth,
                                     U16 u16Samples, U16 u16FreqKHz, BOOLEAN bNoTransmit);
void S_COPROC_vBuildTxSequence200kHzAltShortTransmit(MULTI_TX *pTx, U8 u8Cycles, TXPOWER ePower,
                                                     U8 u8Bandwidth, U16 u16Samples, U16 u16FreqKHz,
                                                     BOOLEAN bNoTransmit, BOOLEAN bShortTransmit);
void S_COPROC_vBuildTxSequence200kHzAltLFAltShortTx(MULTI_TX *pTx, U8 u8Cycles200, TXPOWER ePower200,
                                                    U8 u8Bw200, U16 u16Samples200, U16 u16Freq200,
                                                    U8 u8CyclesLF, TXPOWER ePowerLF, U8 u8BwLF,
                                                    U16 u16SamplesLF, U16 u16FreqLF, BOOLEAN bNoTransmit,
                                                    BOOLEAN bShortTransmit);
void S_COPROC_vBuildTxSequence200kHzAltLFAltShortTransmit(
    MULTI_TX *pTx, U8 u8Cycles200, TXPOWER ePower200, U8 u8Bw200, U16 u16Samples200, U16 u16Freq200,
    U8 u8CyclesLF, TXPOWER ePowerLF, U8 u8BwLF, U16 u16SamplesLF, U16 u16FreqLF, BOOLEAN bNoTransmit,
    U8 u8SecondPower, BOOLEAN bShortTransmit);
void S_COPROC_vBuildTxSequence200kHzParHighFrequencyAltShortTransmit(
    MULTI_TX *pTx, U8 u8Cycles200, TXPOWER ePower200, U8 u8Bw200, U16 u16Samples200, U16 u16Freq200,
    U8 u8CyclesSide, TXPOWER ePowerSide, U8 u8BwSide, U16 u16SamplesSide, U16 u16FreqSide,
    BOOLEAN bNoTransmit, BOOLEAN bShortTransmit);
void S_COPROC_vBuildTxSequence200kHzParHighFrequency(MULTI_TX *pTx, U8 u8Cycles200, TXPOWER ePower200,
                                                     U8 u8Bw200, U16 u16Samples200, U16 u16Freq200,
                                                     U8 u8CyclesSide, TXPOWER ePowerSide, U8 u8BwSide,
                                                     U16 u16SamplesSide, U16 u16FreqSide,
                                                     BOOLEAN bNoTransmit);
void S_COPROC_vBuildTxSequence200kHzAltLFParHighFrequencyAltShortTx(
    MULTI_TX *pTx, U8 u8Cycles200, TXPOWER ePower200, U8 u8Bw200, U16 u16Samples200, U16 u16Freq200,
    U8 u8CyclesLF, TXPOWER ePowerLF, U8 u8BwLF, U16 u16SamplesLF, U16 u16FreqLF, U8 u8CyclesSide,
    TXPOWER ePowerSide, U8 u8BwSide, U16 u16SamplesSide, U16 u16FreqSide, BOOLEAN bNoTransmit,
    BOOLEAN bShortTransmit);
void S_COPROC_vBuildTxSequence200kHzAltLFParHighFrequency(
    MULTI_TX *pTx, U8 u8Cycles200, TXPOWER ePower200, U8 u8Bw200, U16 u16Samples200, U16 u16Freq200,
    U8 u8CyclesLF, TXPOWER ePowerLF, U8 u8BwLF, U16 u16SamplesLF, U16 u16FreqLF, U8 u8CyclesSide,
    TXPOWER ePowerSide, U8 u8BwSide, U16 u16SamplesSide, U16 u16FreqSide, BOOLEAN bNoTransmit);
void S_COPROC_vBuildSingleBeamSSPing455kHzLR(MULTI_TX *pTx, U8 u8Beam, U8 u8Cycles, TXPOWER ePower,
                                             U8 u8Bandwidth, U16 u16Samples, U16 u16FreqKHz,
                                             BOOLEAN bNoTransmit);
void S_COPROC_vBuildSingleBeamMSSPing455kHzLR(MULTI_TX *pTx, U8 u8Beam, U8 u8Cycles, TXPOWER ePower,
                                              U8 u8Bandwidth, U16 u16Samples, U16 u16FreqKHz);
void S_COPROC_vBuildTxSequence200kHzParPQFrequency(MULTI_TX *pTx, U8 u8Cycles200, TXPOWER ePower200,
                                                   U8 u8Bw200, U16 u16Samples200, U16 u16Freq200,
                                                   U8 u8CyclesPQ, TXPOWER ePowerPQ, U8 u8BwPQ,
                                                   U16 u16SamplesPQ, U16 u16FreqPQ, BOOLEAN bNoTransmit);
void S_COPROC_vBuildSingleBeamPQPing(MULTI_TX *pTx, U8 u8Beam, U8 u8Cycles, TXPOWER ePower, U8 u8Bandwidth,
                                     U16 u16Samples, U16 u16FreqKHz, BOOLEAN bNoTransmit);
void S_COPROC_vBuildTxSequence200kHzAlt455kHzParPQFrequency(
    MULTI_TX *pTx, U8 u8Cycles200, TXPOWER ePower200, U8 u8Bw200, U16 u16Samples200, U16 u16Freq200,
    U8 u8Cycles455, TXPOWER ePower455, U8 u8Bw455, U16 u16Samples455, U16 u16Freq455, U8 u8CyclesPQ,
    TXPOWER ePowerPQ, U8 u8BwPQ, U16 u16SamplesPQ, U16 u16FreqPQ, BOOLEAN bNoTransmit);
void S_COPROC_vBuildTxSequence200kHzAlt83And50kHzParPQFrequency(
    MULTI_TX *pTx, U8 u8Cycles200, TXPOWER ePower200, U8 u8Bw200, U16 u16Samples200, U16 u16Freq200,
    U8 u8CyclesLF, TXPOWER ePowerLF, U8 u8BwLF, U16 u16SamplesLF, U16 u16FreqLF, U8 u8CyclesPQ,
    TXPOWER ePowerPQ, U8 u8BwPQ, U16 u16SamplesPQ, U16 u16FreqPQ, BOOLEAN bNoTransmit);
void S_COPROC_vBuildTxSequence200kHzAltDownLookingPing(MULTI_TX *pTx, U8 u8Cycles200, TXPOWER ePower200,
                                                       U8 u8Bw200, U16 u16Samples200, U16 u16Freq200,
                                                       U8 u8Cycles2, TXPOWER ePower2, U8 u8Bw2,
                                                       U16 u16Samples2, U16 u16Freq2, BOOLEAN bNoTransmit);
void S_COPROC_vBuildTxSequenceForPQSonarTest(MULTI_TX *pTx, U8 u8Cycles, TXPOWER ePower, U8 u8Bandwidth,
                                             U16 u16Samples, U16 u16FreqKHz, U8 u8Receiver,
                                             BOOLEAN bNoTransmit, U8 u8Output);
