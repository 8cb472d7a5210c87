// Units and kinds of value. Every physical value is stored and exchanged in the internal unit of
// its kind (metres, metres per second, degrees Celsius, hectopascals ...) and converted only when
// it is shown, edited or sent out, and back when the user enters it.
#pragma once

#include "common/pelmor_types.h"

// Display units. The comment gives what one unit is in the reference unit of its kind.
typedef enum {
    U_NONE = 0,
    U_MPS = 1,             // metres per second (internal speed)
    U_STAT_MILES = 2,      // 1609.3472 m
    U_NAUT_MILES = 3,      // 1852 m
    U_KM = 4,              // 1000 m
    U_KNOTS = 5,           // 0.5144456 m/s
    U_MPH = 6,             // 0.44704 m/s
    U_KPH = 7,             // 0.2777778 m/s
    U_LATLON = 8,          // display only
    U_INCH = 9,            // display only
    U_METRES = 10,         // internal distance, depth and altitude
    U_FEET = 11,           // 0.3048 m
    U_FATHOMS = 12,        // 1.8288037 m
    U_SECONDS = 13,        // display only
    U_MINUTES = 14,        // display only
    U_INCHESHG = 15,       // 33.8639 hPa
    U_MMHG = 16,           // 1.33322 hPa
    U_MILLIBAR = 17,       // 1 hPa
    U_HECTOPASCALS = 18,   // internal pressure
    U_USGALLONS = 19,      // 0.0037854118 m3
    U_UKGALLONS = 20,      // 0.004546092 m3
    U_LITRES = 21,         // 0.001 m3
    U_M3 = 22,             // internal volume
    U_PPMO2 = 23,          // display only
    U_MOLPERM3 = 24,       // display only
    U_VOLTS = 25,          // internal voltage
    U_AMPERES = 26,        // internal current
    U_MILLIAMPERES = 27,   // 0.001 A
    U_CELSIUS = 28,        // internal temperature
    U_FAHRENHEIT = 29,     // x 0.5555556 - 17.777779 degrees C
    U_DEG_TRUE = 30,       // internal heading
    U_DEG_MAGNETIC = 31,   // display only
    U_NAUT_MILES_FT = 32,  // nautical miles, short distances in feet
    U_NAUT_MILES_M = 33,   // nautical miles, short distances in metres
    U_DEG_GEOMETRIC = 34,  // internal elevation angle
    U_PSI = 35,            // 68.94757 hPa
    U_KPA = 36,            // 10 hPa
    NUMBER_OF_UNIT_TYPES = 37
} UNIT_TYPE;

// Kinds of value; the comment gives the internal unit.
typedef enum {
    D_UNKNOWN = 0,
    D_UNITS = 1,
    D_POINTER = 2,
    D_TEMPERATURE = 3,         // U_CELSIUS
    D_SPEED = 4,               // U_MPS
    D_DISTANCE = 5,            // U_METRES
    D_HEADING = 6,             // U_DEG_TRUE
    D_DEPTH = 7,               // U_METRES
    D_DATETIME = 8,
    D_TIME = 9,
    D_LONG_TIME = 10,
    D_PRESSURE = 11,           // U_HECTOPASCALS
    D_VOLUME = 12,             // U_M3
    D_PH = 13,
    D_CONCENTRATION = 14,
    D_VOLTAGE = 15,            // U_VOLTS
    D_CURRENT = 16,            // U_AMPERES
    D_MAILBOX = 17,
    D_POSITION = 18,
    D_POSITION_LAT = 19,
    D_POSITION_LON = 20,
    D_POSITION_LAT_MM = 21,
    D_POSITION_LON_MM = 22,
    D_FCID = 23,
    D_PERCENT = 24,
    D_SAT_DATA = 25,
    D_WAYPOINT = 26,
    D_ALTITUDE = 27,           // U_METRES
    D_FLOAT = 28,
    D_SIGNED32 = 29,
    D_UNSIGNED32 = 30,
    D_FIXED_POINT = 31,
    D_ELEVATION_ANGLE = 32,    // U_DEG_GEOMETRIC
    D_TEMPERATURE_OFFSET = 33,
    NUMBER_OF_DATA_TYPES = 34
} DATA_TYPE;

// What one unit is in the reference unit of its kind: value x fMultiplier + fOffset. Display-only
// units have 0 and 0 and are never converted.
typedef struct {
    float fMultiplier;
    float fOffset;
} CONVERT_FACTOR;

// Fills the table of internal units (one per DATA_TYPE) and the table of factors (one per
// UNIT_TYPE). Called once by Main before any task starts. The tables hold their values from the
// start of the process as well, so a conversion made before this call is already right.
void U_CONVERT_vInitialiseConversionUtility(void);

// The value converted from FromUnits into the internal unit of DataType. When FromUnits is that
// internal unit the value comes back unchanged, bit for bit (NaN and -0.0 included).
double dConvertToInternal(double dValue, DATA_TYPE DataType, UNIT_TYPE FromUnits);

// The value converted from the internal unit of DataType into ToUnits; unchanged, bit for bit,
// when ToUnits is that internal unit.
double dConvertFromInternal(double dValue, DATA_TYPE DataType, UNIT_TYPE ToUnits);

// Direct conversion between two units of one kind; always computed, even when From equals To:
// ((offset(From) - offset(To)) + dValue x multiplier(From)) / multiplier(To), in double precision
// from the single-precision factors. A unit with multiplier 0 (display only) gives no defined
// result as To. A unit or kind outside its enumeration reads as U_NONE.
double dGenericConvert(double dValue, UNIT_TYPE From, UNIT_TYPE To);
