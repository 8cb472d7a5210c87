// SD-card slots: card events, mounting (partitioned, raw, write-protected), unmounting, the
// watcher's wake-ups of the card task, and the host's card-full and event-line handling.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

#include "LSVC/l_codes.h"
#include "LSVC/l_ids.h"
#include "LSVC/l_sema.h"
#include "Platform/host/host_cards.h"
#include "core/dd_sd.h"

namespace {

// Each case runs in its own root, with the card pauses shortened to a few milliseconds.
class Cards : public ::testing::Test {
protected:
    void SetUp() override
    {
        char acTemplate[] = "/tmp/pelmor-cards-XXXXXX";
        ASSERT_NE(::mkdtemp(acTemplate), nullptr);
        m_sRoot = acTemplate;
        ::setenv("PELMOR_ROOT", m_sRoot.c_str(), 1);
        ::unsetenv("PELMOR_CWD");
        ::setenv("PELMOR_CARD_DELAY_MS", "5", 1);
        ::umask(022);
    }
    void TearDown() override { std::system(("rm -rf '" + m_sRoot + "'").c_str()); }

    std::string m_sRoot;
};

std::string sReadFile(const std::string &sPath)
{
    std::ifstream in(sPath);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Mounts the slot's card and returns the log of it.
std::string sInitLog(int nSlot, BOOLEAN *pbResult)
{
    testing::internal::CaptureStdout();
    *pbResult = DD_SD_bInitCard(nSlot);
    return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST_F(Cards, CardsMountAsTheirKindAllows)
{
    struct Case {
        const char *pcInsert;
        const char *pcFound;  // log line of the mount
        bool bWritable;
    };
    const Case kCases[] = {
        {"insert 0", "FOUND /mnt/mmc0, retry = 3", true},
        {"insert 0 ro", "FOUND RO /mnt/mmc0, retry = 3", false},
        // Without a partition table: three failed partition attempts, then the whole device.
        {"insert 0 raw", "FOUND RAW /mnt/mmc0, retry = 3", true},
        {"insert 0 raw ro", "FOUND RAW RO /mnt/mmc0, retry = 3", false},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.pcInsert);
        ASSERT_TRUE(HOST_CARDS_bCommand(c.pcInsert));
        BOOLEAN bResult = FALSE;
        const std::string sLog = sInitLog(0, &bResult);
        EXPECT_TRUE(bResult);
        EXPECT_NE(sLog.find(std::string(c.pcFound) + "\r\n"), std::string::npos) << sLog;
        EXPECT_NE(sLog.find("type = SD"), std::string::npos) << sLog;
        EXPECT_EQ(DD_SD_eReadCardType(0), SD_CARD_PRESENT);
        EXPECT_EQ(DD_SD_bIsHardwareWriteEnabled(0), c.bWritable ? TRUE : FALSE);
        EXPECT_TRUE(HOST_CARDS_bMounted(0));
        EXPECT_EQ(DD_SD_psGetStatus(0)->nLogicalID, 1);
        EXPECT_STREQ(DD_SD_psGetStatus(0)->cFullName, "mmc1:0001");
        // The other slot is untouched.
        EXPECT_EQ(DD_SD_eReadCardType(1), NO_CARD_PRESENT);

        DD_SD_vUmount(0);
        EXPECT_EQ(DD_SD_eReadCardType(0), NO_CARD_PRESENT);
        EXPECT_FALSE(DD_SD_bIsHardwareWriteEnabled(0));
        EXPECT_FALSE(HOST_CARDS_bMounted(0));
        ASSERT_TRUE(HOST_CARDS_bCommand("remove 0"));
    }
}

// The card's directory is made when it is first mounted, with mode 0755.
TEST_F(Cards, MountPointIsCreatedReadableByAll)
{
    ASSERT_TRUE(HOST_CARDS_bCommand("insert 1"));
    ASSERT_TRUE(DD_SD_bInitCard(1));
    struct stat st {};
    ASSERT_EQ(::stat((m_sRoot + "/mnt/mmc1").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    EXPECT_EQ(DD_SD_psGetStatus(1)->nLogicalID, 2);
}

TEST_F(Cards, EmptySlotIsNotFoundAndNotMounted)
{
    EXPECT_FALSE(DD_SD_bIsCardPresent(0));
    BOOLEAN bResult = TRUE;
    const std::string sLog = sInitLog(0, &bResult);
    EXPECT_FALSE(bResult);
    EXPECT_EQ(DD_SD_eReadCardType(0), NO_CARD_PRESENT);
    EXPECT_FALSE(HOST_CARDS_bMounted(0));
    // Slots outside 0 and 1 are absent too.
    EXPECT_FALSE(DD_SD_bIsCardPresent(2));
    EXPECT_FALSE(DD_SD_bInitCard(-1));
    EXPECT_EQ(DD_SD_eReadCardType(7), NO_CARD_PRESENT);
    EXPECT_EQ(DD_SD_psGetStatus(2), nullptr);
}

// A card pulled out between the check and the mount: every attempt fails and each whole-device
// attempt is logged.
TEST_F(Cards, MountOfAMissingDeviceFailsAfterAllAttempts)
{
    testing::internal::CaptureStdout();
    const BOOLEAN bResult = DD_SD_bMount(1, 0);
    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(bResult);
    size_t nFailed = 0;
    for (size_t at = sLog.find("mount failed 2, "); at != std::string::npos; at = sLog.find("mount failed 2, ", at + 1)) {
        ++nFailed;
    }
    EXPECT_EQ(nFailed, 3u) << sLog;
    EXPECT_EQ(DD_SD_eReadCardType(0), NO_CARD_PRESENT);
}

TEST_F(Cards, UnmountLogsEachAttemptAndAlwaysEmptiesTheSlot)
{
    ASSERT_TRUE(HOST_CARDS_bCommand("insert 0"));
    ASSERT_TRUE(DD_SD_bInitCard(0));
    testing::internal::CaptureStdout();
    DD_SD_vUmount(0);
    DD_SD_vUmount(0);
    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_NE(sLog.find("Unmounting /mnt/mmc0, retry = 5, result = 0, error = 0, "), std::string::npos) << sLog;
    // Nothing mounted any more: one attempt, the error logged, the slot empty all the same.
    EXPECT_NE(sLog.find("Unmounting /mnt/mmc0, retry = 5, result = -1, error = 22, "), std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("retry = 4"), std::string::npos) << sLog;
    EXPECT_EQ(DD_SD_eReadCardType(0), NO_CARD_PRESENT);
    EXPECT_FALSE(DD_SD_bIsHardwareWriteEnabled(0));
}

// The write-protect switch is sensed at mount time, as on the board.
TEST_F(Cards, WriteProtectSwitchTakesEffectAtTheNextMount)
{
    ASSERT_TRUE(HOST_CARDS_bCommand("insert 0"));
    ASSERT_TRUE(DD_SD_bInitCard(0));
    ASSERT_TRUE(HOST_CARDS_bCommand("readonly 0 on"));
    EXPECT_TRUE(DD_SD_bIsHardwareWriteEnabled(0));
    DD_SD_vUmount(0);
    ASSERT_TRUE(DD_SD_bInitCard(0));
    EXPECT_FALSE(DD_SD_bIsHardwareWriteEnabled(0));
    ASSERT_TRUE(HOST_CARDS_bCommand("readonly 0 off"));
    DD_SD_vUmount(0);
    ASSERT_TRUE(DD_SD_bInitCard(0));
    EXPECT_TRUE(DD_SD_bIsHardwareWriteEnabled(0));
}

// One wake-up of the card task per insertion or removal, though the disk and its partition
// each raise an event; the events arrive both from the API and from the FIFO.
TEST_F(Cards, WatcherWakesTheCardTaskOncePerEvent)
{
    testing::internal::CaptureStdout();
    DD_SD_vInit();
    EXPECT_EQ(DD_SD_eReadCardType(0), NO_CARD_PRESENT);
    EXPECT_FALSE(DD_SD_bIsHardwareWriteEnabled(1));

    ASSERT_TRUE(HOST_CARDS_bCommand("insert 0"));
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_TIMER_MMC, 5000), 0);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_TIMER_MMC, 150), -lsTIMEOUT);
    EXPECT_TRUE(DD_SD_bIsCardPresent(0));

