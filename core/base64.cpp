// Base64 codec.
#include "core/base64.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char s_cBase64Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr U8 BASE64_PAD = 64;      // "="
constexpr U8 BASE64_INVALID = 65;  // any character outside the alphabet

// Character -> 6-bit value, 64 for "=", 65 for everything else.
constexpr std::array<U8, 256> s_u8Base64Decode = [] {
    std::array<U8, 256> tab{};
    tab.fill(BASE64_INVALID);
    for (U8 v = 0; v < 64; ++v) tab[static_cast<U8>(s_cBase64Chars[v])] = v;
    tab[static_cast<U8>('=')] = BASE64_PAD;
    return tab;
}();

inline U8 u8Value(char c) { return s_u8Base64Decode[static_cast<U8>(c)]; }

// Number of "=" at the end of a padded text (0, 1 or 2), or -1 when the text is not padded
// Base64: a length that is not a multiple of 4, a character outside the alphabet, or "="
// anywhere but as the padding of the last group.
int nPaddedForm(const char *pcInput, size_t nLen) {
    if (nLen % 4 != 0) return -1;
    int nPad = 0;
    if (nLen >= 4) {
        if (pcInput[nLen - 1] == '=') ++nPad;
        if (nPad == 1 && pcInput[nLen - 2] == '=') ++nPad;
    }
    for (size_t i = 0; i + static_cast<size_t>(nPad) < nLen; ++i) {
        if (u8Value(pcInput[i]) >= 64) return -1;
    }
    return nPad;
}

}  // namespace

char *BASE64_pcEncode(const U8 *pu8Buffer, int nBufferLen) {
    if (pu8Buffer == nullptr || nBufferLen <= 0) return nullptr;
    const size_t nIn = static_cast<size_t>(nBufferLen);
    const size_t nOut = (nIn + 2) / 3 * 4;
    char *pcOut = static_cast<char *>(std::malloc(nOut + 1));
    if (pcOut == nullptr) return nullptr;

    size_t o = 0;
    size_t i = 0;
    for (; i + 3 <= nIn; i += 3) {
        const U32 v =
            (static_cast<U32>(pu8Buffer[i]) << 16) | (static_cast<U32>(pu8Buffer[i + 1]) << 8) | pu8Buffer[i + 2];
        pcOut[o++] = s_cBase64Chars[(v >> 18) & 0x3F];
        pcOut[o++] = s_cBase64Chars[(v >> 12) & 0x3F];
        pcOut[o++] = s_cBase64Chars[(v >> 6) & 0x3F];
        pcOut[o++] = s_cBase64Chars[v & 0x3F];
    }
    if (i < nIn) {
        const size_t nRest = nIn - i;  // 1 or 2
        U32 v = static_cast<U32>(pu8Buffer[i]) << 16;
        if (nRest == 2) v |= static_cast<U32>(pu8Buffer[i + 1]) << 8;
        pcOut[o++] = s_cBase64Chars[(v >> 18) & 0x3F];
        pcOut[o++] = s_cBase64Chars[(v >> 12) & 0x3F];
        pcOut[o++] = nRest == 2 ? s_cBase64Chars[(v >> 6) & 0x3F] : '=';
        pcOut[o++] = '=';
    }
    pcOut[o] = '\0';
    return pcOut;
}

BOOLEAN BASE64_bIsBase64(const char *pcInput) {
    if (pcInput == nullptr) return FALSE;
    return nPaddedForm(pcInput, std::strlen(pcInput)) >= 0 ? TRUE : FALSE;
}

U8 *BASE64_pu8Decode(const char *pcInput, int *pnBufferLen) {
    if (pnBufferLen != nullptr) *pnBufferLen = 0;
    if (pcInput == nullptr) return nullptr;
    const size_t nLen = std::strlen(pcInput);

    // The characters that carry data: all but the padding, or the whole unpadded text.
    size_t nData;
    if (nLen % 4 == 0) {
        const int nPad = nPaddedForm(pcInput, nLen);
        if (nPad < 0) return nullptr;
        nData = nLen - static_cast<size_t>(nPad);
    } else {
        if (nLen % 4 == 1) return nullptr;  // one character cannot hold a byte
        for (size_t i = 0; i < nLen; ++i) {
            if (u8Value(pcInput[i]) >= 64) return nullptr;
        }
        nData = nLen;
    }
    const size_t nOut = nData / 4 * 3 + (nData % 4 == 0 ? 0 : nData % 4 - 1);
    const size_t nAlloc = (nLen + 3) / 4 * 3;
    if (nOut > static_cast<size_t>(INT_MAX)) return nullptr;
    U8 *pu8Out = static_cast<U8 *>(std::malloc(nAlloc > 0 ? nAlloc : 1));
    if (pu8Out == nullptr) return nullptr;

    size_t o = 0;
    for (size_t i = 0; i < nData; i += 4) {
        const size_t nChars = nData - i < 4 ? nData - i : 4;  // 2, 3 or 4
        U32 v = 0;
        for (size_t k = 0; k < 4; ++k) v = (v << 6) | (k < nChars ? u8Value(pcInput[i + k]) : 0);
        pu8Out[o++] = static_cast<U8>(v >> 16);
        if (nChars > 2) pu8Out[o++] = static_cast<U8>(v >> 8);
        if (nChars > 3) pu8Out[o++] = static_cast<U8>(v);
    }
    if (pnBufferLen != nullptr) *pnBufferLen = static_cast<int>(o);
    return pu8Out;
}
