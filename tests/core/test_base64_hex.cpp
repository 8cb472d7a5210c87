// Hexadecimal pairs: case of the output, both cases on input, every byte round trip, and the
// check that rejects text with other characters.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/u_hex.h"

TEST(Hex, ByteA5BothWays) {
    const U8 b = 0xA5;
    U8 ac[2] = {0, 0};
    U_HEX_v2ASCII(&b, ac, 1);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(ac), 2), "A5");

    for (const char *pc : {"a5", "A5"}) {
        U8 out = 0;
        U_HEX_v2Hex(reinterpret_cast<const U8 *>(pc), &out, 1);
        EXPECT_EQ(out, 0xA5) << pc;
    }
}

TEST(Hex, EveryByteRoundTripsAndNothingPastTheOutputIsWritten) {
    std::array<U8, 256> in{};
    for (int i = 0; i < 256; ++i) in[i] = static_cast<U8>(i);
    std::vector<U8> text(2 * 256 + 1, 0xEE);
    U_HEX_v2ASCII(in.data(), text.data(), 256);
    EXPECT_EQ(text[512], 0xEE);  // no terminator
    EXPECT_EQ(std::string(reinterpret_cast<char *>(text.data()), 6), "000102");
    EXPECT_EQ(std::string(reinterpret_cast<char *>(text.data()) + 506, 6), "FDFEFF");
    ASSERT_TRUE(U_HEX_bIsHex(text.data(), 256));

    std::vector<U8> back(257, 0xEE);
    U_HEX_v2Hex(text.data(), back.data(), 256);
    EXPECT_TRUE(std::equal(in.begin(), in.end(), back.begin()));
    EXPECT_EQ(back[256], 0xEE);

    // Lower case reads the same, and in place works.
    for (U8 &c : text)
        if (c >= 'A' && c <= 'F') c = static_cast<U8>(c + 32);
    U_HEX_v2Hex(text.data(), text.data(), 256);
    EXPECT_TRUE(std::equal(in.begin(), in.end(), text.begin()));
}

TEST(Hex, CheckRejectsOtherCharacters) {
    const struct {
        const char *pcText;
        bool bHex;
    } cases[] = {{"", true},     {"09afAF", true}, {"0G", false}, {"g0", false}, {"0x", false},
                 {" 1", false},  {"1-", false},    {"@A", false}, {"`a", false}, {"/0", false},
                 {":0", false},  {"\xc1" "0", false}};
    for (const auto &c : cases) {
        EXPECT_EQ(U_HEX_bIsHex(reinterpret_cast<const U8 *>(c.pcText), static_cast<U32>(std::strlen(c.pcText) / 2)) ==
                      TRUE,
                  c.bHex)
            << c.pcText;
    }
    // A NUL ends nothing: the count says how much is checked.
    const U8 withNul[4] = {'0', 0, '1', '2'};
    EXPECT_FALSE(U_HEX_bIsHex(withNul, 2));
    EXPECT_TRUE(U_HEX_bIsHex(withNul + 2, 1));
}
