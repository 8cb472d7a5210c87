// Depth to ping: the listening and pinging depths, the search for a lost bottom, the limits and
// the deep-water search.
#include <gtest/gtest.h>

#include <array>
#include <thread>

#include "core/h_database.h"
#include "sonar/s_transducer.h"
#include "sonar/t_n_ping_depth.h"
#include "sonar/u_ping.h"

namespace {

constexpr std::array<float, 16> kFactors = {1.294f, 1.345f, 1.385f, 1.228f, 1.263f, 1.338f, 1.322f, 1.279f,
                                            1.326f, 1.307f, 1.221f, 1.245f, 1.398f, 1.251f, 1.273f, 1.306f};

void vBottom(float fDepth) { H_DATABASE_bUpdateValueFloat(FCID("IDEP"), fDepth, 2); }
void vNoBottom() { H_DATABASE_vDeleteEntry(FCID("IDEP")); }

class DepthToPing : public testing::Test {
protected:
    void SetUp() override {
        s_db_MaximumDepthToPing = 0.0f;
        s_unitsDepth = U_FEET;
        S_TRANSDUCER_vSetMaximumDepthRangeMetres(200.0f);
    }
};

TEST_F(DepthToPing, ShallowBottomUsesTenMetresAndTheShallowAddition) {
    vBottom(4.0f);
    H_DATABASE_bUpdateValueFloat(FCID("CSLD"), 8.0f, 2);
    float fListen = 0.0f;
    EXPECT_FLOAT_EQ(fLocalFindDepthToPing(&fListen), 12.5f);
    EXPECT_NEAR(fListen, 22.94f, 1e-4);
    EXPECT_FLOAT_EQ(U_PING_fGetCurrentDepth(), 4.0f);

    // Beam 0 (or view 51) adds 1.55 instead.
    U_PING_vSetBeamSelected(0);
    fLocalFindDepthToPing(&fListen);
    EXPECT_NEAR(fListen, 10.0f * (kFactors[1] + 1.55f), 1e-4);
    U_PING_vSetBeamSelected(1);
    U_PING_vSetCurrentView(51);
    fLocalFindDepthToPing(&fListen);
    EXPECT_NEAR(fListen, 10.0f * (kFactors[2] + 1.55f), 1e-4);
}

TEST_F(DepthToPing, DeepBottomUsesTheFactorTableInTurn) {
    vBottom(100.0f);
    H_DATABASE_bUpdateValueFloat(FCID("CSLD"), 30.0f, 2);
    for (int i = 0; i < 17; ++i) {
        float fListen = 0.0f;
        EXPECT_FLOAT_EQ(fLocalFindDepthToPing(&fListen), 125.0f);
        EXPECT_NEAR(fListen, 100.0f * kFactors[i % 16], 1e-3) << "call " << i;
    }
}

TEST_F(DepthToPing, LostBottomSearchesDeeperEachPing) {
    H_DATABASE_bUpdateValueFloat(FCID("CSLD"), 30.0f, 2);
    vNoBottom();
    const float expected[] = {60.0f, 65.0f, 70.0f};
    for (float b : expected) {
        float fListen = 0.0f;
        EXPECT_FLOAT_EQ(fLocalFindDepthToPing(&fListen), b * 1.25f);
    }
    // A found bottom ends the search at once; a lost one starts it again from the start.
    vBottom(20.0f);
    EXPECT_FLOAT_EQ(fLocalFindDepthToPing(nullptr), 30.0f * 1.25f);
    vNoBottom();
    EXPECT_FLOAT_EQ(fLocalFindDepthToPing(nullptr), 60.0f * 1.25f);

    // Without a displayed range the search starts from 60 m as well.
    H_DATABASE_vDeleteEntry(FCID("CSLD"));
    EXPECT_FLOAT_EQ(fLocalFindDepthToPing(nullptr), 65.0f * 1.25f);
}

TEST_F(DepthToPing, LimitsAndTheSevenFootFloor) {
    struct {
        float fSetting;
        U32 u32Units;
        float fBottom;
        float fPing;
        float fListenMax;  // the listening depth is limited to this too
    } const cases[] = {
        {0.5f, U_FEET, 100.0f, 125.0f, 200.0f},    // 1.64 ft: automatic, transducer range
        {0.5f, U_METRES, 100.0f, 125.0f, 200.0f},  // automatic
        {50.0f, U_FEET, 100.0f, 50.0f, 50.0f},     // setting applies
        {1.5f, U_METRES, 100.0f, 2.1336f, 2.1336f},
        {0.5f, U_FATHOMS, 100.0f, 125.0f, 200.0f},  // 0.27 fathoms: automatic
        {0.5f, 99, 100.0f, 2.1336f, 2.1336f},       // a unit without rule: the setting applies
    };
    for (const auto &c : cases) {
        s_db_MaximumDepthToPing = c.fSetting;
        s_unitsDepth = c.u32Units;
        vBottom(c.fBottom);
        float fListen = 0.0f;
        EXPECT_FLOAT_EQ(fLocalFindDepthToPing(&fListen), c.fPing) << c.fSetting << " in " << c.u32Units;
        EXPECT_LE(fListen, c.fListenMax);
        EXPECT_GE(fListen, 2.1336f);
    }
    S_TRANSDUCER_vSetMaximumDepthRangeMetres(1.0f);  // smaller than the floor
    s_db_MaximumDepthToPing = 0.0f;
    s_unitsDepth = U_METRES;
    float fListen = 0.0f;
    EXPECT_FLOAT_EQ(fLocalFindDepthToPing(&fListen), 2.1336f);
    EXPECT_FLOAT_EQ(fListen, 2.1336f);
}

TEST_F(DepthToPing, DeepWaterListensToTheFullRangeUntilFiveDepths) {
    S_TRANSDUCER_vSetMaximumDepthRangeMetres(500.0f);
    U_PING_vSetDeepWaterMode(TRUE);
    U_PING_vSetDepthKnownCnt(0);
    vBottom(30.0f);
    for (int i = 0; i < 4; ++i) {
        float fListen = 0.0f;
        EXPECT_FLOAT_EQ(fLocalFindDepthToPing(&fListen), 500.0f) << i;
        EXPECT_FLOAT_EQ(fListen, 500.0f);
    }
    float fListen = 0.0f;
    EXPECT_FLOAT_EQ(fLocalFindDepthToPing(&fListen), 37.5f);  // the fifth valid depth
    EXPECT_FALSE(U_PING_bGetDeepWaterMode());

    // More than three pings without a depth forget the known depths.
    vNoBottom();
    for (int i = 0; i < 4; ++i) fLocalFindDepthToPing(nullptr);
    EXPECT_EQ(U_PING_u32GetDepthKnownCnt(), 0u);
}

TEST_F(DepthToPing, AutoDepthRange) {
    EXPECT_TRUE(T_N_PING_bAutoDepthRange(0.5f, U_FEET));
    EXPECT_FALSE(T_N_PING_bAutoDepthRange(0.7f, U_FEET));
    EXPECT_TRUE(T_N_PING_bAutoDepthRange(0.9f, U_METRES));
    EXPECT_FALSE(T_N_PING_bAutoDepthRange(1.0f, U_METRES));
    EXPECT_TRUE(T_N_PING_bAutoDepthRange(1.8f, U_FATHOMS));
    EXPECT_FALSE(T_N_PING_bAutoDepthRange(0.0f, static_cast<UNIT_TYPE>(99)));
}

// The ping task and a network sonar task call at once: the factor index advances once per call
// and never leaves the table.
TEST_F(DepthToPing, TwoCallersShareTheSearchSafely) {
    vBottom(100.0f);
    auto work = [] {
        for (int i = 0; i < 500; ++i) {
            float fListen = 0.0f;
            const float fPing = fLocalFindDepthToPing(&fListen);
            EXPECT_FLOAT_EQ(fPing, 125.0f);
            EXPECT_GE(fListen, 100.0f * 1.221f - 1e-3f);
            EXPECT_LE(fListen, 100.0f * 1.398f + 1e-3f);
        }
    };
    std::thread other(work);
    work();
    other.join();
    // 1000 calls: the next factor is entry 1000 % 16.
    float fListen = 0.0f;
    fLocalFindDepthToPing(&fListen);
    EXPECT_NEAR(fListen, 100.0f * kFactors[1000 % 16], 1e-3);
}

}  // namespace
