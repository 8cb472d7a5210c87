// The emulated coprocessor's sea-floor script: what it reads, what it skips, and the script
// file under the run root that configures the device of a running unit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Platform/host/host_sonar.h"

namespace {

struct SCRIPT_CASE {
    const char *pcLine;
    bool bRead;
};

}  // namespace

TEST(SonarScript, ReadsEveryDirective) {
    const std::string sScript =
        "# a shoaling bank\n"
        "bottom 25.5\n"
        "slope -0.25   # metres a second\n"
        "bottom_level 180\n"
        "noise 20\n"
        "thermocline 6 90\n"
        "fish 10 140\n"
        "fish 12.5 200\n"
        "sound_speed 1500\n"
        "ping_ms 250\n"
        "pace off\n"
        "readings 1 1023 310\n"
        "fault short_read 3\n"
        "short_bytes 100\n"
        "seed 42\n"
        "\n";
    HOST_SONAR_SEA sea;
    std::string sErrors;
    EXPECT_EQ(HOST_SONAR_u32ParseScript(sScript, &sea, &sErrors), 0u) << sErrors;
    EXPECT_FLOAT_EQ(sea.fBottomMetres, 25.5f);
    EXPECT_FLOAT_EQ(sea.fSlopeMetresPerSecond, -0.25f);
    EXPECT_EQ(sea.u8BottomLevel, 180);
    EXPECT_EQ(sea.u8NoiseLevel, 20);
    EXPECT_FLOAT_EQ(sea.fThermoclineMetres, 6.0f);
    EXPECT_EQ(sea.u8ThermoclineLevel, 90);
    ASSERT_EQ(sea.u32FishCount, 2u);
    EXPECT_FLOAT_EQ(sea.aFish[1].fDepthMetres, 12.5f);
    EXPECT_EQ(sea.aFish[1].u8Level, 200);
    EXPECT_EQ(sea.u32SoundSpeed, 1500u);
    EXPECT_EQ(sea.u32PingMs, 250u);
    EXPECT_FALSE(sea.bPace);
    EXPECT_EQ(sea.au16Readings[0], 1);
    EXPECT_EQ(sea.au16Readings[1], 1023);
    EXPECT_EQ(sea.au16Readings[2], 310);
    EXPECT_EQ(sea.eFault, HOST_SONAR_FAULT_SHORT_READ);
    EXPECT_EQ(sea.u32FaultReads, 3u);
    EXPECT_EQ(sea.u32ShortBytes, 100u);
    EXPECT_FALSE(sea.bAbsent);
    EXPECT_EQ(sea.u32Seed, 42u);
}

// A line that cannot be read is skipped whole and leaves the default in place.
TEST(SonarScript, SkipsLinesItCannotRead) {
    const SCRIPT_CASE cases[] = {
        {"bottom -1", false},          {"bottom abc", false},      {"bottom 5 6", false},
        {"bottom 0.2", false},         {"bottom 1e999", false},    {"bottom nan", false},
        {"noise 256", false},          {"noise -1", false},        {"fish 3", false},
        {"fish 0 100", false},         {"thermocline 5", false},   {"fault sometimes", false},
        {"fault failed_read x", false}, {"readings 1 2", false},   {"readings 1 2 1024", false},
        {"pace maybe", false},         {"ping_ms 99999999999", false}, {"sound_speed 10", false},
        {"absent now", false},         {"depth 5", false},         {"\x01\xff", false},
        {"absent", true},              {"fault none", true},       {"fault no_transducer", true},
        {"fault failed_read 2", true}, {"  noise   3  ", true},    {"bottom 12 # metres", true},
    };
    const HOST_SONAR_SEA def = HOST_SONAR_tDefaultSea();
    for (const SCRIPT_CASE &c : cases) {
        HOST_SONAR_SEA sea;
        std::string sErrors;
        const U32 u32Skipped = HOST_SONAR_u32ParseScript(c.pcLine, &sea, &sErrors);
        EXPECT_EQ(u32Skipped, c.bRead ? 0u : 1u) << c.pcLine;
        if (!c.bRead) {
            EXPECT_NE(sErrors.find("line 1 skipped: "), std::string::npos) << c.pcLine;
            EXPECT_EQ(sErrors.find_first_of("\x01\xff"), std::string::npos) << "the log shows printable text";
            EXPECT_FLOAT_EQ(sea.fBottomMetres, def.fBottomMetres) << c.pcLine;
            EXPECT_EQ(sea.u8NoiseLevel, def.u8NoiseLevel) << c.pcLine;
            EXPECT_EQ(sea.u32FishCount, 0u) << c.pcLine;
            EXPECT_EQ(sea.eFault, HOST_SONAR_FAULT_NONE) << c.pcLine;
        }
    }

    // A ninth fish is one too many.
    std::string sFish;
    for (int i = 0; i < 9; ++i) sFish += "fish " + std::to_string(2 + i) + " 100\n";
    HOST_SONAR_SEA sea;
    EXPECT_EQ(HOST_SONAR_u32ParseScript(sFish, &sea, nullptr), 1u);
    EXPECT_EQ(sea.u32FishCount, HOST_SONAR_MAX_FISH);
}

