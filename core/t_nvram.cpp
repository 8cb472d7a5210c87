// Settings persistence: the settings files (file layer) and the NVRAM task. Formats and rules in
// core/t_nvram.h.
#include "core/t_nvram.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "LSVC/l_ids.h"
#include "LSVC/l_log.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task_entries.h"
#include "LSVC/l_timer.h"
#include "LSVC/l_utils.h"
#include "Platform/host/host_path.h"
#include "core/error.h"
#include "core/h_memory.h"
#include "core/u_reset.h"

namespace {

// ======================================================================= file layer ==========

constexpr U32 SETTINGS_PRIORITY = 2;  // source priority of the unit's own settings

constexpr FOURCHARID FCID_NVER = FCID("NVER");
constexpr FOURCHARID FCID_CREV = FCID("CREV");
constexpr FOURCHARID FCID_FFST = FCID("FFST");

constexpr const char *s_apcFileNames[NVR_NUMBER_OF_FILES] = {"sonar.dat", "personal.dat", "nvr_statbit.dat",
                                                             "nvr_entries.dat"};
constexpr char s_acTempSuffix[] = ".tmp";
constexpr char s_acTempDirectory[] = "/tmp/pelmor";

// File header (see t_nvram.h).
constexpr U8 s_au8Magic[4] = {'P', 'N', 'V', 'R'};
constexpr U16 FILE_LAYOUT_VERSION = 1;
constexpr U32 FILE_HEADER_BYTES = 16;
constexpr U32 STATBIT_PAYLOAD_BYTES = 4 * NVR_STATBIT_WORDS;
constexpr U32 ENTRIES_FIXED_BYTES = 4 * NVR_NUMBER_OF_SLOTS + 4;  // the slot values and the extra count
// Longest file the reader takes in: the entries file with a full extra table.
constexpr U32 MAX_FILE_BYTES = FILE_HEADER_BYTES + ENTRIES_FIXED_BYTES + 8 * NVR_MAX_EXTRA_IDS;
// The blocks on file: two bytes per word.
constexpr U32 SONAR_PAYLOAD_BYTES = 2 * (sizeof(SONAR_DATA_BLOCK::au16Data) / sizeof(U16));
constexpr U32 PERSONAL_PAYLOAD_BYTES = 2 * (sizeof(PERSONALIZATION_DATA_BLOCK::au16Data) / sizeof(U16));
static_assert(SONAR_PAYLOAD_BYTES == 508 && PERSONAL_PAYLOAD_BYTES == 252, "block sizes");

// CRC-32 (IEEE 802.3, reflected).
constexpr std::array<U32, 256> s_au32CrcTable = [] {
    std::array<U32, 256> table{};
    for (U32 n = 0; n < 256; ++n) {
        U32 c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        table[n] = c;
    }
    return table;
}();

U32 u32Crc32(std::span<const U8> data) {
    U32 c = 0xFFFFFFFFu;
    for (U8 u8 : data) c = s_au32CrcTable[(c ^ u8) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void vPutU16(std::vector<U8> &out, U16 u16) {
    out.push_back(static_cast<U8>(u16));
    out.push_back(static_cast<U8>(u16 >> 8));
}
void vPutU32(std::vector<U8> &out, U32 u32) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<U8>(u32 >> (8 * i)));
}
U16 u16Get(const U8 *p) { return static_cast<U16>(p[0] | (p[1] << 8)); }
U32 u32Get(const U8 *p) {
    return static_cast<U32>(p[0]) | (static_cast<U32>(p[1]) << 8) | (static_cast<U32>(p[2]) << 16) |
           (static_cast<U32>(p[3]) << 24);
}

U8 u8FirstChar(FOURCHARID id) { return static_cast<U8>(id & 0xFFu); }

// A base-36 digit of a fixed slot, -1 for any other character.
int nBase36(U8 c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return -1;
}

// An id kept in the extra table: it begins with "S" or "F" and has no fixed slot.
bool bIsExtraId(FOURCHARID id) {
    const U8 c = u8FirstChar(id);
    return (c == 'S' || c == 'F') && H_NVRAM_u32FcidToNumber(id) == NVR_NO_SLOT;
}

std::string sDataPath(const char *pcName) { return std::string(L_UTILS_cpGetPathnamePtr()) + "/" + pcName; }

const char *pcIdText(FOURCHARID id, char (&ac)[5]) {
    FCID_vToText(id, ac);
    for (int i = 0; i < 4; ++i) {
        if (static_cast<U8>(ac[i]) < 0x20 || static_cast<U8>(ac[i]) > 0x7E) ac[i] = '?';
    }
    return ac;
}

enum class FileRead { Missing, Empty, Sound, Damaged };

// Reads exactly size bytes; FALSE at an error or the end of the file.
bool bReadAll(int fd, U8 *p, size_t size) {
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Reads a file of the settings and checks its header; the payload on success, else why not.
// Closes a file descriptor when it goes out of scope.
struct FILE_DESCRIPTOR {
    int fd;
    explicit FILE_DESCRIPTOR(int n) : fd(n) {}
    FILE_DESCRIPTOR(const FILE_DESCRIPTOR &) = delete;
    FILE_DESCRIPTOR &operator=(const FILE_DESCRIPTOR &) = delete;
    ~FILE_DESCRIPTOR() {
        if (fd >= 0) ::close(fd);
    }
};

FileRead eReadFile(U32 u32Index, std::vector<U8> &payload, std::string &sWhy) {
    payload.clear();
    const std::string sPath = sDataPath(s_apcFileNames[u32Index]);
    const FILE_DESCRIPTOR file(::open(sPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) {
        if (errno == ENOENT) return FileRead::Missing;
        sWhy = std::string("cannot be opened: ") + std::strerror(errno);
        return FileRead::Damaged;
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        sWhy = "is not a regular file";
        return FileRead::Damaged;
    }
    const size_t fileSize = static_cast<size_t>(st.st_size);
    if (fileSize == 0) return FileRead::Empty;
    if (fileSize > MAX_FILE_BYTES) {
        sWhy = "is too long";
        return FileRead::Damaged;
    }
    if (fileSize < FILE_HEADER_BYTES) {
        sWhy = "is cut short";
        return FileRead::Damaged;
    }
    // The header, then the payload straight into its place.
    U8 au8Header[FILE_HEADER_BYTES];
    if (!bReadAll(file.fd, au8Header, sizeof(au8Header))) {
        sWhy = "cannot be read";
        return FileRead::Damaged;
    }
    if (std::memcmp(au8Header, s_au8Magic, sizeof(s_au8Magic)) != 0 || u16Get(&au8Header[4]) != FILE_LAYOUT_VERSION ||
        u16Get(&au8Header[6]) != u32Index) {
        sWhy = "has no valid header";
        return FileRead::Damaged;
    }
    const size_t payloadSize = fileSize - FILE_HEADER_BYTES;
    const U32 u32Length = u32Get(&au8Header[8]);
    if (u32Length != payloadSize) {
        sWhy = (u32Length > payloadSize) ? "is cut short" : "has bytes past its end";
        return FileRead::Damaged;
    }
    payload.resize(payloadSize);
    if (!bReadAll(file.fd, payload.data(), payload.size())) {
        payload.clear();
        sWhy = "cannot be read";
        return FileRead::Damaged;
    }
    if (u32Crc32(payload) != u32Get(&au8Header[12])) {
        payload.clear();
        sWhy = "fails its checksum";
        return FileRead::Damaged;
    }
    return FileRead::Sound;
}

bool bWriteAll(int fd, const U8 *p, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Forces the data directory's entries (a rename) to the device.
void vSyncDirectory(void) {
    const int fd = ::open(L_UTILS_cpGetPathnamePtr(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Replaces a file with header and payload: temporary file, forced to the device, renamed over.
bool bReplaceFile(U32 u32Index, std::span<const U8> payload) {
    std::vector<U8> bytes;
    bytes.reserve(FILE_HEADER_BYTES + payload.size());
    bytes.insert(bytes.end(), std::begin(s_au8Magic), std::end(s_au8Magic));
    vPutU16(bytes, FILE_LAYOUT_VERSION);
    vPutU16(bytes, static_cast<U16>(u32Index));
    vPutU32(bytes, static_cast<U32>(payload.size()));
    vPutU32(bytes, u32Crc32(payload));
    bytes.insert(bytes.end(), payload.begin(), payload.end());

    const std::string sPath = sDataPath(s_apcFileNames[u32Index]);
    const std::string sTemp = sPath + s_acTempSuffix;
    const int fd = ::open(sTemp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        log_me("NVR: %s cannot be created: %s", sTemp.c_str(), std::strerror(errno));
        return false;
    }
    const bool bWritten = bWriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    const int nWriteErrno = errno;
    const bool bClosed = ::close(fd) == 0;
    if (!bWritten || !bClosed || ::rename(sTemp.c_str(), sPath.c_str()) != 0) {
        log_me("NVR: %s cannot be written: %s", sPath.c_str(), std::strerror(bWritten ? errno : nWriteErrno));
        ::unlink(sTemp.c_str());
        return false;
    }
    vSyncDirectory();
    return true;
}

struct EXTRA_ENTRY {
    FOURCHARID id;
    U32 u32Value;
};

// The settings files as held in memory: what the files hold once the next write-back is done.
struct SETTINGS_IMAGE {
    std::array<U32, NVR_STATBIT_WORDS> au32Bits{};
    std::array<U32, NVR_NUMBER_OF_SLOTS> au32Values{};
    std::array<EXTRA_ENTRY, NVR_MAX_EXTRA_IDS> aExtra{};
    U32 u32Extras = 0;
    bool bLoaded = false;     // read from the files (or found absent) since the start or an erase
    bool bChanged = false;    // differs from the files
    bool bFullLogged = false;
    U32 u32SCursor = 0;       // iterator positions: fixed slot, then NVR_NUMBER_OF_SLOTS + extra index
    U32 u32FCursor = 0;
};

std::mutex s_mutex;  // guards s_image and the files
SETTINGS_IMAGE s_image;

void vClearLocked(void) {
    s_image.au32Bits.fill(0);
    s_image.au32Values.fill(0);
    s_image.u32Extras = 0;
    s_image.u32SCursor = 0;
    s_image.u32FCursor = 0;
}

bool bIsSetLocked(U32 u32Slot) { return (s_image.au32Bits[u32Slot / 32] >> (u32Slot % 32)) & 1u; }

int nFindExtraLocked(FOURCHARID id) {
    for (U32 i = 0; i < s_image.u32Extras; ++i) {
        if (s_image.aExtra[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

// Decodes both settings payloads into the image; the reason when they are not sound.
bool bDecodeLocked(const std::vector<U8> &statbit, const std::vector<U8> &entries, std::string &sWhy) {
    vClearLocked();
    if (statbit.size() != STATBIT_PAYLOAD_BYTES) {
        sWhy = "nvr_statbit.dat has a wrong size";
        return false;
    }
    for (U32 w = 0; w < NVR_STATBIT_WORDS; ++w) s_image.au32Bits[w] = u32Get(&statbit[4 * w]);
    constexpr U32 u32SpareBits = ~((1u << (NVR_NUMBER_OF_SLOTS % 32)) - 1u);
    if ((s_image.au32Bits[NVR_STATBIT_WORDS - 1] & u32SpareBits) != 0) {
        sWhy = "nvr_statbit.dat marks slots that do not exist";
        return false;
    }
    if (!bIsSetLocked(NVR_SLOT_NVER)) {
        sWhy = "nvr_statbit.dat has no format version";
        return false;
    }
    if (entries.size() < ENTRIES_FIXED_BYTES) {
        sWhy = "nvr_entries.dat is cut short";
        return false;
    }
    for (U32 s = 0; s < NVR_NUMBER_OF_SLOTS; ++s) s_image.au32Values[s] = u32Get(&entries[4 * s]);
    const U32 u32Extras = u32Get(&entries[4 * NVR_NUMBER_OF_SLOTS]);
    if (u32Extras > NVR_MAX_EXTRA_IDS || entries.size() != ENTRIES_FIXED_BYTES + 8 * static_cast<size_t>(u32Extras)) {
        sWhy = "nvr_entries.dat has a wrong number of extra entries";
        return false;
    }
    for (U32 i = 0; i < u32Extras; ++i) {
        const U8 *p = &entries[ENTRIES_FIXED_BYTES + 8 * i];
        const FOURCHARID id = u32Get(p);
        if (!bIsExtraId(id) || nFindExtraLocked(id) >= 0) {
            sWhy = "nvr_entries.dat holds an extra entry that cannot be one";
            return false;
        }
        s_image.aExtra[s_image.u32Extras++] = {id, u32Get(p + 4)};
    }
    return true;
}

std::vector<U8> encodeStatbitLocked(void) {
    std::vector<U8> out;
    out.reserve(STATBIT_PAYLOAD_BYTES);
    for (U32 w : s_image.au32Bits) vPutU32(out, w);
    return out;
}

std::vector<U8> encodeEntriesLocked(void) {
    std::vector<U8> out;
    out.reserve(ENTRIES_FIXED_BYTES + 8 * s_image.u32Extras);
    for (U32 v : s_image.au32Values) vPutU32(out, v);
    vPutU32(out, s_image.u32Extras);
    for (U32 i = 0; i < s_image.u32Extras; ++i) {
        vPutU32(out, s_image.aExtra[i].id);
        vPutU32(out, s_image.aExtra[i].u32Value);
    }
    return out;
}

// Reads both settings files into the image. FALSE when there are no settings (missing, empty or
// damaged files, all but a plain absence logged); the image is then empty.
bool bLoadLocked(void) {
    s_image.bLoaded = true;
    s_image.bChanged = false;
    vClearLocked();

    // Kept between loads (under the lock), so that a load does not allocate the files anew.
    static std::vector<U8> statbit;
    static std::vector<U8> entries;
    std::string sWhy;
    const FileRead eStatbit = eReadFile(nfFCID_STATBIT, statbit, sWhy);
    if (eStatbit == FileRead::Missing) {
        std::string sIgnored;
        if (eReadFile(nfFCID_ENTRIES, entries, sIgnored) != FileRead::Missing) {
            log_me("NVR: nvr_entries.dat without nvr_statbit.dat is ignored");
        }
        return false;
    }
    if (eStatbit == FileRead::Empty) {
        log_me("NVR: nvr_statbit.dat is empty; settings start from their defaults");
        return false;
    }
    if (eStatbit == FileRead::Damaged) {
        log_me("NVR: nvr_statbit.dat %s; settings start from their defaults", sWhy.c_str());
        return false;
    }
    const FileRead eEntries = eReadFile(nfFCID_ENTRIES, entries, sWhy);
    if (eEntries != FileRead::Sound) {
        log_me("NVR: nvr_entries.dat %s; settings start from their defaults",
               eEntries == FileRead::Missing ? "is missing" : eEntries == FileRead::Empty ? "is empty" : sWhy.c_str());
        return false;
    }
    if (!bDecodeLocked(statbit, entries, sWhy)) {
        log_me("NVR: %s; settings start from their defaults", sWhy.c_str());
        vClearLocked();
        return false;
    }
    return true;
}

void vEnsureLoadedLocked(void) {
    if (!s_image.bLoaded) bLoadLocked();
}

// Stores a value; the image changes only when the value does.
bool bStoreLocked(FOURCHARID id, U32 u32Value) {
    vEnsureLoadedLocked();
    const U32 u32Slot = H_NVRAM_u32FcidToNumber(id);
    if (u32Slot != NVR_NO_SLOT) {
        if (!bIsSetLocked(u32Slot) || s_image.au32Values[u32Slot] != u32Value) {
            s_image.au32Values[u32Slot] = u32Value;
            s_image.au32Bits[u32Slot / 32] |= 1u << (u32Slot % 32);
            s_image.bChanged = true;
        }
        return true;
    }
    if (!bIsExtraId(id)) return false;
    const int n = nFindExtraLocked(id);
    if (n >= 0) {
        if (s_image.aExtra[n].u32Value != u32Value) {
            s_image.aExtra[n].u32Value = u32Value;
            s_image.bChanged = true;
        }
        return true;
    }
    if (s_image.u32Extras >= NVR_MAX_EXTRA_IDS) {
        if (!s_image.bFullLogged) {
            char ac[5];
            log_me("NVR: no room for setting %s", pcIdText(id, ac));
            s_image.bFullLogged = true;
        }
        return false;
    }
    s_image.aExtra[s_image.u32Extras++] = {id, u32Value};
    s_image.bChanged = true;
    return true;
}

bool bFetchLocked(FOURCHARID id, U32 *pu32Value) {
    vEnsureLoadedLocked();
    const U32 u32Slot = H_NVRAM_u32FcidToNumber(id);
    if (u32Slot != NVR_NO_SLOT) {
        if (!bIsSetLocked(u32Slot)) return false;
        *pu32Value = s_image.au32Values[u32Slot];
        return true;
    }
    const int n = bIsExtraId(id) ? nFindExtraLocked(id) : -1;
    if (n < 0) return false;
    *pu32Value = s_image.aExtra[n].u32Value;
    return true;
}

// Writes the changed settings files: entries first, then the bitmap.
bool bFlushLocked(void) {
    if (!s_image.bLoaded || !s_image.bChanged) return true;
    if (!bReplaceFile(nfFCID_ENTRIES, encodeEntriesLocked())) return false;
    if (!bReplaceFile(nfFCID_STATBIT, encodeStatbitLocked())) return false;
    s_image.bChanged = false;
    return true;
}

// Next stored entry of an iterator: fixed slots [u32First, u32End), then extra ids beginning
// with cFirst.
bool bNextLocked(U32 &u32Cursor, U32 u32First, U32 u32End, U8 cFirst, NVR_ENTRY *pentry) {
    vEnsureLoadedLocked();
    if (u32Cursor < u32First) u32Cursor = u32First;
    for (; u32Cursor < u32End; ++u32Cursor) {
        if (bIsSetLocked(u32Cursor)) {
            pentry->id = H_NVRAM_fcidXlatNumber(u32Cursor);
            pentry->data = DB_DATA_TYPE{};
            pentry->data.u32Val = s_image.au32Values[u32Cursor];
            ++u32Cursor;
            return true;
        }
    }
    if (u32Cursor < NVR_NUMBER_OF_SLOTS) u32Cursor = NVR_NUMBER_OF_SLOTS;
    for (; u32Cursor < NVR_NUMBER_OF_SLOTS + s_image.u32Extras; ++u32Cursor) {
        const EXTRA_ENTRY &extra = s_image.aExtra[u32Cursor - NVR_NUMBER_OF_SLOTS];
        if (u8FirstChar(extra.id) == cFirst) {
            pentry->id = extra.id;
            pentry->data = DB_DATA_TYPE{};
            pentry->data.u32Val = extra.u32Value;
            ++u32Cursor;
            return true;
        }
    }
    return false;
}

void vRemoveStrayTemporaryFiles(void) {
    for (const char *pcName : s_apcFileNames) {
        const std::string sTemp = sDataPath(pcName) + s_acTempSuffix;
        if (::unlink(sTemp.c_str()) == 0) log_me("NVR: unfinished %s%s removed", pcName, s_acTempSuffix);
    }
}

void vMakeDirectories(void) {
    const char *pcData = L_UTILS_cpGetPathnamePtr();
    if (!HOST_PATH_bMakeDirs(pcData)) log_me("NVR: data directory %s cannot be created", pcData);
    const std::string sTemp = HOST_PATH_sMap(s_acTempDirectory);
    if (!HOST_PATH_bMakeDirs(sTemp)) log_me("NVR: temporary directory %s cannot be created", sTemp.c_str());
}

// The block file of u32Index for a block of u32Size bytes.
bool bIsBlockFile(U32 u32Index, U32 u32Size) {
    return (u32Index == nfSONAR_DATA && u32Size == SONAR_PAYLOAD_BYTES) ||
           (u32Index == nfPERSONAL_DATA && u32Size == PERSONAL_PAYLOAD_BYTES);
}

template <size_t N>
BOOLEAN bWriteWords(U32 u32Index, const U16 (&au16)[N]) {
    std::vector<U8> bytes;
    bytes.reserve(2 * N);
    for (U16 u16 : au16) vPutU16(bytes, u16);
    return H_NVRAM_bWriteBlock(u32Index, bytes.data(), static_cast<U32>(bytes.size()));
}

template <size_t N>
BOOLEAN bReadWords(U32 u32Index, U16 (&au16)[N]) {
    U8 au8[2 * N];
    if (!H_NVRAM_bReadBlock(u32Index, au8, sizeof(au8))) return FALSE;
    for (size_t i = 0; i < N; ++i) au16[i] = u16Get(&au8[2 * i]);
    return TRUE;
}

// ======================================================================= the task ============

constexpr FOURCHARID s_4chHeader[NVR_HEADER_SLOTS] = {
    FCID("NVER"), FCID("CREV"), FCID("SCFO"), FCID("SMDL"), FCID("SENB"), FCID("SENU"), FCID("SEDB"),
    FCID("SEDU"), FCID("SEIB"), FCID("SEIU"), FCID("SETB"), FCID("SCOM"), FCID("SSTD"), FCID("SMAC"),
    NVR_SPARE_HEADER_ID, NVR_SPARE_HEADER_ID, NVR_SPARE_HEADER_ID, NVR_SPARE_HEADER_ID, NVR_SPARE_HEADER_ID,
    NVR_SPARE_HEADER_ID,
};
// Whether the task is registered for each header slot's changes (the task's own).
std::array<BOOLEAN, NVR_HEADER_SLOTS> s_abHeaderRegistered{};

// Saved in the burn-in and point-of-sale states.
constexpr FOURCHARID s_4chSaveAlways[] = {
    FCID("SCUO"), FCID("CREV"), FCID("SCFO"), FCID("SFVR"), FCID("SMDL"), FCID("SENB"), FCID("SENU"),
    FCID("SEDB"), FCID("SEDU"), FCID("SEIB"), FCID("SEIU"), FCID("SETB"), FCID("SLNG"), FCID("SIMT"),
    FCID("SCOM"), FCID("SCOP"), FCID("SNNS"), FCID("SFID"), FCID("SFSR"), FCID("STMD"), FCID("SDBV"),
    FCID("SDEN"), FCID("SNNT"), FCID("SMAC"), FCID("SNMV"), FCID("SNNI"),
};
static_assert(sizeof(s_4chSaveAlways) / sizeof(s_4chSaveAlways[0]) == 26, "always-saved ids");

// System states ("CCST") in which only the always-saved ids are saved.
constexpr U32 SYSTEM_STATE_BURN_IN = 2;
constexpr U32 SYSTEM_STATE_POINT_OF_SALE = 6;

TIMER_INFO *s_pSaveTimer = nullptr;  // the task's own

[[noreturn]] void vFatal(U32 u32Line, const char *pcText) {
    ERROR_error(__FILE__, u32Line, pcText);
    U_RESET_vReset(FALSE, FALSE);
}

bool bSaveAlways(FOURCHARID id) {
    for (FOURCHARID always : s_4chSaveAlways) {
        if (always == id) return true;
    }
    return false;
}

// Writes a stored value into the data store at priority 2, creating the item when needed.
void vStoreInDatabase(FOURCHARID id, U32 u32Value) {
    DB_DATA_TYPE value{};
    value.u32Val = u32Value;
    if (H_DATABASE_bFetch(id, nullptr, nullptr, nullptr)) {
        H_DATABASE_bUpdateValue(id, value, SETTINGS_PRIORITY);
    } else {
        H_DATABASE_bUpdateEverything(id, value, SETTINGS_PRIORITY, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    }
}

void vRegisterForChanges(FOURCHARID id) {
    if (!H_DATABASE_bRegisterForDataWithConditions(id, M_NVRAM, TRUE, FALSE, FALSE)) {
        vFatal(__LINE__, "Database: problem registering");
    }
}

void vStoreVersion(void) {
    NVR_ENTRY entry{FCID_NVER, {}};
    entry.data.u32Val = NVR_FORMAT_VERSION;
    H_NVRAM_bWriteFCID(&entry);
    H_NVRAM_vFlashWriteBack();
}

// A header slot without a stored value: register for its changes and store a valid value now.
void vRegisterHeaderSlot(U32 u32Slot) {
    const FOURCHARID id = s_4chHeader[u32Slot];
    vRegisterForChanges(id);
    DB_DATA_TYPE value{};
    BOOLEAN bValid = FALSE;
    if (H_DATABASE_bFetch(id, &value, &bValid, nullptr) && bValid) {
        const NVR_ENTRY entry{id, value};
        if (!H_NVRAM_bWriteFCID(&entry)) vFatal(__LINE__, "NVRAM - error writing header");
        H_NVRAM_vFlashWriteBack();
    }
    s_abHeaderRegistered[u32Slot] = TRUE;
}

// Step 3 of the start: header items into the data store, and the task registered for them.
void vLoadUnitHeader(void) {
    for (U32 u32Slot = 0; u32Slot < NVR_HEADER_SLOTS; ++u32Slot) {
        const FOURCHARID id = s_4chHeader[u32Slot];
        if (id == NVR_SPARE_HEADER_ID) continue;
        NVR_ENTRY entry{};
        if (H_NVRAM_bReadUnitHeaderEntry(u32Slot, &entry)) {
            if (id == FCID_NVER) continue;
            vStoreInDatabase(id, entry.data.u32Val);
            if (!s_abHeaderRegistered[u32Slot]) {
                vRegisterForChanges(id);
                s_abHeaderRegistered[u32Slot] = TRUE;
            }
        } else {
            vRegisterHeaderSlot(u32Slot);
        }
    }
}

// Step 4: every stored special, "F" and "S" entry into the data store.
void vLoadSettings(void) {
    U32 u32Count = 0;
    NVR_ENTRY entry{};
    for (U32 i = 0; H_NVRAM_bReadFEntry(i, &entry); ++i, ++u32Count) vStoreInDatabase(entry.id, entry.data.u32Val);
    for (U32 i = 0; H_NVRAM_bReadSEntry(i, &entry); ++i, ++u32Count) vStoreInDatabase(entry.id, entry.data.u32Val);
    log_me("NVR: %u settings loaded", u32Count);
}

// The developer option PELMOR_NVR_SET (see t_nvram.h).
void vApplyDeveloperSettings(void) {
    const char *pcList = std::getenv("PELMOR_NVR_SET");
    if (pcList == nullptr || pcList[0] == '\0') return;
    const std::string sList(pcList);
    bool bAny = false;
    for (size_t pos = 0; pos <= sList.size();) {
        size_t end = sList.find(',', pos);
        if (end == std::string::npos) end = sList.size();
        const std::string sItem = sList.substr(pos, end - pos);
        pos = end + 1;
        if (sItem.empty()) continue;

        char *pcEnd = nullptr;
        errno = 0;
        const unsigned long long ullValue =
            (sItem.size() > 5 && sItem[4] == '=') ? std::strtoull(sItem.c_str() + 5, &pcEnd, 0) : 0;
        const bool bNumber = pcEnd != nullptr && *pcEnd == '\0' && errno == 0 && ullValue <= 0xFFFFFFFFull &&
                             sItem[5] != '-' && sItem[5] != '+';
        FOURCHARID id = 0;
        if (sItem.size() > 5) std::memcpy(&id, sItem.data(), 4);
        if (!bNumber || !(u8FirstChar(id) == 'S' || u8FirstChar(id) == 'F')) {
            log_me("NVR: PELMOR_NVR_SET entry \"%.40s\" ignored", sItem.c_str());
            continue;
        }
        char ac[5];
        U32 u32Old = 0;
        if (H_DATABASE_bFetchU32(id, &u32Old, nullptr, nullptr)) {
            log_me("NVR: developer setting %s = %llu (was %u)", pcIdText(id, ac), ullValue, u32Old);
        } else {
            log_me("NVR: developer setting %s = %llu (was unset)", pcIdText(id, ac), ullValue);
        }
        H_DATABASE_bUpdateValueU32(id, static_cast<U32>(ullValue), SETTINGS_PRIORITY);
        bAny = true;
    }
    if (bAny) L_SEMA_Signal(SEMA_NVRAM_UPDATE);
}

void vHandleMessage(RTXCMSG *pMsg) {
    GENERIC_MESSAGE *pGeneric = reinterpret_cast<GENERIC_MESSAGE *>(pMsg);
    switch (pGeneric->Cmd) {
    case CMD_ID_SHUTDOWN:
        if (s_pSaveTimer != nullptr) {
            L_TIMER_Stop(s_pSaveTimer);
            L_TIMER_Release(s_pSaveTimer);
            s_pSaveTimer = nullptr;
        }
        T_NVRAM_vHandleDataSave();
        break;
    case CMD_ID_NEW_DATA: {
        const MESSAGE_NEW_DATA *pNew = reinterpret_cast<const MESSAGE_NEW_DATA *>(pMsg);
        if (T_NVRAM_u32FetchItemNumber(pNew->FourCharId) != NVR_NO_SLOT) {
            const NVR_ENTRY entry{pNew->FourCharId, pNew->dbValue};
            H_NVRAM_bWriteFCID(&entry);
            H_NVRAM_vFlashWriteBack();
        }
        break;
    }
    case CMD_ID_RESET_POS: {
        // The language survives the restoring of factory defaults.
        NVR_ENTRY entry{FCID("SLNG"), {}};
        if (H_NVRAM_bGetItemByID(&entry)) vStoreInDatabase(entry.id, entry.data.u32Val);
        break;
    }
    case CMD_ID_WRITE_TO_HEADER: {
        const U32 u32Slot = T_NVRAM_u32FetchItemNumber(reinterpret_cast<const MSG_NVRAM_WRITE_TO_HEADER *>(pMsg)->id);
        if (u32Slot != NVR_NO_SLOT && !s_abHeaderRegistered[u32Slot]) vRegisterHeaderSlot(u32Slot);
        break;
    }
    case CMD_ID_WRITE_TO_NVR: {
        const FOURCHARID id = reinterpret_cast<const MSG_NVRAM_WRITE_TO_NVR *>(pMsg)->id;
        NVR_ENTRY entry{id, {}};
        if ((u8FirstChar(id) == 'F' || u8FirstChar(id) == 'S') && H_DATABASE_bFetch(id, &entry.data, nullptr, nullptr)) {
            H_NVRAM_bWriteFCID(&entry);
            H_NVRAM_vFlashWriteBack();
        }
        break;
    }
    case CMD_ID_SCRATCH_NVR:
        // The files start afresh with their version entry, so that later saves load again.
        if (H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE_1, NVR_SCRATCH_CODE_2)) T_NVRAM_vInitHardware();
        break;
    case CMD_ID_READ_SONAR_DATA: {
        MSG_READ_SONAR_DATA *p = reinterpret_cast<MSG_READ_SONAR_DATA *>(pMsg);
        p->bSuccess = (p->pSonarData != nullptr) ? H_NVRAM_bReadSonarData(p->pSonarData) : FALSE;
        break;
    }
    case CMD_ID_WRITE_SONAR_DATA: {
        MSG_WRITE_SONAR_DATA *p = reinterpret_cast<MSG_WRITE_SONAR_DATA *>(pMsg);
        p->bSuccess = (p->pSonarData != nullptr) ? H_NVRAM_bWriteSonarData(p->pSonarData) : FALSE;
        break;
    }
    case CMD_ID_READ_PERSONALIZED: {
        MSG_READ_PERSONALIZED *p = reinterpret_cast<MSG_READ_PERSONALIZED *>(pMsg);
        p->bSuccess = (p->pPersonData != nullptr) ? H_NVRAM_bReadPersonalizationData(p->pPersonData) : FALSE;
        break;
    }
    case CMD_ID_WRITE_PERSONALIZED: {
        MSG_WRITE_PERSONALIZED *p = reinterpret_cast<MSG_WRITE_PERSONALIZED *>(pMsg);
        p->bSuccess = (p->pPersonData != nullptr) ? H_NVRAM_bWritePersonalizationData(p->pPersonData) : FALSE;
        break;
    }
    default:
        break;
    }
    H_MEMORY_vDumpMail(pMsg);
}

}  // namespace

// ======================================================================= slots ===============

U32 H_NVRAM_u32FcidToNumber(FOURCHARID fcid) {
    if (fcid == FCID_NVER) return NVR_SLOT_NVER;
    if (fcid == FCID_CREV) return NVR_SLOT_CREV;
    if (fcid == FCID_FFST) return NVR_SLOT_FFST;
    if (u8FirstChar(fcid) != 'S') return NVR_NO_SLOT;
    U32 u32Slot = 0;
    for (int i = 1; i < 4; ++i) {
        const int nDigit = nBase36(static_cast<U8>(fcid >> (8 * i)));
        if (nDigit < 0) return NVR_NO_SLOT;
        u32Slot = 36 * u32Slot + static_cast<U32>(nDigit);
    }
    return u32Slot;
}

FOURCHARID H_NVRAM_fcidXlatNumber(U32 u32Number) {
    if (u32Number == NVR_SLOT_NVER) return FCID_NVER;
    if (u32Number == NVR_SLOT_CREV) return FCID_CREV;
    if (u32Number == NVR_SLOT_FFST) return FCID_FFST;
    if (u32Number >= NVR_NUMBER_OF_S_SLOTS) return 0xFFFFFFFFu;
    constexpr char s_acDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const char ac[5] = {'S', s_acDigits[u32Number / 1296], s_acDigits[(u32Number / 36) % 36], s_acDigits[u32Number % 36],
                        '\0'};
    return FCID(ac);
}

// ======================================================================= file layer ==========

NVR_STATE H_NVRAM_eInit(void) {
    std::lock_guard<std::mutex> lock(s_mutex);
    vMakeDirectories();
    const char *pcData = L_UTILS_cpGetPathnamePtr();
    struct stat st {};
    if (::stat(pcData, &st) != 0 || !S_ISDIR(st.st_mode) || ::access(pcData, R_OK | W_OK | X_OK) != 0) {
        log_me("NVR: data directory %s cannot be used", pcData);
        s_image.bLoaded = false;
        return STATE_HARDWARE_FAILURE;
    }
    vRemoveStrayTemporaryFiles();
    return bLoadLocked() ? STATE_ACTIVE : STATE_VIRGIN;
}

BOOLEAN H_NVRAM_bWriteFCID(const NVR_ENTRY *pentry) {
    if (pentry == nullptr) return FALSE;
    std::lock_guard<std::mutex> lock(s_mutex);
    return bStoreLocked(pentry->id, pentry->data.u32Val) ? TRUE : FALSE;
}

BOOLEAN H_NVRAM_bGetItemByID(NVR_ENTRY *pentry) {
    if (pentry == nullptr) return FALSE;
    const FOURCHARID id = pentry->id;
    const U8 c = u8FirstChar(id);
    U32 u32Value = 0;
    bool bFound = false;
    if (c == 'S' || c == 'F' || T_NVRAM_u32FetchItemNumber(id) != NVR_NO_SLOT) {
        std::lock_guard<std::mutex> lock(s_mutex);
        bFound = bFetchLocked(id, &u32Value);
    }
    pentry->data = DB_DATA_TYPE{};
    if (!bFound) {
        pentry->id = 0xFFFFFFFFu;
        pentry->data.u32Val = 0xFFFFFFFFu;
        return FALSE;
    }
    pentry->data.u32Val = u32Value;
    return TRUE;
}

BOOLEAN H_NVRAM_bGetItemByNumber(U32 u32Number, NVR_ENTRY *pentry) {
    if (pentry == nullptr) return FALSE;
    pentry->data = DB_DATA_TYPE{};
    pentry->data.u32Val = 0xFFFFFFFFu;
    if (u32Number >= NVR_NUMBER_OF_SLOTS) return FALSE;
    std::lock_guard<std::mutex> lock(s_mutex);
    vEnsureLoadedLocked();
    if (!bIsSetLocked(u32Number)) return FALSE;
    pentry->data.u32Val = s_image.au32Values[u32Number];
    return TRUE;
}

BOOLEAN H_NVRAM_bReadSEntry(U32 index, NVR_ENTRY *pentry) {
    if (pentry == nullptr) return FALSE;
    std::lock_guard<std::mutex> lock(s_mutex);
    if (index == 0) s_image.u32SCursor = 0;
    return bNextLocked(s_image.u32SCursor, 0, NVR_NUMBER_OF_S_SLOTS, 'S', pentry) ? TRUE : FALSE;
}

BOOLEAN H_NVRAM_bReadFEntry(U32 index, NVR_ENTRY *pentry) {
    if (pentry == nullptr) return FALSE;
    std::lock_guard<std::mutex> lock(s_mutex);
    if (index == 0) s_image.u32FCursor = 0;
    return bNextLocked(s_image.u32FCursor, NVR_NUMBER_OF_S_SLOTS, NVR_NUMBER_OF_SLOTS, 'F', pentry) ? TRUE : FALSE;
}

BOOLEAN H_NVRAM_bReadUnitHeaderEntry(U32 u32ItemNumber, NVR_ENTRY *pentry) {
    if (pentry == nullptr) return FALSE;
    if (u32ItemNumber >= NVR_HEADER_SLOTS || s_4chHeader[u32ItemNumber] == NVR_SPARE_HEADER_ID) {
        pentry->id = 0xFFFFFFFFu;
        pentry->data = DB_DATA_TYPE{};
        pentry->data.u32Val = 0xFFFFFFFFu;
        return FALSE;
    }
    pentry->id = s_4chHeader[u32ItemNumber];
    return H_NVRAM_bGetItemByID(pentry);
}

void H_NVRAM_vVersionChangeFindAndSave(FOURCHARID fcid) {
    NVR_ENTRY entry{fcid, {}};
    if (H_NVRAM_bGetItemByID(&entry)) vStoreInDatabase(fcid, entry.data.u32Val);
}

BOOLEAN H_NVRAM_bWriteBlock(U32 u32Index, const U8 *pData, U32 u32Size) {
    if (pData == nullptr || !bIsBlockFile(u32Index, u32Size)) {
        log_me("NVR: block of %u bytes for file %u refused", u32Size, u32Index);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(s_mutex);
    return bReplaceFile(u32Index, std::span<const U8>(pData, u32Size)) ? TRUE : FALSE;
}

BOOLEAN H_NVRAM_bReadBlock(U32 u32Index, U8 *pData, U32 u32Size) {
    if (pData == nullptr || !bIsBlockFile(u32Index, u32Size)) return FALSE;
    std::vector<U8> payload;
    std::string sWhy;
    FileRead eRead;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        eRead = eReadFile(u32Index, payload, sWhy);
    }
    if (eRead == FileRead::Sound && payload.size() == u32Size) {
        std::memcpy(pData, payload.data(), u32Size);
        return TRUE;
    }
    if (eRead == FileRead::Empty) sWhy = "is empty";
    if (eRead == FileRead::Sound) sWhy = "has a wrong size";
    if (eRead != FileRead::Missing) log_me("NVR: %s %s; its owner uses defaults", s_apcFileNames[u32Index], sWhy.c_str());
    return FALSE;
}

BOOLEAN H_NVRAM_bWriteSonarData(const SONAR_DATA_BLOCK *pBlock) {
    return (pBlock != nullptr) ? bWriteWords(nfSONAR_DATA, pBlock->au16Data) : FALSE;
}

BOOLEAN H_NVRAM_bReadSonarData(SONAR_DATA_BLOCK *pBlock) {
    return (pBlock != nullptr) ? bReadWords(nfSONAR_DATA, pBlock->au16Data) : FALSE;
}

BOOLEAN H_NVRAM_bWritePersonalizationData(const PERSONALIZATION_DATA_BLOCK *pBlock) {
    return (pBlock != nullptr) ? bWriteWords(nfPERSONAL_DATA, pBlock->au16Data) : FALSE;
}

BOOLEAN H_NVRAM_bReadPersonalizationData(PERSONALIZATION_DATA_BLOCK *pBlock) {
    return (pBlock != nullptr) ? bReadWords(nfPERSONAL_DATA, pBlock->au16Data) : FALSE;
}

void H_NVRAM_vFlashWriteBack(void) {
    std::lock_guard<std::mutex> lock(s_mutex);
    bFlushLocked();
}

BOOLEAN H_NVRAM_bScratchNVR(U32 u32Code1, U32 u32Code2) {
    if (u32Code1 != NVR_SCRATCH_CODE_1 || u32Code2 != NVR_SCRATCH_CODE_2) return FALSE;
    std::lock_guard<std::mutex> lock(s_mutex);
    // The bitmap goes before the entries: a stop in between leaves no settings, never a bitmap
    // without its values.
    for (U32 u32Index : {nfSONAR_DATA, nfPERSONAL_DATA, nfFCID_STATBIT, nfFCID_ENTRIES}) {
        const std::string sPath = sDataPath(s_apcFileNames[u32Index]);
        ::unlink((sPath + s_acTempSuffix).c_str());
        if (::unlink(sPath.c_str()) != 0 && errno != ENOENT) {
            log_me("NVR: %s cannot be deleted: %s", sPath.c_str(), std::strerror(errno));
        }
    }
    vSyncDirectory();
    vClearLocked();
    s_image.bLoaded = true;  // the files are gone: nothing to read
    s_image.bChanged = false;
    s_image.bFullLogged = false;
    vMakeDirectories();
    log_me("NVR: settings erased");
    return TRUE;
}

// ======================================================================= the task ============

U32 T_NVRAM_u32FetchItemNumber(FOURCHARID id) {
    if (id == NVR_SPARE_HEADER_ID) return NVR_NO_SLOT;
    for (U32 u32Slot = 0; u32Slot < NVR_HEADER_SLOTS; ++u32Slot) {
        if (s_4chHeader[u32Slot] == id) return u32Slot;
    }
    return NVR_NO_SLOT;
}

void T_NVRAM_vInitHardware(void) {
    const NVR_STATE eState = H_NVRAM_eInit();
    if (eState == STATE_HARDWARE_FAILURE) vFatal(__LINE__, "NVR Hardware Failure");
    H_DATABASE_bUpdateEverythingBoolean(FCID("CNVR"), TRUE, SETTINGS_PRIORITY, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    if (eState == STATE_VIRGIN) vStoreVersion();

    NVR_ENTRY version{FCID_NVER, {}};
    if (!H_NVRAM_bGetItemByID(&version)) vFatal(__LINE__, "NVRAM - no NVR version number");
    if (version.data.u32Val == NVR_FORMAT_VERSION) return;

    // Settings of another file format: only the model and "SCFO" are carried over.
    log_me("NVR: settings format %08X is not %08X; settings erased", version.data.u32Val, NVR_FORMAT_VERSION);
    H_NVRAM_vVersionChangeFindAndSave(FCID("SMDL"));
    H_NVRAM_vVersionChangeFindAndSave(FCID("SCFO"));
    H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE_1, NVR_SCRATCH_CODE_2);
    H_NVRAM_eInit();
    vStoreVersion();
}

void T_NVRAM_vHandleDataSave(void) {
    U32 u32State = 0;
    if (!H_DATABASE_bFetchU32(FCID("CCST"), &u32State, nullptr, nullptr)) return;
    const bool bRestricted = u32State == SYSTEM_STATE_BURN_IN || u32State == SYSTEM_STATE_POINT_OF_SALE;

    U32 u32Changed = 0;
    for (BYTE cMatch : {static_cast<BYTE>('F'), static_cast<BYTE>('S')}) {
        MULTI_FETCH_CONTROL_STRUCTURE control{};
        control.cMatch = cMatch;
        while (H_DATABASE_bFetchNextBeginningWith(&control)) {
            if (bRestricted && !bSaveAlways(control.id)) continue;
            NVR_ENTRY stored{control.id, {}};
            const bool bDiffers = !H_NVRAM_bGetItemByID(&stored) || stored.data.u32Val != control.data.u32Val;
            // Header items are written always; a write that fails is tried again next time.
            if (!bDiffers && T_NVRAM_u32FetchItemNumber(control.id) == NVR_NO_SLOT) continue;
            const NVR_ENTRY entry{control.id, control.data};
            if (H_NVRAM_bWriteFCID(&entry) && bDiffers) ++u32Changed;
        }
    }
    H_NVRAM_vFlashWriteBack();
    if (u32Changed != 0) log_me("NVR: settings saved, %u changed", u32Changed);
}

void T_NVRAM_vMain(void) {
    // 1. The settings are not usable yet.
    if (H_DATABASE_bUpdateEverythingBoolean(FCID("CNVR"), FALSE, SETTINGS_PRIORITY, D_UNKNOWN, nullptr,
                                            DB_NO_TIMEOUT)) {
        vFatal(__LINE__, "Somebody else registered the NVR status");
    }
    // 2-4. Files, unit header, settings.
    T_NVRAM_vInitHardware();
    vLoadUnitHeader();
    vLoadSettings();

    // 5. Publish the mailbox.
    if (H_DATABASE_bUpdateEverythingU32(FCID("TNVR"), static_cast<U32>(M_NVRAM), SETTINGS_PRIORITY, D_MAILBOX,
                                        nullptr, DB_NO_TIMEOUT)) {
        vFatal(__LINE__, "Somebody else registered the NVR Task Maibox");
    }

    // 6. The periodic save.
    s_pSaveTimer = L_TIMER_Start(nullptr, NVR_SAVE_PERIOD_TICKS, NVR_SAVE_PERIOD_TICKS, SEMA_NVRAM_UPDATE);
    if (s_pSaveTimer == nullptr) log_me("NVR: no timer for the periodic save");

    vApplyDeveloperSettings();

    // 7. Serve.
    static constexpr SEMA s_aWaitList[] = {SEMA_MBOX_NVRAM, SEMA_NVRAM_UPDATE, 0};
    for (;;) {
        const S32 s32Sema = L_SEMA_WaitMultiple(s_aWaitList);
        if (s32Sema == SEMA_NVRAM_UPDATE) {
            T_NVRAM_vHandleDataSave();
        } else if (s32Sema == SEMA_MBOX_NVRAM) {
            while (RTXCMSG *pMsg = L_MBOX_Receive(M_NVRAM)) vHandleMessage(pMsg);
        } else {
            log_me("NVR: wait failed (%d)", static_cast<int>(s32Sema));
            L_SEMA_WaitTicks(SEMA_NVRAM_UPDATE, 1000);
        }
    }
}
