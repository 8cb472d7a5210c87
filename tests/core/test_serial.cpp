// Serial ports: the driver on pseudo-terminals, the UART task's hand-over of lines to client
// tasks, transmission, baud rates and the half-duplex line turnaround.
//
// Each case runs in a root of its own, with a pseudo-terminal at every port's mapped path; the
// test plays the instrument on the master side and the client task (task 70) on the unit's side.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_queue.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task.h"
#include "LSVC/l_utils.h"
#include "Platform/host/host_path.h"
#include "Platform/host/host_serial.h"
#include "core/dd_uart.h"
#include "core/h_database.h"
#include "core/h_uart.h"
#include "core/t_uart.h"
#include "core/u_uart.h"

namespace {

using namespace std::chrono_literals;

constexpr std::array<const char *, UART_PORT_COUNT> s_apcDevices = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttySC0",
                                                                     "/dev/ttySC1"};

template <typename PREDICATE>
bool bWaitFor(PREDICATE predicate, std::chrono::milliseconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Everything the master side receives within the limit, until nLen bytes have come.
std::string sReadMaster(int iMaster, size_t nLen, std::chrono::milliseconds limit = 5s) {
    std::string s;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (s.size() < nLen && std::chrono::steady_clock::now() < deadline) {
        pollfd pfd{iMaster, POLLIN, 0};
        if (::poll(&pfd, 1, 20) <= 0) continue;
        char ac[512];
        const ssize_t n = ::read(iMaster, ac, sizeof(ac));
        if (n > 0) s.append(ac, static_cast<size_t>(n));
    }
    return s;
}

void vWriteMaster(int iMaster, const std::string &s) {
    ASSERT_EQ(::write(iMaster, s.data(), s.size()), static_cast<ssize_t>(s.size()));
}

// The port's termios as the unit left it, read through the port's own path.
termios tioOfPort(U8 u8Port) {
    termios tio{};
    const int iFd = ::open(HOST_PATH_sMap(s_apcDevices[u8Port]).c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    EXPECT_GE(iFd, 0);
    if (iFd >= 0) {
        EXPECT_EQ(::tcgetattr(iFd, &tio), 0);
        ::close(iFd);
    }
    return tio;
}

speed_t speedOfPort(U8 u8Port) {
    const termios tio = tioOfPort(u8Port);
    return ::cfgetospeed(&tio);
}

// Returns once the UART task has handled every message sent before.
void vSyncUartTask(void) {
    GENERIC_MESSAGE msg{};
    msg.Cmd = CMD_ID_RUN_SYSTEM;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_COM1A, &msg.msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST, 5000), 0);
}

// Everything in the port's receive queue now, as characters.
std::string sDrainReceiveQueue(U8 u8Port) {
    std::string s;
    U16 u16 = 0;
    while (L_QUEUE_Get(T_UART_nGetQueue(u8Port, FALSE), &u16) == 0) s.push_back(static_cast<char>(u16 & 0xFF));
    return s;
}

// The receive queue's content once it holds nLen entries (or the limit passed).
std::string sAwaitReceived(U8 u8Port, size_t nLen, std::chrono::milliseconds limit = 5s) {
    std::string s;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (s.size() < nLen && std::chrono::steady_clock::now() < deadline) {
        U16 u16 = 0;
        if (L_QUEUE_GetWaitTicks(T_UART_nGetQueue(u8Port, FALSE), &u16, 20) == 0) s.push_back(static_cast<char>(u16));
    }
    return s;
}

