// The ping task against the emulated coprocessor: null requests until the system runs, the
// down-beam request and its descriptors, changes that reach the next request through the data
// store, device failures that are no ping, and the pool without leaks over 10 000 pings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_queue.h"
#include "LSVC/l_task.h"
#include "Platform/host/host_sonar.h"
#include "core/h_coproc.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "sonar/s_ping_pool.h"
#include "sonar/s_txcycles.h"
#include "sonar/s_txseq.h"
#include "sonar/t_n_ping.h"
#include "sonar/u_ping.h"

namespace fs = std::filesystem;

namespace {

template <typename PREDICATE>
bool WaitFor(PREDICATE predicate, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

U16 u16At(const std::array<U8, 187> &req, U32 u32Offset) {
    return static_cast<U16>(req[u32Offset] | (req[u32Offset + 1] << 8));
}

// Stands in for the processing task: takes every ping message, notes what it carried and returns
// the descriptor to the pool.
struct PROCESSING {
    std::atomic<bool> bStop{false};
    std::atomic<U32> u32Pings{0};
    std::array<std::atomic<U32>, 4> au32PerBeam{};
    std::mutex lock;
    PING_DESCRIPTOR lastBeam1{};
    std::vector<U8> lastSamples;
    std::thread thread;

    void Start() {
        thread = std::thread([this] {
            while (!bStop) {
                RTXCMSG *pMsg = L_MBOX_ReceiveWaitTicks(M_PROCESS, 20);
                if (pMsg == nullptr) continue;
                auto *pGeneric = reinterpret_cast<GENERIC_MESSAGE *>(pMsg);
                if (pGeneric->Cmd == CMD_ID_SONAR_PROCESS_PING) {
                    PING_DESCRIPTOR *pDesc = reinterpret_cast<PING_MESSAGE *>(pMsg)->pReturnDescriptor;
                    if (pDesc->Beam < 4) au32PerBeam[pDesc->Beam]++;
                    if (pDesc->Beam == 1) {
                        std::lock_guard<std::mutex> guard(lock);
                        lastBeam1 = *pDesc;
                        lastSamples.assign(pDesc->pu8RawSonarData, pDesc->pu8RawSonarData + pDesc->u32NumberOfSamples);
                    }
                    u32Pings++;
                    S_PING_vReturnDescriptorOrFail(pDesc);
                }
                H_MEMORY_vDumpMail(pMsg);
            }
        });
    }
};

class PingTask : public testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("PELMOR_PING_TEST_ROOT") == nullptr) {
            char acTemplate[] = "/tmp/pelmor_ping_XXXXXX";
            ASSERT_NE(::mkdtemp(acTemplate), nullptr);
            ::setenv("PELMOR_PING_TEST_ROOT", acTemplate, 1);
            m_sOwnRoot = acTemplate;
        }
        ::setenv("PELMOR_ROOT", std::getenv("PELMOR_PING_TEST_ROOT"), 1);
        H_DATABASE_vInit();
        L_MBOX_DefineSema(M_PING, SEMA_MBOX_PING);

        HOST_SONAR_SEA sea = HOST_SONAR_tDefaultSea();
        sea.bPace = FALSE;
        sea.fBottomMetres = 12.0f;
        sea.u8BottomLevel = 200;
        sea.u8NoiseLevel = 8;
        HOST_SONAR_vSetSea(sea);

