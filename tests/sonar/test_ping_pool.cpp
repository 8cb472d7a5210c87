// The ping pool (layout of the sample memory, the queue of free descriptors, a taker waiting on an
// empty pool) and the de-interleaving of receive blocks.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "LSVC/l_ids.h"
#include "LSVC/l_queue.h"
#include "sonar/s_demultiplex.h"
#include "sonar/s_ping_pool.h"

namespace {

template <typename PREDICATE>
bool WaitFor(PREDICATE predicate) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

TEST(PingPool, EveryDescriptorHasItsOwnBuffersInThreeBlocks) {
    S_PING_vBuildPool();
    ASSERT_EQ(L_QUEUE_Inquire(Q_PING), static_cast<S32>(PING_POOL_SIZE));

    std::set<PING_DESCRIPTOR *> taken;
    for (U32 i = 0; i < PING_POOL_SIZE; i++) {
        PING_DESCRIPTOR *pDesc = S_PING_pTakeDescriptor();
        ASSERT_NE(pDesc, nullptr);
        EXPECT_TRUE(taken.insert(pDesc).second) << "descriptor handed out twice";
        EXPECT_EQ(pDesc->u16MilliSecondsBetweenPings, 0u);
        EXPECT_EQ(pDesc->u16MilliSecondsBeforeNextPing, 0u);
    }
    EXPECT_EQ(L_QUEUE_Inquire(Q_PING), 0);

    for (U32 i = 0; i < PING_POOL_SIZE; i++) {
        const PING_DESCRIPTOR &d = PingDescriptor[i];
        U8 *pu8Block = g_apu8PingSampleBlock[i / 7];
        ASSERT_NE(pu8Block, nullptr);
        EXPECT_EQ(d.pu8RawSonarData, pu8Block + (i % 7) * 110000u) << i;
        EXPECT_EQ(d.pu8TvgdData, d.pu8RawSonarData + 55000u) << i;
    }
    EXPECT_EQ(PingDescriptor[6].pu8RawSonarData, g_apu8PingSampleBlock[0] + 660000u);
    EXPECT_EQ(PingDescriptor[6].pu8TvgdData, g_apu8PingSampleBlock[0] + 715000u);
    EXPECT_EQ(PingDescriptor[7].pu8RawSonarData, g_apu8PingSampleBlock[1]);
    EXPECT_EQ(PingDescriptor[14].pu8RawSonarData, g_apu8PingSampleBlock[2]);
    EXPECT_NE(g_apu8PingSampleBlock[0], g_apu8PingSampleBlock[1]);

    // The buffers do not overlap: fill each completely with its own mark, then check them all.
    for (U32 i = 0; i < PING_POOL_SIZE; i++) {
        std::fill_n(PingDescriptor[i].pu8RawSonarData, PING_MAX_SAMPLES, static_cast<U8>(2 * i));
        std::fill_n(PingDescriptor[i].pu8TvgdData, PING_MAX_SAMPLES, static_cast<U8>(2 * i + 1));
    }
    for (U32 i = 0; i < PING_POOL_SIZE; i++) {
        EXPECT_EQ(PingDescriptor[i].pu8RawSonarData[0], 2 * i);
        EXPECT_EQ(PingDescriptor[i].pu8RawSonarData[PING_MAX_SAMPLES - 1], 2 * i);
        EXPECT_EQ(PingDescriptor[i].pu8TvgdData[PING_MAX_SAMPLES - 1], 2 * i + 1);
    }

    for (PING_DESCRIPTOR *pDesc : taken) S_PING_vReturnDescriptorOrFail(pDesc);
    EXPECT_EQ(L_QUEUE_Inquire(Q_PING), static_cast<S32>(PING_POOL_SIZE));
}

TEST(PingPool, TakerWaitsOnAnEmptyPoolUntilADescriptorComesBack) {
    S_PING_vBuildPool();
    std::vector<PING_DESCRIPTOR *> all;
    for (U32 i = 0; i < PING_POOL_SIZE; i++) all.push_back(S_PING_pTakeDescriptor());

    std::atomic<PING_DESCRIPTOR *> pGot{nullptr};
    std::thread taker([&] { pGot = S_PING_pTakeDescriptor(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(pGot.load(), nullptr) << "took a descriptor from an empty pool";

    S_PING_vReturnDescriptor(all[5]);
    EXPECT_TRUE(WaitFor([&] { return pGot.load() != nullptr; }));
    taker.join();
    EXPECT_EQ(pGot.load(), all[5]);
}

TEST(PingPool, FullQueueOnANonWaitingReturnIsFatal) {
    EXPECT_DEATH(
        {
            S_PING_vBuildPool();
            S_PING_vReturnDescriptorOrFail(&PingDescriptor[0]);  // a 22nd pointer
        },
        "");
}

// A block with three channels whose bytes tell channel and index apart.
TEST(Demultiplex, ChannelsComeApartAtTheirOffsets) {
    constexpr U32 N = 50;
    constexpr U32 S = 1000;
    std::vector<U8> block(RX_BLOCK_SAMPLES_OFFSET + 3 * (N + S) + 6, 0);
    U8 *pu8Start = block.data() + RX_BLOCK_SAMPLES_OFFSET;
    for (U32 step = 0; step < N + S; step++)
        for (U32 ch = 0; ch < 3; ch++) pu8Start[3 * step + ch] = static_cast<U8>((step * 7 + ch * 50) & 0xFF);

    for (U8 ch = 0; ch < 3; ch++) {
        std::array<U8, N> noise{};
        std::vector<U8> samples(S, 0xEE);
        S_DEMULTIPLEX_vGetExtractRxData(pu8Start, ch, N, S, noise.data(), samples.data());
        for (U32 i = 0; i < N; i++) ASSERT_EQ(noise[i], pu8Start[ch + 3 * i]) << int(ch) << " noise " << i;
        for (U32 i = 0; i < S; i++) ASSERT_EQ(samples[i], pu8Start[ch + 3 * N + 3 * i]) << int(ch) << " " << i;
    }
    // Channel 2: the first echo sample at 35 + 2 + 150, the last at 35 + 2 + 150 + 2997.
    std::vector<U8> samples(S);
    S_DEMULTIPLEX_vGetExtractRxData(pu8Start, 2, N, S, nullptr, samples.data());
    EXPECT_EQ(samples.front(), block[35 + 2 + 150]);
    EXPECT_EQ(samples.back(), block[35 + 2 + 150 + 2997]);

    // A null destination skips its part.
    std::array<U8, N> noise{};
    S_DEMULTIPLEX_vGetExtractRxData(pu8Start, 1, N, S, noise.data(), nullptr);
    EXPECT_EQ(noise[3], pu8Start[1 + 9]);
}

TEST(Demultiplex, EchoedSequenceAndSamplePointerComeFromTheBlock) {
    std::vector<U8> block(RX_BLOCK_SAMPLES_OFFSET + 30, 0);
    TX_SEQUENCE seq{};
    seq.TxPulse[0] = {200, 9, TXMODE_TIMER, 1, 1};
    seq.u16Samples = 0x1234;
    seq.u16NoiseSamples = 50;
    seq.bRxEnable = 0xF5;
    S_COPROC_vSerializeTxSequence(&seq, block.data() + RX_BLOCK_SEQUENCE_OFFSET);

    TX_SEQUENCE echoed{};
    const U8 *pu8Samples = nullptr;
    EXPECT_TRUE(S_DEMULTIPLEX_bExtractTxSequence(block.data(), &echoed, &pu8Samples));
    EXPECT_EQ(pu8Samples, block.data() + 35);
    EXPECT_EQ(echoed.TxPulse[0].u16TxFreq, 200);
    EXPECT_EQ(echoed.TxPulse[0].u8TxCycles, 9);
    EXPECT_EQ(echoed.u16Samples, 0x1234);
    EXPECT_EQ(echoed.bRxEnable, 0xF5);
}
