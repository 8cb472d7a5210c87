// Depth to ping.
#include "sonar/t_n_ping_depth.h"

#include "core/h_database.h"
#include "sonar/s_transducer.h"
#include "sonar/u_ping.h"

#include <array>
#include <cmath>
#include <mutex>

std::atomic<float> s_db_MaximumDepthToPing{0.0f};
std::atomic<U32> s_unitsDepth{U_FEET};

namespace {

constexpr std::array<float, 16> fNewPingDepth = {1.294f, 1.345f, 1.385f, 1.228f, 1.263f, 1.338f,
                                                 1.322f, 1.279f, 1.326f, 1.307f, 1.221f, 1.245f,
                                                 1.398f, 1.251f, 1.273f, 1.306f};
constexpr LAYER_ID VIEW_51 = 51;

// The search state is shared by every caller (ping task and network sonar tasks); one caller at
// a time runs the whole step so the counters and the factor index stay consistent.
std::mutex s_DepthLock;
U32 u32InvalidDepthCnt = 0;
U16 s_u16DepthSearchThrottle = 0;
int iNewPingIndex = 0;

// TRUE when a setting converted to the units means "automatic"; FALSE in a unit without rule.
BOOLEAN bBelowAutomaticThreshold(float fMetres, UNIT_TYPE eUnits) {
    switch (eUnits) {
        case U_FEET:
            return dConvertFromInternal(fMetres, D_DEPTH, eUnits) < 2.0;
        case U_METRES:
        case U_FATHOMS:
            return dConvertFromInternal(fMetres, D_DEPTH, eUnits) < 1.0;
        default:
            return FALSE;
    }
}

}  // namespace

BOOLEAN T_N_PING_bAutoDepthRange(float fLowerRangeMetres, UNIT_TYPE eUnits) {
    return bBelowAutomaticThreshold(fLowerRangeMetres, eUnits);
}

float fLocalFindDepthToPing(float *pfDepthToListen) {
    std::lock_guard<std::mutex> lock(s_DepthLock);

    float d = 0.0f;
    BOOLEAN bValid = FALSE;
    float fBottom = 0.0f;
    if (H_DATABASE_bFetchFloat(FCID("IDEP"), &fBottom, &bValid, nullptr) && bValid && std::isfinite(fBottom)) {
        u32InvalidDepthCnt = 0;
        U_PING_vIncrementDepthKnownCnt(1);
        d = fBottom;
    } else {
        ++u32InvalidDepthCnt;
        if (u32InvalidDepthCnt > 3) U_PING_vSetDepthKnownCnt(0);
    }
    U_PING_vSetCurrentDepth(d);

    const U32 u32Known = U_PING_u32GetDepthKnownCnt();
    if (u32Known > 4) U_PING_vSetDeepWaterMode(FALSE);
    const float fRange = S_TRANSDUCER_fMaximumDepthRangeMetres();
    if (u32Known <= 4 && U_PING_bGetDeepWaterMode()) {
        if (pfDepthToListen != nullptr) *pfDepthToListen = fRange;
        return fRange < DEPTH_TO_PING_MINIMUM_METRES ? DEPTH_TO_PING_MINIMUM_METRES : fRange;
    }

    float b = std::fmax(d, 10.0f);
    float fLower = 10.0f;
    float fShown = 0.0f;
    if (H_DATABASE_bFetchFloat(FCID("CSLD"), &fShown, nullptr, nullptr) && std::isfinite(fShown)) {
        fLower = fShown;
        b = std::fmax(b, fShown);
    }

    if (std::fabs(d) < 0.05f) {
        b = std::fmax(b, std::fmax(fLower, 60.0f) + 5.0f * static_cast<float>(s_u16DepthSearchThrottle));
        if (s_u16DepthSearchThrottle < 0xFFFF) ++s_u16DepthSearchThrottle;
    } else {
        s_u16DepthSearchThrottle = 0;
    }

    float f = fNewPingDepth[static_cast<size_t>(iNewPingIndex)];
    if (b < 60.0f) {
        const BEAM beam = U_PING_beamGetBeamSelected();
        f += (beam == 0 || beam == 4 || U_PING_layeridGetCurrentView() == VIEW_51) ? 1.55f : 1.0f;
    }
    float fListen = b * f;
    iNewPingIndex = (iNewPingIndex + 1) % static_cast<int>(fNewPingDepth.size());
    float fPing = b * 1.25f;

    const float fSetting = s_db_MaximumDepthToPing.load();
    const UNIT_TYPE eUnits = static_cast<UNIT_TYPE>(s_unitsDepth.load());
    const float fLimit = bBelowAutomaticThreshold(fSetting, eUnits) ? fRange : fSetting;

    fListen = std::fmax(std::fmin(fListen, fLimit), DEPTH_TO_PING_MINIMUM_METRES);
    fPing = std::fmax(std::fmin(fPing, fLimit), DEPTH_TO_PING_MINIMUM_METRES);
    if (pfDepthToListen != nullptr) *pfDepthToListen = fListen;
    return fPing;
}