    // A test of the real binary writes the same lines into the FIFO the watcher made.
    const std::string sFifo = m_sRoot + "/dev/mmc_events";
    struct stat st {};
    ASSERT_EQ(::stat(sFifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    {
        std::ofstream fifo(sFifo);
        fifo << "# comment\n\nbogus line\n" << std::string(300, 'x') << "\ninsert 1 ro\n";
    }
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_TIMER_MMC, 5000), 0);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_TIMER_MMC, 150), -lsTIMEOUT);
    EXPECT_TRUE(HOST_CARDS_bInserted(1));
    EXPECT_TRUE(HOST_CARDS_bWriteProtected(1));

    {
        std::ofstream fifo(sFifo);
        fifo << "remove 0\n";
    }
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_TIMER_MMC, 5000), 0);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_TIMER_MMC, 150), -lsTIMEOUT);
    EXPECT_FALSE(DD_SD_bIsCardPresent(0));

    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_NE(sLog.find("DD_SD inserting MMC 1\r\n"), std::string::npos) << sLog;
    EXPECT_NE(sLog.find("DD_SD inserting MMC 2\r\n"), std::string::npos) << sLog;
    EXPECT_NE(sLog.find("DD_SD removing MMC 1\r\n"), std::string::npos) << sLog;
    EXPECT_NE(sLog.find("card events: not an event: bogus line"), std::string::npos) << sLog;
    EXPECT_NE(sLog.find("card events: line too long, dropped"), std::string::npos) << sLog;
    // The start unmounts both mount points.
    EXPECT_NE(sLog.find("Unmounting /mnt/mmc1, retry = 5"), std::string::npos) << sLog;
}

