// The key path end to end: key events written to the keypad FIFO reach, through the device
// thread, the scan layer and the keyboard task, the head of that key's registrant list.
//
// Every case starts the keyboard task in a root of its own and ends the process with _exit, so
// that no static destructor runs under the task.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task.h"
#include "LSVC/l_utils.h"
#include "Platform/host/host_keypad.h"
#include "common/cmd_id.h"
#include "core/h_database.h"
#include "core/h_main.h"
#include "core/h_memory.h"
#include "core/h_tick.h"
#include "keypad_fixture.h"
#include "keypad_writer.h"
#include "stubs/stub_22_view_select.h"
#include "ui/dd_keyboard.h"
#include "ui/u_keyboard.h"

namespace {

using namespace std::chrono_literals;

// Mailboxes of tasks that do not run in these cases, used as registrants.
constexpr MBOX MBOX_A = M_VIEW;
constexpr MBOX MBOX_B = M_VIEWKEY;
constexpr MBOX MBOX_C = M_INFO;

constexpr TICKS WAIT_MS = 3000;  // limit of every wait for something that must come

struct KEY_MSG {
    U32 key;
    KEY_STATE state;
    U32 count;
    CURSOR_POSITION cursor;
    U32 flag;
    U32 u32At;  // millisecond clock when it was taken
};

class KeyPath : public KeypadRootTest {
protected:
    // Starts the keyboard task and opens the keypad FIFO once the device thread reads it.
    void vStartKeyboard() {
        ASSERT_EQ(L_TASK_Start(KBDTASK), 0);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        U32 u32 = 0;
        BOOLEAN bValid = FALSE;
        while (!(H_DATABASE_bFetchU32(FCID("TKBD"), &u32, &bValid, nullptr) && bValid)) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "keyboard task never published TKBD";
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(u32, static_cast<U32>(M_KEYB));
        ASSERT_NO_FATAL_FAILURE(vOpenKeypad());
    }

    // Returns once the keyboard task has handled every message sent to it before: a message it
    // does not know is released with its acknowledgement, after the earlier ones.
    static void vSync() {
        auto *pMsg = static_cast<GENERIC_MESSAGE *>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        pMsg->Cmd = CMD_ID_INVALID_ID;
        ASSERT_EQ(L_MBOX_SendWaitTicks(M_KEYB, &pMsg->msghdr, MSG_PRIORITY_NORMAL, SEMA_TEST_PARAMS, WAIT_MS), 0);
        H_MEMORY_vFree(pMsg);
    }

    static void vRegister(MBOX mbox, U32 u32Keys, KEY_STATE filter, KEY_USAGE usage, BOOLEAN bRepeat = FALSE,
                          BOOLEAN bAccelerate = FALSE, CURSOR_MODE mode = NOT_CURSOR_KEY) {
        ASSERT_TRUE(U_KEYBOARD_bRegisterKeys(mbox, u32Keys, filter, bRepeat, bAccelerate, mode, usage));
        vSync();
    }

    void vKey(U16 u16Code, bool bDown) { ASSERT_TRUE(keypad_writer::bKey(m_iFifo, u16Code, bDown)); }

    // The next key message of the mailbox, within the limit.
    static std::optional<KEY_MSG> optNext(MBOX mbox, TICKS tLimit = WAIT_MS) {
        RTXCMSG *pMsg = L_MBOX_ReceiveWaitTicks(mbox, tLimit);
        if (pMsg == nullptr) return std::nullopt;
        const auto *pKey = reinterpret_cast<const MSG_KEY_CHANGE *>(pMsg);
        EXPECT_EQ(pKey->header.Cmd, CMD_ID_KEY_CHANGE);
        EXPECT_EQ(pKey->header.msghdr.MsgPriority, MSG_PRIORITY_KEY);
        EXPECT_EQ(pKey->header.msghdr.sema, 0);
        KEY_MSG msg{pKey->key, pKey->state, pKey->count, pKey->cursor, pKey->flag,
                    H_TICK_u32ReadFreeRunningTimerInMilliSeconds()};
        H_MEMORY_vDumpMail(pMsg);
        return msg;
    }

