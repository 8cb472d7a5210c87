// Hexadecimal pairs.
#include "core/u_hex.h"

namespace {

constexpr char s_acHexDigits[] = "0123456789ABCDEF";

// Nibble value of a character after the pair rule; only the low 8 bits of the sum count.
inline U32 u32Nibble(U8 c) {
    if (c <= '9') return static_cast<U32>(c) - '0';
    if (c >= 'a' && c <= 'z') c = static_cast<U8>(c - ('a' - 'A'));
    return static_cast<U32>(c) - 55;
}

inline bool bIsHexDigit(U8 c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

}  // namespace

void U_HEX_v2ASCII(const U8 *pu8Input, U8 *pu8Output, U32 u32Count) {
    for (U32 i = 0; i < u32Count; ++i) {
        pu8Output[2 * static_cast<size_t>(i)] = static_cast<U8>(s_acHexDigits[pu8Input[i] >> 4]);
        pu8Output[2 * static_cast<size_t>(i) + 1] = static_cast<U8>(s_acHexDigits[pu8Input[i] & 0x0F]);
    }
}

BOOLEAN U_HEX_bIsHex(const U8 *pu8Input, U32 u32Count) {
    for (size_t i = 0; i < 2 * static_cast<size_t>(u32Count); ++i) {
        if (!bIsHexDigit(pu8Input[i])) return FALSE;
    }
    return TRUE;
}

void U_HEX_v2Hex(const U8 *pu8Input, U8 *pu8Output, U32 u32Count) {
    for (U32 i = 0; i < u32Count; ++i) {
        const U32 hi = u32Nibble(pu8Input[2 * static_cast<size_t>(i)]);
        const U32 lo = u32Nibble(pu8Input[2 * static_cast<size_t>(i) + 1]);
        pu8Output[i] = static_cast<U8>(((hi << 4) + lo) & 0xFF);
    }
}
