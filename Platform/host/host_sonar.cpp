// The emulated sonar coprocessor behind "/dev/sonar0".
#include "Platform/host/host_sonar.h"

#include <errno.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <vector>

#include "LSVC/l_log.h"
#include "Platform/host/host_path.h"

namespace {

constexpr const char *DEVICE_PATH = "/dev/sonar0";
constexpr U32 MAX_HANDLES = 16;
constexpr U32 SCRIPT_CHECK_MS = 1000;         // how often a read looks for a changed script
constexpr size_t MAX_SCRIPT_BYTES = 64 * 1024;
constexpr U32 SAMPLE_PERIOD_US = 26;
constexpr float MIN_BOTTOM_METRES = 0.3f;
constexpr float MAX_DEPTH_METRES = 1500.0f;

// Offsets inside one transmit/receive sequence.
constexpr U32 SEQ_PULSE0 = 0;
constexpr U32 PULSE_SIZE = 6;
constexpr U32 SEQ_SAMPLES = 23;
constexpr U32 SEQ_NOISE_SAMPLES = 25;
constexpr U32 SEQ_RX_ENABLE = 29;
constexpr U32 SEQ_TX_FAIL = 30;
constexpr U32 REQ_NUMBER_OF_SEQUENCES = 186;
constexpr U8 TXMODE_TIMER = 1;
constexpr U8 TXMODE_DMA = 2;
constexpr U16 OPEN_INPUT_COUNT = 1023;        // an open converter input reads full scale

U16 u16Get(const U8 *p) { return static_cast<U16>(p[0] | (p[1] << 8)); }
void vPut16(U8 *p, U16 v) {
    p[0] = static_cast<U8>(v & 0xFF);
    p[1] = static_cast<U8>(v >> 8);
}
void vPut32(U8 *p, U32 v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<U8>((v >> (8 * i)) & 0xFF);
}

U64 u64NowMs() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<U64>(ts.tv_sec) * 1000u + static_cast<U64>(ts.tv_nsec) / 1000000u;
}

struct SONAR_STATE {
    std::mutex mutex;
    HOST_SONAR_SEA sea = HOST_SONAR_tDefaultSea();
    U32 u32Random = 1;
    std::array<U8, HOST_SONAR_REQUEST_SIZE> au8Request{};
    BOOLEAN bHaveRequest = FALSE;
    U32 u32NextSequence = 0;
    U32 u32Blocks = 0;                 // blocks delivered; the emulated clock
    U32 u32FaultReadsDone = 0;
    std::array<BOOLEAN, MAX_HANDLES> abOpen{};
    // Script file watch.
    BOOLEAN bScriptKnown = FALSE;
    struct timespec tsScriptTime{};
    off_t scriptSize = 0;
    U64 u64LastScriptCheckMs = 0;
    // Pacing.
    BOOLEAN bHaveLastBlock = FALSE;
    U64 u64LastBlockMs = 0;
    std::vector<U8> block;             // the block being built (allocated once)
};

SONAR_STATE &state() {
    static SONAR_STATE s;
    return s;
}

void vSetSeaLocked(SONAR_STATE &s, const HOST_SONAR_SEA &sea) {
    s.sea = sea;
    s.u32Random = sea.u32Seed != 0 ? sea.u32Seed : 1;
    s.u32FaultReadsDone = 0;
}

U32 u32NextRandom(SONAR_STATE &s) {
    // xorshift32: the noise is reproducible for a given seed.
    U32 x = s.u32Random;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    s.u32Random = x;
    return x;
}

// ---- Script.

BOOLEAN bParseFloat(const std::string &sText, float fMin, float fMax, float *pf) {
    if (sText.empty()) return FALSE;
    char *pcEnd = nullptr;
    const double d = std::strtod(sText.c_str(), &pcEnd);
    if (pcEnd == nullptr || *pcEnd != '\0' || !std::isfinite(d) || d < fMin || d > fMax) return FALSE;
    *pf = static_cast<float>(d);
    return TRUE;
}

