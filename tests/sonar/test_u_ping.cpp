// Shared sonar state: values, server addresses, client lists.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "sonar/u_ping.h"

namespace {

std::vector<U32> vecList(const sonarRegisteredClientNode *p) {
    std::vector<U32> v;
    for (; p != nullptr; p = p->next) v.push_back(p->u32ClientAddress);
    return v;
}

TEST(SharedSonarState, InitialValuesAndAccessors) {
    for (U16 i = 0; i < 4; ++i) EXPECT_EQ(U_PING_eGetNetworkClientState(i), NETWORK_CLIENT_STATE_INIT);
    EXPECT_EQ(U_PING_beamGetBeamSelected(), 1);
    EXPECT_EQ(U_PING_layeridGetCurrentView(), NO_VIEW_PRIORITY);
    EXPECT_FALSE(U_PING_bGetDeepWaterMode());
    U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_CONNECTED, 2);
    U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, 4);  // out of range: ignored
    EXPECT_EQ(U_PING_eGetNetworkClientState(2), NETWORK_CLIENT_STATE_CONNECTED);
    EXPECT_EQ(U_PING_eGetNetworkClientState(4), NETWORK_CLIENT_STATE_INIT);
    U_PING_vSetDepthKnownCnt(3);
    U_PING_vIncrementDepthKnownCnt(2);
    EXPECT_EQ(U_PING_u32GetDepthKnownCnt(), 5u);
}

TEST(SharedSonarState, ServerAddressesAndMonitorHandles) {
    GMSG_ADDRESS a{};
    a.uAddr.u32Address = 0x0A01A8C0;
    a.uAddr.u32Port = 50688;
    U_PING_vSetServerAddress(a, 1);
    GMSG_ADDRESS out{};
    U_PING_vGetServerAddress(&out, 1);
    EXPECT_EQ(out.uAddr.u32Address, a.uAddr.u32Address);
    EXPECT_EQ(out.uAddr.u32Port, 50688u);
    U_PING_vInitServerAddress();
    U_PING_vGetServerAddress(&out, 1);
    EXPECT_EQ(out.uAddr.u32Address, 0u);

    U_PING_vSetServerMonitorHandle(7, 1);
    U_PING_vSetServerMonitorHandle(7, 3);
    EXPECT_EQ(U_PING_s32GetSonarIndexFromServerMonitorHandle(7), 1);
    EXPECT_EQ(U_PING_s32GetSonarIndexFromServerMonitorHandle(5), -1);
}

TEST(SharedSonarState, ClientListsKeepEachAddressOnce) {
    sonarRegisteredClientNode *head = nullptr;
    U_PING_vDeleteClientNode(&head, 1);  // empty: nothing happens
    U_PING_vAddClientNode(&head, 1);
    U_PING_vAddClientNode(&head, 1);  // the only node
    EXPECT_EQ(vecList(head), (std::vector<U32>{1}));
    U_PING_vAddClientNode(&head, 2);
    U_PING_vAddClientNode(&head, 3);
    U_PING_vAddClientNode(&head, 3);  // the last node
    U_PING_vAddClientNode(&head, 2);  // a middle node
    EXPECT_EQ(vecList(head), (std::vector<U32>{1, 2, 3}));
    U_PING_vDeleteClientNode(&head, 9);
    EXPECT_EQ(vecList(head), (std::vector<U32>{1, 2, 3}));
    U_PING_vDeleteClientNode(&head, 2);
    EXPECT_EQ(vecList(head), (std::vector<U32>{1, 3}));
    U_PING_vDeleteClientNode(&head, 1);
    EXPECT_EQ(vecList(head), (std::vector<U32>{3}));
    U_PING_vAddClientNode(&head, 4);
    U_PING_vAllDeleteClientNodes(&head);
    EXPECT_EQ(head, nullptr);
}

TEST(SharedSonarState, ActiveClientQueries) {
    EXPECT_FALSE(T_N_PING_bActiveClients());
    U_PING_vAddClientNode(&sonarSourcesArray[SONAR_SOURCE_FQ], 0x11);
    EXPECT_TRUE(T_N_PING_bActiveClients());
    EXPECT_TRUE(T_N_PING_bCheckActiveClientList(SONAR_SOURCE_FQ));
    EXPECT_FALSE(T_N_PING_bCheckActiveClientList(SONAR_SOURCE_2D));
    EXPECT_FALSE(T_N_PING_bCheckActiveClientList(9));
    T_N_PING_vReset2DAdvClients();
    EXPECT_FALSE(T_N_PING_bActiveClients());
}

// The service-discovery task asks while the ping task changes the lists.
TEST(SharedSonarState, ListQueriesRunBesideChanges) {
    std::thread writer([] {
        for (U32 i = 0; i < 300; ++i) {
            U_PING_vAddClientNode(&sonarSourcesArray[SONAR_SOURCE_2D], i % 7);
            U_PING_vDeleteClientNode(&sonarSourcesArray[SONAR_SOURCE_2D], (i + 3) % 7);
        }
        U_PING_vAllDeleteClientNodes(&sonarSourcesArray[SONAR_SOURCE_2D]);
    });
    for (U32 i = 0; i < 300; ++i) (void)T_N_PING_bActiveClients();
    writer.join();
    EXPECT_FALSE(T_N_PING_bActiveClients());
}

TEST(SharedSonarState, SideScanRangeFlag) {
    EXPECT_FALSE(T_N_PING_bSyncLocalSideScanRange());
    T_N_PING_vSetLocalSideScanRangeCondVar();
    EXPECT_TRUE(T_N_PING_bSyncLocalSideScanRange());
    T_N_PING_vResetLocalSideScanRangeCondVar();
    EXPECT_FALSE(T_N_PING_bSyncLocalSideScanRange());
}

}  // namespace
