// Setting profiles: switching writes only the values that differ, menu items and non-menu
// settings reach the current profile through their tables, "SSSC" is held once, the persistent
// ids of every setting, the default subsets, reset and restore.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "core/h_profile.h"

namespace {

constexpr MBOX kWatch = M_NAV;

struct SETTING {
    const char *pcId;
    int nNumber;  // two digits of the persistent ids
};

// The sonar settings in profile order with the numbers of their persistent ids: k + 21 for
// settings 0-3, 58 and 59 for 4 and 5, k + 19 for 6-26, 47 for 27, and k + 21 for the settings
// after the second "SSSC" (original positions 29-36), which is not held.
std::vector<SETTING> vecSonarSettings() {
    const char *apc[] = {"YTVG", "SSIN", "SSBL", "YSNF", "YSMD", "YSWA", "SRPS", "YSFI", "YSFS", "YUDP",
                         "SSSP", "SSS2", "SSQL", "SSBV", "SSZW", "SSDL", "SSCL", "SSPL", "SSWV", "SSSS",
                         "SSSN", "SSSL", "SITM", "SSSC", "SDSS", "SDSN", "SDSL", "SDSC", "SSSC", "SSS8",
                         "SSS4", "SSRW", "YSSR", "YSLD", "YDPO", "SSUD", "SSBR"};
    std::vector<SETTING> v;
    for (int k = 0; k < 37; ++k) {
        if (k == 28) continue;
        const int n = k <= 3 ? k + 21 : k == 4 ? 58 : k == 5 ? 59 : k <= 26 ? k + 19 : k == 27 ? 47 : k + 21;
        v.push_back({apc[k], n});
    }
    return v;
}

std::vector<SETTING> vecChartSettings() {
    const char *apc[] = {"SNWD", "SNCM", "SCLG", "SCSS", "SCTC", "SNUP", "SAZM", "SARS", "SLAY", "SCOR",
                         "SUHD", "SDTM", "SCCP", "SCSN", "SCDL", "SCMB", "SVOS", "SNGA", "SCSD", "SNOS"};
    std::vector<SETTING> v;
    for (int k = 0; k < 20; ++k) v.push_back({apc[k], k + 1});
    return v;
}

FOURCHARID fcid(const std::string &s) {
    char ac[5] = {s[0], s[1], s[2], s[3], 0};
    return FCID(ac);
}

// Persistent id of a setting in profile p (0-2).
FOURCHARID fcidPersist(int p, int nNumber) {
    const char ac[5] = {'S', char('1' + p), char('0' + nNumber / 10), char('0' + nNumber % 10), 0};
    return FCID(ac);
}

DB_DATA_TYPE dbU32(U32 u) {
    DB_DATA_TYPE v{};
    v.u32Val = u;
    return v;
}

U32 u32Held(FOURCHARID id) {
    U32 u = 0xDEADBEEF;
    EXPECT_TRUE(H_DATABASE_bFetchU32(id, &u, nullptr, nullptr));
    return u;
}

bool bWritten(FOURCHARID id) { return H_DATABASE_bFetch(id, nullptr, nullptr, nullptr) == TRUE; }

class Profiles : public ::testing::Test {
 protected:
    void SetUp() override {
        char acTemplate[] = "/tmp/pelmor-profile-XXXXXX";
        ASSERT_NE(mkdtemp(acTemplate), nullptr);
        m_sDir = acTemplate;
        setenv("PELMOR_CWD", m_sDir.c_str(), 1);
        H_DATABASE_vInit();
        // Every write of a setting is told to kWatch.
        for (const auto *pList : {&m_Sonar, &m_Chart})
            for (const SETTING &s : *pList)
                H_DATABASE_bRegisterForDataWithConditions(fcid(s.pcId), kWatch, FALSE, FALSE, TRUE);
    }
    void TearDown() override {
        mWrites();
        std::remove((m_sDir + "/FATAL.LOG").c_str());
        rmdir(m_sDir.c_str());
    }
    // Settings written since the last call, with the number of writes of each.
    std::map<std::string, int> mWrites() {
        std::map<std::string, int> m;
        while (RTXCMSG *pMsg = L_MBOX_Receive(kWatch)) {
            char ac[5];
            FCID_vToText(reinterpret_cast<const MESSAGE_NEW_DATA *>(pMsg)->FourCharId, ac);
            ++m[ac];
            H_MEMORY_vDumpMail(pMsg);
        }
        return m;
    }
    // Live values for every setting of a kind (base + index), copied into the default profile.
    void vLiveSonar(U32 u32Base) {
        for (size_t k = 0; k < m_Sonar.size(); ++k)
            H_DATABASE_bUpdateValueU32(fcid(m_Sonar[k].pcId), u32Base + U32(k), 2);
        H_PROFILE_vSetSonarDefaultValue();
        mWrites();
    }
    std::string m_sDir;
    std::vector<SETTING> m_Sonar = vecSonarSettings();
    std::vector<SETTING> m_Chart = vecChartSettings();
};

using WRITES = std::map<std::string, int>;

}  // namespace

