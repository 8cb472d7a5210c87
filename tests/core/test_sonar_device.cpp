// The sonar coprocessor device: transfers through the emulated coprocessor, the receive-block
// layout it returns, the trailer readings, simulation mode and the device's failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Platform/host/host_sonar.h"
#include "core/h_coproc.h"
#include "core/h_database.h"
#include "core/h_main.h"
#include "core/h_tick.h"

namespace {

constexpr U32 BLOCK = H_COPROC_BUFFER_SIZE;

// One pulse of a transmit sequence, as the ping routines write it.
struct PULSE {
    U16 u16FreqKHz;
    U8 u8Cycles;
    U8 u8Mode;    // 1 timer, 2 DMA, 3 none
    U8 u8Output;  // 1 down, 2 left, 4 right
    U8 u8Duty;
};
constexpr PULSE UNUSED{0, 0, 3, 0, 1};

struct SEQUENCE {
    std::array<PULSE, 3> pulses{UNUSED, UNUSED, UNUSED};
    U16 u16Samples = 0;
    U16 u16Noise = 50;
    U8 u8RxFrequency = 0;
    U8 u8Bandwidth = 0;
    U8 u8RxEnable = 0xFF;
};

void vPutSequence(U8 *p, const SEQUENCE &seq) {
    for (size_t i = 0; i < 3; ++i) {
        U8 *q = p + 6 * i;
        q[0] = static_cast<U8>(seq.pulses[i].u16FreqKHz & 0xFF);
        q[1] = static_cast<U8>(seq.pulses[i].u16FreqKHz >> 8);
        q[2] = seq.pulses[i].u8Cycles;
        q[3] = seq.pulses[i].u8Mode;
        q[4] = seq.pulses[i].u8Output;
        q[5] = seq.pulses[i].u8Duty;
    }
    p[18] = 2;  // transmit powers
    p[19] = 2;
    p[20] = p[21] = p[22] = 0;
    p[23] = static_cast<U8>(seq.u16Samples & 0xFF);
    p[24] = static_cast<U8>(seq.u16Samples >> 8);
    p[25] = static_cast<U8>(seq.u16Noise & 0xFF);
    p[26] = static_cast<U8>(seq.u16Noise >> 8);
    p[27] = seq.u8RxFrequency;
    p[28] = seq.u8Bandwidth;
    p[29] = seq.u8RxEnable;
    p[30] = 0;
}

// A request of the given sequences built from zero in the buffer, as the ping routines do.
void vBuildRequest(U8 *p, const std::vector<SEQUENCE> &seqs) {
    std::fill(p, p + H_COPROC_REQUEST_SIZE, 0);
    for (size_t i = 0; i < seqs.size(); ++i) vPutSequence(p + 31 * i, seqs[i]);
    p[186] = static_cast<U8>(seqs.size());
}

U16 u16At(const U8 *p) { return static_cast<U16>(p[0] | (p[1] << 8)); }

U32 u32Item(const char (&id)[5]) {
    U32 v = 0xDEADBEEF;
    H_DATABASE_bFetchU32(FCID(id), &v, nullptr, nullptr);
    return v;
}

// Sample index of a depth at 26 us per sample.
U32 u32Sample(double dMetres, double dSoundSpeed) {
    return static_cast<U32>((std::floor(dMetres * 2000000.0 / dSoundSpeed) + 13) / 26);
}

// Down beam: 50 kHz on channel 0 and 200 kHz on channel 1 from the down element.
SEQUENCE tDualDown(U16 u16Samples) {
    SEQUENCE s;
    s.pulses[0] = {50, 10, 1, 1, 1};
    s.pulses[1] = {200, 20, 1, 1, 1};
    s.u16Samples = u16Samples;
    s.u8RxFrequency = 0x0B;
    s.u8Bandwidth = 0x05;
    s.u8RxEnable = 0xF5;
    return s;
}

// Side scan at 455 kHz on both side elements, channels 1 (left) and 2 (right).
SEQUENCE tSideScan(U16 u16Samples) {
    SEQUENCE s;
    s.pulses[0] = {455, 30, 2, 6, 0};
    s.u16Samples = u16Samples;
    s.u8RxFrequency = 0x04;
    s.u8Bandwidth = 0x3C;
    s.u8RxEnable = 0xEB;
    return s;
}

class SonarDevice : public testing::Test {
protected:
    void SetUp() override {
        char acRoot[] = "/tmp/pelmor_sonar_XXXXXX";
        ASSERT_NE(::mkdtemp(acRoot), nullptr);
        m_sRoot = acRoot;
        ::setenv("PELMOR_ROOT", m_sRoot.c_str(), 1);
        ::setenv("PELMOR_CWD", m_sRoot.c_str(), 1);
        m_sea = HOST_SONAR_tDefaultSea();
        m_sea.bPace = FALSE;
        HOST_SONAR_vSetSea(m_sea);
    }
    void TearDown() override { std::system(("rm -rf '" + m_sRoot + "'").c_str()); }

