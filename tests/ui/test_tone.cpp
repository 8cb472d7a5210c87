// The tone task and the buzzer trace: the standard patterns with their frequencies, timings and
// pitches, what the sound-control setting lets through, the pitch setting's preview and
// correction, and "notone".
//
// Every case starts the real tone task in a root of its own and reads the buzzer trace it
// writes; the process ends with _exit so that no static destructor runs under the task.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task.h"
#include "LSVC/l_utils.h"
#include "Platform/host/host_buzzer.h"
#include "core/h_database.h"
#include "core/h_main.h"
#include "ui/t_tone.h"

namespace {

using namespace std::chrono_literals;

constexpr SEMA ACK_SEMA = SEMA_MBOX_VIEWKEY;  // the view-key task does not run here

struct TRACE_LINE {
    U64 u64Ms;
    S32 s32Hz;
    bool bOn;
};

// A tone heard in the trace: frequency, when it started and how long it sounded.
struct TONE {
    S32 s32Hz;
    U64 u64Start;
    U64 u64Length;
};

std::vector<TRACE_LINE> vecTrace() {
    std::vector<TRACE_LINE> v;
    std::ifstream in(HOST_BUZZER_sTracePath());
    std::string sLine;
    while (std::getline(in, sLine)) {
        std::istringstream is(sLine);
        TRACE_LINE t{};
        std::string sState;
        if (is >> t.u64Ms >> t.s32Hz >> sState) {
            t.bOn = sState == "on";
            v.push_back(t);
        }
    }
    return v;
}

// The tones of the trace from line u32From on (a tone changed to another frequency without a
// silence counts as two).
std::vector<TONE> vecTones(size_t sizFrom = 0) {
    const std::vector<TRACE_LINE> v = vecTrace();
    std::vector<TONE> tones;
    for (size_t i = sizFrom; i < v.size(); ++i) {
        if (!v[i].bOn) continue;
        if (i + 1 < v.size()) tones.push_back({v[i].s32Hz, v[i].u64Ms, v[i + 1].u64Ms - v[i].u64Ms});
    }
    return tones;
}

// Waits until the trace holds at least n completed tones after line sizFrom.
bool bWaitTones(size_t n, size_t sizFrom = 0, std::chrono::milliseconds limit = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (vecTones(sizFrom).size() < n) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

template <typename PREDICATE>
bool bWaitFor(PREDICATE predicate, std::chrono::milliseconds limit = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class ToneTask : public ::testing::Test {
protected:
    void SetUp() override {
        std::string sTemplate = (std::filesystem::temp_directory_path() / "pelmor-tone-XXXXXX").string();
        ASSERT_NE(mkdtemp(sTemplate.data()), nullptr);
        m_sRoot = sTemplate;
        setenv("PELMOR_ROOT", m_sRoot.c_str(), 1);
        std::filesystem::create_directories(L_UTILS_cpGetPathnamePtr());
        H_DATABASE_vInit();
    }

    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_sRoot, ec);
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(HasFailure() ? 1 : 0);
    }

    // Starts the task and waits until it has published its mailbox.
    void vStart() {
        ASSERT_EQ(L_TASK_Start(TONETASK), 0);
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        U32 u32 = 0;
        while (!H_DATABASE_bFetchU32(FCID("TTON"), &u32, nullptr, nullptr)) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_EQ(u32, static_cast<U32>(M_TONE));
    }

    // Sends a play request and waits until the task has handled it.
    void vPlay(TONE_SEQUENCE eTone, BOOLEAN bAlarm = FALSE, const TONE_BURST *pCustom = nullptr) {
        auto *pMsg = new MSG_PLAY_TONE{};
        pMsg->header.Cmd = CMD_ID_PLAY_TONE;
        pMsg->StandardToneID = eTone;
        pMsg->pCustomTone = pCustom;
        pMsg->bAlarmTone = bAlarm;
        ASSERT_EQ(L_MBOX_SendWaitTicks(M_TONE, &pMsg->header.msghdr, 3, ACK_SEMA, 5000), 0);
        delete pMsg;
    }

    // Ends whatever plays; afterwards the task is idle.
    void vSilence() { vPlay(TONE_USE_CUSTOM, TRUE, nullptr); }

    // Writes a setting as the menus do and waits until the task has seen the notice (a play
    // request sent after it is handled after it).
    void vSet(const char (&id)[5], U32 u32Value) {
        H_DATABASE_bUpdateValueU32(FCID(id), u32Value, 2);
        vFence();
    }

    // Returns once the task has handled everything sent before: a command it only gives back.
    void vFence() {
        GENERIC_MESSAGE msg{};
        msg.Cmd = CMD_ID_RUN_SYSTEM;
        ASSERT_EQ(L_MBOX_SendWaitTicks(M_TONE, &msg.msghdr, 3, ACK_SEMA, 5000), 0);
    }

    size_t sizLines() { return vecTrace().size(); }

    std::string m_sRoot;
};

TEST(ToneLength, StandardAndCustomPatterns) {
    const struct {
        TONE_SEQUENCE id;
        U32 ms;
    } cases[] = {{TONE_TEST, 3000},          {TONE_START, 50},         {TONE_KEYCLICK_GOOD, 70},
                 {TONE_KEYCLICK_BAD, 190},   {TONE_LARGE_FISH, 240},   {TONE_MEDIUM_FISH, 120},
                 {TONE_SMALL_FISH, 120},     {TONE_GENERAL_ALERT, 600}, {TONE_ALARM_ALERT, 200}};
    for (const auto &k : cases) EXPECT_EQ(T_TONE_u32CalculateToneLength(k.id, nullptr), k.ms) << k.id;
    EXPECT_EQ(T_TONE_u32CalculateToneLength(TONE_USE_CUSTOM, nullptr), 0u);
    const TONE_BURST custom{2, 3, {{{1, 2, 3}, 10, 5}, {{1, 2, 3}, 20, 0}, {{1, 2, 3}, 999, 999}}, 7};
    EXPECT_EQ(T_TONE_u32CalculateToneLength(TONE_USE_CUSTOM, &custom), 3u * (10 + 5 + 20 + 7));
    EXPECT_EQ(T_TONE_u32CalculateToneLength(static_cast<TONE_SEQUENCE>(42), &custom), 3u * 42);
}

// The start-up beep, then the good and the bad key click with their frequencies and timings.
TEST_F(ToneTask, StartBeepAndKeyClicks) {
    vStart();
    ASSERT_TRUE(bWaitTones(1));
    const TONE beep = vecTones()[0];
    EXPECT_EQ(beep.s32Hz, 1000);
    EXPECT_GE(beep.u64Length, 49u);
    BOOLEAN bClicks = FALSE;
    ASSERT_TRUE(H_DATABASE_bFetchBoolean(FCID("CKCK"), &bClicks, nullptr, nullptr));
    EXPECT_TRUE(bClicks);

    vSilence();
    size_t from = sizLines();
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    ASSERT_TRUE(bWaitTones(1, from));
    EXPECT_EQ(vecTones(from)[0].s32Hz, 1010);
    EXPECT_GE(vecTones(from)[0].u64Length, 69u);

    vSilence();
    from = sizLines();
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    ASSERT_TRUE(bWaitTones(2, from));
    const std::vector<TONE> bad = vecTones(from);
    EXPECT_EQ(bad[0].s32Hz, 1010);
    EXPECT_EQ(bad[1].s32Hz, 990);
    EXPECT_GE(bad[0].u64Length, 69u);
    EXPECT_GE(bad[1].u64Length, 109u);
    EXPECT_GE(bad[1].u64Start, bad[0].u64Start + bad[0].u64Length + 1);  // a silence of 1 ms between
}

// The standard patterns through MSG_PLAY_TONE: the count of tones, their frequency, length and
// the silence after each.
TEST_F(ToneTask, StandardPatternsSoundAsSpecified) {
    vStart();
    const struct {
        TONE_SEQUENCE id;
        std::vector<S32> hz;
        U64 on, off;
    } cases[] = {
        {TONE_LARGE_FISH, {2090, 2090, 2090, 2090}, 40, 20},
        {TONE_SMALL_FISH, {1390, 1390}, 40, 20},
        {TONE_GENERAL_ALERT, {2070, 2070, 2070}, 150, 50},
        {TONE_ALARM_ALERT, {2070}, 150, 50},
    };
    for (const auto &k : cases) {
        vSilence();
        const size_t from = sizLines();
        vPlay(k.id, TRUE);
        ASSERT_TRUE(bWaitTones(k.hz.size(), from)) << k.id;
        // The pattern then ends: a marker request afterwards is the next thing heard.
        vPlay(TONE_KEYCLICK_BAD, TRUE);
        ASSERT_TRUE(bWaitTones(k.hz.size() + 2, from));
        const std::vector<TONE> t = vecTones(from);
        for (size_t i = 0; i < k.hz.size(); ++i) {
            EXPECT_EQ(t[i].s32Hz, k.hz[i]) << k.id << " tone " << i;
            EXPECT_GE(t[i].u64Length, k.on - 1) << k.id << " tone " << i;
            if (i + 1 < k.hz.size()) {
                EXPECT_GE(t[i + 1].u64Start - t[i].u64Start, k.on + k.off - 1) << k.id;
            }
        }
        EXPECT_EQ(t[k.hz.size()].s32Hz, 1010) << k.id;
    }
}

// What each sound-control mode lets through; key clicks also need "CKCK".
TEST_F(ToneTask, SoundControlModes) {
    vStart();
    ASSERT_TRUE(bWaitTones(1));

    // Alarms only: the key click and a non-alarm request are silent, a fish alarm and an alarm
    // tone sound.
    vSet("STMD", TONE_MODE_ALARMS_ONLY);
    vSilence();
    size_t from = sizLines();
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    vPlay(TONE_GENERAL_ALERT, FALSE);
    L_SEMA_Signal(SEMA_FISH_ALARM_LARGE);
    ASSERT_TRUE(bWaitTones(4, from));
    for (const TONE &t : vecTones(from)) EXPECT_EQ(t.s32Hz, 2090);
    vSilence();
    from = sizLines();
    vPlay(TONE_ALARM_ALERT, TRUE);
    ASSERT_TRUE(bWaitTones(1, from));
    EXPECT_EQ(vecTones(from)[0].s32Hz, 2070);

    // Silent: nothing, not even alarms; the marker after switching back is the first tone.
    vSet("STMD", TONE_MODE_SILENT);
    vSilence();
    from = sizLines();
    L_SEMA_Signal(SEMA_FISH_ALARM_SMALL);
    vPlay(TONE_ALARM_ALERT, TRUE);
    vSet("STMD", TONE_MODE_ALL);
    vPlay(TONE_KEYCLICK_GOOD);
    ASSERT_TRUE(bWaitTones(1, from));
    EXPECT_EQ(vecTones(from)[0].s32Hz, 1010);

    // Key clicks off: the click is silent, the fish alarm after it sounds.
    vSet("CKCK", FALSE);
    vSilence();
    from = sizLines();
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    L_SEMA_Signal(SEMA_FISH_ALARM_MEDIUM);
    ASSERT_TRUE(bWaitTones(2, from));
    EXPECT_EQ(vecTones(from)[0].s32Hz, 1390);
}

// A signalled sound never interrupts a pattern; a request does.
TEST_F(ToneTask, SignalsWaitRequestsReplace) {
    vStart();
    vSilence();
    size_t from = sizLines();
    vPlay(TONE_GENERAL_ALERT, TRUE);
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);   // ignored: the alert plays
    ASSERT_TRUE(bWaitTones(3, from));
    vPlay(TONE_LARGE_FISH, TRUE);
    ASSERT_TRUE(bWaitTones(7, from));
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(vecTones(from)[i].s32Hz, 2070);
    EXPECT_EQ(vecTones(from)[3].s32Hz, 2090);

