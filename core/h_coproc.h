// The sonar coprocessor device "/dev/sonar0".
//
// A ping is one write of a transmit request followed by one read of a receive block, both through
// one shared transfer buffer; the layouts of both belong to the sonar engine. This module owns
// the device handle and the buffer, performs the transfers, switches the simulation mode that
// stops the coprocessor transmitting, and publishes the three converter readings that close
// every receive block ("AD00" external temperature, "AD02" transducer temperature, "AD05"
// supply voltage, each a 10-bit count shifted left by 6, priority 2).
//
// The buffer and the device are shared without a lock: the ping task is the only caller while
// it pings; transducer detection and the in-line test run while it does not.
#pragma once

#include "common/pelmor_types.h"

constexpr U32 H_COPROC_BUFFER_SIZE = 165191;     // the largest receive block
constexpr U32 H_COPROC_REQUEST_SIZE = 187;       // the transmit request
constexpr U32 H_COPROC_TRAILER_SIZE = 6;         // the readings that close a receive block
constexpr U32 H_COPROC_FAILED = 0xFFFFFFFFu;     // -1: no device, a failed transfer, bad direction

// The transfer buffer, H_COPROC_BUFFER_SIZE bytes; NULL until H_COPROC_vInitialize.
extern U8 *gpu8NonCachedDataBlock;

typedef enum { SEND_TO_COPROC = 1, RECEIVE_FROM_COPROC = 2 } COPROC_DATA_DIRECTION;

// Allocates the transfer buffer unless it exists, opens the device read-write unless it is open,
// and logs "data block ptr = %x and file handle = %x" (handle 0: the device could not be opened;
// a later call tries again).
void H_COPROC_vInitialize(void);

// TRUE while the device is open. Callable from any thread.
BOOLEAN H_COPROC_bCoprocessorReady(void);

// Simulation mode: requests are sent with every pulse of every sequence in use set to
// TXMODE_NONE, so the coprocessor keeps its timing without transmitting.
void H_COPROC_vSimulate(BOOLEAN bSimulate);

// SEND_TO_COPROC: writes u32TransferSize bytes of the request in one write (altered first in
// simulation mode) and returns the write's result. RECEIVE_FROM_COPROC: one read of up to
// u32TransferSize bytes; a block of more than 8 bytes returns its length less the 6 trailer
// bytes and, at most every 500 ms and unless the option no_adc is set, publishes the readings
// of its trailer; a read of 8 bytes or fewer returns its result unchanged. A failed transfer,
// no open device or another direction: H_COPROC_FAILED.
U32 H_COPROC_u32Transfer(U8 *pau8Data, U32 u32TransferSize, COPROC_DATA_DIRECTION eDirection);
