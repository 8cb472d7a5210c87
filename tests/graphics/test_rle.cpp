// Run-length codecs: stream formats, marker choice, round trips, and decoding that stays inside
// both the input and the destination.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/u_rle.h"

namespace {

using Bytes = std::vector<U8>;

Bytes compressBytes(const Bytes &in) {
    Bytes out(in.size() * 257 / 256 + 1);
    out.resize(U_RLE_Compress(in.data(), out.data(), static_cast<U32>(in.size())));
    return out;
}

// Decodes into a buffer of exactly outsize bytes (ASan sees any write past it).
Bytes uncompressBytes(const Bytes &stream, size_t outsize) {
    Bytes out(outsize);
    out.resize(U_RLE_Uncompress(stream.data(), out.data(), static_cast<U32>(stream.size()), static_cast<U32>(outsize)));
    return out;
}

Bytes run(size_t n, U8 value) { return Bytes(n, value); }

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes &p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// ---- byte codec ----

TEST(RleBytes, StreamLayout) {
    struct CASE {
        const char *name;
        Bytes in;
        Bytes stream;
    };
    const CASE aCase[] = {
        {"ten equal bytes, absent 0x00 is the marker", run(10, 0x41), {0x00, 0x00, 0x09, 0x41}},
        {"a marker byte among literals", {0x01, 0x02, 0x00, 0x03}, {0x04, 0x01, 0x02, 0x00, 0x03}},
        {"run of 3 stays literal", {0x05, 0x05, 0x05}, {0x00, 0x05, 0x05, 0x05}},
        {"run of 4 is an escape", run(4, 0x05), {0x00, 0x00, 0x03, 0x05}},
        {"run of 128 takes one count byte", run(128, 0x07), {0x00, 0x00, 0x7F, 0x07}},
        {"run of 129 takes two count bytes", run(129, 0x07), {0x00, 0x00, 0x80, 0x80, 0x07}},
        {"longest run", run(32768, 0x07), {0x00, 0x00, 0xFF, 0xFF, 0x07}},
        {"a longer run is split", run(32769, 0x07), {0x00, 0x00, 0xFF, 0xFF, 0x07, 0x07}},
    };
    for (const CASE &c : aCase) {
        EXPECT_EQ(compressBytes(c.in), c.stream) << c.name;
        EXPECT_EQ(uncompressBytes(c.stream, c.in.size()), c.in) << c.name;
    }
    EXPECT_EQ(compressBytes({}).size(), 0u);
}

TEST(RleBytes, MarkerRunsAndLeastFrequentMarker) {
    // Every value but 0x09 occurs; 0x09 occurs once: it is the marker, escaped as M 00.
    Bytes in;
    for (int v = 0; v < 256; ++v) {
        in.push_back(static_cast<U8>(v));
        if (v != 9) in.push_back(static_cast<U8>(v));
    }
    const Bytes stream = compressBytes(in);
    ASSERT_FALSE(stream.empty());
    EXPECT_EQ(stream[0], 0x09);
    EXPECT_EQ(uncompressBytes(stream, in.size()), in);

    // Marker runs of 1..3 use the short form, longer ones the repeat form with M as the value.
    for (size_t n = 1; n <= 6; ++n) {
        const Bytes data = concat({run(20, 0x33), run(n, 0x00), {0x34}});
        EXPECT_EQ(uncompressBytes(compressBytes(data), data.size()), data) << n;
    }
    EXPECT_EQ(uncompressBytes({0x00, 0x00, 0x02}, 3), run(3, 0x00));
}

TEST(RleBytes, RandomRoundTripsStayWithinTheStatedBound) {
    std::mt19937 rng(7);
    for (int iter = 0; iter < 200; ++iter) {
        const size_t n = rng() % 3000;
        Bytes in(n);
        for (size_t i = 0; i < n;) {
            const size_t len = 1 + rng() % (iter % 2 ? 3 : 300);
            const U8 v = static_cast<U8>(rng() % (iter % 3 ? 256 : 4));
            for (size_t k = 0; k < len && i < n; ++k) in[i++] = v;
        }
        const Bytes stream = compressBytes(in);
        EXPECT_LE(stream.size(), n * 257 / 256 + 1);
        EXPECT_EQ(uncompressBytes(stream, n), in);
    }
}

// The stream decides how much it writes; the destination's size bounds it.
TEST(RleBytes, DecodingStopsAtTheEndOfTheDestination) {
    const Bytes stream = {0x00, 0x00, 0xFF, 0xFF, 0x41, 0x42};  // 32768 x 0x41, then 0x42
    EXPECT_EQ(uncompressBytes(stream, 10), run(10, 0x41));
    EXPECT_EQ(uncompressBytes(stream, 0).size(), 0u);
    EXPECT_EQ(uncompressBytes(stream, 32769), concat({run(32768, 0x41), {0x42}}));
    EXPECT_EQ(uncompressBytes({0x00, 0x01, 0x02, 0x03}, 2), Bytes({0x01, 0x02}));
}

// A stream cut inside an escape ends there: nothing past the input is read.
TEST(RleBytes, TruncatedEscapesEndTheStream) {
    struct CASE {
        Bytes stream;
        Bytes out;
    };
    const CASE aCase[] = {
        {{0x00}, {}},
        {{0x00, 0x05, 0x00}, {0x05}},
        {{0x00, 0x05, 0x00, 0x09}, {0x05}},
        {{0x00, 0x05, 0x00, 0x85}, {0x05}},
        {{0x00, 0x05, 0x00, 0x85, 0x01}, {0x05}},
        {{0x00, 0x05, 0x00, 0x01}, {0x05, 0x00, 0x00}},
    };
    for (const CASE &c : aCase) {
        // Exact-size copies: ASan reports any read past the end.
        const Bytes stream(c.stream);
        EXPECT_EQ(uncompressBytes(stream, 100), c.out);
    }
}

// ---- nibble codec ----

// Packs nibbles (high half first) into bytes; an odd count leaves the last low half 0.
Bytes pack(const std::vector<U8> &nibbles) {
    Bytes out((nibbles.size() + 1) / 2);
    for (size_t i = 0; i < nibbles.size(); ++i) out[i / 2] |= static_cast<U8>(i % 2 ? nibbles[i] : nibbles[i] << 4);
    return out;
}

std::vector<U8> nibblesOf(const Bytes &data) {
    std::vector<U8> n;
    for (U8 b : data) {
        n.push_back(b >> 4);
        n.push_back(b & 0x0F);
    }
    return n;
}

// Compresses into an output area of exactly nLength bytes followed by guard bytes.
struct NibbleResult {
    int n;
    Bytes stream;
    bool bGuardIntact;
};

NibbleResult compressNibbles(const Bytes &in) {
    Bytes out(in.size() + 4, 0xEE);
    const int n = U_RLE_NIBBLE_nCompress(in.data(), out.data(), static_cast<int>(in.size()));
    const bool bGuard = out[in.size()] == 0xEE && out[in.size() + 1] == 0xEE && out[in.size() + 2] == 0xEE &&
                        out[in.size() + 3] == 0xEE;
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return {n, out, bGuard};
}

std::vector<U8> decodeStream(const Bytes &stream, size_t count) {
    NIBBLE_RLE_STATE state;
    U_RLE_NIBBLE_vInit(&state, stream.data(), stream.size());
    std::vector<U8> out;
    for (size_t i = 0; i < count; ++i) out.push_back(U_RLE_NIBBLE_u8GetNext(&state));
    return out;
}

TEST(RleNibbles, RunLengthsPickTheirCountForm) {
    struct CASE {
        const char *name;
        size_t run;
        std::vector<U8> escape;  // after the marker nibble
    };
    // Input: a run of 7s, literals 1 2 3 4 5 6 8..14 and 15s, so marker 0 is absent.
    const CASE aCase[] = {
        {"run of 4", 4, {0, 3, 7}},
        {"run of 8 has a one-nibble count", 8, {0, 7, 7}},
        {"run of 9 has the two-nibble count 8, 8", 9, {0, 8, 8, 7}},
        {"run of 128", 128, {0, 15, 15, 7}},
    };
    // A long run of 15s at the end makes every case worth compressing.
    std::vector<U8> tail = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14};
    tail.insert(tail.end(), 40, 15);
    for (const CASE &c : aCase) {
        std::vector<U8> nib(c.run, 7);
        nib.insert(nib.end(), tail.begin(), tail.end());
        if (nib.size() % 2) nib.push_back(15);
        const Bytes in = pack(nib);
        const NibbleResult r = compressNibbles(in);
        ASSERT_GT(r.n, 0) << c.name;
        std::vector<U8> expect = {0};
        expect.insert(expect.end(), c.escape.begin(), c.escape.end());
        const std::vector<U8> got = nibblesOf(r.stream);
        ASSERT_GE(got.size(), expect.size()) << c.name;
        EXPECT_EQ(std::vector<U8>(got.begin(), got.begin() + static_cast<long>(expect.size())), expect) << c.name;
        EXPECT_EQ(decodeStream(r.stream, nib.size()), nib) << c.name;
        EXPECT_TRUE(U_RLE_NIBBLE_bVerify(in.data(), r.stream.data(), static_cast<int>(in.size()), r.n)) << c.name;
    }
}