class SerialPorts : public ::testing::Test {
protected:
    void SetUp() override {
        std::string sTemplate = (std::filesystem::temp_directory_path() / "pelmor-serial-XXXXXX").string();
        ASSERT_NE(::mkdtemp(sTemplate.data()), nullptr);
        m_sRoot = sTemplate;
        ::setenv("PELMOR_ROOT", m_sRoot.c_str(), 1);
        std::filesystem::create_directories(L_UTILS_cpGetPathnamePtr());
        H_DATABASE_vInit();
        for (U8 u8Port = 0; u8Port < UART_PORT_COUNT; ++u8Port) {
            ASSERT_TRUE(HOST_SERIAL_bCreatePty(s_apcDevices[u8Port], &m_aPty[u8Port]));
        }
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_sRoot, ec);
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(HasFailure() ? 1 : 0);  // tasks and reader threads are still running
    }

    // Starts the UART task as Main does and waits until its start-up period is over: port 0 is
    // allocated and probed until a byte gets through, then released and emptied again.
    void StartUartTask() {
        ASSERT_EQ(L_MBOX_DefineSema(M_COM1A, SEMA_MBOX_COM1A), 0);
        ASSERT_EQ(L_TASK_Start(UARTTASK), 0);
        ASSERT_TRUE(bWaitFor([] { return H_DATABASE_bFetchU32(FCID("TURT"), nullptr, nullptr, nullptr); }));
        ASSERT_TRUE(U_UART_bAllocateChannel(0));
        ASSERT_TRUE(bWaitFor([this] {
            vWriteMaster(Master(0), "?");
            U16 u16 = 0;
            return L_QUEUE_GetWaitTicks(T_UART_nGetQueue(0, FALSE), &u16, 20) == 0;
        }));
        ASSERT_TRUE(U_UART_bReleaseChannel(0, FALSE));
        ASSERT_TRUE(bWaitFor([] { return !T_UART_bChannelIsOwned(0); }));
        sDrainReceiveQueue(0);
    }

    int Master(U8 u8Port) const { return m_aPty[u8Port].iMaster; }

    std::string m_sRoot;
    std::array<HOST_SERIAL_PTY, UART_PORT_COUNT> m_aPty{};
};

// ---------------------------------------------------------------------------------------------
// Driver and hardware abstraction

TEST_F(SerialPorts, DriverOpensRawLineAndMovesBytesBothWays) {
    DD_UART_vInit(2);
    ASSERT_NE(uart_info[2].dev_handle, 0);
    const termios tio = tioOfPort(2);
    EXPECT_EQ(tio.c_iflag, 0u);
    EXPECT_EQ(tio.c_oflag, 0u);
    EXPECT_EQ(tio.c_lflag, 0u);
    EXPECT_EQ(tio.c_cflag & (CSIZE | CREAD | CLOCAL | PARENB | CSTOPB), static_cast<tcflag_t>(CS8 | CREAD | CLOCAL));

    // Raw: CR, LF, DEL and 0xFF pass untouched, and each byte signals the port's semaphore.
    const std::string sIn("\r\n\x7f\xff" "abc", 7);
    vWriteMaster(Master(2), sIn);
    ASSERT_TRUE(bWaitFor([] { return uart_info[2].putidx.load() == 7; }));
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_RECEIVE_RDY_UART2, 0), 0);
    std::string sGot;
    while (DD_UART_bRxCharAvail(2)) sGot.push_back(static_cast<char>(DD_UART_u8Getch(2)));
    EXPECT_EQ(sGot, sIn);
    EXPECT_EQ(DD_UART_u8Getch(2), 255);  // empty

    // Writes are dropped until the transmitter is enabled.
    DD_UART_vSendByte(2, 'x');
    DD_UART_vTxRxEnable(2, TRUE, TRUE);
    DD_UART_vSendByte(2, '\n');
    DD_UART_vSendByte(2, 'y');
    EXPECT_EQ(sReadMaster(Master(2), 2), "\ny");
    EXPECT_EQ(sReadMaster(Master(2), 1, 50ms), "");
    EXPECT_TRUE(DD_UART_bTxComplete(2));
}