    // A replacement: the new pattern starts at once and the old one never resumes.
    vSilence();
    from = sizLines();
    vPlay(TONE_GENERAL_ALERT, TRUE);
    vPlay(TONE_START, TRUE);
    const auto heard = [&](S32 hz) {
        for (const TONE &t : vecTones(from))
            if (t.s32Hz == hz) return true;
        return false;
    };
    ASSERT_TRUE(bWaitFor([&] { return heard(1000); }));
    vPlay(TONE_KEYCLICK_BAD, TRUE);
    ASSERT_TRUE(bWaitFor([&] { return heard(990); }));
    std::vector<TONE> t = vecTones(from);
    size_t i = 0;
    while (i < t.size() && t[i].s32Hz == 2070) ++i;
    ASSERT_LE(i, 1u);  // at most the first alert tone, cut short
    ASSERT_EQ(t.size(), i + 3);
    EXPECT_EQ(t[i].s32Hz, 1000);
    EXPECT_EQ(t[i + 1].s32Hz, 1010);
    EXPECT_EQ(t[i + 2].s32Hz, 990);

    // A stop request silences the buzzer at once.
    vPlay(TONE_GENERAL_ALERT, TRUE);
    vSilence();
    const std::vector<TRACE_LINE> v = vecTrace();
    ASSERT_FALSE(v.empty());
    EXPECT_FALSE(v.back().bOn);
}