TEST(RleNibbles, MarkerEscapesDecode) {
    // Marker 5; "5 2" is the marker three times; "5 3 9" is four nines; "5 9 0 A" is 17 tens.
    const Bytes stream = pack({5, 1, 5, 2, 3, 5, 3, 9, 5, 9, 0, 10, 4});
    std::vector<U8> expect = {1, 5, 5, 5, 3, 9, 9, 9, 9};
    expect.insert(expect.end(), 17, 10);
    expect.push_back(4);
    EXPECT_EQ(decodeStream(stream, expect.size()), expect);
}

TEST(RleNibbles, DataWithoutRunsDoesNotCompress) {
    const NibbleResult r = compressNibbles(Bytes{0x12, 0x34, 0x56, 0x78});
    EXPECT_EQ(r.n, -1);
    EXPECT_TRUE(r.bGuardIntact);
    // Every nibble value present, the marker among the literals: the output area of nLength
    // bytes is never overrun on the way to giving up.
    Bytes in;
    for (int i = 0; i < 64; ++i) in.push_back(static_cast<U8>(i * 37));
    const NibbleResult r2 = compressNibbles(in);
    EXPECT_EQ(r2.n, -1);
    EXPECT_TRUE(r2.bGuardIntact);
    // An empty input is the marker alone.
    EXPECT_EQ(U_RLE_NIBBLE_nCompress(nullptr, nullptr, 0), 1);
}