// The script at the mapped "/dev/sonar0" is read when the device opens, again when it has
// changed, and can make the device absent.
TEST(SonarScript, ScriptFileUnderTheRunRootConfiguresTheDevice) {
    char acRoot[] = "/tmp/pelmor_sonar_script_XXXXXX";
    ASSERT_NE(::mkdtemp(acRoot), nullptr);
    const std::string sRoot = acRoot;
    ::setenv("PELMOR_ROOT", sRoot.c_str(), 1);
    ASSERT_EQ(::mkdir((sRoot + "/dev").c_str(), 0755), 0);
    const std::string sScript = sRoot + "/dev/sonar0";

    std::ofstream(sScript) << "bottom 3.5\npace off\nnoise 2\nwrong line\n";
    testing::internal::CaptureStdout();
    const S32 s32Handle = HOST_SONAR_s32Open("/dev/sonar0");
    const std::string sLog = testing::internal::GetCapturedStdout();
    ASSERT_GT(s32Handle, 0);
    EXPECT_NE(sLog.find("sonar script line 4 skipped: wrong line"), std::string::npos) << sLog;
    EXPECT_NE(sLog.find("sonar script " + sScript + " read, 1 lines skipped"), std::string::npos) << sLog;
    EXPECT_FLOAT_EQ(HOST_SONAR_tSea().fBottomMetres, 3.5f);
    EXPECT_EQ(HOST_SONAR_tSea().u8NoiseLevel, 2);
    EXPECT_EQ(HOST_SONAR_s32Close(s32Handle), 0);

    std::ofstream(sScript) << "absent\n";
    EXPECT_EQ(HOST_SONAR_s32Open("/dev/sonar0"), -1);
    EXPECT_EQ(errno, ENODEV);
    EXPECT_FLOAT_EQ(HOST_SONAR_tSea().fBottomMetres, HOST_SONAR_tDefaultSea().fBottomMetres);

    EXPECT_EQ(HOST_SONAR_s32Open("/dev/sonar1"), -1);
    EXPECT_EQ(errno, ENOENT);
    std::system(("rm -rf '" + sRoot + "'").c_str());
}

TEST(SonarScript, ClosedHandlesAreRefused) {
    ::setenv("PELMOR_ROOT", "/tmp/pelmor_sonar_no_such_root", 1);
    HOST_SONAR_SEA sea = HOST_SONAR_tDefaultSea();
    sea.bPace = FALSE;
    HOST_SONAR_vSetSea(sea);
    const S32 s32Handle = HOST_SONAR_s32Open("/dev/sonar0");
    ASSERT_GT(s32Handle, 0);
    U8 au8[64];
    EXPECT_EQ(HOST_SONAR_s32Read(s32Handle, au8, sizeof au8), 41);
    ASSERT_EQ(HOST_SONAR_s32Close(s32Handle), 0);
    EXPECT_EQ(HOST_SONAR_s32Read(s32Handle, au8, sizeof au8), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(HOST_SONAR_s32Close(s32Handle), -1);
    EXPECT_EQ(HOST_SONAR_s32Read(0, au8, sizeof au8), -1);
}
