// CRC-16 (augmented, polynomial 0x1021) and the word-wise CRC-32 (polynomial 0x04C11DB7, most
// significant byte first): published check values, and Python's binascii / zlib on random data.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/u_crc16.h"
#include "core/u_crcst.h"

namespace {

const U8 kCheck[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};

// The system's Python (quicker to start than a wrapper found first on the PATH), else the PATH's.
std::string sPythonPath() {
    if (access("/usr/bin/python3", X_OK) == 0) return "/usr/bin/python3";
    return std::system("command -v python3 >/dev/null 2>&1") == 0 ? "python3" : "";
}

// Runs a Python script on a file holding the data and returns what it prints; empty when
// python3 is missing or fails.
std::string sPython(const char *pcScript, const std::vector<U8> &data) {
    const std::string sInterpreter = sPythonPath();
    if (sInterpreter.empty()) return {};
    char acPath[] = "/tmp/pelmor-crc-XXXXXX";
    const int fd = mkstemp(acPath);
    if (fd < 0) return {};
    const bool bWritten = data.empty() || write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
    close(fd);
    std::string sOut;
    if (bWritten) {
        const std::string sCmd = sInterpreter + " -c '" + pcScript + "' " + acPath;
        if (FILE *f = popen(sCmd.c_str(), "r")) {
            char acBuf[4096];
            size_t n;
            while ((n = fread(acBuf, 1, sizeof(acBuf), f)) > 0) sOut.append(acBuf, n);
            if (pclose(f) != 0) sOut.clear();
        }
    }
    unlink(acPath);
    return sOut;
}

// Random buffers of the given lengths, one after another in one byte vector.
std::vector<U8> vecRandom(size_t nSize, unsigned uSeed) {
    std::mt19937 gen(uSeed);
    std::vector<U8> v(nSize);
    for (U8 &b : v) b = static_cast<U8>(gen());
    return v;
}

U16 u16Augmented(const U8 *p, size_t n) {
    U16 crc = 0;
    for (size_t i = 0; i < n; ++i) crc = U_CRC16_u16CrcByte(p[i], crc);
    crc = U_CRC16_u16CrcByte(0, crc);
    return U_CRC16_u16CrcByte(0, crc);
}

}  // namespace

// ---------------------------------------------------------------- CRC-16

// The table behind the step: feeding a zero byte into the register i << 8 yields entry i, which
// must be i << 8 shifted through eight steps of the polynomial.
TEST(Crc16, TableIsThePolynomialShiftedThroughEightSteps) {
    EXPECT_EQ(U_CRC16_u16CrcByte(0, 0x0100), 0x1021);
    for (U32 i = 0; i < 256; ++i) {
        U32 crc = i << 8;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) : (crc << 1);
        ASSERT_EQ(U_CRC16_u16CrcByte(0, static_cast<U16>(i << 8)), static_cast<U16>(crc)) << i;
    }
    // The byte enters at the low end.
    EXPECT_EQ(U_CRC16_u16CrcByte(0x5A, 0), 0x005A);
}

TEST(Crc16, CheckValueWithTwoZeroBytesIsXmodem) {
    EXPECT_EQ(u16Augmented(kCheck, sizeof(kCheck)), 0x31C3);

    U16 crc = 0xFFFF;
    U_CRC16_vCrc16(&crc, kCheck, sizeof(kCheck), TRUE);  // the flag clears the register first
    const U8 zeros[2] = {0, 0};
    U_CRC16_vCrc16(&crc, zeros, 2, FALSE);
    EXPECT_EQ(crc, 0x31C3);

    U_CRC16_vCrc16(&crc, nullptr, 0, FALSE);  // nothing fed, nothing read
    EXPECT_EQ(crc, 0x31C3);
}

// Fed in pieces or at once, the register is the same; the augmented register equals Python's
// binascii.crc_hqx (CRC-16/XMODEM) for random messages of many lengths.
TEST(Crc16, MatchesPythonCrcHqxOnRandomData) {
    const std::vector<U8> data = vecRandom(3000, 16);
    const std::vector<size_t> lengths = {0, 1, 2, 3, 7, 64, 255, 256, 1000, 3000};
    std::string sOut = sPython(
        "import sys, binascii\n"
        "d = open(sys.argv[1], \"rb\").read()\n"
        "for n in (0, 1, 2, 3, 7, 64, 255, 256, 1000, 3000): print(binascii.crc_hqx(d[:n], 0))\n",
        data);
    if (sOut.empty()) GTEST_SKIP() << "python3 not available";
    std::istringstream in(sOut);
    for (size_t n : lengths) {
        unsigned uExpected = 0;
        ASSERT_TRUE(in >> uExpected);
        EXPECT_EQ(u16Augmented(data.data(), n), uExpected) << n;

        U16 whole = 0x1234, pieces = 0x1234;
        U_CRC16_vCrc16(&whole, data.data(), static_cast<U16>(n), FALSE);
        for (size_t i = 0; i < n;) {
            const size_t k = std::min<size_t>(n - i, 1 + i % 5);
            U_CRC16_vCrc16(&pieces, data.data() + i, static_cast<U16>(k), FALSE);
            i += k;
        }
        EXPECT_EQ(pieces, whole) << n;
    }
}

