// XMODEM transfers: the protocol against scripted peers on an in-memory line with a simulated
// clock, and whole files against lrzsz's sx and rx over a pseudo-terminal on serial port 0.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_mutex.h"
#include "LSVC/l_queue.h"
#include "LSVC/l_task.h"
#include "LSVC/l_utils.h"
#include "Platform/host/host_serial.h"
#include "core/h_database.h"
#include "core/t_uart.h"
#include "core/u_uart.h"
#include "core/u_xmodem.h"

extern char **environ;

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<BYTE>;

constexpr BYTE SOH = 1, STX = 2, EOT = 4, ACK = 6, NAK = 21, CAN = 24, CRC = 'C', FILL = 0x1A;

// CRC-16/XMODEM, bit by bit, independent of the unit's table.
U16 u16Crc(const BYTE *p, size_t n) {
    U16 crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= static_cast<U16>(p[i] << 8);
        for (int b = 0; b < 8; ++b) crc = static_cast<U16>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

Bytes Pattern(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    Bytes v(n);
    for (BYTE &b : v) b = static_cast<BYTE>(gen());
    return v;
}

// One block as a sender puts it on the line.
Bytes Block(BYTE header, int number, const Bytes &data, bool bGoodCrc = true) {
    Bytes v{header, static_cast<BYTE>(number), static_cast<BYTE>(~number)};
    v.insert(v.end(), data.begin(), data.end());
    U16 crc = u16Crc(data.data(), data.size());
    if (!bGoodCrc) crc ^= 1;
    v.push_back(static_cast<BYTE>(crc >> 8));
    v.push_back(static_cast<BYTE>(crc & 0xFF));
    return v;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes v;
    for (const Bytes &p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

// An in-memory line. The peer is asked to act whenever the unit waits for a byte and none is
// there; a wait that stays unanswered advances the simulated clock by its limit.
struct FakeLine {
    std::deque<BYTE> in;
    Bytes out;
    U32 u32Now = 0;
    std::function<void(FakeLine &)> peer;

    XMODEM_LINK Link() { return {eReceive, eTransmit, u32Clock, vPause, this}; }

    static XMODEM_STAT eReceive(void *pCtx, BYTE *pb, TICKS tLimit) {
        FakeLine &l = *static_cast<FakeLine *>(pCtx);
        if (l.in.empty() && tLimit > 0 && l.peer) l.peer(l);
        if (l.in.empty()) {
            l.u32Now += tLimit;
            return XMODEM_TIMEOUT;
        }
        *pb = l.in.front();
        l.in.pop_front();
        return XMODEM_OK;
    }
    static XMODEM_STAT eTransmit(void *pCtx, BYTE b, TICKS) {
        static_cast<FakeLine *>(pCtx)->out.push_back(b);
        return XMODEM_OK;
    }
    static U32 u32Clock(void *pCtx) { return static_cast<FakeLine *>(pCtx)->u32Now; }
    static void vPause(void *pCtx, TICKS t) { static_cast<FakeLine *>(pCtx)->u32Now += t; }
};

// ---------------------------------------------------------------------------------------------
// Receiving from a scripted sender

struct ReceiveCase {
    const char *pcName;
    Bytes input;          // everything the sender puts on the line
    S32 s32Buffer;        // receive buffer size
    BOOLEAN bExpected;
    S32 s32Count;
    Bytes expectedOut;    // the unit's answers
};

Bytes Cans() { return Bytes(8, CAN); }

std::vector<ReceiveCase> ReceiveCases() {
    const Bytes a = Pattern(128, 1), b = Pattern(1024, 2), c = Pattern(128, 3);
    // Data that looks like control bytes, for a block refused before its data arrive.
    Bytes tricky(128, EOT);
    tricky[7] = STX;
    tricky[9] = CAN;
    std::vector<ReceiveCase> cases = {
        {"MixedBlockSizes", Cat({Block(SOH, 1, a), Block(STX, 2, b), {EOT, EOT}}), 4096, TRUE, 1152,
         {CRC, ACK, ACK, NAK, ACK}},
        {"LostAckRepeatsABlock", Cat({Block(SOH, 1, a), Block(SOH, 1, a), Block(SOH, 2, c), {EOT, EOT}}), 4096, TRUE,
         256, {CRC, ACK, ACK, ACK, NAK, ACK}},
        {"CrcErrorIsResent", Cat({Block(SOH, 1, a, false), Block(SOH, 1, a), {EOT, EOT}}), 4096, TRUE, 128,
         {CRC, NAK, ACK, NAK, ACK}},
        {"WrongNumberSkipsTheBlock", Cat({Block(SOH, 3, tricky), Block(SOH, 1, a), {EOT, EOT}}), 4096, TRUE, 128,
         {CRC, NAK, ACK, NAK, ACK}},
        {"EotFirst", {EOT, EOT}, 4096, TRUE, 0, {CRC, NAK, ACK}},
        {"CancelAfterEotFails", Cat({Block(SOH, 1, a), {EOT, CAN}}), 4096, FALSE, 128,
         Cat({{CRC, ACK, NAK}, Cans()})},
        {"SilenceAfterEotFails", Cat({Block(SOH, 1, a), {EOT}}), 4096, FALSE, 128, Cat({{CRC, ACK, NAK}, Cans()})},
        {"CancelAtStart", {CAN, CAN}, 4096, FALSE, 0, {CRC}},
        {"BufferTooSmall", Block(STX, 1, b), 1000, FALSE, 0, Cat({{CRC}, Cans()})},
        {"BufferFull", Cat({Block(SOH, 1, a), Block(SOH, 2, c)}), 128, FALSE, 128, Cat({{CRC, ACK}, Cans()})},
    };
    // Eleven bad blocks in a row.
    ReceiveCase eleven{"ElevenNaksAbort", {}, 4096, FALSE, 0, {CRC}};
    for (int i = 0; i < 11; ++i) {
        const Bytes bad = Block(SOH, 1, a, false);
        eleven.input.insert(eleven.input.end(), bad.begin(), bad.end());
        eleven.expectedOut.push_back(NAK);
    }
    eleven.expectedOut.insert(eleven.expectedOut.end(), 8, CAN);
    cases.push_back(eleven);
    return cases;
}

TEST(XmodemReceive, ScriptedSenders) {
    for (const ReceiveCase &c : ReceiveCases()) {
        FakeLine line;
        line.in.assign(c.input.begin(), c.input.end());
        const XMODEM_LINK link = line.Link();
        Bytes buffer(static_cast<size_t>(c.s32Buffer), 0xEE);
        S32 s32Size = c.s32Buffer;
        EXPECT_EQ(U_XMODEM_bReceiveOverLink(&link, buffer.data(), &s32Size, nullptr, nullptr), c.bExpected) << c.pcName;
        EXPECT_EQ(s32Size, c.s32Count) << c.pcName;
        EXPECT_EQ(line.out, c.expectedOut) << c.pcName;
        EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_XMODEM), 0) << c.pcName;
    }
}

TEST(XmodemReceive, BlocksArriveInOrderWithoutDuplicates) {
    const Bytes a = Pattern(128, 1), b = Pattern(1024, 2), c = Pattern(128, 3);
    FakeLine line;
    const Bytes input = Cat({Block(SOH, 1, a), Block(STX, 2, b), Block(STX, 2, b), Block(SOH, 3, c), {EOT, EOT}});
    line.in.assign(input.begin(), input.end());
    const XMODEM_LINK link = line.Link();
    Bytes buffer(2048);
    S32 s32Size = 2048;
    ASSERT_TRUE(U_XMODEM_bReceiveOverLink(&link, buffer.data(), &s32Size, nullptr, nullptr));
    ASSERT_EQ(s32Size, 1280);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 1280), Cat({a, b, c}));
}