    U32 Receive(U32 u32Size = BLOCK) {
        return H_COPROC_u32Transfer(gpu8NonCachedDataBlock, u32Size, RECEIVE_FROM_COPROC);
    }
    U32 Send(const std::vector<SEQUENCE> &seqs) {
        vBuildRequest(gpu8NonCachedDataBlock, seqs);
        return H_COPROC_u32Transfer(gpu8NonCachedDataBlock, H_COPROC_REQUEST_SIZE, SEND_TO_COPROC);
    }
    // Sample t of a channel in the block now in the buffer (noise steps first).
    U8 Sample(U32 ch, U32 t) const { return gpu8NonCachedDataBlock[35 + 3 * t + ch]; }
    // First echo sample at or after u32From above the level, or 0xFFFFFFFF.
    U32 FirstEcho(U32 ch, U32 u32Noise, U32 u32Samples, U32 u32From, U8 u8Level = 100) const {
        for (U32 i = u32From; i < u32Samples; ++i)
            if (Sample(ch, u32Noise + i) > u8Level) return i;
        return 0xFFFFFFFF;
    }
    U8 MaxSample(U32 ch, U32 u32First, U32 u32End) const {
        U8 u8Max = 0;
        for (U32 t = u32First; t < u32End; ++t) u8Max = std::max(u8Max, Sample(ch, t));
        return u8Max;
    }

    std::string m_sRoot;
    HOST_SONAR_SEA m_sea;
};

}  // namespace

TEST_F(SonarDevice, WithoutOpenDeviceEveryTransferFails) {
    EXPECT_FALSE(H_COPROC_bCoprocessorReady());
    std::array<U8, 200> buf{};
    EXPECT_EQ(H_COPROC_u32Transfer(buf.data(), 187, SEND_TO_COPROC), H_COPROC_FAILED);
    EXPECT_EQ(H_COPROC_u32Transfer(buf.data(), 200, RECEIVE_FROM_COPROC), H_COPROC_FAILED);

    H_COPROC_vInitialize();
    ASSERT_TRUE(H_COPROC_bCoprocessorReady());
    EXPECT_EQ(H_COPROC_u32Transfer(buf.data(), 200, static_cast<COPROC_DATA_DIRECTION>(3)), H_COPROC_FAILED);
    EXPECT_EQ(H_COPROC_u32Transfer(buf.data(), 200, static_cast<COPROC_DATA_DIRECTION>(0)), H_COPROC_FAILED);
}

TEST_F(SonarDevice, AbsentDeviceStaysNotReadyUntilALaterInitialiseFindsIt) {
    m_sea.bAbsent = TRUE;
    HOST_SONAR_vSetSea(m_sea);
    testing::internal::CaptureStdout();
    H_COPROC_vInitialize();
    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_NE(sLog.find("data block ptr = "), std::string::npos) << sLog;
    EXPECT_NE(sLog.find(" and file handle = 0\r\n"), std::string::npos) << sLog;
    ASSERT_NE(gpu8NonCachedDataBlock, nullptr);
    U8 *pu8Buffer = gpu8NonCachedDataBlock;
    EXPECT_FALSE(H_COPROC_bCoprocessorReady());
    EXPECT_EQ(Receive(), H_COPROC_FAILED);
    EXPECT_EQ(Send({tDualDown(100)}), H_COPROC_FAILED);

    m_sea.bAbsent = FALSE;
    HOST_SONAR_vSetSea(m_sea);
    H_COPROC_vInitialize();
    EXPECT_TRUE(H_COPROC_bCoprocessorReady());
    EXPECT_EQ(gpu8NonCachedDataBlock, pu8Buffer);  // allocated once
    EXPECT_EQ(Send({tDualDown(100)}), 187u);
    EXPECT_EQ(Receive(), 4u + 31u + 3u * 150u);
}

