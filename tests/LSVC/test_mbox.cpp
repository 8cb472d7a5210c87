// Mailboxes: delivery order, semaphore signalling, acknowledgements and time-outs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task.h"
#include "core/h_memory.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Runs a test body as task N: the body is put into the task table's row before the start.
template <TASK N>
struct MboxTestTask {
    static inline std::function<void()> body;
    static inline std::atomic<bool> done{false};
    static void vEntry() {
        body();
        done.store(true);
    }
    static void vStart(std::function<void()> f) {
        body = std::move(f);
        done.store(false);
        TaskParams[N - 1].TParamStartFunction = &vEntry;
        ASSERT_EQ(L_TASK_Start(N), 0);
    }
};

// Polls a condition for at most the given time.
bool bWaitFor(const std::function<bool()> &cond, std::chrono::milliseconds limit = 5000ms) {
    const auto end = Clock::now() + limit;
    while (!cond()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

GENERIC_MESSAGE *pNewMessage(CMD_ID eCmd) {
    auto *pMsg = static_cast<GENERIC_MESSAGE *>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
    pMsg->Cmd = eCmd;
    return pMsg;
}

GENERIC_MESSAGE *pAsGeneric(RTXCMSG *pHdr) { return reinterpret_cast<GENERIC_MESSAGE *>(pHdr); }

bool bAcked(GENERIC_MESSAGE *pMsg) {
    return std::atomic_ref<U16>(pMsg->msghdr.u16Acked).load(std::memory_order_acquire) != 0;
}

}  // namespace

TEST(MboxDelivery, SmallestPriorityFirstAndFifoAmongEquals) {
    struct Case {
        PRIORITY prio;
        CMD_ID cmd;
    };
    const Case sends[] = {{3, CMD_ID_SHUTDOWN}, {1, CMD_ID_NEW_DATA}, {3, CMD_ID_RESET_POS},
                          {2, CMD_ID_RUN_SYSTEM}, {1, CMD_ID_KEY_CHANGE}, {4, CMD_ID_PLAY_TONE}};
    const CMD_ID expected[] = {CMD_ID_NEW_DATA, CMD_ID_KEY_CHANGE, CMD_ID_RUN_SYSTEM,
                               CMD_ID_SHUTDOWN, CMD_ID_RESET_POS, CMD_ID_PLAY_TONE};
    for (const Case &c : sends) ASSERT_EQ(L_MBOX_Send(M_NAV, &pNewMessage(c.cmd)->msghdr, c.prio, 0), 0);

    for (CMD_ID eCmd : expected) {
        RTXCMSG *pHdr = L_MBOX_Receive(M_NAV);
        ASSERT_NE(pHdr, nullptr);
        EXPECT_EQ(pAsGeneric(pHdr)->Cmd, eCmd);
        EXPECT_EQ(pHdr->task, MAINTHREAD);  // sender filled in by the send
        EXPECT_EQ(pHdr->sema, 0);
        H_MEMORY_vDumpMail(pHdr);
    }
    EXPECT_EQ(L_MBOX_Receive(M_NAV), nullptr);
}

TEST(MboxDelivery, SemaphoreSignalledOnlyWhenMessageArrivesInEmptyMailbox) {
    ASSERT_EQ(L_MBOX_DefineSema(M_ALARM, SEMA_CLEAR_ALARMS), 0);
    // Each send is followed by a look at the semaphore, consuming a stored signal.
    ASSERT_EQ(L_MBOX_Send(M_ALARM, &pNewMessage(CMD_ID_SET_ALARM)->msghdr, 3, 0), 0);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_CLEAR_ALARMS, 0), 0);
    ASSERT_EQ(L_MBOX_Send(M_ALARM, &pNewMessage(CMD_ID_SET_ALARM)->msghdr, 3, 0), 0);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_CLEAR_ALARMS, 0), -lsTIMEOUT);
    ASSERT_EQ(L_MBOX_Send(M_ALARM, &pNewMessage(CMD_ID_SET_ALARM)->msghdr, 1, 0), 0);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_CLEAR_ALARMS, 0), -lsTIMEOUT);

    int iReceived = 0;
    while (RTXCMSG *pHdr = L_MBOX_Receive(M_ALARM)) {
        H_MEMORY_vDumpMail(pHdr);
        ++iReceived;
    }
    EXPECT_EQ(iReceived, 3);
    // Empty again: the next message signals again.
    ASSERT_EQ(L_MBOX_Send(M_ALARM, &pNewMessage(CMD_ID_SET_ALARM)->msghdr, 3, 0), 0);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_CLEAR_ALARMS, 0), 0);
    H_MEMORY_vDumpMail(L_MBOX_Receive(M_ALARM));
}

