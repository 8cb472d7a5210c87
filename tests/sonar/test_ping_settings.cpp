// The ping task's settings: defaults by priority, reactions to changes, bandwidth choice, the
// control table and the network transducer-change message.
#include <gtest/gtest.h>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_queue.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "sonar/s_ping_pool.h"
#include "sonar/s_txseq.h"
#include "sonar/t_n_ping.h"
#include "sonar/t_n_ping_depth.h"
#include "sonar/t_n_ping_settings.h"
#include "sonar/u_ping.h"
#include "stubs/stub_04_services.h"

namespace {

MESSAGE_NEW_DATA sNew(FOURCHARID id, DB_DATA_TYPE v) {
    MESSAGE_NEW_DATA m{};
    m.Header.Cmd = CMD_ID_NEW_DATA;
    m.FourCharId = id;
    m.dbValue = v;
    m.bValid = TRUE;
    return m;
}
MESSAGE_NEW_DATA sNewU32(FOURCHARID id, U32 u) {
    DB_DATA_TYPE v{};
    v.u32Val = u;
    return sNew(id, v);
}
MESSAGE_NEW_DATA sNewFloat(FOURCHARID id, float f) {
    DB_DATA_TYPE v{};
    v.fVal = f;
    return sNew(id, v);
}

U32 u32Item(FOURCHARID id) {
    U32 u = 0xDEADBEEF;
    H_DATABASE_bFetchU32(id, &u, nullptr, nullptr);
    return u;
}
float fItem(FOURCHARID id) {
    float f = -1.0f;
    H_DATABASE_bFetchFloat(id, &f, nullptr, nullptr);
    return f;
}

// Applies every change notification waiting for the ping task, as its loop would.
void vDrainPingMailbox() {
    while (RTXCMSG *pMsg = L_MBOX_Receive(M_PING)) {
        const auto *pGeneric = reinterpret_cast<const GENERIC_MESSAGE *>(pMsg);
        if (pGeneric->Cmd == CMD_ID_NEW_DATA) vHandleNewData(reinterpret_cast<const MESSAGE_NEW_DATA *>(pMsg));
        H_MEMORY_vDumpMail(pMsg);
    }
}

class PingSettings : public testing::Test {
protected:
    void SetUp() override {
        S_PING_vBuildPool();
        for (U16 i = 0; i < 4; ++i) U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, i);
    }
    void TearDown() override {
        while (RTXCMSG *pMsg = L_MBOX_Receive(M_PING)) H_MEMORY_vDumpMail(pMsg);
        while (RTXCMSG *pMsg = L_MBOX_Receive(M_PROCESS)) H_MEMORY_vDumpMail(pMsg);
        EXPECT_EQ(L_QUEUE_Inquire(Q_PING), static_cast<S32>(PING_POOL_SIZE));
    }
};

TEST_F(PingSettings, StartUpKeepsStoredSettingsAndFactoryResetReplacesThem) {
    H_DATABASE_bUpdateValueU32(FCID("CSFL"), 50, 2);
    H_DATABASE_bUpdateValueU32(FCID("SSSF"), FCID("SSF5"), 2);
    vRegisterDatabaseItems(FALSE);
    EXPECT_EQ(u32Item(FCID("CSFL")), 50u);
    EXPECT_EQ(u32Item(FCID("SSSF")), FCID("SSF5"));
    EXPECT_EQ(u32Item(FCID("CSF2")), 200u);
    EXPECT_EQ(u32Item(FCID("SRPS")), 11u);
    EXPECT_EQ(u32Item(FCID("TPNG")), static_cast<U32>(M_PING));
    EXPECT_EQ(fItem(FCID("SSSR")), 10.0f);
    DB_ATTRIBUTES attrs{};
    float f = 0.0f;
    ASSERT_TRUE(H_DATABASE_bFetchFloat(FCID("CSPD"), &f, nullptr, &attrs));
    EXPECT_EQ(attrs.DataType, D_DEPTH);
    ASSERT_NE(attrs.ppcText, nullptr);
    EXPECT_STREQ(attrs.ppcText[0], "Ping Depth");
    EXPECT_EQ(s_u32PlaybackMode, PLAYBACK_MODE_STOP);
    EXPECT_TRUE(s_bSonarEnabled);

    // Every registered item was mailed once; applying them sets the copies.
    vDrainPingMailbox();
    EXPECT_EQ(s_unitsDepth.load(), static_cast<U32>(U_FEET));

    vRegisterDatabaseItems(TRUE);
    EXPECT_EQ(u32Item(FCID("CSFL")), 83u);
    EXPECT_EQ(u32Item(FCID("SSSF")), FCID("SSF4"));
}

