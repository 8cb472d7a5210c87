// The settings-file reader on arbitrary files. Input: byte 0 flags, bytes 1-2 the length of the
// bitmap part (little-endian), then the bitmap file's part and the entries file's part.
//   flag 0x01  the bitmap part is a payload: it gets a correct header (length, checksum)
//   flag 0x02  ... padded or cut to the bitmap's size, with the version bit set
//   flag 0x04  the entries part is a payload: it gets a correct header
//   flag 0x08  ... placed after a zeroed table of the fixed slots (so it is the extra table)
//   flag 0x10  the entries part is also read as the owner block "personal.dat"
// Whatever the files hold, the reader must stay inside them, and what it takes in must be
// consistent: each entry it lists reads back the same, a sound set holds the version entry,
// and a new value can be stored over it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LSVC/l_utils.h"
#include "core/t_nvram.h"

namespace {

std::string s_sRoot;

// CRC-32 as the file header holds it (IEEE 802.3, reflected), by table.
const std::vector<uint32_t> s_au32Crc = [] {
    std::vector<uint32_t> table(256);
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        table[n] = c;
    }
    return table;
}();

const std::vector<uint8_t> &WithHeader(const std::vector<uint8_t> &payload, uint16_t u16Index) {
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t u8 : payload) c = s_au32Crc[(c ^ u8) & 0xFFu] ^ (c >> 8);
    c ^= 0xFFFFFFFFu;
    const uint32_t u32Size = static_cast<uint32_t>(payload.size());
    static std::vector<uint8_t> out;
    out = {'P', 'N', 'V', 'R', 1, 0, static_cast<uint8_t>(u16Index), 0};
    for (uint32_t v : {u32Size, c}) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

void Write(const char *pcName, const std::vector<uint8_t> &bytes) {
    std::ofstream out(std::string(L_UTILS_cpGetPathnamePtr()) + "/" + pcName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    char acTemplate[] = "/tmp/pelmor_fuzz_settings_XXXXXX";
    if (::mkdtemp(acTemplate) == nullptr) std::abort();
    s_sRoot = acTemplate;
    ::setenv("PELMOR_ROOT", acTemplate, 1);
    ::unsetenv("PELMOR_CWD");
    std::filesystem::create_directories(L_UTILS_cpGetPathnamePtr());
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(s_sRoot, ec);
    });
    // The reader logs every damaged file; keep the fuzzer's own output readable.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3) return 0;
    const uint8_t u8Flags = data[0];
    size_t split = static_cast<size_t>(data[1] | (data[2] << 8));
    data += 3;
    size -= 3;
    if (split > size) split = size;
    // Kept from one input to the next, so that large files are not allocated anew each time.
    static std::vector<uint8_t> statbit;
    static std::vector<uint8_t> entries;
    statbit.assign(data, data + split);
    entries.clear();
    if (u8Flags & 0x08) entries.assign(4 * NVR_NUMBER_OF_SLOTS, 0);
    entries.insert(entries.end(), data + split, data + size);

    if (u8Flags & 0x02) {
        statbit.resize(4 * NVR_STATBIT_WORDS);
        statbit[4 * (NVR_SLOT_NVER / 32) + (NVR_SLOT_NVER % 32) / 8] |= static_cast<uint8_t>(1u << (NVR_SLOT_NVER % 8));
    }
    Write("nvr_statbit.dat", (u8Flags & 0x01) ? WithHeader(statbit, nfFCID_STATBIT) : statbit);
    Write("nvr_entries.dat", (u8Flags & 0x04) ? WithHeader(entries, nfFCID_ENTRIES) : entries);
    const std::string sPersonal = std::string(L_UTILS_cpGetPathnamePtr()) + "/personal.dat";
    if (u8Flags & 0x10) {
        Write("personal.dat", (u8Flags & 0x04) ? WithHeader(entries, nfPERSONAL_DATA) : entries);
    } else {
        ::unlink(sPersonal.c_str());
    }

    const NVR_STATE eState = H_NVRAM_eInit();
    if (eState == STATE_HARDWARE_FAILURE) std::abort();

    U32 u32Listed = 0;
    NVR_ENTRY entry{};
    for (int n = 0; n < 2; ++n) {
        for (U32 i = 0; (n == 0 ? H_NVRAM_bReadSEntry(i, &entry) : H_NVRAM_bReadFEntry(i, &entry)); ++i) {
            if (eState != STATE_ACTIVE || ++u32Listed > NVR_NUMBER_OF_SLOTS + NVR_MAX_EXTRA_IDS) std::abort();
            NVR_ENTRY back{entry.id, {}};
            if (!H_NVRAM_bGetItemByID(&back) || back.data.u32Val != entry.data.u32Val) std::abort();
            const U8 c = static_cast<U8>(entry.id);
            if (c != 'S' && c != 'F' && entry.id != FCID("NVER") && entry.id != FCID("CREV")) std::abort();
        }
    }
    NVR_ENTRY version{FCID("NVER"), {}};
    if ((eState == STATE_ACTIVE) != (H_NVRAM_bGetItemByID(&version) == TRUE)) std::abort();

    NVR_ENTRY language{FCID("SLNG"), {}};
    language.data.u32Val = static_cast<U32>(size);
    if (!H_NVRAM_bWriteFCID(&language)) std::abort();
    NVR_ENTRY back{FCID("SLNG"), {}};
    if (!H_NVRAM_bGetItemByID(&back) || back.data.u32Val != language.data.u32Val) std::abort();

    PERSONALIZATION_DATA_BLOCK personal{};
    if (H_NVRAM_bReadPersonalizationData(&personal) && !(u8Flags & 0x10)) std::abort();
    return 0;
}
