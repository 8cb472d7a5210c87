// Base64 decoder and checker on arbitrary text. The decoder must stay inside the text and its
// buffer, accept every text the checker accepts, and what it decodes must survive an encode /
// decode round trip; arbitrary bytes must encode to text the checker accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The text ends at the first NUL, as a C string does; an exact-size copy.
    const std::string sText(reinterpret_cast<const char *>(data), strnlen(reinterpret_cast<const char *>(data), size));
    char *pcText = static_cast<char *>(std::malloc(sText.size() + 1));
    if (pcText == nullptr) return 0;
    std::memcpy(pcText, sText.c_str(), sText.size() + 1);

    const BOOLEAN bValid = BASE64_bIsBase64(pcText);
    int nLen = -1;
    U8 *pu8 = BASE64_pu8Decode(pcText, &nLen);
    if (bValid && pu8 == nullptr) std::abort();
    if (pu8 == nullptr && nLen != 0) std::abort();
    if (pu8 != nullptr) {
        if (nLen < 0 || static_cast<size_t>(nLen) > (sText.size() + 3) / 4 * 3) std::abort();
        if (nLen > 0) {
            char *pcAgain = BASE64_pcEncode(pu8, nLen);
            if (pcAgain == nullptr || !BASE64_bIsBase64(pcAgain)) std::abort();
            int nBack = -1;
            U8 *pu8Back = BASE64_pu8Decode(pcAgain, &nBack);
            if (pu8Back == nullptr || nBack != nLen || std::memcmp(pu8Back, pu8, static_cast<size_t>(nLen)) != 0)
                std::abort();
            std::free(pu8Back);
            std::free(pcAgain);
        }
        std::free(pu8);
    }
    std::free(pcText);

    // The raw bytes as data.
    if (size > 0) {
        char *pcEncoded = BASE64_pcEncode(data, static_cast<int>(size));
        if (pcEncoded == nullptr || std::strlen(pcEncoded) != (size + 2) / 3 * 4 || !BASE64_bIsBase64(pcEncoded))
            std::abort();
        int nBack = -1;
        U8 *pu8Back = BASE64_pu8Decode(pcEncoded, &nBack);
        if (pu8Back == nullptr || nBack != static_cast<int>(size) || std::memcmp(pu8Back, data, size) != 0)
            std::abort();
        std::free(pu8Back);
        std::free(pcEncoded);
    }
    return 0;
}
