// Serial ports, hardware abstraction: set-up, baud rate, direction mode and single bytes.
//
// Ports 0 to 3; other numbers do nothing (and answer 0).
#pragma once

#include "common/pelmor_types.h"

typedef enum {
    UART_OFF = 1,                   // transmitter and receiver off
    UART_HALF_DUPLEX_RECEIVE = 2,   // receiver only
    UART_HALF_DUPLEX_TRANSMIT = 3,  // transmitter only
    UART_FULL_DUPLEX = 4            // both
} UART_MODE;

// Microseconds per character (ten bits) at the rate, 0 for 0: 2083 at 4800, 260 at 38400, 86 at
// 115200.
U32 H_UART_u32CharacterTime(U32 u32Baud);

// Initialises the port, sets the rate when it is not 0, switches the receiver on and the
// transmitter off; returns the character time. bHalfDuplex is not used.
U32 H_UART_u32Setup(U8 u8Port, U32 u32Baud, BOOLEAN bHalfDuplex);
// 0 for baud 0 (nothing changed); else changes the speed (rates the driver does not know leave
// the device as it is) and returns the character time.
U32 H_UART_u32SetBaudRate(U8 u8Port, U32 u32Baud);
// Other values than those of UART_MODE do nothing.
void H_UART_vSetMode(U8 u8Port, UART_MODE eMode);
void H_UART_vPutChar(U8 u8Port, BYTE byteData);
// The next received byte, 255 when none is waiting.
U16 H_UART_u16FetchRx(U8 u8Port);
// Closes the device.
void H_UART_vShutdown(U8 u8Port);
