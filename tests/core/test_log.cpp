// Log lines, the exit paths of the process, the text routines and the unit's clock set.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

#include "LSVC/l_clock.h"
#include "LSVC/l_log.h"
#include "LSVC/l_task.h"
#include "LSVC/l_utils.h"
#include "Platform/host/host_clock.h"
#include "core/h_main.h"

namespace {

std::vector<std::string> SplitLines(const std::string &sText)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type end = sText.find("\r\n", start);
        if (end == std::string::npos) break;
        lines.push_back(sText.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// One parsed log line: "%5d.%03d %5d.%03d %2d %s %s".
struct LogLine {
    long deltaMs;
    long uptimeMs;
    int task;
    std::string name;
    std::string text;
};

bool ParseLine(const std::string &sLine, LogLine *pOut)
{
    static const std::regex re(R"(^([ 0-9]{4}[0-9])\.([0-9]{3}) ([ 0-9]{4}[0-9])\.([0-9]{3}) ([ 0-9][0-9]) (\S+) (.*)$)");
    std::smatch m;
    if (!std::regex_match(sLine, m, re)) return false;
    pOut->deltaMs = std::stol(m[1]) * 1000 + std::stol(m[2]);
    pOut->uptimeMs = std::stol(m[3]) * 1000 + std::stol(m[4]);
    pOut->task = std::stoi(m[5]);
    pOut->name = m[6];
    pOut->text = m[7];
    return true;
}

std::atomic<bool> s_bTaskLogged{false};

void vLoggingTask(void)
{
    lm_doit("from a task");
    s_bTaskLogged = true;
    for (;;) L_CLOCK_Sleep(3600u * 1000u);  // a task's thread lives as long as the process
}

}  // namespace

TEST(LogLine, FormatAndDeltaAfterPause)
{
    testing::internal::CaptureStdout();
    lm_doit("first line");
    L_CLOCK_Sleep(250);
    lm_doit("second line");
    const std::vector<std::string> lines = SplitLines(testing::internal::GetCapturedStdout());

    ASSERT_EQ(lines.size(), 2u);
    LogLine first{}, second{};
    ASSERT_TRUE(ParseLine(lines[0], &first)) << lines[0];
    ASSERT_TRUE(ParseLine(lines[1], &second)) << lines[1];
    EXPECT_EQ(first.task, 70);
    EXPECT_EQ(first.name, "MAINTHREAD");
    EXPECT_EQ(first.text, "first line");
    EXPECT_EQ(second.text, "second line");
    // The delta counts from the previous line and agrees with the two uptimes to the millisecond.
    EXPECT_GE(second.deltaMs, 250);
    EXPECT_EQ(second.uptimeMs - first.uptimeMs, second.deltaMs);
    // Uptime counts from the start of the process, not from the machine's boot.
    EXPECT_LT(second.uptimeMs, 60 * 1000);
}

TEST(LogLine, NamesTheCallingTask)
{
    TaskParams[VIEWTASK - 1].TParamStartFunction = vLoggingTask;
    testing::internal::CaptureStdout();
    ASSERT_EQ(L_TASK_Start(VIEWTASK), 0);
    for (int i = 0; i < 500 && !s_bTaskLogged; ++i) L_CLOCK_Sleep(10);
    const std::string sOut = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(s_bTaskLogged);
    EXPECT_NE(sOut.find("  5 VIEWTASK from a task\r\n"), std::string::npos) << sOut;
}

TEST(LogLine, LongTextIsTruncated)
{
    const std::string sLong(1000, 'x');
    testing::internal::CaptureStdout();
    log_me("%s", sLong.c_str());
    const std::vector<std::string> lines = SplitLines(testing::internal::GetCapturedStdout());
    ASSERT_GE(lines.size(), 1u);
    LogLine line{};
    ASSERT_TRUE(ParseLine(lines[0], &line));
    EXPECT_EQ(line.text, std::string(395, 'x'));
}

TEST(TextRoutines, ItoaTable)
{
    struct Case {
        int value;
        int radix;
        const char *expected;
    };
    const Case cases[] = {
        {-42, 10, "-42"}, {255, 16, "FF"},  {0, 10, "0"},     {0, 2, "0"},
        {5, 2, "101"},    {35, 36, "Z"},    {-1, 16, "-1"},   {2147483647, 10, "2147483647"},
        {-2147483647 - 1, 10, "-2147483648"}, {-2147483647 - 1, 2, "-10000000000000000000000000000000"},
        {10, 1, ""},      {10, 37, ""},
    };
    for (const Case &c : cases) {
        char acOut[40];
        std::memset(acOut, '#', sizeof(acOut));
        EXPECT_EQ(itoa(c.value, acOut, c.radix), acOut);
        EXPECT_STREQ(acOut, c.expected) << c.value << " radix " << c.radix;
    }
}

TEST(TextRoutines, AtohTable)
{
    struct Case {
        const char *text;
        U32 expected;
    };
    const Case cases[] = {
        {"FF", 0xFF},           {"ff", 0xFF},       {"1a2B", 0x1A2B}, {"DEADbeef", 0xDEADBEEF},
        {"12 34", 0x12},        {"7,", 7},          {"", 0},          {"xyz", 0},
        {"1G", 1},              {"0012", 0x12},     {"-5", 0},
    };
    for (const Case &c : cases) EXPECT_EQ(atoh(c.text), c.expected) << '"' << c.text << '"';
}

TEST(SysDate, ThresholdOf3600Seconds)
{
    constexpr U32 T1 = 1700000000;  // 2023-11-14 22:13:20 UTC
    testing::internal::CaptureStdout();
    L_UTILS_vSetSysDate(T1);
    const time_t tAfterFirst = HOST_CLOCK_tNow();
    L_UTILS_vSetSysDate(T1 + 3599);
    L_UTILS_vSetSysDate(T1 - 3599);
    const time_t tAfterSmall = HOST_CLOCK_tNow();
    L_UTILS_vSetSysDate(T1 + 3600);
    const time_t tAfterLarge = HOST_CLOCK_tNow();
    const std::string sOut = testing::internal::GetCapturedStdout();

    EXPECT_NEAR(static_cast<double>(tAfterFirst), T1, 2.0);
    EXPECT_NEAR(static_cast<double>(tAfterSmall), T1, 3.0);
    EXPECT_NEAR(static_cast<double>(tAfterLarge), T1 + 3600.0, 3.0);

    int nOps = 0;
    for (std::string::size_type pos = 0; (pos = sOut.find("host operation: date -u -s ", pos)) != std::string::npos; ++pos)
        ++nOps;
    EXPECT_EQ(nOps, 2) << sOut;
    EXPECT_NE(sOut.find("host operation: date -u -s 2023.11.14-22:13:20 > /dev/null\r\n"), std::string::npos) << sOut;
    EXPECT_NE(sOut.find("host operation: date -u -s 2023.11.14-23:13:20 > /dev/null\r\n"), std::string::npos) << sOut;
}

// ---- Exit paths. Each runs in a child process started afresh for the statement.

class LogExit : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(LogExit, QuitTimerEndsWithStatus4)
{
    EXPECT_EXIT(
        {
            quit_seconds = 1;
            log_me("tick");
            for (;;) ::pause();
        },
        testing::ExitedWithCode(4), "quit seconds expired");
}

TEST_F(LogExit, QuitTimerWithoutLogLines)
{
    EXPECT_EXIT(
        {
            opt_nolog = TRUE;
            quit_seconds = 1;
            log_me("not written");
            for (;;) ::pause();
        },
        testing::ExitedWithCode(4), "quit seconds expired");
}

TEST_F(LogExit, WatchdogEndsWithStatus3WhenNothingIsLogged)
{
    EXPECT_EXIT(
        {
            debug_seconds = 1;
            log_me("last line");
            for (;;) ::pause();
        },
        testing::ExitedWithCode(3), "after sleep 0 remaining");
}

TEST_F(LogExit, SigtermEndsWithStatus2)
{
    EXPECT_EXIT(
        {
            log_me("ready");
            std::raise(SIGTERM);
            for (;;) ::pause();
        },
        testing::ExitedWithCode(2), "");
}

TEST_F(LogExit, SigintDumpsThenEndsWithStatus2)
{
    EXPECT_EXIT(
        {
            log_me("ready");
            std::raise(SIGINT);
            for (;;) ::pause();
        },
        testing::ExitedWithCode(2), "task information");
}

TEST_F(LogExit, BailOutAndLmExit)
{
    EXPECT_EXIT(bail_out("invalid argument %s", "bogus"), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(lm_exit("somewhere.cpp", 12, 10), testing::ExitedWithCode(10), "");
}