    static bool bEmpty(MBOX mbox) { return L_MBOX_Receive(mbox) == nullptr; }

};

// Press and release of one key for a key whose head wants both.
void vExpect(const std::optional<KEY_MSG> &msg, U32 u32Key, KEY_STATE state, CURSOR_POSITION cursor = CURSOR_UP) {
    ASSERT_TRUE(msg.has_value()) << "no key message for key 0x" << std::hex << u32Key;
    EXPECT_EQ(msg->key, u32Key);
    EXPECT_EQ(msg->state, state);
    EXPECT_EQ(msg->cursor, cursor);
    EXPECT_EQ(msg->flag, 0u);
}

TEST_F(KeyPath, OnlyTheHeadOfTheKeysListReceivesIt) {
    vStartKeyboard();
    vRegister(MBOX_A, KEY_BIT_MENU, KEY_CHANGE, REGISTER_VIEW);
    vRegister(MBOX_B, KEY_BIT_MENU, KEY_CHANGE, REGISTER_VIEW);  // newest first among equals

    vKey(HOST_KEYPAD_CODE_MENU, true);
    const auto press = optNext(MBOX_B);
    vExpect(press, KEY_BIT_MENU, KEY_DOWN);
    EXPECT_EQ(press->count, 1u);
    vKey(HOST_KEYPAD_CODE_MENU, false);
    vExpect(optNext(MBOX_B), KEY_BIT_MENU, KEY_UP);
    EXPECT_TRUE(bEmpty(MBOX_A));

    // B gives MENU back: A has it again; a weaker class registered later does not take it.
    ASSERT_TRUE(U_KEYBOARD_bUnregisterKeys(MBOX_B, KEY_BIT_MENU));
    vRegister(MBOX_C, KEY_BIT_MENU, KEY_CHANGE, REGISTER_BASIC);
    vKey(HOST_KEYPAD_CODE_MENU, true);
    vExpect(optNext(MBOX_A), KEY_BIT_MENU, KEY_DOWN);
    vKey(HOST_KEYPAD_CODE_MENU, false);
    vExpect(optNext(MBOX_A), KEY_BIT_MENU, KEY_UP);
    EXPECT_TRUE(bEmpty(MBOX_B));
    EXPECT_TRUE(bEmpty(MBOX_C));

    // A stronger class takes it at once, and every key keeps its own list.
    vRegister(MBOX_C, KEY_BIT_MENU | KEY_BIT_EXIT, KEY_DOWN, REGISTER_DIALOG_BOX);
    vKey(HOST_KEYPAD_CODE_EXIT, true);
    vExpect(optNext(MBOX_C), KEY_BIT_EXIT, KEY_DOWN);
    vKey(HOST_KEYPAD_CODE_MENU, true);
    vExpect(optNext(MBOX_C), KEY_BIT_MENU, KEY_DOWN);
    EXPECT_TRUE(bEmpty(MBOX_A));
}

// Records are the host's input events; several may come in one write, mixed with events that are
// no key presses (synchronisation records, the driver's auto-repeat, unknown codes).
TEST_F(KeyPath, InputEventRecordsOfTheHostAreRead) {
    EXPECT_EQ(HOST_KEYPAD_u32RecordSize(), keypad_writer::sizRecord());
    EXPECT_EQ(keypad_writer::sizRecord(), sizeof(void *) == 8 ? 24u : 16u);
    vStartKeyboard();
    vRegister(MBOX_A, KEY_BIT_MENU | KEY_BIT_EXIT | KEY_BIT_MARK, KEY_CHANGE, REGISTER_VIEW);

    ASSERT_TRUE(keypad_writer::bWriteAll(
        m_iFifo, keypad_writer::vecRecords({{keypad_writer::EV_TYPE_KEY, HOST_KEYPAD_CODE_MENU, 1},
                                            {keypad_writer::EV_TYPE_SYN, 0, 0},
                                            {keypad_writer::EV_TYPE_KEY, 2 /* no key of ours */, 1},
                                            {keypad_writer::EV_TYPE_KEY, HOST_KEYPAD_CODE_MENU, 2},
                                            {keypad_writer::EV_TYPE_KEY, HOST_KEYPAD_CODE_EXIT, 1},
                                            {4 /* a scan-code record */, HOST_KEYPAD_CODE_MARK, 1},
                                            {keypad_writer::EV_TYPE_SYN, 0, 0}})));
    // MENU and EXIT go down (in key order if one scan sees both); MARK does not.
    std::vector<U32> keys;
    for (int i = 0; i < 2; ++i) {
        const auto msg = optNext(MBOX_A);
        ASSERT_TRUE(msg.has_value());
        EXPECT_EQ(msg->state, KEY_DOWN);
        keys.push_back(msg->key);
    }
    EXPECT_TRUE((keys == std::vector<U32>{KEY_BIT_MENU, KEY_BIT_EXIT} || keys == std::vector<U32>{KEY_BIT_EXIT, KEY_BIT_MENU}));
    // The auto-repeat record did not release or press MENU again: its release is the next MENU event.
    vKey(HOST_KEYPAD_CODE_MENU, false);
    vExpect(optNext(MBOX_A), KEY_BIT_MENU, KEY_UP);
    EXPECT_TRUE(bEmpty(MBOX_A));
}

TEST_F(KeyPath, UnownedKeyGivesTheErrorClickOnPressOnly) {
    vStartKeyboard();
    vRegister(MBOX_A, KEY_BIT_MARK, KEY_DOWN, REGISTER_VIEW);  // a marker key
    L_SEMA_SetPending(SEMA_KEYCLICK_BAD);

    vKey(HOST_KEYPAD_CODE_MENU, true);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, WAIT_MS), 0) << "no refused-key click";
    vKey(HOST_KEYPAD_CODE_MENU, false);
    vKey(HOST_KEYPAD_CODE_MARK, true);
    vExpect(optNext(MBOX_A), KEY_BIT_MARK, KEY_DOWN);  // the release of MENU was handled before
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0), -lsTIMEOUT) << "the release clicked too";
    EXPECT_TRUE(bEmpty(MBOX_A));
    EXPECT_TRUE(bEmpty(MBOX_B));
}

