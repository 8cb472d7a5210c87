// The model feature table: every query for the configured model and "SIMT" variant, model texts,
// the accepted models, and the lookup rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "core/h_database.h"
#include "core/model.h"

namespace {

constexpr S64 kUnset = -1;

class Model : public ::testing::Test {
protected:
    void SetUp() override
    {
        char acTemplate[] = "/tmp/pelmor-model-XXXXXX";
        ASSERT_NE(::mkdtemp(acTemplate), nullptr);
        m_sDir = acTemplate;
        ::setenv("PELMOR_CWD", m_sDir.c_str(), 1);
        H_DATABASE_vInit();
    }
    void TearDown() override { std::system(("rm -rf '" + m_sDir + "'").c_str()); }

    static void vSet(const char (&acId)[5], S64 s64Value)
    {
        if (s64Value == kUnset) {
            H_DATABASE_vDeleteEntry(FCID(acId));
        } else {
            H_DATABASE_bUpdateValueU32(FCID(acId), static_cast<U32>(s64Value), 2);
        }
    }

    std::string m_sDir;
};

struct Answers {
    S64 smdl;
    S64 simt;
    bool domestic, intl1, intl2, intl3, intl4;
    bool color, plumbsight, cartography, fishfinder, d160x240, d240x240, d240x320;
};

}  // namespace

TEST_F(Model, QueriesFollowTheConfiguredModelAndVariant)
{
    const Answers kCases[] = {
        // "SMDL" unreadable: every answer is model 342's; its variant follows "SIMT".
        {kUnset, kUnset, false, true, false, false, false, true, true, false, false, false, false, false},
        {kUnset, 1, false, true, false, false, false, true, true, false, false, false, false, false},
        {kUnset, 2, false, false, true, false, false, true, true, false, false, false, false, false},
        {kUnset, 3, false, false, false, false, false, true, true, false, false, false, false, false},
        {342, kUnset, false, true, false, false, false, true, true, false, false, false, false, false},
        {342, 2, false, false, true, false, false, true, true, false, false, false, false, false},
        {342, 0, false, false, false, false, false, true, true, false, false, false, false, false},
        // The domestic model: colour and down-looking imaging sonar, no international variant.
        {341, kUnset, true, false, false, false, false, true, true, false, false, false, false, false},
        {341, 2, true, false, false, false, false, true, true, false, false, false, false, false},
        // A number without a row: no feature, counted as domestic.
        {340, 1, true, false, false, false, false, false, false, false, false, false, false, false},
        {0, 1, true, false, false, false, false, false, false, false, false, false, false, false},
        {0xFFFFFFFF, 2, true, false, false, false, false, false, false, false, false, false, false, false},
    };
    for (const Answers &c : kCases) {
        SCOPED_TRACE(::testing::Message() << "SMDL " << c.smdl << " SIMT " << c.simt);
        vSet("SMDL", c.smdl);
        vSet("SIMT", c.simt);
        EXPECT_EQ(MODEL_bDomesticModel(), c.domestic);
        EXPECT_EQ(MODEL_bInternationalModel1(), c.intl1);
        EXPECT_EQ(MODEL_bInternationalModel2(), c.intl2);
        EXPECT_EQ(MODEL_bInternationalModel3(), c.intl3);
        EXPECT_EQ(MODEL_bInternationalModel4(), c.intl4);
        EXPECT_EQ(MODEL_bIsColor(), c.color);
        EXPECT_EQ(MODEL_bIsPlumbsight(), c.plumbsight);
        EXPECT_EQ(MODEL_bSupportsCartography(), c.cartography);
        EXPECT_EQ(MODEL_bFishFinderSeries(), c.fishfinder);
        EXPECT_EQ(MODEL_bDisplay160x240(), c.d160x240);
        EXPECT_EQ(MODEL_bDisplay240x240(), c.d240x240);
        EXPECT_EQ(MODEL_bDisplay240x320(), c.d240x320);
    }
}

// The settings are read afresh on every query.
TEST_F(Model, ChangedSettingTakesEffectAtTheNextQuery)
{
    vSet("SMDL", 341);
    EXPECT_TRUE(MODEL_bDomesticModel());
    vSet("SMDL", 342);
    vSet("SIMT", 1);
    EXPECT_FALSE(MODEL_bDomesticModel());
    EXPECT_TRUE(MODEL_bInternationalModel1());
    vSet("SIMT", 2);
    EXPECT_FALSE(MODEL_bInternationalModel1());
    EXPECT_TRUE(MODEL_bInternationalModel2());
}

TEST_F(Model, AcceptedModelsAndTexts)
{
    for (U32 u32Model : {0u, 1u, 340u, 343u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(MODEL_bRegisterModel(static_cast<MODEL_TYPE>(u32Model))) << u32Model;
        EXPECT_STREQ(MODEL_pcFetchModelText(static_cast<MODEL_TYPE>(u32Model)), "     ") << u32Model;
    }
    EXPECT_TRUE(MODEL_bRegisterModel(MODEL_341));
    EXPECT_TRUE(MODEL_bRegisterModel(MODEL_342));
    // The two known models have texts of their own, different from the no-model text.
    EXPECT_STRNE(MODEL_pcFetchModelText(MODEL_341), scNoModelText);
    EXPECT_STRNE(MODEL_pcFetchModelText(MODEL_342), scNoModelText);
    EXPECT_STRNE(MODEL_pcFetchModelText(MODEL_341), MODEL_pcFetchModelText(MODEL_342));
}

// Row 0 is found by the lookup but never gives a feature.
TEST_F(Model, LookupAndFeatureTest)
{
    EXPECT_EQ(MODEL_s32FindModelIndex(MODEL_NONE), 0);
    EXPECT_GT(MODEL_s32FindModelIndex(MODEL_341), 0);
    EXPECT_EQ(MODEL_s32FindModelIndex(static_cast<MODEL_TYPE>(343)), -1);
    EXPECT_FALSE(MODEL_bTestFeature(MODEL_NONE, 0xFFFFFFFFu));
    EXPECT_FALSE(MODEL_bTestFeature(static_cast<MODEL_TYPE>(343), 0xFFFFFFFFu));
    // Any bit of the mask is enough: 341 has bit 19 (colour) but not bit 22 (charts).
    EXPECT_TRUE(MODEL_bTestFeature(MODEL_341, MODEL_FEATURE_COLOR | MODEL_FEATURE_CARTOGRAPHY));
    EXPECT_FALSE(MODEL_bTestFeature(MODEL_341, MODEL_FEATURE_CARTOGRAPHY));
    EXPECT_FALSE(MODEL_bTestFeature(MODEL_341, MODEL_FEATURE_INTERNATIONAL_BY_SETTING));
    EXPECT_TRUE(MODEL_bTestFeature(MODEL_342, MODEL_FEATURE_INTERNATIONAL_BY_SETTING));
}