// The ring holds 255 bytes; the next one waits in the reader thread and follows in order.
TEST_F(SerialPorts, RingHolds255AndTheReaderWaitsForRoom) {
    DD_UART_vInit(3);
    std::string sIn;
    for (int i = 0; i < 300; ++i) sIn.push_back(static_cast<char>(i & 0xFF));
    vWriteMaster(Master(3), sIn);
    auto held = [] { return (uart_info[3].putidx.load() - uart_info[3].getidx.load()) % UART_RING_SIZE; };
    ASSERT_TRUE(bWaitFor([&] { return held() == 255; }));
    std::this_thread::sleep_for(20ms);  // a reader that overran the ring would show it now
    EXPECT_EQ(held(), 255u);

    std::string sGot;
    ASSERT_TRUE(bWaitFor([&] {
        while (DD_UART_bRxCharAvail(3)) sGot.push_back(static_cast<char>(DD_UART_u8Getch(3)));
        return sGot.size() >= sIn.size();
    }));
    EXPECT_EQ(sGot, sIn);
}

TEST_F(SerialPorts, BaudRatesOfTheTableOnlyChangeTheDevice) {
    EXPECT_EQ(H_UART_u32Setup(0, 38400, FALSE), 260u);
    EXPECT_EQ(speedOfPort(0), static_cast<speed_t>(B38400));

    struct Case {
        U32 u32Baud;
        speed_t expected;
        U32 u32CharTime;
    };
    for (const Case &c : {Case{9600, B9600, 1041}, Case{14400, B9600, 694}, Case{115200, B115200, 86},
                          Case{4800, B4800, 2083}, Case{0, B4800, 0}, Case{5, B4800, 2000000}}) {
        EXPECT_EQ(H_UART_u32SetBaudRate(0, c.u32Baud), c.u32CharTime) << c.u32Baud;
        const termios tio = tioOfPort(0);
        EXPECT_EQ(::cfgetospeed(&tio), c.expected) << c.u32Baud;
        EXPECT_EQ(::cfgetispeed(&tio), c.expected) << c.u32Baud;
    }
}

// A missing device, or a path that is no pseudo-terminal, leaves the port closed and harmless.
TEST_F(SerialPorts, PortWithoutPseudoTerminalStaysClosed) {
    HOST_SERIAL_vClosePty(s_apcDevices[2], &m_aPty[2]);
    HOST_SERIAL_vClosePty(s_apcDevices[3], &m_aPty[3]);
    std::ofstream(HOST_PATH_sMap(s_apcDevices[3])) << "not a tty";

    for (U8 u8Port : {U8{2}, U8{3}}) {
        EXPECT_EQ(H_UART_u32Setup(u8Port, 4800, FALSE), 2083u);
        EXPECT_EQ(uart_info[u8Port].dev_handle, 0);
        H_UART_vSetMode(u8Port, UART_FULL_DUPLEX);
        H_UART_vPutChar(u8Port, 'x');
        EXPECT_FALSE(DD_UART_bRxCharAvail(u8Port));
        EXPECT_EQ(H_UART_u16FetchRx(u8Port), 255);
        EXPECT_EQ(DD_UART_u32FetchTxCount(u8Port), 0u);
    }
    std::ifstream file(HOST_PATH_sMap(s_apcDevices[3]));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "not a tty");
}

// Closing stops the reader first; the port can be opened again and works as before.
TEST_F(SerialPorts, ShutdownAndReopen) {
    for (int i = 0; i < 3; ++i) {
        H_UART_u32Setup(2, 4800, FALSE);
        ASSERT_NE(uart_info[2].dev_handle, 0);
        ASSERT_NE(uart_info[2].uart_read_thread.load(), 0u);
        vWriteMaster(Master(2), "k");
        ASSERT_TRUE(bWaitFor([] { return DD_UART_bRxCharAvail(2) == TRUE; }));
        EXPECT_EQ(H_UART_u16FetchRx(2), 'k');
        H_UART_vShutdown(2);
        EXPECT_EQ(uart_info[2].dev_handle, 0);
        EXPECT_EQ(uart_info[2].uart_read_thread.load(), 0u);
    }
}