        // A unit in normal run with transducer 1 and its own 2D sonar.
        H_DATABASE_bUpdateEverythingS32(FCID("ITXD"), 1, 2, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingU32(FCID("SSTS"), 1, 2, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingU32(FCID("CCST"), STATE_NORMAL_RUN, 2, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingU32(FCID("ELPM"), 1, 2, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingU32(FCID("TSMG"), M_HISTORY, 2, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
        U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, 0);
        m_processing.Start();
    }
    void TearDown() override {
        std::error_code ec;
        if (!m_sOwnRoot.empty()) fs::remove_all(m_sOwnRoot, ec);
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(HasFailure() ? 1 : 0);
    }

    void StartTask() {
        ASSERT_EQ(L_TASK_Start(PINGTASK), 0);
        ASSERT_TRUE(WaitFor([] {
            U32 u32 = 0;
            return H_DATABASE_bFetchU32(FCID("TPNG"), &u32, nullptr, nullptr) && u32 == M_PING;
        }));
    }

    static void Send(CMD_ID cmd) {
        auto *pMsg = static_cast<GENERIC_MESSAGE *>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        pMsg->Cmd = cmd;
        ASSERT_EQ(L_MBOX_Send(M_PING, &pMsg->msghdr, MSG_PRIORITY_NORMAL, 0), 0);
    }

    void RunSystem() {
        Send(CMD_ID_RUN_SYSTEM);
        const U32 u32Before = m_processing.u32Pings;
        ASSERT_TRUE(WaitFor([&] { return m_processing.u32Pings > u32Before + 2; })) << "no pings after run";
    }

    // Writes a setting and waits for the request that follows it.
    std::array<U8, 187> RequestAfter(void (*pfChange)(void)) {
        const U32 u32Before = T_N_PING_u32CopyLastRequest(nullptr);
        pfChange();
        EXPECT_TRUE(WaitFor([&] { return T_N_PING_u32CopyLastRequest(nullptr) > u32Before; }))
            << "the change wrote no new request";
        // Let any further notification of the same change settle into one last request.
        const U32 u32Pings = m_processing.u32Pings;
        WaitFor([&] { return m_processing.u32Pings > u32Pings + PING_POOL_SIZE + 2; });
        std::array<U8, 187> req{};
        T_N_PING_u32CopyLastRequest(req.data());
        return req;
    }

    PROCESSING m_processing;

private:
    std::string m_sOwnRoot;
};

// Checks one pulse of a request image.
void ExpectPulse(const std::array<U8, 187> &req, U32 u32Seq, U32 u32Pulse, U16 u16Freq, U8 u8Mode, U8 u8Output,
                 U8 u8Duty) {
    const U32 o = 31 * u32Seq + 6 * u32Pulse;
    EXPECT_EQ(u16At(req, o), u16Freq) << "seq " << u32Seq << " pulse " << u32Pulse;
    EXPECT_EQ(req[o + 3], u8Mode) << "seq " << u32Seq << " pulse " << u32Pulse;
    EXPECT_EQ(req[o + 4], u8Output) << "seq " << u32Seq << " pulse " << u32Pulse;
    EXPECT_EQ(req[o + 5], u8Duty) << "seq " << u32Seq << " pulse " << u32Pulse;
}

void ExpectNullRequest(const std::array<U8, 187> &req) {
    EXPECT_EQ(req[186], 2);
    for (U32 s = 0; s < 2; s++) {
        EXPECT_EQ(u16At(req, 31 * s + 23), 0u);
        for (U32 p = 0; p < 3; p++) ExpectPulse(req, s, p, 0, TXMODE_NONE, 0, 1);
    }
    for (U32 i = 62; i < 186; i++) EXPECT_EQ(req[i], 0) << i;
}

}  // namespace

TEST_F(PingTask, NullRequestsUntilTheSystemRunsThenDownBeamPings) {
    StartTask();
    const U32 u32Blocks = HOST_SONAR_u32BlocksRead();
    ASSERT_TRUE(WaitFor([&] { return HOST_SONAR_u32BlocksRead() > u32Blocks + 20; })) << "no null turns";

    // Before the run nothing reaches processing, and no request but the null request goes out
    // (with the buffer still clear, none at all).
    EXPECT_EQ(m_processing.u32Pings.load(), 0u);
    std::array<U8, 187> req{};
    if (T_N_PING_u32CopyLastRequest(req.data()) > 0) ExpectNullRequest(req);

    RunSystem();

    // The request and a descriptor of a ping made from it (the depth to ping may still settle).
    PING_DESCRIPTOR d{};
    std::vector<U8> samples;
    bool bStable = false;
    for (int i = 0; i < 200 && !bStable; i++) {
        const U32 u32Count = T_N_PING_u32CopyLastRequest(req.data());
        const U32 u32Pings = m_processing.u32Pings;
        // More pings than the pool holds: the last one was made after the request was read.
        ASSERT_TRUE(WaitFor([&] { return m_processing.u32Pings > u32Pings + PING_POOL_SIZE + 2; }));
        std::lock_guard<std::mutex> guard(m_processing.lock);
        d = m_processing.lastBeam1;
        samples = m_processing.lastSamples;
        bStable = T_N_PING_u32CopyLastRequest(nullptr) == u32Count;
    }
    ASSERT_TRUE(bStable) << "the request never settled";

    // The single 200 kHz request: channel 1 hears the down element at 200 kHz.
    EXPECT_EQ(req[186], 1);
    ExpectPulse(req, 0, 0, 200, TXMODE_TIMER, 1, 1);
    ExpectPulse(req, 0, 1, 0, TXMODE_NONE, 0, 1);
    EXPECT_EQ(req[20], 0);
    EXPECT_EQ(req[22], 0);
    EXPECT_EQ(u16At(req, 25), 50u);
    EXPECT_EQ(req[27], 0x08);
    EXPECT_EQ(req[29], 0xF5);
    EXPECT_EQ(req[30], 0);
    float fDepthToPing = 0.0f;
    ASSERT_TRUE(H_DATABASE_bFetchFloat(FCID("CSPD"), &fDepthToPing, nullptr, nullptr));
    EXPECT_EQ(req[2], S_TXCYCLES_u8CalculateTxCycles(1, fDepthToPing, 0.0f, 1));

    // Every ping is a beam-1 descriptor with the echoed facts and the de-interleaved samples:
    // noise near the sea's level, and the bottom echo where 12 m lies at 1463 m/s.
    EXPECT_EQ(m_processing.au32PerBeam[0].load(), 0u);
    EXPECT_EQ(d.u32TransmitFrequencyHertz, 200000u);
    EXPECT_EQ(d.u32SamplePeriodMicroSeconds, 26u);
    EXPECT_EQ(d.u8TransmitPower, 1);
    EXPECT_EQ(d.u8Transducer, 1);
    EXPECT_EQ(d.u8TransmitCycles, req[2]);
    EXPECT_EQ(d.u32NumberOfSamples, u16At(req, 23));
    EXPECT_TRUE(d.bIsLocal);
    EXPECT_FALSE(d.bSimulated);
    EXPECT_GT(d.u8PeakNoiseLevel, 0);
    EXPECT_LT(d.u8NoiseLevel, 40);
    const U32 u32BottomSample = (12u * 2000000u / 1463u + 13u) / 26u;
    ASSERT_GT(samples.size(), u32BottomSample + 20);
    U8 u8Peak = 0;
    for (U32 i = u32BottomSample - 10; i < u32BottomSample + 20; i++) u8Peak = std::max(u8Peak, samples[i]);
    EXPECT_GT(u8Peak, 100) << "no bottom echo near sample " << u32BottomSample;
    EXPECT_LT(samples[u32BottomSample / 2], 100);
}

TEST_F(PingTask, SonarSwitchedOffSendsTheNullRequest) {
    StartTask();
    RunSystem();
    const std::array<U8, 187> req = RequestAfter([] { H_DATABASE_bUpdateValueBoolean(FCID("SSEN"), FALSE, 2); });
    ExpectNullRequest(req);
    const U32 u32Pings = m_processing.u32Pings;
    const U32 u32Blocks = HOST_SONAR_u32BlocksRead();
    ASSERT_TRUE(WaitFor([&] { return HOST_SONAR_u32BlocksRead() > u32Blocks + 50; })) << "no null turns";
    EXPECT_LE(m_processing.u32Pings - u32Pings, 2u) << "pings while the sonar is off";
}

TEST_F(PingTask, ChangesInTheDataStoreChangeTheNextRequest) {
    StartTask();
    RunSystem();

    // Transmit power: the setting replaces the automatic choice.
    std::array<U8, 187> req = RequestAfter([] { H_DATABASE_bUpdateValueU32(FCID("SSTP"), 3, 2); });
    EXPECT_EQ(req[18], 3);
    EXPECT_EQ(req[19], 3);

    // 200 kHz frequency: the pulse follows, and the descriptors carry the echoed frequency.
    req = RequestAfter([] { H_DATABASE_bUpdateValueU32(FCID("CSF2"), 190, 2); });
    EXPECT_EQ(u16At(req, 0), 190u);
    {
        const U32 u32Pings = m_processing.u32Pings;
        ASSERT_TRUE(WaitFor([&] { return m_processing.u32Pings > u32Pings + PING_POOL_SIZE + 2; }));
        std::lock_guard<std::mutex> guard(m_processing.lock);
        EXPECT_EQ(m_processing.lastBeam1.u32TransmitFrequencyHertz, 190000u);
    }

    // Transducer 11: its 200 kHz cycles, and the descriptors name it.
    req = RequestAfter([] { H_DATABASE_bUpdateValueU32(FCID("SSTS"), 11, 2); });
    float fDepthToPing = 0.0f;
    ASSERT_TRUE(H_DATABASE_bFetchFloat(FCID("CSPD"), &fDepthToPing, nullptr, nullptr));
    EXPECT_EQ(req[2], S_TXCYCLES_u8CalculateTxCycles(1, fDepthToPing, 0.0f, 11));
    {
        const U32 u32Pings = m_processing.u32Pings;
        ASSERT_TRUE(WaitFor([&] { return m_processing.u32Pings > u32Pings + PING_POOL_SIZE + 2; }));
        std::lock_guard<std::mutex> guard(m_processing.lock);
        EXPECT_EQ(m_processing.lastBeam1.u8Transducer, 11);
    }

    // The dual-beam view: low frequency and 200 kHz in parallel, both beams delivered.
    req = RequestAfter([] { H_DATABASE_bUpdateValueU32(FCID("CVEW"), 51, 2); });
    ExpectPulse(req, 0, 0, 83, TXMODE_TIMER, 1, 1);
    ExpectPulse(req, 0, 1, 190, TXMODE_TIMER, 1, 1);
    EXPECT_EQ(req[27], 0x09);
    EXPECT_EQ(req[29], 0xF5);
    const U32 u32Beam0 = m_processing.au32PerBeam[0];
    EXPECT_TRUE(WaitFor([&] { return m_processing.au32PerBeam[0] > u32Beam0 + 3; })) << "no low-frequency beam";

    // Range: a maximum depth to ping below the bottom shortens what every beam listens to.
    const U16 u16SamplesBefore = u16At(req, 23);
    req = RequestAfter([] { H_DATABASE_bUpdateValueFloat(FCID("SSMD"), 3.0f, 2); });
    EXPECT_LT(u16At(req, 23), u16SamplesBefore);
}

// A failed read, and a short one, are no ping: descriptors come only from whole blocks.
TEST_F(PingTask, FailedAndShortReadsYieldNoPing) {
    StartTask();
    RunSystem();

    struct CASE {
        HOST_SONAR_FAULT eFault;
        bool bCountsAsBlock;  // the emulator counts the read as a block it returned
    };
    for (const CASE &c : {CASE{HOST_SONAR_FAULT_FAILED_READ, false}, CASE{HOST_SONAR_FAULT_SHORT_READ, true}}) {
        constexpr U32 FAULTY_READS = 300;
        const U32 u32Pings = m_processing.u32Pings;
        const U32 u32Blocks = HOST_SONAR_u32BlocksRead();
        HOST_SONAR_SEA sea = HOST_SONAR_tSea();
        sea.eFault = c.eFault;
        sea.u32FaultReads = FAULTY_READS;
        HOST_SONAR_vSetSea(sea);
        // Wait until whole blocks come again after the faulty reads.
        const U32 u32After = u32Blocks + (c.bCountsAsBlock ? FAULTY_READS : 0) + 20;
        ASSERT_TRUE(WaitFor([&] { return HOST_SONAR_u32BlocksRead() > u32After; })) << c.eFault;
        const U32 u32WholeBlocks = HOST_SONAR_u32BlocksRead() - u32Blocks - (c.bCountsAsBlock ? FAULTY_READS : 0);
        // One 200 kHz descriptor per whole block, plus those still on their way to processing when
        // the counts were taken (at most the whole pool).
        EXPECT_LE(m_processing.u32Pings - u32Pings, u32WholeBlocks + PING_POOL_SIZE) << "fault " << c.eFault;
    }
}

TEST_F(PingTask, EveryDescriptorReturnsAfterTenThousandPings) {
    StartTask();
    RunSystem();
    ASSERT_TRUE(WaitFor([&] { return m_processing.u32Pings >= 10000; }, std::chrono::seconds(120)));

    Send(CMD_ID_SHUTDOWN);
    EXPECT_TRUE(WaitFor([] { return L_QUEUE_Inquire(Q_PING) == static_cast<S32>(PING_POOL_SIZE); }))
        << "descriptors missing: " << PING_POOL_SIZE - L_QUEUE_Inquire(Q_PING);
    // After the shutdown the task never pings again.
    const U32 u32Blocks = HOST_SONAR_u32BlocksRead();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_LE(HOST_SONAR_u32BlocksRead(), u32Blocks + 1);
}