TEST_F(Profiles, NothingIsCurrentBeforeTheProfilesAreLoaded) {
    EXPECT_FALSE(H_PROFILE_bSaveSonarMenuSetting(MENU_SENSITIVITY, dbU32(1)));
    EXPECT_FALSE(H_PROFILE_bSaveChartMenuSetting(MENU_MAP_DATUM, dbU32(1)));
    EXPECT_FALSE(H_PROFILE_bSaveSonarNonMenuSetting(FCID("SDSC"), dbU32(1)));
    EXPECT_FALSE(H_PROFILE_bSaveChartNonMenuSetting(FCID("SLAY"), dbU32(1)));
    EXPECT_FALSE(H_PROFILE_bUpdateSonarMenuSetting(1));
    EXPECT_FALSE(H_PROFILE_bUpdateChartMenuSetting(1));
    EXPECT_FALSE(H_PROFILE_bRestoreSonarMenuSetting());
    EXPECT_FALSE(H_PROFILE_bRestoreChartMenuSetting());
    EXPECT_EQ(mWrites(), WRITES{});
}

TEST_F(Profiles, SwitchWritesOnlyTheValuesThatDiffer) {
    vLiveSonar(100);
    ASSERT_TRUE(H_PROFILE_bLoadSonarProfile());                                 // no "SUPS": profile 0
    ASSERT_TRUE(H_PROFILE_bSaveSonarMenuSetting(MENU_SENSITIVITY, dbU32(15)));  // "SSS2", setting 11
    ASSERT_TRUE(H_PROFILE_bSaveSonarMenuSetting(MENU_PING_RATE, dbU32(7)));     // "SRPS", setting 6

    EXPECT_TRUE(H_PROFILE_bUpdateSonarMenuSetting(1));
    EXPECT_EQ(mWrites(), (WRITES{{"SRPS", 1}, {"SSS2", 1}}));
    EXPECT_EQ(u32Held(FCID("SSS2")), 111u);
    EXPECT_EQ(u32Held(FCID("SRPS")), 106u);

    EXPECT_TRUE(H_PROFILE_bUpdateSonarMenuSetting(1));  // already current
    EXPECT_EQ(mWrites(), WRITES{});

    EXPECT_TRUE(H_PROFILE_bSaveSonarMenuSetting(MENU_UNITS_DEPTH, dbU32(2)));  // into profile 1
    EXPECT_TRUE(H_PROFILE_bUpdateSonarMenuSetting(0));
    EXPECT_EQ(mWrites(), (WRITES{{"SRPS", 1}, {"SSS2", 1}, {"YUDP", 1}}));
    EXPECT_EQ(u32Held(FCID("SSS2")), 15u);
    EXPECT_EQ(u32Held(FCID("SRPS")), 7u);
    EXPECT_EQ(u32Held(FCID("YUDP")), 109u);

    for (U32 u32Bad : {3u, 0xFFFFFFFFu}) EXPECT_FALSE(H_PROFILE_bUpdateSonarMenuSetting(u32Bad));
    EXPECT_EQ(mWrites(), WRITES{});
    EXPECT_TRUE(H_PROFILE_bUpdateSonarMenuSetting(2));  // profile 2 is still the default
    EXPECT_EQ(mWrites(), (WRITES{{"SRPS", 1}, {"SSS2", 1}}));
}