// With a callback each block is handed over from the start of the buffer, then the end is told.
TEST(XmodemReceive, CallbackGetsEveryBlockAndTheEnd) {
    const Bytes a = Pattern(1024, 4), b = Pattern(128, 5);
    FakeLine line;
    const Bytes input = Cat({Block(STX, 1, a), Block(SOH, 2, b), {EOT, EOT}});
    line.in.assign(input.begin(), input.end());
    const XMODEM_LINK link = line.Link();
    struct Got {
        std::vector<Bytes> blocks;
        int nEnds = 0;
    } got;
    auto pfn = [](S32 s32Len, BYTE *p, void *pv) {
        Got &g = *static_cast<Got *>(pv);
        if (s32Len == 0 && p == nullptr) {
            ++g.nEnds;
        } else {
            g.blocks.emplace_back(p, p + s32Len);
        }
    };
    Bytes work(1024);
    S32 s32Size = 1024;
    ASSERT_TRUE(U_XMODEM_bReceiveOverLink(&link, work.data(), &s32Size, pfn, &got));
    EXPECT_EQ(s32Size, 128);  // the last block's length
    EXPECT_EQ(got.blocks, (std::vector<Bytes>{a, b}));
    EXPECT_EQ(got.nEnds, 1);
}

// A sender that never shows up: "C" once a second for two minutes, then failure.
TEST(XmodemReceive, GivesUpAfterTwoMinutes) {
    FakeLine line;
    const XMODEM_LINK link = line.Link();
    Bytes buffer(1024);
    S32 s32Size = 1024;
    EXPECT_FALSE(U_XMODEM_bReceiveOverLink(&link, buffer.data(), &s32Size, nullptr, nullptr));
    EXPECT_EQ(s32Size, 0);
    EXPECT_EQ(line.u32Now, 120000u);
    EXPECT_EQ(line.out, Bytes(120, CRC));
}

