// Run-length codecs with an escape marker chosen per block (the least frequent value, the
// lowest on a tie): one over bytes, one over 4-bit nibbles. The nibble codec holds the colour
// and mask planes of the 16-colour run-length icons.
//
// Byte stream: byte 0 is the marker M; then a byte other than M is a literal; M c is an escape:
//   c = 0..2     M itself, c + 1 times
//   c = 3..127   the next byte, c + 1 times
//   c >= 128     count = ((c & 0x7F) << 8) | next byte; the byte after that, count + 1 times
// Nibble stream (high half of each byte first): nibble 0 is M; a nibble other than M is a
// literal; M n is an escape with count n when n < 8, ((n - 8) << 4) | next nibble otherwise:
//   count 0..2   M itself, count + 1 times
//   count 3..127 the next nibble, count + 1 times
#pragma once

#include "common/pelmor_types.h"

// Encodes insize bytes of in into out; returns the stream's length (0 for an empty input).
// out needs room for insize * 257 / 256 + 1 bytes.
U32 U_RLE_Compress(const U8 *in, U8 *out, U32 insize);

// Decodes the insize bytes of compressed input into out, writing at most outsize bytes; never
// reads past the input. Returns the number of bytes written. A stream that ends inside an
// escape or that decodes to more than outsize bytes is cut there.
U32 U_RLE_Uncompress(const U8 *in, U8 *out, U32 insize, U32 outsize);

// Streaming nibble decoder.
typedef struct {
    const U8 *pu8Data;   // the current byte
    BOOLEAN bHighNibble; // the next nibble is the current byte's high half
    U8 u8Marker;
    U8 u8Nibble;         // the nibble being repeated
    int nRepeat;         // repeats still to deliver
    const U8 *pu8End;    // end of the input; NULL when the stream's size is not known
    BOOLEAN bExhausted;  // a nibble was asked for past the end of the input
} NIBBLE_RLE_STATE;

// Starts decoding a stream of unknown size (constant data compiled into the program): marker =
// high nibble of the first byte, decoding continues with that byte's low nibble.
void U_RLE_NIBBLE_vInit(NIBBLE_RLE_STATE *pState, const U8 *pu8Data);

// The same for a stream of nSize bytes: nothing past them is read. Once the input is used up
// every further nibble is 0 and bExhausted is set.
void U_RLE_NIBBLE_vInit(NIBBLE_RLE_STATE *pState, const U8 *pu8Data, size_t nSize);

// The next decoded nibble (0..15).
U8 U_RLE_NIBBLE_u8GetNext(NIBBLE_RLE_STATE *pState);

// Encodes the 2 x nLength nibbles of pu8Long into pu8Short; returns the bytes written, 1 for
// an empty input (whose stream is the marker alone; nothing is stored for it), or -1 when the
// stream would be as long as the input. Never writes past pu8Short[nLength - 1]. When the
// stream ends on a high half, the low half of its last byte is left as it was.
int U_RLE_NIBBLE_nCompress(const U8 *pu8Long, U8 *pu8Short, int nLength);

// TRUE when decoding the nShortLength-byte stream pu8Short reproduces all 2 x nLength nibbles
// of pu8Long (a stream that runs out first does not).
BOOLEAN U_RLE_NIBBLE_bVerify(const U8 *pu8Long, const U8 *pu8Short, int nLength, int nShortLength);

// Decodes nLength bytes (2 x nLength nibbles, high half first) into pu8Long from the
// nShortLength-byte stream pu8Short; what the stream does not cover is filled with 0.
void U_RLE_NIBBLE_vDecompress(U8 *pu8Long, const U8 *pu8Short, int nLength, int nShortLength);
