// Running median filter.
#include "core/u_median.h"

#include <array>
#include <utility>

namespace {

inline U8 u8Median3(U8 a, U8 b, U8 c) {
    if (a > b) std::swap(a, b);      // a <= b
    if (b > c) b = (a > c) ? a : c;  // the larger of a and c, when c is below b
    return b;
}

// Input k with indices before the start read as input 0 and past the end as input n - 1.
inline U8 u8Clamped(const U8 *pu8Data, S64 k, U32 n) {
    if (k < 0) return pu8Data[0];
    if (k >= static_cast<S64>(n)) return pu8Data[n - 1];
    return pu8Data[k];
}

void vFilter3(const U8 *in, U8 *out, U32 n) {
    out[0] = in[0];
    out[n - 1] = in[n - 1];
    for (U32 i = 1; i + 1 < n; ++i) out[i] = u8Median3(in[i - 1], in[i], in[i + 1]);
}

void vFilter5(const U8 *in, U8 *out, U32 n) {
    out[0] = in[0];
    out[n - 1] = in[n - 1];
    for (U32 i = 1; i + 1 < n; ++i) {
        const S64 c = i;
        out[i] = static_cast<U8>(u32FastMedian5(u8Clamped(in, c - 2, n), u8Clamped(in, c - 1, n), in[i],
                                                u8Clamped(in, c + 1, n), u8Clamped(in, c + 2, n)));
    }
}

void vFilter7(const U8 *in, U8 *out, U32 n) {
    // The window of output 0: input 0 four times (tags -3..0), then inputs 1, 2, 3.
    std::array<S32, 7> anTag{};
    std::array<U8, 7> au8Value{};
    std::array<U8, 7> au8Start{};
    for (int k = 0; k < 7; ++k) au8Start[k] = u8Clamped(in, k - 3, n);
    // Sorted by value, ties in tag order (insertion sort of seven entries).
    int nFilled = 0;
    for (int k = 0; k < 7; ++k) {
        int j = nFilled++;
        while (j > 0 && au8Value[j - 1] > au8Start[k]) {
            au8Value[j] = au8Value[j - 1];
            anTag[j] = anTag[j - 1];
            --j;
        }
        au8Value[j] = au8Start[k];
        anTag[j] = k - 3;
    }
    out[0] = au8Value[3];
    for (U32 i = 1; i < n; ++i) {
        const S32 nIn = static_cast<S32>(i) + 3;
        U_MEDIAN_vReplace7(anTag.data(), au8Value.data(), nIn - 7, nIn, u8Clamped(in, nIn, n));
        out[i] = au8Value[3];
    }
}

void vFilterHistogram(const U8 *in, U8 *out, U32 n, U32 u32FilterLength) {
    const U64 L = u32FilterLength / 2;
    const U64 u64Needed = (static_cast<U64>(u32FilterLength) + 1) / 2;
    std::array<U64, 256> au64Count;
    for (U32 j = 0; j < n; ++j) {
        au64Count.fill(0);
        // Indices j - L .. j + L: those below 0 count input j, those at or past n input n - 1.
        const U64 u64Below = L > j ? L - j : 0;
        const U64 u64First = j - (L - u64Below);  // first index inside the row
        const U64 u64Last = j + L;                // last index of the window
        const U64 u64Above = u64Last >= n ? u64Last - (n - 1) : 0;
        const U64 u64End = u64Last >= n ? n - 1 : u64Last;  // last index inside the row
        au64Count[in[j]] += u64Below;
        au64Count[in[n - 1]] += u64Above;
        for (U64 k = u64First; k <= u64End; ++k) ++au64Count[in[k]];

        U64 u64Sum = 0;
        U32 v = 0;
        for (; v < 255; ++v) {
            u64Sum += au64Count[v];
            if (u64Sum >= u64Needed) break;
        }
        out[j] = static_cast<U8>(v);
    }
}

}  // namespace

U32 u32FastMedian5(U32 a, U32 b, U32 c, U32 d, U32 e) {
    // Order the pairs (a, b) and (c, d). The smaller of a and c is below four others, so it is
    // not the median; put e in its place and order that pair again. The median is then the
    // second smallest of the four that remain.
    if (b < a) std::swap(a, b);
    if (d < c) std::swap(c, d);
    if (a < c) {
        a = e;
        if (b < a) std::swap(a, b);
    } else {
        c = e;
        if (d < c) std::swap(c, d);
    }
    if (a < c) return b < c ? b : c;
    return a < d ? a : d;
}

void U_MEDIAN_vReplace7(S32 pnSortedIndex[7], U8 pu8SortedData[7], S32 nIndexOut, S32 nIndexIn, U8 u8DataIn) {
    int nOut = 0;
    while (nOut < 7 && pnSortedIndex[nOut] != nIndexOut) ++nOut;
    if (nOut == 7) return;
    // Close the gap, then open one at the new value's place.
    for (int k = nOut; k < 6; ++k) {
        pnSortedIndex[k] = pnSortedIndex[k + 1];
        pu8SortedData[k] = pu8SortedData[k + 1];
    }
    int j = 6;
    while (j > 0 && pu8SortedData[j - 1] > u8DataIn) {
        pnSortedIndex[j] = pnSortedIndex[j - 1];
        pu8SortedData[j] = pu8SortedData[j - 1];
        --j;
    }
    pnSortedIndex[j] = nIndexIn;
    pu8SortedData[j] = u8DataIn;
}

void U_MEDIAN_vFilter(const U8 *pu8Data, U8 *pu8Filtered, U32 u32DataLength, U32 u32FilterLength) {
    if (u32DataLength == 0) return;
    switch (u32FilterLength) {
        case 3:
            vFilter3(pu8Data, pu8Filtered, u32DataLength);
            break;
        case 5:
            vFilter5(pu8Data, pu8Filtered, u32DataLength);
            break;
        case 7:
            vFilter7(pu8Data, pu8Filtered, u32DataLength);
            break;
        default:
            vFilterHistogram(pu8Data, pu8Filtered, u32DataLength, u32FilterLength == 0 ? 1 : u32FilterLength);
            break;
    }
}
