// Serial-port driver: one Linux tty per port in raw 8-bit mode, and a reader thread per port
// that moves received bytes into a 256-byte ring and signals the port's semaphore per byte.
//
// Ports 0 to 3 ("/dev/ttyS0", "/dev/ttyS1" read only, "/dev/ttySC0", "/dev/ttySC1"); the device
// paths go through the host's serial layer (Platform/host/host_serial.h). Calls with a port above
// 3 do nothing (and answer as for a closed port).
#pragma once

#include <pthread.h>

#include <array>
#include <atomic>

#include "common/pelmor_types.h"

constexpr U8 UART_PORT_COUNT = 4;
constexpr U32 UART_RING_SIZE = 256;  // holds at most 255 bytes

// One port. The ring is shared without a lock: the reader thread alone writes putidx, the
// owner of the port (the UART task, through DD_UART_u8Getch) alone writes getidx.
typedef struct {
    const char *dev_name;                  // device path (before the host mapping)
    int dev_handle;                        // open descriptor, 0 when closed
    SEMA receive_sema;                     // signalled per received byte
    std::atomic<BOOLEAN> xmit_enable;      // writes are dropped while FALSE
    std::atomic<BOOLEAN> rcv_enable;       // the receiver (CREAD) is on
    std::atomic<U32> rx_dropped;           // bytes that arrived while the receiver was off
    std::atomic<pthread_t> uart_read_thread;  // 0 when no reader runs
    std::atomic<U32> getidx;
    std::atomic<U32> putidx;
    std::array<U8, UART_RING_SIZE> qbuffer;
    // Host: how the driver stops and joins its reader before it closes the device.
    pthread_t reader_join;                 // the reader started last and not yet joined, else 0
    int wake_fd;                           // eventfd that ends the reader, -1 when none
    std::atomic<BOOLEAN> reader_stop;
} UART_INFO;

extern std::array<UART_INFO, UART_PORT_COUNT> uart_info;

// The supported rates and their termios codes.
typedef struct {
    U32 baudrate;
    U32 baudbits;  // speed_t
} XLAT_BAUD;
extern const std::array<XLAT_BAUD, 9> xbtable;

// Opens the device when it is closed (port 1 for reading only, the others read-write; a failed
// open leaves the port closed), puts it into raw 8-bit mode with the receiver on and the modem
// lines ignored (speed kept), and starts its reader thread "uart" unless one runs.
void DD_UART_vInit(U8 u8Port);
// Input and output speed to the rate's termios code; a rate not in xbtable, a closed port or a
// failed termios read change nothing.
void DD_UART_vChangeBaudRate(U8 u8Port, U32 u32BaudRate);
// Stores bTxEnable; on an open port sets or clears CREAD for bRxEnable. A pseudo-terminal keeps
// CREAD set whatever it is told, so the reader thread itself drops what arrives while the
// receiver is off (rcv_enable), as the board's receiver does.
void DD_UART_vTxRxEnable(U8 u8Port, BOOLEAN bTxEnable, BOOLEAN bRxEnable);
// One write of one byte when the port is open and its transmitter enabled; else dropped.
void DD_UART_vSendByte(U8 u8Port, U8 u8Data);
// The next ring byte (advancing getidx); 255 when the ring is empty.
U8 DD_UART_u8Getch(U8 u8Port);
// TRUE when the port is open and its ring holds a byte.
BOOLEAN DD_UART_bRxCharAvail(U8 u8Port);
// Bytes still in the device's output queue (TIOCOUTQ), 0 for a closed port.
U32 DD_UART_u32FetchTxCount(U8 u8Port);
BOOLEAN DD_UART_bTxComplete(U8 u8Port);
BOOLEAN DD_UART_bIsTxShifterEmpty(U8 u8Port);
// Stops the reader thread, closes the device and marks it closed.
void DD_UART_vKill(U8 u8Port);

// Fixed answers on this platform.
U8 DD_UART_u8GetRxStatus(U8 u8Port);         // 0: no receive error
U32 DD_UART_u32ReadReceiveError(U8 u8Port);  // 0
BOOLEAN DD_UART_bTxBufferEmpty(U8 u8Port);   // TRUE
BOOLEAN DD_UART_bIsRxIntEnabled(U8 u8Port);  // TRUE
