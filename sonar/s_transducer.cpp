// The transducer table.
#include "sonar/s_transducer.h"

#include "LSVC/l_log.h"
#include "core/h_database.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

#define XDCR_NAME(ident, text) \
    constexpr ARRAY_OF_STRING_PTRS ident = {text};

XDCR_NAME(kUnknown, "Unknown")
XDCR_NAME(kDualBeam, "Dual Beam")
XDCR_NAME(kQuadBeam, "Quad Beam")
XDCR_NAME(kBroadwing, "Broadwing")
XDCR_NAME(kDual50200, "Dual 50/200")
XDCR_NAME(kSidescan, "Sidescan")
XDCR_NAME(k3D, "3D")
XDCR_NAME(kSingleBeam, "Single Beam")
XDCR_NAME(kDual50200D, "Dual 50/200D")
XDCR_NAME(kCompactSidescan, "Compact Sidescan")
XDCR_NAME(kHiDefSidescan, "Hi-Def Sidescan")
XDCR_NAME(kTrollecho2, "Trollecho 2")
XDCR_NAME(kPQ200455, "PQ 200/455")
XDCR_NAME(kSweep360, "360 Sweep")
XDCR_NAME(kPQ20083, "PQ 200/83")
XDCR_NAME(kPQ20050, "PQ 200/50")
#undef XDCR_NAME

constexpr std::array<TRANSDUCER_SPECIFICS, NUMBER_OF_TRANSDUCERS> s_sTransducerSpecifics = {{
    {0, "", kUnknown, 0x0, 0x0},
    {1, "200/83", kDualBeam, 0x3, 0x1},
    {2, "200/83 455", kQuadBeam, 0x103, 0x7},
    {3, "200/83 455", kBroadwing, 0x203, 0x5},
    {4, "200/50", kDual50200, 0x5, 0x1},
    {5, "200/50 262/455", kSidescan, 0x1405, 0x5},
    {6, "83 455", k3D, 0x10002, 0x0},
    {7, "200", kSingleBeam, 0x1, 0x1},
    {8, "200/50", kDual50200D, 0x5, 0x1},
    {9, "200/83 455", kCompactSidescan, 0x403, 0x5},
    {10, "200/83 455/800", kHiDefSidescan, 0xC03, 0x5},
    {11, "200/83", kTrollecho2, 0x3, 0x1},
    {12, "200/83", kUnknown, 0x3, 0x1},
    {13, "200/83", kUnknown, 0x3, 0x1},
    {14, "200/50", kUnknown, 0x5, 0x1},
    {15, "455/200 800/455", kPQ200455, 0x300009, 0x3},
    {16, "455", kSweep360, 0x1000400, 0xC},
    {17, "83/200 800/455", kPQ20083, 0x300003, 0x3},
    {18, "50/200 800/455", kPQ20050, 0x300005, 0x3},
}};

static_assert([] {
    for (U32 i = 0; i < NUMBER_OF_TRANSDUCERS; ++i)
        if (s_sTransducerSpecifics[i].u8TransducerID != i) return false;
    return true;
}());

std::array<std::atomic<U8>, 2> s_u8CurrentSelectedTransducer{};
std::atomic<float> s_fMaximumDepthRangeMetres{200.0f};

// Ids outside the table read as a transducer with no beams and no sources.
U32 u32Beams(U8 u8Id) { return u8Id < NUMBER_OF_TRANSDUCERS ? s_sTransducerSpecifics[u8Id].u32BeamsSupported : 0; }

BOOLEAN bFetchSelected(U32 *pu32Id) { return H_DATABASE_bFetchU32(FCID("SSTS"), pu32Id, nullptr, nullptr); }

U32 u32SourceBit(U32 u32Source) { return u32Source <= SONAR_SOURCE_360 ? (1u << u32Source) : 0u; }

}  // namespace

U32 S_TRANSDUCER_u32GetBeamsForTransducer(U8 u8Id) { return u32Beams(u8Id); }

U32 S_TRANSDUCER_u32GetBeamsForTransducerAndSource(U8 u8Id, U32 u32Source) {
    const U32 b = u32Beams(u8Id);
    switch (u32Source) {
        case SONAR_SOURCE_2D:
            return b & 0xF;
        case SONAR_SOURCE_PQ:
            return u8Id == 2 ? (b & 0x100) : (b & 0x300000);
        case SONAR_SOURCE_FQ:
            return u8Id == 2 ? (b & 0x100) : (b & 0x1C00);
        case SONAR_SOURCE_360:
            return b & 0x1000000;
        default:
            return b;
    }
}

U32 S_TRANSDUCER_u32GetBeamsSupportedByModel(void) { return XDCR_MODEL_BEAMS; }

U32 S_TRANSDUCER_u32GetBeamsToDisplay(U8 u8Id) { return u32Beams(u8Id) & XDCR_MODEL_BEAMS; }

