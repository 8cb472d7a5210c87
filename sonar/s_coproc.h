// The sonar coprocessor exchange: the receive-block layout and the small helpers on transmit
// sequences that the ping routines share.
//
// The request and sequence structs and their wire codec live with the builders
// (sonar/s_txseq.h). A receive block, read into the shared transfer buffer of core/h_coproc:
//   0    4 bytes          header, not interpreted
//   4    31 bytes         the TX_SEQUENCE the coprocessor executed for this block
//   35   3 x (N + S)      interleaved samples, channel 0, 1, 2 per time step: N noise steps
//                         (u16NoiseSamples) then S echo steps (u16Samples)
//   ...  6 bytes          converter readings (consumed by the transfer layer)
// With N = 50 and S = 55000 the block is exactly 165191 bytes, the buffer's size.
#pragma once

#include "common/pelmor_types.h"
#include "core/h_coproc.h"
#include "sonar/s_txseq.h"

constexpr U32 RX_BLOCK_SEQUENCE_OFFSET = 4;
constexpr U32 RX_BLOCK_SAMPLES_OFFSET = 35;
constexpr U32 RX_CHANNELS = 3;
constexpr U32 TX_SEQUENCE_SAMPLES_OFFSET = 23;    // u16Samples within a sequence image
constexpr U32 RX_BLOCK_SIZE = H_COPROC_BUFFER_SIZE;
constexpr U32 TX_REQUEST_SIZE = H_COPROC_REQUEST_SIZE;
static_assert(RX_BLOCK_SAMPLES_OFFSET + RX_CHANNELS * (50 + 55000) + H_COPROC_TRAILER_SIZE == RX_BLOCK_SIZE);
static_assert(TX_REQUEST_SIZE == MULTI_TX_BYTES);

// Fills one pulse (frequency in kHz).
void vSetTxPulse(TX_PULSE *pPulse, U16 u16FrequencyKHz, U8 u8Cycles, TXMODE eMode, U8 u8Output,
                 BOOLEAN bDutyCycle);

// The receiver tuning byte from the three receivers' RXFREQ codes: first receiver 50 kHz gives
// 3 and 83 kHz gives 1 in bits 0-1, second receiver 200 kHz sets bit 3, third receiver 455 kHz
// sets bit 2.
U8 S_COPROC_u8SetRxFrequencies(RXFREQ eThird, RXFREQ eSecond, RXFREQ eFirst);

// Copies a sequence unless source and destination are the same. The byte order is handled by
// the wire codec, so nothing is swapped here.
void S_COPROC_vCopyAndConvertEndianTxSequence(const TX_SEQUENCE *pSource, TX_SEQUENCE *pDest);