// POWER is taken only by a mask of POWER alone; a larger mask takes the other keys.
TEST_F(KeyPath, PowerIsTakenOnlyByItsOwnMask) {
    vStartKeyboard();
    vRegister(MBOX_A, KEY_BIT_POWER | KEY_BIT_VIEW, KEY_CHANGE, REGISTER_VIEW);
    vRegister(MBOX_C, KEY_BIT_MARK, KEY_DOWN, REGISTER_VIEW);  // a marker key
    L_SEMA_SetPending(SEMA_KEYCLICK_BAD);
    vKey(HOST_KEYPAD_CODE_POWER, true);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, WAIT_MS), 0);
    vKey(HOST_KEYPAD_CODE_POWER, false);
    vKey(HOST_KEYPAD_CODE_VIEW, true);
    vKey(HOST_KEYPAD_CODE_MARK, true);
    vExpect(optNext(MBOX_C), KEY_BIT_MARK, KEY_DOWN);  // VIEW is down by now
    vKey(HOST_KEYPAD_CODE_VIEW, false);
    vExpect(optNext(MBOX_A), KEY_BIT_VIEW, KEY_DOWN);
    vExpect(optNext(MBOX_A), KEY_BIT_VIEW, KEY_UP);

    vRegister(MBOX_B, KEY_BIT_POWER, KEY_CHANGE, REGISTER_VIEW);
    vKey(HOST_KEYPAD_CODE_POWER, true);
    vExpect(optNext(MBOX_B), KEY_BIT_POWER, KEY_DOWN);
    vKey(HOST_KEYPAD_CODE_POWER, false);
    vExpect(optNext(MBOX_B), KEY_BIT_POWER, KEY_UP);
    EXPECT_TRUE(bEmpty(MBOX_A));
}

