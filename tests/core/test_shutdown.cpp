// The orderly shutdown walk over the published task mailboxes, with tasks of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "LSVC/l_clock.h"
#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_task.h"
#include "common/cmd_id.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "core/u_shutdown.h"

namespace {

// How a test task answers the shutdown message.
enum class Answer { AtOnce, After700Ms, WhenReleased };

struct Role {
    TASK task;
    FOURCHARID id;
    MBOX mbox;
    Answer answer;
};

struct Receipt {
    FOURCHARID id;
    CMD_ID cmd;
    const void *pvMsg;
};

constexpr int MAX_ROLES = 4;
std::array<Role, MAX_ROLES> s_aRoles{};
std::array<std::atomic<bool>, MAX_ROLES> s_abAcked{};
std::atomic<int> s_nFinished{0};

std::mutex s_mutex;
std::condition_variable s_cond;
std::vector<Receipt> s_receipts;
bool s_bReleased = false;

// Each test task reads its mailbox, notes what arrived, answers as its role says and stops
// reading after the shutdown message.
template <int N>
void vTestTask(void)
{
    const Role &role = s_aRoles[N];
    for (;;) {
        RTXCMSG *pMsg = L_MBOX_ReceiveWait(role.mbox);
        const CMD_ID cmd = reinterpret_cast<GENERIC_MESSAGE *>(pMsg)->Cmd;
        {
            std::unique_lock<std::mutex> lock(s_mutex);
            s_receipts.push_back({role.id, cmd, pMsg});
            if (role.answer == Answer::WhenReleased) {
                s_cond.wait_for(lock, std::chrono::seconds(20), [] { return s_bReleased; });
            }
        }
        if (role.answer == Answer::After700Ms) L_CLOCK_Sleep(700);
        s_abAcked[N] = true;
        H_MEMORY_vDumpMail(pMsg);
        if (cmd == CMD_ID_SHUTDOWN) break;
    }
    ++s_nFinished;
    for (;;) L_CLOCK_Sleep(3600u * 1000u);  // a task's thread lives as long as the process
}

constexpr void (*s_apfEntries[MAX_ROLES])(void) = {vTestTask<0>, vTestTask<1>, vTestTask<2>, vTestTask<3>};

void Publish(FOURCHARID id, MBOX mbox)
{
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(id, static_cast<U32>(mbox), 2, D_MAILBOX, nullptr, DB_NO_TIMEOUT));
}

class Shutdown : public testing::Test {
protected:
    void SetUp() override { H_DATABASE_vInit(); }

    // Publishes the role's mailbox and starts its task.
    void StartRole(int n, const Role &role)
    {
        s_aRoles[n] = role;
        Publish(role.id, role.mbox);
        TaskParams[role.task - 1].TParamStartFunction = s_apfEntries[n];
        ASSERT_EQ(L_TASK_Start(role.task), 0);
        ++m_nRoles;
    }

    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(s_mutex);
            s_bReleased = true;
        }
        s_cond.notify_all();
    }

    // Lets every test task finish before the process ends.
    void TearDown() override
    {
        Release();
        for (int i = 0; i < 1000 && s_nFinished < m_nRoles; ++i) L_CLOCK_Sleep(10);
        EXPECT_EQ(s_nFinished, m_nRoles);
    }

    std::vector<Receipt> Receipts()
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        return s_receipts;
    }

    int m_nRoles = 0;
};

// The store walks its buckets in order (and each bucket in the order of first writing).
bool WalksBefore(FOURCHARID a, FOURCHARID b)
{
    return H_DATABASE_u32HashIndex(a) < H_DATABASE_u32HashIndex(b);
}

}  // namespace

