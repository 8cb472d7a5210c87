// Byte order, block copies and base-36 digits.
#include "core/dd_util.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Fixed-size moves: memcpy of a constant size compiles to plain loads and stores and is defined
// for any alignment.
template <U32 N>
inline void vMove(U8 *&pu8Dest, const U8 *&pu8Src) {
    std::memcpy(pu8Dest, pu8Src, N);
    pu8Dest += N;
    pu8Src += N;
}

// One 16-byte step to a 16-byte aligned destination.
inline void vMove16(U8 *&pu8Dest, const U8 *&pu8Src) {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pu8Src));
    _mm_store_si128(reinterpret_cast<__m128i *>(pu8Dest), v);
    pu8Dest += 16;
    pu8Src += 16;
#else
    vMove<16>(pu8Dest, pu8Src);
#endif
}

// Hint only: the address may lie past the source; a prefetch never faults.
inline void vPrefetch(const U8 *pu8Src, U32 u32Ahead) {
    __builtin_prefetch(reinterpret_cast<const void *>(reinterpret_cast<uintptr_t>(pu8Src) + u32Ahead), 0, 0);
}

}  // namespace

U32 DD_UTIL_EndianSwap(U32 u32Value) { return __builtin_bswap32(u32Value); }

void *DD_UTIL_Memcpy(void *pvDest, const void *pvSrc, U32 u32Count) {
    U8 *pu8Dest = static_cast<U8 *>(pvDest);
    const U8 *pu8Src = static_cast<const U8 *>(pvSrc);
    U32 u32Left = u32Count;

    if (u32Left >= 16) {
        // Bring the destination to a 16-byte boundary: 1, 2, 4 and 8 bytes as its address needs.
        const U32 u32Lead = static_cast<U32>((0u - reinterpret_cast<uintptr_t>(pu8Dest)) & 15u);
        if (u32Lead & 1u) vMove<1>(pu8Dest, pu8Src);
        if (u32Lead & 2u) vMove<2>(pu8Dest, pu8Src);
        if (u32Lead & 4u) vMove<4>(pu8Dest, pu8Src);
        if (u32Lead & 8u) vMove<8>(pu8Dest, pu8Src);
        u32Left -= u32Lead;

        // 32-byte blocks, prefetching the source further ahead as the copy gets going.
        U32 u32Ahead = 32;
        while (u32Left >= 32) {
            vPrefetch(pu8Src, u32Ahead);
            vMove16(pu8Dest, pu8Src);
            vMove16(pu8Dest, pu8Src);
            u32Left -= 32;
            if (u32Ahead < 320) {
                u32Ahead += 32;
            }
        }
        if (u32Left >= 16) {
            vMove16(pu8Dest, pu8Src);
            u32Left -= 16;
        }
    }
    if (u32Left & 8u) vMove<8>(pu8Dest, pu8Src);
    if (u32Left & 4u) vMove<4>(pu8Dest, pu8Src);
    if (u32Left & 2u) vMove<2>(pu8Dest, pu8Src);
    if (u32Left & 1u) vMove<1>(pu8Dest, pu8Src);
    return pvDest;
}

void *DD_UTIL_FastMemcpyProxy(void *pvDest, const void *pvSrc, U32 u32Count) {
    return DD_UTIL_Memcpy(pvDest, pvSrc, u32Count);
}

void *DD_UTIL_MemcpyProxy(void *pvDest, const void *pvSrc, U32 u32Count) {
    return std::memcpy(pvDest, pvSrc, u32Count);
}

void *DD_UTIL_MemsetProxy(void *s, int c, U32 n, U32 lineNo) {
    (void)lineNo;
    return std::memset(s, c, n);
}

U8 DD_UTIL_XlatCapNumeric(char cDigit) {
    const U8 u8Code = static_cast<U8>(cDigit) & 0x7Fu;
    if (u8Code >= '0' && u8Code <= '9') {
        return static_cast<U8>(u8Code - '0');
    }
    if (u8Code >= 'A' && u8Code <= 'Z') {
        return static_cast<U8>(u8Code - 'A' + 10);
    }
    return 0;
}

char DD_UTIL_FormCapNumeric(U32 u32Value) {
    U32 u32Code = u32Value + '0';
    if (u32Code > '9') {
        u32Code += 'A' - '9' - 1;
    }
    return static_cast<char>(u32Code & 0xFFu);
}
