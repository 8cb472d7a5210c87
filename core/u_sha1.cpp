// SHA-1 after FIPS 180.
#include "core/u_sha1.h"

#include <cstring>

namespace {

constexpr U32 u32Rotl(U32 x, int n) { return (x << n) | (x >> (32 - n)); }

// The 80-step compression of au8Block into H; empties the block.
void U_SHA1_vProcessBlock(SHA1_CTX *pContext) {
    U32 W[80];
    for (int t = 0; t < 16; ++t) {
        const U8 *p = &pContext->au8Block[4 * t];
        W[t] = (static_cast<U32>(p[0]) << 24) | (static_cast<U32>(p[1]) << 16) | (static_cast<U32>(p[2]) << 8) | p[3];
    }
    for (int t = 16; t < 80; ++t) W[t] = u32Rotl(W[t - 3] ^ W[t - 8] ^ W[t - 14] ^ W[t - 16], 1);

    U32 A = pContext->H[0], B = pContext->H[1], C = pContext->H[2], D = pContext->H[3], E = pContext->H[4];
    for (int t = 0; t < 80; ++t) {
        U32 f, k;
        if (t < 20) {
            f = (B & C) | (~B & D);
            k = 0x5A827999u;
        } else if (t < 40) {
            f = B ^ C ^ D;
            k = 0x6ED9EBA1u;
        } else if (t < 60) {
            f = (B & C) | (B & D) | (C & D);
            k = 0x8F1BBCDCu;
        } else {
            f = B ^ C ^ D;
            k = 0xCA62C1D6u;
        }
        const U32 temp = u32Rotl(A, 5) + f + E + W[t] + k;
        E = D;
        D = C;
        C = u32Rotl(B, 30);
        B = A;
        A = temp;
    }
    pContext->H[0] += A;
    pContext->H[1] += B;
    pContext->H[2] += C;
    pContext->H[3] += D;
    pContext->H[4] += E;
    pContext->nIndex = 0;
}

}  // namespace

void U_SHA1_vReset(SHA1_CTX *pContext) {
    pContext->H[0] = 0x67452301u;
    pContext->H[1] = 0xEFCDAB89u;
    pContext->H[2] = 0x98BADCFEu;
    pContext->H[3] = 0x10325476u;
    pContext->H[4] = 0xC3D2E1F0u;
    pContext->u32LengthLow = 0;
    pContext->u32LengthHigh = 0;
    std::memset(pContext->au8Block, 0, sizeof(pContext->au8Block));
    pContext->nIndex = 0;
    pContext->bComputed = FALSE;
    pContext->bCorrupted = FALSE;
}

void U_SHA1_vInput(SHA1_CTX *pContext, const U8 *pu8Data, U32 u32Length) {
    if (u32Length == 0) return;
    if (pContext->bComputed) pContext->bCorrupted = TRUE;
    if (pContext->bCorrupted) return;

    // The bit length must stay below 2^64.
    const U64 u64Bits = (static_cast<U64>(pContext->u32LengthHigh) << 32) | pContext->u32LengthLow;
    const U64 u64Add = static_cast<U64>(u32Length) * 8;
    if (u64Bits + u64Add < u64Bits) {
        pContext->bCorrupted = TRUE;
        return;
    }
    const U64 u64Total = u64Bits + u64Add;
    pContext->u32LengthLow = static_cast<U32>(u64Total);
    pContext->u32LengthHigh = static_cast<U32>(u64Total >> 32);

    while (u32Length > 0) {
        const U32 u32Room = 64 - static_cast<U32>(pContext->nIndex);
        const U32 u32Take = u32Length < u32Room ? u32Length : u32Room;
        std::memcpy(&pContext->au8Block[pContext->nIndex], pu8Data, u32Take);
        pContext->nIndex += static_cast<int>(u32Take);
        pu8Data += u32Take;
        u32Length -= u32Take;
        if (pContext->nIndex == 64) U_SHA1_vProcessBlock(pContext);
    }
}

BOOLEAN U_SHA1_bFinal(SHA1_CTX *pContext) {
    if (pContext->bComputed || pContext->bCorrupted) return pContext->bCorrupted;

    pContext->au8Block[pContext->nIndex++] = 0x80;
    if (pContext->nIndex > 56) {
        // Fewer than 8 bytes left for the length: it goes into an extra block.
        std::memset(&pContext->au8Block[pContext->nIndex], 0, 64 - static_cast<size_t>(pContext->nIndex));
        U_SHA1_vProcessBlock(pContext);
    }
    std::memset(&pContext->au8Block[pContext->nIndex], 0, 56 - static_cast<size_t>(pContext->nIndex));
    const U32 au32Len[2] = {pContext->u32LengthHigh, pContext->u32LengthLow};
    for (int w = 0; w < 2; ++w) {
        for (int b = 0; b < 4; ++b) pContext->au8Block[56 + 4 * w + b] = static_cast<U8>(au32Len[w] >> (24 - 8 * b));
    }
    U_SHA1_vProcessBlock(pContext);

    pContext->bComputed = TRUE;
    return pContext->bCorrupted;
}