U32 S_TRANSDUCER_u32GetSonarSources(U8 u8Id) {
    return u8Id < NUMBER_OF_TRANSDUCERS ? s_sTransducerSpecifics[u8Id].u32SonarSources : 0;
}

const char *const *S_TRANSDUCER_pasGetTransducerName(U8 u8Id) {
    return u8Id < NUMBER_OF_TRANSDUCERS ? s_sTransducerSpecifics[u8Id].pString : kUnknown;
}

const char *S_TRANSDUCER_pbyteGetFrequencyString(U8 u8Id, U32 u32Source) {
    // One buffer per thread: the network source lists of several tasks may ask at once.
    thread_local char acText[16];
    if (u32Source > SONAR_SOURCE_360) return "NONE";
    if (u32Source == SONAR_SOURCE_360) return "455";
    const U32 b = S_TRANSDUCER_u32GetBeamsForTransducerAndSource(u8Id, u32Source) & XDCR_MODEL_BEAMS;
    const char *pFirst = "";
    const char *pSecond = "";
    int m = 0;
    BOOLEAN bBoth = FALSE;
    if (u32Source == SONAR_SOURCE_2D) {
        if (b & 0x1) pFirst = "200", m = 1;
        if (b & 0x2) pSecond = "83", m = 2;
        if (b & 0x4) pSecond = "50", m = 2;
        if (b & 0x8) pSecond = "455", bBoth = TRUE;
    } else {
        if (b & 0x200700) pFirst = "455", m = 1;
        if (b & 0x1000) pSecond = "262", m = 2;
        if (b & 0x100800) pSecond = "800", bBoth = TRUE;
    }
    if (!bBoth && m == 1) {
        std::snprintf(acText, sizeof acText, "%s", pFirst);
    } else {
        std::snprintf(acText, sizeof acText, "%s/%s", pFirst, pSecond);
    }
    return acText;
}

U8 S_TRANSDUCER_u8GetTransducerByCapability(U32 u32Beams) {
    for (U8 i = 1; i < NUMBER_OF_TRANSDUCERS; ++i)
        if (s_sTransducerSpecifics[i].u32BeamsSupported == u32Beams) return i;
    return 0;
}

BOOLEAN S_TRANSDUCER_bIsSupportedTransducer(U8 u8Id) {
    const BOOLEAN b = u8Id == 0 || u8Id == 1 || u8Id == 2 || u8Id == 4 || u8Id == 15 || u8Id == 17 || u8Id == 18;
    log_me(b ? "transducer %d is supported\n" : "transducer %d is not supported\n", u8Id);
    return b;
}

U32 S_TRANSDUCER_u32GetElementBit(U32 u32Mask, U32 u32Source) {
    const U32 u32Bit = u32SourceBit(u32Source);
    return u32Bit ? (u32Mask & u32Bit) : u32Mask;
}

void S_TRANSDUCER_vSetElementBit(U32 *pu32Mask, U32 u32Source) { *pu32Mask |= u32SourceBit(u32Source); }

void S_TRANSDUCER_vUnsetElementBit(U32 *pu32Mask, U32 u32Source) { *pu32Mask &= ~u32SourceBit(u32Source); }

BOOLEAN S_TRANSDUCER_bIsPlumbsight(void) {
    U32 u32Id = 0;
    if (!bFetchSelected(&u32Id)) return FALSE;
    return u32Id == 15 || u32Id == 17 || u32Id == 18;
}

BOOLEAN S_TRANSDUCER_bIsFlanksight(void) {
    U32 u32Id = 0;
    if (!bFetchSelected(&u32Id)) return FALSE;
    return u32Id == 5 || u32Id == 9 || u32Id == 10 || u32Id == 16;
}

BOOLEAN S_TRANSDUCER_bIsDefaultTransducer(void) {
    U32 u32Id = 0;
    if (!bFetchSelected(&u32Id)) return TRUE;
    U32 u32Default = 15;
    if (!H_DATABASE_bFetchU32(FCID("SSTD"), &u32Default, nullptr, nullptr)) u32Default = 15;
    return u32Id == u32Default;
}

U32 S_TRANSDUCER_u32LFBeamFrequencyHertz(void) {
    U32 u32KHz = 0;
    H_DATABASE_bFetchU32(FCID("CSFL"), &u32KHz, nullptr, nullptr);
    return u32KHz * 1000;
}

U8 S_TRANSDUCER_u8CurrentTransducer(U8 u8Slot) { return u8Slot < 2 ? s_u8CurrentSelectedTransducer[u8Slot].load() : 0; }

float S_TRANSDUCER_fMaximumDepthRangeMetres(void) { return s_fMaximumDepthRangeMetres.load(); }

void S_TRANSDUCER_vSetCurrentTransducer(U8 u8Slot, U8 u8Id) {
    if (u8Slot < 2) s_u8CurrentSelectedTransducer[u8Slot].store(u8Id);
}

void S_TRANSDUCER_vSetMaximumDepthRangeMetres(float fMetres) { s_fMaximumDepthRangeMetres.store(fMetres); }
