// Byte run-length decoder on arbitrary streams: the first two bytes give the destination size,
// the rest is the stream. The decoder must stay inside both; whatever it decodes must survive
// a compress / decompress round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/u_rle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    const U32 outsize = (static_cast<U32>(data[0]) << 8) | data[1];
    // Exact-size copies, so that any access past either end is caught.
    const std::vector<U8> stream(data + 2, data + size);
    std::vector<U8> out(outsize);
    const U32 n = U_RLE_Uncompress(stream.data(), out.data(), static_cast<U32>(stream.size()), outsize);
    if (n > outsize) std::abort();
    out.resize(n);

    std::vector<U8> packed(out.size() * 257 / 256 + 1);
    const U32 m = U_RLE_Compress(out.data(), packed.data(), static_cast<U32>(out.size()));
    if (m > packed.size()) std::abort();
    packed.resize(m);
    std::vector<U8> back(out.size());
    const U32 k = U_RLE_Uncompress(packed.data(), back.data(), m, static_cast<U32>(back.size()));
    if (k != out.size() || back != out) std::abort();
    return 0;
}