TEST(MboxDelivery, InvalidNumbersAreRefused) {
    GENERIC_MESSAGE *pMsg = pNewMessage(CMD_ID_SHUTDOWN);
    for (MBOX sMbox : {0, -1, nmboxes + 1}) {
        SCOPED_TRACE(sMbox);
        EXPECT_EQ(L_MBOX_Send(sMbox, &pMsg->msghdr, 3, 0), -lsMBOX_INVALID);
        EXPECT_EQ(L_MBOX_SendWaitTicks(sMbox, &pMsg->msghdr, 3, SEMA_SHUTDOWN_KEYB, 10), -lsMBOX_INVALID);
        EXPECT_EQ(L_MBOX_Receive(sMbox), nullptr);
        EXPECT_EQ(L_MBOX_ReceiveWaitTicks(sMbox, 10), nullptr);
        EXPECT_EQ(L_MBOX_DefineSema(sMbox, 1), -lsMBOX_INVALID);
    }
    EXPECT_EQ(L_MBOX_Send(M_NAV, nullptr, 3, 0), -lsMBOX_INVALID);
    for (SEMA sSema : {-1, nsemas + 1}) EXPECT_EQ(L_MBOX_DefineSema(M_NAV, sSema), -lsSEMA_INVALID);
    EXPECT_EQ(L_MBOX_DefineSema(M_NAV, 0), 0);
    EXPECT_EQ(L_MBOX_DefineSema(M_NAV, nsemas), 0);
    // A send-and-wait without a usable semaphore is refused before the message is queued, so the
    // message stays the sender's.
    EXPECT_EQ(L_MBOX_SendWaitTicks(M_NAV, &pMsg->msghdr, 3, 0, 10), -lsSEMA_INVALID);
    EXPECT_EQ(L_MBOX_Receive(M_NAV), nullptr);
    H_MEMORY_vFree(pMsg);
}

TEST(MboxReceive, WaitTicksTimesOutOnEmptyMailboxAndWakesOnSend) {
    const auto t0 = Clock::now();
    EXPECT_EQ(L_MBOX_ReceiveWaitTicks(M_NAV, 50), nullptr);
    EXPECT_GE(Clock::now() - t0, 50ms);

    std::thread sender([] {
        std::this_thread::sleep_for(10ms);
        L_MBOX_Send(M_NAV, &pNewMessage(CMD_ID_RUN_SYSTEM)->msghdr, 3, 0);
    });
    RTXCMSG *pHdr = L_MBOX_ReceiveWaitTicks(M_NAV, 5000);
    sender.join();
    ASSERT_NE(pHdr, nullptr);
    EXPECT_EQ(pAsGeneric(pHdr)->Cmd, CMD_ID_RUN_SYSTEM);
    H_MEMORY_vDumpMail(pHdr);
}

// The receiver acknowledges through H_MEMORY_vDumpMail; the block stays the sender's and carries
// the receiver's result.
TEST(MboxAcknowledge, SendWaitReturnsAfterReceiverAcknowledges) {
    struct MSG_QUERY {
        GENERIC_MESSAGE gen;
        U32 u32Answer;
    };
    MboxTestTask<NAVTASK>::vStart([] {
        RTXCMSG *pHdr = L_MBOX_ReceiveWait(M_NAV);
        auto *pQuery = reinterpret_cast<MSG_QUERY *>(pHdr);
        EXPECT_EQ(pHdr->task, MAINTHREAD);
        pQuery->u32Answer = 42;
        H_MEMORY_vDumpMail(pHdr);
    });
    auto *pQuery = static_cast<MSG_QUERY *>(H_MEMORY_pvMalloc(sizeof(MSG_QUERY)));
    pQuery->gen.Cmd = CMD_ID_READ_SONAR_DATA;
    pQuery->u32Answer = 0;
    // A stale signal on the semaphore must not count as the acknowledgement.
    L_SEMA_Signal(SEMA_PERSONAL_DATA);
    EXPECT_EQ(L_MBOX_SendWait(M_NAV, &pQuery->gen.msghdr, 3, SEMA_PERSONAL_DATA), 0);
    EXPECT_EQ(pQuery->u32Answer, 42u);
    EXPECT_NE(pQuery->gen.msghdr.u16Acked, 0);
    H_MEMORY_vFree(pQuery);
    EXPECT_TRUE(bWaitFor([] { return MboxTestTask<NAVTASK>::done.load(); }));
}

