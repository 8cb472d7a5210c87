// Base64: RFC 4648 vectors, round trips of every length against Python's base64 module, and
// the rejection of malformed text by both the checker and the decoder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/base64.h"

namespace {

struct FREE {
    void operator()(void *p) const { std::free(p); }
};

std::string sEncode(const std::string &s) {
    std::unique_ptr<char, FREE> p(BASE64_pcEncode(reinterpret_cast<const U8 *>(s.data()), static_cast<int>(s.size())));
    return p ? std::string(p.get()) : std::string("<null>");
}

// Decoded bytes, or "<null>" when the decoder refuses the text.
std::string sDecode(const char *pc) {
    int n = -1;
    std::unique_ptr<U8, FREE> p(BASE64_pu8Decode(pc, &n));
    if (!p) {
        EXPECT_EQ(n, 0) << pc;
        return "<null>";
    }
    return std::string(reinterpret_cast<const char *>(p.get()), static_cast<size_t>(n));
}

}  // namespace

TEST(Base64, Rfc4648Vectors) {
    using namespace std::string_literals;
    const struct {
        std::string sPlain;
        const char *pcText;
    } cases[] = {{"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},           {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd"s, "//79"}, {"\x00\x10\x83"s, "ABCD"},
                 {"\x00"s, "AA=="}};
    for (const auto &c : cases) {
        EXPECT_EQ(sEncode(c.sPlain), c.pcText);
        EXPECT_TRUE(BASE64_bIsBase64(c.pcText)) << c.pcText;
        EXPECT_EQ(sDecode(c.pcText), c.sPlain) << c.pcText;
    }
}

TEST(Base64, EmptyAndNullInput) {
    const U8 b = 0;
    EXPECT_EQ(BASE64_pcEncode(&b, 0), nullptr);
    EXPECT_EQ(BASE64_pcEncode(&b, -1), nullptr);
    EXPECT_EQ(BASE64_pcEncode(nullptr, 3), nullptr);
    EXPECT_TRUE(BASE64_bIsBase64(""));
    EXPECT_FALSE(BASE64_bIsBase64(nullptr));
    EXPECT_EQ(sDecode(""), "");
    EXPECT_EQ(BASE64_pu8Decode(nullptr, nullptr), nullptr);
}

// Every length 1..130 of random bytes: our text equals Python's base64.b64encode, has length
// 4 x ceil(n / 3), passes the check and decodes back to the bytes.
TEST(Base64, RoundTripsAndMatchesPython) {
    std::mt19937 gen(64);
    std::vector<U8> data(130);
    for (U8 &b : data) b = static_cast<U8>(gen());

    // The system's Python (quicker to start than a wrapper found first on the PATH), else the PATH's.
    const std::string sInterpreter = access("/usr/bin/python3", X_OK) == 0                    ? "/usr/bin/python3"
                                     : std::system("command -v python3 >/dev/null 2>&1") == 0 ? "python3"
                                                                                              : "";
    std::string sPython;
    if (!sInterpreter.empty()) {
        char acPath[] = "/tmp/pelmor-b64-XXXXXX";
        const int fd = mkstemp(acPath);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
        close(fd);
        const std::string sCmd = sInterpreter +
                                 " -c 'import sys, base64\n"
                                 "d = open(sys.argv[1], \"rb\").read()\n"
                                 "for n in range(1, 131): print(base64.b64encode(d[:n]).decode())\n' " +
                                 acPath;
        if (FILE *f = popen(sCmd.c_str(), "r")) {
            char acBuf[4096];
            size_t n;
            while ((n = fread(acBuf, 1, sizeof(acBuf), f)) > 0) sPython.append(acBuf, n);
            if (pclose(f) != 0) sPython.clear();
        }
        unlink(acPath);
    }
    std::istringstream in(sPython);

    for (size_t n = 1; n <= data.size(); ++n) {
        const std::string sPlain(reinterpret_cast<const char *>(data.data()), n);
        const std::string sText = sEncode(sPlain);
        ASSERT_EQ(sText.size(), (n + 2) / 3 * 4) << n;
        // 1 byte left over: "==", 2 bytes: "=", none: no padding.
        const size_t nPads = sText.size() - sText.find_last_not_of('=') - 1;
        EXPECT_EQ(nPads, (3 - n % 3) % 3) << n;
        EXPECT_TRUE(BASE64_bIsBase64(sText.c_str())) << sText;
        EXPECT_EQ(sDecode(sText.c_str()), sPlain) << n;
        std::string sExpected;
        if (in >> sExpected) {
            EXPECT_EQ(sText, sExpected) << n;
        }
    }
    if (sPython.empty()) GTEST_SKIP() << "python3 not available: round trips checked, comparison skipped";
}

TEST(Base64, EightCharactersEndingInTwoPadsGiveFourBytes) {
    int n = 0;
    std::unique_ptr<U8, FREE> p(BASE64_pu8Decode("QUJDRA==", &n));
    ASSERT_TRUE(p);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(p.get()), 4), "ABCD");
}

// Malformed text: refused by the checker and by the decoder alike. The decoder also takes the
// unpadded form of a last group of two or three characters.
TEST(Base64, MalformedTextIsRejected) {
    const struct {
        const char *pcText;
        bool bIsBase64;
        const char *pcDecoded;  // nullptr: refused
    } cases[] = {
        {"AAAAA", false, nullptr},                                 // five characters: a lone last one holds no byte
        {"=AAA", false, nullptr},                                  // "=" first
        {"A===", false, nullptr},                                  // one character and three pads
        {"AB=C", false, nullptr},                                  // data after a pad
        {"====", false, nullptr},   {"Zg==Zg==", false, nullptr},  // pads before the last group
        {"Zm-v", false, nullptr},                                  // URL-safe alphabet is not ours
        {"Zm_v", false, nullptr},   {"Zm9v\n", false, nullptr},    // no white space
        {"Zm 9v", false, nullptr},  {"Zm\x80v", false, nullptr},  {"Z", false, nullptr},
        {"Zg", false, "f"},                                                                     // unpadded last groups
        {"Zm8", false, "fo"},       {"Zm9vYg", false, "foob"},    {"Zm9vYg=", false, nullptr},  // half padded
        {"Zm9vYg==", true, "foob"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pcText);
        EXPECT_EQ(BASE64_bIsBase64(c.pcText) == TRUE, c.bIsBase64);
        EXPECT_EQ(sDecode(c.pcText), c.pcDecoded ? c.pcDecoded : "<null>");
    }
}