// Without its event source the watcher cannot do its work: the unit resets.
TEST_F(Cards, WatcherWithoutEventSourceResetsTheUnit)
{
    ::setenv("PELMOR_CWD", m_sRoot.c_str(), 1);
    ASSERT_EQ(::mkdir((m_sRoot + "/dev").c_str(), 0755), 0);
    std::ofstream((m_sRoot + "/dev/mmc_events").c_str()) << "a plain file\n";
    EXPECT_EXIT(
        {
            DD_SD_vInit();
            // The watcher resets the unit; should it not, the case fails instead of hanging.
            ::sleep(20);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(10), "");
    EXPECT_NE(sReadFile(m_sRoot + "/FATAL.LOG").find("error: DD_SD inotify_init_fail in "), std::string::npos);
}

// Without a run root the event FIFO would be a new file in the machine's /dev: it is not made,
// and the watcher ends without resetting the unit.
TEST_F(Cards, WithoutRunRootNothingIsAddedToTheMachine)
{
    ::unsetenv("PELMOR_ROOT");
    ::setenv("PELMOR_CWD", m_sRoot.c_str(), 1);
    ASSERT_NE(::access("/dev/mmc_events", F_OK), 0) << "this machine has a /dev/mmc_events of its own";
    EXPECT_EQ(HOST_CARDS_nOpenEvents(), 3);
    EXPECT_NE(::access("/dev/mmc_events", F_OK), 0);
    HOST_CARDS_NODE_EVENT event {};
    EXPECT_FALSE(HOST_CARDS_bWaitNodeEvent(&event));
}

TEST_F(Cards, EventLines)
{
    struct Case {
        const char *pcLine;
        bool bAccepted;
    };
    const Case kCases[] = {
        {"", true},
        {"   # note", true},
        {"insert 0 ro raw", true},
        {"insert 0", true},  // already in: nothing changes
        {"full 0 on", true},
        {"readonly 0 off", true},
        {"remove 1", true},  // empty slot: nothing changes
        {"insert 2", false},
        {"insert -1", false},
        {"insert 01", false},
        {"insert 1 rw", false},
        {"insert", false},
        {"remove 0 now", false},
        {"full 0", false},
        {"full 0 maybe", false},
        {"eject 0", false},
        {"insert 1 ro raw ro raw ro", false},
    };
    for (const Case &c : kCases) {
        EXPECT_EQ(HOST_CARDS_bCommand(c.pcLine), c.bAccepted ? TRUE : FALSE) << c.pcLine;
    }
    EXPECT_FALSE(HOST_CARDS_bCommand(nullptr));
    EXPECT_FALSE(HOST_CARDS_bCommand(std::string(500, 'i').c_str()));
    EXPECT_TRUE(HOST_CARDS_bInserted(0));
    EXPECT_FALSE(HOST_CARDS_bInserted(1));
    EXPECT_TRUE(HOST_CARDS_bWriteProtected(0) == FALSE);
    EXPECT_TRUE(HOST_CARDS_bFull(0));
    ASSERT_TRUE(HOST_CARDS_bCommand("remove 0"));
    EXPECT_FALSE(HOST_CARDS_bFull(0));
}

// Device nodes come in the kernel's order: the disk, then its partition; they go the other way.
// A card without a partition table has the disk only.
TEST_F(Cards, NodeEventsFollowTheKernelsOrder)
{
    ASSERT_TRUE(HOST_CARDS_bCommand("insert 0"));
    ASSERT_TRUE(HOST_CARDS_bCommand("remove 0"));
    ASSERT_TRUE(HOST_CARDS_bCommand("insert 1 raw"));
    ASSERT_TRUE(HOST_CARDS_bCommand("remove 1"));
    const std::pair<std::string, U32> kExpected[] = {
        {"mmcblk1", HOST_CARDS_NODE_CREATED}, {"mmcblk1p1", HOST_CARDS_NODE_CREATED},
        {"mmcblk1p1", HOST_CARDS_NODE_DELETED}, {"mmcblk1", HOST_CARDS_NODE_DELETED},
        {"mmcblk2", HOST_CARDS_NODE_CREATED}, {"mmcblk2", HOST_CARDS_NODE_DELETED},
    };
    for (const auto &expected : kExpected) {
        HOST_CARDS_NODE_EVENT event {};
        ASSERT_TRUE(HOST_CARDS_bWaitNodeEvent(&event));
        EXPECT_EQ(event.acName, expected.first);
        EXPECT_EQ(event.u32Mask, expected.second);
    }
    // Nothing left, and no event source open: the wait ends at once.
    HOST_CARDS_NODE_EVENT event {};
    EXPECT_FALSE(HOST_CARDS_bWaitNodeEvent(&event));
}

// A full card reports no free space to the unit; other volumes are not affected.
TEST_F(Cards, FullCardReportsNoFreeSpace)
{
    ASSERT_TRUE(HOST_CARDS_bCommand("insert 0"));
    ASSERT_TRUE(DD_SD_bInitCard(0));
    ASSERT_TRUE(HOST_CARDS_bCommand("full 0 on"));
    const std::string sCard = m_sRoot + "/mnt/mmc0";
    ASSERT_EQ(::mkdir((sCard + "/SNAPSHOT").c_str(), 0755), 0);
    struct statvfs st {};
    for (const std::string &sPath : {sCard, sCard + "/", sCard + "/SNAPSHOT"}) {
        ASSERT_EQ(HOST_CARDS_nStatVfs(sPath.c_str(), &st), 0) << sPath;
        EXPECT_EQ(st.f_bfree, 0u) << sPath;
        EXPECT_EQ(st.f_bavail, 0u) << sPath;
        EXPECT_GT(st.f_blocks, 0u) << sPath;
    }
    // A neighbour whose name only begins like the card's is not on the card.
    ASSERT_EQ(::mkdir((m_sRoot + "/mnt/mmc01").c_str(), 0755), 0);
    ASSERT_EQ(HOST_CARDS_nStatVfs((m_sRoot + "/mnt/mmc01").c_str(), &st), 0);
    EXPECT_GT(st.f_bavail, 0u);
    ASSERT_TRUE(HOST_CARDS_bCommand("full 0 off"));
    ASSERT_EQ(HOST_CARDS_nStatVfs(sCard.c_str(), &st), 0);
    EXPECT_GT(st.f_bavail, 0u);
    EXPECT_EQ(HOST_CARDS_nStatVfs((m_sRoot + "/nowhere").c_str(), &st), -1);
}
