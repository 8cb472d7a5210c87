// File access on cards and in the data directory: listings, long card file names, size and
// end-of-file queries, closing with the deferred flush, removal, and the path helpers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "Platform/host/host_cards.h"
#include "core/fs.h"
#include "core/h_memory.h"
#include "core/u_file.h"

namespace {

using namespace std::chrono_literals;

class CardFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        char acTemplate[] = "/tmp/pelmor-files-XXXXXX";
        ASSERT_NE(::mkdtemp(acTemplate), nullptr);
        m_sRoot = acTemplate;
        ::setenv("PELMOR_ROOT", m_sRoot.c_str(), 1);
        ::unsetenv("PELMOR_CWD");
        m_sCard = m_sRoot + "/mnt/mmc0";
        ASSERT_EQ(std::system(("mkdir -p '" + m_sCard + "'").c_str()), 0);
    }
    void TearDown() override { std::system(("rm -rf '" + m_sRoot + "'").c_str()); }

    void vWrite(const std::string &sPath, const std::string &sText) { std::ofstream(sPath) << sText; }

    // Lists a directory: bare name -> (size, attribute).
    static std::map<std::string, std::pair<U32, U8>> mapList(FS_DIR *pDir)
    {
        std::map<std::string, std::pair<U32, U8>> entries;
        while (PELMOR_DIRENT *pEntry = FS_ReadDir(pDir)) {
            char acName[FS_NAME_LENGTH];
            FS_DirEnt2Name(pEntry, acName);
            U8 u8Attr = 0xEE;
            FS_DirEnt2Attr(pEntry, &u8Attr);
            entries[acName] = {FS_DirEnt2Size(pEntry), u8Attr};
        }
        return entries;
    }

    std::string m_sRoot;
    std::string m_sCard;
};

bool bWaitFor(const std::function<bool()> &cond, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

}  // namespace

TEST_F(CardFiles, ListingGivesNamesSizesAndDirectories)
{
    vWrite(m_sCard + "/PIC.PNG", "12345");
    vWrite(m_sCard + "/.hidden", "");
    ASSERT_EQ(::mkdir((m_sCard + "/SNAPSHOT").c_str(), 0755), 0);

    FS_DIR *pDir = FS_OpenDir(m_sCard.c_str());
    ASSERT_NE(pDir, nullptr);
    EXPECT_STREQ(pDir->name, m_sCard.c_str());
    const auto entries = mapList(pDir);
    // "." and ".." are never listed; other names beginning with a dot are.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries.at("PIC.PNG"), std::make_pair(U32{5}, U8{0}));
    EXPECT_EQ(entries.at(".hidden"), std::make_pair(U32{0}, U8{0}));
    EXPECT_EQ(entries.at("SNAPSHOT").second, FS_ATTR_DIRECTORY);
    EXPECT_EQ(FS_ReadDir(pDir), nullptr);

    // Rewound, it starts again; the full name is the opened path, a slash and the name.
    FS_RewindDir(pDir);
    PELMOR_DIRENT *pEntry = FS_ReadDir(pDir);
    ASSERT_NE(pEntry, nullptr);
    char acName[FS_NAME_LENGTH];
    FS_DirEnt2Name(pEntry, acName);
    EXPECT_EQ(std::string(pEntry->full_name), m_sCard + "/" + acName);
    FS_CloseDir(pDir);

    EXPECT_EQ(FS_OpenDir((m_sCard + "/missing").c_str()), nullptr);
    EXPECT_EQ(FS_OpenDir(nullptr), nullptr);
    EXPECT_EQ(FS_ReadDir(nullptr), nullptr);
    FS_RewindDir(nullptr);
    FS_CloseDir(nullptr);
}

TEST_F(CardFiles, AttributesOfPaths)
{
    vWrite(m_sCard + "/a.txt", "x");
    EXPECT_EQ(FS_GetFileAttributes(m_sCard.c_str()), FS_ATTR_DIRECTORY);
    EXPECT_EQ(FS_GetFileAttributes((m_sCard + "/a.txt").c_str()), 0);
    EXPECT_EQ(FS_GetFileAttributes((m_sCard + "/none").c_str()), 255);
    EXPECT_EQ(FS_GetFileAttributes(nullptr), 255);
}

