// Queues: ring order, full and empty codes, condition semaphores, definitions and waits.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <thread>

#include "LSVC/l_ids.h"
#include "LSVC/l_queue.h"
#include "LSVC/l_sema.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Consumes and reports a stored signal.
bool bSignalled(SEMA sSema) { return L_SEMA_WaitTicks(sSema, 0) == 0; }

// A queue of depth 2 with a semaphore on each condition.
class QueueConditions : public ::testing::Test {
protected:
    static constexpr QUEUE kQueue = Q_PING;
    static constexpr SEMA kQne = SEMA_QUEUE_TX0, kQnf = SEMA_QUEUE_RX0, kQf = SEMA_QUEUE_TX1, kQe = SEMA_QUEUE_RX1;

    void SetUp() override {
        ASSERT_EQ(L_QUEUE_Define(kQueue, sizeof(U32), 2, nullptr, 0), 0);
        ASSERT_EQ(L_QUEUE_DefineSema(kQueue, kQne, QNE), 0);
        ASSERT_EQ(L_QUEUE_DefineSema(kQueue, kQnf, QNF), 0);
        ASSERT_EQ(L_QUEUE_DefineSema(kQueue, kQf, QF), 0);
        ASSERT_EQ(L_QUEUE_DefineSema(kQueue, kQe, QE), 0);
    }

    struct Signals {
        bool qne, qnf, qf, qe;
    };
    Signals Take() { return {bSignalled(kQne), bSignalled(kQnf), bSignalled(kQf), bSignalled(kQe)}; }
};

}  // namespace

TEST_F(QueueConditions, PutsAndGetsSignalTheirConditions) {
    struct Step {
        bool bPut;
        ERC eResult;
        bool qne, qnf, qf, qe;  // signals expected after the step
    };
    const Step steps[] = {
        {true, 0, true, false, false, false},
        {true, 0, true, false, true, false},               // now full
        {true, -lsQUEUE_FULL, false, false, false, false}, // refused, nothing signalled
        {false, 0, false, true, false, false},             // no longer full
        {false, 0, false, false, false, true},             // now empty
        {false, -lsQUEUE_EMPTY, false, false, false, false},
    };
    U32 u32In = 100, u32Out = 0;
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const Step &s = steps[i];
        EXPECT_EQ(s.bPut ? L_QUEUE_Put(kQueue, &u32In) : L_QUEUE_Get(kQueue, &u32Out), s.eResult);
        if (s.bPut && s.eResult == 0) ++u32In;
        const Signals got = Take();
        EXPECT_EQ(got.qne, s.qne);
        EXPECT_EQ(got.qnf, s.qnf);
        EXPECT_EQ(got.qf, s.qf);
        EXPECT_EQ(got.qe, s.qe);
    }
    EXPECT_EQ(u32Out, 101u);
}

TEST_F(QueueConditions, PurgeOfFullQueueSignalsNotFullAndEmpty) {
    U32 u32 = 1;
    ASSERT_EQ(L_QUEUE_Put(kQueue, &u32), 0);
    ASSERT_EQ(L_QUEUE_Put(kQueue, &u32), 0);
    Take();
    EXPECT_EQ(L_QUEUE_Purge(kQueue), 0);
    const Signals got = Take();
    EXPECT_TRUE(got.qnf && got.qe && !got.qne && !got.qf);
    EXPECT_EQ(L_QUEUE_Inquire(kQueue), 0);
    EXPECT_EQ(L_QUEUE_Get(kQueue, &u32), -lsQUEUE_EMPTY);
    // An empty queue: nothing to signal.
    EXPECT_EQ(L_QUEUE_Purge(kQueue), 0);
    const Signals none = Take();
    EXPECT_FALSE(none.qne || none.qnf || none.qf || none.qe);
    // Usable again after the purge.
    ASSERT_EQ(L_QUEUE_Put(kQueue, &u32), 0);
    EXPECT_EQ(L_QUEUE_Inquire(kQueue), 1);
}

// Elements keep their order across many wraps of the ring, compared with a model.
TEST(QueueOrder, FirstInFirstOutAcrossWraps) {
    ASSERT_EQ(L_QUEUE_Define(Q_SOUND, 3, 5, nullptr, 0), 0);
    std::deque<U32> model;
    U32 u32Next = 0;
    // Batches of puts and gets that walk the positions around the ring many times.
    const int batches[][2] = {{3, 2}, {4, 3}, {5, 5}, {2, 1}, {4, 4}, {3, 3}, {5, 4}, {1, 2}};
    for (int round = 0; round < 10; ++round) {
        for (const auto &b : batches) {
            for (int i = 0; i < b[0]; ++i) {
                U8 in[3] = {static_cast<U8>(u32Next), static_cast<U8>(u32Next >> 8), 0xA5};
                const ERC e = L_QUEUE_Put(Q_SOUND, in);
                if (model.size() < 5) {
                    ASSERT_EQ(e, 0);
                    model.push_back(u32Next++);
                } else {
                    ASSERT_EQ(e, -lsQUEUE_FULL);
                }
            }
            for (int i = 0; i < b[1]; ++i) {
                U8 out[3] = {};
                const ERC e = L_QUEUE_Get(Q_SOUND, out);
                if (model.empty()) {
                    ASSERT_EQ(e, -lsQUEUE_EMPTY);
                    continue;
                }
                ASSERT_EQ(e, 0);
                EXPECT_EQ(out[0] | (out[1] << 8), static_cast<int>(model.front() & 0xFFFF));
                EXPECT_EQ(out[2], 0xA5);
                model.pop_front();
            }
            ASSERT_EQ(L_QUEUE_Inquire(Q_SOUND), static_cast<S32>(model.size()));
        }
    }
}