BOOLEAN bParseU32(const std::string &sText, U32 u32Min, U32 u32Max, U32 *pu32) {
    if (sText.empty() || sText[0] == '-' || sText[0] == '+') return FALSE;
    char *pcEnd = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(sText.c_str(), &pcEnd, 10);
    if (errno != 0 || pcEnd == nullptr || *pcEnd != '\0' || v < u32Min || v > u32Max) return FALSE;
    *pu32 = static_cast<U32>(v);
    return TRUE;
}

BOOLEAN bParseLevel(const std::string &sText, U8 *pu8) {
    U32 u32 = 0;
    if (!bParseU32(sText, 0, 255, &u32)) return FALSE;
    *pu8 = static_cast<U8>(u32);
    return TRUE;
}

// One directive; FALSE when it cannot be read (the sea is then unchanged).
BOOLEAN bParseLine(const std::vector<std::string> &tok, HOST_SONAR_SEA *pSea) {
    HOST_SONAR_SEA sea = *pSea;
    const std::string &sKey = tok[0];
    const size_t n = tok.size();
    BOOLEAN bOk = FALSE;
    if (sKey == "bottom" && n == 2) {
        bOk = bParseFloat(tok[1], MIN_BOTTOM_METRES, MAX_DEPTH_METRES, &sea.fBottomMetres);
    } else if (sKey == "slope" && n == 2) {
        bOk = bParseFloat(tok[1], -100.0f, 100.0f, &sea.fSlopeMetresPerSecond);
    } else if (sKey == "bottom_level" && n == 2) {
        bOk = bParseLevel(tok[1], &sea.u8BottomLevel);
    } else if (sKey == "noise" && n == 2) {
        bOk = bParseLevel(tok[1], &sea.u8NoiseLevel);
    } else if (sKey == "thermocline" && n == 3) {
        bOk = bParseFloat(tok[1], 0.0f, MAX_DEPTH_METRES, &sea.fThermoclineMetres) &&
              bParseLevel(tok[2], &sea.u8ThermoclineLevel);
    } else if (sKey == "fish" && n == 3 && sea.u32FishCount < HOST_SONAR_MAX_FISH) {
        HOST_SONAR_FISH &fish = sea.aFish[sea.u32FishCount];
        bOk = bParseFloat(tok[1], 0.1f, MAX_DEPTH_METRES, &fish.fDepthMetres) && bParseLevel(tok[2], &fish.u8Level);
        if (bOk) ++sea.u32FishCount;
    } else if (sKey == "sound_speed" && n == 2) {
        bOk = bParseU32(tok[1], 1000, 2000, &sea.u32SoundSpeed);
    } else if (sKey == "ping_ms" && n == 2) {
        bOk = bParseU32(tok[1], 0, 60000, &sea.u32PingMs);
    } else if (sKey == "pace" && n == 2 && (tok[1] == "on" || tok[1] == "off")) {
        sea.bPace = tok[1] == "on" ? TRUE : FALSE;
        bOk = TRUE;
    } else if (sKey == "readings" && n == 4) {
        bOk = TRUE;
        for (size_t i = 0; i < 3 && bOk; ++i) {
            U32 u32 = 0;
            bOk = bParseU32(tok[i + 1], 0, 1023, &u32);
            sea.au16Readings[i] = static_cast<U16>(u32);
        }
    } else if (sKey == "fault" && (n == 2 || n == 3)) {
        static const struct {
            const char *pcName;
            HOST_SONAR_FAULT eFault;
        } s_faults[] = {{"none", HOST_SONAR_FAULT_NONE},
                        {"short_read", HOST_SONAR_FAULT_SHORT_READ},
                        {"failed_read", HOST_SONAR_FAULT_FAILED_READ},
                        {"no_transducer", HOST_SONAR_FAULT_NO_TRANSDUCER}};
        for (const auto &f : s_faults) {
            if (tok[1] == f.pcName) {
                sea.eFault = f.eFault;
                sea.u32FaultReads = 0;
                bOk = n == 2 || bParseU32(tok[2], 0, 0xFFFFFFFFu, &sea.u32FaultReads);
            }
        }
    } else if (sKey == "short_bytes" && n == 2) {
        bOk = bParseU32(tok[1], 0, HOST_SONAR_BLOCK_SIZE, &sea.u32ShortBytes);
    } else if (sKey == "absent" && n == 1) {
        sea.bAbsent = TRUE;
        bOk = TRUE;
    } else if (sKey == "seed" && n == 2) {
        bOk = bParseU32(tok[1], 0, 0xFFFFFFFFu, &sea.u32Seed);
    }
    if (bOk) *pSea = sea;
    return bOk;
}

