// The ping data director: blanking, local delivery or return to the pool, blank-scroll and
// triple pings.
#include <gtest/gtest.h>

#include <vector>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_queue.h"
#include "core/h_memory.h"
#include "sonar/s_ping_pool.h"
#include "sonar/t_n_ping.h"
#include "sonar/u_ping.h"
#include "sonar/x_pingdirector.h"

namespace {

class Director : public testing::Test {
protected:
    void SetUp() override {
        S_PING_vBuildPool();
        s_bSonarEnabled = TRUE;
        s_bZeroAllPingDataBeforeSending = FALSE;
        s_u32NetworkPingMask = 0;
        U_PING_vSetSystemState(STATE_NORMAL_RUN);
        for (U16 i = 0; i < 4; ++i) U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, i);
    }
    void TearDown() override {
        // Every descriptor must be back in the pool or in a message that the test drained.
        for (PING_DESCRIPTOR *p : vecDrainProcess()) S_PING_vReturnDescriptor(p);
        EXPECT_EQ(L_QUEUE_Inquire(Q_PING), static_cast<S32>(PING_POOL_SIZE));
    }

    static PING_DESCRIPTOR *pPing(BEAM Beam, U32 u32Samples = 100) {
        PING_DESCRIPTOR *p = S_PING_pTakeDescriptor();
        p->Beam = Beam;
        p->u32NumberOfSamples = u32Samples;
        for (U32 i = 0; i < u32Samples; ++i) p->pu8RawSonarData[i] = 0x5A;
        p->u32TransmitFrequencyHertz = 83000;
        return p;
    }

    // Descriptors of the ping messages waiting for the processing task (other mails dropped).
    std::vector<PING_DESCRIPTOR *> vecDrainProcess() {
        std::vector<PING_DESCRIPTOR *> v;
        while (RTXCMSG *pMsg = L_MBOX_Receive(M_PROCESS)) {
            auto *pGeneric = reinterpret_cast<GENERIC_MESSAGE *>(pMsg);
            if (pGeneric->Cmd == CMD_ID_SONAR_PROCESS_PING)
                v.push_back(reinterpret_cast<PING_MESSAGE *>(pMsg)->pReturnDescriptor);
            else if (pGeneric->Cmd == CMD_ID_BLANK_SCROLL_PING)
                m_vecBlankBeams.push_back(reinterpret_cast<MSG_BLANK_SCROLL_PING *>(pMsg)->Beam);
            H_MEMORY_vDumpMail(pMsg);
        }
        return v;
    }

    std::vector<BEAM> m_vecBlankBeams;
};

TEST_F(Director, RoutesLivePingsByStateAndNetworkMask) {
    struct {
        const char *pcCase;
        U32 eState;
        U32 u32NetworkMask;
        BEAM Beam;
        NET_SOURCE_TYPE eSource;
        bool bDelivered;
    } const cases[] = {
        {"2D in normal run", STATE_NORMAL_RUN, 0, 1, SONAR_SOURCE_2D, true},
        {"live 2D during playback", STATE_PLAYBACK, 0, 1, SONAR_SOURCE_2D, false},
        {"2D taken from the network", STATE_NORMAL_RUN, 0x1, 1, SONAR_SOURCE_2D, false},
        {"2D from the network in simulation", STATE_SIMULATION, 0x1, 0, SONAR_SOURCE_2D, false},
        {"side beam from the network in simulation", STATE_SIMULATION, 0x4, 2, SONAR_SOURCE_PQ, true},
        {"side beam from the network in normal run", STATE_NORMAL_RUN, 0x4, 3, SONAR_SOURCE_PQ, false},
        {"side beam with only 2D from the network", STATE_NORMAL_RUN, 0x1, 3, SONAR_SOURCE_PQ, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pcCase);
        U_PING_vSetSystemState(c.eState);
        s_u32NetworkPingMask = c.u32NetworkMask;
        PING_DESCRIPTOR *p = pPing(c.Beam);
        X_pingDataDirector(c.eSource, FALSE, NETWORK_SONAR_PROCESS, 0, p, nullptr, nullptr);
        const std::vector<PING_DESCRIPTOR *> delivered = vecDrainProcess();
        if (c.bDelivered) {
            ASSERT_EQ(delivered.size(), 1u);
            EXPECT_EQ(delivered[0], p);
            EXPECT_TRUE(p->bIsLocal);
            S_PING_vReturnDescriptor(p);
        } else {
            EXPECT_TRUE(delivered.empty());
        }
        EXPECT_EQ(L_QUEUE_Inquire(Q_PING), static_cast<S32>(PING_POOL_SIZE));
    }
}

TEST_F(Director, SourceShownFromAnotherUnitIsNotProcessedLocally) {
    U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_CONNECTED, SONAR_SOURCE_PQ);
    X_pingDataDirector(SONAR_SOURCE_PQ, FALSE, NETWORK_SONAR_PROCESS, 0, pPing(3), nullptr, nullptr);
    EXPECT_TRUE(vecDrainProcess().empty());
    // The 2D source is still this unit's own.
    PING_DESCRIPTOR *p = pPing(1);
    X_pingDataDirector(SONAR_SOURCE_2D, FALSE, NETWORK_SONAR_PROCESS, 0, p, nullptr, nullptr);
    EXPECT_EQ(vecDrainProcess(), std::vector<PING_DESCRIPTOR *>{p});
    S_PING_vReturnDescriptor(p);
}