// Card file names may be as long as the card's file system allows (255 bytes); no copy of one
// may run past a fixed buffer. Under ASan any overrun fails the test.
TEST_F(CardFiles, LongCardFileNamesNeverOverrunBuffers)
{
    // A folder deep enough that the folder, a slash and a 200-byte name exceed 256 bytes.
    std::string sFolder = m_sCard;
    while (sFolder.size() < 120) sFolder += "/DEEPFOLDER";
    ASSERT_EQ(std::system(("mkdir -p '" + sFolder + "'").c_str()), 0);
    const std::string sLong(200, 'L');
    vWrite(sFolder + "/" + sLong, "long");
    vWrite(sFolder + "/short.txt", "s");

    // The long entry cannot be given with its full path: it is skipped, the rest is listed.
    FS_DIR *pDir = FS_OpenDir(sFolder.c_str());
    ASSERT_NE(pDir, nullptr);
    const auto entries = mapList(pDir);
    FS_CloseDir(pDir);
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.count("short.txt"), 1u);

    // In a shallow folder it is listed, and a small buffer gets a cut, terminated copy.
    const std::string sShallow = m_sCard + "/S";
    ASSERT_EQ(::mkdir(sShallow.c_str(), 0755), 0);
    vWrite(sShallow + "/" + sLong, "long");
    pDir = FS_OpenDir(sShallow.c_str());
    ASSERT_NE(pDir, nullptr);
    PELMOR_DIRENT *pEntry = FS_ReadDir(pDir);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(std::string(pEntry->full_name), sShallow + "/" + sLong);
    struct {
        char acName[16];
        char acGuard[8];
    } small;
    std::memset(&small, '#', sizeof(small));
    FS_DirEnt2Name(pEntry, small.acName);
    EXPECT_EQ(std::string(small.acName), sLong.substr(0, 15));
    EXPECT_EQ(std::string(small.acGuard, 8), "########");
    FS_CloseDir(pDir);

    // A folder path that leaves no room for a name is refused.
    EXPECT_EQ(FS_OpenDir((m_sCard + "/" + std::string(FS_NAME_LENGTH, 'D')).c_str()), nullptr);

    // Paths built from a long name hold all of it.
    char *psCard = U_FILE_psCreateDeviceName("mmc", 0);
    char *psPath = U_FILE_psComposeFileName(psCard, ("S/" + sLong).c_str());
    EXPECT_EQ(std::string(psPath), sShallow + "/" + sLong);
    FILE *pFile = std::fopen(psPath, "r");
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(FS_GetFileSize(pFile), 4u);
    std::fclose(pFile);

    // The name part of it into a small buffer: cut and terminated.
    std::memset(&small, '#', sizeof(small));
    U_FILE_vIsolateFileName(psPath, small.acName);
    EXPECT_EQ(std::string(small.acName), sLong.substr(0, 15));
    EXPECT_EQ(std::string(small.acGuard, 8), "########");

    // An extension that does not fit leaves the name as it was.
    char acFull[U_FILE_NAME_LENGTH];
    std::snprintf(acFull, sizeof(acFull), "%s", std::string(U_FILE_NAME_LENGTH - 4, 'N').c_str());
    U_FILE_vAddExtension(acFull, "SON");
    EXPECT_EQ(std::string(acFull), std::string(U_FILE_NAME_LENGTH - 4, 'N'));
    acFull[U_FILE_NAME_LENGTH - 5] = '\0';
    U_FILE_vAddExtension(acFull, "SON");
    EXPECT_EQ(std::string(acFull), std::string(U_FILE_NAME_LENGTH - 5, 'N') + ".SON");
    H_MEMORY_vFree(psPath);
    H_MEMORY_vFree(psCard);
}