TEST(RleNibbles, RandomBlocksRoundTrip) {
    std::mt19937 rng(11);
    for (int iter = 0; iter < 300; ++iter) {
        std::vector<U8> nib(2 * (1 + rng() % 400));
        for (size_t i = 0; i < nib.size();) {
            const size_t len = 1 + rng() % (iter % 2 ? 4 : 200);
            const U8 v = static_cast<U8>(rng() % 16);
            for (size_t k = 0; k < len && i < nib.size(); ++k) nib[i++] = v;
        }
        const Bytes in = pack(nib);
        const NibbleResult r = compressNibbles(in);
        EXPECT_TRUE(r.bGuardIntact);
        if (r.n < 0) continue;
        EXPECT_LE(static_cast<size_t>(r.n), in.size());
        EXPECT_TRUE(U_RLE_NIBBLE_bVerify(in.data(), r.stream.data(), static_cast<int>(in.size()), r.n));
        Bytes back(in.size());
        U_RLE_NIBBLE_vDecompress(back.data(), r.stream.data(), static_cast<int>(back.size()), r.n);
        EXPECT_EQ(back, in);
        // The unbounded decoder (constant icon data) reads the same stream the same way.
        NIBBLE_RLE_STATE state;
        U_RLE_NIBBLE_vInit(&state, r.stream.data());
        for (size_t i = 0; i < nib.size(); ++i) ASSERT_EQ(U_RLE_NIBBLE_u8GetNext(&state), nib[i]);
    }
}

