// SHA-1 (FIPS 180): the unique ids of tracks recorded for the trolling-motor autopilot. The
// context belongs to the caller; nothing is allocated or kept elsewhere.
//
//   SHA1_CTX ctx;  U_SHA1_vReset(&ctx);  U_SHA1_vInput(&ctx, data, n);  ...
//   if (!U_SHA1_bFinal(&ctx)) -> digest in ctx.H[0..4]
//
// The digest words are held in the processor's byte order; the published digest is the five
// words written most significant byte first.
#pragma once

#include "common/pelmor_types.h"

typedef struct _tag_SHA1_CTX {
    U32 H[5];            // chaining state; after U_SHA1_bFinal, the digest
    U32 u32LengthLow;    // message length in bits, low word
    U32 u32LengthHigh;   // and high word
    U8 au8Block[64];     // the block being filled
    int nIndex;          // bytes in au8Block
    BOOLEAN bComputed;   // U_SHA1_bFinal has run
    BOOLEAN bCorrupted;  // input after the end, or a message of 2^64 bits or more
} SHA1_CTX;

// The initial state: FIPS 180 chaining values, length 0, empty block, both flags FALSE.
void U_SHA1_vReset(SHA1_CTX *pContext);

// Feeds u32Length bytes; every full 64-byte block is compressed at once. Input (of at least one
// byte) into a finished or corrupted context sets bCorrupted and is ignored, and so is input
// that would make the message 2^64 bits or longer (nothing of it is taken).
void U_SHA1_vInput(SHA1_CTX *pContext, const U8 *pu8Data, U32 u32Length);

// Pads and compresses the last block, then returns bCorrupted (FALSE on success). A context that
// is already finished or corrupted is left as it is and returns bCorrupted at once.
BOOLEAN U_SHA1_bFinal(SHA1_CTX *pContext);
