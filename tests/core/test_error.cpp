// The fatal-error record in "FATAL.LOG" and the reset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "LSVC/l_utils.h"
#include "Platform/host/host_clock.h"
#include "core/error.h"
#include "core/u_reset.h"

namespace {

// A temporary data directory for one test; the death tests fork, so the child writes where the
// parent reads.
class FatalLog : public testing::Test {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "fast");
        char acTemplate[] = "/tmp/pelmor_error_XXXXXX";
        ASSERT_NE(::mkdtemp(acTemplate), nullptr);
        m_sDir = acTemplate;
        ::setenv("PELMOR_CWD", m_sDir.c_str(), 1);
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void TearDown() override { std::system(("rm -rf '" + m_sDir + "'").c_str()); }

    std::vector<std::string> ReadLines(const std::string &sName) const
    {
        std::vector<std::string> lines;
        std::ifstream in(m_sDir + "/" + sName);
        for (std::string sLine; std::getline(in, sLine);) lines.push_back(sLine);
        return lines;
    }

    std::string m_sDir;
};

const std::regex s_reTimeLine(R"(^[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}$)");

}  // namespace

TEST_F(FatalLog, ErrorAppendsRecordAndResetExits10)
{
    EXPECT_EXIT(
        {
            ERROR_error("core/h_memory.cpp", 42, "Requesting a partition that is too large");
            U_RESET_vReset(FALSE, FALSE);
        },
        testing::ExitedWithCode(10), "");
    EXPECT_EXIT(
        {
            ERROR_error("ui/t_keyboard.cpp", 7, "Out of messages in shutdown");
            U_RESET_vReset(TRUE, TRUE);
        },
        testing::ExitedWithCode(10), "");

    const std::vector<std::string> lines = ReadLines("FATAL.LOG");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(std::regex_match(lines[0], s_reTimeLine)) << lines[0];
    EXPECT_EQ(lines[1], "error: Requesting a partition that is too large in core/h_memory.cpp at 42");
    EXPECT_TRUE(std::regex_match(lines[2], s_reTimeLine)) << lines[2];
    EXPECT_EQ(lines[3], "error: Out of messages in shutdown in ui/t_keyboard.cpp at 7");
}

TEST_F(FatalLog, ErrorIsLoggedAndTimeComesFromTheUnitsClock)
{
    HOST_CLOCK_vSetUtc(1950000000);  // 2031-10-17
    testing::internal::CaptureStdout();
    ERROR_error("f.cpp", 1, "Invalid beam");
    const std::string sOut = testing::internal::GetCapturedStdout();
    EXPECT_NE(sOut.find(" error: Invalid beam in f.cpp at 1\r\n"), std::string::npos) << sOut;

    const std::vector<std::string> lines = ReadLines("FATAL.LOG");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(" 2031"), std::string::npos) << lines[0];
}

TEST_F(FatalLog, UnwritableDataDirectoryStillLogsTheError)
{
    // A data directory below a plain file can be created by nobody, not even by root.
    const std::string sFile = m_sDir + "/plain";
    std::ofstream(sFile) << "x";
    const std::string sDataDir = sFile + "/data";
    ::setenv("PELMOR_CWD", sDataDir.c_str(), 1);

    testing::internal::CaptureStdout();
    ERROR_error("f.cpp", 99, "DD_SPEED_vInit open?");
    const std::string sOut = testing::internal::GetCapturedStdout();

    EXPECT_NE(sOut.find(" Error opening " + sDataDir + "/FATAL.LOG, Result = -1, error 20, "), std::string::npos)
        << sOut;
    EXPECT_NE(sOut.find("error: DD_SPEED_vInit open? in f.cpp at 99\r\n"), std::string::npos) << sOut;
}

TEST_F(FatalLog, LongDescriptionIsTruncatedNotOverrun)
{
    const std::string sLong(2000, 'd');
    ERROR_error("f.cpp", 5, sLong.c_str());
    const std::vector<std::string> lines = ReadLines("FATAL.LOG");
    ASSERT_EQ(lines.size(), 2u);  // the record still ends with its line feed
    EXPECT_LE(lines[1].size(), 255u);
    EXPECT_EQ(lines[1].rfind("error: ddd", 0), 0u);
}

TEST_F(FatalLog, RunTimeRaiseRecordsAndResets)
{
    EXPECT_EXIT(__rt_raise(2, 0), testing::ExitedWithCode(10), "");
    const std::vector<std::string> lines = ReadLines("FATAL.LOG");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("error: rt_raise in ", 0), 0u) << lines[1];
}
