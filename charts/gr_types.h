// Basic types and status words of the chart library's raster graphics.
#pragma once

#include <cstdint>

typedef unsigned char UCHAR;
typedef int32_t SINT;
typedef uint32_t UINT32;
typedef int32_t SLONG;
typedef int32_t BOOL;  // 32-bit truth value
typedef double DOUBLE;

typedef UINT32 GL_COLOUR;   // colour as stored in a context: a 16-bit pixel value
typedef UINT32 *VSCREENPTR; // pixel buffer, seen as 32-bit words
typedef UCHAR ZOOMFACTOR;
typedef UCHAR PRINTDIR;
typedef UCHAR BMAPTYPE;
typedef UCHAR BMAPTABLENDX;
typedef UCHAR PTTRNTYPE;
typedef UCHAR PTTRNTABLENDX;
typedef SINT FONTINDEX;

// Status word of every gr_ operation: GR_SUCCESS, notices from 0x10000000 upward, errors below.
typedef UINT32 ERRORCODE;

constexpr ERRORCODE GR_SUCCESS = 0x80000000u;
constexpr ERRORCODE GR_NOTICE_CLIPPED = 0x10000401u;       // pixels outside the clip rectangle
constexpr ERRORCODE GR_NOTICE_XOR_WITH_BRUSH = 0x10000404u; // XOR mode chosen with the brush
constexpr ERRORCODE GR_NOTICE_BRUSH_WITH_XOR = 0x10000405u; // brush chosen in XOR mode
constexpr ERRORCODE GR_NOTICE_NOTHING_TO_FILL = 0x10000407u;
constexpr ERRORCODE GR_ERR_CANCELLED = 0x400u;      // the cancel callback asked to stop
constexpr ERRORCODE GR_ERR_FONT_SLOT = 0x404u;      // font slot above 69
constexpr ERRORCODE GR_ERR_PIXEL_SIZE = 0x419u;     // pen size 0 or negative
constexpr ERRORCODE GR_ERR_DIRECTION = 0x41Du;      // direction not supported
constexpr ERRORCODE GR_ERR_TOO_MANY_EDGES = 0x41Eu; // polygon edge table full

// Any value of 0x10000000 or more is a success (plain or with a notice).
constexpr bool GR_bIsSuccess(ERRORCODE e) { return e >= 0x10000000u; }

// A colour argument with this bit set is a direct 16-bit pixel value, else a palette index.
constexpr UINT32 GR_DIRECT_COLOUR = 0x80000000u;

struct PIXELPOS {
    SINT px;
    SINT py;
};

struct PIXELDIM {
    SINT pw;
    SINT ph;
};

struct SCREENDIM {
    SINT rowsize; // row pitch in 32-bit words
    SINT nrows;
};