TEST_F(Director, PlaybackPingsAreDeliveredDuringPlayback) {
    U_PING_vSetSystemState(STATE_PLAYBACK);
    s_bZeroAllPingDataBeforeSending = TRUE;  // never applied to recorded pings
    PING_DESCRIPTOR *p = pPing(1);
    X_pingDataDirector(SONAR_SOURCE_2D, TRUE, NETWORK_SONAR_PROCESS, 0, p, nullptr, nullptr);
    EXPECT_EQ(vecDrainProcess(), std::vector<PING_DESCRIPTOR *>{p});
    EXPECT_EQ(p->pu8RawSonarData[0], 0x5A);
    S_PING_vReturnDescriptor(p);
}

TEST_F(Director, BlankingZeroesTheSamplesOfLivePings) {
    s_bZeroAllPingDataBeforeSending = TRUE;
    PING_DESCRIPTOR *p = pPing(1, 300);
    p->pu8RawSonarData[300] = 0x77;  // beyond the sample count: untouched
    X_pingDataDirector(SONAR_SOURCE_2D, FALSE, NETWORK_SONAR_PROCESS, 0, p, nullptr, nullptr);
    ASSERT_EQ(vecDrainProcess(), std::vector<PING_DESCRIPTOR *>{p});
    for (U32 i = 0; i < 300; ++i) ASSERT_EQ(p->pu8RawSonarData[i], 0) << i;
    EXPECT_EQ(p->pu8RawSonarData[300], 0x77);
    S_PING_vReturnDescriptor(p);
}

TEST_F(Director, NoBeamPingGetsTheDefaultFrequency) {
    PING_DESCRIPTOR *p = pPing(BEAM_NONE);
    X_pingDataDirector(SONAR_SOURCE_2D, FALSE, NETWORK_SONAR_PROCESS, 0, p, nullptr, nullptr);
    ASSERT_EQ(vecDrainProcess(), std::vector<PING_DESCRIPTOR *>{p});
    EXPECT_EQ(p->u32TransmitFrequencyHertz, 200000u);
    S_PING_vReturnDescriptor(p);
}

TEST_F(Director, BlankPlaybackPingScrollsWithTheDescriptorAlreadyBack) {
    U_PING_vSetSystemState(STATE_PLAYBACK);
    X_pingDataDirector(SONAR_SOURCE_PQ, TRUE, NETWORK_SONAR_PROCESS_BLANK, 0, pPing(2), nullptr, nullptr);
    EXPECT_EQ(L_QUEUE_Inquire(Q_PING), static_cast<S32>(PING_POOL_SIZE));
    EXPECT_TRUE(vecDrainProcess().empty());
    EXPECT_EQ(m_vecBlankBeams, std::vector<BEAM>{2});
}

TEST_F(Director, TriplePingGoesToThe3DMailbox) {
    PING_DESCRIPTOR *a = pPing(0), *b = pPing(1), *c = pPing(2);
    X_pingDataDirector(SONAR_SOURCE_2D, FALSE, NETWORK_SONAR_PROCESS_3D, 1, a, b, c);
    RTXCMSG *pMsg = L_MBOX_Receive(M_3D_PROCESS);
    ASSERT_NE(pMsg, nullptr);
    auto *pTriple = reinterpret_cast<TRIPLE_PING_MESSAGE *>(pMsg);
    EXPECT_EQ(pTriple->GenericMessage.Cmd, CMD_ID_SONAR_PROCESS_TRIPLE_PING);
    EXPECT_EQ(pTriple->apReturnDescriptor[0], a);
    EXPECT_EQ(pTriple->apReturnDescriptor[2], c);
    EXPECT_TRUE(pTriple->bBlankPing);
    for (PING_DESCRIPTOR *p : pTriple->apReturnDescriptor) {
        EXPECT_TRUE(p->bIsLocal);
        S_PING_vReturnDescriptor(p);
    }
    H_MEMORY_vDumpMail(pMsg);

    // During playback a live triple goes back to the pool whole.
    U_PING_vSetSystemState(STATE_PLAYBACK);
    X_pingDataDirector(SONAR_SOURCE_2D, FALSE, NETWORK_SONAR_PROCESS_3D, 0, pPing(0), pPing(1), pPing(2));
    EXPECT_EQ(L_MBOX_Receive(M_3D_PROCESS), nullptr);
}

TEST(DirectorSources, SourceOfABeam) {
    EXPECT_EQ(X_eSourceForBeam(0, 1), SONAR_SOURCE_2D);
    EXPECT_EQ(X_eSourceForBeam(1, 15), SONAR_SOURCE_2D);
    EXPECT_EQ(X_eSourceForBeam(2, 15), SONAR_SOURCE_2D);
    EXPECT_EQ(X_eSourceForBeam(2, 17), SONAR_SOURCE_PQ);
    EXPECT_EQ(X_eSourceForBeam(3, 15), SONAR_SOURCE_PQ);
}

}  // namespace