TEST_F(PingSettings, CopiesFollowTheirItems) {
    MESSAGE_NEW_DATA m = sNewFloat(FCID("SSMD"), 0.5f);
    vHandleNewData(&m);
    EXPECT_EQ(s_db_MaximumDepthToPing.load(), 0.0f);
    m = sNewFloat(FCID("SSMD"), 0.7f);
    vHandleNewData(&m);
    EXPECT_FLOAT_EQ(s_db_MaximumDepthToPing.load(), 0.7f);

    s_bPingMaskChanged = FALSE;
    m = sNewU32(FCID("ELPM"), 3);
    vHandleNewData(&m);
    EXPECT_EQ(s_u32LocalPingMask, 3u);
    EXPECT_TRUE(s_bPingMaskChanged);
    m = sNewU32(FCID("ENPM"), 4);
    vHandleNewData(&m);
    EXPECT_EQ(s_u32NetworkPingMask, 4u);

    m = sNewU32(FCID("YSWA"), 0x10001);  // water type in the low 16 bits
    vHandleNewData(&m);
    EXPECT_EQ(s_u32WaterType, 1u);
    EXPECT_TRUE(U_PING_bGetDeepWaterMode());
    EXPECT_EQ(S_COPROC_fSpeedOfSound(), 1500.0f);
    m = sNewU32(FCID("YSWA"), 0);
    vHandleNewData(&m);
    EXPECT_EQ(S_COPROC_fSpeedOfSound(), 1463.0f);

    // A change of beam in deep water restarts the deep-water search.
    m = sNewU32(FCID("YSWA"), 1);
    vHandleNewData(&m);
    U_PING_vSetDeepWaterMode(FALSE);
    U_PING_vSetDepthKnownCnt(9);
    m = sNewU32(FCID("SSSV"), 4);
    vHandleNewData(&m);
    EXPECT_EQ(U_PING_beamGetBeamSelected(), 4);
    EXPECT_TRUE(U_PING_bGetDeepWaterMode());
    EXPECT_EQ(U_PING_u32GetDepthKnownCnt(), 0u);

    m = sNewU32(FCID("SUDP"), U_METRES);
    vHandleNewData(&m);
    m = sNewFloat(FCID("YSLD"), 0.9f);
    vHandleNewData(&m);
    EXPECT_TRUE(s_bAutoDepthRange);
    m = sNewFloat(FCID("YSLD"), 30.0f);
    vHandleNewData(&m);
    EXPECT_FALSE(s_bAutoDepthRange);
}

TEST_F(PingSettings, SonarSwitchSavesAndRestoresTheLocalMask) {
    U_PING_vSetSystemState(STATE_NORMAL_RUN);
    s_u32LocalPingMask = 3;
    MESSAGE_NEW_DATA m = sNewU32(FCID("SSEN"), FALSE);
    vHandleNewData(&m);
    EXPECT_EQ(u32Item(FCID("ELPM")), 0u);
    EXPECT_FALSE(s_bSonarEnabled);
    s_u32LocalPingMask = 0;
    m = sNewU32(FCID("SSEN"), TRUE);
    vHandleNewData(&m);
    EXPECT_EQ(u32Item(FCID("ELPM")), 3u);
    EXPECT_TRUE(s_bLastPingWasNullPing);  // one null ping was made
}

TEST_F(PingSettings, SonarSwitchInSimulationKeepsTheMask) {
    U_PING_vSetSystemState(STATE_SIMULATION);
    s_u32LocalPingMask = 3;
    MESSAGE_NEW_DATA m = sNewU32(FCID("SSEN"), FALSE);
    vHandleNewData(&m);
    EXPECT_EQ(u32Item(FCID("ELPM")), 0u);
    s_bLastPingWasNullPing = FALSE;
    m = sNewU32(FCID("SSEN"), TRUE);
    vHandleNewData(&m);
    EXPECT_EQ(u32Item(FCID("ELPM")), 0u);
    EXPECT_TRUE(s_bLastPingWasNullPing);
}