// The shutdown walk sends to one task after another with one acknowledge semaphore. Task X
// acknowledges only after the sender has given up on it; that late signal must not end the
// sender's wait for task Y.
TEST(MboxAcknowledge, LateAcknowledgementDoesNotSatisfyTheNextWait) {
    static std::atomic<bool> s_bSecondSent{false};
    static std::atomic<bool> s_bXAcked{false};
    static std::atomic<bool> s_bYAcked{false};
    static std::atomic<bool> s_bSenderReturned{false};

    MboxTestTask<NAVTASK>::vStart([] {  // task X
        RTXCMSG *pHdr = L_MBOX_ReceiveWait(M_NAV);
        ASSERT_TRUE(bWaitFor([] { return s_bSecondSent.load(); }));
        H_MEMORY_vDumpMail(pHdr);
        s_bXAcked.store(true);
    });
    MboxTestTask<ALARMTASK>::vStart([] {  // task Y
        RTXCMSG *pHdr = L_MBOX_ReceiveWait(M_ALARM);
        s_bSecondSent.store(true);
        ASSERT_TRUE(bWaitFor([] { return s_bXAcked.load(); }));
        // Give a sender that wrongly took X's signal time to return before Y acknowledges.
        bWaitFor([] { return s_bSenderReturned.load(); }, 100ms);
        s_bYAcked.store(true);
        H_MEMORY_vDumpMail(pHdr);
    });

    GENERIC_MESSAGE *pToX = pNewMessage(CMD_ID_SHUTDOWN);
    EXPECT_EQ(L_MBOX_SendWaitTicks(M_NAV, &pToX->msghdr, 3, SEMA_SHUTDOWN_KEYB, 20), -lsTIMEOUT);
    // pToX now belongs to task X.
    GENERIC_MESSAGE *pToY = pNewMessage(CMD_ID_SHUTDOWN);
    const ERC eResult = L_MBOX_SendWaitTicks(M_ALARM, &pToY->msghdr, 3, SEMA_SHUTDOWN_KEYB, 5000);
    s_bSenderReturned.store(true);
    EXPECT_EQ(eResult, 0);
    EXPECT_TRUE(s_bYAcked.load()) << "the wait for Y ended on X's late acknowledgement";
    EXPECT_TRUE(bAcked(pToY));

    EXPECT_TRUE(bWaitFor([] { return MboxTestTask<NAVTASK>::done.load() && MboxTestTask<ALARMTASK>::done.load(); }));
    EXPECT_TRUE(bAcked(pToX));
    H_MEMORY_vFree(pToX);
    H_MEMORY_vFree(pToY);
}

TEST(MboxAcknowledge, TimedSendWaitWithoutAcknowledgementTimesOut) {
    GENERIC_MESSAGE *pMsg = pNewMessage(CMD_ID_SHUTDOWN);
    const auto t0 = Clock::now();
    EXPECT_EQ(L_MBOX_SendWaitTicks(M_NAV, &pMsg->msghdr, 3, SEMA_SHUTDOWN_KEYB, 30), -lsTIMEOUT);
    EXPECT_GE(Clock::now() - t0, 30ms);
    // The message stayed queued for the receiver, which may still acknowledge it.
    RTXCMSG *pHdr = L_MBOX_Receive(M_NAV);
    ASSERT_EQ(pHdr, &pMsg->msghdr);
    EXPECT_EQ(pHdr->sema, SEMA_SHUTDOWN_KEYB);
    EXPECT_EQ(L_MBOX_AckMessage(pHdr), 0);
    EXPECT_TRUE(bAcked(pMsg));
    H_MEMORY_vFree(pMsg);
}

TEST(MboxDebug, DumpShowsMailboxesAndQueuedMessages) {
    ASSERT_EQ(L_MBOX_DefineSema(M_DISPLAY, SEMA_DISPINIT_COMPLETE), 0);
    GENERIC_MESSAGE *pMsg = pNewMessage(CMD_ID_DISPLAY_SCREEN);
    ASSERT_EQ(L_MBOX_Send(M_DISPLAY, &pMsg->msghdr, 2, 0), 0);
    GENERIC_MESSAGE *pAck = pNewMessage(CMD_ID_DISPLAY_SCREEN);
    ASSERT_EQ(L_MBOX_Send(M_DISPLAY, &pAck->msghdr, 3, SEMA_SHUTDOWN_KEYB), 0);

    testing::internal::CaptureStdout();
    L_MBOX_Debug();
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_NE(text.find("mbox information (71 total)"), std::string::npos);
    EXPECT_NE(text.find("  01 M_CBUG: sema #0 () mutex.lock 0"), std::string::npos);
    EXPECT_NE(text.find("  04 M_DISPLAY: sema #182 (SEMA_DISPINIT_COMPLETE) mutex.lock 0"), std::string::npos);
    EXPECT_NE(text.find("    msg #0: sema 0 () priority 2 task 70 (MAINTHREAD)"), std::string::npos);
    EXPECT_NE(text.find("    msg #1: sema 105 (SEMA_SHUTDOWN_KEYB) priority 3 task 70 (MAINTHREAD)"), std::string::npos);
    EXPECT_NE(text.find("  71 M_BT_REMOTE: "), std::string::npos);
    while (RTXCMSG *pHdr = L_MBOX_Receive(M_DISPLAY)) H_MEMORY_vFree(pHdr);
}
