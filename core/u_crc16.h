// CRC-16 with the polynomial 0x1021, table driven, in its byte-at-a-time augmented form: each
// byte enters at the low end of the register. Fed from 0 and followed by two zero bytes, a
// message leaves the register at its CRC-16/XMODEM (initial 0, no reflection, no final XOR);
// the XMODEM transfer uses it that way, the navigation-data hashes, the network broadcast and
// the update-file search use the register as it stands. Pure computations, no state.
#pragma once

#include "common/pelmor_types.h"

// One step: ((u16_Crc << 8) | u8_DataByte) XOR table[u16_Crc >> 8], to 16 bits.
U16 U_CRC16_u16CrcByte(U8 u8_DataByte, U16 u16_Crc);

// Feeds u16_NumberBytes bytes in order into *u16_Crc; with bInitCrcFlag the register is cleared
// first. A count of 0 feeds nothing (the buffer is not read).
void U_CRC16_vCrc16(U16 *u16_Crc, const U8 *u8_DataPtr, U16 u16_NumberBytes, BOOLEAN bInitCrcFlag);

// Feeds one 16-bit value, high byte first. With bInitCrcFlag the register is simply loaded with
// the value, which is what two bytes fed into a cleared augmented register give.
void U_CRC16_vCrcU16HighLow(U16 *u16_Crc, const U16 *u16_DataPtr, BOOLEAN bInitCrcFlag);