TEST_F(PingSettings, TransducerChangeSetsSourcesMaskAndSelections) {
    H_DATABASE_bUpdateValueU32(FCID("CCST"), STATE_NORMAL_RUN, 2);
    H_DATABASE_bUpdateValueU32(FCID("ITXD"), 9, 2);
    H_DATABASE_bUpdateValueU32(FCID("SSTS"), 9, 2);
    H_DATABASE_bUpdateValueU32(FCID("SSSV"), 1, 2);
    H_DATABASE_bUpdateValueU32(FCID("SSSF"), FCID("SSF5"), 2);
    s_u32LocalPingMask = 0x2;
    s_bLastPingWasNullPing = FALSE;
    MESSAGE_NEW_DATA m = sNewU32(FCID("SSTS"), 9);
    vHandleNewData(&m);
    EXPECT_EQ(s_db_TransducerSelect, 9u);
    EXPECT_EQ(u32Item(FCID("YST1")), 9u);
    EXPECT_EQ(u32Item(FCID("YST2")), 0u);
    EXPECT_EQ(u32Item(FCID("YST3")), 9u);
    EXPECT_EQ(u32Item(FCID("YST4")), 9u);
    EXPECT_EQ(u32Item(FCID("ELPM")), 0x5u);  // the transducer's 2D and Flanksight elements
    EXPECT_EQ(u32Item(FCID("SSSF")), FCID("SSF4"));
    // The very next request is built for the new transducer with the new mask.
    EXPECT_EQ(s_u32LocalPingMask, u32Item(FCID("ELPM")));
    EXPECT_TRUE(s_bLastPingWasNullPing);
    EXPECT_TRUE(s_bPingMaskChanged);
}

TEST_F(PingSettings, TransducerChangeWithoutDetectionClearsTheSources) {
    H_DATABASE_bUpdateValueU32(FCID("CCST"), STATE_NORMAL_RUN, 2);
    H_DATABASE_bUpdateValueU32(FCID("ITXD"), 0xFFFFFFFFu, 2);
    H_DATABASE_bUpdateValueU32(FCID("SSTS"), 15, 2);
    MESSAGE_NEW_DATA m = sNewU32(FCID("SSTS"), 15);
    vHandleNewData(&m);
    EXPECT_EQ(s_db_TransducerSelect, 0u);
    EXPECT_EQ(u32Item(FCID("YST1")), 0u);
    EXPECT_EQ(u32Item(FCID("ELPM")), 0u);
}

TEST_F(PingSettings, TransducerChangeFromTheNetworkSwitchesLocalElementsOff) {
    H_DATABASE_bUpdateValueU32(FCID("CCST"), STATE_NORMAL_RUN, 2);
    H_DATABASE_bUpdateValueU32(FCID("ITXD"), 15, 2);
    H_DATABASE_bUpdateValueU32(FCID("SSTS"), 15, 2);
    s_u32NetworkPingMask = 0x1;  // 2D comes from a server
    MESSAGE_NEW_DATA m = sNewU32(FCID("SSTS"), 15);
    vHandleNewData(&m);
    EXPECT_EQ(u32Item(FCID("ELPM")), 0x2u);
}

TEST_F(PingSettings, TransducerChangeWaitsOnlyBoundedForTheSystemState) {
    // No "CCST" at all: the change still completes.
    H_DATABASE_bUpdateValueU32(FCID("ITXD"), 1, 2);
    H_DATABASE_bUpdateValueU32(FCID("SSTS"), 1, 2);
    MESSAGE_NEW_DATA m = sNewU32(FCID("SSTS"), 1);
    vHandleNewData(&m);
    EXPECT_EQ(s_db_TransducerSelect, 1u);
    EXPECT_EQ(u32Item(FCID("ELPM")), 0x1u);
}

TEST_F(PingSettings, BandwidthByBeamAndSettings) {
    H_DATABASE_bUpdateValueU32(FCID("CSFL"), 83, 2);
    EXPECT_EQ(u8FetchBandwidth(0), 1);
    H_DATABASE_bUpdateValueU32(FCID("CSFL"), 50, 2);
    EXPECT_EQ(u8FetchBandwidth(0), 3);
    H_DATABASE_bUpdateValueFloat(FCID("CSLD"), 400.0f, 2);
    s_bAutoDepthRange = FALSE;
    EXPECT_EQ(u8FetchBandwidth(0), 2);
    s_bAutoDepthRange = TRUE;
    EXPECT_EQ(u8FetchBandwidth(0), 3);
    H_DATABASE_bUpdateValueU32(FCID("SSW1"), 0x102, 2);
    EXPECT_EQ(u8FetchBandwidth(0), 2);

    s_bSelectTvgView = FALSE;
    EXPECT_EQ(u8FetchBandwidth(1), 1);
    s_bSelectTvgView = TRUE;
    EXPECT_EQ(u8FetchBandwidth(1), 3);

    s_db_TransducerSelect = 9;
    EXPECT_EQ(u8FetchBandwidth(2), 2);
    s_db_TransducerSelect = 15;
    EXPECT_EQ(u8FetchBandwidth(3), 3);
    H_DATABASE_bUpdateValueU32(FCID("SSW3"), 1, 2);
    EXPECT_EQ(u8FetchBandwidth(3), 1);
    EXPECT_EQ(u8FetchBandwidth(4), 3);
}

