// Hexadecimal pairs: binary data as two characters per byte, high nibble first. The PC-connect
// protocol and the accessory communication task carry settings, feature lists, serial numbers
// and model data this way.
#pragma once

#include "common/pelmor_types.h"

// Writes each of u32Count bytes as two upper-case hexadecimal characters ("0"-"9", "A"-"F").
// No terminator is written; pu8Output must hold 2 x u32Count bytes.
void U_HEX_v2ASCII(const U8 *pu8Input, U8 *pu8Output, U32 u32Count);

// TRUE when all 2 x u32Count characters of pu8Input are hexadecimal digits ("0"-"9", "A"-"F",
// "a"-"f"). Text from outside is checked with this before it is converted.
BOOLEAN U_HEX_bIsHex(const U8 *pu8Input, U32 u32Count);

// Reads u32Count pairs of characters and writes one byte per pair, the first character giving
// the high nibble: a character up to "9" counts as its code minus "0", any other as its upper
// case code minus 55 (so "A"-"F" and "a"-"f" give 10-15). Characters that are not hexadecimal
// digits give meaningless (but defined) bytes; see U_HEX_bIsHex. pu8Output may be pu8Input.
void U_HEX_v2Hex(const U8 *pu8Input, U8 *pu8Output, U32 u32Count);