// ---------------------------------------------------------------------------------------------
// Sending to a scripted receiver

// A receiver that asks with "C", answers each whole block as told (ACK unless the script says
// otherwise) and NAKs the first EOT.
struct ScriptedReceiver {
    std::vector<Bytes> blocks;              // every block seen, header to CRC
    std::function<BYTE(size_t)> answer;     // by block index; ACK when empty
    BYTE eotAnswer = ACK;                   // the answer to the second EOT
    int nEotSilence = 0;                    // waits of the sender that the first EOT's answer lets pass
    size_t pos = 0;
    int nEots = 0;
    bool bAsked = false;

    void operator()(FakeLine &l) {
        if (!bAsked) {
            bAsked = true;
            l.in.push_back(CRC);
            return;
        }
        if (pos < l.out.size() && l.out[pos] == EOT) {
            if (nEots == 0 && nEotSilence-- > 0) return;
            ++pos;
            l.in.push_back(++nEots == 1 ? NAK : eotAnswer);
        } else if (l.out.size() - pos >= 1029) {
            blocks.emplace_back(l.out.begin() + static_cast<long>(pos), l.out.begin() + static_cast<long>(pos) + 1029);
            pos += 1029;
            l.in.push_back(answer ? answer(blocks.size() - 1) : ACK);
        }
    }
};

void ExpectBlock(const Bytes &block, int number, const Bytes &data) {
    ASSERT_EQ(block.size(), 1029u);
    EXPECT_EQ(block[0], STX);
    EXPECT_EQ(block[1], static_cast<BYTE>(number));
    EXPECT_EQ(block[2], static_cast<BYTE>(~number));
    Bytes expected = data;
    expected.resize(1024, FILL);
    EXPECT_EQ(Bytes(block.begin() + 3, block.begin() + 1027), expected);
    const U16 crc = u16Crc(block.data() + 3, 1024);
    EXPECT_EQ(block[1027], crc >> 8);
    EXPECT_EQ(block[1028], crc & 0xFF);
}

TEST(XmodemTransmit, BufferGoesInFilledOneKBlocks) {
    for (size_t nSize : {size_t{1500}, size_t{0}, size_t{2048}}) {
        Bytes data = Pattern(nSize, 7);
        FakeLine line;
        ScriptedReceiver rx;
        line.peer = std::ref(rx);
        const XMODEM_LINK link = line.Link();
        EXPECT_TRUE(U_XMODEM_bTransmitOverLink(&link, data.data(), static_cast<S32>(nSize), nullptr, nullptr)) << nSize;
        const size_t nBlocks = nSize == 0 ? 1 : (nSize + 1023) / 1024;
        ASSERT_EQ(rx.blocks.size(), nBlocks) << nSize;
        for (size_t i = 0; i < nBlocks; ++i) {
            const size_t nFrom = i * 1024, nTo = std::min(nSize, nFrom + 1024);
            ExpectBlock(rx.blocks[i], static_cast<int>(i + 1), Bytes(data.begin() + static_cast<long>(nFrom),
                                                                    data.begin() + static_cast<long>(nTo)));
        }
        EXPECT_EQ(rx.nEots, 2);
        EXPECT_EQ(line.out.size(), rx.pos);  // nothing after the second EOT
    }
}

