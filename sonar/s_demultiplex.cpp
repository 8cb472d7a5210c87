// De-interleaving of coprocessor receive blocks.
#include "sonar/s_demultiplex.h"

BOOLEAN S_DEMULTIPLEX_bExtractTxSequence(const U8 *pu8Block, TX_SEQUENCE *pSequence,
                                         const U8 **ppu8Samples) {
    S_COPROC_vParseTxSequence(pu8Block + RX_BLOCK_SEQUENCE_OFFSET, pSequence);
    *ppu8Samples = pu8Block + RX_BLOCK_SAMPLES_OFFSET;
    return TRUE;
}

void S_DEMULTIPLEX_vGetExtractRxData(const U8 *pu8Start, U8 u8Channel, U32 u32NoiseSamples,
                                     U32 u32Samples, U8 *pu8Noise, U8 *pu8Samples) {
    const U8 *pu8Src = pu8Start + u8Channel;
    if (pu8Noise != nullptr) {
        for (U32 i = 0; i < u32NoiseSamples; i++) pu8Noise[i] = pu8Src[RX_CHANNELS * i];
    }
    if (pu8Samples != nullptr) {
        pu8Src += RX_CHANNELS * u32NoiseSamples;
        for (U32 i = 0; i < u32Samples; i++) pu8Samples[i] = pu8Src[RX_CHANNELS * i];
    }
}
