// Transmit sequence builders, the request's device image and the transmit-cycle choice.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <unistd.h>
#include <functional>
#include <string>
#include <vector>

#include "core/h_database.h"
#include "sonar/s_txcycles.h"
#include "sonar/s_txseq.h"

namespace {

struct PULSE_EXPECT {
    U16 u16Freq;
    U8 u8Cycles;
    U8 u8Mode;
    U8 u8Output;
    U8 u8Duty;
};

struct SEQ_EXPECT {
    std::array<PULSE_EXPECT, 3> pulses;
    U8 p0, p1;
    U16 u16Samples;
    U8 rx, bw, en;
};

constexpr PULSE_EXPECT kUnused{0, 0, TXMODE_NONE, 0, 1};

// 20 m at fresh-water speed: (floor(40000000 / 1463) + 13) / 26.
constexpr U16 kShortSamples = (27341 + 13) / 26;
constexpr SEQ_EXPECT kShortDown{{{{400, 1, TXMODE_DMA, 1, 1}, kUnused, kUnused}}, 1, 1, kShortSamples, 0x08, 0x0C, 0xF5};
constexpr SEQ_EXPECT kShortImaging{{{{400, 1, TXMODE_DMA, 1, 1}, kUnused, kUnused}}, 1, 1, kShortSamples, 0x00, 0x03, 0xFD};

struct BUILD_CASE {
    const char *pcName;
    std::function<void(MULTI_TX *)> build;
    std::vector<SEQ_EXPECT> seqs;
};

void vExpectRequest(const MULTI_TX &tx, const BUILD_CASE &c) {
    SCOPED_TRACE(c.pcName);
    ASSERT_EQ(tx.u8NumberOfSequences, c.seqs.size());
    for (size_t i = 0; i < MULTI_TX_SEQUENCES; ++i) {
        const TX_SEQUENCE &s = tx.MultiSonar[i];
        SCOPED_TRACE("sequence " + std::to_string(i));
        if (i >= c.seqs.size()) {
            // Unused sequences stay all zero.
            U8 au8Image[TX_SEQUENCE_BYTES];
            S_COPROC_vSerializeTxSequence(&s, au8Image);
            for (U8 b : au8Image) EXPECT_EQ(b, 0);
            continue;
        }
        const SEQ_EXPECT &e = c.seqs[i];
        for (size_t p = 0; p < 3; ++p) {
            SCOPED_TRACE("pulse " + std::to_string(p));
            EXPECT_EQ(s.TxPulse[p].u16TxFreq, e.pulses[p].u16Freq);
            EXPECT_EQ(s.TxPulse[p].u8TxCycles, e.pulses[p].u8Cycles);
            EXPECT_EQ(s.TxPulse[p].eTxMode, e.pulses[p].u8Mode);
            EXPECT_EQ(s.TxPulse[p].u8TxOutput, e.pulses[p].u8Output);
            EXPECT_EQ(s.TxPulse[p].bDutyCycle, e.pulses[p].u8Duty);
        }
        EXPECT_EQ(s.eTxPower0, e.p0);
        EXPECT_EQ(s.eTxPower1, e.p1);
        EXPECT_EQ(s.u16Samples, e.u16Samples);
        EXPECT_EQ(s.u16NoiseSamples, 50);
        EXPECT_EQ(s.bRxFrequency, e.rx);
        EXPECT_EQ(s.bBandwidth, e.bw);
        EXPECT_EQ(s.bRxEnable, e.en);
        EXPECT_EQ(s.u8Tx0Level | s.u8Tx1Level | s.u8PingRate | s.bTxFail, 0);
    }
}

const std::vector<BUILD_CASE> &vecCases() {
    static const std::vector<BUILD_CASE> cases = {
        {"single down, receiver 1 at 200 kHz, short",
         [](MULTI_TX *t) { S_COPROC_vBuildTxSequenceForSingleDownAltShortTransmit(t, 9, TXPOWER_HI, 2, 1000, 200, 1, FALSE, 0, TRUE); },
         {{{{{200, 9, TXMODE_TIMER, 1, 1}, kUnused, kUnused}}, 3, 3, 1000, 0x08, 0x08, 0xF5}, kShortDown}},
        {"single down, receiver 1 at 150 kHz, no transmit",
         [](MULTI_TX *t) { S_COPROC_vBuildTxSequenceForSingleDownAltShortTransmit(t, 9, TXPOWER_MED, 2, 700, 150, 1, TRUE, 0, FALSE); },
         {{{{{150, 9, TXMODE_NONE, 1, 1}, kUnused, kUnused}}, 2, 2, 700, 0x01, 0x02, 0xFD}}},
        {"single down, receiver 0 at 50 kHz",
         [](MULTI_TX *t) { S_COPROC_vBuildTxSequenceForSingleDown(t, 4, TXPOWER_LOW, 3, 500, 50, 0, FALSE, 0); },
         {{{{{50, 4, TXMODE_TIMER, 1, 1}, kUnused, kUnused}}, 1, 1, 500, 0x03, 0x03, 0xFD}}},
        {"200 par LF 50 kHz with short transmit",
         [](MULTI_TX *t) {
             S_COPROC_vBuildTxSequence200kHzParLFAltShortTransmit(t, 12, 1, 900, 200, TXPOWER_MED, 6, 3, 1200, 50,
                                                                  TXPOWER_HI, TRUE, 7, TRUE);
         },
         {{{{{50, 6, TXMODE_TIMER, 1, 1}, {200, 12, TXMODE_TIMER, 1, 1}, kUnused}}, 3, 2, 1200, 0x0B, 0x07, 0xF5},
          kShortDown}},
        {"200 par LF 83 kHz",
         [](MULTI_TX *t) {
             S_COPROC_vBuildTxSequence200kHzParLF(t, 12, 1, 900, 200, TXPOWER_MED, 8, 1, 300, 83, TXPOWER_LOW, FALSE, 0);
         },
         {{{{{83, 8, TXMODE_TIMER, 1, 1}, {200, 12, TXMODE_TIMER, 1, 1}, kUnused}}, 1, 2, 900, 0x09, 0x05, 0xF5}}},
        {"short transmit alone",
         [](MULTI_TX *t) { S_COPROC_vBuildTxSequenceForShortTransmit(t, 1, TXPOWER_LOW, 3, 80, 400); },
         {{{{{400, 1, TXMODE_DMA, 1, 1}, kUnused, kUnused}}, 1, 1, 80, 0x00, 0x03, 0xFD}}},
        {"200 kHz alt short, imaging variant",
         [](MULTI_TX *t) { S_COPROC_vBuildTxSequence200kHzAltShortTransmit(t, 10, TXPOWER_HI, 1, 2000, 200, FALSE, TRUE); },
         {{{{{200, 10, TXMODE_TIMER, 1, 1}, kUnused, kUnused}}, 3, 3, 2000, 0x00, 0x01, 0xFD}, kShortImaging}},
        {"200 alt LF alt short",
         [](MULTI_TX *t) {
             S_COPROC_vBuildTxSequence200kHzAltLFAltShortTx(t, 10, TXPOWER_HI, 1, 2000, 200, 5, TXPOWER_MED, 2, 1500,
                                                            50, TRUE, TRUE);
         },
         {{{{{200, 10, TXMODE_NONE, 1, 1}, kUnused, kUnused}}, 3, 3, 2000, 0x00, 0x01, 0xFD},
          {{{{50, 5, TXMODE_NONE, 1, 1}, kUnused, kUnused}}, 2, 2, 1500, 0x03, 0x03, 0xFD},
          kShortImaging}},
        {"LF alt 200 (LF first)",
         [](MULTI_TX *t) {
             S_COPROC_vBuildTxSequence200kHzAltLFAltShortTransmit(t, 10, TXPOWER_HI, 1, 2000, 200, 5, TXPOWER_MED, 2,
                                                                  1500, 83, FALSE, 0, FALSE);
         },
         {{{{{83, 5, TXMODE_TIMER, 1, 1}, kUnused, kUnused}}, 2, 2, 1500, 0x01, 0x01, 0xFD},
          {{{{200, 10, TXMODE_TIMER, 1, 1}, kUnused, kUnused}}, 3, 3, 2000, 0x00, 0x01, 0xFD}}},
        {"200 par side 455 kHz with short",
         [](MULTI_TX *t) {
             S_COPROC_vBuildTxSequence200kHzParHighFrequencyAltShortTransmit(t, 10, TXPOWER_HI, 1, 2000, 200, 40,
                                                                             TXPOWER_LOW, 2, 2500, 455, FALSE, TRUE);
         },
         {{{{{455, 40, TXMODE_DMA, 6, 0}, {200, 10, TXMODE_TIMER, 1, 1}, kUnused}}, 3, 1, 2500, 0x04, 0x29, 0xE9},
          kShortImaging}},
        {"200 par side 800 kHz clears the 455 bit, no transmit",
         [](MULTI_TX *t) {
             S_COPROC_vBuildTxSequence200kHzParHighFrequency(t, 10, TXPOWER_HI, 1, 2000, 200, 17, TXPOWER_LOW, 2, 800,
                                                             800, TRUE);
         },
         {{{{{800, 17, TXMODE_NONE, 6, 0}, {200, 10, TXMODE_NONE, 1, 1}, kUnused}}, 3, 1, 2000, 0x00, 0x29, 0xE9}}},
        {"200 alt LF par side",
         [](MULTI_TX *t) {
             S_COPROC_vBuildTxSequence200kHzAltLFParHighFrequencyAltShortTx(t, 10, TXPOWER_HI, 1, 2000, 200, 5,
                                                                            TXPOWER_MED, 2, 3000, 50, 40, TXPOWER_LOW,
                                                                            1, 2500, 455, FALSE, FALSE);
         },
         {{{{{455, 40, TXMODE_DMA, 6, 0}, {200, 10, TXMODE_TIMER, 1, 1}, kUnused}}, 3, 1, 2500, 0x04, 0x15, 0xE9},
          {{{{455, 40, TXMODE_DMA, 6, 0}, {50, 5, TXMODE_TIMER, 1, 1}, kUnused}}, 2, 1, 3000, 0x07, 0x17, 0xE9}}},
        {"side-scan 455 both sides",
         [](MULTI_TX *t) { S_COPROC_vBuildSingleBeamSSPing455kHzLR(t, 2, 40, TXPOWER_MED, 2, 2500, 455, FALSE); },
         {{{{{455, 40, TXMODE_DMA, 6, 0}, kUnused, kUnused}}, 2, 2, 2500, 0x04, 0x28, 0xEB}}},
        {"side-scan one side, beam 2 left",
         [](MULTI_TX *t) { S_COPROC_vBuildSingleBeamMSSPing455kHzLR(t, 2, 40, TXPOWER_MED, 2, 2500, 455); },
         {{{{{455, 40, TXMODE_DMA, 2, 1}, kUnused, kUnused}}, 2, 2, 2500, 0x04, 0x28, 0xEB}}},
        {"side-scan one side, beam 3 right",
         [](MULTI_TX *t) { S_COPROC_vBuildSingleBeamMSSPing455kHzLR(t, 3, 40, TXPOWER_MED, 2, 2500, 262); },
         {{{{{262, 40, TXMODE_DMA, 4, 1}, kUnused, kUnused}}, 2, 2, 2500, 0x00, 0x28, 0xEB}}},
        {"200 par imaging 455",
         [](MULTI_TX *t) {
             S_COPROC_vBuildTxSequence200kHzParPQFrequency(t, 10, TXPOWER_HI, 1, 900, 200, 12, TXPOWER_LOW, 3, 600,
                                                           455, FALSE);
         },
         {{{{{455, 12, TXMODE_DMA, 4, 0}, {200, 10, TXMODE_TIMER, 1, 1}, kUnused}}, 3, 1, 900, 0x04, 0x31, 0xED}}},
        {"imaging only at 800",
         [](MULTI_TX *t) { S_COPROC_vBuildSingleBeamPQPing(t, 3, 18, TXPOWER_LOW, 2, 600, 800, TRUE); },
         {{{{{800, 18, TXMODE_NONE, 4, 0}, kUnused, kUnused}}, 1, 1, 600, 0x00, 0x20, 0xEF}}},
        {"200 alt 455 par imaging (transducer 15)",
         [](MULTI_TX *t) {
             S_COPROC_vBuildTxSequence200kHzAlt455kHzParPQFrequency(t, 10, TXPOWER_HI, 1, 900, 200, 20, TXPOWER_MED,
                                                                    2, 1400, 455, 12, TXPOWER_LOW, 3, 1000, 800, FALSE);
         },
         {{{{{800, 12, TXMODE_DMA, 4, 0}, {200, 10, TXMODE_TIMER, 1, 1}, kUnused}}, 3, 1, 1000, 0x00, 0x31, 0xED},
          {{{{455, 20, TXMODE_DMA, 1, 1}, kUnused, kUnused}}, 2, 1, 1400, 0x00, 0x08, 0xF5}}},
        {"200 alt 83 par imaging (transducers 17, 18)",
         [](MULTI_TX *t) {
             S_COPROC_vBuildTxSequence200kHzAlt83And50kHzParPQFrequency(t, 10, TXPOWER_HI, 1, 900, 200, 8, TXPOWER_MED,
                                                                        2, 3000, 83, 12, TXPOWER_LOW, 3, 600, 455, TRUE);
         },
         {{{{{455, 12, TXMODE_NONE, 4, 0}, {200, 10, TXMODE_NONE, 1, 1}, kUnused}}, 3, 1, 900, 0x04, 0x31, 0xED},
          {{{{83, 8, TXMODE_NONE, 1, 1}, kUnused, kUnused}}, 2, 1, 3000, 0x01, 0x01, 0xF5}}},
        {"200 alt down-looking 50",
         [](MULTI_TX *t) {
             S_COPROC_vBuildTxSequence200kHzAltDownLookingPing(t, 10, TXPOWER_HI, 1, 900, 200, 6, TXPOWER_MED, 2, 3000,
                                                               50, FALSE);
         },
         {{{{{200, 10, TXMODE_TIMER, 1, 1}, kUnused, kUnused}}, 3, 3, 900, 0x00, 0x01, 0xFD},
          {{{{50, 6, TXMODE_DMA, 1, 1}, kUnused, kUnused}}, 2, 2, 3000, 0x03, 0x08, 0xF5}}},
        {"factory test, receiver 2 at 455 on output 4",
         [](MULTI_TX *t) { S_COPROC_vBuildTxSequenceForPQSonarTest(t, 20, TXPOWER_LOW, 1, 400, 455, 2, FALSE, 4); },
         {{{{{455, 20, TXMODE_DMA, 4, 0}, kUnused, kUnused}}, 1, 1, 400, 0x04, 0x10, 0xED}}},
        {"factory test, receiver 0 at 83",
         [](MULTI_TX *t) { S_COPROC_vBuildTxSequenceForPQSonarTest(t, 8, TXPOWER_MED, 2, 400, 83, 0, FALSE, 1); },
         {{{{{83, 8, TXMODE_TIMER, 1, 1}, kUnused, kUnused}}, 2, 2, 400, 0x01, 0x02, 0xF5}}},
        {"factory test, receiver 1, no transmit",
         [](MULTI_TX *t) { S_COPROC_vBuildTxSequenceForPQSonarTest(t, 8, TXPOWER_MED, 2, 400, 200, 1, TRUE, 1); },
         {{{{{200, 8, TXMODE_NONE, 1, 1}, kUnused, kUnused}}, 2, 2, 400, 0x00, 0x08, 0xF5}}},
    };
    return cases;
}

TEST(TxBuilders, EachBuilderFillsItsSequences) {
    for (const BUILD_CASE &c : vecCases()) {
        MULTI_TX tx;
        S_COPROC_vClearMultiTx(&tx);
        c.build(&tx);
        vExpectRequest(tx, c);
    }
}

TEST(TxBuilders, ShortTransmitFollowsTheSpeedOfSound) {
    S_COPROC_vSetSpeedOfSound(1500.0f);
    MULTI_TX tx;
    S_COPROC_vClearMultiTx(&tx);
    S_COPROC_vBuildTxSequence200kHzAltShortTransmit(&tx, 10, TXPOWER_HI, 1, 2000, 200, FALSE, TRUE);
    EXPECT_EQ(tx.MultiSonar[1].u16Samples, (26666 + 13) / 26);
    S_COPROC_vSetSpeedOfSound(0.0f);  // refused: the last speed stays
    EXPECT_EQ(S_COPROC_fSpeedOfSound(), 1500.0f);
}

// The device image of a whole request: the golden bytes of the 2D down-beam request.
TEST(TxBuilders, RequestImageIsLittleEndianAndPacked) {
    MULTI_TX tx;
    S_COPROC_vClearMultiTx(&tx);
    S_COPROC_vBuildTxSequence200kHzParLFAltShortTransmit(&tx, 12, 1, 0x1234, 200, TXPOWER_MED, 6, 3, 0x0456, 50,
                                                         TXPOWER_HI, FALSE, 0, TRUE);
    std::array<U8, MULTI_TX_BYTES> image{};
    image.fill(0xAA);
    S_COPROC_vSerializeMultiTx(&tx, image.data());
    const std::array<U8, 31> seq0 = {50, 0, 6,    1,    1, 1, 200, 0, 12, 1, 1,    1,    0,    0,    0,   3,
                                     0,  1, 3,    2,    0, 0, 0,   0x34, 0x12, 50, 0, 0x0B, 0x07, 0xF5, 0};
    const std::array<U8, 31> seq1 = {0x90, 0x01, 1, 2, 1, 1, 0, 0, 0, 3, 0, 1, 0, 0, 0, 3, 0, 1,
                                     1,    1,    0, 0, 0, kShortSamples & 0xFF, kShortSamples >> 8, 50, 0, 0x08, 0x0C, 0xF5, 0};
    for (size_t i = 0; i < 31; ++i) {
        EXPECT_EQ(image[i], seq0[i]) << "byte " << i;
        EXPECT_EQ(image[31 + i], seq1[i]) << "byte " << 31 + i;
    }
    for (size_t i = 62; i < 186; ++i) EXPECT_EQ(image[i], 0) << "byte " << i;
    EXPECT_EQ(image[186], 2);

    TX_SEQUENCE back{};
    S_COPROC_vParseTxSequence(image.data(), &back);
    U8 again[TX_SEQUENCE_BYTES];
    S_COPROC_vSerializeTxSequence(&back, again);
    EXPECT_TRUE(std::equal(std::begin(again), std::end(again), image.begin()));
}

struct CYCLE_CASE {
    BEAM beam;
    float fDepth;
    U8 u8Transducer;
    U32 u32LFkHz;
    U8 u8Expected;
};

TEST(TxCycles, ByBeamDepthAndTransducer) {
    const CYCLE_CASE cases[] = {
        {1, 100.4f, 1, 83, 34},  {1, 100.4f, 17, 83, 30}, {1, 100.4f, 11, 83, 39}, {1, 0.0f, 1, 83, 2},
        {1, 4.9f, 1, 83, 2},     {1, 5.0f, 1, 83, 3},     {1, 69.9f, 1, 83, 22},   {1, 70.0f, 1, 83, 23},
        {1, 73.5f, 1, 83, 23},   {1, 74.0f, 1, 83, 24},   {1, 91.0f, 1, 83, 29},   {1, 92.0f, 1, 83, 30},
        {1, 152.9f, 1, 83, 50},  {1, 153.0f, 1, 83, 50},  {1, 500.0f, 15, 83, 30}, {1, 500.0f, 11, 83, 55},
        {1, -3.0f, 1, 83, 2},    {0, 57.0f, 4, 50, 7},    {0, 15.0f, 4, 50, 2},    {0, 15.5f, 4, 50, 3},
        {0, 55.0f, 4, 50, 6},    {0, 200.0f, 4, 50, 20},  {0, 1000.0f, 4, 50, 50}, {0, 200.0f, 1, 83, 20},
        {0, 60.0f, 1, 83, 8},    {0, 95.0f, 1, 83, 11},   {2, 10.0f, 2, 83, 40},   {3, 10.0f, 3, 83, 40},
        {3, 3.0f, 15, 83, 5},    {3, 10.0f, 17, 83, 12},  {3, 16.5f, 18, 83, 18},  {3, 300.0f, 18, 83, 18},
        {2, 5.0f, 15, 83, 5},    {2, 17.0f, 15, 83, 17},  {2, 23.9f, 15, 83, 18},  {2, 31.0f, 15, 83, 25},
        {2, 46.0f, 15, 83, 40},  {2, 100.0f, 15, 83, 40}, {2, 10.0f, 1, 83, 7},    {3, 10.0f, 10, 83, 7},
    };
    for (const CYCLE_CASE &c : cases) {
        H_DATABASE_bUpdateValueU32(FCID("CSFL"), c.u32LFkHz, 2);
        EXPECT_EQ(S_TXCYCLES_u8CalculateTxCycles(c.beam, c.fDepth, 0.0f, c.u8Transducer), c.u8Expected)
            << "beam " << int(c.beam) << " depth " << c.fDepth << " transducer " << int(c.u8Transducer);
    }
}

TEST(TxCycles, ImagingOfHiDefFollowsTheSelectedFrequency) {
    EXPECT_EQ(S_TXCYCLES_u8CalculateTxCycles(2, 10.0f, 0.0f, 10), 7);  // no selection
    H_DATABASE_bUpdateValueU32(FCID("SSSF"), FCID("SSF5"), 2);
    EXPECT_EQ(S_TXCYCLES_u8CalculateTxCycles(2, 10.0f, 0.0f, 10), 17);
    EXPECT_EQ(S_TXCYCLES_u8CalculateTxCycles(3, 10.0f, 0.0f, 16), 17);
    H_DATABASE_bUpdateValueU32(FCID("SSSF"), FCID("SSF4"), 2);
    EXPECT_EQ(S_TXCYCLES_u8CalculateTxCycles(2, 10.0f, 0.0f, 10), 7);
}

TEST(TxCycles, TablesHoldOneRowPerMetre) {
    for (U32 i = 0; i < gDepthCycles200kHzMapping.size(); ++i) EXPECT_EQ(gDepthCycles200kHzMapping[i].u32Depth, i);
    for (U32 i = 1; i < gDepthCycles200kHzMapping.size(); ++i)
        EXPECT_GE(gDepthCycles200kHzMapping[i].u32TxCycles, gDepthCycles200kHzMapping[i - 1].u32TxCycles);
    EXPECT_EQ(gDepthCycles455kHzDownBeamMapping[17].u32TxCycles, 17);
    EXPECT_EQ(gDepthCycles455kHzDownBeamMapping[24].u32TxCycles, 19);
    EXPECT_EQ(gDepthCycles455kHzDownBeamMapping[32].u32TxCycles, 26);
    EXPECT_EQ(gDepthCycles455kHzPQMapping[4].u32TxCycles, 6);
}

TEST(TxCyclesDeathTest, BeamAboveThreeIsFatal) {
    GTEST_FLAG_SET(death_test_style, "fast");
    char acDir[] = "/tmp/pelmor_txcycles_XXXXXX";
    ASSERT_NE(::mkdtemp(acDir), nullptr);
    ::setenv("PELMOR_CWD", acDir, 1);
    EXPECT_EXIT(S_TXCYCLES_u8CalculateTxCycles(4, 10.0f, 0.0f, 1), testing::ExitedWithCode(10), "");
    std::system((std::string("rm -rf '") + acDir + "'").c_str());
}

}  // namespace
