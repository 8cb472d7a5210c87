// Byte order, block copies and the base-36 digits of settings-file item ids.
#pragma once

#include "common/pelmor_types.h"

// The four bytes of a 32-bit value in reverse order (0x11223344 -> 0x44332211).
U32 DD_UTIL_EndianSwap(U32 u32Value);

// Copies u32Count bytes; the regions must not overlap. Tuned for large pixel buffers: the
// destination is brought to 16-byte alignment, then 32-byte blocks move as 128-bit loads and
// stores with the source prefetched ahead. The source need not be aligned. Returns pvDest.
void *DD_UTIL_Memcpy(void *pvDest, const void *pvSrc, U32 u32Count);
// Calls DD_UTIL_Memcpy.
void *DD_UTIL_FastMemcpyProxy(void *pvDest, const void *pvSrc, U32 u32Count);
// The C library's memcpy.
void *DD_UTIL_MemcpyProxy(void *pvDest, const void *pvSrc, U32 u32Count);
// The C library's memset; the line number is accepted and ignored.
void *DD_UTIL_MemsetProxy(void *s, int c, U32 n, U32 lineNo);

// Value of a base-36 digit, from its low 7 bits: "0".."9" -> 0..9, "A".."Z" -> 10..35,
// anything else (lower case included) -> 0.
U8 DD_UTIL_XlatCapNumeric(char cDigit);
// Digit of a value: 0..9 -> "0".."9", 10..35 -> "A".."Z"; larger values continue past "Z"
// (value + 48, plus 7 past "9", truncated to 8 bits).
char DD_UTIL_FormCapNumeric(U32 u32Value);
