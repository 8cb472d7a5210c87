// Number of transmit cycles of a beam for a depth and transducer.
#pragma once
#include "common/pelmor_types.h"
#include "core/h_recselect.h"

#include <array>

struct DEPTHCYCLES {
    U32 u32Depth;     // whole metres; equal to the row index
    U32 u32TxCycles;
};

extern const std::array<DEPTHCYCLES, 153> gDepthCycles200kHzMapping;   // 200 kHz, 0 to 152 m
extern const std::array<DEPTHCYCLES, 47> gDepthCycles455kHzDownBeamMapping;  // 455 kHz down, 0 to 46 m
extern const std::array<DEPTHCYCLES, 17> gDepthCycles455kHzPQMapping;  // imaging down, 0 to 16 m

// Beams 0 to 3; fDepth in metres; fSpeedMph is not used. A beam above 3 is fatal (reset).
U8 S_TXCYCLES_u8CalculateTxCycles(BEAM Beam, float fDepth, float fSpeedMph, U8 u8TransducerId);