// Holding a key registered with repeat: a press with count 1, the first repeat about 500 ms later,
// then one every 200 ms; with acceleration the count grows by one per repeat, without it stays 1.
struct REPEAT_CASE {
    BOOLEAN bAccelerate;
    std::vector<U32> au32Counts;  // of the press and the first two repeats
};

void PrintTo(const REPEAT_CASE &c, std::ostream *os) { *os << (c.bAccelerate ? "accelerated" : "plain"); }

class KeyRepeat : public KeyPath, public ::testing::WithParamInterface<REPEAT_CASE> {};

TEST_P(KeyRepeat, HeldKeyRepeatsOnItsGrid) {
    vStartKeyboard();
    vRegister(MBOX_A, KEY_BIT_ZOOM_IN, KEY_CHANGE, REGISTER_VIEW, TRUE, GetParam().bAccelerate);

    const U32 u32Start = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    vKey(HOST_KEYPAD_CODE_ZOOM_IN, true);
    std::vector<KEY_MSG> downs;
    while (downs.size() < GetParam().au32Counts.size()) {
        const auto msg = optNext(MBOX_A);
        ASSERT_TRUE(msg.has_value()) << "only " << downs.size() << " key-down messages";
        ASSERT_EQ(msg->state, KEY_DOWN);
        downs.push_back(*msg);
    }
    vKey(HOST_KEYPAD_CODE_ZOOM_IN, false);
    std::optional<KEY_MSG> up;
    while ((up = optNext(MBOX_A)).has_value() && up->state == KEY_DOWN) {}  // a repeat may slip in
    vExpect(up, KEY_BIT_ZOOM_IN, KEY_UP);

    std::vector<U32> counts;
    for (const KEY_MSG &m : downs) counts.push_back(m.count);
    EXPECT_EQ(counts, GetParam().au32Counts);
    // No repeat before the repeat delay (500 ms, polled every 40 ms) has passed.
    EXPECT_GE(H_TICK_u32ElapsedTime(u32Start, downs[1].u32At), 450u);
}

INSTANTIATE_TEST_SUITE_P(Acceleration, KeyRepeat,
                         ::testing::Values(REPEAT_CASE{TRUE, {1, 2, 3}}, REPEAT_CASE{FALSE, {1, 1, 1}}),
                         [](const auto &info) { return info.param.bAccelerate ? "Accelerated" : "Plain"; });

// The four arrows are one key with eight directions; the cursor mode decides the diagonals.
struct CURSOR_CASE {
    const char *pcName;
    CURSOR_MODE mode;
    U16 u16First, u16Second;
    CURSOR_POSITION eFirst, eBoth;
};

void PrintTo(const CURSOR_CASE &c, std::ostream *os) { *os << c.pcName; }

class CursorKey : public KeyPath, public ::testing::WithParamInterface<CURSOR_CASE> {};

TEST_P(CursorKey, ArrowsGiveDirections) {
    const CURSOR_CASE &c = GetParam();
    vStartKeyboard();
    vRegister(MBOX_A, KEY_BIT_CURSOR, KEY_CHANGE, REGISTER_VIEW, FALSE, FALSE, c.mode);

    vKey(c.u16First, true);
    vExpect(optNext(MBOX_A), KEY_BIT_CURSOR, KEY_DOWN, c.eFirst);
    vKey(c.u16Second, true);
    vExpect(optNext(MBOX_A), KEY_BIT_CURSOR, KEY_DOWN, c.eBoth);
    vKey(c.u16Second, false);
    vExpect(optNext(MBOX_A), KEY_BIT_CURSOR, KEY_DOWN, c.eFirst);
    vKey(c.u16First, false);
    vExpect(optNext(MBOX_A), KEY_BIT_CURSOR, KEY_UP, CURSOR_UP);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, CursorKey,
    ::testing::Values(
        CURSOR_CASE{"UpRightFourWay", CURSOR_4, HOST_KEYPAD_CODE_CURSOR_UP, HOST_KEYPAD_CODE_CURSOR_RIGHT,
                    CURSOR_NORTH, CURSOR_ILLEGAL},
        CURSOR_CASE{"UpRightEightWay", CURSOR_8, HOST_KEYPAD_CODE_CURSOR_UP, HOST_KEYPAD_CODE_CURSOR_RIGHT,
                    CURSOR_NORTH, CURSOR_NORTH_EAST},
        CURSOR_CASE{"DownLeftEightWay", CURSOR_8, HOST_KEYPAD_CODE_CURSOR_DOWN, HOST_KEYPAD_CODE_CURSOR_LEFT,
                    CURSOR_SOUTH, CURSOR_SOUTH_WEST},
        CURSOR_CASE{"UpDownEightWay", CURSOR_8, HOST_KEYPAD_CODE_CURSOR_UP, HOST_KEYPAD_CODE_CURSOR_DOWN,
                    CURSOR_NORTH, CURSOR_ILLEGAL},
        CURSOR_CASE{"LeftRightFourWay", CURSOR_4, HOST_KEYPAD_CODE_CURSOR_LEFT, HOST_KEYPAD_CODE_CURSOR_RIGHT,
                    CURSOR_WEST, CURSOR_ILLEGAL}),
    [](const auto &info) { return std::string(info.param.pcName); });

