// Number of transmit cycles of a beam for a depth and transducer.
#include "sonar/s_txcycles.h"

#include "core/error.h"
#include "core/h_database.h"
#include "core/u_reset.h"
#include "sonar/s_transducer.h"

#include <array>
#include <cmath>

namespace {

// The tables grow by runs of depth; each run gives its first depth and its cycles.
struct RUN {
    U32 u32From;
    U32 u32Cycles;
};

template <size_t N, size_t R>
constexpr std::array<DEPTHCYCLES, N> aTableFromRuns(const RUN (&runs)[R]) {
    std::array<DEPTHCYCLES, N> a{};
    size_t r = 0;
    for (size_t i = 0; i < N; ++i) {
        while (r + 1 < R && runs[r + 1].u32From <= i) ++r;
        a[i] = DEPTHCYCLES{static_cast<U32>(i), runs[r].u32Cycles};
    }
    return a;
}

constexpr RUN k200Runs[] = {
    {0, 2},   {5, 3},   {7, 4},   {9, 5},   {11, 6},  {13, 7},  {15, 8},  {22, 9},  {31, 10}, {34, 11},
    {37, 12}, {40, 13}, {43, 14}, {46, 15}, {49, 16}, {52, 17}, {55, 18}, {58, 19}, {61, 20}, {64, 21},
    {67, 22}, {70, 23}, {74, 24}, {77, 25}, {80, 26}, {83, 27}, {86, 28}, {89, 29}, {92, 30}, {94, 31},
    {96, 32}, {98, 33}, {100, 34}, {102, 35}, {104, 36}, {106, 37}, {108, 38}, {110, 39}, {112, 40},
    {114, 41}, {116, 42}, {118, 43}, {120, 44}, {122, 45}, {124, 46}, {126, 47}, {128, 48}, {130, 49},
    {132, 50}, {134, 51}, {136, 52}, {138, 53}, {140, 54}, {142, 55}, {144, 56}, {146, 57}, {148, 58},
    {150, 59}, {152, 60}};

constexpr RUN k455DownRuns[] = {
    {0, 5},   {6, 6},   {7, 7},   {8, 8},   {9, 9},   {10, 10}, {11, 11}, {12, 12}, {13, 13}, {14, 14},
    {15, 15}, {16, 16}, {17, 17}, {18, 18}, {24, 19}, {25, 20}, {26, 21}, {27, 22}, {28, 23}, {29, 24},
    {30, 25}, {32, 26}, {33, 27}, {34, 28}, {35, 29}, {36, 30}, {37, 31}, {38, 32}, {39, 33}, {40, 34},
    {41, 35}, {42, 36}, {43, 37}, {44, 38}, {45, 39}, {46, 40}};

constexpr RUN kPQRuns[] = {{0, 5},   {4, 6},   {5, 7},   {6, 8},   {7, 9},   {8, 10}, {9, 11},
                           {10, 12}, {11, 13}, {12, 14}, {13, 15}, {14, 16}, {15, 17}, {16, 18}};

constexpr auto k200 = aTableFromRuns<153>(k200Runs);
constexpr auto k455Down = aTableFromRuns<47>(k455DownRuns);
constexpr auto kPQ = aTableFromRuns<17>(kPQRuns);

static_assert(k200[100].u32TxCycles == 34 && k200[152].u32TxCycles == 60 && k200[69].u32TxCycles == 22);
static_assert(k455Down[46].u32TxCycles == 40 && k455Down[31].u32TxCycles == 25);
static_assert(kPQ[16].u32TxCycles == 18 && kPQ[3].u32TxCycles == 5);

U32 u32Min(U32 a, U32 b) { return a < b ? a : b; }

U8 u8LowFrequencyCycles(float d) {
    if (S_TRANSDUCER_u32LFBeamFrequencyHertz() >= 83000) {
        if (d <= 60.0f) return 8;
        const float c = (d - 60.0f) * 0.08571429f + 8.0f;
        return c >= 20.0f ? 20 : static_cast<U8>(c);
    }
    if (d <= 15.0f) return 2;
    if (d <= 25.0f) return 3;
    if (d <= 35.0f) return 4;
    if (d <= 45.0f) return 5;
    if (d <= 55.0f) return 6;
    if (d <= 60.0f) return 7;
    const float c = (d - 60.0f) * 0.09772727f + 7.0f;
    return c >= 50.0f ? 50 : static_cast<U8>(c);
}

// Row of a table for a depth; depths are truncated toward zero (a negative depth reads row 0).
U32 u32Row(float d) { return !(d > 0.0f) ? 0u : static_cast<U32>(d); }

U8 u8200kHzCycles(float d, U8 u8Transducer) {
    const bool bPQ = u8Transducer == 15 || u8Transducer == 17 || u8Transducer == 18;
    const U32 u32Cap = bPQ ? 30 : 50;
    U32 c = d < 153.0f ? u32Min(gDepthCycles200kHzMapping[u32Row(d)].u32TxCycles, u32Cap) : u32Cap;
    if (u8Transducer == 11) c += 5;
    return static_cast<U8>(c);
}

U8 u8ImagingCycles(BEAM Beam, float d, U8 u8Transducer) {
    switch (u8Transducer) {
        case 2:
        case 3:
            return 40;
        case 10:
        case 16: {
            U32 u32Selected = 0;
            BOOLEAN bValid = FALSE;
            if (H_DATABASE_bFetchU32(FCID("SSSF"), &u32Selected, &bValid, nullptr) && bValid &&
                u32Selected == FCID("SSF5"))
                return 17;
            return 7;
        }
        case 15:
        case 17:
        case 18:
            if (Beam == 3)
                return static_cast<U8>(d <= 16.0f ? u32Min(gDepthCycles455kHzPQMapping[u32Row(d)].u32TxCycles, 18)
                                                  : 18);
            return static_cast<U8>(d <= 46.0f
                                       ? u32Min(gDepthCycles455kHzDownBeamMapping[u32Row(d)].u32TxCycles, 40)
                                       : 40);
        default:
            return 7;
    }
}

}  // namespace

const std::array<DEPTHCYCLES, 153> gDepthCycles200kHzMapping = k200;
const std::array<DEPTHCYCLES, 47> gDepthCycles455kHzDownBeamMapping = k455Down;
const std::array<DEPTHCYCLES, 17> gDepthCycles455kHzPQMapping = kPQ;

U8 S_TXCYCLES_u8CalculateTxCycles(BEAM Beam, float fDepth, float, U8 u8TransducerId) {
    if (std::isnan(fDepth)) fDepth = 0.0f;
    switch (Beam) {
        case 0:
            return u8LowFrequencyCycles(fDepth);
        case 1:
            return u8200kHzCycles(fDepth, u8TransducerId);
        case 2:
        case 3:
            return u8ImagingCycles(Beam, fDepth, u8TransducerId);
        default:
            ERROR_error("./Working/SOURCE/s_txcycles", __LINE__, "Invalid beam");
            U_RESET_vReset(FALSE, FALSE);
    }
}
