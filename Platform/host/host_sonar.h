// The emulated sonar coprocessor: the device behind "/dev/sonar0" on the host.
//
// The device speaks the coprocessor's byte formats. A write of the 187-byte transmit request
// (six 31-byte transmit/receive sequences and the number of sequences in use, byte 186) sets the
// cycle; each read returns one receive block for the next sequence of that cycle:
//   0   4 bytes   block number, little-endian
//   4   31 bytes  the sequence executed, echoed (its noise and sample counts as acquired)
//   35  3 x (N + S) samples, one byte per channel 0, 1, 2 for each time step: N noise steps
//                 before the transmission, then S echo steps, 26 us apart
//   ... 6 bytes   external temperature, transducer temperature and supply readings (10-bit
//                 converter counts, 16 bits little-endian each)
// At most 55050 time steps are acquired (noise first), so a block never exceeds 165191 bytes.
// A read before any request returns the block of an empty sequence (41 bytes).
//
// Echoes come from a scripted sea floor: a bottom whose depth changes with a slope over the
// emulated time (one ping period per block), fish, a thermocline and noise. A channel hears only
// the elements its enables select (channel 0 the down element; channel 1 the left element or,
// with enable bit 3 clear, the down element; channel 2 the right element) and only when a pulse
// of the sequence drives that element, while the ring-down of any transmitted burst shows on
// every enabled channel; a pulse in TXMODE_NONE transmits nothing, so a channel then carries
// noise alone. A disabled channel reads 0. The device can fail: short reads, failed reads, no transducer (noise
// alone and an open transducer-temperature input, count 1023), or no device at all.
//
// Configuration: the sea is read from a small text script at the mapped "/dev/sonar0" when that
// is a regular file, on every open and again whenever the file changes; tests may set it through
// HOST_SONAR_vSetSea instead. Without a script the default sea applies. Script lines (one
// directive each, "#" starts a comment; a line that cannot be read is logged and skipped):
//   bottom <metres>                 bottom depth at emulated time 0            (default 12)
//   slope <metres per second>       change of the bottom depth with time         (default 0)
//   bottom_level <0..255>           bottom echo amplitude                         (default 200)
//   noise <0..255>                  mean noise amplitude                          (default 8)
//   thermocline <metres> <0..255>   a layer at that depth; 0 metres: none         (default none)
//   fish <metres> <0..255>          one fish; up to 8 lines                       (default none)
//   sound_speed <m/s>               speed of sound in water                      (default 1463)
//   ping_ms <milliseconds>          emulated time between two blocks             (default 100)
//   pace on|off                     a read waits until ping_ms has passed since the previous
//                                   block (default on)
//   readings <ext> <xducer> <supply> converter counts 0..1023 (default 1023 600 299: no external
//                                   sensor, about 17 degrees C, about 13.0 V)
//   fault none|short_read|failed_read|no_transducer [reads]
//                                   reads: how many reads the fault affects; 0 or none: all
//   short_bytes <n>                 bytes a short read returns                    (default 35)
//   absent                          the device cannot be opened
//   seed <n>                        noise generator seed                          (default 1)
#pragma once

#include <array>
#include <string>

#include "common/pelmor_types.h"

constexpr U32 HOST_SONAR_REQUEST_SIZE = 187;     // MULTI_TX
constexpr U32 HOST_SONAR_SEQUENCE_SIZE = 31;     // TX_SEQUENCE
constexpr U32 HOST_SONAR_MAX_SEQUENCES = 6;
constexpr U32 HOST_SONAR_HEADER_SIZE = 4;
constexpr U32 HOST_SONAR_TRAILER_SIZE = 6;
constexpr U32 HOST_SONAR_MAX_STEPS = 55050;      // noise plus echo time steps of one block
constexpr U32 HOST_SONAR_BLOCK_SIZE = 165191;    // the largest block
constexpr U32 HOST_SONAR_MAX_FISH = 8;

typedef enum {
    HOST_SONAR_FAULT_NONE = 0,
    HOST_SONAR_FAULT_SHORT_READ = 1,     // a read returns only the first short_bytes of the block
    HOST_SONAR_FAULT_FAILED_READ = 2,    // a read fails (-1, EIO)
    HOST_SONAR_FAULT_NO_TRANSDUCER = 3   // nothing answers: noise only, transducer input open
} HOST_SONAR_FAULT;

typedef struct {
    float fDepthMetres;
    U8 u8Level;
} HOST_SONAR_FISH;

typedef struct {
    float fBottomMetres;
    float fSlopeMetresPerSecond;
    U8 u8BottomLevel;
    U8 u8NoiseLevel;
    float fThermoclineMetres;            // 0: none
    U8 u8ThermoclineLevel;
    U32 u32FishCount;                    // 0..HOST_SONAR_MAX_FISH
    std::array<HOST_SONAR_FISH, HOST_SONAR_MAX_FISH> aFish;
    U32 u32SoundSpeed;                   // metres per second
    U32 u32PingMs;
    BOOLEAN bPace;
    std::array<U16, 3> au16Readings;     // external temperature, transducer temperature, supply
    HOST_SONAR_FAULT eFault;
    U32 u32FaultReads;                   // reads the fault affects; 0: every read
    U32 u32ShortBytes;
    BOOLEAN bAbsent;
    U32 u32Seed;
} HOST_SONAR_SEA;

// The sea without a script.
HOST_SONAR_SEA HOST_SONAR_tDefaultSea(void);

// Reads a script into *pSea, starting from the default sea. Lines that cannot be read are
// skipped; each is described in *psErrors (one line each) when given. Returns the number of
// lines skipped.
U32 HOST_SONAR_u32ParseScript(const std::string &sText, HOST_SONAR_SEA *pSea, std::string *psErrors);

// Replaces the sea at once (emulated time goes on). A later change of the script file replaces
// it again.
void HOST_SONAR_vSetSea(const HOST_SONAR_SEA &sea);
// The sea in force.
HOST_SONAR_SEA HOST_SONAR_tSea(void);

// Bottom depth at the emulated time of the next block.
float HOST_SONAR_fBottomMetres(void);
// Blocks returned since the process started.
U32 HOST_SONAR_u32BlocksRead(void);

// The device calls. Open: a handle above 0, or -1 with errno set (ENOENT for any path but
// "/dev/sonar0", ENODEV when the device is absent). Write: the request (exactly 187 bytes with
// 1 to 6 sequences; else -1, EINVAL); returns the bytes taken. Read: one block, at most
// u32Size bytes of it; returns the bytes delivered, or -1 (EIO for a failed read, EBADF for a
// handle that is not open). Close: 0, or -1 with EBADF.
S32 HOST_SONAR_s32Open(const char *pcPath);
S32 HOST_SONAR_s32Write(S32 s32Handle, const U8 *pu8Data, U32 u32Size);
S32 HOST_SONAR_s32Read(S32 s32Handle, U8 *pu8Data, U32 u32Size);
S32 HOST_SONAR_s32Close(S32 s32Handle);