// A VIEW press is reported only when it ends; the filter decides which messages the release gives.
struct VIEW_CASE {
    const char *pcName;
    KEY_STATE filter;
    std::vector<KEY_STATE> aeAtRelease;
};

void PrintTo(const VIEW_CASE &c, std::ostream *os) { *os << c.pcName; }

class ViewKey : public KeyPath, public ::testing::WithParamInterface<VIEW_CASE> {};

TEST_P(ViewKey, PressIsReportedAtTheRelease) {
    vStartKeyboard();
    vRegister(MBOX_A, KEY_BIT_VIEW, GetParam().filter, REGISTER_VIEW);
    vRegister(MBOX_A, KEY_BIT_MARK | KEY_BIT_INFO, KEY_DOWN, REGISTER_VIEW);  // marker keys

    vKey(HOST_KEYPAD_CODE_VIEW, true);
    vKey(HOST_KEYPAD_CODE_MARK, true);
    // VIEW comes before MARK in one scan, so a VIEW message at the press would come first.
    vExpect(optNext(MBOX_A), KEY_BIT_MARK, KEY_DOWN);
    vKey(HOST_KEYPAD_CODE_VIEW, false);
    for (KEY_STATE state : GetParam().aeAtRelease) vExpect(optNext(MBOX_A), KEY_BIT_VIEW, state);
    vKey(HOST_KEYPAD_CODE_INFO, true);
    vExpect(optNext(MBOX_A), KEY_BIT_INFO, KEY_DOWN);  // nothing more came for VIEW
    EXPECT_EQ(STUB_GUI_u32SelectViewMenuRegistrations(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Filters, ViewKey,
                         ::testing::Values(VIEW_CASE{"Down", KEY_DOWN, {KEY_DOWN}}, VIEW_CASE{"Up", KEY_UP, {KEY_UP}},
                                           VIEW_CASE{"Change", KEY_CHANGE, {KEY_DOWN, KEY_UP}}),
                         [](const auto &info) { return std::string(info.param.pcName); });

// A VIEW press that nobody owned is not reported at its release to an owner who came meanwhile:
// the release alone is.
TEST_F(KeyPath, ViewReleaseWithoutAnOwnedPressIsOnlyARelease) {
    vStartKeyboard();
    vRegister(MBOX_B, KEY_BIT_MARK, KEY_DOWN, REGISTER_VIEW);  // a marker key
    L_SEMA_SetPending(SEMA_KEYCLICK_BAD);
    vKey(HOST_KEYPAD_CODE_VIEW, true);
    ASSERT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, WAIT_MS), 0);
    vRegister(MBOX_A, KEY_BIT_VIEW, KEY_CHANGE, REGISTER_VIEW);
    vKey(HOST_KEYPAD_CODE_VIEW, false);
    vExpect(optNext(MBOX_A), KEY_BIT_VIEW, KEY_UP);
    vKey(HOST_KEYPAD_CODE_MARK, true);
    vExpect(optNext(MBOX_B), KEY_BIT_MARK, KEY_DOWN);
    EXPECT_TRUE(bEmpty(MBOX_A));
}

