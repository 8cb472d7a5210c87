// Unit conversion: every unit kind against a table of cases, the identity rule, the Fahrenheit
// offset, and the units that share one scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/u_convert.h"

namespace {

// Relative tolerance of the checks. The factors are single-precision floats (about 6e-8 relative);
// the table's constants that differ from the physical ones differ by 2e-6 or more, well outside it.
constexpr double kRel = 2e-7;

::testing::AssertionResult Near(double dActual, double dExpected)
{
    const double dLimit = std::fabs(dExpected) * kRel + 1e-12;
    if (std::fabs(dActual - dExpected) <= dLimit) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << dActual << " is not " << dExpected << " (within " << dLimit << ")";
}

uint64_t u64Bits(double d)
{
    uint64_t u = 0;
    std::memcpy(&u, &d, sizeof(u));
    return u;
}

struct Case {
    DATA_TYPE eKind;
    UNIT_TYPE eUnit;
    double dInUnit;
    double dInternal;  // the same quantity in the kind's internal unit
};

// One or more cases for every unit that converts, grouped by kind of value. Where the unit's
// constant is not the physical one, the comment says which holds: the table's.
const Case kCases[] = {
    // Distance, depth and altitude: metres.
    {D_DISTANCE, U_METRES, 12.5, 12.5},
    {D_DISTANCE, U_KM, 2.0, 2000.0},
    {D_DISTANCE, U_NAUT_MILES, 1.0, 1852.0},
    {D_DISTANCE, U_NAUT_MILES_FT, 0.5, 926.0},
    {D_DISTANCE, U_NAUT_MILES_M, 3.0, 5556.0},
    // The statute mile here is the survey mile, 1609.3472 m, not the international 1609.344 m.
    {D_DISTANCE, U_STAT_MILES, 1.0, 1609.3472},
    {D_DEPTH, U_FEET, 100.0, 30.48},
    {D_DEPTH, U_METRES, -3.25, -3.25},
    // The fathom is 1.8288037 m here, not the physical 1.8288 m (6 feet).
    {D_DEPTH, U_FATHOMS, 10.0, 18.288037},
    {D_ALTITUDE, U_FEET, 1000.0, 304.8},
    // Speed: metres per second. The knot is 0.5144456 m/s here, not 1852/3600 = 0.514444... m/s.
    {D_SPEED, U_KNOTS, 10.0, 5.144456},
    {D_SPEED, U_MPH, 60.0, 26.8224},
    {D_SPEED, U_KPH, 36.0, 36.0 * 0.2777778},
    {D_SPEED, U_MPS, 7.5, 7.5},
    // Temperature: degrees Celsius, with the Fahrenheit offset.
    {D_TEMPERATURE, U_CELSIUS, 21.5, 21.5},
    {D_TEMPERATURE, U_FAHRENHEIT, 32.0, 0.0},
    {D_TEMPERATURE, U_FAHRENHEIT, 212.0, 100.0},
    {D_TEMPERATURE, U_FAHRENHEIT, -40.0, -40.0},
    // Pressure: hectopascals.
    {D_PRESSURE, U_HECTOPASCALS, 1013.25, 1013.25},
    {D_PRESSURE, U_MILLIBAR, 1013.25, 1013.25},
    {D_PRESSURE, U_KPA, 101.325, 1013.25},
    {D_PRESSURE, U_INCHESHG, 30.0, 30.0 * 33.8639},
    {D_PRESSURE, U_MMHG, 760.0, 760.0 * 1.33322},
    {D_PRESSURE, U_PSI, 14.7, 14.7 * 68.94757},
    // Volume: cubic metres.
    {D_VOLUME, U_M3, 2.0, 2.0},
    {D_VOLUME, U_LITRES, 1500.0, 1.5},
    {D_VOLUME, U_USGALLONS, 100.0, 0.37854118},
    {D_VOLUME, U_UKGALLONS, 100.0, 0.4546092},
    // Electrical: volts and amperes.
    {D_VOLTAGE, U_VOLTS, 13.8, 13.8},
    {D_CURRENT, U_AMPERES, 2.5, 2.5},
    {D_CURRENT, U_MILLIAMPERES, 1500.0, 1.5},
    // Angles: degrees.
    {D_HEADING, U_DEG_TRUE, 271.5, 271.5},
    {D_ELEVATION_ANGLE, U_DEG_GEOMETRIC, 45.0, 45.0},
};

}  // namespace

TEST(Convert, EveryUnitKindBothWays)
{
    U_CONVERT_vInitialiseConversionUtility();
    for (const Case &c : kCases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.eKind << " unit " << c.eUnit << " value " << c.dInUnit);
        EXPECT_TRUE(Near(dConvertToInternal(c.dInUnit, c.eKind, c.eUnit), c.dInternal));
        EXPECT_TRUE(Near(dConvertFromInternal(c.dInternal, c.eKind, c.eUnit), c.dInUnit));
    }
}

// The table's constants hold where they are not the physical ones; the physical values would be
// caught by the tolerance.
TEST(Convert, TableConstantsHoldOverPhysicalOnes)
{
    struct Physical {
        DATA_TYPE eKind;
        UNIT_TYPE eUnit;
        double dPhysicalFactor;
    };
    const Physical kDiffering[] = {
        {D_SPEED, U_KNOTS, 1852.0 / 3600.0},
        {D_DEPTH, U_FATHOMS, 1.8288},
        {D_DISTANCE, U_STAT_MILES, 1609.344},
    };
    for (const Physical &p : kDiffering) {
        SCOPED_TRACE(::testing::Message() << "unit " << p.eUnit);
        EXPECT_FALSE(Near(dConvertToInternal(1000.0, p.eKind, p.eUnit), 1000.0 * p.dPhysicalFactor));
    }
}

