// Depth to ping: the depth that drives power and cycles of the next request and the depth each
// beam listens to, from the last bottom, the displayed range and the maximum-depth setting, with
// a widening search while the bottom is lost.
#pragma once
#include "common/pelmor_types.h"
#include "core/u_convert.h"

#include <atomic>

constexpr float DEPTH_TO_PING_MINIMUM_METRES = 2.1336f;  // 7 ft

// The ping task's copies of the maximum depth to ping ("SSMD", metres, 0 automatic) and of the
// depth units ("SUDP", a UNIT_TYPE), kept by its settings code and read here by every caller.
extern std::atomic<float> s_db_MaximumDepthToPing;
extern std::atomic<U32> s_unitsDepth;

// Returns the depth to ping and stores the depth to listen (both metres, at least 7 ft except the
// listening depth of the deep-water search). Called by the ping task and the network sonar tasks:
// the search state is kept whole under the module's own lock.
float fLocalFindDepthToPing(float *pfDepthToListen);

// Whether a lower-range setting (metres) means "automatic" in the given depth units.
BOOLEAN T_N_PING_bAutoDepthRange(float fLowerRangeMetres, UNIT_TYPE eUnits);
