// Run-length codecs over bytes and over nibbles (formats in u_rle.h).
#include "core/u_rle.h"

#include <array>

namespace {

constexpr U32 BYTE_MAX_RUN = 32768;
constexpr int NIBBLE_MAX_RUN = 128;

// The least frequent of the counted values, the lowest on a tie.
template <size_t N>
U8 u8LeastFrequent(const std::array<U32, N> &counts) {
    size_t best = 0;
    for (size_t v = 1; v < N; ++v) {
        if (counts[v] < counts[best]) best = v;
    }
    return static_cast<U8>(best);
}

inline U8 u8NibbleAt(const U8 *pu8Data, size_t n) {
    const U8 b = pu8Data[n / 2];
    return (n & 1) ? static_cast<U8>(b & 0x0F) : static_cast<U8>(b >> 4);
}

// Writes nibbles into an output area of a fixed size; refuses the one that would not fit.
struct NIBBLE_WRITER {
    U8 *pu8Out;
    size_t nLimit;  // nibbles that fit
    size_t nCount;  // nibbles written

    bool bPut(U8 u8Nibble) {
        if (nCount >= nLimit) return false;
        U8 &b = pu8Out[nCount / 2];
        if (nCount & 1)
            b = static_cast<U8>((b & 0xF0) | u8Nibble);
        else
            b = static_cast<U8>((b & 0x0F) | (u8Nibble << 4));
        ++nCount;
        return true;
    }
};

// The next raw nibble of the stream, or FALSE (state marked exhausted) past its end.
bool bReadNibble(NIBBLE_RLE_STATE *pState, U8 *pu8Nibble) {
    if (pState->bExhausted) return false;  // also an empty stream, whose end may be NULL
    if (pState->pu8End != nullptr && pState->pu8Data >= pState->pu8End) {
        pState->bExhausted = TRUE;
        return false;
    }
    if (pState->bHighNibble) {
        *pu8Nibble = static_cast<U8>(*pState->pu8Data >> 4);
        pState->bHighNibble = FALSE;
    } else {
        *pu8Nibble = static_cast<U8>(*pState->pu8Data & 0x0F);
        pState->bHighNibble = TRUE;
        ++pState->pu8Data;
    }
    return true;
}

}  // namespace

U32 U_RLE_Compress(const U8 *in, U8 *out, U32 insize) {
    if (insize == 0) return 0;
    std::array<U32, 256> counts{};
    for (U32 i = 0; i < insize; ++i) ++counts[in[i]];
    const U8 marker = u8LeastFrequent(counts);

    U32 o = 0;
    out[o++] = marker;
    U32 i = 0;
    while (i < insize) {
        const U8 value = in[i];
        U32 run = 1;
        while (i + run < insize && in[i + run] == value && run < BYTE_MAX_RUN) ++run;
        if (run >= 4) {
            const U32 count = run - 1;
            out[o++] = marker;
            if (count < 128) {
                out[o++] = static_cast<U8>(count);
            } else {
                out[o++] = static_cast<U8>(0x80 | (count >> 8));
                out[o++] = static_cast<U8>(count & 0xFF);
            }
            out[o++] = value;
        } else if (value == marker) {
            out[o++] = marker;
            out[o++] = static_cast<U8>(run - 1);
        } else {
            for (U32 k = 0; k < run; ++k) out[o++] = value;
        }
        i += run;
    }
    return o;
}

U32 U_RLE_Uncompress(const U8 *in, U8 *out, U32 insize, U32 outsize) {
    if (insize == 0) return 0;
    const U8 marker = in[0];
    U32 i = 1;
    U32 o = 0;
    while (i < insize && o < outsize) {
        const U8 b = in[i++];
        if (b != marker) {
            out[o++] = b;
            continue;
        }
        if (i >= insize) break;  // escape cut off
        const U8 c = in[i++];
        U32 count;
        U8 value;
        if (c <= 2) {
            count = c;
            value = marker;
        } else if (c < 128) {
            if (i >= insize) break;
            count = c;
            value = in[i++];
        } else {
            if (i + 1 >= insize) break;
            count = (static_cast<U32>(c & 0x7F) << 8) | in[i];
            value = in[i + 1];
            i += 2;
        }
        // count + 1 copies, as many as the destination still holds.
        U32 n = count + 1;
        if (n > outsize - o) n = outsize - o;
        for (U32 k = 0; k < n; ++k) out[o++] = value;
    }
    return o;
}

void U_RLE_NIBBLE_vInit(NIBBLE_RLE_STATE *pState, const U8 *pu8Data) {
    pState->pu8Data = pu8Data;
    pState->bHighNibble = FALSE;
    pState->u8Marker = static_cast<U8>(pu8Data[0] >> 4);
    pState->u8Nibble = 0;
    pState->nRepeat = 0;
    pState->pu8End = nullptr;
    pState->bExhausted = FALSE;
}

