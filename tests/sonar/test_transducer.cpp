// The transducer table and its queries.
#include <gtest/gtest.h>

#include <string>

#include "core/h_database.h"
#include "sonar/s_transducer.h"

namespace {

TEST(TransducerTable, BeamsBySource) {
    struct {
        U8 id;
        U32 source;
        U32 beams;
    } const cases[] = {
        {2, SONAR_SOURCE_PQ, 0x100},  {2, SONAR_SOURCE_FQ, 0x100},   {15, SONAR_SOURCE_FQ, 0},
        {15, SONAR_SOURCE_PQ, 0x300000}, {15, SONAR_SOURCE_2D, 0x9}, {16, SONAR_SOURCE_360, 0x1000000},
        {5, SONAR_SOURCE_FQ, 0x1400}, {5, 7, 0x1405},                {40, SONAR_SOURCE_2D, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(S_TRANSDUCER_u32GetBeamsForTransducerAndSource(c.id, c.source), c.beams)
            << "id " << int(c.id) << " source " << c.source;
}

TEST(TransducerTable, CapabilityDisplayAndSources) {
    EXPECT_EQ(S_TRANSDUCER_u8GetTransducerByCapability(0x3), 1);
    EXPECT_EQ(S_TRANSDUCER_u8GetTransducerByCapability(0x5), 4);
    EXPECT_EQ(S_TRANSDUCER_u8GetTransducerByCapability(0x7), 0);
    EXPECT_EQ(S_TRANSDUCER_u8GetTransducerByCapability(0x0), 0);  // row 0 is never a match
    EXPECT_EQ(S_TRANSDUCER_u32GetBeamsToDisplay(10), 0x3u);
    EXPECT_EQ(S_TRANSDUCER_u32GetBeamsToDisplay(19), 0u);
    EXPECT_EQ(S_TRANSDUCER_u32GetBeamsSupportedByModel(), 0x30010Fu);
    EXPECT_EQ(S_TRANSDUCER_u32GetSonarSources(2), 0x7u);
    EXPECT_EQ(S_TRANSDUCER_u32GetSonarSources(16), 0xCu);
    EXPECT_EQ(S_TRANSDUCER_u32GetSonarSources(200), 0u);
    EXPECT_STREQ(S_TRANSDUCER_pasGetTransducerName(9)[0], "Compact Sidescan");
    EXPECT_STREQ(S_TRANSDUCER_pasGetTransducerName(19)[0], "Unknown");
    EXPECT_STREQ(S_TRANSDUCER_pasGetTransducerName(255)[0], "Unknown");
}

TEST(TransducerTable, FrequencyStrings) {
    struct {
        U8 id;
        U32 source;
        const char *text;
    } const cases[] = {
        {1, 0, "200/83"}, {7, 0, "200"},   {15, 0, "200/455"}, {15, 1, "455/800"}, {2, 1, "455"},
        {2, 2, "455"},    {5, 2, "/"},     {9, 2, "/"},        {10, 2, "/"},       {16, 2, "/"},
        {6, 0, "/83"},    {0, 0, "/"},     {4, 0, "200/50"},   {18, 0, "200/50"},  {1, 4, "NONE"},
        {1, 3, "455"},    {99, 0, "/"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(std::string(S_TRANSDUCER_pbyteGetFrequencyString(c.id, c.source)), c.text)
            << "id " << int(c.id) << " source " << c.source;
}

TEST(TransducerTable, ElementBits) {
    U32 mask = 0;
    S_TRANSDUCER_vSetElementBit(&mask, SONAR_SOURCE_FQ);
    S_TRANSDUCER_vSetElementBit(&mask, SONAR_SOURCE_360);
    S_TRANSDUCER_vSetElementBit(&mask, 9);  // no such source: unchanged
    EXPECT_EQ(mask, 0xCu);
    EXPECT_EQ(S_TRANSDUCER_u32GetElementBit(mask, SONAR_SOURCE_FQ), 0x4u);
    EXPECT_EQ(S_TRANSDUCER_u32GetElementBit(mask, SONAR_SOURCE_2D), 0u);
    EXPECT_EQ(S_TRANSDUCER_u32GetElementBit(mask, 7), 0xCu);
    S_TRANSDUCER_vUnsetElementBit(&mask, SONAR_SOURCE_360);
    S_TRANSDUCER_vUnsetElementBit(&mask, 12);
    EXPECT_EQ(mask, 0x4u);
}

TEST(TransducerTable, SelectedTransducerQuestions) {
    // No "SSTS": not imaging, and the default transducer.
    EXPECT_FALSE(S_TRANSDUCER_bIsPlumbsight());
    EXPECT_FALSE(S_TRANSDUCER_bIsFlanksight());
    EXPECT_TRUE(S_TRANSDUCER_bIsDefaultTransducer());
    H_DATABASE_bUpdateValueU32(FCID("SSTS"), 15, 2);
    EXPECT_TRUE(S_TRANSDUCER_bIsPlumbsight());
    EXPECT_TRUE(S_TRANSDUCER_bIsDefaultTransducer());
    H_DATABASE_bUpdateValueU32(FCID("SSTS"), 17, 2);
    EXPECT_FALSE(S_TRANSDUCER_bIsDefaultTransducer());
    H_DATABASE_bUpdateValueU32(FCID("SSTD"), 17, 2);
    EXPECT_TRUE(S_TRANSDUCER_bIsDefaultTransducer());
    H_DATABASE_bUpdateValueU32(FCID("SSTS"), 9, 2);
    EXPECT_TRUE(S_TRANSDUCER_bIsFlanksight());
    EXPECT_FALSE(S_TRANSDUCER_bIsPlumbsight());
    H_DATABASE_bUpdateValueU32(FCID("CSFL"), 50, 2);
    EXPECT_EQ(S_TRANSDUCER_u32LFBeamFrequencyHertz(), 50000u);
}

TEST(TransducerTable, RunTimeState) {
    EXPECT_EQ(S_TRANSDUCER_fMaximumDepthRangeMetres(), 200.0f);
    EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(0), 0);
    S_TRANSDUCER_vSetCurrentTransducer(1, 15);
    S_TRANSDUCER_vSetCurrentTransducer(2, 4);  // no such slot
    EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(1), 15);
    EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(2), 0);
    S_TRANSDUCER_vSetMaximumDepthRangeMetres(500.0f);
    EXPECT_EQ(S_TRANSDUCER_fMaximumDepthRangeMetres(), 500.0f);
}

TEST(TransducerTable, SupportedTransducers) {
    for (U8 id = 0; id < 20; ++id) {
        const bool bExpected = id == 0 || id == 1 || id == 2 || id == 4 || id == 15 || id == 17 || id == 18;
        EXPECT_EQ(S_TRANSDUCER_bIsSupportedTransducer(id) != FALSE, bExpected) << int(id);
    }
}

}  // namespace