// A stream that runs out is never read past its end; what it does not cover is 0 and the
// verifier refuses it.
TEST(RleNibbles, ShortStreamsStopAtTheirEnd) {
    const Bytes in = pack(std::vector<U8>(200, 6));
    const NibbleResult r = compressNibbles(in);
    ASSERT_GT(r.n, 0);
    const Bytes cut(r.stream.begin(), r.stream.end() - 1);  // exact size: ASan sees over-reads
    EXPECT_FALSE(U_RLE_NIBBLE_bVerify(in.data(), cut.data(), static_cast<int>(in.size()), static_cast<int>(cut.size())));
    Bytes back(in.size(), 0xEE);
    U_RLE_NIBBLE_vDecompress(back.data(), cut.data(), static_cast<int>(back.size()), static_cast<int>(cut.size()));
    EXPECT_EQ(back[back.size() - 1], 0x00);

    NIBBLE_RLE_STATE state;
    const Bytes literal = {0x09};  // marker 0, literal 9, then nothing
    U_RLE_NIBBLE_vInit(&state, literal.data(), literal.size());
    EXPECT_EQ(U_RLE_NIBBLE_u8GetNext(&state), 9);
    EXPECT_FALSE(state.bExhausted);
    EXPECT_EQ(U_RLE_NIBBLE_u8GetNext(&state), 0);
    EXPECT_TRUE(state.bExhausted);

    const Bytes escape = {0x00};  // marker 0, an escape whose count is missing
    U_RLE_NIBBLE_vInit(&state, escape.data(), escape.size());
    EXPECT_EQ(U_RLE_NIBBLE_u8GetNext(&state), 0);
    EXPECT_TRUE(state.bExhausted);
    const Bytes twoBytes = {0x00, 0x3F};
    U_RLE_NIBBLE_vInit(&state, twoBytes.data(), 1);  // only the first byte is the stream's
    EXPECT_EQ(U_RLE_NIBBLE_u8GetNext(&state), 0);
    EXPECT_TRUE(state.bExhausted);

    U_RLE_NIBBLE_vInit(&state, escape.data(), 0);
    EXPECT_TRUE(state.bExhausted);
    EXPECT_EQ(U_RLE_NIBBLE_u8GetNext(&state), 0);

    // An empty stream (an empty container's data is NULL) reads nothing at all.
    U_RLE_NIBBLE_vInit(&state, nullptr, 0);
    EXPECT_EQ(U_RLE_NIBBLE_u8GetNext(&state), 0);
    EXPECT_EQ(U_RLE_NIBBLE_u8GetNext(&state), 0);
    EXPECT_TRUE(state.bExhausted);
    Bytes zeros(8, 0xEE);
    U_RLE_NIBBLE_vDecompress(zeros.data(), nullptr, 8, 0);
    EXPECT_EQ(zeros, Bytes(8, 0x00));
    EXPECT_FALSE(U_RLE_NIBBLE_bVerify(zeros.data(), nullptr, 8, 0));
}

// The compressor leaves the low half of a stream's last byte as it was.
TEST(RleNibbles, OddStreamKeepsTheLastLowHalf) {
    // 16 threes: marker 0, escape 0 8 15 (count 15), value 3: five nibbles.
    const Bytes in = pack(std::vector<U8>(16, 3));
    Bytes out(in.size(), 0xAB);
    ASSERT_EQ(U_RLE_NIBBLE_nCompress(in.data(), out.data(), static_cast<int>(in.size())), 3);
    EXPECT_EQ(out[0], 0x00);
    EXPECT_EQ(out[1], 0x8F);
    EXPECT_EQ(out[2], 0x3B);
    // 6 threes: marker 0, escape 0 5, value 3: four nibbles, two whole bytes.
    const Bytes in6 = pack(std::vector<U8>(6, 3));
    Bytes out6(in6.size(), 0xAB);
    ASSERT_EQ(U_RLE_NIBBLE_nCompress(in6.data(), out6.data(), static_cast<int>(in6.size())), 2);
    EXPECT_EQ(out6[0], 0x00);
    EXPECT_EQ(out6[1], 0x53);
    EXPECT_EQ(out6[2], 0xAB);
}

}  // namespace
