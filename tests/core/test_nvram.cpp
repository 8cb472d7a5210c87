// The settings files: slots, the file format, damaged and half-written files, the save rules, the
// version change and the settings erase.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "LSVC/l_utils.h"
#include "core/h_database.h"
#include "core/t_nvram.h"

namespace fs = std::filesystem;

namespace {

constexpr U32 kSlotSLNG = 28060;
constexpr U32 kHeaderBytes = 16;

std::vector<U8> ReadBytes(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<U8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path &path, const std::vector<U8> &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

U32 GetU32(const std::vector<U8> &bytes, size_t offset) {
    return static_cast<U32>(bytes.at(offset)) | (static_cast<U32>(bytes.at(offset + 1)) << 8) |
           (static_cast<U32>(bytes.at(offset + 2)) << 16) | (static_cast<U32>(bytes.at(offset + 3)) << 24);
}

// CRC-32 as the file header holds it (IEEE 802.3, reflected).
U32 Crc32(const U8 *p, size_t size) {
    U32 c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
    }
    return c ^ 0xFFFFFFFFu;
}

FOURCHARID Id(const std::string &s) {
    return static_cast<U32>(static_cast<U8>(s.at(0))) | (static_cast<U32>(static_cast<U8>(s.at(1))) << 8) |
           (static_cast<U32>(static_cast<U8>(s.at(2))) << 16) | (static_cast<U32>(static_cast<U8>(s.at(3))) << 24);
}

NVR_ENTRY Entry(FOURCHARID id, U32 u32Value) {
    NVR_ENTRY entry{id, {}};
    entry.data.u32Val = u32Value;
    return entry;
}

bool Store(FOURCHARID id, U32 u32Value) {
    const NVR_ENTRY entry = Entry(id, u32Value);
    return H_NVRAM_bWriteFCID(&entry);
}

// The stored value, or -1 when there is none.
long long Stored(FOURCHARID id) {
    NVR_ENTRY entry{id, {}};
    return H_NVRAM_bGetItemByID(&entry) ? static_cast<long long>(entry.data.u32Val) : -1;
}

// Each case has a root of its own (data directory <root>/usr/pelmor) and a fresh data store.
class Nvram : public testing::Test {
protected:
    void SetUp() override {
        char acTemplate[] = "/tmp/pelmor_nvram_XXXXXX";
        ASSERT_NE(::mkdtemp(acTemplate), nullptr);
        m_root = acTemplate;
        ::setenv("PELMOR_ROOT", acTemplate, 1);
        ::unsetenv("PELMOR_CWD");
        m_data = L_UTILS_cpGetPathnamePtr();
        ASSERT_EQ(m_data, m_root / "usr/pelmor");
        H_DATABASE_vInit();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    fs::path File(const char *pcName) const { return m_data / pcName; }

    // A sound pair of settings files holding "NVER" and SLNG = 7.
    void MakeSoundFiles() {
        ASSERT_EQ(H_NVRAM_eInit(), STATE_VIRGIN);
        ASSERT_TRUE(Store(FCID("NVER"), NVR_FORMAT_VERSION));
        ASSERT_TRUE(Store(FCID("SLNG"), 7));
        H_NVRAM_vFlashWriteBack();
        ASSERT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
        ASSERT_EQ(Stored(FCID("SLNG")), 7);
    }

    fs::path m_root;
    fs::path m_data;
};

}  // namespace

// ---- Slots.

TEST(NvramSlots, FixedSlotsAndTheirIds) {
    const struct {
        const char *pcId;
        U32 u32Slot;
    } cases[] = {
        {"S000", 0}, {"S001", 1}, {"S00Z", 35}, {"S010", 36}, {"SZZZ", 46655}, {"SLNG", kSlotSLNG},
        {"NVER", NVR_SLOT_NVER}, {"CREV", NVR_SLOT_CREV}, {"FFST", NVR_SLOT_FFST},
        // No slot of their own: they would otherwise collide with "S000" and others.
        {"FABC", NVR_NO_SLOT}, {"Sa00", NVR_NO_SLOT}, {"S_00", NVR_NO_SLOT}, {"S\xC1" "00", NVR_NO_SLOT},
        {"CCST", NVR_NO_SLOT}, {"TNVR", NVR_NO_SLOT},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(H_NVRAM_u32FcidToNumber(Id(c.pcId)), c.u32Slot) << c.pcId;
        if (c.u32Slot != NVR_NO_SLOT) {
            EXPECT_EQ(H_NVRAM_fcidXlatNumber(c.u32Slot), Id(c.pcId)) << c.pcId;
        }
    }
    EXPECT_EQ(H_NVRAM_fcidXlatNumber(NVR_NUMBER_OF_SLOTS), 0xFFFFFFFFu);
    EXPECT_EQ(H_NVRAM_fcidXlatNumber(0xFFFFFFFFu), 0xFFFFFFFFu);
    for (U32 u32Slot = 0; u32Slot < NVR_NUMBER_OF_SLOTS; ++u32Slot) {
        ASSERT_EQ(H_NVRAM_u32FcidToNumber(H_NVRAM_fcidXlatNumber(u32Slot)), u32Slot);
    }
}

// Every "F" id and every "S" id outside the base-36 slots keeps its own value, before and after
// the files are read again; "S000" is not touched by them; other ids are refused.
TEST_F(Nvram, EveryStorableIdHasAPlaceOfItsOwn) {
    ASSERT_EQ(H_NVRAM_eInit(), STATE_VIRGIN);
    const std::map<FOURCHARID, U32> values = {
        {FCID("S000"), 1}, {FCID("FABC"), 2}, {FCID("FXYZ"), 3}, {FCID("FFST"), 4},
        {FCID("Sa00"), 5}, {FCID("S_00"), 6}, {FCID("SLNG"), 7}, {FCID("NVER"), NVR_FORMAT_VERSION},
    };
    for (const auto &[id, value] : values) ASSERT_TRUE(Store(id, value));
    EXPECT_FALSE(Store(FCID("CCST"), 9));
    EXPECT_FALSE(Store(FCID("TNVR"), 9));
    for (const auto &[id, value] : values) EXPECT_EQ(Stored(id), value) << std::hex << id;

    H_NVRAM_vFlashWriteBack();
    ASSERT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
    for (const auto &[id, value] : values) EXPECT_EQ(Stored(id), value) << std::hex << id;
    EXPECT_EQ(Stored(FCID("CCST")), -1);

    // The iterators give each stored entry once: "S" slots, then extra "S" ids; special slots,
    // then extra "F" ids (extra ids in the order of their first write, here that of the map).
    std::vector<FOURCHARID> sIds;
    std::vector<FOURCHARID> fIds;
    NVR_ENTRY entry{};
    for (U32 i = 0; H_NVRAM_bReadSEntry(i, &entry); ++i) sIds.push_back(entry.id);
    for (U32 i = 0; H_NVRAM_bReadFEntry(i, &entry); ++i) fIds.push_back(entry.id);
    EXPECT_EQ(sIds, (std::vector<FOURCHARID>{FCID("S000"), FCID("SLNG"), FCID("S_00"), FCID("Sa00")}));
    EXPECT_EQ(fIds, (std::vector<FOURCHARID>{FCID("NVER"), FCID("FFST"), FCID("FABC"), FCID("FXYZ")}));
}

TEST_F(Nvram, ExtraTableFullRefusesOnlyNewIds) {
    ASSERT_EQ(H_NVRAM_eInit(), STATE_VIRGIN);
    for (U32 i = 0; i < NVR_MAX_EXTRA_IDS; ++i) {
        const std::string s = {'F', static_cast<char>('a' + i / 26 % 26), static_cast<char>('a' + i % 26), '0'};
        ASSERT_TRUE(Store(Id(s), i)) << s;
    }
    EXPECT_FALSE(Store(FCID("Fzzz"), 1));
    EXPECT_TRUE(Store(FCID("Faa0"), 99));  // already has its place
    EXPECT_TRUE(Store(FCID("SLNG"), 3));   // fixed slots are unaffected
    ASSERT_TRUE(Store(FCID("NVER"), NVR_FORMAT_VERSION));
    H_NVRAM_vFlashWriteBack();
    ASSERT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
    EXPECT_EQ(Stored(FCID("Faa0")), 99);
    EXPECT_EQ(Stored(FCID("Fzzz")), -1);
}

// ---- File format.

// The files are written field by field, little-endian, behind a checked header.
TEST_F(Nvram, FilesHoldLittleEndianFieldsBehindACheckedHeader) {
    MakeSoundFiles();
    ASSERT_TRUE(Store(FCID("FABC"), 0xA1B2C3D4u));
    H_NVRAM_vFlashWriteBack();

    const std::vector<U8> entries = ReadBytes(File("nvr_entries.dat"));
    ASSERT_EQ(entries.size(), kHeaderBytes + 4 * NVR_NUMBER_OF_SLOTS + 4 + 8);
    EXPECT_EQ(std::string(entries.begin(), entries.begin() + 4), "PNVR");
    EXPECT_EQ(entries[4] | entries[5] << 8, 1);                  // layout version
    EXPECT_EQ(entries[6] | entries[7] << 8, nfFCID_ENTRIES);     // file index
    EXPECT_EQ(GetU32(entries, 8), entries.size() - kHeaderBytes);
    EXPECT_EQ(GetU32(entries, kHeaderBytes + 4 * kSlotSLNG), 7u);
    EXPECT_EQ(GetU32(entries, kHeaderBytes + 4 * NVR_SLOT_NVER), NVR_FORMAT_VERSION);
    const size_t extra = kHeaderBytes + 4 * NVR_NUMBER_OF_SLOTS;
    EXPECT_EQ(GetU32(entries, extra), 1u);
    EXPECT_EQ(std::string(entries.begin() + extra + 4, entries.begin() + extra + 8), "FABC");
    EXPECT_EQ(GetU32(entries, extra + 8), 0xA1B2C3D4u);

    const std::vector<U8> statbit = ReadBytes(File("nvr_statbit.dat"));
    ASSERT_EQ(statbit.size(), kHeaderBytes + 4 * NVR_STATBIT_WORDS);
    EXPECT_EQ(statbit[6], nfFCID_STATBIT);
    EXPECT_EQ(GetU32(statbit, kHeaderBytes + 4 * (kSlotSLNG / 32)), 1u << (kSlotSLNG % 32));
    EXPECT_EQ(GetU32(statbit, kHeaderBytes + 4 * (NVR_SLOT_NVER / 32)), 1u << (NVR_SLOT_NVER % 32));

    // The checksum is CRC-32 (its check value is that of "123456789").
    EXPECT_EQ(Crc32(reinterpret_cast<const U8 *>("123456789"), 9), 0xCBF43926u);
    EXPECT_EQ(GetU32(statbit, 12), Crc32(statbit.data() + kHeaderBytes, statbit.size() - kHeaderBytes));
    EXPECT_EQ(GetU32(entries, 12), Crc32(entries.data() + kHeaderBytes, entries.size() - kHeaderBytes));
}

// Files that are empty, cut short, too long or garbage are logged and dropped: the settings start
// from their defaults, the version entry is stored afresh, and the files are sound again.
TEST_F(Nvram, DamagedFilesAreLoggedAndReplacedByDefaults) {
    struct Damage {
        const char *pcName;
        const char *pcFile;
        void (*pfDamage)(std::vector<U8> &);
    };
    const Damage damages[] = {
        {"empty bitmap", "nvr_statbit.dat", [](std::vector<U8> &b) { b.clear(); }},
        {"bitmap cut short", "nvr_statbit.dat", [](std::vector<U8> &b) { b.resize(b.size() - 1); }},
        {"bitmap header only", "nvr_statbit.dat", [](std::vector<U8> &b) { b.resize(kHeaderBytes); }},
        {"bitmap too long", "nvr_statbit.dat", [](std::vector<U8> &b) { b.push_back(0); }},
        {"bitmap bit flipped", "nvr_statbit.dat", [](std::vector<U8> &b) { b[kHeaderBytes + 100] ^= 0x10; }},
        {"bitmap garbage", "nvr_statbit.dat",
         [](std::vector<U8> &b) {
             std::mt19937 rng(1);
             for (U8 &u8 : b) u8 = static_cast<U8>(rng());
         }},
        {"entries empty", "nvr_entries.dat", [](std::vector<U8> &b) { b.clear(); }},
        {"entries cut short", "nvr_entries.dat", [](std::vector<U8> &b) { b.resize(b.size() / 2); }},
        {"entries value changed", "nvr_entries.dat", [](std::vector<U8> &b) { b[kHeaderBytes + 4 * kSlotSLNG] = 8; }},
        {"entries of another file", "nvr_entries.dat", [](std::vector<U8> &b) { b[6] = nfFCID_STATBIT; }},
        {"entries garbage", "nvr_entries.dat",
         [](std::vector<U8> &b) {
             std::mt19937 rng(2);
             for (U8 &u8 : b) u8 = static_cast<U8>(rng());
         }},
    };
    for (const Damage &d : damages) {
        SCOPED_TRACE(d.pcName);
        std::error_code ec;
        fs::remove_all(m_data, ec);
        MakeSoundFiles();
        std::vector<U8> bytes = ReadBytes(File(d.pcFile));
        d.pfDamage(bytes);
        WriteBytes(File(d.pcFile), bytes);

        testing::internal::CaptureStdout();
        T_NVRAM_vInitHardware();  // would reset the unit if the files were taken as they are
        const std::string sLog = testing::internal::GetCapturedStdout();
        EXPECT_NE(sLog.find("settings start from their defaults"), std::string::npos) << sLog;
        EXPECT_EQ(Stored(FCID("SLNG")), -1);
        EXPECT_EQ(Stored(FCID("NVER")), NVR_FORMAT_VERSION);
        EXPECT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
    }
}

// Sound files whose contents cannot have been written by the unit are dropped as well.
TEST_F(Nvram, ImpossibleContentsAreDropped) {
    // A bitmap without the version entry (word 1458 all clear), and one marking slots past the
    // last (all set).
    for (U32 u32Word : {0u, 0xFFFFFFFFu}) {
        MakeSoundFiles();
        // The sound file with its last word replaced and its checksum made to match.
        std::vector<U8> bytes = ReadBytes(File("nvr_statbit.dat"));
        for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<U8>(u32Word >> (8 * i));
        const U32 c = Crc32(bytes.data() + kHeaderBytes, bytes.size() - kHeaderBytes);
        for (int i = 0; i < 4; ++i) bytes[12 + i] = static_cast<U8>(c >> (8 * i));
        WriteBytes(File("nvr_statbit.dat"), bytes);
        EXPECT_EQ(H_NVRAM_eInit(), STATE_VIRGIN) << u32Word;
        EXPECT_EQ(Stored(FCID("NVER")), -1);
        std::error_code ec;
        fs::remove_all(m_data, ec);
    }
}

// A stop in the middle of a save leaves a temporary file; the settings are those of the last
// complete save and the leftover is removed.
TEST_F(Nvram, LeftoverTemporaryFilesAreIgnoredAndRemoved) {
    MakeSoundFiles();
    WriteBytes(File("nvr_entries.dat.tmp"), std::vector<U8>(1000, 0x55));
    WriteBytes(File("nvr_statbit.dat.tmp"), {});
    EXPECT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
    EXPECT_EQ(Stored(FCID("SLNG")), 7);
    EXPECT_FALSE(fs::exists(File("nvr_entries.dat.tmp")));
    EXPECT_FALSE(fs::exists(File("nvr_statbit.dat.tmp")));
}

// A process killed at random moments while it saves: every start finds sound files, and each
// setting has the value of the last complete save or of the one under way.
TEST_F(Nvram, KilledDuringSavesLeavesOldOrNewSettings) {
    MakeSoundFiles();
    ASSERT_TRUE(Store(FCID("S001"), 0));
    ASSERT_TRUE(Store(FCID("FAB1"), 0));
    H_NVRAM_vFlashWriteBack();

    std::mt19937 rng(7);
    U32 u32Generation = 0;
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE(round);
        int afd[2];
        ASSERT_EQ(::pipe(afd), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Each save: "S001" and "FAB1" take the generation g, and "S" slot 100 + g appears.
            ::close(afd[0]);
            for (U32 g = u32Generation + 1;; ++g) {
                Store(FCID("S001"), g);
                Store(FCID("FAB1"), g);
                Store(H_NVRAM_fcidXlatNumber(100 + g), g);
                H_NVRAM_vFlashWriteBack();
                if (::write(afd[1], "s", 1) != 1) ::_exit(1);
            }
        }
        ::close(afd[1]);
        // Let a save or two complete, then stop the process somewhere in a later one.
        char c = 0;
        for (U32 n = 1 + rng() % 2; n > 0; --n) ASSERT_EQ(::read(afd[0], &c, 1), 1);
        ::usleep(static_cast<useconds_t>(rng() % 30000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(afd[0]);

        ASSERT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
        const long long a = Stored(FCID("S001"));
        EXPECT_EQ(Stored(FCID("FAB1")), a) << "both come from one file";
        EXPECT_GT(a, static_cast<long long>(u32Generation));
        // The new slots form an unbroken run up to the last complete save: a, or a - 1 when the
        // process stopped after the entries file and before the bitmap.
        U32 u32Last = 0;
        while (Stored(H_NVRAM_fcidXlatNumber(100 + u32Last + 1)) == u32Last + 1) ++u32Last;
        EXPECT_EQ(Stored(H_NVRAM_fcidXlatNumber(100 + u32Last + 1)), -1);
        EXPECT_TRUE(u32Last == a || u32Last + 1 == a) << u32Last << " " << a;
        // The next round goes on from what is on file.
        u32Generation = static_cast<U32>(a);
        for (U32 g = u32Last + 1; g <= u32Generation; ++g) Store(H_NVRAM_fcidXlatNumber(100 + g), g);
        H_NVRAM_vFlashWriteBack();
    }
}

// ---- Save.

class NvramSave : public Nvram {
protected:
    void SetUp() override {
        Nvram::SetUp();
        T_NVRAM_vInitHardware();
    }
    void SetState(U32 u32State) {
        H_DATABASE_bUpdateEverythingU32(FCID("CCST"), u32State, 2, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    }
    // A save that replaces a file gives it a new inode (a hard link keeps the old one taken).
    ino_t Inode(const fs::path &path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        return st.st_ino;
    }
};

TEST_F(NvramSave, NothingBeforeTheSystemStateIsKnown) {
    H_DATABASE_bUpdateValueU32(FCID("SUDS"), 2, 2);
    T_NVRAM_vHandleDataSave();
    ASSERT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
    EXPECT_EQ(Stored(FCID("SUDS")), -1);
}

// A changed setting is written once; a second save with nothing changed leaves the files alone.
TEST_F(NvramSave, WritesChangedSettingsOnce) {
    SetState(3);  // normal run
    H_DATABASE_bUpdateValueU32(FCID("SUDS"), 2, 2);
    H_DATABASE_bUpdateValueU32(FCID("FABC"), 5, 2);
    H_DATABASE_bUpdateValueU32(FCID("CCXX"), 5, 2);  // not a setting
    T_NVRAM_vHandleDataSave();
    ASSERT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
    EXPECT_EQ(Stored(FCID("SUDS")), 2);
    EXPECT_EQ(Stored(FCID("FABC")), 5);
    EXPECT_EQ(Stored(FCID("S000")), -1);

    const fs::path probe = m_root / "probe";
    fs::create_hard_link(File("nvr_entries.dat"), probe);
    const ino_t inode = Inode(probe);
    T_NVRAM_vHandleDataSave();
    EXPECT_EQ(Inode(File("nvr_entries.dat")), inode) << "rewritten without a change";

    H_DATABASE_bUpdateValueU32(FCID("SUDS"), 1, 2);
    T_NVRAM_vHandleDataSave();
    EXPECT_NE(Inode(File("nvr_entries.dat")), inode);
    ASSERT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
    EXPECT_EQ(Stored(FCID("SUDS")), 1);
}

// In the burn-in and point-of-sale states only the always-saved ids are written.
TEST_F(NvramSave, RestrictedStatesSaveOnlyTheAlwaysSavedIds) {
    for (U32 u32State : {2u, 6u, 3u}) {
        SCOPED_TRACE(u32State);
        SetState(u32State);
        H_DATABASE_bUpdateValueU32(FCID("SUDS"), u32State, 2);
        H_DATABASE_bUpdateValueU32(FCID("SLNG"), u32State, 2);
        T_NVRAM_vHandleDataSave();
        ASSERT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
        EXPECT_EQ(Stored(FCID("SLNG")), u32State);
        EXPECT_EQ(Stored(FCID("SUDS")), u32State == 3 ? 3 : -1);
    }
}

// ---- Start of the files and the version change.

TEST_F(Nvram, FreshDirectoryGetsOnlyTheVersionEntry) {
    T_NVRAM_vInitHardware();
    BOOLEAN bReady = FALSE;
    EXPECT_TRUE(H_DATABASE_bFetchBoolean(FCID("CNVR"), &bReady, nullptr, nullptr));
    EXPECT_TRUE(bReady);
    ASSERT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
    NVR_ENTRY entry{};
    ASSERT_TRUE(H_NVRAM_bReadFEntry(0, &entry));
    EXPECT_EQ(entry.id, FCID("NVER"));
    EXPECT_EQ(entry.data.u32Val, NVR_FORMAT_VERSION);
    EXPECT_FALSE(H_NVRAM_bReadFEntry(1, &entry));
    EXPECT_FALSE(H_NVRAM_bReadSEntry(0, &entry));
    // Directories are created 0755.
    for (const fs::path &dir : {m_data, m_root / "tmp/pelmor"}) {
        struct stat st {};
        ASSERT_EQ(::stat(dir.c_str(), &st), 0) << dir;
        EXPECT_EQ(st.st_mode & 0777, 0755u) << dir;
    }
}

// Another file format: everything is erased, only "SMDL" and "SCFO" reach the data store.
TEST_F(Nvram, FormatChangeKeepsOnlyModelAndScfo) {
    ASSERT_EQ(H_NVRAM_eInit(), STATE_VIRGIN);
    for (const auto &[pcId, u32Value] : {std::pair{"NVER", 0xFFFFFFF7u}, {"SMDL", 342u}, {"SCFO", 9u}, {"SUDS", 2u}}) {
        ASSERT_TRUE(Store(Id(pcId), u32Value));
    }
    H_NVRAM_vFlashWriteBack();
    SONAR_DATA_BLOCK sonar{};
    ASSERT_TRUE(H_NVRAM_bWriteSonarData(&sonar));

    T_NVRAM_vInitHardware();
    U32 u32 = 0;
    EXPECT_TRUE(H_DATABASE_bFetchU32(FCID("SMDL"), &u32, nullptr, nullptr));
    EXPECT_EQ(u32, 342u);
    EXPECT_TRUE(H_DATABASE_bFetchU32(FCID("SCFO"), &u32, nullptr, nullptr));
    EXPECT_EQ(u32, 9u);
    EXPECT_FALSE(H_DATABASE_bFetchU32(FCID("SUDS"), &u32, nullptr, nullptr));
    EXPECT_FALSE(fs::exists(File("sonar.dat")));
    ASSERT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
    EXPECT_EQ(Stored(FCID("NVER")), NVR_FORMAT_VERSION);
    EXPECT_EQ(Stored(FCID("SMDL")), -1) << "stored again only by the next save";
    EXPECT_EQ(Stored(FCID("SUDS")), -1);
}

TEST_F(Nvram, UnusableDataDirectoryIsAHardwareFailure) {
    fs::remove_all(m_data);
    WriteBytes(m_data, {1});  // a file where the data directory should be
    EXPECT_EQ(H_NVRAM_eInit(), STATE_HARDWARE_FAILURE);
    EXPECT_EXIT(T_NVRAM_vInitHardware(), testing::ExitedWithCode(10), "");
}

// ---- Erase and blocks.

TEST_F(Nvram, EraseNeedsBothCodes) {
    MakeSoundFiles();
    SONAR_DATA_BLOCK sonar{};
    PERSONALIZATION_DATA_BLOCK personal{};
    ASSERT_TRUE(H_NVRAM_bWriteSonarData(&sonar));
    ASSERT_TRUE(H_NVRAM_bWritePersonalizationData(&personal));
    const char *apcFiles[] = {"sonar.dat", "personal.dat", "nvr_statbit.dat", "nvr_entries.dat"};

    for (const auto &[u32A, u32B] : {std::pair{0u, 0u}, {NVR_SCRATCH_CODE_1, 0u}, {0u, NVR_SCRATCH_CODE_2},
                                     {NVR_SCRATCH_CODE_2, NVR_SCRATCH_CODE_1}}) {
        EXPECT_FALSE(H_NVRAM_bScratchNVR(u32A, u32B));
    }
    for (const char *pc : apcFiles) EXPECT_TRUE(fs::exists(File(pc))) << pc;
    EXPECT_EQ(Stored(FCID("SLNG")), 7);

    EXPECT_TRUE(H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE_1, NVR_SCRATCH_CODE_2));
    for (const char *pc : apcFiles) EXPECT_FALSE(fs::exists(File(pc))) << pc;
    EXPECT_EQ(Stored(FCID("SLNG")), -1);
    EXPECT_TRUE(fs::is_directory(m_data));
    EXPECT_EQ(H_NVRAM_eInit(), STATE_VIRGIN);
}

TEST_F(Nvram, BlocksRoundTripWordByWord) {
    ASSERT_EQ(H_NVRAM_eInit(), STATE_VIRGIN);
    SONAR_DATA_BLOCK sonar{};
    PERSONALIZATION_DATA_BLOCK personal{};
    EXPECT_FALSE(H_NVRAM_bReadSonarData(&sonar)) << "missing";
    for (U32 i = 0; i < 254; ++i) sonar.au16Data[i] = static_cast<U16>(0x0102 * i + 0x8000);
    for (U32 i = 0; i < 126; ++i) personal.au16Data[i] = static_cast<U16>(i);
    ASSERT_TRUE(H_NVRAM_bWriteSonarData(&sonar));
    ASSERT_TRUE(H_NVRAM_bWritePersonalizationData(&personal));

    const std::vector<U8> bytes = ReadBytes(File("sonar.dat"));
    ASSERT_EQ(bytes.size(), kHeaderBytes + 508);
    EXPECT_EQ(bytes[kHeaderBytes + 2], 0x02);  // word 1, 0x8102, low byte first
    EXPECT_EQ(bytes[kHeaderBytes + 3], 0x81);

    SONAR_DATA_BLOCK sonarBack{};
    PERSONALIZATION_DATA_BLOCK personalBack{};
    ASSERT_TRUE(H_NVRAM_bReadSonarData(&sonarBack));
    ASSERT_TRUE(H_NVRAM_bReadPersonalizationData(&personalBack));
    EXPECT_EQ(0, std::memcmp(&sonar, &sonarBack, sizeof(sonar)));
    EXPECT_EQ(0, std::memcmp(&personal, &personalBack, sizeof(personal)));

    // Wrong sizes are refused both ways, and the settings files take no blocks.
    U8 au8[508] = {};
    EXPECT_FALSE(H_NVRAM_bWriteBlock(nfSONAR_DATA, au8, 252));
    EXPECT_FALSE(H_NVRAM_bReadBlock(nfPERSONAL_DATA, au8, 508));
    EXPECT_FALSE(H_NVRAM_bWriteBlock(nfFCID_ENTRIES, au8, 508));
    std::vector<U8> cut = ReadBytes(File("personal.dat"));
    cut.resize(cut.size() - 2);
    WriteBytes(File("personal.dat"), cut);
    EXPECT_FALSE(H_NVRAM_bReadPersonalizationData(&personalBack));
}