void U_RLE_NIBBLE_vInit(NIBBLE_RLE_STATE *pState, const U8 *pu8Data, size_t nSize) {
    pState->pu8Data = pu8Data;
    pState->bHighNibble = FALSE;
    pState->u8Nibble = 0;
    pState->nRepeat = 0;
    pState->pu8End = pu8Data + nSize;
    pState->bExhausted = FALSE;
    if (nSize == 0) {
        pState->u8Marker = 0;
        pState->bExhausted = TRUE;
        return;
    }
    pState->u8Marker = static_cast<U8>(pu8Data[0] >> 4);
}

U8 U_RLE_NIBBLE_u8GetNext(NIBBLE_RLE_STATE *pState) {
    if (pState->nRepeat > 0) {
        --pState->nRepeat;
        return pState->u8Nibble;
    }
    U8 n = 0;
    if (!bReadNibble(pState, &n)) return 0;
    if (n != pState->u8Marker) return n;

    U8 c = 0;
    if (!bReadNibble(pState, &c)) return 0;
    int count = c;
    if (c >= 8) {
        U8 low = 0;
        if (!bReadNibble(pState, &low)) return 0;
        count = ((c - 8) << 4) | low;
    }
    U8 value = pState->u8Marker;
    if (count >= 3) {
        if (!bReadNibble(pState, &value)) return 0;
    }
    pState->u8Nibble = value;
    pState->nRepeat = count;
    return value;
}

int U_RLE_NIBBLE_nCompress(const U8 *pu8Long, U8 *pu8Short, int nLength) {
    if (nLength <= 0) return 1;
    const size_t nNibbles = static_cast<size_t>(nLength) * 2;
    std::array<U32, 16> counts{};
    for (size_t k = 0; k < nNibbles; ++k) ++counts[u8NibbleAt(pu8Long, k)];
    const U8 marker = u8LeastFrequent(counts);

    // The stream must end up shorter than the input: the nibble that would make it as long
    // gives up.
    NIBBLE_WRITER w{pu8Short, nNibbles, 0};
    if (!w.bPut(marker)) return -1;
    size_t k = 0;
    while (k < nNibbles) {
        const U8 value = u8NibbleAt(pu8Long, k);
        int run = 1;
        while (k + static_cast<size_t>(run) < nNibbles && u8NibbleAt(pu8Long, k + static_cast<size_t>(run)) == value &&
               run < NIBBLE_MAX_RUN)
            ++run;
        bool bOk = true;
        if (run >= 4) {
            const int count = run - 1;
            bOk = w.bPut(marker);
            if (count < 8) {
                bOk = bOk && w.bPut(static_cast<U8>(count));
            } else {
                bOk = bOk && w.bPut(static_cast<U8>(8 | (count >> 4))) && w.bPut(static_cast<U8>(count & 0x0F));
            }
            bOk = bOk && w.bPut(value);
        } else if (value == marker) {
            bOk = w.bPut(marker) && w.bPut(static_cast<U8>(run - 1));
        } else {
            for (int r = 0; r < run && bOk; ++r) bOk = w.bPut(value);
        }
        if (!bOk) return -1;
        k += static_cast<size_t>(run);
    }
    return static_cast<int>((w.nCount + 1) / 2);
}

BOOLEAN U_RLE_NIBBLE_bVerify(const U8 *pu8Long, const U8 *pu8Short, int nLength, int nShortLength) {
    if (nLength <= 0) return TRUE;
    if (nShortLength <= 0) return FALSE;
    NIBBLE_RLE_STATE state;
    U_RLE_NIBBLE_vInit(&state, pu8Short, static_cast<size_t>(nShortLength));
    const size_t nNibbles = static_cast<size_t>(nLength) * 2;
    for (size_t k = 0; k < nNibbles; ++k) {
        const U8 n = U_RLE_NIBBLE_u8GetNext(&state);
        if (state.bExhausted || n != u8NibbleAt(pu8Long, k)) return FALSE;
    }
    return TRUE;
}

void U_RLE_NIBBLE_vDecompress(U8 *pu8Long, const U8 *pu8Short, int nLength, int nShortLength) {
    if (nLength <= 0) return;
    NIBBLE_RLE_STATE state;
    U_RLE_NIBBLE_vInit(&state, pu8Short, nShortLength > 0 ? static_cast<size_t>(nShortLength) : 0);
    for (int i = 0; i < nLength; ++i) {
        const U8 hi = U_RLE_NIBBLE_u8GetNext(&state);
        const U8 lo = U_RLE_NIBBLE_u8GetNext(&state);
        pu8Long[i] = static_cast<U8>((hi << 4) | lo);
    }
}