TEST(XmodemTransmit, CallbackFillsEachBlock) {
    struct Source {
        std::vector<Bytes> chunks{Pattern(1024, 8), Pattern(10, 9)};
        size_t next = 0;
    } src;
    auto pfn = [](BYTE *p, void *pv) -> S32 {
        Source &s = *static_cast<Source *>(pv);
        if (s.next == s.chunks.size()) return 0;
        const Bytes &c = s.chunks[s.next++];
        std::copy(c.begin(), c.end(), p);
        return static_cast<S32>(c.size());
    };
    FakeLine line;
    ScriptedReceiver rx;
    line.peer = std::ref(rx);
    const XMODEM_LINK link = line.Link();
    Bytes work(1024);
    ASSERT_TRUE(U_XMODEM_bTransmitOverLink(&link, work.data(), 1024, pfn, &src));
    ASSERT_EQ(rx.blocks.size(), 2u);
    ExpectBlock(rx.blocks[0], 1, src.chunks[0]);
    ExpectBlock(rx.blocks[1], 2, src.chunks[1]);
}

// A NAK asks for the block again at once, not after ten seconds of waiting for an ACK.
TEST(XmodemTransmit, NakResendsTheBlock) {
    const Bytes data = Pattern(100, 10);
    FakeLine line;
    ScriptedReceiver rx;
    rx.answer = [](size_t i) { return i == 0 ? NAK : ACK; };
    line.peer = std::ref(rx);
    const XMODEM_LINK link = line.Link();
    ASSERT_TRUE(U_XMODEM_bTransmitOverLink(&link, const_cast<BYTE *>(data.data()), 100, nullptr, nullptr));
    ASSERT_EQ(rx.blocks.size(), 2u);
    EXPECT_EQ(rx.blocks[0], rx.blocks[1]);
    EXPECT_LT(line.u32Now, 1000u) << "simulated time spent waiting";
}

// Receivers answer an EOT only once the line has stayed quiet for a while (lrzsz's rx after a
// second): the sender waits for that answer as long as for any other.
TEST(XmodemTransmit, EotAnswerMayTakeSeconds) {
    for (int nSilence : {1, 3, 9}) {
        const Bytes data = Pattern(10, 15);
        FakeLine line;
        ScriptedReceiver rx;
        rx.nEotSilence = nSilence;
        line.peer = std::ref(rx);
        const XMODEM_LINK link = line.Link();
        EXPECT_TRUE(U_XMODEM_bTransmitOverLink(&link, const_cast<BYTE *>(data.data()), 10, nullptr, nullptr))
            << nSilence;
        EXPECT_EQ(rx.nEots, 2) << nSilence;
    }
}

TEST(XmodemTransmit, Failures) {
    struct Case {
        const char *pcName;
        std::function<BYTE(size_t)> answer;
        BYTE eotAnswer;
    };
    const Case cases[] = {
        {"CancelledBlock", [](size_t) { return CAN; }, ACK},
        {"BlockNeverAcknowledged", [](size_t) { return BYTE{'?'}; }, ACK},
        {"EotNotAcknowledged", nullptr, BYTE{'?'}},
    };
    // ... and an EOT that stays unanswered for ten seconds.
    {
        const Bytes data = Pattern(10, 16);
        FakeLine line;
        ScriptedReceiver rx;
        rx.nEotSilence = 10;
        line.peer = std::ref(rx);
        const XMODEM_LINK link = line.Link();
        EXPECT_FALSE(U_XMODEM_bTransmitOverLink(&link, const_cast<BYTE *>(data.data()), 10, nullptr, nullptr));
    }
    for (const Case &c : cases) {
        const Bytes data = Pattern(300, 11);
        FakeLine line;
        ScriptedReceiver rx;
        rx.answer = c.answer;
        rx.eotAnswer = c.eotAnswer;
        line.peer = std::ref(rx);
        const XMODEM_LINK link = line.Link();
        EXPECT_FALSE(U_XMODEM_bTransmitOverLink(&link, const_cast<BYTE *>(data.data()), 300, nullptr, nullptr))
            << c.pcName;
        EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_XMODEM), 0) << c.pcName;
    }
    // Nobody asks for the transfer.
    FakeLine line;
    const XMODEM_LINK link = line.Link();
    BYTE b = 0;
    EXPECT_FALSE(U_XMODEM_bTransmitOverLink(&link, &b, 1, nullptr, nullptr));
    EXPECT_EQ(line.u32Now, 120000u);
    EXPECT_TRUE(line.out.empty());
}

