// Value steps and value texts of menu items.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/h_database.h"
#include "ui/t_menu_value.h"

namespace {

DB_DATA_TYPE f(float v) {
    DB_DATA_TYPE d{};
    d.fVal = v;
    return d;
}
DB_DATA_TYPE u(U32 v) {
    DB_DATA_TYPE d{};
    d.u32Val = v;
    return d;
}
DB_DATA_TYPE s(S32 v) {
    DB_DATA_TYPE d{};
    d.s32Val = v;
    return d;
}

TEST(MenuValue, StepsLandOnTheGridAndStopAtTheLimits) {
    DB_DATA_TYPE value{}, units = f(2.3f), max = f(10.0f), min = f(0.0f), step = f(0.5f);
    EXPECT_TRUE(T_MENU_bIncrementValue(D_UNKNOWN, &value, &units, DF_FLOAT, U_NONE, &max, &step, 1));
    EXPECT_FLOAT_EQ(units.fVal, 3.0f);
    units = f(10.0f);
    EXPECT_FALSE(T_MENU_bIncrementValue(D_UNKNOWN, &value, &units, DF_FLOAT, U_NONE, &max, &step, 1));
    EXPECT_FLOAT_EQ(units.fVal, 10.0f);
    units = f(9.8f);
    EXPECT_TRUE(T_MENU_bIncrementValue(D_UNKNOWN, &value, &units, DF_FLOAT, U_NONE, &max, &step, 6));
    EXPECT_FLOAT_EQ(units.fVal, 10.0f);
    units = f(0.2f);
    EXPECT_TRUE(T_MENU_bDecrementValue(D_UNKNOWN, &value, &units, DF_FLOAT, U_NONE, &min, &max, &step, 3));
    EXPECT_FLOAT_EQ(units.fVal, 0.0f);

    // Unsigned: 3 with step 5 goes to the minimum, not round past zero.
    DB_DATA_TYPE uu = u(3), umin = u(0), umax = u(100), ustep = u(5);
    EXPECT_TRUE(T_MENU_bDecrementValue(D_UNKNOWN, &value, &uu, DF_UNSIGNED32, U_NONE, &umin, &umax, &ustep, 1));
    EXPECT_EQ(uu.u32Val, 0u);
    EXPECT_EQ(value.u32Val, 0u);
    EXPECT_FALSE(T_MENU_bDecrementValue(D_UNKNOWN, &value, &uu, DF_UNSIGNED32, U_NONE, &umin, &umax, &ustep, 1));
    uu = u(98);
    EXPECT_TRUE(T_MENU_bIncrementValue(D_UNKNOWN, &value, &uu, DF_UNSIGNED32, U_NONE, &umax, &ustep, 1));
    EXPECT_EQ(uu.u32Val, 100u);

    DB_DATA_TYPE ss = s(-8), smin = s(-10), smax = s(10), sstep = s(4);
    EXPECT_TRUE(T_MENU_bDecrementValue(D_UNKNOWN, &value, &ss, DF_SIGNED32, U_NONE, &smin, &smax, &sstep, 1));
    EXPECT_EQ(ss.s32Val, -10);
    EXPECT_FALSE(T_MENU_bDecrementValue(D_UNKNOWN, &value, &ss, DF_SIGNED32, U_NONE, &smin, &smax, &sstep, 1));
}

TEST(MenuValue, PrecisionFollowsTheStep) {
    EXPECT_EQ(T_MENU_u8FindPrecision(1.0f), 0);
    EXPECT_EQ(T_MENU_u8FindPrecision(0.5f), 1);
    EXPECT_EQ(T_MENU_u8FindPrecision(0.25f), 2);
    EXPECT_EQ(T_MENU_u8FindPrecision(0.125f), 3);
}

TEST(MenuValue, VariableStepLevels) {
    const DB_DATA_TYPE lo = s(10), hi = s(100);
    struct CASE {
        S32 value;
        BOOLEAN bUp;
        STEP_LEVEL level;
    };
    for (const CASE &c : {CASE{3, TRUE, VAR_STEP_1}, CASE{10, TRUE, VAR_STEP_2}, CASE{50, TRUE, VAR_STEP_2},
                          CASE{96, TRUE, VAR_STEP_3}, CASE{150, TRUE, VAR_STEP_3}, CASE{150, FALSE, VAR_STEP_3},
                          CASE{105, FALSE, VAR_STEP_2}, CASE{50, FALSE, VAR_STEP_2}, CASE{14, FALSE, VAR_STEP_1}}) {
        U32 n = 1;
        EXPECT_EQ(T_MENU_eGetStepLevel(s(c.value), lo, hi, &n, c.bUp), c.level) << c.value << " up " << c.bUp;
    }
}

// Value texts: minutes and seconds for times, the side texts at the limits, a selector's choice.
TEST(MenuValue, ValueTexts) {
    H_DATABASE_vInit();
    static const MENU_LIMITS kLimits[] = {{U_NONE, 0.0f, 600.0f, 1.0f}};
    static const char *const kMax[22] = {"Max"};
    H_DATABASE_bUpdateEverythingU32(FCID("TTIM"), 125, 3, D_TIME, nullptr, DB_NO_TIMEOUT);
    MENU_ITEM item{};
    item.control = M_SLIDER;
    item.parameters.slider.FourCharId = FCID("TTIM");
    item.parameters.slider.pLimits = kLimits;
    item.parameters.slider.pCtrlTextRight = kMax;
    T_MENU_vUpdateDisplayStrings(&item, TRUE);
    EXPECT_EQ(std::string(item.value_string).rfind("2:05", 0), 0u) << item.value_string;
    EXPECT_STREQ(item.parameters.slider.maxString, "600");
    H_DATABASE_bUpdateValueU32(FCID("TTIM"), 700, 3);
    T_MENU_vUpdateDisplayStrings(&item, TRUE);
    EXPECT_STREQ(item.value_string, "Max");
    EXPECT_EQ(item.unitsValue.u32Val, 600u);

    static const char *const kOff[22] = {"Off"};
    static const char *const kOn[22] = {"On"};
    static const MENU_TEXT_TABLE kChoices[2] = {kOff, kOn};
    static const U32 kValues[2] = {4, 9};
    H_DATABASE_bUpdateEverythingU32(FCID("TSEL"), 5, 3, D_UNSIGNED32, nullptr, DB_NO_TIMEOUT);
    MENU_ITEM sel{};
    sel.control = M_SELECTION_BOX;
    sel.parameters.selector = {FCID("TSEL"), kChoices, nullptr, kValues, 1, 2};
    T_MENU_vUpdateDisplayStrings(&sel, TRUE);  // 5 is no choice: the first is shown
    EXPECT_STREQ(sel.value_string, "Off");
    H_DATABASE_bUpdateValueU32(FCID("TSEL"), 9, 3);
    T_MENU_vUpdateDisplayStrings(&sel, TRUE);
    EXPECT_STREQ(sel.value_string, "On");
    EXPECT_EQ(sel.parameters.selector.CurSelection, 1);
}

}  // namespace