// Reads the script file when it is new or has changed since it was last read. Caller holds
// the lock.
void vCheckScriptLocked(SONAR_STATE &s, BOOLEAN bForce) {
    const U64 u64Now = u64NowMs();
    if (!bForce && s.bScriptKnown && u64Now - s.u64LastScriptCheckMs < SCRIPT_CHECK_MS) return;
    s.u64LastScriptCheckMs = u64Now;

    const std::string sPath = HOST_PATH_sMap(DEVICE_PATH);
    struct stat st;
    if (::stat(sPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    if (s.bScriptKnown && st.st_mtim.tv_sec == s.tsScriptTime.tv_sec && st.st_mtim.tv_nsec == s.tsScriptTime.tv_nsec &&
        st.st_size == s.scriptSize)
        return;
    s.bScriptKnown = TRUE;
    s.tsScriptTime = st.st_mtim;
    s.scriptSize = st.st_size;

    std::ifstream in(sPath, std::ios::binary);
    std::string sText;
    sText.resize(MAX_SCRIPT_BYTES);
    in.read(sText.data(), static_cast<std::streamsize>(MAX_SCRIPT_BYTES));
    sText.resize(static_cast<size_t>(in.gcount()));

    HOST_SONAR_SEA sea;
    std::string sErrors;
    const U32 u32Skipped = HOST_SONAR_u32ParseScript(sText, &sea, &sErrors);
    std::istringstream errors(sErrors);
    for (std::string sLine; std::getline(errors, sLine);) log_me("sonar script %s", sLine.c_str());
    log_me("sonar script %s read, %u lines skipped", sPath.c_str(), u32Skipped);
    vSetSeaLocked(s, sea);
}

// ---- Echoes.

// Sample index of a depth: (floor(d x 2000000 / c) + 13) / 26.
U32 u32DepthToSample(float fMetres, U32 u32SoundSpeed) {
    if (fMetres <= 0.0f) return 0;
    const double dHalfMicros = std::floor(static_cast<double>(fMetres) * 2000000.0 / u32SoundSpeed);
    return static_cast<U32>((dHalfMicros + 13.0) / SAMPLE_PERIOD_US);
}

struct CHANNEL_PLAN {
    BOOLEAN bEnabled;
    BOOLEAN bTransmit;       // a pulse goes out: its burst rings down on every enabled channel
    BOOLEAN bEcho;           // a pulse drives an element the channel hears
    U32 u32PulseSamples;     // length of that pulse (else of the first pulse out) in samples
};

U32 u32PulseSamples(const U8 *pu8Pulse) {
    const U32 u32Micros = static_cast<U32>(pu8Pulse[2]) * 1000u / u16Get(pu8Pulse);
    return u32Micros / SAMPLE_PERIOD_US > 0 ? u32Micros / SAMPLE_PERIOD_US : 1;
}

CHANNEL_PLAN tPlanChannel(const U8 *pu8Seq, U32 u32Channel, BOOLEAN bTransducer) {
    const U8 u8Enable = pu8Seq[SEQ_RX_ENABLE];
    U8 u8Heard = 0;  // element bits: 1 down, 2 left, 4 right
    switch (u32Channel) {
        case 0: u8Heard = (u8Enable & 0x02) == 0 ? 1 : 0; break;
        case 1:
            u8Heard = static_cast<U8>(((u8Enable & 0x04) == 0 ? 2 : 0) | ((u8Enable & 0x08) == 0 ? 1 : 0));
            break;
        default: u8Heard = (u8Enable & 0x10) == 0 ? 4 : 0; break;
    }
    CHANNEL_PLAN plan{u8Heard != 0, FALSE, FALSE, 1};
    if (!plan.bEnabled || !bTransducer) return plan;
    for (U32 p = 0; p < 3; ++p) {
        const U8 *pu8Pulse = pu8Seq + SEQ_PULSE0 + p * PULSE_SIZE;
        const U8 u8Mode = pu8Pulse[3];
        if (u16Get(pu8Pulse) == 0 || pu8Pulse[2] == 0 || pu8Pulse[4] == 0 ||
            (u8Mode != TXMODE_TIMER && u8Mode != TXMODE_DMA))
            continue;
        if (!plan.bTransmit) {
            plan.bTransmit = TRUE;
            plan.u32PulseSamples = u32PulseSamples(pu8Pulse);
        }
        if ((pu8Pulse[4] & u8Heard) != 0) {
            plan.bEcho = TRUE;
            plan.u32PulseSamples = u32PulseSamples(pu8Pulse);
            break;
        }
    }
    return plan;
}

// Noise spread evenly from 0 to twice its mean level.
U32 u32NoiseSample(SONAR_STATE &s) {
    const U32 u32Level = s.sea.u8NoiseLevel;
    if (u32Level == 0) return 0;
    return u32NextRandom(s) % (2 * u32Level + 1);
}

float fBottomLocked(const SONAR_STATE &s) {
    const double dSeconds = static_cast<double>(s.u32Blocks) * s.sea.u32PingMs / 1000.0;
    double d = s.sea.fBottomMetres + s.sea.fSlopeMetresPerSecond * dSeconds;
    if (d < MIN_BOTTOM_METRES) d = MIN_BOTTOM_METRES;
    if (d > MAX_DEPTH_METRES) d = MAX_DEPTH_METRES;
    return static_cast<float>(d);
}

// Amplitude of echo sample i of a channel while a pulse is out.
U32 u32Echo(SONAR_STATE &s, const CHANNEL_PLAN &plan, U32 i, float fBottom) {
    const HOST_SONAR_SEA &sea = s.sea;
    const U32 c = sea.u32SoundSpeed;
    const U32 u32Pulse = plan.u32PulseSamples;
    double dLevel = 0.0;

    // Ring-down of the transmit burst.
    const U32 u32Ring = u32Pulse + u32DepthToSample(0.4f, c);
    if (i < u32Ring) dLevel += 240.0 * static_cast<double>(u32Ring - i) / u32Ring;
    if (!plan.bEcho) return dLevel >= 255.0 ? 255u : static_cast<U32>(dLevel);

    if (sea.fThermoclineMetres > 0.0f && sea.fThermoclineMetres < fBottom) {
        const U32 u32Layer = u32DepthToSample(sea.fThermoclineMetres, c);
        const U32 u32Half = std::max(u32Pulse, u32DepthToSample(0.3f, c));
        if (i + u32Half >= u32Layer && i <= u32Layer + u32Half)
            dLevel += sea.u8ThermoclineLevel * (0.5 + 0.5 * static_cast<double>(u32NextRandom(s) % 1000) / 1000.0);
    }

    for (U32 f = 0; f < sea.u32FishCount; ++f) {
        const HOST_SONAR_FISH &fish = sea.aFish[f];
        if (fish.fDepthMetres >= fBottom) continue;
        const U32 u32At = u32DepthToSample(fish.fDepthMetres, c);
        const U32 u32Half = u32Pulse / 2 + 1;
        if (i + u32Half >= u32At && i <= u32At + u32Half) dLevel += fish.u8Level;
    }

    const U32 u32Bottom = u32DepthToSample(fBottom, c);
    if (i >= u32Bottom) {
        const U32 k = i - u32Bottom;
        const U32 u32Hard = u32Pulse + 2;
        if (k < u32Hard) {
            dLevel += sea.u8BottomLevel;
        } else {
            // The bottom's tail fades over about a metre of sediment.
            const double dTail = std::max<U32>(u32DepthToSample(1.0f, c), 1);
            dLevel += sea.u8BottomLevel * std::exp(-static_cast<double>(k - u32Hard) / dTail);
        }
        // The second bottom echo, a third as strong.
        const U32 u32Second = 2 * u32Bottom;
        if (i + u32Pulse >= u32Second && i <= u32Second + u32Pulse) dLevel += sea.u8BottomLevel / 3.0;
    }
    return dLevel >= 255.0 ? 255u : static_cast<U32>(dLevel);
}

// Builds the block of one sequence into s.block; returns its length.
U32 u32BuildBlock(SONAR_STATE &s, const U8 *pu8Sequence, BOOLEAN bTransducer) {
    U8 au8Seq[HOST_SONAR_SEQUENCE_SIZE];
    std::memcpy(au8Seq, pu8Sequence, sizeof au8Seq);
    const U32 u32Noise = std::min<U32>(u16Get(au8Seq + SEQ_NOISE_SAMPLES), HOST_SONAR_MAX_STEPS);
    const U32 u32Samples = std::min<U32>(u16Get(au8Seq + SEQ_SAMPLES), HOST_SONAR_MAX_STEPS - u32Noise);
    // The echo tells what was acquired.
    vPut16(au8Seq + SEQ_NOISE_SAMPLES, static_cast<U16>(u32Noise));
    vPut16(au8Seq + SEQ_SAMPLES, static_cast<U16>(u32Samples));
    au8Seq[SEQ_TX_FAIL] = 0;

    const U32 u32Length = HOST_SONAR_HEADER_SIZE + HOST_SONAR_SEQUENCE_SIZE + 3 * (u32Noise + u32Samples) +
                          HOST_SONAR_TRAILER_SIZE;
    if (s.block.size() < HOST_SONAR_BLOCK_SIZE) s.block.resize(HOST_SONAR_BLOCK_SIZE);
    U8 *pu8 = s.block.data();
    vPut32(pu8, s.u32Blocks);
    std::memcpy(pu8 + HOST_SONAR_HEADER_SIZE, au8Seq, sizeof au8Seq);

    const float fBottom = fBottomLocked(s);
    U8 *pu8Samples = pu8 + HOST_SONAR_HEADER_SIZE + HOST_SONAR_SEQUENCE_SIZE;
    for (U32 ch = 0; ch < 3; ++ch) {
        const CHANNEL_PLAN plan = tPlanChannel(au8Seq, ch, bTransducer);
        for (U32 t = 0; t < u32Noise + u32Samples; ++t) {
            U32 v = 0;
            if (plan.bEnabled) {
                v = u32NoiseSample(s);
                if (plan.bTransmit && t >= u32Noise) v += u32Echo(s, plan, t - u32Noise, fBottom);
            }
            pu8Samples[3 * t + ch] = static_cast<U8>(v > 255 ? 255 : v);
        }
    }

    U8 *pu8Trailer = pu8Samples + 3 * (u32Noise + u32Samples);
    for (U32 r = 0; r < 3; ++r) {
        U16 u16 = s.sea.au16Readings[r];
        if (r == 1 && !bTransducer) u16 = OPEN_INPUT_COUNT;
        vPut16(pu8Trailer + 2 * r, u16);
    }
    return u32Length;
}

BOOLEAN bHandleOpen(const SONAR_STATE &s, S32 s32Handle) {
    return s32Handle >= 1 && s32Handle <= static_cast<S32>(MAX_HANDLES) && s.abOpen[s32Handle - 1];
}

}  // namespace

HOST_SONAR_SEA HOST_SONAR_tDefaultSea(void) {
    HOST_SONAR_SEA sea{};
    sea.fBottomMetres = 12.0f;
    sea.fSlopeMetresPerSecond = 0.0f;
    sea.u8BottomLevel = 200;
    sea.u8NoiseLevel = 8;
    sea.fThermoclineMetres = 0.0f;
    sea.u8ThermoclineLevel = 0;
    sea.u32FishCount = 0;
    sea.u32SoundSpeed = 1463;
    sea.u32PingMs = 100;
    sea.bPace = TRUE;
    sea.au16Readings = {OPEN_INPUT_COUNT, 600, 299};
    sea.eFault = HOST_SONAR_FAULT_NONE;
    sea.u32FaultReads = 0;
    sea.u32ShortBytes = HOST_SONAR_HEADER_SIZE + HOST_SONAR_SEQUENCE_SIZE;
    sea.bAbsent = FALSE;
    sea.u32Seed = 1;
    return sea;
}

U32 HOST_SONAR_u32ParseScript(const std::string &sText, HOST_SONAR_SEA *pSea, std::string *psErrors) {
    HOST_SONAR_SEA sea = HOST_SONAR_tDefaultSea();
    U32 u32Skipped = 0;
    std::istringstream in(sText);
    U32 u32Line = 0;
    for (std::string sLine; std::getline(in, sLine);) {
        ++u32Line;
        const size_t hash = sLine.find('#');
        if (hash != std::string::npos) sLine.erase(hash);
        std::istringstream words(sLine);
        std::vector<std::string> tok{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
        if (tok.empty()) continue;
        if (!bParseLine(tok, &sea)) {
            ++u32Skipped;
            if (psErrors != nullptr) {
                // Keep the text printable and short in the log.
                std::string sShown = sLine.substr(0, 80);
                for (char &ch : sShown)
                    if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) > 0x7E) ch = '?';
                *psErrors += "line " + std::to_string(u32Line) + " skipped: " + sShown + "\n";
            }
        }
    }
    if (pSea != nullptr) *pSea = sea;
    return u32Skipped;
}

