// Least stand-ins for services the ping task calls (see stubs/stub_04_ping_services.h).
#include "stubs/stub_04_ping_services.h"

#include <atomic>

#include "core/h_database.h"
#include "sonar/s_ping_pool.h"
#include "sonar/t_n_ping.h"

#include <cstring>

namespace {
std::atomic<BOOLEAN> s_bShortTransmitEnabled{FALSE};
}

BOOLEAN T_STARTUP_bIsSonarTransducerDetected(void) {
    S32 s32Value = 0;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchS32(FCID("ITXD"), &s32Value, &bValid, nullptr) || !bValid) return FALSE;
    return (s32Value != 0 && s32Value != -1) ? TRUE : FALSE;
}

float T_N_HISTORY_fGetLowerRangeForDisplay(void) {
    float fRange = 0.0f;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchFloat(FCID("YSLD"), &fRange, &bValid, nullptr) || !bValid) return 0.0f;
    return fRange;
}

void T_N_HISTORY_vEnableShortTransmit(BOOLEAN bEnable) { s_bShortTransmitEnabled.store(bEnable); }

void vPerformSideScanPing(void) { vPerformNullPing(); }
void vPerformPQPing(void) { vPerformNullPing(); }

float S_SYNTHSIM_fSynthesizeReturn(PING_DESCRIPTOR *pDescriptor) {
    if (pDescriptor != nullptr && pDescriptor->pu8RawSonarData != nullptr)
        std::memset(pDescriptor->pu8RawSonarData, 0, pDescriptor->u32NumberOfSamples);
    return 0.0f;
}

BOOLEAN T_MMC_bOpenPlaybackFile(BOOLEAN, U32) { return FALSE; }

void T_MMC_vCleanupDatabaseAfterPlayback(void) {
    for (FOURCHARID id : {FCID("ILAT"), FCID("ILON"), FCID("ILTD"), FCID("ILND"), FCID("IHDG"), FCID("IDTM"),
                          FCID("ISOG"), FCID("ISPD")})
        H_DATABASE_vDeleteEntry(id);
}
