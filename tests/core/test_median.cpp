// Running median filter: the documented examples, every window's fast path against a plain
// sorting reference with the documented edge rules on random rows of every short length, the
// five-value decision tree on all small inputs, the sorted 7-window, absurd window lengths,
// and several tasks filtering at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <thread>
#include <vector>

#include "core/u_median.h"

namespace {

std::vector<U8> vecFilter(const std::vector<U8> &in, U32 u32Window) {
    std::vector<U8> out(in.size());  // exact size: ASan sees any write past the row
    U_MEDIAN_vFilter(in.data(), out.data(), static_cast<U32>(in.size()), u32Window);
    return out;
}

// k-th smallest (0-based) of a list, by sorting.
U8 u8Rank(std::vector<U8> v, size_t k) {
    std::sort(v.begin(), v.end());
    return v[k];
}

// The filter as documented, computed the slow way.
std::vector<U8> vecReference(const std::vector<U8> &in, U32 u32Window) {
    const long n = static_cast<long>(in.size());
    auto clamp = [&](long k) { return in[static_cast<size_t>(std::clamp(k, 0L, n - 1))]; };
    std::vector<U8> out(in.size());
    for (long i = 0; i < n; ++i) {
        std::vector<U8> w;
        if (u32Window == 3 || u32Window == 5) {
            if (i == 0 || i == n - 1) {
                out[i] = in[i];
                continue;
            }
            const long h = u32Window / 2;
            for (long k = i - h; k <= i + h; ++k) w.push_back(clamp(k));
            out[i] = u8Rank(w, w.size() / 2);
        } else if (u32Window == 7) {
            for (long k = i - 3; k <= i + 3; ++k) w.push_back(clamp(k));
            out[i] = u8Rank(w, 3);
        } else {
            const U32 F = u32Window == 0 ? 1 : u32Window;
            const long L = F / 2;
            for (long k = i - L; k <= i + L; ++k) w.push_back(k < 0 ? in[i] : k >= n ? in[n - 1] : in[k]);
            out[i] = u8Rank(w, (F + 1) / 2 - 1);
        }
    }
    return out;
}

}  // namespace

TEST(Median, DocumentedExamples) {
    EXPECT_EQ(vecFilter({5, 0, 5, 0, 5}, 3), (std::vector<U8>{5, 5, 0, 5, 5}));
    // Window 5 keeps the first and last samples even when they are outliers.
    // Output 1 reads input 0 twice: median of 200, 200, 1, 2, 3.
    EXPECT_EQ(vecFilter({200, 1, 2, 3, 4, 5, 250}, 5), (std::vector<U8>{200, 3, 3, 3, 4, 5, 250}));
    // Window 7 reads before the start as input 0 and past the end as the last input, so lone
    // edge samples survive and a lone inner spike does not.
    EXPECT_EQ(vecFilter({9, 0, 0, 0, 0, 0, 0, 0, 7}, 7), (std::vector<U8>{9, 0, 0, 0, 0, 0, 0, 0, 7}));
    EXPECT_EQ(vecFilter({0, 0, 0, 200, 0, 0, 0}, 7), (std::vector<U8>{0, 0, 0, 0, 0, 0, 0}));
}

// Rows of every length 0..40 (including the rows shorter than a window, whose edges would reach
// outside the row) and longer ones, for the fast windows and the histogram method.
TEST(Median, EveryWindowMatchesTheSortingReference) {
    std::mt19937 gen(5);
    for (U32 u32Window : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 15u, 31u, 64u}) {
        for (size_t n = 0; n <= 60; n += (n < 40 ? 1 : 20)) {
            for (int nRep = 0; nRep < 3; ++nRep) {
                std::vector<U8> in(n);
                // Few distinct values (ties) in one pass, the full range in the others.
                for (U8 &b : in) b = static_cast<U8>(nRep == 0 ? gen() % 4 : gen());
                ASSERT_EQ(vecFilter(in, u32Window), vecReference(in, u32Window))
                    << "window " << u32Window << " length " << n;
            }
        }
    }
}

TEST(Median, FastMedian5IsTheThirdSmallest) {
    // Every 5-tuple over 0..4: all orders, all patterns of ties.
    for (U32 code = 0; code < 3125; ++code) {
        U32 v[5];
        for (U32 k = 0, c = code; k < 5; ++k, c /= 5) v[k] = c % 5;
        std::vector<U8> w(v, v + 5);
        ASSERT_EQ(u32FastMedian5(v[0], v[1], v[2], v[3], v[4]), u8Rank(w, 2)) << code;
    }
    EXPECT_EQ(u32FastMedian5(0xFFFFFFFFu, 0, 0x80000000u, 1, 0xFFFFFFFEu), 0x80000000u);
}

TEST(Median, Replace7KeepsTheWindowSorted) {
    S32 tags[7] = {10, 11, 12, 13, 14, 15, 16};
    U8 vals[7] = {1, 2, 3, 4, 5, 6, 7};
    U_MEDIAN_vReplace7(tags, vals, 10, 17, 9);  // the smallest leaves, the largest comes
    EXPECT_EQ(std::vector<U8>(vals, vals + 7), (std::vector<U8>{2, 3, 4, 5, 6, 7, 9}));
    EXPECT_EQ(std::vector<S32>(tags, tags + 7), (std::vector<S32>{11, 12, 13, 14, 15, 16, 17}));
    U_MEDIAN_vReplace7(tags, vals, 16, 18, 0);  // 7 leaves, 0 goes first
    EXPECT_EQ(std::vector<U8>(vals, vals + 7), (std::vector<U8>{0, 2, 3, 4, 5, 6, 9}));
    EXPECT_EQ(tags[0], 18);
    EXPECT_EQ(vals[3], 4);

    // A tag that is not in the window changes nothing.
    U_MEDIAN_vReplace7(tags, vals, 99, 19, 1);
    EXPECT_EQ(std::vector<U8>(vals, vals + 7), (std::vector<U8>{0, 2, 3, 4, 5, 6, 9}));
    EXPECT_EQ(std::vector<S32>(tags, tags + 7), (std::vector<S32>{18, 11, 12, 13, 14, 15, 17}));
}

// A window far longer than the row takes no longer than the row itself; on a rising row the
// centre sample and the last one dominate, so the row comes back unchanged.
TEST(Median, HugeWindowsFinishAndStayDefined) {
    const std::vector<U8> rising = {10, 20, 30, 40, 50};
    EXPECT_EQ(vecFilter(rising, 0xFFFFFFFFu), rising);
    EXPECT_EQ(vecFilter(rising, 0xFFFFFFFEu), rising);
    std::vector<U8> flat(1000, 77);
    EXPECT_EQ(vecFilter(flat, 0x80000001u), flat);
}

// Each call keeps its histogram to itself, so tasks can filter at the same time.
TEST(Median, ConcurrentCallsDoNotDisturbEachOther) {
    std::vector<std::thread> threads;
    std::array<bool, 4> ok{};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &ok] {
            std::mt19937 gen(100 + t);
            std::vector<U8> in(500);
            for (U8 &b : in) b = static_cast<U8>(gen());
            const std::vector<U8> expect = vecReference(in, 9);
            bool bAll = true;
            for (int k = 0; k < 50; ++k) bAll = bAll && vecFilter(in, 9) == expect;
            ok[t] = bAll;
        });
    }
    for (std::thread &th : threads) th.join();
    for (bool b : ok) EXPECT_TRUE(b);
}