TEST(Crc16, HighLowFeedsTheHighByteFirst) {
    const U16 u16Value = 0x1234;
    U16 crc = 0xBEEF;
    U_CRC16_vCrcU16HighLow(&crc, &u16Value, TRUE);
    EXPECT_EQ(crc, 0x1234);

    // Loading equals feeding the two bytes into a cleared register.
    EXPECT_EQ(U_CRC16_u16CrcByte(0x34, U_CRC16_u16CrcByte(0x12, 0)), 0x1234);

    for (U16 u16Start : {U16{0}, U16{0x1D0F}, U16{0xFFFF}}) {
        U16 a = u16Start;
        U_CRC16_vCrcU16HighLow(&a, &u16Value, FALSE);
        EXPECT_EQ(a, U_CRC16_u16CrcByte(0x34, U_CRC16_u16CrcByte(0x12, u16Start))) << u16Start;
    }
}

// ---------------------------------------------------------------- CRC-32 over words

namespace {

// Words whose most-significant-first bytes are the given bytes (length a multiple of 4).
std::vector<U32> vecWords(const U8 *p, size_t n) {
    std::vector<U32> w(n / 4);
    for (size_t i = 0; i < w.size(); ++i)
        w[i] = (U32{p[4 * i]} << 24) | (U32{p[4 * i + 1]} << 16) | (U32{p[4 * i + 2]} << 8) | p[4 * i + 3];
    return w;
}

}  // namespace

// Against the bit-at-a-time form of the same CRC, from any starting register: each byte is
// XORed into the top of the register, then eight shifts through the polynomial.
TEST(Crc32Words, MatchesBitwiseFormFromAnyStart) {
    std::mt19937 gen(7);
    for (int nCase = 0; nCase < 200; ++nCase) {
        const U32 u32Start = nCase == 0 ? 0 : static_cast<U32>(gen());
        const U32 u32Word = nCase == 0 ? 1u : static_cast<U32>(gen());
        U32 expect = u32Start;
        for (int shift = 24; shift >= 0; shift -= 8) {
            expect ^= ((u32Word >> shift) & 0xFF) << 24;
            for (int bit = 0; bit < 8; ++bit)
                expect = (expect & 0x80000000u) ? ((expect << 1) ^ 0x04C11DB7u) : (expect << 1);
        }
        ASSERT_EQ(U_CRCST_u32Calc(u32Start, &u32Word, 1), expect) << nCase;
    }
    // Three zero bytes leave a cleared register clear, so the word 1 shows table entry 1.
    const U32 u32One = 1;
    EXPECT_EQ(U_CRCST_u32Calc(0, &u32One, 1), 0x04C11DB7u);
}

// Python's zlib computes the reflected CRC-32; with every byte and the result bit-reversed and
// the final XOR undone it gives CRC-32/MPEG-2. That reference must first reproduce the
// published check value of "123456789" (0x0376E6E7); then the word CRC over random words must
// equal it for the same bytes written most significant first.
TEST(Crc32Words, MatchesMpeg2ReferenceFromPythonZlib) {
    const std::vector<U8> data = vecRandom(4096, 32);
    std::string sOut = sPython(
        "import sys, zlib\n"
        "r8 = lambda b: int(format(b, \"08b\")[::-1], 2)\n"
        "r32 = lambda v: int(format(v, \"032b\")[::-1], 2)\n"
        "mpeg2 = lambda m: r32(zlib.crc32(bytes(r8(b) for b in m))) ^ 0xFFFFFFFF\n"
        "print(mpeg2(b\"123456789\"))\n"
        "d = open(sys.argv[1], \"rb\").read()\n"
        "for n in (0, 4, 8, 12, 60, 256, 1024, 4096): print(mpeg2(d[:n]))\n",
        data);
    if (sOut.empty()) GTEST_SKIP() << "python3 not available";
    std::istringstream in(sOut);
    unsigned long ulCheck = 0;
    ASSERT_TRUE(in >> ulCheck);
    ASSERT_EQ(ulCheck, 0x0376E6E7u) << "the reference itself is wrong";

    for (size_t n : {0, 4, 8, 12, 60, 256, 1024, 4096}) {
        unsigned long ulExpected = 0;
        ASSERT_TRUE(in >> ulExpected);
        const std::vector<U32> words = vecWords(data.data(), n);
        EXPECT_EQ(U_CRCST_u32Calc(0xFFFFFFFFu, words.data(), static_cast<int>(words.size())), ulExpected) << n;
        // Continuing over two halves gives the same.
        const int nHalf = static_cast<int>(words.size() / 2);
        const U32 u32First = U_CRCST_u32Calc(0xFFFFFFFFu, words.data(), nHalf);
        EXPECT_EQ(U_CRCST_u32Calc(u32First, words.data() + nHalf, static_cast<int>(words.size()) - nHalf), ulExpected)
            << n;
    }
}

TEST(Crc32Words, NoWordsLeaveTheRegister) {
    const U32 word = 0xDEADBEEF;
    EXPECT_EQ(U_CRCST_u32Calc(0x12345678u, &word, 0), 0x12345678u);
    EXPECT_EQ(U_CRCST_u32Calc(0x12345678u, &word, -3), 0x12345678u);
}
