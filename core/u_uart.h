// Serial ports, channel API: what client tasks call to send on a port and to ask the UART task
// (task 2, mailbox published as "TURT") for ownership, a match on the first byte of a line, a
// release or another baud rate.
//
// A client owns a port while it uses it; received bytes reach only the owner, as 16-bit entries
// (low byte = the character) of the port's receive queue (T_UART_nGetQueue), which the client
// reads with the queue operations, woken by the queue's not-empty semaphore or, after a match
// handover, by its own notify semaphore. A port without an owner watches the first byte of each
// received line and hands itself to the newest registration for that character.
//
// Every call returns FALSE for a port above 3. The four requests go to the UART task at priority
// 3 without acknowledgement: TRUE says the message went, not that the request was granted.
#pragma once

#include "common/cmd_id.h"
#include "common/pelmor_types.h"

// Requests to the UART task. The flag fields are the task's answer; nobody reads them.
typedef struct {
    GENERIC_MESSAGE Header;  // CMD_ID_CHANGE_BAUD_RATE
    U32 baud_rate;
    U8 uart;
    BOOLEAN flag;
} MSG_CHANGE_BAUD_RATE;

typedef struct {
    GENERIC_MESSAGE Header;  // CMD_ID_DISCONNECT
    U8 channel;
    BOOLEAN flag;            // return to 4800 baud instead of the port's initial rate
} MSG_DISCONNECT;

// Values of MSG_CAPTURE_CHANNEL.semaphore besides a notify semaphore.
constexpr SEMA UART_CAPTURE_ALLOCATE = 0;
constexpr SEMA UART_CAPTURE_FORCE = -1;

typedef struct {
    GENERIC_MESSAGE Header;  // CMD_ID_CAPTURE_CHANNEL
    U8 uart;
    BYTE byteMatchCharacter;
    SEMA semaphore;          // 0 allocate, -1 force, else the notify semaphore of a registration
    BOOLEAN flag;
} MSG_CAPTURE_CHANNEL;

// Puts the bytes into the port's transmit queue. A full queue makes the caller wait for the UART
// task to drain it (the UART task itself drains it directly). TRUE when every byte was queued,
// also for nSize <= 0.
BOOLEAN U_UART_bTransmitData(U8 u8Port, const BYTE *pcData, int nSize);
// Asks for the port: granted when nobody owns it, or when the caller owns it and no match is
// registered.
BOOLEAN U_UART_bAllocateChannel(U8 u8Port);
// Registers a match character with a notify semaphore (signalled when the port is handed over);
// -1 asks for the port unconditionally.
BOOLEAN U_UART_bRegisterForChannel(U8 u8Port, BYTE byteMatchChar, int semaphore);
// Gives the port up (only its owner can); it returns to its initial rate, or to 4800 baud.
BOOLEAN U_UART_bReleaseChannel(U8 u8Port, BOOLEAN bForce4800);
// Changes the rate (refused when another task owns the port).
BOOLEAN U_UART_bChangeBaudRate(U8 u8Port, U32 u32BaudRate);
