// Serial-port driver.
#include "core/dd_uart.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "LSVC/l_ids.h"
#include "LSVC/l_log.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_utils.h"
#include "Platform/host/host_serial.h"

std::array<UART_INFO, UART_PORT_COUNT> uart_info = {{
    {"/dev/ttyS0", 0, SEMA_RECEIVE_RDY_UART0, FALSE, FALSE, 0, 0, 0, 0, {}, 0, -1, FALSE},
    {"/dev/ttyS1", 0, SEMA_RECEIVE_RDY_UART1, FALSE, FALSE, 0, 0, 0, 0, {}, 0, -1, FALSE},
    {"/dev/ttySC0", 0, SEMA_RECEIVE_RDY_UART2, FALSE, FALSE, 0, 0, 0, 0, {}, 0, -1, FALSE},
    {"/dev/ttySC1", 0, SEMA_RECEIVE_RDY_UART3, FALSE, FALSE, 0, 0, 0, 0, {}, 0, -1, FALSE},
}};

const std::array<XLAT_BAUD, 9> xbtable = {{
    {300, B300},
    {1200, B1200},
    {2400, B2400},
    {4800, B4800},
    {9600, B9600},
    {19200, B19200},
    {38400, B38400},
    {57600, B57600},
    {115200, B115200},
}};

namespace {

constexpr U8 UART_ACCESSORY_PORT = 1;  // opened for reading only

UART_INFO *pPort(U8 u8Port) { return u8Port < UART_PORT_COUNT ? &uart_info[u8Port] : nullptr; }

// The reader thread of one port (argument: the port number). It ends on end of file, on a read
// error, or when the driver asks it to (wake_fd) before it closes the device.
void *pvReadThread(void *pvArg) {
    const U8 u8Port = static_cast<U8>(reinterpret_cast<uintptr_t>(pvArg));
    UART_INFO &ui = uart_info[u8Port];
    // Both descriptors stay open until this thread has been joined.
    const int iFd = ui.dev_handle;
    const int iWake = ui.wake_fd;

    for (;;) {
        struct pollfd afd[2] = {{iFd, POLLIN, 0}, {iWake, POLLIN, 0}};
        const int iReady = ::poll(afd, 2, -1);
        if (iReady < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (ui.reader_stop.load(std::memory_order_acquire) || (afd[1].revents & POLLIN) != 0) break;
        if (afd[0].revents == 0) continue;

        U8 u8Byte = 0;
        const ssize_t n = ::read(iFd, &u8Byte, 1);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n != 1) break;  // end of file or an error
        // The board's receiver is off while a half-duplex line transmits; a pseudo-terminal
        // keeps CREAD set, so the byte is dropped here.
        if (!ui.rcv_enable.load(std::memory_order_acquire)) {
            ui.rx_dropped.fetch_add(1, std::memory_order_relaxed);
            continue;
        }

        const U32 u32Put = ui.putidx.load(std::memory_order_relaxed);
        ui.qbuffer[u32Put] = u8Byte;
        const U32 u32Next = (u32Put + 1) % UART_RING_SIZE;
        // A full ring waits here until the task has taken a byte.
        while (u32Next == ui.getidx.load(std::memory_order_acquire)) {
            if (ui.reader_stop.load(std::memory_order_acquire)) goto done;
            ::usleep(1);
        }
        ui.putidx.store(u32Next, std::memory_order_release);
        L_SEMA_Signal(ui.receive_sema);
    }
done:
    ui.uart_read_thread.store(0, std::memory_order_release);
    return nullptr;
}

// Joins a reader that ended by itself, so that a new one can start.
void vReapReader(UART_INFO &ui) {
    if (ui.reader_join != 0 && ui.uart_read_thread.load(std::memory_order_acquire) == 0) {
        ::pthread_join(ui.reader_join, nullptr);
        ui.reader_join = 0;
    }
}

void vStartReader(U8 u8Port) {
    UART_INFO &ui = uart_info[u8Port];
    vReapReader(ui);
    if (ui.uart_read_thread.load(std::memory_order_acquire) != 0) return;
    if (ui.wake_fd < 0) {
        ui.wake_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (ui.wake_fd < 0) {
            log_me("uart %d: no reader (eventfd failed)", u8Port);
            return;
        }
    }
    ui.reader_stop.store(FALSE, std::memory_order_release);
    // Marked running before it starts, so that a second init does not start another.
    ui.uart_read_thread.store(1, std::memory_order_release);
    const pthread_t thread =
        L_UTILS_threadCreateSimpleThread("uart", pvReadThread, reinterpret_cast<void *>(static_cast<uintptr_t>(u8Port)));
    if (thread == 0) {
        ui.uart_read_thread.store(0, std::memory_order_release);
        return;
    }
    ui.reader_join = thread;
    // The reader may already have ended (and cleared the mark); only replace the placeholder.
    pthread_t placeholder = 1;
    ui.uart_read_thread.compare_exchange_strong(placeholder, thread, std::memory_order_acq_rel);
}

void vStopReader(UART_INFO &ui) {
    if (ui.reader_join == 0) return;
    ui.reader_stop.store(TRUE, std::memory_order_release);
    const uint64_t u64One = 1;
    if (ui.wake_fd >= 0) (void)!::write(ui.wake_fd, &u64One, sizeof(u64One));
    if (!::pthread_equal(ui.reader_join, ::pthread_self())) ::pthread_join(ui.reader_join, nullptr);
    ui.reader_join = 0;
    ui.uart_read_thread.store(0, std::memory_order_release);
    if (ui.wake_fd >= 0) {
        uint64_t u64Count = 0;
        (void)!::read(ui.wake_fd, &u64Count, sizeof(u64Count));
    }
}

}  // namespace

