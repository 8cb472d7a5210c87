// Unit conversion: the internal unit of each kind of value and the factor and offset of each
// display unit.
#include "core/u_convert.h"

#include <array>

namespace {

// Internal unit of each kind of value, indexed by DATA_TYPE.
constexpr std::array<UNIT_TYPE, NUMBER_OF_DATA_TYPES> s_InternalUnits = [] {
    std::array<UNIT_TYPE, NUMBER_OF_DATA_TYPES> a{};
    a.fill(U_NONE);
    a[D_TEMPERATURE] = U_CELSIUS;
    a[D_SPEED] = U_MPS;
    a[D_DISTANCE] = U_METRES;
    a[D_HEADING] = U_DEG_TRUE;
    a[D_DEPTH] = U_METRES;
    a[D_PRESSURE] = U_HECTOPASCALS;
    a[D_VOLUME] = U_M3;
    a[D_VOLTAGE] = U_VOLTS;
    a[D_CURRENT] = U_AMPERES;
    a[D_ALTITUDE] = U_METRES;
    a[D_ELEVATION_ANGLE] = U_DEG_GEOMETRIC;
    return a;
}();

// Factor and offset of each display unit, indexed by UNIT_TYPE: value in the unit x multiplier +
// offset = the same quantity in metres, metres per second, degrees Celsius, hectopascals, cubic
// metres, volts, amperes or degrees. Display-only units are 0, 0.
constexpr std::array<CONVERT_FACTOR, NUMBER_OF_UNIT_TYPES> s_ConvertFactors = {{
    {1.0f, 0.0f},            // U_NONE
    {1.0f, 0.0f},            // U_MPS
    {1609.3472f, 0.0f},      // U_STAT_MILES (the survey mile)
    {1852.0f, 0.0f},         // U_NAUT_MILES
    {1000.0f, 0.0f},         // U_KM
    {0.5144456f, 0.0f},      // U_KNOTS
    {0.44704f, 0.0f},        // U_MPH
    {0.2777778f, 0.0f},      // U_KPH
    {0.0f, 0.0f},            // U_LATLON
    {0.0f, 0.0f},            // U_INCH
    {1.0f, 0.0f},            // U_METRES
    {0.3048f, 0.0f},         // U_FEET
    {1.8288037f, 0.0f},      // U_FATHOMS
    {0.0f, 0.0f},            // U_SECONDS
    {0.0f, 0.0f},            // U_MINUTES
    {33.8639f, 0.0f},        // U_INCHESHG
    {1.33322f, 0.0f},        // U_MMHG
    {1.0f, 0.0f},            // U_MILLIBAR
    {1.0f, 0.0f},            // U_HECTOPASCALS
    {0.0037854118f, 0.0f},   // U_USGALLONS
    {0.004546092f, 0.0f},    // U_UKGALLONS
    {0.001f, 0.0f},          // U_LITRES
    {1.0f, 0.0f},            // U_M3
    {0.0f, 0.0f},            // U_PPMO2
    {0.0f, 0.0f},            // U_MOLPERM3
    {1.0f, 0.0f},            // U_VOLTS
    {1.0f, 0.0f},            // U_AMPERES
    {0.001f, 0.0f},          // U_MILLIAMPERES
    {1.0f, 0.0f},            // U_CELSIUS
    {0.5555556f, -17.777779f},  // U_FAHRENHEIT
    {1.0f, 0.0f},            // U_DEG_TRUE
    {0.0f, 0.0f},            // U_DEG_MAGNETIC
    {1852.0f, 0.0f},         // U_NAUT_MILES_FT
    {1852.0f, 0.0f},         // U_NAUT_MILES_M
    {1.0f, 0.0f},            // U_DEG_GEOMETRIC
    {68.94757f, 0.0f},       // U_PSI
    {10.0f, 0.0f},           // U_KPA
}};

// Unit and kind arguments come from settings and from other units on the network as well as from
// code, so a number outside the enumeration must not index past a table: it reads as U_NONE.
inline const CONVERT_FACTOR &rFactor(UNIT_TYPE eUnit)
{
    const auto u = static_cast<unsigned>(eUnit);
    return s_ConvertFactors[u < s_ConvertFactors.size() ? u : static_cast<unsigned>(U_NONE)];
}

inline UNIT_TYPE eInternalUnit(DATA_TYPE eDataType)
{
    const auto u = static_cast<unsigned>(eDataType);
    return u < s_InternalUnits.size() ? s_InternalUnits[u] : U_NONE;
}

// The offsets first, then the product, then one division, each float widened to double.
inline double dConvert(double dValue, UNIT_TYPE eFrom, UNIT_TYPE eTo)
{
    const CONVERT_FACTOR &rFrom = rFactor(eFrom);
    const CONVERT_FACTOR &rTo = rFactor(eTo);
    return ((static_cast<double>(rFrom.fOffset) - static_cast<double>(rTo.fOffset)) +
            dValue * static_cast<double>(rFrom.fMultiplier)) /
           static_cast<double>(rTo.fMultiplier);
}

}  // namespace

void U_CONVERT_vInitialiseConversionUtility(void)
{
    // Both tables are constants, complete from the start of the process; there is nothing left to
    // fill, and a conversion made before the start sequence reaches this point is right too.
}

double dConvertToInternal(double dValue, DATA_TYPE DataType, UNIT_TYPE FromUnits)
{
    const UNIT_TYPE eInternal = eInternalUnit(DataType);
    if (FromUnits == eInternal) return dValue;
    return dConvert(dValue, FromUnits, eInternal);
}

double dConvertFromInternal(double dValue, DATA_TYPE DataType, UNIT_TYPE ToUnits)
{
    const UNIT_TYPE eInternal = eInternalUnit(DataType);
    if (ToUnits == eInternal) return dValue;
    return dConvert(dValue, eInternal, ToUnits);
}

double dGenericConvert(double dValue, UNIT_TYPE From, UNIT_TYPE To)
{
    return dConvert(dValue, From, To);
}