// A new pitch plays the test pattern in it; the same pitch again plays nothing; values outside
// 1 to 3 are corrected.
TEST_F(ToneTask, PitchSettingPreviewAndCorrection) {
    vStart();
    vSilence();
    size_t from = sizLines();
    vSet("STON", PITCH_HIGH);
    ASSERT_TRUE(bWaitTones(3, from));
    std::vector<TONE> t = vecTones(from);
    EXPECT_EQ(t[0].s32Hz, 2575);
    EXPECT_EQ(t[1].s32Hz, 1650);
    EXPECT_EQ(t[2].s32Hz, 3500);
    EXPECT_GE(t[1].u64Length, 199u);
    EXPECT_GE(t[2].u64Start - t[1].u64Start, 299u);  // 200 on, 100 off

    vSilence();
    from = sizLines();
    vSet("STON", PITCH_HIGH);          // unchanged: no preview
    vPlay(TONE_KEYCLICK_GOOD);         // marker, in the high pitch
    ASSERT_TRUE(bWaitTones(1, from));
    EXPECT_EQ(vecTones(from)[0].s32Hz, 1390);

    struct {
        U32 written, stored;
        S32 firstHz;
    } cases[] = {{7, PITCH_LOW, 875}, {0, PITCH_HIGH, 2575}};
    for (const auto &k : cases) {
        vSilence();
        from = sizLines();
        H_DATABASE_bUpdateValueU32(FCID("STON"), k.written, 2);
        ASSERT_TRUE(bWaitTones(1, from)) << k.written;
        EXPECT_EQ(vecTones(from)[0].s32Hz, k.firstHz) << k.written;
        U32 u32 = 0;
        ASSERT_TRUE(H_DATABASE_bFetchU32(FCID("STON"), &u32, nullptr, nullptr));
        EXPECT_EQ(u32, k.stored);
    }
}