void HOST_SONAR_vSetSea(const HOST_SONAR_SEA &sea) {
    SONAR_STATE &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    HOST_SONAR_SEA checked = sea;
    if (checked.u32FishCount > HOST_SONAR_MAX_FISH) checked.u32FishCount = HOST_SONAR_MAX_FISH;
    if (checked.u32SoundSpeed == 0) checked.u32SoundSpeed = HOST_SONAR_tDefaultSea().u32SoundSpeed;
    vSetSeaLocked(s, checked);
}

HOST_SONAR_SEA HOST_SONAR_tSea(void) {
    SONAR_STATE &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.sea;
}

float HOST_SONAR_fBottomMetres(void) {
    SONAR_STATE &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return fBottomLocked(s);
}

U32 HOST_SONAR_u32BlocksRead(void) {
    SONAR_STATE &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.u32Blocks;
}

S32 HOST_SONAR_s32Open(const char *pcPath) {
    if (pcPath == nullptr || std::strcmp(pcPath, DEVICE_PATH) != 0) {
        errno = ENOENT;
        return -1;
    }
    SONAR_STATE &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    vCheckScriptLocked(s, TRUE);
    if (s.sea.bAbsent) {
        errno = ENODEV;
        return -1;
    }
    for (U32 i = 0; i < MAX_HANDLES; ++i) {
        if (!s.abOpen[i]) {
            s.abOpen[i] = TRUE;
            return static_cast<S32>(i + 1);
        }
    }
    errno = EMFILE;
    return -1;
}