// With the receiver off (a half-duplex line transmitting) arriving bytes are lost, as on the
// board; switched on again, they come through. (A pseudo-terminal keeps CREAD set whatever it is
// told, so the driver's own flag is what shows the receiver's state.)
TEST_F(SerialPorts, ReceiverOffDropsBytes) {
    H_UART_u32Setup(3, 4800, TRUE);
    H_UART_vSetMode(3, UART_HALF_DUPLEX_TRANSMIT);
    EXPECT_FALSE(uart_info[3].rcv_enable.load());
    vWriteMaster(Master(3), "lost");
    ASSERT_TRUE(bWaitFor([] { return uart_info[3].rx_dropped.load() == 4; }));
    H_UART_vPutChar(3, '!');
    EXPECT_EQ(sReadMaster(Master(3), 1), "!");
    EXPECT_FALSE(DD_UART_bRxCharAvail(3));

    H_UART_vSetMode(3, UART_HALF_DUPLEX_RECEIVE);
    EXPECT_TRUE(uart_info[3].rcv_enable.load());
    vWriteMaster(Master(3), "kept");
    ASSERT_TRUE(bWaitFor([] { return uart_info[3].putidx.load() - uart_info[3].getidx.load() == 4; }));
    std::string s;
    while (DD_UART_bRxCharAvail(3)) s.push_back(static_cast<char>(H_UART_u16FetchRx(3)));
    EXPECT_EQ(s, "kept");
    H_UART_vPutChar(3, '?');  // transmitter off again
    EXPECT_EQ(sReadMaster(Master(3), 1, 50ms), "");
}

// ---------------------------------------------------------------------------------------------
// The UART task

TEST_F(SerialPorts, ApiRefusesBadPortsAndAnAbsentTask) {
    EXPECT_EQ(T_UART_nGetQueue(4, TRUE), -1);
    EXPECT_EQ(T_UART_nGetQueue(1, TRUE), Q_TRANSMIT_UART1);
    EXPECT_EQ(T_UART_nGetQueue(3, FALSE), Q_RECEIVE_UART3);
    EXPECT_FALSE(T_UART_bChannelIsOwned(7));
    const BYTE ab[] = {1, 2};
    EXPECT_FALSE(U_UART_bTransmitData(4, ab, 2));
    EXPECT_TRUE(U_UART_bTransmitData(0, ab, 0));
    // "TURT" not published: nothing is sent.
    EXPECT_FALSE(U_UART_bAllocateChannel(0));
    EXPECT_FALSE(U_UART_bRegisterForChannel(0, '$', SEMA_TEST_PARAMS));
    EXPECT_FALSE(U_UART_bReleaseChannel(0, FALSE));
    EXPECT_FALSE(U_UART_bChangeBaudRate(0, 4800));
    EXPECT_EQ(L_MBOX_Receive(M_COM1A), nullptr);

    StartUartTask();
    for (U8 u8Port : {U8{4}, U8{255}}) {
        EXPECT_FALSE(U_UART_bAllocateChannel(u8Port));
        EXPECT_FALSE(U_UART_bRegisterForChannel(u8Port, '$', SEMA_TEST_PARAMS));
        EXPECT_FALSE(U_UART_bReleaseChannel(u8Port, TRUE));
        EXPECT_FALSE(U_UART_bChangeBaudRate(u8Port, 4800));
    }
}

// Bytes that arrive during the first 800 ms are thrown away, even a complete matching line.
TEST_F(SerialPorts, StartUpPeriodDiscardsInput) {
    vWriteMaster(Master(2), "\r\n$GPGGA,early\r\n");  // waits in the line until the task opens it
    ASSERT_EQ(L_MBOX_DefineSema(M_COM1A, SEMA_MBOX_COM1A), 0);
    ASSERT_EQ(L_TASK_Start(UARTTASK), 0);
    ASSERT_TRUE(bWaitFor([] { return H_DATABASE_bFetchU32(FCID("TURT"), nullptr, nullptr, nullptr); }));
    ASSERT_TRUE(U_UART_bRegisterForChannel(2, '$', SEMA_TEST_PARAMS));
    ASSERT_TRUE(bWaitFor([] { return uart_info[2].getidx.load() == 16; })) << "the early line was not read";
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_TEST_PARAMS, 0), -lsTIMEOUT);
    EXPECT_FALSE(T_UART_bChannelIsOwned(2));

    // After the period the next line that starts with "$" gets through. The first bytes after
    // the period only find the line start.
    std::string sGot;
    ASSERT_TRUE(bWaitFor([&] {
        vWriteMaster(Master(2), "\n$L\r\n");
        return L_SEMA_WaitTicks(SEMA_TEST_PARAMS, 20) == 0;
    }));
    EXPECT_TRUE(T_UART_bChannelIsOwned(2));
    EXPECT_EQ(sAwaitReceived(2, 4).substr(0, 4), "$L\r\n");
}