// The layout of the receive blocks that answer a two-sequence request: each block echoes the
// sequence it ran, alternating; three channels interleaved; noise before the echo; the bottom
// where the sea floor puts it; the readings at the end.
TEST_F(SonarDevice, TransmitRequestReturnsReceiveBlocksOfTheRightLayout) {
    H_COPROC_vInitialize();
    ASSERT_TRUE(H_COPROC_bCoprocessorReady());
    const SEQUENCE down = tDualDown(800);
    const SEQUENCE side = tSideScan(700);
    ASSERT_EQ(Send({down, side}), 187u);
    std::array<U8, 187> request;
    std::copy(gpu8NonCachedDataBlock, gpu8NonCachedDataBlock + 187, request.begin());

    const U32 u32Bottom = u32Sample(12.0, 1463.0);
    ASSERT_EQ(u32Bottom, 631u);
    for (U32 u32Block = 0; u32Block < 4; ++u32Block) {
        const BOOLEAN bDown = u32Block % 2 == 0;
        const U32 u32Samples = bDown ? 800 : 700;
        const U32 u32Length = 4 + 31 + 3 * (50 + u32Samples) + 6;
        ASSERT_EQ(Receive(), u32Length - 6) << "block " << u32Block;

        const U8 *pu8 = gpu8NonCachedDataBlock;
        const U8 *pu8Sent = request.data() + (bDown ? 0 : 31);
        EXPECT_TRUE(std::equal(pu8 + 4, pu8 + 35, pu8Sent)) << "block " << u32Block << " echoes its sequence";
        EXPECT_EQ(u16At(pu8 + 4 + 23), u32Samples);
        EXPECT_EQ(u16At(pu8 + 4 + 25), 50u);

        // Channels that hear a transmission: noise first, then ring-down, then the bottom.
        const std::vector<U32> heard = bDown ? std::vector<U32>{0, 1} : std::vector<U32>{1, 2};
        const U32 u32Silent = bDown ? 2 : 0;
        for (U32 ch : heard) {
            EXPECT_LE(MaxSample(ch, 0, 50), 2 * m_sea.u8NoiseLevel) << "noise steps, channel " << ch;
            EXPECT_GT(Sample(ch, 50), 150) << "ring-down, channel " << ch;
            EXPECT_EQ(FirstEcho(ch, 50, u32Samples, 100), u32Bottom) << "channel " << ch;
        }
        EXPECT_EQ(MaxSample(u32Silent, 0, 50 + u32Samples), 0) << "disabled channel " << u32Silent;

        const U8 *pu8Trailer = pu8 + u32Length - 6;
        EXPECT_EQ(u16At(pu8Trailer), m_sea.au16Readings[0]);
        EXPECT_EQ(u16At(pu8Trailer + 2), m_sea.au16Readings[1]);
        EXPECT_EQ(u16At(pu8Trailer + 4), m_sea.au16Readings[2]);
    }
}

TEST_F(SonarDevice, FullBlockFillsTheBufferExactlyAndLongerRequestsAreCut) {
    H_COPROC_vInitialize();
    ASSERT_EQ(Send({tDualDown(55000)}), 187u);
    EXPECT_EQ(Receive(), BLOCK - 6);

    SEQUENCE big = tDualDown(60000);
    big.u16Noise = 80;
    ASSERT_EQ(Send({big}), 187u);
    EXPECT_EQ(Receive(), BLOCK - 6);
    // The echo tells what was acquired: all the noise asked for, the rest of the buffer in echo.
    EXPECT_EQ(u16At(gpu8NonCachedDataBlock + 4 + 25), 80u);
    EXPECT_EQ(u16At(gpu8NonCachedDataBlock + 4 + 23), 55050u - 80u);
}

TEST_F(SonarDevice, ReadBeforeAnyRequestReturnsAnEmptyBlock) {
    H_COPROC_vInitialize();
    EXPECT_EQ(Receive(), 35u);
    EXPECT_EQ(u16At(gpu8NonCachedDataBlock + 35), m_sea.au16Readings[0]);
}