TEST_F(ToneTask, ResetPositionRestoresDefaults) {
    vStart();
    H_DATABASE_bUpdateValueU32(FCID("STON"), PITCH_LOW, 2);
    H_DATABASE_bUpdateValueU32(FCID("STMD"), TONE_MODE_SILENT, 2);
    GENERIC_MESSAGE msg{};
    msg.Cmd = CMD_ID_RESET_POS;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_TONE, &msg.msghdr, 3, ACK_SEMA, 5000), 0);
    U32 u32 = 0;
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCID("STON"), &u32, nullptr, nullptr));
    EXPECT_EQ(u32, PITCH_NORMAL);
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCID("STMD"), &u32, nullptr, nullptr));
    EXPECT_EQ(u32, TONE_MODE_ALL);
}

// With "notone" the task runs the same but opens nothing.
TEST_F(ToneTask, NoToneOpensNothing) {
    opt_notone = TRUE;
    vStart();
    vPlay(TONE_KEYCLICK_BAD, TRUE);
    L_SEMA_Signal(SEMA_FISH_ALARM_LARGE);
    vPlay(TONE_USE_CUSTOM, TRUE, nullptr);
    GENERIC_MESSAGE msg{};
    msg.Cmd = CMD_ID_SHUTDOWN;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_TONE, &msg.msghdr, 3, ACK_SEMA, 5000), 0);
    EXPECT_FALSE(std::filesystem::exists(HOST_BUZZER_sTracePath()));
}

// A custom pattern plays its pulses in the current pitch; a repeat count of 0 plays it once
// (never without end), and a pattern claiming more pulses than it has plays nothing.
TEST_F(ToneTask, CustomPatterns) {
    vStart();
    static const TONE_BURST s_once{2, 0, {{{300, 400, 500}, 30, 10}, {{600, 700, 800}, 30, 0}}, 5};
    static const TONE_BURST s_tooMany{9, 1, {{{300, 400, 500}, 30, 10}}, 0};
    vSilence();
    size_t from = sizLines();
    vPlay(TONE_USE_CUSTOM, TRUE, &s_once);
    ASSERT_TRUE(bWaitTones(2, from));
    // A fish alarm is heard only once nothing plays: so the pattern has ended.
    const auto fishHeard = [&] {
        for (const TONE &tone : vecTones(from))
            if (tone.s32Hz == 2090) return true;
        L_SEMA_Signal(SEMA_FISH_ALARM_LARGE);
        return false;
    };
    ASSERT_TRUE(bWaitFor(fishHeard));
    std::vector<TONE> t = vecTones(from);
    EXPECT_EQ(t[0].s32Hz, 400);
    EXPECT_EQ(t[1].s32Hz, 700);
    EXPECT_EQ(t[2].s32Hz, 2090);

    vSilence();
    from = sizLines();
    vPlay(TONE_USE_CUSTOM, TRUE, &s_tooMany);
    vPlay(TONE_KEYCLICK_GOOD, TRUE);  // marker: the next thing heard
    ASSERT_TRUE(bWaitTones(1, from));
    EXPECT_EQ(vecTones(from)[0].s32Hz, 1010);
}

}  // namespace