// An unowned port goes to the newest registration whose character is the first byte of a line;
// every other byte is discarded until then, and everything after it goes to the new owner.
TEST_F(SerialPorts, LineStartMatchHandsThePortOver) {
    StartUartTask();
    ASSERT_TRUE(U_UART_bRegisterForChannel(2, '!', SEMA_TEST_CONNECT));
    ASSERT_TRUE(U_UART_bRegisterForChannel(2, '$', SEMA_TEST_EXT_NMEA));
    ASSERT_TRUE(U_UART_bRegisterForChannel(2, '$', SEMA_TEST_PARAMS));  // newest "$" wins

    // No line end yet: "$" and "!" are discarded; then "$" and "!" in the middle of lines.
    vWriteMaster(Master(2), "$AB!CD");
    vWriteMaster(Master(2), "\r\nxx$GP\r\nGP!AI\n");
    ASSERT_TRUE(bWaitFor([] { return uart_info[2].getidx.load() == 21; }));
    EXPECT_FALSE(T_UART_bChannelIsOwned(2));
    EXPECT_EQ(sDrainReceiveQueue(2), "");

    vWriteMaster(Master(2), "$GPRMC,1\r\n!AIVDM\r\n$x");
    ASSERT_EQ(L_SEMA_WaitTicks(SEMA_TEST_PARAMS, 5000), 0);
    EXPECT_TRUE(T_UART_bChannelIsOwned(2));
    EXPECT_EQ(sAwaitReceived(2, 20), "$GPRMC,1\r\n!AIVDM\r\n$x");
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_TEST_EXT_NMEA, 0), -lsTIMEOUT);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_TEST_CONNECT, 0), -lsTIMEOUT);

    // Released, the port waits for a line end again before it looks for a match; the
    // registrations stay.
    ASSERT_TRUE(U_UART_bReleaseChannel(2, FALSE));
    ASSERT_TRUE(bWaitFor([] { return !T_UART_bChannelIsOwned(2); }));
    vWriteMaster(Master(2), "!no\n!AIVDM");
    ASSERT_EQ(L_SEMA_WaitTicks(SEMA_TEST_CONNECT, 5000), 0);
    EXPECT_EQ(sAwaitReceived(2, 6), "!AIVDM");
}

// Allocation, forced capture and registration, with a second client task holding port 3.
std::atomic<int> s_nOtherStep{0};
void vOtherClient(void) {
    U_UART_bAllocateChannel(3);
    U_UART_bChangeBaudRate(3, 19200);  // its own port: granted
    bWaitFor([] { return T_UART_bChannelIsOwned(3) == TRUE; });
    s_nOtherStep = 1;
    for (;;) std::this_thread::sleep_for(1h);
}

