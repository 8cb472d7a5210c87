// The NVRAM task: loading at start, the unit header written at once, the save on its semaphore
// and at shutdown, its messages, and the software-version check across a restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task.h"
#include "LSVC/l_utils.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "core/t_nvram.h"
#include "core/u_shutdown.h"
#include "core/version.h"

namespace fs = std::filesystem;

namespace {

template <typename PREDICATE>
bool WaitFor(PREDICATE predicate) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::vector<U8> ReadBytes(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<U8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

U32 GetU32(const std::vector<U8> &bytes, size_t offset) {
    return static_cast<U32>(bytes[offset]) | (static_cast<U32>(bytes[offset + 1]) << 8) |
           (static_cast<U32>(bytes[offset + 2]) << 16) | (static_cast<U32>(bytes[offset + 3]) << 24);
}

U32 Fetch(FOURCHARID id) {
    U32 u32 = 0xDEADBEEFu;
    H_DATABASE_bFetchU32(id, &u32, nullptr, nullptr);
    return u32;
}

FOURCHARID Id(const char *pc) {
    return static_cast<U32>(static_cast<U8>(pc[0])) | (static_cast<U32>(static_cast<U8>(pc[1])) << 8) |
           (static_cast<U32>(static_cast<U8>(pc[2])) << 16) | (static_cast<U32>(static_cast<U8>(pc[3])) << 24);
}

void Set(FOURCHARID id, U32 u32Value) {
    H_DATABASE_bUpdateEverythingU32(id, u32Value, 2, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

// Each case starts a task that never ends: it runs in a root of its own and leaves the process
// with _exit, so that no static destructor runs under the task.
class NvramTask : public testing::Test {
protected:
    void SetUp() override {
        // A death test's child runs SetUp again: it keeps its parent's root.
        if (std::getenv("PELMOR_NVRAM_TEST_ROOT") == nullptr) {
            char acTemplate[] = "/tmp/pelmor_nvtask_XXXXXX";
            ASSERT_NE(::mkdtemp(acTemplate), nullptr);
            ::setenv("PELMOR_NVRAM_TEST_ROOT", acTemplate, 1);
            m_sOwnRoot = acTemplate;
        }
        ::setenv("PELMOR_ROOT", std::getenv("PELMOR_NVRAM_TEST_ROOT"), 1);
        ::unsetenv("PELMOR_CWD");
        m_data = L_UTILS_cpGetPathnamePtr();
        H_DATABASE_vInit();
        L_MBOX_DefineSema(M_NVRAM, SEMA_MBOX_NVRAM);
    }
    void TearDown() override {
        std::error_code ec;
        if (!m_sOwnRoot.empty()) fs::remove_all(m_sOwnRoot, ec);
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(HasFailure() ? 1 : 0);
    }

    void StartTask() {
        ASSERT_EQ(L_TASK_Start(NVRTASK), 0);
        ASSERT_TRUE(WaitFor([] { return Fetch(FCID("TNVR")) == static_cast<U32>(M_NVRAM); }));
    }

    // The value of a fixed slot as the files on the device hold it; -1 when it has none.
    long long OnDisk(FOURCHARID id) const {
        const U32 u32Slot = H_NVRAM_u32FcidToNumber(id);
        const std::vector<U8> statbit = ReadBytes(m_data / "nvr_statbit.dat");
        const std::vector<U8> entries = ReadBytes(m_data / "nvr_entries.dat");
        if (statbit.size() != 16 + 4 * NVR_STATBIT_WORDS || entries.size() < 16 + 4 * NVR_NUMBER_OF_SLOTS) return -2;
        if (((GetU32(statbit, 16 + 4 * (u32Slot / 32)) >> (u32Slot % 32)) & 1u) == 0) return -1;
        return GetU32(entries, 16 + 4 * u32Slot);
    }

    // Sends a message and waits for its acknowledgement.
    template <typename MSG>
    void SendWait(MSG *pMsg, CMD_ID cmd) {
        pMsg->Header.Cmd = cmd;
        ASSERT_EQ(L_MBOX_SendWaitTicks(M_NVRAM, &pMsg->Header.msghdr, MSG_PRIORITY_NORMAL, SEMA_TEST_PARAMS, 10000), 0);
    }
    template <typename MSG>
    MSG *NewMessage() {
        return static_cast<MSG *>(H_MEMORY_pvCalloc(1, sizeof(MSG)));
    }

    fs::path m_data;

private:
    std::string m_sOwnRoot;
};

}  // namespace

// At start the stored settings reach the data store; header items go to the files the moment they
// change; other settings wait for the save, which the save semaphore and the shutdown run.
TEST_F(NvramTask, LoadsAtStartWritesHeaderAtOnceAndSavesOnRequest) {
    ASSERT_EQ(H_NVRAM_eInit(), STATE_VIRGIN);
    for (const auto &[id, value] : {std::pair{FCID("NVER"), NVR_FORMAT_VERSION}, {FCID("SLNG"), 5u},
                                    {FCID("SMDL"), 342u}, {FCID("FABC"), 3u}}) {
        NVR_ENTRY entry{id, {}};
        entry.data.u32Val = value;
        ASSERT_TRUE(H_NVRAM_bWriteFCID(&entry));
    }
    H_NVRAM_vFlashWriteBack();
    Set(FCID("SCOM"), 77);  // a header item the store holds before the task starts
    Set(FCID("CCST"), 3);

    StartTask();
    EXPECT_EQ(Fetch(FCID("SLNG")), 5u);
    EXPECT_EQ(Fetch(FCID("SMDL")), 342u);
    EXPECT_EQ(Fetch(FCID("FABC")), 3u);
    EXPECT_EQ(Fetch(FCID("CNVR")), TRUE);
    EXPECT_EQ(OnDisk(FCID("SCOM")), 77);

    // A header item: on the device at once. An ordinary setting: only with the save.
    H_DATABASE_bUpdateValueU32(FCID("SMDL"), 343, 2);
    H_DATABASE_bUpdateValueU32(FCID("SUDS"), 2, 2);
    EXPECT_TRUE(WaitFor([&] { return OnDisk(FCID("SMDL")) == 343; }));
    EXPECT_EQ(OnDisk(FCID("SUDS")), -1);
    L_SEMA_Signal(SEMA_NVRAM_UPDATE);
    EXPECT_TRUE(WaitFor([&] { return OnDisk(FCID("SUDS")) == 2; }));

    // The shutdown is acknowledged once the settings are on the device.
    H_DATABASE_bUpdateValueU32(FCID("SUDS"), 1, 2);
    U_SHUTDOWN_vShutdown(nullptr);
    EXPECT_EQ(OnDisk(FCID("SUDS")), 1);
}

TEST_F(NvramTask, MessagesAreHandledAndAcknowledged) {
    StartTask();
    EXPECT_EQ(OnDisk(FCID("NVER")), NVR_FORMAT_VERSION);

    // One setting written now.
    Set(FCID("SLNG"), 9);
    auto *pWrite = NewMessage<MSG_NVRAM_WRITE_TO_NVR>();
    pWrite->id = FCID("SLNG");
    SendWait(pWrite, CMD_ID_WRITE_TO_NVR);
    H_MEMORY_vFree(pWrite);
    EXPECT_EQ(OnDisk(FCID("SLNG")), 9);

    // Restoring factory defaults keeps the stored language.
    H_DATABASE_bUpdateValueU32(FCID("SLNG"), 0, 2);
    auto *pReset = NewMessage<MSG_NVRAM_WRITE_TO_NVR>();
    SendWait(pReset, CMD_ID_RESET_POS);
    H_MEMORY_vFree(pReset);
    EXPECT_EQ(Fetch(FCID("SLNG")), 9u);

    // The owners' blocks: a read before any write fails; then they round-trip.
    SONAR_DATA_BLOCK sonar{};
    sonar.au16Data[0] = 0x1234;
    sonar.au16Data[253] = 0xFEDC;
    auto *pSonar = NewMessage<MSG_READ_SONAR_DATA>();
    SONAR_DATA_BLOCK sonarBack{};
    pSonar->pSonarData = &sonarBack;
    pSonar->bSuccess = TRUE;
    SendWait(pSonar, CMD_ID_READ_SONAR_DATA);
    EXPECT_FALSE(pSonar->bSuccess);
    pSonar->pSonarData = &sonar;
    SendWait(pSonar, CMD_ID_WRITE_SONAR_DATA);
    EXPECT_TRUE(pSonar->bSuccess);
    pSonar->pSonarData = &sonarBack;
    SendWait(pSonar, CMD_ID_READ_SONAR_DATA);
    EXPECT_TRUE(pSonar->bSuccess);
    EXPECT_EQ(sonarBack.au16Data[253], 0xFEDC);
    H_MEMORY_vFree(pSonar);

    PERSONALIZATION_DATA_BLOCK personal{};
    personal.au16Data[125] = 0x0A0B;
    PERSONALIZATION_DATA_BLOCK personalBack{};
    auto *pPersonal = NewMessage<MSG_READ_PERSONALIZED>();
    pPersonal->pPersonData = &personal;
    SendWait(pPersonal, CMD_ID_WRITE_PERSONALIZED);
    EXPECT_TRUE(pPersonal->bSuccess);
    pPersonal->pPersonData = &personalBack;
    SendWait(pPersonal, CMD_ID_READ_PERSONALIZED);
    EXPECT_TRUE(pPersonal->bSuccess);
    EXPECT_EQ(personalBack.au16Data[125], 0x0A0B);
    H_MEMORY_vFree(pPersonal);

    // The settings erase leaves fresh files that a later start takes as they are.
    auto *pScratch = NewMessage<MSG_NVRAM_WRITE_TO_NVR>();
    SendWait(pScratch, CMD_ID_SCRATCH_NVR);
    H_MEMORY_vFree(pScratch);
    EXPECT_FALSE(fs::exists(m_data / "sonar.dat"));
    EXPECT_EQ(OnDisk(FCID("SLNG")), -1);
    EXPECT_EQ(OnDisk(FCID("NVER")), NVR_FORMAT_VERSION);
    EXPECT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
}

// The developer option writes settings as a menu edit would and saves them; entries that cannot
// be read are skipped.
TEST_F(NvramTask, DeveloperOptionSetsAndSaves) {
    Set(FCID("CCST"), 3);
    ::setenv("PELMOR_NVR_SET", "SLNG=4,XABC=1,SUDS=0x10,SABC=-1,SA=1,SDEF=99999999999,,FQRS=7", 1);
    StartTask();
    EXPECT_TRUE(WaitFor([] { return Fetch(FCID("SLNG")) == 4 && Fetch(FCID("SUDS")) == 16 && Fetch(FCID("FQRS")) == 7; }));
    for (FOURCHARID id : {FCID("XABC"), FCID("SABC"), FCID("SDEF")}) {
        EXPECT_FALSE(H_DATABASE_bFetch(id, nullptr, nullptr, nullptr)) << std::hex << id;
    }
    EXPECT_TRUE(WaitFor([&] { return OnDisk(FCID("SUDS")) == 16 && OnDisk(FCID("SLNG")) == 4; }));
}

// First start: the software counts as changed and "SFVR" is saved; the next start finds it.
TEST_F(NvramTask, VersionChangeIsSeenOnlyOnTheFirstStart) {
    T_NVRAM_vInitHardware();
    Set(FCID("CCST"), 3);
    EXPECT_TRUE(VERSION_bDetectVersionChange());
    EXPECT_EQ(Fetch(FCID("SFVR")), VERSION_NUMBER);
    T_NVRAM_vHandleDataSave();

    H_DATABASE_vInit();  // the next start
    StartTask();
    EXPECT_FALSE(VERSION_bDetectVersionChange());
}

// Another writer holding the task's status or mailbox id is a fatal error: recorded, then reset.
TEST_F(NvramTask, IdsHeldByAnotherWriterAreFatal) {
    const struct {
        const char *pcId;
        const char *pcText;
    } cases[] = {{"CNVR", "Somebody else registered the NVR status"},
                 {"TNVR", "Somebody else registered the NVR Task Maibox"}};
    for (const auto &c : cases) {
        const FOURCHARID id = Id(c.pcId);
        EXPECT_EXIT(
            {
                H_DATABASE_bUpdateEverythingU32(id, 1, 1, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
                L_TASK_Start(NVRTASK);
                for (;;) ::sleep(1);
            },
            testing::ExitedWithCode(10), "");
        std::ifstream in(m_data / "FATAL.LOG");
        const std::string sLog((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(sLog.find(c.pcText), std::string::npos) << sLog;
    }
}