S32 HOST_SONAR_s32Write(S32 s32Handle, const U8 *pu8Data, U32 u32Size) {
    SONAR_STATE &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!bHandleOpen(s, s32Handle)) {
        errno = EBADF;
        return -1;
    }
    if (pu8Data == nullptr || u32Size != HOST_SONAR_REQUEST_SIZE || pu8Data[REQ_NUMBER_OF_SEQUENCES] == 0 ||
        pu8Data[REQ_NUMBER_OF_SEQUENCES] > HOST_SONAR_MAX_SEQUENCES) {
        errno = EINVAL;
        return -1;
    }
    std::memcpy(s.au8Request.data(), pu8Data, HOST_SONAR_REQUEST_SIZE);
    s.bHaveRequest = TRUE;
    s.u32NextSequence = 0;
    return static_cast<S32>(HOST_SONAR_REQUEST_SIZE);
}

S32 HOST_SONAR_s32Read(S32 s32Handle, U8 *pu8Data, U32 u32Size) {
    SONAR_STATE &s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (!bHandleOpen(s, s32Handle) || pu8Data == nullptr) {
        errno = pu8Data == nullptr ? EFAULT : EBADF;
        return -1;
    }
    vCheckScriptLocked(s, FALSE);

    // A ping takes its time: wait for the next one, without holding the lock.
    if (s.sea.bPace && s.sea.u32PingMs > 0 && s.bHaveLastBlock) {
        const U64 u64Due = s.u64LastBlockMs + s.sea.u32PingMs;
        lock.unlock();
        struct timespec ts;
        ts.tv_sec = static_cast<time_t>(u64Due / 1000u);
        ts.tv_nsec = static_cast<long>((u64Due % 1000u) * 1000000u);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        }
        lock.lock();
        if (!bHandleOpen(s, s32Handle)) {
            errno = EBADF;
            return -1;
        }
    }
    s.bHaveLastBlock = TRUE;
    s.u64LastBlockMs = u64NowMs();

    // The fault in force for this read, counted against its limit.
    HOST_SONAR_FAULT eFault = s.sea.eFault;
    if (eFault != HOST_SONAR_FAULT_NONE) {
        ++s.u32FaultReadsDone;
        if (s.sea.u32FaultReads != 0 && s.u32FaultReadsDone >= s.sea.u32FaultReads) {
            s.sea.eFault = HOST_SONAR_FAULT_NONE;  // this read is the last one affected
            s.u32FaultReadsDone = 0;
        }
    }
    if (eFault == HOST_SONAR_FAULT_FAILED_READ) {
        errno = EIO;
        return -1;
    }

    static const U8 s_au8Idle[HOST_SONAR_SEQUENCE_SIZE] = {};
    const U8 *pu8Seq = s_au8Idle;
    if (s.bHaveRequest) {
        const U32 u32Count = s.au8Request[REQ_NUMBER_OF_SEQUENCES];
        pu8Seq = s.au8Request.data() + s.u32NextSequence * HOST_SONAR_SEQUENCE_SIZE;
        s.u32NextSequence = (s.u32NextSequence + 1) % u32Count;
    }

    U32 u32Length = u32BuildBlock(s, pu8Seq, eFault != HOST_SONAR_FAULT_NO_TRANSDUCER ? TRUE : FALSE);
    ++s.u32Blocks;

    if (eFault == HOST_SONAR_FAULT_SHORT_READ) u32Length = std::min(u32Length, s.sea.u32ShortBytes);
    u32Length = std::min(u32Length, u32Size);
    std::memcpy(pu8Data, s.block.data(), u32Length);
    return static_cast<S32>(u32Length);
}

S32 HOST_SONAR_s32Close(S32 s32Handle) {
    SONAR_STATE &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!bHandleOpen(s, s32Handle)) {
        errno = EBADF;
        return -1;
    }
    s.abOpen[s32Handle - 1] = FALSE;
    return 0;
}