TEST_F(Profiles, ChartSwitchWritesTheDifferingChartSettings) {
    for (size_t k = 0; k < m_Chart.size(); ++k) H_DATABASE_bUpdateValueU32(fcid(m_Chart[k].pcId), 50 + U32(k), 2);
    H_PROFILE_vSetChartDefaultValue();
    H_PROFILE_vSetChartLayerDefaultValue();
    H_PROFILE_vSetNavDefaultValue();
    H_DATABASE_bUpdateValueU32(FCID("SUPC"), 2, 2);
    ASSERT_TRUE(H_PROFILE_bLoadChartProfile());
    mWrites();
    ASSERT_TRUE(H_PROFILE_bSaveChartMenuSetting(MENU_MAP_DATUM, dbU32(7)));       // profile 2
    ASSERT_TRUE(H_PROFILE_bSaveChartNonMenuSetting(FCID("SLAY"), dbU32(0xF0F)));  // layer mask

    EXPECT_TRUE(H_PROFILE_bUpdateChartMenuSetting(0));
    EXPECT_EQ(mWrites(), (WRITES{{"SDTM", 1}, {"SLAY", 1}}));
    EXPECT_EQ(u32Held(FCID("SDTM")), 61u);
    EXPECT_EQ(u32Held(FCID("SLAY")), 58u);
    EXPECT_TRUE(H_PROFILE_bUpdateChartMenuSetting(2));
    EXPECT_EQ(u32Held(FCID("SDTM")), 7u);
    EXPECT_EQ(u32Held(FCID("SLAY")), 0xF0Fu);
    EXPECT_FALSE(H_PROFILE_bUpdateChartMenuSetting(3));
}

// Only items and ids of the tables reach a profile; anything else changes nothing.
TEST_F(Profiles, SettingsOutsideTheTablesChangeNoProfile) {
    vLiveSonar(0);
    ASSERT_TRUE(H_PROFILE_bLoadSonarProfile());
    ASSERT_TRUE(H_PROFILE_bLoadChartProfile());
    EXPECT_FALSE(H_PROFILE_bSaveSonarMenuSetting(MENU_SOUND_VOLUME, dbU32(9)));  // no row
    EXPECT_FALSE(H_PROFILE_bSaveSonarMenuSetting(MENU_MAP_DATUM, dbU32(9)));     // a chart item
    EXPECT_FALSE(H_PROFILE_bSaveChartMenuSetting(MENU_SENSITIVITY, dbU32(9)));   // a sonar item
    EXPECT_FALSE(H_PROFILE_bSaveSonarNonMenuSetting(FCID("YTVG"), dbU32(9)));    // edited by a menu
    EXPECT_FALSE(H_PROFILE_bSaveSonarNonMenuSetting(FCID("SSWA"), dbU32(9)));    // listed, not held
    EXPECT_FALSE(H_PROFILE_bSaveChartNonMenuSetting(FCID("SNWD"), dbU32(9)));
    EXPECT_TRUE(H_PROFILE_bSaveSonarNonMenuSetting(FCID("SDSC"), dbU32(9)));
    EXPECT_TRUE(H_PROFILE_bSaveSonarNonMenuSetting(FCID("SSSS"), dbU32(9)));

    EXPECT_TRUE(H_PROFILE_bUpdateSonarMenuSetting(1));
    EXPECT_EQ(mWrites(), (WRITES{{"SDSC", 1}, {"SSSS", 1}}));
    EXPECT_TRUE(H_PROFILE_bUpdateChartMenuSetting(1));
    EXPECT_EQ(mWrites(), WRITES{});
}