// VIEW held longer than a second opens the view-selection Express menu, once per press.
TEST_F(KeyPath, LongViewOpensTheViewSelection) {
    vStartKeyboard();
    vRegister(MBOX_A, KEY_BIT_VIEW, KEY_DOWN, REGISTER_VIEW);

    const U32 u32Start = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    vKey(HOST_KEYPAD_CODE_VIEW, true);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (STUB_GUI_u32SelectViewMenuRegistrations() == 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no view selection";
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_GE(H_TICK_u32ElapsedTime(u32Start, H_TICK_u32ReadFreeRunningTimerInMilliSeconds()), 1000u);
    std::this_thread::sleep_for(200ms);  // a few more polls with VIEW held
    vKey(HOST_KEYPAD_CODE_VIEW, false);
    // The opened Express menu now heads the key lists, so the release is the menu's, not ours.
    EXPECT_EQ(STUB_GUI_u32SelectViewMenuRegistrations(), 1u);  // once per press
}

// GOTO held longer than 1.5 s signals the long-GOTO semaphore, once per press, also when its
// owner registered it with repeat (whose repeats all report count 1).
class LongGoto : public KeyPath, public ::testing::WithParamInterface<BOOLEAN> {};

TEST_P(LongGoto, SignalsOncePerPress) {
    vStartKeyboard();
    vRegister(MBOX_A, KEY_BIT_GOTO, KEY_UP, REGISTER_VIEW, GetParam(), FALSE);
    L_SEMA_SetPending(SEMA_KEYBOARD_LONG_GOTO);

    const U32 u32Start = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    vKey(HOST_KEYPAD_CODE_GOTO, true);
    ASSERT_EQ(L_SEMA_WaitTicks(SEMA_KEYBOARD_LONG_GOTO, 5000), 0) << "no long GOTO";
    EXPECT_GE(H_TICK_u32ElapsedTime(u32Start, H_TICK_u32ReadFreeRunningTimerInMilliSeconds()), 1450u);
    std::this_thread::sleep_for(200ms);  // a few more polls with GOTO held
    vKey(HOST_KEYPAD_CODE_GOTO, false);
    vExpect(optNext(MBOX_A), KEY_BIT_GOTO, KEY_UP);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYBOARD_LONG_GOTO, 0), -lsTIMEOUT) << "signalled twice";
}

INSTANTIATE_TEST_SUITE_P(Registration, LongGoto, ::testing::Values(FALSE, TRUE),
                         [](const auto &info) { return info.param ? "WithRepeat" : "WithoutRepeat"; });

// A short GOTO press gives no long GOTO.
TEST_F(KeyPath, ShortGotoIsNoLongGoto) {
    vStartKeyboard();
    vRegister(MBOX_A, KEY_BIT_GOTO, KEY_CHANGE, REGISTER_VIEW);
    L_SEMA_SetPending(SEMA_KEYBOARD_LONG_GOTO);
    vKey(HOST_KEYPAD_CODE_GOTO, true);
    vExpect(optNext(MBOX_A), KEY_BIT_GOTO, KEY_DOWN);
    vKey(HOST_KEYPAD_CODE_GOTO, false);
    vExpect(optNext(MBOX_A), KEY_BIT_GOTO, KEY_UP);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYBOARD_LONG_GOTO, 0), -lsTIMEOUT);
}

// The option "fake_key" presses and releases one key by itself.
TEST_F(KeyPath, FakeKeyTogglesByItself) {
    opt_fakekey = DKEY_INFO;
    vStartKeyboard();
    vRegister(MBOX_A, KEY_BIT_INFO, KEY_CHANGE, REGISTER_VIEW);
    // The registration may come while the key is down: start from its next press.
    std::optional<KEY_MSG> msg;
    while ((msg = optNext(MBOX_A)).has_value() && msg->state != KEY_DOWN) {}
    vExpect(msg, KEY_BIT_INFO, KEY_DOWN);
    vExpect(optNext(MBOX_A), KEY_BIT_INFO, KEY_UP);
    vExpect(optNext(MBOX_A), KEY_BIT_INFO, KEY_DOWN);
    vExpect(optNext(MBOX_A), KEY_BIT_INFO, KEY_UP);
}