TEST_F(Shutdown, EveryTaskButKeyboardAndNoKillListNvramLastWithoutLimit)
{
    StartRole(0, {ALARMTASK, FCID("TALR"), M_ALARM, Answer::AtOnce});
    StartRole(1, {NAVTASK, FCID("TNAV"), M_NAV, Answer::AtOnce});
    StartRole(2, {NVRTASK, FCID("TNVR"), M_NVRAM, Answer::After700Ms});
    Publish(FCID("TKBD"), M_KEYB);   // the caller's own task: skipped
    Publish(FCID("TTON"), M_TONE);   // held back by the caller
    Publish(FCID("TBAD"), 0);        // no such mailbox: nothing is sent, nothing is lost
    Publish(FCID("SLNG"), M_MENU);   // not a task mailbox

    const FOURCHARID noKill[] = {FCID("TTON"), 0};
    U_SHUTDOWN_vShutdown(noKill);

    // The NVRAM task answered after 700 ms, and the walk waited for it.
    EXPECT_TRUE(s_abAcked[2]);

    const std::vector<Receipt> receipts = Receipts();
    ASSERT_EQ(receipts.size(), 3u);
    for (const Receipt &r : receipts) EXPECT_EQ(r.cmd, CMD_ID_SHUTDOWN);
    // Published first, so first within a shared bucket.
    const bool bAlarmFirst = H_DATABASE_u32HashIndex(FCID("TALR")) <= H_DATABASE_u32HashIndex(FCID("TNAV"));
    EXPECT_EQ(receipts[0].id, bAlarmFirst ? FCID("TALR") : FCID("TNAV"));
    EXPECT_EQ(receipts[1].id, bAlarmFirst ? FCID("TNAV") : FCID("TALR"));
    EXPECT_EQ(receipts[2].id, FCID("TNVR"));

    EXPECT_EQ(L_MBOX_Receive(M_KEYB), nullptr);
    EXPECT_EQ(L_MBOX_Receive(M_TONE), nullptr);
    EXPECT_EQ(L_MBOX_Receive(M_MENU), nullptr);
}

TEST_F(Shutdown, LateAcknowledgementDoesNotSatisfyTheNextWait)
{
    // The task first in the walk answers after 700 ms, when the walk already waits for the next
    // task, which does not answer at all while the walk runs.
    FOURCHARID late = FCID("TLAT");
    FOURCHARID silent = FCID("TSIL");
    if (WalksBefore(silent, late)) std::swap(late, silent);
    ASSERT_TRUE(WalksBefore(late, silent));

    StartRole(0, {ALARMTASK, late, M_ALARM, Answer::After700Ms});
    StartRole(1, {NAVTASK, silent, M_NAV, Answer::WhenReleased});
    StartRole(2, {NVRTASK, FCID("TNVR"), M_NVRAM, Answer::AtOnce});

    testing::internal::CaptureStdout();
    U_SHUTDOWN_vShutdown(nullptr);
    const std::string sOut = testing::internal::GetCapturedStdout();

    const std::vector<Receipt> receipts = Receipts();
    ASSERT_EQ(receipts.size(), 3u);
    EXPECT_EQ(receipts[0].id, late);
    EXPECT_EQ(receipts[1].id, silent);
    EXPECT_EQ(receipts[2].id, FCID("TNVR"));
    // Each message that was not acknowledged in time stays with its task: the next task got a
    // message of its own.
    EXPECT_NE(receipts[1].pvMsg, receipts[0].pvMsg);
    EXPECT_NE(receipts[2].pvMsg, receipts[1].pvMsg);
    // The silent task still holds its message intact.
    EXPECT_FALSE(s_abAcked[1]);
    EXPECT_EQ(reinterpret_cast<const GENERIC_MESSAGE *>(receipts[1].pvMsg)->Cmd, CMD_ID_SHUTDOWN);

    char acLate[5], acSilent[5];
    FCID_vToText(late, acLate);
    FCID_vToText(silent, acSilent);
    EXPECT_NE(sOut.find(std::string("shutdown of ") + acLate + " not acknowledged"), std::string::npos) << sOut;
    EXPECT_NE(sOut.find(std::string("shutdown of ") + acSilent + " not acknowledged"), std::string::npos) << sOut;
}