// The side-imaging palette "SSSC" is one setting: a switch writes it once, with the value of
// the new profile, and it is persisted under one id ("S_42").
TEST_F(Profiles, SideImagingPaletteIsHeldOnce) {
    vLiveSonar(0);
    H_DATABASE_bUpdateValueU32(FCID("SSSC"), 6, 2);
    H_PROFILE_vSetSonarDefaultValue();
    ASSERT_TRUE(H_PROFILE_bLoadSonarProfile());
    mWrites();
    ASSERT_TRUE(H_PROFILE_bSaveSonarMenuSetting(MENU_SIDE_VIEW_SONAR_COLORS, dbU32(3)));

    EXPECT_TRUE(H_PROFILE_bUpdateSonarMenuSetting(1));
    EXPECT_EQ(mWrites(), (WRITES{{"SSSC", 1}}));
    EXPECT_EQ(u32Held(FCID("SSSC")), 6u);
    EXPECT_TRUE(H_PROFILE_bUpdateSonarMenuSetting(0));
    EXPECT_EQ(mWrites(), (WRITES{{"SSSC", 1}}));
    EXPECT_EQ(u32Held(FCID("SSSC")), 3u);

    ASSERT_TRUE(H_PROFILE_bSaveSonarProfile());
    EXPECT_EQ(u32Held(FCID("S142")), 3u);
    EXPECT_EQ(u32Held(FCID("S242")), 6u);
    for (const char *pc : {"S149", "S249", "S349", "S146", "S148"}) EXPECT_FALSE(bWritten(fcid(pc))) << pc;
}

// Each setting of each profile is read from and written to its own persistent id; "SUPS" /
// "SUPC" select the current profile (0 when out of range).
TEST_F(Profiles, PersistentIdsOfEverySetting) {
    struct KIND {
        const std::vector<SETTING> *pSettings;
        FOURCHARID fcidCurrent;
        BOOLEAN (*pfLoad)(void);
        BOOLEAN (*pfSave)(void);
        BOOLEAN (*pfRestore)(void);
        BOOLEAN (*pfUpdate)(U32);
    };
    const KIND kinds[] = {
        {&m_Sonar, FCID("SUPS"), H_PROFILE_bLoadSonarProfile, H_PROFILE_bSaveSonarProfile,
         H_PROFILE_bRestoreSonarMenuSetting, H_PROFILE_bUpdateSonarMenuSetting},
        {&m_Chart, FCID("SUPC"), H_PROFILE_bLoadChartProfile, H_PROFILE_bSaveChartProfile,
         H_PROFILE_bRestoreChartMenuSetting, H_PROFILE_bUpdateChartMenuSetting},
    };
    for (const KIND &kind : kinds) {
        const std::vector<SETTING> &settings = *kind.pSettings;
        auto value = [](int p, size_t k) { return U32(1000 * (p + 1) + k); };
        for (int p = 0; p < 3; ++p)
            for (size_t k = 0; k < settings.size(); ++k)
                H_DATABASE_bUpdateValueU32(fcidPersist(p, settings[k].nNumber), value(p, k), 2);

        for (const U32 u32Select : {2u, 7u, 1u}) {
            SCOPED_TRACE(u32Select);
            const int p = u32Select > 2 ? 0 : int(u32Select);
            H_DATABASE_bUpdateValueU32(kind.fcidCurrent, u32Select, 2);
            ASSERT_TRUE(kind.pfLoad());
            ASSERT_TRUE(kind.pfRestore());  // the defaults are 0: every value differs
            for (size_t k = 0; k < settings.size(); ++k)
                ASSERT_EQ(u32Held(fcid(settings[k].pcId)), value(p, k)) << settings[k].pcId;
            ASSERT_EQ(mWrites().size(), settings.size());
        }
        ASSERT_TRUE(kind.pfUpdate(2));
        for (size_t k = 0; k < settings.size(); ++k) ASSERT_EQ(u32Held(fcid(settings[k].pcId)), value(2, k));

        // Saving writes them all back.
        for (int p = 0; p < 3; ++p)
            for (const SETTING &s : settings) H_DATABASE_vDeleteEntry(fcidPersist(p, s.nNumber));
        ASSERT_TRUE(kind.pfSave());
        for (int p = 0; p < 3; ++p)
            for (size_t k = 0; k < settings.size(); ++k)
                EXPECT_EQ(u32Held(fcidPersist(p, settings[k].nNumber)), value(p, k)) << settings[k].pcId << p;
        mWrites();
    }
}