// Keys of the host window reach the same table as the device's.
TEST_F(KeyPath, WindowKeysAreKeysToo) {
    vStartKeyboard();
    vRegister(MBOX_A, KEY_BIT_EXIT, KEY_CHANGE, REGISTER_VIEW);
    HOST_KEYPAD_vInjectKey(HOST_KEYPAD_CODE_EXIT, TRUE);
    vExpect(optNext(MBOX_A), KEY_BIT_EXIT, KEY_DOWN);
    HOST_KEYPAD_vInjectKey(HOST_KEYPAD_CODE_EXIT, FALSE);
    vExpect(optNext(MBOX_A), KEY_BIT_EXIT, KEY_UP);
}

// Without the keyboard task the client functions send nothing.
TEST(KeyClient, NothingIsSentBeforeTheKeyboardTaskIsUp) {
    H_DATABASE_vInit();
    EXPECT_FALSE(U_KEYBOARD_bRegisterKeys(M_VIEW, KEY_BIT_MENU, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW));
    EXPECT_FALSE(U_KEYBOARD_bUnregisterKeys(M_VIEW, KEY_BIT_MENU));
    EXPECT_EQ(L_MBOX_Receive(M_KEYB), nullptr);
}

// The client functions' messages, as the keyboard task receives them.
TEST(KeyClient, MessagesCarryTheRegistration) {
    H_DATABASE_vInit();
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(FCID("TKBD"), M_KEYB, 2, D_MAILBOX, nullptr, DB_NO_TIMEOUT));
    ASSERT_TRUE(U_KEYBOARD_bRegisterKeys(M_VIEW, 0xFFEF, KEY_CHANGE, TRUE, FALSE, CURSOR_8, REGISTER_DIALOG_BOX));
    ASSERT_TRUE(U_KEYBOARD_bUnregisterKeys(M_VIEW, 0x20));

    RTXCMSG *pMsg = L_MBOX_Receive(M_KEYB);
    ASSERT_NE(pMsg, nullptr);
    const auto *pReg = reinterpret_cast<const MSG_REGISTER_FOR_KEYS *>(pMsg);
    EXPECT_EQ(pReg->header.Cmd, CMD_ID_REGISTER_FOR_KEYS);
    EXPECT_EQ(pMsg->MsgPriority, MSG_PRIORITY_NORMAL);
    EXPECT_EQ(pMsg->sema, 0);
    EXPECT_EQ(pReg->keys, 0xFFEFu);
    EXPECT_EQ(pReg->mailbox, M_VIEW);
    EXPECT_EQ(pReg->state, KEY_CHANGE);
    EXPECT_EQ(pReg->usage, REGISTER_DIALOG_BOX);
    EXPECT_EQ(pReg->cursor_mode, CURSOR_8);
    EXPECT_EQ(pReg->repeat, TRUE);
    EXPECT_EQ(pReg->accelerate, FALSE);
    EXPECT_EQ(pReg->flag, 0u);
    EXPECT_EQ(pReg->pass, FALSE);
    H_MEMORY_vFree(pMsg);

    pMsg = L_MBOX_Receive(M_KEYB);
    ASSERT_NE(pMsg, nullptr);
    const auto *pUnreg = reinterpret_cast<const MSG_UNREGISTER_FOR_KEYS *>(pMsg);
    EXPECT_EQ(pUnreg->header.Cmd, CMD_ID_UNREGISTER_FOR_KEYS);
    EXPECT_EQ(pUnreg->keys, 0x20u);
    EXPECT_EQ(pUnreg->mailbox, M_VIEW);
    H_MEMORY_vFree(pMsg);
}

}  // namespace
