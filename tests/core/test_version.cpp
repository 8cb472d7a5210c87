// The software version record, the version-change check and the language of the texts.
#include <gtest/gtest.h>

#include <string>

#include "core/h_database.h"
#include "core/language.h"
#include "core/version.h"

namespace {

class Version : public testing::Test {
protected:
    void SetUp() override { H_DATABASE_vInit(); }
    static void Set(FOURCHARID id, U32 u32Value, U32 u32TimeOut = DB_NO_TIMEOUT) {
        H_DATABASE_bUpdateEverythingU32(id, u32Value, 2, D_UNKNOWN, nullptr, u32TimeOut);
    }
    static std::string Text(const BYTE *p) { return reinterpret_cast<const char *>(p); }
};

}  // namespace

TEST_F(Version, RecordDescribesTheRunningSoftware) {
    VERSION_INFO *pInfo = VERSION_pversion_infoGetCurrentVersion();
    EXPECT_EQ(Text(pInfo->version), "7.660");
    EXPECT_EQ(Text(pInfo->date), "May 27 2015");
    EXPECT_EQ(Text(pInfo->speed), "550Mhz");
    EXPECT_EQ(Text(pInfo->rev), "---");
    Set(FCID("CREV"), 12);
    EXPECT_EQ(Text(VERSION_pversion_infoGetCurrentVersion()->rev), "12");
    Set(FCID("CREV"), 0x80000000u);  // too wide for its field: cut, never past it
    EXPECT_EQ(Text(VERSION_pversion_infoGetCurrentVersion()->rev), "-21474836");
}

TEST_F(Version, ChangeAndGroupedWaypointUpgradeAreDetected) {
    struct Case {
        const char *pcName;
        long long llVersion, llAgeSaved, llAge;  // -1: absent, -2: stale
        bool bChanged, bUpgrading;
    };
    const Case cases[] = {
        {"first start", -1, -1, -1, true, true},
        {"older software", 7659, 100, 100, true, false},
        {"same software", 7660, 100, 100, false, false},
        {"operating time moved on", 7660, 100, 700, false, true},
        {"no operating time saved", 7660, -1, 100, false, true},
        {"stale version", -2, 100, 100, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pcName);
        H_DATABASE_vInit();
        auto set = [](const char(&id)[5], long long ll) {
            if (ll == -2) Set(FCID(id), 7660, 0);  // a time-out of 0: never valid
            if (ll >= 0) Set(FCID(id), static_cast<U32>(ll));
        };
        set("SFVR", c.llVersion);
        set("SAGS", c.llAgeSaved);
        set("SAGE", c.llAge);
        EXPECT_EQ(VERSION_bDetectVersionChange(), c.bChanged);
        EXPECT_EQ(VERSION_bIsVersionChanged(), c.bChanged);
        EXPECT_EQ(VERSION_bIsUpgradingToGroupedWaypointManagement(), c.bUpgrading);
        U32 u32Version = 0;
        EXPECT_TRUE(H_DATABASE_bFetchU32(FCID("SFVR"), &u32Version, nullptr, nullptr));
        EXPECT_EQ(u32Version, 7660u);
    }
}

TEST_F(Version, CurrentLanguageIsEnglishUnlessSlngIsValid) {
    EXPECT_EQ(nCurrentLanguage(), LANGUAGE_ENGLISH) << "absent";
    for (U32 u32 : {0u, 5u, 21u}) {
        Set(FCID("SLNG"), u32);
        EXPECT_EQ(nCurrentLanguage(), u32);
    }
    Set(FCID("SLNG"), 22);
    EXPECT_EQ(nCurrentLanguage(), LANGUAGE_ENGLISH) << "out of range";
    Set(FCID("SLNG"), 0xFFFFFFFFu);
    EXPECT_EQ(nCurrentLanguage(), LANGUAGE_ENGLISH);
    H_DATABASE_vInit();
    Set(FCID("SLNG"), 5, 0);
    EXPECT_EQ(nCurrentLanguage(), LANGUAGE_ENGLISH) << "not valid";
}

// Texts are read in the current language; a language without its own text shows the English one.
TEST_F(Version, TextsFollowTheLanguageWithEnglishAsFallback) {
    ARRAY_OF_STRING_PTRS table = {"Depth", "Dybde", ""};
    table[LANGUAGE_GERMAN] = "Tiefe";
    const struct {
        U32 u32Language;
        const char *pcText;
    } cases[] = {{LANGUAGE_ENGLISH, "Depth"}, {LANGUAGE_DANISH, "Dybde"}, {LANGUAGE_DUTCH, "Depth"} /* empty */,
                 {LANGUAGE_GERMAN, "Tiefe"},  {LANGUAGE_TURKISH, "Depth"} /* NULL */, {22, "Depth"}};
    for (const auto &c : cases) {
        EXPECT_STREQ(LANGUAGE_pcTextIn(table, c.u32Language), c.pcText) << c.u32Language;
        if (c.u32Language < NUMBER_OF_LANGUAGES) {
            Set(FCID("SLNG"), c.u32Language);
            EXPECT_STREQ(LANGUAGE_pcText(table), c.pcText) << c.u32Language;
        }
    }
    const ARRAY_OF_STRING_PTRS untranslated = {};
    EXPECT_STREQ(LANGUAGE_pcText(untranslated), "");
    EXPECT_STREQ(LANGUAGE_pcText(nullptr), "");
}
