// Taking a coprocessor receive block apart.
#pragma once

#include "common/pelmor_types.h"
#include "sonar/s_coproc.h"

// Decodes the sequence echoed at offset 4 of a receive block into *pSequence and points
// *ppu8Samples at offset 35, the first interleaved sample. Never fails.
BOOLEAN S_DEMULTIPLEX_bExtractTxSequence(const U8 *pu8Block, TX_SEQUENCE *pSequence,
                                         const U8 **ppu8Samples);

// De-interleaves one channel (0..2): noise[i] = start[channel + 3i] for i < N, then
// samples[i] = start[channel + 3N + 3i] for i < S. Either destination may be null and its part
// is skipped. The caller clamps N and S to what its buffers and the block hold.
void S_DEMULTIPLEX_vGetExtractRxData(const U8 *pu8Start, U8 u8Channel, U32 u32NoiseSamples,
                                     U32 u32Samples, U8 *pu8Noise, U8 *pu8Samples);
