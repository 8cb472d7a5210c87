// The pool allocator: pool choice, spill to larger pools, waiting, realloc, checked frees,
// message disposal and the fatal too-large request.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LSVC/l_ids.h"
#include "LSVC/l_mem.h"
#include "LSVC/l_sema.h"
#include "core/h_memory.h"

namespace {

using namespace std::chrono_literals;

constexpr std::array<U32, 8> kPayload = {44, 168, 1024, 4096, 8796, 16384, 65536, 819896};
constexpr std::array<U32, 8> kBlocks = {2700, 1000, 80, 500, 250, 15, 10, 8};

// The pool (1..8) a payload came from, from its prefix. The pools are the process's first
// partitions, so their numbers follow the table.
U32 u32PoolOf(const void *pvPayload) {
    U32 u32Map;
    std::memcpy(&u32Map, static_cast<const U8 *>(pvPayload) - H_MEMORY_BLOCK_PREFIX, sizeof u32Map);
    return u32Map;
}

bool bAligned16(const void *pv) { return reinterpret_cast<std::uintptr_t>(pv) % 16 == 0; }

// Takes every block of every pool with requests of u32Size bytes until none is left.
std::vector<void *> vecExhaust(U32 u32Size) {
    std::vector<void *> blocks;
    while (void *pv = H_MEMORY_pvMallocNoWait(u32Size)) blocks.push_back(pv);
    return blocks;
}

}  // namespace

TEST(MemoryPools, RequestIsServedBySmallestFittingPool) {
    struct Case {
        U32 u32Size;
        U32 u32Pool;
    };
    const Case cases[] = {{0, 1},      {1, 1},       {44, 1},      {45, 2},      {168, 2},     {169, 3},
                          {1024, 3},   {1025, 4},    {4096, 4},    {4097, 5},    {8796, 5},    {8797, 6},
                          {16384, 6},  {16385, 7},   {65536, 7},   {65537, 8},   {819896, 8}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.u32Size);
        void *pv = H_MEMORY_pvMalloc(c.u32Size);
        ASSERT_NE(pv, nullptr);
        EXPECT_EQ(u32PoolOf(pv), c.u32Pool);
        EXPECT_TRUE(bAligned16(pv));
        EXPECT_GE(L_MEM_GetBlockSize(static_cast<MAP>(c.u32Pool)),
                  static_cast<S32>(kPayload[c.u32Pool - 1] + H_MEMORY_BLOCK_PREFIX));
        std::memset(pv, 0xEE, kPayload[c.u32Pool - 1]);  // the whole payload is usable
        H_MEMORY_vFree(pv);
    }
}

// With every pool drained by small requests, each pool gave all its blocks, every payload is
// 16-byte aligned and distinct, and a no-wait request gets NULL.
TEST(MemoryPools, SmallRequestsSpillIntoEveryLargerPool) {
    std::vector<void *> blocks = vecExhaust(10);
    std::array<U32, 8> perPool{};
    std::set<void *> distinct;
    U32 u32LastPool = 1;
    for (void *pv : blocks) {
        const U32 u32Pool = u32PoolOf(pv);
        ASSERT_GE(u32Pool, 1u);
        ASSERT_LE(u32Pool, 8u);
        EXPECT_GE(u32Pool, u32LastPool) << "a larger pool was used before a smaller one was empty";
        u32LastPool = u32Pool;
        ++perPool[u32Pool - 1];
        EXPECT_TRUE(bAligned16(pv));
        distinct.insert(pv);
    }
    EXPECT_EQ(perPool, kBlocks);
    EXPECT_EQ(distinct.size(), blocks.size());
    EXPECT_EQ(H_MEMORY_pvMallocNoWait(10), nullptr);
    EXPECT_EQ(H_MEMORY_pvMallocNoWait(819896), nullptr);

    // A block freed in pool 3 serves a 10-byte request again, from pool 3.
    void *pvPool3 = nullptr;
    for (void *pv : blocks) {
        if (u32PoolOf(pv) == 3) pvPool3 = pv;
    }
    H_MEMORY_vFree(pvPool3);
    EXPECT_EQ(H_MEMORY_pvMallocNoWait(10), pvPool3);
    for (void *pv : blocks) H_MEMORY_vFree(pv);
}