void DD_UART_vInit(U8 u8Port) {
    UART_INFO *pui = pPort(u8Port);
    if (pui == nullptr) return;
    UART_INFO &ui = *pui;
    if (ui.dev_handle == 0) {
        const int iFd = HOST_SERIAL_iOpen(ui.dev_name, u8Port == UART_ACCESSORY_PORT ? O_RDONLY : O_RDWR);
        if (iFd < 0) return;
        ui.dev_handle = iFd;
        ui.getidx.store(0, std::memory_order_relaxed);
        ui.putidx.store(0, std::memory_order_relaxed);
    }

    struct termios tio {};
    if (::tcgetattr(ui.dev_handle, &tio) == 0) {
        tio.c_iflag = 0;
        tio.c_oflag = 0;
        tio.c_lflag = 0;
        tio.c_cflag &= (CBAUD | CBAUDEX | CIBAUD);
        tio.c_cflag |= CS8 | CREAD | CLOCAL;
        ::tcsetattr(ui.dev_handle, TCSANOW, &tio);
        ui.rcv_enable.store(TRUE, std::memory_order_release);
    } else {
        log_me("uart %d: tcgetattr failed", u8Port);
    }
    vStartReader(u8Port);
}

void DD_UART_vChangeBaudRate(U8 u8Port, U32 u32BaudRate) {
    UART_INFO *pui = pPort(u8Port);
    if (pui == nullptr || pui->dev_handle == 0) return;
    for (const XLAT_BAUD &x : xbtable) {
        if (x.baudrate != u32BaudRate) continue;
        struct termios tio {};
        if (::tcgetattr(pui->dev_handle, &tio) != 0) return;
        ::cfsetispeed(&tio, static_cast<speed_t>(x.baudbits));
        ::cfsetospeed(&tio, static_cast<speed_t>(x.baudbits));
        ::tcsetattr(pui->dev_handle, TCSANOW, &tio);
        return;
    }
}

void DD_UART_vTxRxEnable(U8 u8Port, BOOLEAN bTxEnable, BOOLEAN bRxEnable) {
    UART_INFO *pui = pPort(u8Port);
    if (pui == nullptr) return;
    pui->xmit_enable.store(bTxEnable, std::memory_order_release);
    if (pui->dev_handle == 0) return;
    struct termios tio {};
    if (::tcgetattr(pui->dev_handle, &tio) != 0) return;
    if (bRxEnable) {
        tio.c_cflag |= CREAD;
    } else {
        tio.c_cflag &= ~static_cast<tcflag_t>(CREAD);
    }
    ::tcsetattr(pui->dev_handle, TCSANOW, &tio);
    pui->rcv_enable.store(bRxEnable ? TRUE : FALSE, std::memory_order_release);
}

void DD_UART_vSendByte(U8 u8Port, U8 u8Data) {
    UART_INFO *pui = pPort(u8Port);
    if (pui == nullptr || pui->dev_handle == 0 || !pui->xmit_enable.load(std::memory_order_acquire)) return;
    ssize_t n;
    do {
        n = ::write(pui->dev_handle, &u8Data, 1);
    } while (n < 0 && errno == EINTR);
}

U8 DD_UART_u8Getch(U8 u8Port) {
    UART_INFO *pui = pPort(u8Port);
    if (pui == nullptr) return 255;
    const U32 u32Get = pui->getidx.load(std::memory_order_relaxed);
    if (u32Get == pui->putidx.load(std::memory_order_acquire)) return 255;
    const U8 u8Byte = pui->qbuffer[u32Get];
    pui->getidx.store((u32Get + 1) % UART_RING_SIZE, std::memory_order_release);
    return u8Byte;
}

BOOLEAN DD_UART_bRxCharAvail(U8 u8Port) {
    UART_INFO *pui = pPort(u8Port);
    if (pui == nullptr || pui->dev_handle == 0) return FALSE;
    return pui->getidx.load(std::memory_order_relaxed) != pui->putidx.load(std::memory_order_acquire) ? TRUE : FALSE;
}

U32 DD_UART_u32FetchTxCount(U8 u8Port) {
    UART_INFO *pui = pPort(u8Port);
    if (pui == nullptr || pui->dev_handle == 0) return 0;
    int iCount = 0;
    if (::ioctl(pui->dev_handle, TIOCOUTQ, &iCount) != 0 || iCount < 0) return 0;
    return static_cast<U32>(iCount);
}

BOOLEAN DD_UART_bTxComplete(U8 u8Port) { return DD_UART_u32FetchTxCount(u8Port) == 0 ? TRUE : FALSE; }

BOOLEAN DD_UART_bIsTxShifterEmpty(U8 u8Port) { return DD_UART_u32FetchTxCount(u8Port) == 0 ? TRUE : FALSE; }

void DD_UART_vKill(U8 u8Port) {
    UART_INFO *pui = pPort(u8Port);
    if (pui == nullptr) return;
    // The reader ends before the descriptor is closed, so that it never reads a number that
    // another open has reused meanwhile.
    vStopReader(*pui);
    if (pui->dev_handle != 0) {
        ::close(pui->dev_handle);
        pui->dev_handle = 0;
    }
    pui->rcv_enable.store(FALSE, std::memory_order_release);
}

U8 DD_UART_u8GetRxStatus(U8) { return 0; }

U32 DD_UART_u32ReadReceiveError(U8) { return 0; }

BOOLEAN DD_UART_bTxBufferEmpty(U8) { return TRUE; }

BOOLEAN DD_UART_bIsRxIntEnabled(U8) { return TRUE; }