TEST_F(SonarDevice, RequestsThatAreNotWholeAreRefused) {
    H_COPROC_vInitialize();
    vBuildRequest(gpu8NonCachedDataBlock, {tDualDown(100)});
    EXPECT_EQ(H_COPROC_u32Transfer(gpu8NonCachedDataBlock, 186, SEND_TO_COPROC), H_COPROC_FAILED);
    gpu8NonCachedDataBlock[186] = 0;
    EXPECT_EQ(H_COPROC_u32Transfer(gpu8NonCachedDataBlock, 187, SEND_TO_COPROC), H_COPROC_FAILED);
    gpu8NonCachedDataBlock[186] = 7;
    EXPECT_EQ(H_COPROC_u32Transfer(gpu8NonCachedDataBlock, 187, SEND_TO_COPROC), H_COPROC_FAILED);
}

// The readings at the end of a block: a receive of 1000 bytes returns 994 and takes them from
// bytes 994 to 999, each shifted left by 6.
TEST_F(SonarDevice, TrailerReadingsArePublishedShiftedBySix) {
    H_COPROC_vInitialize();
    ASSERT_EQ(Send({tDualDown(1000)}), 187u);
    ASSERT_EQ(Receive(1000), 994u);
    const U8 *pu8 = gpu8NonCachedDataBlock;
    EXPECT_EQ(u32Item("AD00"), static_cast<U32>(u16At(pu8 + 994)) << 6);
    EXPECT_EQ(u32Item("AD02"), static_cast<U32>(u16At(pu8 + 996)) << 6);
    EXPECT_EQ(u32Item("AD05"), static_cast<U32>(u16At(pu8 + 998)) << 6);
}

TEST_F(SonarDevice, ReadingsAreUpdatedAtMostEvery500ms) {
    m_sea.au16Readings = {100, 200, 300};
    HOST_SONAR_vSetSea(m_sea);
    H_COPROC_vInitialize();
    const U32 u32Start = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    ASSERT_NE(Receive(), H_COPROC_FAILED);  // the first readings go out at once
    EXPECT_EQ(u32Item("AD00"), 100u << 6);
    EXPECT_EQ(u32Item("AD02"), 200u << 6);
    EXPECT_EQ(u32Item("AD05"), 300u << 6);

    m_sea.au16Readings = {101, 201, 301};
    HOST_SONAR_vSetSea(m_sea);
    ASSERT_NE(Receive(), H_COPROC_FAILED);
    EXPECT_EQ(u32Item("AD02"), 200u << 6) << "a second block right away leaves the readings";

    // Keep receiving until the new readings appear: not before 500 ms.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (u32Item("AD02") != (201u << 6) && std::chrono::steady_clock::now() < end) {
        ASSERT_NE(Receive(), H_COPROC_FAILED);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const U32 u32Elapsed = H_TICK_u32ElapsedTime(u32Start, H_TICK_u32ReadFreeRunningTimerInMilliSeconds());
    EXPECT_EQ(u32Item("AD00"), 101u << 6);
    EXPECT_EQ(u32Item("AD02"), 201u << 6);
    EXPECT_EQ(u32Item("AD05"), 301u << 6);
    EXPECT_GE(u32Elapsed, 500u);
}

TEST_F(SonarDevice, OptionNoAdcPublishesNoReadings) {
    opt_noadc = TRUE;
    H_COPROC_vInitialize();
    ASSERT_EQ(Send({tDualDown(100)}), 187u);
    EXPECT_EQ(Receive(), 35u + 3u * 150u);
    EXPECT_FALSE(H_DATABASE_bFetchU32(FCID("AD02"), nullptr, nullptr, nullptr));
}

