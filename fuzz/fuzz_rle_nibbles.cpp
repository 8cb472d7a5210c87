// Nibble run-length decoders on arbitrary streams: the first byte gives the decoded length in
// bytes, the rest is the stream. Block and streaming decoders must read nothing past the
// stream; a block that compresses must verify and decode back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/u_rle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    const int nLength = data[0] * 4;
    const std::vector<U8> stream(data + 1, data + size);  // exact size

    std::vector<U8> block(static_cast<size_t>(nLength));
    U_RLE_NIBBLE_vDecompress(block.data(), stream.data(), nLength, static_cast<int>(stream.size()));
    (void)U_RLE_NIBBLE_bVerify(block.data(), stream.data(), nLength, static_cast<int>(stream.size()));

    NIBBLE_RLE_STATE state;
    U_RLE_NIBBLE_vInit(&state, stream.data(), stream.size());
    for (int i = 0; i < 2 * nLength; ++i) {
        if (U_RLE_NIBBLE_u8GetNext(&state) > 15) std::abort();
    }

    // Whatever came out, compressed, must give the same block back.
    std::vector<U8> packed(block.size());
    const int n = U_RLE_NIBBLE_nCompress(block.data(), packed.data(), nLength);
    if (n > 0 && nLength > 0) {
        if (n > nLength) std::abort();
        if (!U_RLE_NIBBLE_bVerify(block.data(), packed.data(), nLength, n)) std::abort();
        std::vector<U8> back(block.size());
        U_RLE_NIBBLE_vDecompress(back.data(), packed.data(), nLength, n);
        if (back != block) std::abort();
    }
    return 0;
}