TEST(QueueDefine, BuiltInDimensionsOnFirstPut) {
    // Q_SOUND: width 2, depth 16.
    for (U16 i = 0; i < 16; ++i) ASSERT_EQ(L_QUEUE_Put(Q_SOUND, &i), 0);
    U16 u16 = 99;
    EXPECT_EQ(L_QUEUE_Put(Q_SOUND, &u16), -lsQUEUE_FULL);
    EXPECT_EQ(L_QUEUE_Inquire(Q_SOUND), 16);
    for (U16 i = 0; i < 16; ++i) {
        ASSERT_EQ(L_QUEUE_Get(Q_SOUND, &u16), 0);
        EXPECT_EQ(u16, i);
    }
    EXPECT_EQ(L_QUEUE_Inquire(Q_MSSBCAST_RX), 0);
    EXPECT_EQ(L_QUEUE_Get(Q_MSSBCAST_RX, &u16), -lsQUEUE_EMPTY);
}

TEST(QueueDefine, CallersBufferAlreadyHoldsElements) {
    U32 buffer[4] = {10, 11, 12, 13};
    ASSERT_EQ(L_QUEUE_Define(Q_ETHERNET_TX, sizeof(U32), 4, reinterpret_cast<U8 *>(buffer), 4), 0);
    EXPECT_EQ(L_QUEUE_Inquire(Q_ETHERNET_TX), 4);
    U32 u32 = 14;
    EXPECT_EQ(L_QUEUE_Put(Q_ETHERNET_TX, &u32), -lsQUEUE_FULL);
    ASSERT_EQ(L_QUEUE_Get(Q_ETHERNET_TX, &u32), 0);
    EXPECT_EQ(u32, 10u);
    // The put position of a full buffer is its start again.
    u32 = 14;
    ASSERT_EQ(L_QUEUE_Put(Q_ETHERNET_TX, &u32), 0);
    EXPECT_EQ(buffer[0], 14u);
    for (U32 expected : {11u, 12u, 13u, 14u}) {
        ASSERT_EQ(L_QUEUE_Get(Q_ETHERNET_TX, &u32), 0);
        EXPECT_EQ(u32, expected);
    }

    // Partly filled buffer.
    ASSERT_EQ(L_QUEUE_Define(Q_ETHERNET_TX, sizeof(U32), 4, reinterpret_cast<U8 *>(buffer), 2), 0);
    u32 = 20;
    ASSERT_EQ(L_QUEUE_Put(Q_ETHERNET_TX, &u32), 0);
    EXPECT_EQ(buffer[2], 20u);
    ASSERT_EQ(L_QUEUE_Get(Q_ETHERNET_TX, &u32), 0);
    EXPECT_EQ(u32, 14u);

    // Definitions that would put the positions outside the ring change nothing.
    EXPECT_EQ(L_QUEUE_Define(Q_ETHERNET_TX, sizeof(U32), 4, reinterpret_cast<U8 *>(buffer), 5), -lsQUEUE_INVALID);
    EXPECT_EQ(L_QUEUE_Define(Q_ETHERNET_TX, 0, 4, nullptr, 0), -lsQUEUE_INVALID);
    EXPECT_EQ(L_QUEUE_Define(Q_ETHERNET_TX, 4, 0, nullptr, 0), -lsQUEUE_INVALID);
    EXPECT_EQ(L_QUEUE_Inquire(Q_ETHERNET_TX), 2);

    // Back to storage of the layer's own: empty.
    ASSERT_EQ(L_QUEUE_Define(Q_ETHERNET_TX, sizeof(U32), 3, nullptr, 0), 0);
    EXPECT_EQ(L_QUEUE_Inquire(Q_ETHERNET_TX), 0);
    for (U32 i = 0; i < 3; ++i) ASSERT_EQ(L_QUEUE_Put(Q_ETHERNET_TX, &i), 0);
    EXPECT_EQ(L_QUEUE_Put(Q_ETHERNET_TX, &u32), -lsQUEUE_FULL);
    EXPECT_EQ(buffer[3], 13u);  // the caller's buffer is no longer used
}