TEST_F(PingSettings, SavedSettingsCopyToTheirControls) {
    H_DATABASE_bUpdateValueFloat(FCID("SSLD"), 40.0f, 2);
    H_DATABASE_bUpdateValueFloat(FCID("YSSR"), 25.0f, 2);
    T_N_PING_vUpdateLocalDatabaseItems(1);
    EXPECT_EQ(fItem(FCID("YSLD")), 40.0f);
    EXPECT_EQ(fItem(FCID("YSSR")), 0.0f);  // no saved "SSSR"
    H_DATABASE_bUpdateValueU32(FCID("YSSV"), 3, 2);
    T_N_PING_vUpdateLocalDatabaseItems(1);
    EXPECT_EQ(u32Item(FCID("YSSV")), 3u);  // a 2D-only control is not touched for source 1
    T_N_PING_vUpdateLocalDatabaseItems(3);
    EXPECT_EQ(u32Item(FCID("YBMT")), 255u);
    EXPECT_EQ(u32Item(FCID("YMSO")), 0u);
    T_N_PING_vUpdateLocalDatabaseItems(7);  // no such source: nothing
}

TEST_F(PingSettings, ControlTableRows) {
    EXPECT_EQ(s_fcidTranslateTable.size(), 43u);
    EXPECT_EQ(s_fcidTranslateTable[39].fcidUIControl, FCID("YBMT"));
    EXPECT_EQ(s_fcidTranslateTable[42].fcidSavedSetting, FCID("SPQA"));
    EXPECT_EQ(s_fcidTranslateTable[6].u32SonarSources, 7u);
}

TEST_F(PingSettings, NetworkTransducerChangeOnlyFromTheSourcesServer) {
    GMSG_ADDRESS server{};
    server.uAddr.u32Address = 0x0501A8C0;
    server.uAddr.u32Port = 50688;
    U_PING_vSetServerAddress(server, SONAR_SOURCE_PQ);
    U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_REGISTER, SONAR_SOURCE_PQ);
    s_u32NetworkPingMask = 0x2;
    sonarTransducerChangeType change{0x300003, 17};

    GMSG_INFO other{};
    other.sSenderAddress = server;
    other.sSenderAddress.uAddr.u32Address = 0x0601A8C0;
    other.pvPayload = &change;
    EXPECT_TRUE(T_N_PING_bHandleTransducerChange(M_PING, &other, 0, 0));
    EXPECT_EQ(u32Item(FCID("YST2")), 0xDEADBEEFu);
    EXPECT_EQ(U_PING_eGetNetworkClientState(SONAR_SOURCE_PQ), NETWORK_CLIENT_STATE_REGISTER);

    GMSG_INFO fromServer{server, &change};
    EXPECT_TRUE(T_N_PING_bHandleTransducerChange(M_PING, &fromServer, 0, 0));
    EXPECT_EQ(u32Item(FCID("YST2")), 17u);
    EXPECT_EQ(U_PING_eGetNetworkClientState(SONAR_SOURCE_PQ), NETWORK_CLIENT_STATE_CONNECTED);
}

TEST_F(PingSettings, PlaybackModeChangeTellsTheProcessingTask) {
    s_u32PlaybackMode = PLAYBACK_MODE_STOP;
    MESSAGE_NEW_DATA m = sNewU32(FCID("CPSP"), PLAYBACK_MODE_FORWARD);
    vHandleNewData(&m);
    EXPECT_EQ(s_u32PlaybackMode, PLAYBACK_MODE_FORWARD);
    RTXCMSG *pMsg = L_MBOX_Receive(M_PROCESS);
    ASSERT_NE(pMsg, nullptr);
    auto *pState = reinterpret_cast<MSG_NEW_PLAYBACK_STATE *>(pMsg);
    EXPECT_EQ(pState->GenericMessage.Cmd, CMD_ID_NEW_PLAYBACK_STATE);
    EXPECT_EQ(pState->u32PlaybackMode, PLAYBACK_MODE_FORWARD);
    H_MEMORY_vDumpMail(pMsg);
    vHandleNewData(&m);  // unchanged: nothing sent
    EXPECT_EQ(L_MBOX_Receive(M_PROCESS), nullptr);
}

}  // namespace