TEST_F(SerialPorts, OwnershipRequests) {
    StartUartTask();
    TaskParams[DUMMYTASK - 1].TParamStartFunction = vOtherClient;
    ASSERT_EQ(L_TASK_Start(DUMMYTASK), 0);
    ASSERT_TRUE(bWaitFor([] { return s_nOtherStep.load() == 1; }));
    vSyncUartTask();
    EXPECT_EQ(speedOfPort(3), static_cast<speed_t>(B19200));

    // Another task's port: allocation, a baud change, a release and a registration are refused.
    ASSERT_TRUE(U_UART_bAllocateChannel(3));
    ASSERT_TRUE(U_UART_bChangeBaudRate(3, 9600));
    ASSERT_TRUE(U_UART_bReleaseChannel(3, TRUE));
    ASSERT_TRUE(U_UART_bRegisterForChannel(3, '$', SEMA_TEST_PARAMS));
    vSyncUartTask();
    EXPECT_TRUE(T_UART_bChannelIsOwned(3));
    EXPECT_EQ(speedOfPort(3), static_cast<speed_t>(B19200));
    vWriteMaster(Master(3), "\r\n$notmine\n");
    EXPECT_EQ(sAwaitReceived(3, 11), "\r\n$notmine\n");  // the owner's queue
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_TEST_PARAMS, 0), -lsTIMEOUT);

    // Forcing always takes the port; the new owner can give it back, here at 4800 baud.
    ASSERT_TRUE(U_UART_bRegisterForChannel(3, 0, UART_CAPTURE_FORCE));
    ASSERT_TRUE(U_UART_bReleaseChannel(3, TRUE));
    vSyncUartTask();
    EXPECT_FALSE(T_UART_bChannelIsOwned(3));
    EXPECT_EQ(speedOfPort(3), static_cast<speed_t>(B4800));

    // Our own port: allocating it again is granted while no match is registered, and a
    // registration on an owned port without registrations is refused.
    ASSERT_TRUE(U_UART_bAllocateChannel(0));
    ASSERT_TRUE(U_UART_bAllocateChannel(0));
    ASSERT_TRUE(U_UART_bRegisterForChannel(0, '$', SEMA_TEST_CONNECT));
    ASSERT_TRUE(U_UART_bChangeBaudRate(0, 14400));  // not a device rate: the speed stays
    vSyncUartTask();
    EXPECT_TRUE(T_UART_bChannelIsOwned(0));
    EXPECT_EQ(speedOfPort(0), static_cast<speed_t>(B38400));
    ASSERT_TRUE(U_UART_bReleaseChannel(0, TRUE));  // 4800, although the port started at 38400
    vSyncUartTask();
    EXPECT_FALSE(T_UART_bChannelIsOwned(0));
    EXPECT_EQ(speedOfPort(0), static_cast<speed_t>(B4800));
    const U32 u32Read = uart_info[0].getidx.load();
    vWriteMaster(Master(0), "\n$x\n");
    ASSERT_TRUE(bWaitFor([&] { return uart_info[0].getidx.load() == (u32Read + 4) % UART_RING_SIZE; }));
    vSyncUartTask();
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_TEST_CONNECT, 0), -lsTIMEOUT);
    EXPECT_FALSE(T_UART_bChannelIsOwned(0));
}

// 300 bytes through a 128-byte transmit queue: the caller waits while the UART task drains it.
TEST_F(SerialPorts, TransmitMoreThanTheQueueHolds) {
    StartUartTask();
    std::vector<BYTE> data(300);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i * 7);
    std::string sGot;
    std::thread reader([&] { sGot = sReadMaster(Master(0), data.size()); });
    EXPECT_TRUE(U_UART_bTransmitData(0, data.data(), static_cast<int>(data.size())));
    reader.join();
    EXPECT_EQ(sGot, std::string(data.begin(), data.end()));
}

