// CRC-32 over 32-bit words, polynomial 0x04C11DB7, not reflected, each word taken most
// significant byte first: the checksum of the point arrays of tracks exchanged with the
// trolling-motor autopilot. Callers start with 0xFFFFFFFF and use the result unchanged (no
// final XOR), which is the CRC-32/MPEG-2 of the words written most significant byte first.
#pragma once

#include "common/pelmor_types.h"

// Continues u32Crc over nLen words of pu32Data (each read in the processor's byte order, then
// its bytes from the most to the least significant). nLen <= 0 returns u32Crc unchanged.
U32 U_CRCST_u32Calc(U32 u32Crc, const U32 *pu32Data, int nLen);
