// Ping descriptors and the ping pool.
//
// Every received sonar return travels through the unit as one PING_DESCRIPTOR: one beam's echo
// samples with the facts needed to process and draw them. A fixed set of PING_POOL_SIZE
// descriptors, each with its own two sample buffers, lives in a pool that is queue Q_PING of
// descriptor pointers (SEMA_PING_QNE bound as its not-empty semaphore). Producers take a
// descriptor (L_QUEUE_GetWait), fill it and hand it on in a PING_MESSAGE to the processing task,
// which returns it; a descriptor nobody wants goes straight back.
//
// Invariant: every descriptor is in exactly one place (queue, one producer, one message, or the
// processing task), so returning one never finds the queue full.
#pragma once

#include "common/cmd_id.h"
#include "common/pelmor_types.h"
#include "core/h_recselect.h"  // BEAM

constexpr BEAM BEAM_NONE = 255;  // nothing to process: goes straight back to the pool

constexpr U32 PING_POOL_SIZE = 21;
constexpr U32 PING_MAX_SAMPLES = 55000;            // per descriptor buffer
constexpr U32 PING_DESCRIPTORS_PER_BLOCK = 7;
constexpr U32 PING_SAMPLE_BLOCK_SIZE = PING_DESCRIPTORS_PER_BLOCK * 2 * PING_MAX_SAMPLES;  // 770000
constexpr U32 PING_SAMPLE_PERIOD_US = 26;          // coprocessor sample period
constexpr U32 MAX_FISH_TARGETS = 6;
constexpr U32 FISH_TARGET_HISTORY_LENGTH = 820;

typedef struct {
    BOOLEAN bPositionValid;  // both coordinates valid in the data store
    S32 s32LongitudeMM;      // units of "ILON"
    S32 s32LatitudeMM;       // units of "ILAT"
} SONAR_PING_LOCATION;

typedef struct {
    U8 u8MinPeakAmplitude;
    U8 u8MaxPeakAmplitude;
    BOOLEAN bRemovedFish;
    U32 u32MinElongationUs;
    U32 u32MaxElongationUs;
    U32 u32ElongationUs;
} FISH_CRITERIA;

typedef struct FISH_TARGET {
    U32 u32DepthInSamples;
    U8 u8Size;  // 0 small, 1 medium, 2 large
    U8 u8Peak;
    BEAM beam;
    BOOLEAN bIgnoreThisFish;
    BOOLEAN bIdPlusThisFish;
    FISH_CRITERIA criteria;
    struct FISH_TARGET *pPreviousInstance;
} FISH_TARGET;

typedef struct {
    U8 u8NumberOfTargets;  // 0..MAX_FISH_TARGETS
    BOOLEAN bSimulatedFishList;
    FISH_TARGET target[MAX_FISH_TARGETS];
} FISH_TARGET_LIST;

typedef struct {
    U16 u16IndexToMostRecentTargets;  // 0..FISH_TARGET_HISTORY_LENGTH-1
    FISH_TARGET_LIST Items[FISH_TARGET_HISTORY_LENGTH];
} FISH_TARGET_HISTORY;

typedef struct {
    BEAM Beam;                        // BEAM_NONE when there is nothing to process
    U8 u8AdcChannel;                  // carried unchanged
    U8 u8TransmitCycles;              // from the echoed transmit sequence
    U8 u8TransmitPower;               // 1 for every coprocessor ping
    U32 u32NumberOfSamples;           // samples in pu8RawSonarData, at most PING_MAX_SAMPLES
    U8 *pu8RawSonarData;              // PING_MAX_SAMPLES bytes, owned by the pool
    U8 *pu8TvgdData;                  // PING_MAX_SAMPLES bytes, owned by the pool
    BOOLEAN bSimulated;
    U32 u32SamplePeriodMicroSeconds;
    U16 u16MilliSecondsBetweenPings;
    U16 u16MilliSecondsBeforeNextPing;
    FISH_TARGET_LIST SimulatedFishList;
    SONAR_PING_LOCATION Location;
    float fDepthMetres;
    float fDepthOffsetFeet;
    U8 u8NoiseLevel;
    U8 u8PeakNoiseLevel;
    U8 u8Transducer;                  // "SSTS" at the time of the ping
    U32 u32TransmitFrequencyHertz;
    U32 u32TimeStampMilliSeconds;
    U8 u8BandwidthControl;            // carried unchanged
    U32 u32PingIndex;
    BOOLEAN bReversePing;
    U32 u32PPIPositionInfo;           // carried unchanged
    BOOLEAN bIsLocal;
} PING_DESCRIPTOR;

// Messages that carry descriptors: allocated with H_MEMORY_pvMalloc, sent at priority 3
// without an acknowledge semaphore.
typedef struct {
    GENERIC_MESSAGE GenericMessage;  // CMD_ID_SONAR_PROCESS_PING
    PING_DESCRIPTOR *pReturnDescriptor;
} PING_MESSAGE;

typedef struct {
    GENERIC_MESSAGE GenericMessage;  // CMD_ID_BLANK_SCROLL_PING
    BEAM Beam;
    U32 u32TransmitFrequencyHertz;   // not filled, not read
} MSG_BLANK_SCROLL_PING;

typedef struct {
    GENERIC_MESSAGE GenericMessage;  // CMD_ID_SONAR_PROCESS_TRIPLE_PING
    PING_DESCRIPTOR *apReturnDescriptor[3];
    BOOLEAN bBlankPing;
} TRIPLE_PING_MESSAGE;

// The pool's storage, visible to the processing side and the tests.
extern PING_DESCRIPTOR PingDescriptor[PING_POOL_SIZE];
extern U8 *g_apu8PingSampleBlock[PING_POOL_SIZE / PING_DESCRIPTORS_PER_BLOCK];

// Builds the pool: defines Q_PING (one pointer per element, PING_POOL_SIZE deep, empty), binds
// SEMA_PING_QNE to it, takes the three sample blocks, fills every descriptor and puts it in the
// queue. Failures are fatal ("Couldn't define queue", "Queue initialization failure") and reset.
// Called once by the ping task before its loop.
void S_PING_vBuildPool(void);

// Takes a free descriptor, waiting while the pool is empty.
PING_DESCRIPTOR *S_PING_pTakeDescriptor(void);

// Returns a descriptor on the ordinary paths (waits if, against the invariant, the queue is full).
void S_PING_vReturnDescriptor(PING_DESCRIPTOR *pDescriptor);

// Returns a descriptor where a full queue is fatal ("Couldn't return descriptor to queue").
void S_PING_vReturnDescriptorOrFail(PING_DESCRIPTOR *pDescriptor);

