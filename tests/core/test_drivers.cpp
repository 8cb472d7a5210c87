// The board's small drivers: paddle-wheel speed (and a unit without the sensor), transmit
// power, receiver and band selection per beam, bandwidth, the sweep motor and the board tasks
// that are never started.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_task.h"
#include "Platform/host/host_pwheel.h"
#include "common/cmd_id.h"
#include "core/dd_mute.h"
#include "core/dd_speed.h"
#include "core/h_adc.h"
#include "core/h_bpf.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "core/h_ppi_motor.h"
#include "core/h_recselect.h"
#include "core/h_speed.h"
#include "core/h_tick.h"
#include "core/h_xmitpower.h"

namespace {

constexpr double KNOT_MPS = 0.5144456;  // the unit's knot

bool bWaitFor(const std::function<bool()> &cond, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Lets at least u32Ms milliseconds of the unit's time base pass.
void vPass(U32 u32Ms) {
    const U32 u32Start = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    ASSERT_TRUE(bWaitFor([&] {
        return H_TICK_u32ElapsedTime(u32Start, H_TICK_u32ReadFreeRunningTimerInMilliSeconds()) >= u32Ms;
    }));
}

// A run root of its own and a data directory in it, for "FATAL.LOG" and the device files.
class Drivers : public testing::Test {
protected:
    void SetUp() override {
        // Fork without exec: the child writes where this process reads.
        GTEST_FLAG_SET(death_test_style, "fast");
        char acRoot[] = "/tmp/pelmor_drivers_XXXXXX";
        ASSERT_NE(::mkdtemp(acRoot), nullptr);
        m_sRoot = acRoot;
        ::setenv("PELMOR_ROOT", m_sRoot.c_str(), 1);
        ::setenv("PELMOR_CWD", m_sRoot.c_str(), 1);
    }
    void TearDown() override { std::system(("rm -rf '" + m_sRoot + "'").c_str()); }

    std::string FatalLog() const {
        std::ifstream in(m_sRoot + "/FATAL.LOG");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The paddle-wheel count as a file at the mapped "/dev/pwheel0".
    void WriteCount(U32 u32Count, size_t bytes = 4) const {
        ::mkdir((m_sRoot + "/dev").c_str(), 0755);
        const char ac[4] = {static_cast<char>(u32Count & 0xFF), static_cast<char>((u32Count >> 8) & 0xFF),
                            static_cast<char>((u32Count >> 16) & 0xFF), static_cast<char>(u32Count >> 24)};
        std::ofstream(m_sRoot + "/dev/pwheel0", std::ios::binary | std::ios::trunc).write(ac, bytes);
    }
    void ExpectFatal(const std::function<void()> &f, const char *pcText) {
        std::remove((m_sRoot + "/FATAL.LOG").c_str());
        EXPECT_EXIT(f(), testing::ExitedWithCode(10), "");
        EXPECT_NE(FatalLog().find(std::string("error: ") + pcText + " in "), std::string::npos) << FatalLog();
    }

    std::string m_sRoot;
};

}  // namespace

// ---- Speed.

// f = pulses / seconds; band = (integer part of f - 1) / 10, at most 10; knots = f x factor x 0.1.
TEST(SpeedFromPulses, CalibrationBandByPulseFrequency) {
    struct CASE {
        U32 u32Pulses, u32Ticks;
        double dKnots;
    };
    const CASE cases[] = {
        {25, 1000, 25 * 1.7651114 * 0.1},    // band 2: 4.41 knots, 2.27 m/s
        {1, 2000, 0.5 * 2.2063894 * 0.1},    // 0.5 Hz: (0 - 1) / 10 is band 0
        {10, 1000, 10 * 2.2063894 * 0.1},    // band 0 ends at 10 Hz
        {11, 1000, 11 * 2.0027227 * 0.1},    // band 1
        {100, 1000, 100 * 1.9348012 * 0.1},  // band 9
        {101, 1000, 101 * 1.9188033 * 0.1},  // band 10
        {5000, 1000, 5000 * 1.9188033 * 0.1},// bands stop at 10
    };
    for (const CASE &c : cases) {
        EXPECT_NEAR(H_SPEED_fSpeedFromPulses(c.u32Pulses, c.u32Ticks), c.dKnots * KNOT_MPS, 1e-4 * c.dKnots)
            << c.u32Pulses << " pulses in " << c.u32Ticks << " ms";
    }
    EXPECT_NEAR(H_SPEED_fSpeedFromPulses(25, 1000), 2.27, 0.005);
    // A counter jump gives a huge but finite speed, never undefined arithmetic.
    const float f = H_SPEED_fSpeedFromPulses(0xFFFFFFFFu, 1);
    EXPECT_TRUE(std::isfinite(f));
    EXPECT_GT(f, 50.0f);
}

TEST_F(Drivers, SpeedFollowsThePaddleWheel) {
    H_SPEED_vInit();
    ASSERT_TRUE(DD_SPEED_bPresent());
    float f = -1.0f;
    EXPECT_FALSE(H_SPEED_bGetSpeed(&f)) << "the first call only takes the baseline";
    EXPECT_EQ(f, -1.0f);

    vPass(2);
    EXPECT_FALSE(H_SPEED_bGetSpeed(&f));
    EXPECT_EQ(f, 0.0f) << "no pulses: speed 0, not yet found";

    vPass(30);
    HOST_PWHEEL_vAddPulses(1);
    EXPECT_TRUE(H_SPEED_bGetSpeed(&f));
    EXPECT_GT(f, 0.0f);
    EXPECT_LE(f, 50.0f);

    vPass(2);
    EXPECT_TRUE(H_SPEED_bGetSpeed(&f)) << "no pulses keep the last plausibility";
    EXPECT_EQ(f, 0.0f);

    vPass(2);
    HOST_PWHEEL_vAddPulses(1000000);
    EXPECT_FALSE(H_SPEED_bGetSpeed(&f)) << "above 50 m/s: written, but not plausible";
    EXPECT_GT(f, 50.0f);

    vPass(2);
    EXPECT_FALSE(H_SPEED_bGetSpeed(&f));
    EXPECT_EQ(f, 0.0f);
}

// A unit without the sensor must not reset over it (and so loop through resets): it logs the
// missing device and runs on without speed.
TEST_F(Drivers, UnitWithoutPaddleWheelRunsWithoutSpeed) {
    HOST_PWHEEL_vSetPresent(FALSE);
    testing::internal::CaptureStdout();
    H_SPEED_vInit();
    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_NE(sLog.find("DD_SPEED_vInit open?"), std::string::npos) << sLog;
    EXPECT_EQ(FatalLog(), "") << "no fatal error";
    EXPECT_FALSE(DD_SPEED_bPresent());

    HOST_PWHEEL_vAddPulses(25);
    float f = -1.0f;
    for (int i = 0; i < 3; ++i) {
        vPass(2);
        EXPECT_FALSE(H_SPEED_bGetSpeed(&f));
    }
    EXPECT_EQ(f, -1.0f) << "no speed is written";
    EXPECT_EQ(DD_SPEED_u32GetPulses(), 0u);

    // The sensor fitted before a later start is found.
    HOST_PWHEEL_vSetPresent(TRUE);
    H_SPEED_vInit();
    EXPECT_TRUE(DD_SPEED_bPresent());
}

TEST_F(Drivers, PulseCountFromTheDeviceFile) {
    WriteCount(100);
    DD_SPEED_vInit();
    EXPECT_EQ(DD_SPEED_u32GetPulses(), 0u) << "the first read";
    WriteCount(125);
    EXPECT_EQ(DD_SPEED_u32GetPulses(), 25u);
    EXPECT_EQ(DD_SPEED_u32GetPulses(), 0u);
    WriteCount(150, 2);
    EXPECT_EQ(DD_SPEED_u32GetPulses(), 0u) << "a read of fewer than 4 bytes";
    WriteCount(0xFFFFFFF0u);
    EXPECT_EQ(DD_SPEED_u32GetPulses(), 0xFFFFFFF0u - 125u);
    WriteCount(0x10);
    EXPECT_EQ(DD_SPEED_u32GetPulses(), 0x20u) << "the counter wraps";
}

// ---- Sonar front end.

TEST(TransmitPower, ByDepth) {
    const struct {
        float fDepth;
        TXPOWER ePower;
    } cases[] = {{0.0f, TXPOWER_LOW},   {14.99f, TXPOWER_LOW}, {15.0f, TXPOWER_MED},
                 {30.0f, TXPOWER_MED},  {55.0f, TXPOWER_MED}, {55.1f, TXPOWER_HI}, {900.0f, TXPOWER_HI}};
    for (const auto &c : cases) EXPECT_EQ(H_XMITPOWER_eSelectTransmitPower(c.fDepth), c.ePower) << c.fDepth;
}

TEST_F(Drivers, ReceiverAndBandAcceptTheirBeams) {
    for (BEAM beam : {1, 2, 3, 255}) {
        H_RECSELECT_vConnectElementToReceiver(beam, 800000);
        H_RECSELECT_vConnectElementToReceiver(beam, 455000);
        H_BPF_vSetReceiverCenterFrequency(beam, 200000);
    }
    EXPECT_EQ(FatalLog(), "");
}

TEST_F(Drivers, OtherBeamsAreFatal) {
    for (BEAM beam : {0, 4, 254}) {
        ExpectFatal([beam] { H_RECSELECT_vConnectElementToReceiver(beam, 200000); }, "Invalid beam");
        ExpectFatal([beam] { H_BPF_vSetReceiverCenterFrequency(beam, 200000); }, "Invalid beam");
    }
}

TEST_F(Drivers, BandwidthFollowsItsRequest) {
    for (U8 u8 = 0; u8 <= 3; ++u8) DD_MUTE_vSetBandwidth(u8);
    DD_PING_vRestoreBandwidth();  // nothing requested yet: 0
    DD_MUTE_vRequestBandwidth(3);
    DD_PING_vRestoreBandwidth();
    EXPECT_EQ(FatalLog(), "");

    ExpectFatal([] { DD_MUTE_vSetBandwidth(4); }, "Invalid bandwidth");
    ExpectFatal(
        [] {
            DD_MUTE_vRequestBandwidth(5);  // recorded without a check
            DD_PING_vRestoreBandwidth();
        },
        "Invalid bandwidth");
}

// ---- Sweep motor.

TEST(SweepMotor, StepsWrapWithinOneTurn) {
    const struct {
        S32 s32Start;
        BOOLEAN bClockwise;
        S32 s32Steps;
        S32 s32Expected;
    } cases[] = {
        {1599, TRUE, 3, 2},    {1, FALSE, 3, 1598},       {0, TRUE, 1600, 0},
        {0, FALSE, 5000, 1400}, {10, TRUE, -20, 1590},    {100, TRUE, 0x7FFFFFFF, 547},  // (100 + 2^31 - 1) mod 1600
    };
    H_PPI_MOTOR_vInitialize();
    H_PPI_MOTOR_vStartSweeping(TRUE);
    for (const auto &c : cases) {
        H_PPI_MOTOR_vSetSweepArea(c.s32Start, 200);
        H_PPI_MOTOR_vTurningDirection(c.bClockwise);
        BOOLEAN bClockwise = 7;
        EXPECT_EQ(H_PPI_MOTOR_s32Step(c.s32Steps, &bClockwise), c.s32Expected)
            << c.s32Start << (c.bClockwise ? " + " : " - ") << c.s32Steps;
        EXPECT_EQ(bClockwise, c.bClockwise);
    }
}

TEST(SweepMotor, InitialisesOnTheFirstStepAndFollowsItsState) {
    H_DATABASE_bUpdateValueU32(FCID("YSPS"), 16, 2);
    BOOLEAN bClockwise = FALSE;
    EXPECT_EQ(H_PPI_MOTOR_s32Step(5, &bClockwise), 0) << "not sweeping: the position as it is";

    H_PPI_MOTOR_vStartSweeping(TRUE);
    EXPECT_EQ(H_PPI_MOTOR_s32Step(5, &bClockwise), 1205) << "initialised at 1200, clockwise";
    EXPECT_TRUE(bClockwise);
    EXPECT_TRUE(H_PPI_MOTOR_bIsTurningClockwise());

    H_PPI_MOTOR_vSweepAreaStart();  // reverses
    EXPECT_FALSE(H_PPI_MOTOR_bIsTurningClockwise());
    EXPECT_EQ(H_PPI_MOTOR_s32Step(10, &bClockwise), 1195);
    EXPECT_FALSE(bClockwise);

    H_PPI_MOTOR_vSetSweepArea(400, 300);
    EXPECT_FALSE(H_PPI_MOTOR_bIsTurningClockwise());
    EXPECT_EQ(H_PPI_MOTOR_s32Step(0, nullptr), 400);

    H_PPI_MOTOR_vReturnFullSweep();
    EXPECT_TRUE(H_PPI_MOTOR_bIsTurningClockwise());
    EXPECT_EQ(H_PPI_MOTOR_s32Step(0, nullptr), 1200);

    H_PPI_MOTOR_vStartSweeping(FALSE);
    H_PPI_MOTOR_vSetSweepArea(10, 0);
    EXPECT_EQ(H_PPI_MOTOR_s32Step(7, nullptr), 10) << "stopped: no movement";
    H_PPI_MOTOR_vMoveToSidePosition();
    EXPECT_EQ(H_PPI_MOTOR_s32Step(7, nullptr), 1200);
}

TEST(SweepMotor, WildStepFactorDoesNotHoldTheMotor) {
    H_DATABASE_bUpdateValueU32(FCID("YSPS"), 0xFFFFFFFFu, 2);
    H_PPI_MOTOR_vStartSweeping(TRUE);
    EXPECT_EQ(H_PPI_MOTOR_s32Step(1, nullptr), 1201);
}

// ---- Converter and the board tasks that are never started.

TEST(BoardTasks, ConverterReadDoesNotWaitForAnInterruptThatNeverComes) {
    EXPECT_EQ(H_ADC_u16Read(0), 0);
    EXPECT_EQ(H_ADC_u16Read(5), 0);
}

TEST(BoardTasks, AdcTaskReleasesItsMail) {
    ASSERT_EQ(L_TASK_Start(ADCTASK), 0);
    for (int i = 0; i < 3; ++i) {
        auto *pMsg = static_cast<GENERIC_MESSAGE *>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
        pMsg->Cmd = CMD_ID_RUN_SYSTEM;
        EXPECT_EQ(L_MBOX_SendWaitTicks(M_ADC, &pMsg->msghdr, MSG_PRIORITY_NORMAL, SEMA_TEST_PARAMS, 5000), 0);
        H_MEMORY_vFree(pMsg);
    }
    L_TASK_Terminate(ADCTASK);
}

TEST(BoardTasks, DummyAndDevelopmentTasksEndThemselves) {
    for (TASK task : {DUMMYTASK, DEVELOPMENTTASK}) {
        ASSERT_EQ(L_TASK_Start(task), 0);
        // A task that still ran would refuse a second start.
        EXPECT_TRUE(bWaitFor([task] { return L_TASK_Start(task) == 0; })) << "task " << task;
    }
}