TEST(XmodemPorts, PortAboveThreeFails) {
    BYTE ab[16] = {};
    S32 s32Size = 16;
    EXPECT_FALSE(U_XMODEM_bTransmit(4, ab, 16, nullptr, nullptr));
    EXPECT_FALSE(U_XMODEM_bReceive(4, ab, &s32Size, nullptr, nullptr));
    EXPECT_EQ(s32Size, 0);
}

// ---------------------------------------------------------------------------------------------
// Against lrzsz over a pseudo-terminal on serial port 0

class XmodemLrzsz : public ::testing::Test {
protected:
    void SetUp() override {
        std::string sTemplate = (std::filesystem::temp_directory_path() / "pelmor-xmodem-XXXXXX").string();
        ASSERT_NE(::mkdtemp(sTemplate.data()), nullptr);
        m_sRoot = sTemplate;
        ::setenv("PELMOR_ROOT", m_sRoot.c_str(), 1);
        std::filesystem::create_directories(L_UTILS_cpGetPathnamePtr());
        H_DATABASE_vInit();
        ASSERT_TRUE(HOST_SERIAL_bCreatePty("/dev/ttyS0", &m_pty));

        // The UART task as Main starts it; the test is the client that owns port 0. Bytes that
        // arrive in the task's start-up period are thrown away, so probe until one gets through.
        ASSERT_EQ(L_MBOX_DefineSema(M_COM1A, SEMA_MBOX_COM1A), 0);
        ASSERT_EQ(L_TASK_Start(UARTTASK), 0);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!H_DATABASE_bFetchU32(FCID("TURT"), nullptr, nullptr, nullptr)) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(U_UART_bAllocateChannel(0));
        U16 u16 = 0;
        do {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            ASSERT_EQ(::write(m_pty.iMaster, "?", 1), 1);
        } while (L_QUEUE_GetWaitTicks(Q_RECEIVE_UART0, &u16, 20) != 0);
        std::this_thread::sleep_for(50ms);  // the last probes reach the queue
        while (L_QUEUE_Get(Q_RECEIVE_UART0, &u16) == 0) {
        }
        tcflush(m_pty.iMaster, TCIOFLUSH);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_sRoot, ec);
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(HasFailure() ? 1 : 0);  // the UART task and its readers are still running
    }

    // Starts an lrzsz program on the port's line and relays between them. lrzsz reads from a
    // terminal of its own (its timing depends on that) and writes into a pipe: when it ends it
    // empties its terminal's queues (tcflush), which on a pseudo-terminal would also throw away
    // its last answer before the unit had read it.
    pid_t Spawn(const std::string &sCommand) {
        int iMaster = -1, iSlave = -1, aiPipe[2] = {-1, -1};
        EXPECT_EQ(::openpty(&iMaster, &iSlave, nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(::pipe2(aiPipe, O_CLOEXEC), 0);
        ::fcntl(iMaster, F_SETFD, FD_CLOEXEC);
        ::fcntl(iSlave, F_SETFD, FD_CLOEXEC);
        termios tio{};
        ::tcgetattr(iSlave, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(iSlave, TCSANOW, &tio);

        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, iSlave, 0);
        posix_spawn_file_actions_adddup2(&fa, aiPipe[1], 1);
        const std::string sLog = m_sRoot + "/lrzsz.log";
        posix_spawn_file_actions_addopen(&fa, 2, sLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_addchdir_np(&fa, m_sRoot.c_str());
        std::vector<std::string> args = {"sh", "-c", "exec " + sCommand};
        std::vector<char *> argv;
        for (std::string &s : args) argv.push_back(s.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        const int iErr = posix_spawnp(&pid, "sh", &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        ::close(iSlave);
        ::close(aiPipe[1]);
        EXPECT_EQ(iErr, 0) << sCommand;

        m_bRelayStop = false;
        m_relay = std::thread([this, iMaster, iFrom = aiPipe[0]] {
            bool bFromOpen = true;
            while (!m_bRelayStop) {
                pollfd afd[2] = {{m_pty.iMaster, POLLIN, 0}, {bFromOpen ? iFrom : -1, POLLIN, 0}};
                if (::poll(afd, 2, 20) <= 0) continue;
                char ac[4096];
                if (afd[0].revents & POLLIN) {
                    const ssize_t n = ::read(m_pty.iMaster, ac, sizeof(ac));
                    if (n > 0) (void)!::write(iMaster, ac, static_cast<size_t>(n));
                }
                if (afd[1].revents & (POLLIN | POLLHUP)) {
                    const ssize_t n = ::read(iFrom, ac, sizeof(ac));
                    if (n > 0) {
                        (void)!::write(m_pty.iMaster, ac, static_cast<size_t>(n));
                    } else {
                        bFromOpen = false;
                    }
                }
            }
            ::close(iMaster);
            ::close(iFrom);
        });
        return iErr == 0 ? pid : -1;
    }

    // The program's exit status, -1 when it does not end within the limit (it is killed).
    int Wait(pid_t pid, std::chrono::seconds limit = 30s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int iResult = -1;
        for (;;) {
            int iStatus = 0;
            if (::waitpid(pid, &iStatus, WNOHANG) == pid) {
                iResult = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &iStatus, 0);
                break;
            }
            std::this_thread::sleep_for(5ms);
        }
        m_bRelayStop = true;
        m_relay.join();
        return iResult;
    }

    std::string Log() const {
        std::ifstream f(m_sRoot + "/lrzsz.log");
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    std::string m_sRoot;
    HOST_SERIAL_PTY m_pty{-1, -1};
    std::thread m_relay;
    std::atomic<bool> m_bRelayStop{false};
};

// The received file is the sent one followed by nothing but fill bytes, up to a whole block.
void ExpectPadded(const Bytes &got, const Bytes &sent, size_t nBlock) {
    ASSERT_GE(got.size(), sent.size());
    EXPECT_LT(got.size() - sent.size(), nBlock);
    EXPECT_TRUE(std::equal(sent.begin(), sent.end(), got.begin()));
    EXPECT_TRUE(std::all_of(got.begin() + static_cast<long>(sent.size()), got.end(), [](BYTE b) { return b == FILL; }));
}

TEST_F(XmodemLrzsz, ReceivesFromSx) {
    struct Case {
        const char *pcOption;
        size_t nSize;
    };
    for (const Case &c : {Case{"-k", 5000}, Case{"-b", 1300}}) {
        const Bytes sent = Pattern(c.nSize, 12);
        const std::string sFile = m_sRoot + "/out.bin";
        std::ofstream(sFile, std::ios::binary).write(reinterpret_cast<const char *>(sent.data()),
                                                     static_cast<std::streamsize>(sent.size()));
        const pid_t pid = Spawn(std::string("sx -q ") + c.pcOption + " out.bin");
        ASSERT_GT(pid, 0);
        Bytes buffer(8192);
        S32 s32Size = static_cast<S32>(buffer.size());
        EXPECT_TRUE(U_XMODEM_bReceive(0, buffer.data(), &s32Size, nullptr, nullptr)) << c.pcOption << Log();
        EXPECT_EQ(Wait(pid), 0) << c.pcOption << Log();
        buffer.resize(static_cast<size_t>(s32Size));
        ExpectPadded(buffer, sent, std::string(c.pcOption) == "-k" ? 1024 : 128);
    }
}

TEST_F(XmodemLrzsz, SendsToRx) {
    for (size_t nSize : {size_t{3000}, size_t{2048}}) {
        const Bytes sent = Pattern(nSize, 13);
        const std::string sFile = m_sRoot + "/in.bin";
        std::filesystem::remove(sFile);
        const pid_t pid = Spawn("rx -q -c -b in.bin");
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(U_XMODEM_bTransmit(0, const_cast<BYTE *>(sent.data()), static_cast<S32>(nSize), nullptr, nullptr))
            << Log();
        EXPECT_EQ(Wait(pid), 0) << Log();
        std::ifstream f(sFile, std::ios::binary);
        const Bytes got((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        ExpectPadded(got, sent, 1024);
    }
}

// rx damages blocks on purpose now and then; every one is sent again until it is right.
TEST_F(XmodemLrzsz, SendsToRxThroughCrcErrors) {
    const Bytes sent = Pattern(4000, 14);
    const pid_t pid = Spawn("rx -q -c -b --errors 2500 in.bin");
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(U_XMODEM_bTransmit(0, const_cast<BYTE *>(sent.data()), 4000, nullptr, nullptr)) << Log();
    EXPECT_EQ(Wait(pid), 0) << Log();
    std::ifstream f(m_sRoot + "/in.bin", std::ios::binary);
    const Bytes got((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ExpectPadded(got, sent, 1024);
}

}  // namespace