// The half-duplex accessory port receives only, switches to transmit for queued bytes and back
// to receive once they are out; replies that follow reach the owner.
TEST_F(SerialPorts, HalfDuplexLineTurnsAroundAfterSending) {
    StartUartTask();
    ASSERT_TRUE(U_UART_bAllocateChannel(1));
    ASSERT_TRUE(bWaitFor([] { return T_UART_bChannelIsOwned(1) == TRUE; }));
    EXPECT_TRUE(uart_info[1].rcv_enable.load());
    EXPECT_FALSE(uart_info[1].xmit_enable.load());

    for (int i = 0; i < 3; ++i) {
        const BYTE ab[] = {':', '0', '1', '\r', '\n'};
        ASSERT_TRUE(U_UART_bTransmitData(1, ab, sizeof(ab)));
        ASSERT_TRUE(bWaitFor([] { return L_QUEUE_Inquire(Q_TRANSMIT_UART1) == 0; }));
        ASSERT_TRUE(bWaitFor([] { return uart_info[1].rcv_enable.load() == TRUE; })) << "receiver stays off";
        ASSERT_TRUE(bWaitFor([] { return uart_info[1].xmit_enable.load() == FALSE; }));
        const std::string sReply = ":reply" + std::to_string(i) + "\r\n";
        vWriteMaster(Master(1), sReply);
        EXPECT_EQ(sAwaitReceived(1, sReply.size()), sReply);
    }
}

// Shutdown closes every port, throws queued output away and frees the registrations; the task
// still answers its mailbox.
TEST_F(SerialPorts, ShutdownClosesThePorts) {
    StartUartTask();
    ASSERT_TRUE(U_UART_bAllocateChannel(2));
    ASSERT_TRUE(U_UART_bRegisterForChannel(3, '$', SEMA_TEST_PARAMS));
    ASSERT_TRUE(bWaitFor([] { return T_UART_bChannelIsOwned(2) == TRUE; }));

    GENERIC_MESSAGE msg{};
    msg.Cmd = CMD_ID_SHUTDOWN;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_COM1A, &msg.msghdr, MSG_PRIORITY_NORMAL, SEMA_TEST_CONNECT, 5000), 0);
    for (U8 u8Port = 0; u8Port < UART_PORT_COUNT; ++u8Port) {
        EXPECT_EQ(uart_info[u8Port].dev_handle, 0) << int(u8Port);
        EXPECT_FALSE(T_UART_bChannelIsOwned(u8Port));
    }
    const BYTE ab[] = {'l', 'o', 's', 't'};
    EXPECT_TRUE(U_UART_bTransmitData(2, ab, sizeof(ab)));
    ASSERT_TRUE(bWaitFor([] { return L_QUEUE_Inquire(Q_TRANSMIT_UART2) == 0; }));
    EXPECT_EQ(sReadMaster(Master(2), 1, 100ms), "");

    msg.Cmd = CMD_ID_RUN_SYSTEM;
    EXPECT_EQ(L_MBOX_SendWaitTicks(M_COM1A, &msg.msghdr, MSG_PRIORITY_NORMAL, SEMA_TEST_CONNECT, 5000), 0);
}

// The hand-over rule itself, byte by byte.
TEST(SerialLineRule, RouteByte) {
    CONDITIONAL_CHANNEL_LOCK older{'$', 5, 19, nullptr};
    CONDITIONAL_CHANNEL_LOCK newer{'$', 6, 21, &older};
    CONDITIONAL_CHANNEL_LOCK bang{'!', 7, 23, &newer};
    UART_LINE_STATE st{0, TRUE, FALSE, &bang};
    // Before the first line end, then mid-line, then at a line start.
    const std::string sLine = "$x\rx$y\n$z";
    const UART_BYTE_ROUTE expected[] = {UART_BYTE_DISCARD, UART_BYTE_DISCARD, UART_BYTE_DISCARD,
                                        UART_BYTE_DISCARD, UART_BYTE_DISCARD, UART_BYTE_DISCARD,
                                        UART_BYTE_DISCARD, UART_BYTE_HANDOVER, UART_BYTE_DELIVER};
    for (size_t i = 0; i < sLine.size(); ++i) {
        const CONDITIONAL_CHANNEL_LOCK *pMatch = nullptr;
        EXPECT_EQ(T_UART_eRouteByte(&st, static_cast<BYTE>(sLine[i]), &pMatch), expected[i]) << i;
        if (expected[i] == UART_BYTE_HANDOVER) {
            EXPECT_EQ(pMatch, &newer);
        }
    }
    EXPECT_EQ(st.taskOwner, 21);
}

}  // namespace
