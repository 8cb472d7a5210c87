// The model feature table and its queries.
#include "core/model.h"

#include <array>

#include "core/h_database.h"

const char scNoModelText[] = "     ";

namespace {

// Row 0 stands for no model: the feature queries never take its bits. The first equal row wins.
constexpr std::array<MODEL_FEATURES, 3> s_modelFeatures = {{
    {MODEL_NONE, 0x00000000u, scNoModelText},
    // Bits 4, 6, 19, 20, 21, 25, 28: colour, domestic, down-looking imaging sonar.
    {MODEL_341, 0x12380050u, "M341"},
    // The same plus bit 0: international, the variant follows "SIMT".
    {MODEL_342, 0x12380051u, "M342"},
}};

// The models this system accepts.
constexpr std::array<MODEL_TYPE, 2> s_modelSupported = {MODEL_341, MODEL_342};

MODEL_TYPE eConfiguredModel(void)
{
    U32 u32Model = 0;
    if (!H_DATABASE_bFetchU32(FCID("SMDL"), &u32Model, nullptr, nullptr)) return MODEL_DEFAULT;
    return static_cast<MODEL_TYPE>(u32Model);
}

U32 u32InternationalSetting(void)
{
    U32 u32Simt = 0;
    if (!H_DATABASE_bFetchU32(FCID("SIMT"), &u32Simt, nullptr, nullptr)) return 1;
    return u32Simt;
}

inline BOOLEAN bConfiguredHas(U32 u32Mask) { return MODEL_bTestFeature(eConfiguredModel(), u32Mask); }

}  // namespace

BOOLEAN MODEL_bRegisterModel(MODEL_TYPE Model)
{
    for (MODEL_TYPE eSupported : s_modelSupported) {
        if (eSupported == Model) return TRUE;
    }
    return FALSE;
}

const char *MODEL_pcFetchModelText(MODEL_TYPE Model)
{
    if (Model == MODEL_NONE) return scNoModelText;
    const S32 s32Index = MODEL_s32FindModelIndex(Model);
    return s32Index < 0 ? scNoModelText : s_modelFeatures[static_cast<size_t>(s32Index)].sModelText;
}

S32 MODEL_s32FindModelIndex(MODEL_TYPE Model)
{
    for (size_t i = 0; i < s_modelFeatures.size(); ++i) {
        if (s_modelFeatures[i].eModel == Model) return static_cast<S32>(i);
    }
    return -1;
}

BOOLEAN MODEL_bTestFeature(MODEL_TYPE Model, U32 u32Mask)
{
    const S32 s32Index = MODEL_s32FindModelIndex(Model);
    if (s32Index <= 0) return FALSE;  // not found, or row 0
    return (s_modelFeatures[static_cast<size_t>(s32Index)].support_flags & u32Mask) != 0 ? TRUE : FALSE;
}

BOOLEAN MODEL_bSupportsCartography(void) { return bConfiguredHas(MODEL_FEATURE_CARTOGRAPHY); }
BOOLEAN MODEL_bIsColor(void) { return bConfiguredHas(MODEL_FEATURE_COLOR); }
BOOLEAN MODEL_bIsPlumbsight(void) { return bConfiguredHas(MODEL_FEATURE_PLUMBSIGHT); }
BOOLEAN MODEL_bDisplay240x320(void) { return bConfiguredHas(MODEL_FEATURE_DISPLAY_240X320); }
BOOLEAN MODEL_bDisplay240x240(void) { return bConfiguredHas(MODEL_FEATURE_DISPLAY_240X240); }
BOOLEAN MODEL_bDisplay160x240(void) { return bConfiguredHas(MODEL_FEATURE_DISPLAY_160X240); }
BOOLEAN MODEL_bFishFinderSeries(void) { return bConfiguredHas(MODEL_FEATURE_FISHFINDER_SERIES); }
BOOLEAN MODEL_bInternationalModel3(void) { return bConfiguredHas(MODEL_FEATURE_INTERNATIONAL_3); }
BOOLEAN MODEL_bInternationalModel4(void) { return bConfiguredHas(MODEL_FEATURE_INTERNATIONAL_4); }

BOOLEAN MODEL_bInternationalModel1(void)
{
    return (bConfiguredHas(MODEL_FEATURE_INTERNATIONAL_BY_SETTING) && u32InternationalSetting() == 1) ? TRUE : FALSE;
}

BOOLEAN MODEL_bInternationalModel2(void)
{
    const MODEL_TYPE eModel = eConfiguredModel();
    if (MODEL_bTestFeature(eModel, MODEL_FEATURE_INTERNATIONAL_2)) return TRUE;
    return (MODEL_bTestFeature(eModel, MODEL_FEATURE_INTERNATIONAL_BY_SETTING) && u32InternationalSetting() == 2)
               ? TRUE
               : FALSE;
}

BOOLEAN MODEL_bDomesticModel(void)
{
    return bConfiguredHas(MODEL_FEATURE_INTERNATIONAL_BY_SETTING | MODEL_FEATURE_INTERNATIONAL_2 |
                          MODEL_FEATURE_INTERNATIONAL_3 | MODEL_FEATURE_INTERNATIONAL_4)
               ? FALSE
               : TRUE;
}