// Each default call copies its own subset of the chart settings: navigation, chart layer
// ("SLAY"), chart; the defaults become visible through the profiles they reset.
TEST_F(Profiles, ChartDefaultsAreCopiedBySubset) {
    const std::set<std::string> nav = {"SNWD", "SNCM", "SNUP", "SCOR", "SUHD", "SDTM", "SCCP", "SNGA"};
    for (size_t k = 0; k < m_Chart.size(); ++k) H_DATABASE_bUpdateValueU32(fcid(m_Chart[k].pcId), 10 * U32(k + 1), 2);

    auto vExpectDefaults = [&](const std::set<std::string> &copied) {
        for (int p = 0; p < 3; ++p)
            for (const SETTING &s : m_Chart) H_DATABASE_vDeleteEntry(fcidPersist(p, s.nNumber));
        ASSERT_TRUE(H_PROFILE_bLoadChartProfile());  // nothing persisted: all three = the default
        ASSERT_TRUE(H_PROFILE_bSaveChartProfile());
        for (size_t k = 0; k < m_Chart.size(); ++k) {
            const U32 u32Expect = copied.count(m_Chart[k].pcId) ? 10 * U32(k + 1) : 0;
            for (int p = 0; p < 3; ++p) EXPECT_EQ(u32Held(fcidPersist(p, int(k) + 1)), u32Expect) << m_Chart[k].pcId;
        }
    };
    H_PROFILE_vSetNavDefaultValue();
    vExpectDefaults(nav);
    H_PROFILE_vSetChartLayerDefaultValue();
    std::set<std::string> both = nav;
    both.insert("SLAY");
    vExpectDefaults(both);
    H_PROFILE_vSetChartDefaultValue();
    std::set<std::string> all;
    for (const SETTING &s : m_Chart) all.insert(s.pcId);
    vExpectDefaults(all);
}

TEST_F(Profiles, ResetMakesEveryProfileTheDefault) {
    vLiveSonar(20);
    ASSERT_TRUE(H_PROFILE_bLoadSonarProfile());
    for (U32 p = 0; p < 3; ++p) {
        ASSERT_TRUE(H_PROFILE_bUpdateSonarMenuSetting(p));
        ASSERT_TRUE(H_PROFILE_bSaveSonarMenuSetting(MENU_SONAR_COLORS, dbU32(p + 1)));
        ASSERT_TRUE(H_PROFILE_bSaveSonarNonMenuSetting(FCID("SITM"), dbU32(p + 1)));
    }
    mWrites();
    ASSERT_TRUE(H_PROFILE_bRestoreSonarMenuSetting());  // profile 2 differs from the default
    EXPECT_EQ(mWrites(), (WRITES{{"SITM", 1}, {"SSPL", 1}}));

    EXPECT_TRUE(H_PROFILE_bResetSonarMenuSetting());
    ASSERT_TRUE(H_PROFILE_bRestoreSonarMenuSetting());
    for (U32 p : {0u, 1u, 2u, 0u}) ASSERT_TRUE(H_PROFILE_bUpdateSonarMenuSetting(p));
    EXPECT_EQ(mWrites(), WRITES{});
}