TEST(MemoryPools, EmptyPoolSpillsToNextLarger) {
    std::vector<void *> pool1;
    for (U32 i = 0; i < kBlocks[0]; ++i) {
        pool1.push_back(H_MEMORY_pvMalloc(44));
        ASSERT_EQ(u32PoolOf(pool1.back()), 1u);
    }
    void *pv = H_MEMORY_pvMalloc(10);
    EXPECT_EQ(u32PoolOf(pv), 2u);
    H_MEMORY_vFree(pool1.front());
    EXPECT_EQ(H_MEMORY_pvMalloc(10), pool1.front());
    H_MEMORY_vFree(pv);
    for (void *p : pool1) H_MEMORY_vFree(p);
}

// When every fitting pool is empty, H_MEMORY_pvMalloc sleeps until a block of the smallest
// fitting pool is freed, and gets that block.
TEST(MemoryPools, MallocWaitsUntilABlockIsFreed) {
    std::vector<void *> blocks = vecExhaust(10);
    void *pvPool1 = blocks.front();
    ASSERT_EQ(u32PoolOf(pvPool1), 1u);

    std::atomic<void *> pvGot{nullptr};
    std::thread waiter([&] { pvGot.store(H_MEMORY_pvMalloc(40)); });
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(pvGot.load(), nullptr) << "returned while every pool was empty";
    H_MEMORY_vFree(pvPool1);
    waiter.join();
    EXPECT_EQ(pvGot.load(), pvPool1);
    for (void *pv : blocks) H_MEMORY_vFree(pv);
}

TEST(MemoryRealloc, StaysMovesAndCopiesWholePayloads) {
    struct Case {
        U32 u32NewSize;
        U32 u32NewPool;
        bool bSamePointer;
        U32 u32Copied;  // bytes of the old payload found in the new one
    };
    const Case cases[] = {
        {150, 2, true, 168},
        {168, 2, true, 168},
        {200, 3, false, 168},  // grows into pool 3: the whole 168-byte payload travels
        {20, 1, false, 44},    // shrinks into pool 1: 44 bytes travel
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.u32NewSize);
        auto *pOld = static_cast<U8 *>(H_MEMORY_pvMalloc(100));
        ASSERT_EQ(u32PoolOf(pOld), 2u);
        for (U32 i = 0; i < 168; ++i) pOld[i] = static_cast<U8>(i * 7 + 1);
        auto *pNew = static_cast<U8 *>(H_MEMORY_pvRealloc(pOld, c.u32NewSize));
        ASSERT_NE(pNew, nullptr);
        EXPECT_EQ(pNew == pOld, c.bSamePointer);
        EXPECT_EQ(u32PoolOf(pNew), c.u32NewPool);
        for (U32 i = 0; i < c.u32Copied; ++i) ASSERT_EQ(pNew[i], static_cast<U8>(i * 7 + 1)) << i;
        if (!c.bSamePointer) {
            // The old block went back to its pool: the next pool-2 request gets it.
            void *pvAgain = H_MEMORY_pvMalloc(100);
            EXPECT_EQ(pvAgain, pOld);
            H_MEMORY_vFree(pvAgain);
        }
        H_MEMORY_vFree(pNew);
    }

    void *pv = H_MEMORY_pvRealloc(nullptr, 1000);
    ASSERT_NE(pv, nullptr);
    EXPECT_EQ(u32PoolOf(pv), 3u);
    H_MEMORY_vFree(pv);

    U8 au8NotPooled[64] = {};
    EXPECT_EQ(H_MEMORY_pvRealloc(au8NotPooled + 16, 10), nullptr);
}

TEST(MemoryCalloc, ZeroFilledProduct) {
    // Dirty a pool-3 block first so that the zero fill shows.
    void *pvDirty = H_MEMORY_pvMalloc(1000);
    std::memset(pvDirty, 0xAB, 1000);
    H_MEMORY_vFree(pvDirty);
    auto *p = static_cast<U8 *>(H_MEMORY_pvCalloc(10, 100));
    ASSERT_EQ(static_cast<void *>(p), pvDirty);
    for (U32 i = 0; i < 1000; ++i) ASSERT_EQ(p[i], 0) << i;
    H_MEMORY_vFree(p);
}