TEST_F(CardFiles, SizeAndEndOfFileKeepThePosition)
{
    vWrite(m_sCard + "/data.bin", "abcdef");
    FILE *pFile = std::fopen((m_sCard + "/data.bin").c_str(), "r");
    ASSERT_NE(pFile, nullptr);
    ASSERT_EQ(std::fgetc(pFile), 'a');
    EXPECT_EQ(FS_GetFileSize(pFile), 6u);
    EXPECT_EQ(std::ftell(pFile), 1);
    EXPECT_EQ(LS_feof(pFile), 0);
    EXPECT_EQ(std::fgetc(pFile), 'b');
    ASSERT_EQ(std::fseek(pFile, 0, SEEK_END), 0);
    EXPECT_EQ(LS_feof(pFile), 1);
    EXPECT_EQ(FS_GetFileSize(pFile), 6u);
    std::fclose(pFile);

    // A stream that cannot be sought has no size.
    int aiPipe[2];
    ASSERT_EQ(::pipe(aiPipe), 0);
    FILE *pPipe = ::fdopen(aiPipe[0], "r");
    EXPECT_EQ(FS_GetFileSize(pPipe), 0xFFFFFFFFu);
    std::fclose(pPipe);
    ::close(aiPipe[1]);
    EXPECT_EQ(FS_GetFileSize(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(LS_feof(nullptr), 1);
}

// Many closes cause one flush, soon after, on the "sync" thread. The thread starts after the
// closes here, so that however slowly they run, all of them are behind the one flag it finds.
TEST_F(CardFiles, ClosesShareOneDeferredFlush)
{
    const U32 u32Before = HOST_CARDS_u32SyncCount();
    for (int i = 0; i < 20; ++i) {
        FILE *pFile = std::fopen((m_sCard + "/f" + std::to_string(i)).c_str(), "w");
        ASSERT_NE(pFile, nullptr);
        std::fputs("data", pFile);
        EXPECT_EQ(LS_fclose(pFile), 0);
    }
    EXPECT_EQ(LS_fclose(nullptr), EOF);
    EXPECT_EQ(HOST_CARDS_u32SyncCount(), u32Before);  // closing flushed nothing itself

    LS_sync_vInit();
    LS_sync_vInit();  // started once only
    ASSERT_TRUE(bWaitFor([&] { return HOST_CARDS_u32SyncCount() > u32Before; }, 5000ms));
    // After a flush the thread rests 5 s; the twenty closes were one flush.
    EXPECT_EQ(HOST_CARDS_u32SyncCount(), u32Before + 1);
    // The files are there, whole.
    for (int i = 0; i < 20; ++i) {
        std::ifstream in(m_sCard + "/f" + std::to_string(i));
        std::string sText;
        in >> sText;
        EXPECT_EQ(sText, "data");
    }
}

// Removal flushes at once, in the caller.
TEST_F(CardFiles, RemoveDeletesAndFlushesAtOnce)
{
    const std::string sPath = m_sCard + "/old.dat";
    vWrite(sPath, "x");
    const U32 u32Before = HOST_CARDS_u32SyncCount();
    EXPECT_EQ(FS_Remove(sPath.c_str()), 0);
    EXPECT_EQ(HOST_CARDS_u32SyncCount(), u32Before + 1);
    EXPECT_EQ(::access(sPath.c_str(), F_OK), -1);
    EXPECT_EQ(FS_Remove(sPath.c_str()), 0);
}

TEST_F(CardFiles, DeviceAndFileNames)
{
    struct Case {
        const char *pcDevice;
        int nUnit;
        std::string sExpected;
    };
    const Case kCases[] = {
        {"mmc", 0, m_sRoot + "/mnt/mmc0/"},
        {"mmc", 1, m_sRoot + "/mnt/mmc1/"},
        {"mvn", 0, m_sRoot + "/usr/pelmor/"},
        {"mvn", 2, m_sRoot + "/usr/pelmor/data2/"},
        {"usb", 3, m_sRoot + "/usr/pelmor/usb3/"},
    };
    for (const Case &c : kCases) {
        char *ps = U_FILE_psCreateDeviceName(c.pcDevice, c.nUnit);
        EXPECT_EQ(std::string(ps), c.sExpected) << c.pcDevice << c.nUnit;
        H_MEMORY_vFree(ps);
    }
    char *ps = U_FILE_psComposeFileName("/mnt/mmc0/", "a.png");
    EXPECT_STREQ(ps, "/mnt/mmc0/a.png");
    H_MEMORY_vFree(ps);

    char acName[32] = "CHART";
    U_FILE_vAddExtension(acName, "DAT");
    EXPECT_STREQ(acName, "CHART.DAT");
    U_FILE_vIsolateFileName("/mnt/mmc1/SNAPSHOT/a.png", acName);
    EXPECT_STREQ(acName, "a.png");
    U_FILE_vIsolateFileName("plain", acName);
    EXPECT_STREQ(acName, "plain");
    U_FILE_vIsolateFileName("/mnt/", acName);
    EXPECT_STREQ(acName, "");
}

// With PELMOR_CWD set, the internal flash is that directory.
TEST_F(CardFiles, InternalFlashFollowsTheDataDirectory)
{
    ::setenv("PELMOR_CWD", (m_sRoot + "/data").c_str(), 1);
    char *ps = U_FILE_psCreateDeviceName("mvn", 0);
    EXPECT_EQ(std::string(ps), m_sRoot + "/data/");
    H_MEMORY_vFree(ps);
}

TEST(FileNames, CheckExtension)
{
    struct Case {
        const char *pcName;
        const char *pcExtension;
        bool bExpected;
    };
    const Case kCases[] = {
        {"PIC.PNG", "png", true}, {"pic.png", "PNG", true}, {"a.b.son", "SON", true},
        {"png", "png", false},    {".png", "png", true},    {"a.xpng", "png", false},
        {"apng", "png", false},   {"a.png", "", false},     {"", "png", false},
        {"a.png.bak", "png", false},
    };
    for (const Case &c : kCases) {
        EXPECT_EQ(U_FILE_bCheckExtension(c.pcName, c.pcExtension), c.bExpected ? TRUE : FALSE)
            << c.pcName << " " << c.pcExtension;
    }
    EXPECT_FALSE(U_FILE_bCheckExtension(nullptr, "png"));
    EXPECT_FALSE(U_FILE_bCheckExtension("a.png", nullptr));
}

TEST(FileNames, MarkDeviceName)
{
    struct Case {
        const char *pcRoot;  // nullptr: no run root
        std::string sPath;
        std::string sExpected;
    };
    const Case kCases[] = {
        {nullptr, "/mnt/mmc1/SNAPSHOT/a.png", "/mnt/mmc1"},
        {nullptr, "/mnt/mmc0/", "/mnt/mmc0"},
        {nullptr, "/mnt/card/", "/mnt/card/"},
        {nullptr, "/usr/pelmor/data2/x", "/"},
        {nullptr, "relative/mmc1/x", "relative/mmc1/x"},
        {nullptr, "", ""},
        // Under a run root (with digits of its own) the unit's part of the path is what counts.
        {"/tmp/run42", "/tmp/run42/mnt/mmc1/SNAPSHOT/a.png", "/tmp/run42/mnt/mmc1"},
        {"/tmp/run42/", "/tmp/run42/usr/pelmor/x", "/tmp/run42/"},
        {"/tmp/run42", "/tmp/other7/mnt/mmc1", "/"},
        {"/tmp/run42", "/mnt/mmc0/a", "/mnt/mmc0"},
    };
    for (const Case &c : kCases) {
        if (c.pcRoot != nullptr) {
            ::setenv("PELMOR_ROOT", c.pcRoot, 1);
        } else {
            ::unsetenv("PELMOR_ROOT");
        }
        char acPath[128];
        std::snprintf(acPath, sizeof(acPath), "%s", c.sPath.c_str());
        U_FILE_vMarkDeviceName(acPath);
        EXPECT_EQ(std::string(acPath), c.sExpected) << c.sPath;
    }
    U_FILE_vMarkDeviceName(nullptr);
}