// Simulation mode: every pulse of every sequence in use goes out as TXMODE_NONE, so the
// coprocessor transmits nothing and the channels carry noise alone.
TEST_F(SonarDevice, SimulationModeStopsEveryPulseOfTheSequencesInUse) {
    H_COPROC_vInitialize();
    H_COPROC_vSimulate(TRUE);
    SEQUENCE third = tDualDown(300);
    third.pulses[2] = {83, 8, 2, 1, 1};
    vBuildRequest(gpu8NonCachedDataBlock, {tDualDown(300), tSideScan(300), third});
    std::array<U8, 187> before;
    std::copy(gpu8NonCachedDataBlock, gpu8NonCachedDataBlock + 187, before.begin());
    ASSERT_EQ(H_COPROC_u32Transfer(gpu8NonCachedDataBlock, 187, SEND_TO_COPROC), 187u);

    const std::array<U32, 9> modes = {3, 9, 15, 34, 40, 46, 65, 71, 77};
    for (U32 i = 0; i < 187; ++i) {
        if (std::find(modes.begin(), modes.end(), i) != modes.end())
            EXPECT_EQ(gpu8NonCachedDataBlock[i], 3) << "byte " << i;
        else
            EXPECT_EQ(gpu8NonCachedDataBlock[i], before[i]) << "byte " << i;
    }
    for (U32 u32Block = 0; u32Block < 3; ++u32Block) {
        ASSERT_EQ(Receive(), 35u + 3u * 350u);
        for (U32 ch = 0; ch < 3; ++ch) EXPECT_LE(MaxSample(ch, 0, 350), 2 * m_sea.u8NoiseLevel);
    }

    H_COPROC_vSimulate(FALSE);
    ASSERT_EQ(Send({tDualDown(300)}), 187u);
    EXPECT_EQ(gpu8NonCachedDataBlock[3], 1) << "simulation off: the request goes out as built";
}

// The count byte of a request is not to be trusted: simulation mode never alters more than the
// six sequences a request holds, nor reads past a short transfer.
TEST_F(SonarDevice, SimulationModeStaysInsideTheRequest) {
    H_COPROC_vInitialize();
    H_COPROC_vSimulate(TRUE);
    std::vector<U8> request(187, 1);
    request[186] = 255;
    EXPECT_EQ(H_COPROC_u32Transfer(request.data(), 187, SEND_TO_COPROC), H_COPROC_FAILED);
    for (U32 s = 0; s < 6; ++s) EXPECT_EQ(request[31 * s + 15], 3) << "sequence " << s;

    std::vector<U8> shortRequest(100, 1);
    EXPECT_EQ(H_COPROC_u32Transfer(shortRequest.data(), 100, SEND_TO_COPROC), H_COPROC_FAILED);
    EXPECT_EQ(shortRequest[3], 1);
}

TEST_F(SonarDevice, ShortAndFailedReads) {
    H_COPROC_vInitialize();
    ASSERT_EQ(Send({tDualDown(200)}), 187u);

    struct CASE {
        HOST_SONAR_FAULT eFault;
        U32 u32ShortBytes;
        U32 u32Expected;
    };
    const CASE cases[] = {
        {HOST_SONAR_FAULT_FAILED_READ, 0, H_COPROC_FAILED},
        {HOST_SONAR_FAULT_SHORT_READ, 0, 0},       // no block came
        {HOST_SONAR_FAULT_SHORT_READ, 6, 6},       // 8 bytes or fewer: as read
        {HOST_SONAR_FAULT_SHORT_READ, 8, 8},
        {HOST_SONAR_FAULT_SHORT_READ, 9, 3},       // more than 8: less the trailer
        {HOST_SONAR_FAULT_SHORT_READ, 35, 29},
    };
    for (const CASE &c : cases) {
        m_sea.eFault = c.eFault;
        m_sea.u32FaultReads = 1;
        m_sea.u32ShortBytes = c.u32ShortBytes;
        HOST_SONAR_vSetSea(m_sea);
        EXPECT_EQ(Receive(), c.u32Expected) << c.eFault << " " << c.u32ShortBytes;
        EXPECT_EQ(Receive(), 35u + 3u * 250u) << "the fault lasted one read";
    }
}

TEST_F(SonarDevice, NoTransducerGivesNoiseAndAnOpenTemperatureInput) {
    m_sea.eFault = HOST_SONAR_FAULT_NO_TRANSDUCER;
    HOST_SONAR_vSetSea(m_sea);
    H_COPROC_vInitialize();
    ASSERT_EQ(Send({tDualDown(1000)}), 187u);
    ASSERT_EQ(Receive(), 35u + 3u * 1050u);
    for (U32 ch = 0; ch < 2; ++ch) EXPECT_LE(MaxSample(ch, 0, 1050), 2 * m_sea.u8NoiseLevel);
    EXPECT_GE(u32Item("AD02"), 0xFD00u) << "transducer detection takes this as no temperature sensor";
    EXPECT_EQ(u32Item("AD00"), static_cast<U32>(m_sea.au16Readings[0]) << 6);
}

