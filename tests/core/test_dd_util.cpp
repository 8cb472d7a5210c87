// Byte order, the tuned block copy and base-36 digits.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "core/dd_util.h"

TEST(DdUtil, EndianSwapReversesBytes) {
    EXPECT_EQ(DD_UTIL_EndianSwap(0x11223344u), 0x44332211u);
    EXPECT_EQ(DD_UTIL_EndianSwap(0x000000FFu), 0xFF000000u);
    EXPECT_EQ(DD_UTIL_EndianSwap(DD_UTIL_EndianSwap(0xCAFEBABEu)), 0xCAFEBABEu);
}

// Every count 0..100 at every source and destination alignment 0..15 gives memcpy's result,
// touches nothing outside the destination, and returns the destination.
TEST(DdUtil, MemcpyMatchesMemcpyForAllCountsAndAlignments) {
    alignas(16) std::array<U8, 160> src{};
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<U8>(i * 7 + 3);
    alignas(16) std::array<U8, 160> dst{};
    alignas(16) std::array<U8, 160> ref{};
    for (U32 u32SrcOff = 0; u32SrcOff < 16; ++u32SrcOff) {
        for (U32 u32DstOff = 0; u32DstOff < 16; ++u32DstOff) {
            for (U32 u32Count = 0; u32Count <= 100; ++u32Count) {
                dst.fill(0xA5);
                ref.fill(0xA5);
                std::memcpy(ref.data() + u32DstOff, src.data() + u32SrcOff, u32Count);
                void *pv = DD_UTIL_Memcpy(dst.data() + u32DstOff, src.data() + u32SrcOff, u32Count);
                ASSERT_EQ(pv, dst.data() + u32DstOff);
                ASSERT_EQ(dst, ref) << "src+" << u32SrcOff << " dst+" << u32DstOff << " count " << u32Count;
            }
        }
    }
}

TEST(DdUtil, LargeCopyAndProxies) {
    std::vector<U8> src(70000), dst(70001, 0), ref(70001, 0);
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<U8>(i ^ (i >> 8));
    std::memcpy(ref.data() + 1, src.data() + 3, 69990);
    DD_UTIL_FastMemcpyProxy(dst.data() + 1, src.data() + 3, 69990);
    EXPECT_EQ(dst, ref);
    std::fill(dst.begin(), dst.end(), 0);
    EXPECT_EQ(DD_UTIL_MemcpyProxy(dst.data() + 1, src.data() + 3, 69990), dst.data() + 1);
    EXPECT_EQ(dst, ref);
    EXPECT_EQ(DD_UTIL_MemsetProxy(dst.data(), 0x5A, 10, __LINE__), dst.data());
    EXPECT_EQ(dst[9], 0x5A);
    EXPECT_EQ(dst[10], ref[10]);
}

TEST(DdUtil, Base36Digits) {
    struct Case {
        char c;
        U8 u8Value;
    };
    const Case xlat[] = {{'0', 0},  {'9', 9},  {'A', 10}, {'Z', 35}, {'z', 0},  {'a', 0},
                         {':', 0},  {'@', 0},  {'[', 0},  {' ', 0},
                         {char(0xB5), 5}, {char(0xDA), 35}};  // only the low 7 bits count
    for (const Case &c : xlat) EXPECT_EQ(DD_UTIL_XlatCapNumeric(c.c), c.u8Value) << int(static_cast<U8>(c.c));

    const Case form[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'Z', 35}, {'[', 36}, {'\\', 37}};
    for (const Case &c : form) EXPECT_EQ(DD_UTIL_FormCapNumeric(c.u8Value), c.c) << int(c.u8Value);
    for (U8 v = 0; v < 36; ++v) EXPECT_EQ(DD_UTIL_XlatCapNumeric(DD_UTIL_FormCapNumeric(v)), v);
}
