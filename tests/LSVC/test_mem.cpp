// Partitions: creation limits, lowest-address allocation, checked frees, waits.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "LSVC/l_mem.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr U32 kBlockSize = 32;
constexpr U32 kBlocks = 4;
alignas(16) U8 s_body[dnmaps + 1][kBlockSize * kBlocks];

}  // namespace

TEST(MemCreate, ArgumentsAndRecordLimit) {
    EXPECT_EQ(L_MEM_Create(nullptr, kBlockSize, kBlocks), -lsMAP_INVALID);
    EXPECT_EQ(L_MEM_Create(s_body[0], 0, kBlocks), -lsMAP_INVALID);
    EXPECT_EQ(L_MEM_Create(s_body[0], kBlockSize, 0), -lsMAP_INVALID);
    for (MAP sMap = 1; sMap <= dnmaps; ++sMap) {
        EXPECT_EQ(L_MEM_Create(s_body[sMap - 1], kBlockSize, kBlocks), sMap);
        EXPECT_EQ(L_MEM_GetBlockSize(sMap), static_cast<S32>(kBlockSize));
    }
    EXPECT_EQ(L_MEM_Create(s_body[dnmaps], kBlockSize, kBlocks), -lsMAP_NONE_AVAIL);
    for (MAP sMap : {0, -1, dnmaps + 1}) {
        EXPECT_EQ(L_MEM_GetBlockSize(sMap), -lsMAP_INVALID);
        EXPECT_EQ(L_MEM_Allocate(sMap), nullptr);
        EXPECT_EQ(L_MEM_Free(sMap, s_body[0]), -lsMAP_INVALID);
    }
}

TEST(MemBlocks, LowestFreeAddressFirstAndExhaustion) {
    const MAP sMap = L_MEM_Create(s_body[0], kBlockSize, kBlocks);
    ASSERT_GT(sMap, 0);
    for (U32 i = 0; i < kBlocks; ++i) EXPECT_EQ(L_MEM_Allocate(sMap), s_body[0] + i * kBlockSize);
    EXPECT_EQ(L_MEM_Allocate(sMap), nullptr);

    EXPECT_EQ(L_MEM_Free(sMap, s_body[0] + 2 * kBlockSize), 0);
    EXPECT_EQ(L_MEM_Free(sMap, s_body[0] + 1 * kBlockSize), 0);
    EXPECT_EQ(L_MEM_Allocate(sMap), s_body[0] + 1 * kBlockSize);
    EXPECT_EQ(L_MEM_Allocate(sMap), s_body[0] + 2 * kBlockSize);
    EXPECT_EQ(L_MEM_Allocate(sMap), nullptr);
}

TEST(MemBlocks, FreeAcceptsOnlyAllocatedBlockStarts) {
    const MAP sMap = L_MEM_Create(s_body[1], kBlockSize, kBlocks);
    ASSERT_GT(sMap, 0);
    U8 *pFirst = static_cast<U8 *>(L_MEM_Allocate(sMap));
    ASSERT_EQ(pFirst, s_body[1]);
    U8 u8Local = 0;
    struct Case {
        const char *what;
        void *ptr;
    };
    const Case bad[] = {
        {"inside a block", pFirst + 8},
        {"one block before the body", s_body[0] + (kBlocks - 1) * kBlockSize},
        {"just past the body", s_body[2]},
        {"outside every body", &u8Local},
        {"a block never handed out", pFirst + kBlockSize},
    };
    for (const Case &c : bad) EXPECT_EQ(L_MEM_Free(sMap, c.ptr), -lsMAP_CROSSED) << c.what;

    EXPECT_EQ(L_MEM_Free(sMap, pFirst), 0);
    EXPECT_EQ(L_MEM_Free(sMap, pFirst), -lsMAP_CROSSED) << "second free of the same block";
    // Still exactly kBlocks distinct blocks to hand out.
    for (U32 i = 0; i < kBlocks; ++i) EXPECT_EQ(L_MEM_Allocate(sMap), s_body[1] + i * kBlockSize);
    EXPECT_EQ(L_MEM_Allocate(sMap), nullptr);
}

TEST(MemWait, TimedWaitRunsOutAndWaitGetsAFreedBlock) {
    const MAP sMap = L_MEM_Create(s_body[0], kBlockSize, 1);
    ASSERT_GT(sMap, 0);
    void *pvOnly = L_MEM_Allocate(sMap);
    ASSERT_NE(pvOnly, nullptr);
    const auto t0 = Clock::now();
    EXPECT_EQ(L_MEM_AllocateWaitTicks(sMap, 30), nullptr);
    EXPECT_GE(Clock::now() - t0, 30ms);

    std::thread freer([&] {
        std::this_thread::sleep_for(10ms);
        EXPECT_EQ(L_MEM_Free(sMap, pvOnly), 0);
    });
    EXPECT_EQ(L_MEM_AllocateWait(sMap), pvOnly);
    freer.join();
    std::thread freer2([&] { EXPECT_EQ(L_MEM_Free(sMap, pvOnly), 0); });
    EXPECT_EQ(L_MEM_AllocateWaitSeconds(sMap, 5), pvOnly);
    freer2.join();
}

TEST(MemDebug, DumpShowsPartitionsAndOwnedBlocks) {
    const MAP sMap = L_MEM_Create(s_body[0], kBlockSize, kBlocks);
    ASSERT_EQ(sMap, 1);
    ASSERT_NE(L_MEM_Allocate(sMap), nullptr);
    void *pvSecond = L_MEM_Allocate(sMap);
    ASSERT_NE(L_MEM_Allocate(sMap), nullptr);
    ASSERT_EQ(L_MEM_Free(sMap, pvSecond), 0);
    testing::internal::CaptureStdout();
    L_MEM_Debug();
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_NE(text.find("memory block information (0 static 8 dynamic)"), std::string::npos);
    EXPECT_NE(text.find("  01 INVALID: available 2 size 32 max 4 mutex.lock 0"), std::string::npos);
    EXPECT_NE(text.find("    blk #0 owned by task #70 (MAINTHREAD)"), std::string::npos);
    EXPECT_EQ(text.find("    blk #1 "), std::string::npos);
    EXPECT_NE(text.find("    blk #2 owned by task #70 (MAINTHREAD)"), std::string::npos);
    EXPECT_NE(text.find("  08 INVALID: available 0 size 0 max 0"), std::string::npos);
}
