// The sonar coprocessor device.
#include "core/h_coproc.h"

#include <atomic>
#include <cstdint>

#include "LSVC/l_log.h"
#include "Platform/host/host_sonar.h"
#include "core/h_database.h"
#include "core/h_main.h"
#include "core/h_mmu.h"
#include "core/h_tick.h"

U8 *gpu8NonCachedDataBlock = nullptr;

namespace {

constexpr const char *SONAR_DEVICE = "/dev/sonar0";

// Request layout as far as simulation mode touches it: six 31-byte sequences, each opening with
// three 6-byte pulses whose fourth byte is the pulse mode, then the number of sequences in use.
constexpr U32 SEQUENCE_SIZE = 31;
constexpr U32 MAX_SEQUENCES = 6;
constexpr U32 NUMBER_OF_SEQUENCES_OFFSET = 186;
constexpr U32 PULSE_MODE_OFFSETS[] = {3, 9, 15};
constexpr U8 TXMODE_NONE = 3;

constexpr U32 READINGS_PERIOD_MS = 500;
constexpr U32 READINGS_PRIORITY = 2;
constexpr U32 SHORTEST_BLOCK = 8;      // a read of this many bytes or fewer carries no trailer

std::atomic<U32> s_u32SonarFileHandle{0};   // 0 while not open
std::atomic<BOOLEAN> s_bSimulate{FALSE};
BOOLEAN s_bReadingsStored = FALSE;          // the first readings go out at once
U32 s_u32ReadingsTime = 0;                  // when the readings were last published (ms)

U16 u16Reading(const U8 *pu8) { return static_cast<U16>(pu8[0] | (pu8[1] << 8)); }

void vPublishReadings(const U8 *pu8Trailer) {
    static const FOURCHARID s_afcid[3] = {FCID("AD00"), FCID("AD02"), FCID("AD05")};
    for (U32 i = 0; i < 3; ++i) {
        const U32 u32Value = static_cast<U32>(u16Reading(pu8Trailer + 2 * i)) << 6;
        H_DATABASE_bUpdateValueU32(s_afcid[i], u32Value, READINGS_PRIORITY);
    }
}

// Simulation mode: no pulse of a sequence in use transmits. The count byte comes from outside
// the process and is bounded by the six sequences a request holds.
void vSuppressTransmission(U8 *pau8Data, U32 u32TransferSize) {
    if (u32TransferSize <= NUMBER_OF_SEQUENCES_OFFSET) return;
    U32 u32Sequences = pau8Data[NUMBER_OF_SEQUENCES_OFFSET];
    if (u32Sequences > MAX_SEQUENCES) u32Sequences = MAX_SEQUENCES;
    for (U32 s = 0; s < u32Sequences; ++s)
        for (U32 u32Offset : PULSE_MODE_OFFSETS) pau8Data[s * SEQUENCE_SIZE + u32Offset] = TXMODE_NONE;
}

}  // namespace

void H_COPROC_vInitialize(void) {
    if (gpu8NonCachedDataBlock == nullptr)
        gpu8NonCachedDataBlock = reinterpret_cast<U8 *>(H_MMU_pu32AllocateNonCachedArea(H_COPROC_BUFFER_SIZE));
    if (s_u32SonarFileHandle.load() == 0) {
        const S32 s32Handle = HOST_SONAR_s32Open(SONAR_DEVICE);
        s_u32SonarFileHandle.store(s32Handle > 0 ? static_cast<U32>(s32Handle) : 0);
    }
    log_me("data block ptr = %lx and file handle = %x",
           static_cast<unsigned long>(reinterpret_cast<uintptr_t>(gpu8NonCachedDataBlock)),
           s_u32SonarFileHandle.load());
}

BOOLEAN H_COPROC_bCoprocessorReady(void) { return s_u32SonarFileHandle.load() != 0 ? TRUE : FALSE; }

void H_COPROC_vSimulate(BOOLEAN bSimulate) { s_bSimulate.store(bSimulate ? TRUE : FALSE); }

U32 H_COPROC_u32Transfer(U8 *pau8Data, U32 u32TransferSize, COPROC_DATA_DIRECTION eDirection) {
    const U32 u32Handle = s_u32SonarFileHandle.load();
    switch (eDirection) {
        case SEND_TO_COPROC: {
            if (u32Handle == 0 || pau8Data == nullptr) return H_COPROC_FAILED;
            if (s_bSimulate.load()) vSuppressTransmission(pau8Data, u32TransferSize);
            const S32 s32Written = HOST_SONAR_s32Write(static_cast<S32>(u32Handle), pau8Data, u32TransferSize);
            return static_cast<U32>(s32Written);
        }
        case RECEIVE_FROM_COPROC: {
            if (u32Handle == 0 || pau8Data == nullptr) return H_COPROC_FAILED;
            const S32 s32Read = HOST_SONAR_s32Read(static_cast<S32>(u32Handle), pau8Data, u32TransferSize);
            if (s32Read < 0) return H_COPROC_FAILED;
            const U32 u32Read = static_cast<U32>(s32Read);
            if (u32Read <= SHORTEST_BLOCK) return u32Read;
            if (!opt_noadc) {
                const U32 u32Now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
                if (!s_bReadingsStored || H_TICK_u32ElapsedTime(s_u32ReadingsTime, u32Now) >= READINGS_PERIOD_MS) {
                    vPublishReadings(pau8Data + u32Read - H_COPROC_TRAILER_SIZE);
                    s_bReadingsStored = TRUE;
                    s_u32ReadingsTime = u32Now;
                }
            }
            return u32Read - H_COPROC_TRAILER_SIZE;
        }
    }
    return H_COPROC_FAILED;
}
