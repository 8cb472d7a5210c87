// Model feature queries: what the configured model ("SMDL") can do.
//
// One program serves a family of display models. A constant table maps each model number to a
// set of feature bits and a short display text; modules ask yes/no questions through the queries
// below instead of testing model numbers. The queries read "SMDL" (and "SIMT" for the
// international variant) afresh on every call, 342 when "SMDL" cannot be read, so a change of
// either setting takes effect at the next query.
#pragma once

#include "common/pelmor_types.h"

// Model numbers of the family that this build knows.
typedef enum : U32 {
    MODEL_NONE = 0,
    MODEL_341 = 341,  // colour, domestic, down-looking imaging sonar
    MODEL_342 = 342,  // as 341, international; the variant follows "SIMT"
} MODEL_TYPE;

// Feature bits of a model's row.
constexpr U32 MODEL_FEATURE_INTERNATIONAL_BY_SETTING = 1u << 0;  // variant chosen by "SIMT"
constexpr U32 MODEL_FEATURE_INTERNATIONAL_2 = 1u << 1;
constexpr U32 MODEL_FEATURE_INTERNATIONAL_3 = 1u << 2;
constexpr U32 MODEL_FEATURE_INTERNATIONAL_4 = 1u << 3;
constexpr U32 MODEL_FEATURE_DISPLAY_160X240 = 1u << 8;
constexpr U32 MODEL_FEATURE_DISPLAY_240X240 = 1u << 9;
constexpr U32 MODEL_FEATURE_DISPLAY_240X320 = 1u << 10;
constexpr U32 MODEL_FEATURE_COLOR = 1u << 19;
constexpr U32 MODEL_FEATURE_CARTOGRAPHY = 1u << 22;
constexpr U32 MODEL_FEATURE_FISHFINDER_SERIES = 1u << 24;
constexpr U32 MODEL_FEATURE_PLUMBSIGHT = 1u << 25;

// The model assumed whenever "SMDL" cannot be read.
constexpr MODEL_TYPE MODEL_DEFAULT = MODEL_342;

// One row of the feature table.
typedef struct {
    MODEL_TYPE eModel;
    U32 support_flags;
    const char *sModelText;
} MODEL_FEATURES;

// The text of model 0 and of unknown models: five spaces.
extern const char scNoModelText[];

// TRUE when the number is one of the models this system accepts (341, 342). Changes nothing.
BOOLEAN MODEL_bRegisterModel(MODEL_TYPE Model);

// The model's short display text: scNoModelText for 0 and for a number without a row.
const char *MODEL_pcFetchModelText(MODEL_TYPE Model);

// Index of the first row whose model equals Model, or -1 when none does.
S32 MODEL_s32FindModelIndex(MODEL_TYPE Model);

// TRUE when the model has a row other than row 0 and its flags have any bit of u32Mask.
BOOLEAN MODEL_bTestFeature(MODEL_TYPE Model, U32 u32Mask);

// Feature queries for the configured model.
BOOLEAN MODEL_bSupportsCartography(void);
BOOLEAN MODEL_bIsColor(void);
BOOLEAN MODEL_bIsPlumbsight(void);
BOOLEAN MODEL_bDisplay240x320(void);
BOOLEAN MODEL_bDisplay240x240(void);
BOOLEAN MODEL_bDisplay160x240(void);
BOOLEAN MODEL_bFishFinderSeries(void);
BOOLEAN MODEL_bInternationalModel3(void);
BOOLEAN MODEL_bInternationalModel4(void);

// Bit 0 set and "SIMT" equal to 1 ("SIMT" counts as 1 when it cannot be read).
BOOLEAN MODEL_bInternationalModel1(void);
// Bit 1 set; or bit 0 set and "SIMT" equal to 2.
BOOLEAN MODEL_bInternationalModel2(void);

// TRUE for a domestic model: the configured model's row has none of the international bits
// (0 to 3); also TRUE for a model number without a row.
BOOLEAN MODEL_bDomesticModel(void);
