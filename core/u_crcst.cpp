// Word-wise CRC-32, polynomial 0x04C11DB7, most significant byte first.
#include "core/u_crcst.h"

#include <array>

namespace {

// Entry i: the register i << 24 shifted through eight steps of the polynomial.
constexpr std::array<U32, 256> s_au32CrcTable = [] {
    std::array<U32, 256> tab{};
    for (U32 i = 0; i < 256; ++i) {
        U32 crc = i << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? ((crc << 1) ^ 0x04C11DB7u) : (crc << 1);
        tab[i] = crc;
    }
    return tab;
}();
static_assert(s_au32CrcTable[1] == 0x04C11DB7u);

}  // namespace

U32 U_CRCST_u32Calc(U32 u32Crc, const U32 *pu32Data, int nLen) {
    for (int n = 0; n < nLen; ++n) {
        const U32 u32Word = pu32Data[n];
        for (int shift = 24; shift >= 0; shift -= 8) {
            const U8 b = static_cast<U8>(u32Word >> shift);
            u32Crc = s_au32CrcTable[((u32Crc >> 24) ^ b) & 0xFF] ^ (u32Crc << 8);
        }
    }
    return u32Crc;
}
