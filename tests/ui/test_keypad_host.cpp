// The host keypad layer: whole input-event records from the keypad device, a FIFO that outlives
// its writers, and keys of the host window.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/host/host_keypad.h"
#include "keypad_writer.h"

namespace {

using keypad_writer::EV_TYPE_KEY;
using keypad_writer::EV_TYPE_SYN;

class HostKeypad : public ::testing::Test {
protected:
    void SetUp() override {
        std::string sTemplate = (std::filesystem::temp_directory_path() / "pelmor-keypad-XXXXXX").string();
        ASSERT_NE(mkdtemp(sTemplate.data()), nullptr);
        m_sRoot = sTemplate;
        setenv("PELMOR_ROOT", m_sRoot.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_sRoot, ec);
    }
    std::string m_sRoot;
};

void vExpectEvent(int iFd, U16 u16Type, U16 u16Code, S32 s32Value) {
    HOST_KEYPAD_EVENT event{};
    ASSERT_EQ(HOST_KEYPAD_iReadEvent(iFd, &event), 1);
    EXPECT_EQ(event.u16Type, u16Type);
    EXPECT_EQ(event.u16Code, u16Code);
    EXPECT_EQ(event.s32Value, s32Value);
}

TEST_F(HostKeypad, RecordsArePutTogetherFromPartialWrites) {
    int aiPipe[2];
    ASSERT_EQ(pipe(aiPipe), 0);
    const std::vector<unsigned char> bytes = keypad_writer::vecRecords(
        {{EV_TYPE_KEY, HOST_KEYPAD_CODE_MENU, 1}, {EV_TYPE_SYN, 0, 0}, {EV_TYPE_KEY, HOST_KEYPAD_CODE_MENU, 0}});
    // The first record in three writes, the rest with a record cut short at the end.
    const size_t sizRecord = keypad_writer::sizRecord();
    ASSERT_EQ(write(aiPipe[1], bytes.data(), 5), 5);
    ASSERT_EQ(write(aiPipe[1], bytes.data() + 5, 9), 9);
    ASSERT_EQ(write(aiPipe[1], bytes.data() + 14, bytes.size() - 14), static_cast<ssize_t>(bytes.size() - 14));
    ASSERT_EQ(write(aiPipe[1], bytes.data(), sizRecord - 1), static_cast<ssize_t>(sizRecord - 1));
    close(aiPipe[1]);

    vExpectEvent(aiPipe[0], EV_TYPE_KEY, HOST_KEYPAD_CODE_MENU, 1);
    vExpectEvent(aiPipe[0], EV_TYPE_SYN, 0, 0);
    vExpectEvent(aiPipe[0], EV_TYPE_KEY, HOST_KEYPAD_CODE_MENU, 0);
    HOST_KEYPAD_EVENT event{};
    EXPECT_EQ(HOST_KEYPAD_iReadEvent(aiPipe[0], &event), 0);  // the cut record is dropped at the end
    close(aiPipe[0]);
}

TEST_F(HostKeypad, TheWriterSideIsTheHostsInputEvent) {
    int aiPipe[2];
    ASSERT_EQ(pipe(aiPipe), 0);
    ASSERT_TRUE(HOST_KEYPAD_bWriteEvent(aiPipe[1], EV_TYPE_KEY, HOST_KEYPAD_CODE_GOTO, 2));
    close(aiPipe[1]);
    std::vector<unsigned char> bytes(64);
    const ssize_t n = read(aiPipe[0], bytes.data(), bytes.size());
    close(aiPipe[0]);
    ASSERT_EQ(n, static_cast<ssize_t>(keypad_writer::sizRecord()));
    EXPECT_EQ(HOST_KEYPAD_u32RecordSize(), keypad_writer::sizRecord());
    // type, code and value follow the time stamp.
    const std::vector<unsigned char> expected = keypad_writer::vecRecords({{EV_TYPE_KEY, HOST_KEYPAD_CODE_GOTO, 2}});
    EXPECT_TRUE(std::equal(bytes.begin() + n - 8, bytes.begin() + n, expected.end() - 8));
}

TEST_F(HostKeypad, FifoOutlivesItsWriters) {
    ASSERT_TRUE(keypad_writer::bMakeFifo(HOST_KEYPAD_pcDevicePath()));
    EXPECT_EQ(std::string(HOST_KEYPAD_pcDevicePath()), m_sRoot + "/dev/input/event0");
    const int iFd = HOST_KEYPAD_iOpen();  // does not wait for a writer
    ASSERT_GE(iFd, 0);

    for (U16 u16Code : {HOST_KEYPAD_CODE_EXIT, HOST_KEYPAD_CODE_VIEW}) {
        const int iWriter = keypad_writer::iOpenWriter(HOST_KEYPAD_pcDevicePath());
        ASSERT_GE(iWriter, 0);
        ASSERT_TRUE(keypad_writer::bKey(iWriter, u16Code, true));
        close(iWriter);
        vExpectEvent(iFd, EV_TYPE_KEY, u16Code, 1);
        vExpectEvent(iFd, EV_TYPE_SYN, 0, 0);
        // Its writer gone, the FIFO still has one: no end of file, the next read would wait.
        pollfd pfd{iFd, POLLIN, 0};
        EXPECT_EQ(poll(&pfd, 1, 0), 0);
    }
    HOST_KEYPAD_vClose(iFd);
}

TEST_F(HostKeypad, MissingDeviceDoesNotOpen) { EXPECT_EQ(HOST_KEYPAD_iOpen(), -1); }

std::vector<HOST_KEYPAD_EVENT> s_vecHandled;
void vHandler(const HOST_KEYPAD_EVENT *pEvent) { s_vecHandled.push_back(*pEvent); }

TEST_F(HostKeypad, WindowKeysGoToTheHandler) {
    HOST_KEYPAD_vInjectKey(HOST_KEYPAD_CODE_MENU, TRUE);  // no handler yet: dropped
    HOST_KEYPAD_vSetHandler(vHandler);
    HOST_KEYPAD_vInjectKey(HOST_KEYPAD_CODE_MENU, TRUE);
    HOST_KEYPAD_vInjectKey(HOST_KEYPAD_CODE_MENU, FALSE);
    // PC keys stand for the unit's keys: the up arrow (103, the keypad's ZOOM OUT code) is the
    // cursor's up arrow; a key without a meaning is dropped.
    HOST_KEYPAD_vWindowKey(103, TRUE);
    HOST_KEYPAD_vWindowKey(31 /* S */, TRUE);
    HOST_KEYPAD_vSetHandler(nullptr);
    ASSERT_EQ(s_vecHandled.size(), 3u);
    EXPECT_EQ(s_vecHandled[0].u16Type, HOST_KEYPAD_EV_KEY);
    EXPECT_EQ(s_vecHandled[0].u16Code, HOST_KEYPAD_CODE_MENU);
    EXPECT_EQ(s_vecHandled[0].s32Value, HOST_KEYPAD_PRESS);
    EXPECT_EQ(s_vecHandled[1].s32Value, HOST_KEYPAD_RELEASE);
    EXPECT_EQ(s_vecHandled[2].u16Code, HOST_KEYPAD_CODE_CURSOR_UP);
    EXPECT_EQ(s_vecHandled[2].s32Value, HOST_KEYPAD_PRESS);
}

}  // namespace
