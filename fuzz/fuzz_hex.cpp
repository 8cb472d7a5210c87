// Hexadecimal pairs on arbitrary input: the conversion never reads or writes past the pairs it
// is given; text the checker accepts converts and converts back to the same text (upper case);
// arbitrary bytes round-trip through text.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/u_hex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const U32 u32Pairs = static_cast<U32>(size / 2);
    // Exact-size copies, so that any access past either end is caught.
    const std::vector<U8> text(data, data + 2 * static_cast<size_t>(u32Pairs));
    std::vector<U8> bytes(u32Pairs);
    U_HEX_v2Hex(text.data(), bytes.data(), u32Pairs);
    if (U_HEX_bIsHex(text.data(), u32Pairs)) {
        std::vector<U8> again(text.size());
        U_HEX_v2ASCII(bytes.data(), again.data(), u32Pairs);
        for (size_t i = 0; i < text.size(); ++i)
            if (again[i] != std::toupper(text[i])) std::abort();
    }

    std::vector<U8> raw(data, data + size);
    std::vector<U8> hex(2 * size);
    U_HEX_v2ASCII(raw.data(), hex.data(), static_cast<U32>(size));
    if (!U_HEX_bIsHex(hex.data(), static_cast<U32>(size))) std::abort();
    std::vector<U8> back(size);
    U_HEX_v2Hex(hex.data(), back.data(), static_cast<U32>(size));
    if (back != raw) std::abort();
    return 0;
}