// The sea floor: the bottom follows its slope over emulated time, fish and a thermocline show
// above it, the noise level holds before the echo.
TEST_F(SonarDevice, EchoesFollowTheScriptedSeaFloor) {
    m_sea.fBottomMetres = 20.0f;
    m_sea.fSlopeMetresPerSecond = -1.0f;
    m_sea.u32PingMs = 1000;
    m_sea.u32FishCount = 1;
    m_sea.aFish[0] = {8.0f, 150};
    m_sea.fThermoclineMetres = 4.0f;
    m_sea.u8ThermoclineLevel = 120;
    m_sea.u8NoiseLevel = 0;
    m_sea.u32SoundSpeed = 1500;
    HOST_SONAR_vSetSea(m_sea);
    H_COPROC_vInitialize();
    ASSERT_EQ(Send({tDualDown(2000)}), 187u);

    // Three blocks so far: the one about to come is taken at emulated time 3 s.
    for (int i = 0; i < 3; ++i) ASSERT_NE(Receive(), H_COPROC_FAILED);
    EXPECT_FLOAT_EQ(HOST_SONAR_fBottomMetres(), 17.0f);
    ASSERT_NE(Receive(), H_COPROC_FAILED);

    const U32 u32Layer = u32Sample(4.0, 1500);
    const U32 u32Fish = u32Sample(8.0, 1500);
    const U32 u32Bottom = u32Sample(17.0, 1500);
    EXPECT_EQ(FirstEcho(0, 50, 2000, 40, 50), u32Layer - u32Sample(0.3, 1500));
    EXPECT_EQ(FirstEcho(0, 50, 2000, u32Layer + 40, 50), u32Fish - (7 / 2 + 1));  // 10 cycles at 50 kHz
    EXPECT_EQ(FirstEcho(0, 50, 2000, u32Fish + 10, 160), u32Bottom);
    EXPECT_EQ(MaxSample(0, 0, 50), 0) << "no noise";
}

// The start-up detection's ping: 200 kHz on the left element, channel 0 alone, 256 noise and 32
// echo samples. With a transducer the burst's ring-down lifts the first echo samples well above
// the noise; without one they stay at the noise.
TEST_F(SonarDevice, DetectionPingSeesTheRingDownOnlyWithATransducer) {
    m_sea.au16Readings[1] = 1023;  // a transducer without a temperature sensor
    HOST_SONAR_vSetSea(m_sea);
    H_COPROC_vInitialize();
    SEQUENCE detect;
    detect.pulses[0] = {200, 26, 2, 2, 0};
    detect.u16Samples = 32;
    detect.u16Noise = 256;
    detect.u8RxFrequency = 1;
    detect.u8Bandwidth = 1;
    detect.u8RxEnable = 0xFD;

    for (const BOOLEAN bTransducer : {TRUE, FALSE}) {
        m_sea.eFault = bTransducer ? HOST_SONAR_FAULT_NONE : HOST_SONAR_FAULT_NO_TRANSDUCER;
        HOST_SONAR_vSetSea(m_sea);
        ASSERT_EQ(Send({detect}), 187u);
        ASSERT_EQ(Receive(), 35u + 3u * 288u);
        S32 s32Noise = 0, s32Echo = 0;
        for (U32 t = 0; t < 256; ++t) s32Noise += Sample(0, t);
        for (U32 t = 256; t < 288; ++t) s32Echo += Sample(0, t);
        const S32 s32Difference = s32Echo / 32 - s32Noise / 256;
        if (bTransducer)
            EXPECT_GE(s32Difference, 91) << "above the detection threshold for the default margin";
        else
            EXPECT_LT(s32Difference, 10);
        EXPECT_EQ(MaxSample(1, 0, 288), 0);
        EXPECT_EQ(MaxSample(2, 0, 288), 0);
    }
}