TEST(QueueNumbers, InvalidQueueSemaphoreAndCondition) {
    U32 u32 = 0;
    for (QUEUE q : {0, -1, nqueues + 1}) {
        SCOPED_TRACE(q);
        EXPECT_EQ(L_QUEUE_Put(q, &u32), -lsQUEUE_INVALID);
        EXPECT_EQ(L_QUEUE_Get(q, &u32), -lsQUEUE_INVALID);
        EXPECT_EQ(L_QUEUE_PutWaitTicks(q, &u32, 1), -lsQUEUE_INVALID);
        EXPECT_EQ(L_QUEUE_GetWaitTicks(q, &u32, 1), -lsQUEUE_INVALID);
        EXPECT_EQ(L_QUEUE_Purge(q), -lsQUEUE_INVALID);
        EXPECT_EQ(L_QUEUE_Inquire(q), -lsQUEUE_INVALID);
        EXPECT_EQ(L_QUEUE_DefineSema(q, 1, QNE), -lsQUEUE_INVALID);
        EXPECT_EQ(L_QUEUE_Define(q, 1, 1, nullptr, 0), -lsQUEUE_INVALID);
    }
    EXPECT_EQ(L_QUEUE_DefineSema(Q_PING, 1, static_cast<QUEUE_CONDITION>(4)), -lsQCOND_INVALID);
    EXPECT_EQ(L_QUEUE_DefineSema(Q_PING, 1, static_cast<QUEUE_CONDITION>(-1)), -lsQCOND_INVALID);
    EXPECT_EQ(L_QUEUE_DefineSema(Q_PING, nsemas + 1, QNE), -lsSEMA_INVALID);
    EXPECT_EQ(L_QUEUE_DefineSema(Q_PING, -1, QNE), -lsSEMA_INVALID);
    EXPECT_EQ(L_QUEUE_DefineSema(Q_PING, 0, QE), 0);
}

TEST(QueueWait, TimedWaitsRunOut) {
    ASSERT_EQ(L_QUEUE_Define(Q_PING, 2, 1, nullptr, 0), 0);
    U16 u16 = 7;
    auto t0 = Clock::now();
    EXPECT_EQ(L_QUEUE_GetWaitTicks(Q_PING, &u16, 30), -lsQUEUE_EMPTY);
    EXPECT_GE(Clock::now() - t0, 30ms);
    ASSERT_EQ(L_QUEUE_Put(Q_PING, &u16), 0);
    t0 = Clock::now();
    EXPECT_EQ(L_QUEUE_PutWaitTicks(Q_PING, &u16, 30), -lsQUEUE_FULL);
    EXPECT_GE(Clock::now() - t0, 30ms);
}

// A producer blocked on a full queue and a consumer blocked on an empty one both go on when the
// other side moves; every element arrives once and in order.
TEST(QueueWait, BlockingPutAndGetHandOver) {
    ASSERT_EQ(L_QUEUE_Define(Q_PING, sizeof(U32), 3, nullptr, 0), 0);
    constexpr U32 kCount = 2000;
    std::thread producer([] {
        for (U32 i = 0; i < kCount; ++i) {
            U32 u32 = i;
            ASSERT_EQ((i % 2) ? L_QUEUE_PutWait(Q_PING, &u32) : L_QUEUE_PutWaitTicks(Q_PING, &u32, 5000), 0);
        }
    });
    for (U32 i = 0; i < kCount; ++i) {
        U32 u32 = ~0u;
        ASSERT_EQ((i % 2) ? L_QUEUE_GetWait(Q_PING, &u32) : L_QUEUE_GetWaitSeconds(Q_PING, &u32, 5), 0);
        ASSERT_EQ(u32, i);
    }
    producer.join();
    EXPECT_EQ(L_QUEUE_Inquire(Q_PING), 0);
}

TEST(QueueDebug, DumpShowsDimensionsCountAndSemaphores) {
    ASSERT_EQ(L_QUEUE_Define(Q_PING, 4, 3, nullptr, 0), 0);
    ASSERT_EQ(L_QUEUE_DefineSema(Q_PING, SEMA_PING_QNE, QNE), 0);
    U32 u32 = 5;
    ASSERT_EQ(L_QUEUE_Put(Q_PING, &u32), 0);
    testing::internal::CaptureStdout();
    L_QUEUE_Debug();
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_NE(text.find("queue information (12 total)"), std::string::npos);
    EXPECT_NE(text.find("  01 Q_TRANSMIT_UART0: width 1 depth 128 count 0 QNE 0 QNF 0 QF 0 QE 0 mutex.lock 0"),
              std::string::npos);
    EXPECT_NE(text.find("  09 Q_PING: width 4 depth 3 count 1 QNE 126 QNF 0 QF 0 QE 0 mutex.lock 0"), std::string::npos);
    EXPECT_NE(text.find("  12 Q_MSSBCAST_RX: width 2 depth 1024 count 0"), std::string::npos);
}
