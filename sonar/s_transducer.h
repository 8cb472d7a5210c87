// The transducer table: for each of the nineteen transducer kinds its name, beams and the sonar
// sources it can feed, with the queries every other sonar module asks of it.
#pragma once
#include "common/pelmor_types.h"
#include "core/language.h"
#include "sonar/u_ping.h"  // NET_SOURCE_TYPE

constexpr U32 NUMBER_OF_TRANSDUCERS = 19;

// Beam bits of u32BeamsSupported.
constexpr U32 XDCR_BEAM_200 = 0x1;
constexpr U32 XDCR_BEAM_83 = 0x2;
constexpr U32 XDCR_BEAM_50 = 0x4;
constexpr U32 XDCR_BEAM_455_DOWN = 0x8;
constexpr U32 XDCR_BEAM_455_QUAD_SIDE = 0x100;
constexpr U32 XDCR_BEAM_455_BROADWING = 0x200;
constexpr U32 XDCR_BEAM_455_FQ = 0x400;
constexpr U32 XDCR_BEAM_800_FQ = 0x800;
constexpr U32 XDCR_BEAM_262_FQ = 0x1000;
constexpr U32 XDCR_BEAM_3D = 0x10000;
constexpr U32 XDCR_BEAM_800_PQ = 0x100000;
constexpr U32 XDCR_BEAM_455_PQ = 0x200000;
constexpr U32 XDCR_BEAM_360 = 0x1000000;
// The beams this display model can use.
constexpr U32 XDCR_MODEL_BEAMS = 0x30010F;

struct TRANSDUCER_SPECIFICS {
    U8 u8TransducerID;
    const char *pFrequencies;
    const char *const *pString;    // 22-language display name
    U32 u32BeamsSupported;
    U32 u32SonarSources;
};

U32 S_TRANSDUCER_u32GetBeamsForTransducer(U8 u8Id);
U32 S_TRANSDUCER_u32GetBeamsForTransducerAndSource(U8 u8Id, U32 u32Source);
U32 S_TRANSDUCER_u32GetBeamsSupportedByModel(void);
U32 S_TRANSDUCER_u32GetBeamsToDisplay(U8 u8Id);
U32 S_TRANSDUCER_u32GetSonarSources(U8 u8Id);
const char *const *S_TRANSDUCER_pasGetTransducerName(U8 u8Id);
// The text lives in a buffer of the calling thread that stays valid until its next call.
const char *S_TRANSDUCER_pbyteGetFrequencyString(U8 u8Id, U32 u32Source);
U8 S_TRANSDUCER_u8GetTransducerByCapability(U32 u32Beams);
BOOLEAN S_TRANSDUCER_bIsSupportedTransducer(U8 u8Id);

U32 S_TRANSDUCER_u32GetElementBit(U32 u32Mask, U32 u32Source);
void S_TRANSDUCER_vSetElementBit(U32 *pu32Mask, U32 u32Source);
void S_TRANSDUCER_vUnsetElementBit(U32 *pu32Mask, U32 u32Source);

BOOLEAN S_TRANSDUCER_bIsPlumbsight(void);
BOOLEAN S_TRANSDUCER_bIsFlanksight(void);
BOOLEAN S_TRANSDUCER_bIsDefaultTransducer(void);
U32 S_TRANSDUCER_u32LFBeamFrequencyHertz(void);
U8 S_TRANSDUCER_u8CurrentTransducer(U8 u8Slot);
float S_TRANSDUCER_fMaximumDepthRangeMetres(void);

// Run-time state written by the menu enable functions and range callbacks (history task).
void S_TRANSDUCER_vSetCurrentTransducer(U8 u8Slot, U8 u8Id);
void S_TRANSDUCER_vSetMaximumDepthRangeMetres(float fMetres);