// Converting from or to the internal unit is no conversion at all: the same bits come back.
TEST(Convert, InternalUnitReturnsTheArgumentBitForBit)
{
    const double adValues[] = {std::numeric_limits<double>::quiet_NaN(), -0.0, 1e308, -7.25,
                               std::numeric_limits<double>::infinity()};
    for (double d : adValues) {
        EXPECT_EQ(u64Bits(dConvertToInternal(d, D_DEPTH, U_METRES)), u64Bits(d));
        EXPECT_EQ(u64Bits(dConvertFromInternal(d, D_TEMPERATURE, U_CELSIUS)), u64Bits(d));
        EXPECT_EQ(u64Bits(dConvertToInternal(d, D_UNKNOWN, U_NONE)), u64Bits(d));
    }
    // The generic form always computes: (0 - 0) + -0.0 x 1 is +0.0.
    EXPECT_FALSE(std::signbit(dGenericConvert(-0.0, U_METRES, U_METRES)));
    EXPECT_TRUE(std::signbit(dConvertToInternal(-0.0, D_DEPTH, U_METRES)));
}

TEST(Convert, FahrenheitThereAndBack)
{
    EXPECT_NEAR(dConvertFromInternal(0.0, D_TEMPERATURE, U_FAHRENHEIT), 32.0, 1e-5);
    EXPECT_NEAR(dConvertToInternal(32.0, D_TEMPERATURE, U_FAHRENHEIT), 0.0, 1e-5);
    // The worked example: 20 degrees C is (0 + 17.777779 + 20) / 0.5555556.
    const double dExpected = ((0.0 - static_cast<double>(-17.777779f)) + 20.0) / static_cast<double>(0.5555556f);
    EXPECT_DOUBLE_EQ(dConvertFromInternal(20.0, D_TEMPERATURE, U_FAHRENHEIT), dExpected);
    EXPECT_NEAR(dExpected, 68.0, 1e-4);
}

TEST(Convert, GenericConversionBetweenDisplayUnits)
{
    EXPECT_DOUBLE_EQ(dGenericConvert(3.0, U_KPA, U_HECTOPASCALS), 30.0);
    EXPECT_DOUBLE_EQ(dGenericConvert(1009.5, U_MILLIBAR, U_HECTOPASCALS), 1009.5);
    EXPECT_TRUE(Near(dGenericConvert(100.0, U_KPH, U_MPH), 100.0 * 0.2777778 / 0.44704));
    EXPECT_TRUE(Near(dGenericConvert(30.48, U_METRES, U_FEET), 100.0));
    EXPECT_TRUE(Near(dGenericConvert(1.0, U_NAUT_MILES, U_FEET), 1852.0 / 0.3048));
    EXPECT_TRUE(Near(dGenericConvert(212.0, U_FAHRENHEIT, U_CELSIUS), 100.0));
}

// The three nautical-mile units differ only in how short distances are shown.
TEST(Convert, NauticalMileVariantsAreIdentical)
{
    for (double d : {0.0, 0.01, 1.0, 123.456}) {
        const double dNm = dConvertToInternal(d, D_DISTANCE, U_NAUT_MILES);
        EXPECT_EQ(u64Bits(dConvertToInternal(d, D_DISTANCE, U_NAUT_MILES_FT)), u64Bits(dNm));
        EXPECT_EQ(u64Bits(dConvertToInternal(d, D_DISTANCE, U_NAUT_MILES_M)), u64Bits(dNm));
        const double dBack = dConvertFromInternal(d, D_DISTANCE, U_NAUT_MILES);
        EXPECT_EQ(u64Bits(dConvertFromInternal(d, D_DISTANCE, U_NAUT_MILES_FT)), u64Bits(dBack));
        EXPECT_EQ(u64Bits(dConvertFromInternal(d, D_DISTANCE, U_NAUT_MILES_M)), u64Bits(dBack));
    }
}

// A unit or kind number that is no enumerated value (a corrupt setting, a peer's value) must not
// read past the tables: it counts as U_NONE, scale 1.
TEST(Convert, NumbersOutsideTheEnumerationsReadAsNone)
{
    const auto eBadUnit = static_cast<UNIT_TYPE>(1000);
    const auto eBadKind = static_cast<DATA_TYPE>(-5);
    EXPECT_DOUBLE_EQ(dGenericConvert(4.0, eBadUnit, U_NONE), 4.0);
    EXPECT_DOUBLE_EQ(dConvertToInternal(4.0, D_DEPTH, eBadUnit), 4.0);
    EXPECT_TRUE(Near(dConvertToInternal(100.0, eBadKind, U_FEET), 30.48));
    EXPECT_DOUBLE_EQ(dConvertFromInternal(4.0, eBadKind, U_NONE), 4.0);
}

// Conversions are right before the start sequence has run the initialisation.
TEST(Convert, TablesHoldTheirValuesBeforeInitialisation)
{
    EXPECT_TRUE(Near(dConvertToInternal(10.0, D_SPEED, U_KNOTS), 5.144456));
}
