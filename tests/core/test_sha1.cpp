// SHA-1: the FIPS 180 test vectors, Python's hashlib for every length around the block and
// padding boundaries, coreutils' sha1sum on a large buffer, and the finished / corrupted rules.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/u_sha1.h"

namespace {

// The path of a tool: the system's copy (quicker to start than a wrapper found first on the
// PATH), else the PATH's; empty when there is none.
std::string sTool(const std::string &sName) {
    if (access(("/usr/bin/" + sName).c_str(), X_OK) == 0) return "/usr/bin/" + sName;
    return std::system(("command -v " + sName + " >/dev/null 2>&1").c_str()) == 0 ? sName : "";
}

// Runs a command with the path of a file holding the data appended; returns what it prints,
// empty when the tool is missing or fails.
std::string sRunOnData(const std::string &sToolPath, const std::string &sArgs, const std::vector<U8> &data) {
    if (sToolPath.empty()) return {};
    const std::string sCmd = sToolPath + sArgs;
    char acPath[] = "/tmp/pelmor-sha1-XXXXXX";
    const int fd = mkstemp(acPath);
    if (fd < 0) return {};
    const bool bWritten = data.empty() || write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
    close(fd);
    std::string sOut;
    if (bWritten) {
        if (FILE *f = popen((sCmd + " " + acPath).c_str(), "r")) {
            char acBuf[4096];
            size_t n;
            while ((n = fread(acBuf, 1, sizeof(acBuf), f)) > 0) sOut.append(acBuf, n);
            if (pclose(f) != 0) sOut.clear();
        }
    }
    unlink(acPath);
    return sOut;
}

// The published form of the digest: the five words most significant byte first, in hex.
std::string sDigest(const SHA1_CTX &ctx) {
    char ac[41];
    for (int i = 0; i < 5; ++i) std::snprintf(ac + 8 * i, 9, "%08x", ctx.H[i]);
    return ac;
}

// Digest of a message fed in pieces of the given sizes (cycled); nullopt-like "" on corruption.
std::string sSha1(const U8 *p, size_t n, const std::vector<size_t> &pieces = {}) {
    SHA1_CTX ctx;
    U_SHA1_vReset(&ctx);
    size_t i = 0, k = 0;
    while (i < n) {
        const size_t m = pieces.empty() ? n - i : std::min(n - i, pieces[k++ % pieces.size()]);
        U_SHA1_vInput(&ctx, p + i, static_cast<U32>(m));
        i += m;
    }
    if (U_SHA1_bFinal(&ctx)) return "corrupted";
    return sDigest(ctx);
}

std::string sSha1(const std::string &s) { return sSha1(reinterpret_cast<const U8 *>(s.data()), s.size()); }

std::vector<U8> vecRandom(size_t nSize, unsigned uSeed) {
    std::mt19937 gen(uSeed);
    std::vector<U8> v(nSize);
    for (U8 &b : v) b = static_cast<U8>(gen());
    return v;
}

}  // namespace

TEST(Sha1, FipsTestVectors) {
    EXPECT_EQ(sSha1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(sSha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    EXPECT_EQ(sSha1(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    const std::vector<U8> million(1000000, 'a');
    EXPECT_EQ(sSha1(million.data(), million.size(), {1000}), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

// Every message length 0..200 (all padding cases: the extra block at 56..63 bytes mod 64),
// fed at once and in uneven pieces, against Python's hashlib.
TEST(Sha1, MatchesPythonHashlibForEveryLengthAroundTheBlocks) {
    const std::vector<U8> data = vecRandom(200, 1);
    const std::string sOut = sRunOnData(sTool("python3"),
                                        " -c 'import sys, hashlib\n"
                                        "d = open(sys.argv[1], \"rb\").read()\n"
                                        "for n in range(201): print(hashlib.sha1(d[:n]).hexdigest())\n'",
                                        data);
    if (sOut.empty()) GTEST_SKIP() << "python3 not available";
    std::istringstream in(sOut);
    for (size_t n = 0; n <= 200; ++n) {
        std::string sExpected;
        ASSERT_TRUE(in >> sExpected);
        EXPECT_EQ(sSha1(data.data(), n), sExpected) << n;
        EXPECT_EQ(sSha1(data.data(), n, {1, 63, 7, 64, 2}), sExpected) << n;
    }
}

TEST(Sha1, MatchesSha1sumOnALargeBuffer) {
    const std::vector<U8> data = vecRandom(3 * 1024 * 1024 + 17, 2);
    const std::string sOut = sRunOnData(sTool("sha1sum"), "", data);
    if (sOut.empty()) GTEST_SKIP() << "sha1sum not available";
    EXPECT_EQ(sSha1(data.data(), data.size(), {4093}), sOut.substr(0, 40));
}

TEST(Sha1, FinishedContextKeepsItsDigest) {
    SHA1_CTX ctx;
    U_SHA1_vReset(&ctx);
    U_SHA1_vInput(&ctx, reinterpret_cast<const U8 *>("abc"), 3);
    ASSERT_FALSE(U_SHA1_bFinal(&ctx));
    EXPECT_TRUE(ctx.bComputed);
    const std::string sFirst = sDigest(ctx);
    EXPECT_FALSE(U_SHA1_bFinal(&ctx));  // again: same result, H untouched
    EXPECT_EQ(sDigest(ctx), sFirst);

    // Input after the end is refused and marks the context corrupted.
    U_SHA1_vInput(&ctx, reinterpret_cast<const U8 *>("d"), 1);
    EXPECT_TRUE(ctx.bCorrupted);
    EXPECT_TRUE(U_SHA1_bFinal(&ctx));
    EXPECT_EQ(sDigest(ctx), sFirst);

    // A reset makes it usable again.
    U_SHA1_vReset(&ctx);
    EXPECT_FALSE(ctx.bCorrupted);
    EXPECT_FALSE(ctx.bComputed);
    EXPECT_FALSE(U_SHA1_bFinal(&ctx));
    EXPECT_EQ(sDigest(ctx), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

// The bit length may not reach 2^64: input that would get there is refused as a whole.
TEST(Sha1, MessageOf2To64BitsIsCorrupted) {
    SHA1_CTX ctx;
    U_SHA1_vReset(&ctx);
    ctx.u32LengthHigh = 0xFFFFFFFFu;
    ctx.u32LengthLow = 0xFFFFFFF0u;  // two bytes short of 2^64 bits
    const U8 ab[2] = {'x', 'y'};
    U_SHA1_vInput(&ctx, ab, 1);
    EXPECT_FALSE(ctx.bCorrupted);
    EXPECT_EQ(ctx.u32LengthLow, 0xFFFFFFF8u);
    EXPECT_EQ(ctx.nIndex, 1);
    U_SHA1_vInput(&ctx, ab, 1);  // 2^64 bits
    EXPECT_TRUE(ctx.bCorrupted);
    EXPECT_EQ(ctx.nIndex, 1);  // nothing of it taken
    EXPECT_EQ(ctx.u32LengthLow, 0xFFFFFFF8u);
    EXPECT_TRUE(U_SHA1_bFinal(&ctx));
}