// Pointers that are not pool blocks are ignored: the pools keep exactly their blocks.
TEST(MemoryFree, ForeignPointersAndRepeatedFreesLeaveThePoolsSound) {
    H_MEMORY_vFree(nullptr);
    auto *pA = static_cast<U8 *>(H_MEMORY_pvMalloc(10));
    U8 au8Local[64] = {};
    static U8 s_au8Static[64];
    H_MEMORY_vFree(pA + 16);     // inside a payload, at the next 16-byte step
    H_MEMORY_vFree(pA + 4);
    H_MEMORY_vFree(au8Local + 16);
    H_MEMORY_vFree(s_au8Static + 16);
    H_MEMORY_vFree(reinterpret_cast<void *>(8));
    H_MEMORY_vFree(pA);
    H_MEMORY_vFree(pA);          // second free of the same block

    std::vector<void *> blocks = vecExhaust(10);
    std::set<void *> distinct(blocks.begin(), blocks.end());
    EXPECT_EQ(distinct.size(), blocks.size());
    size_t sizTotal = 0;
    for (U32 n : kBlocks) sizTotal += n;
    EXPECT_EQ(blocks.size(), sizTotal);
    for (void *pv : blocks) H_MEMORY_vFree(pv);
}

TEST(MemoryDumpMail, FreesUnacknowledgedAndAcknowledgesOtherwise) {
    auto *pMsg = static_cast<GENERIC_MESSAGE *>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
    pMsg->msghdr.sema = 0;
    H_MEMORY_vDumpMail(&pMsg->msghdr);
    // Back in its pool: the lowest free block of pool 1 is handed out again.
    auto *pAck = static_cast<GENERIC_MESSAGE *>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
    EXPECT_EQ(pAck, pMsg);

    pAck->msghdr.sema = SEMA_NVRAM_UPDATE;
    pAck->msghdr.u16Acked = 0;
    L_SEMA_SetPending(SEMA_NVRAM_UPDATE);
    H_MEMORY_vDumpMail(&pAck->msghdr);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_NVRAM_UPDATE, 0), 0) << "the acknowledgement signals the semaphore";
    EXPECT_NE(pAck->msghdr.u16Acked, 0);
    void *pvNext = H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE));
    EXPECT_NE(pvNext, pAck) << "an acknowledged message stays the sender's";
    H_MEMORY_vFree(pvNext);
    H_MEMORY_vFree(pAck);
    H_MEMORY_vDumpMail(nullptr);
}

// Requests no pool can serve are fatal: "FATAL.LOG" gets the record and the unit resets.
TEST(MemoryFatal, TooLargeRequestResets) {
    // Fork-style death tests: the child inherits the data directory set below.
    char acDir[] = "/tmp/pelmor-hmem-XXXXXX";
    ASSERT_NE(mkdtemp(acDir), nullptr);
    setenv("PELMOR_CWD", acDir, 1);
    const std::pair<const char *, std::function<void()>> requests[] = {
        {"malloc", [] { H_MEMORY_pvMalloc(H_MEMORY_MAX_PAYLOAD + 1); }},
        {"malloc no wait", [] { H_MEMORY_pvMallocNoWait(0xFFFFFFFFu); }},
        {"calloc beyond 32 bits", [] { H_MEMORY_pvCalloc(0x10000, 0x10001); }},
        {"calloc too large", [] { H_MEMORY_pvCalloc(2, H_MEMORY_MAX_PAYLOAD / 2 + 1); }},
        {"realloc", [] { H_MEMORY_pvRealloc(H_MEMORY_pvMalloc(10), H_MEMORY_MAX_PAYLOAD + 1); }},
    };
    for (const auto &r : requests) {
        SCOPED_TRACE(r.first);
        EXPECT_EXIT(r.second(), ::testing::ExitedWithCode(10), "");
    }
    std::ifstream log(std::string(acDir) + "/FATAL.LOG");
    std::stringstream text;
    text << log.rdbuf();
    size_t sizCount = 0;
    for (size_t pos = 0; (pos = text.str().find("Requesting a partition that is too large", pos)) != std::string::npos;
         ++pos) {
        ++sizCount;
    }
    EXPECT_EQ(sizCount, std::size(requests));
    std::remove((std::string(acDir) + "/FATAL.LOG").c_str());
    rmdir(acDir);
}
