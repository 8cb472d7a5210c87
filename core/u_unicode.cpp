// Conversion between UTF-16 text and the fonts' 8-bit character codes (map in u_unicode.h).
#include "core/u_unicode.h"

namespace {

// Rows in search order: ASCII, then font set 0 by code, then the letters only font set 1 has,
// then the Greek letters that borrow another glyph of font set 1.
constexpr UNICODE_TABLE_ROW s_Rows[] = {
    {0x0020, {0x20, 0x20}},  // space
    {0x0021, {0x21, 0x21}},  // exclamation mark
    {0x0022, {0x22, 0x22}},  // quotation mark
    {0x0023, {0x23, 0x23}},  // number sign
    {0x0024, {0x24, 0x24}},  // dollar sign
    {0x0025, {0x25, 0x25}},  // percent sign
    {0x0026, {0x26, 0x26}},  // ampersand
    {0x0027, {0x27, 0x27}},  // apostrophe
    {0x0028, {0x28, 0x28}},  // left parenthesis
    {0x0029, {0x29, 0x29}},  // right parenthesis
    {0x002A, {0x2A, 0x2A}},  // asterisk
    {0x002B, {0x2B, 0x2B}},  // plus sign
    {0x002C, {0x2C, 0x2C}},  // comma
    {0x002D, {0x2D, 0x2D}},  // hyphen-minus
    {0x002E, {0x2E, 0x2E}},  // full stop
    {0x002F, {0x2F, 0x2F}},  // solidus
    {0x0030, {0x30, 0x30}},  // digit zero
    {0x0031, {0x31, 0x31}},  // digit one
    {0x0032, {0x32, 0x32}},  // digit two
    {0x0033, {0x33, 0x33}},  // digit three
    {0x0034, {0x34, 0x34}},  // digit four
    {0x0035, {0x35, 0x35}},  // digit five
    {0x0036, {0x36, 0x36}},  // digit six
    {0x0037, {0x37, 0x37}},  // digit seven
    {0x0038, {0x38, 0x38}},  // digit eight
    {0x0039, {0x39, 0x39}},  // digit nine
    {0x003A, {0x3A, 0x3A}},  // colon
    {0x003B, {0x3B, 0x3B}},  // semicolon
    {0x003C, {0x3C, 0x3C}},  // less-than sign
    {0x003D, {0x3D, 0x3D}},  // equals sign
    {0x003E, {0x3E, 0x3E}},  // greater-than sign
    {0x003F, {0x3F, 0x3F}},  // question mark
    {0x0040, {0x40, 0x40}},  // commercial at
    {0x0041, {0x41, 0x41}},  // latin capital letter a
    {0x0042, {0x42, 0x42}},  // latin capital letter b
    {0x0043, {0x43, 0x43}},  // latin capital letter c
    {0x0044, {0x44, 0x44}},  // latin capital letter d
    {0x0045, {0x45, 0x45}},  // latin capital letter e
    {0x0046, {0x46, 0x46}},  // latin capital letter f
    {0x0047, {0x47, 0x47}},  // latin capital letter g
    {0x0048, {0x48, 0x48}},  // latin capital letter h
    {0x0049, {0x49, 0x49}},  // latin capital letter i
    {0x004A, {0x4A, 0x4A}},  // latin capital letter j
    {0x004B, {0x4B, 0x4B}},  // latin capital letter k
    {0x004C, {0x4C, 0x4C}},  // latin capital letter l
    {0x004D, {0x4D, 0x4D}},  // latin capital letter m
    {0x004E, {0x4E, 0x4E}},  // latin capital letter n
    {0x004F, {0x4F, 0x4F}},  // latin capital letter o
    {0x0050, {0x50, 0x50}},  // latin capital letter p
    {0x0051, {0x51, 0x51}},  // latin capital letter q
    {0x0052, {0x52, 0x52}},  // latin capital letter r
    {0x0053, {0x53, 0x53}},  // latin capital letter s
    {0x0054, {0x54, 0x54}},  // latin capital letter t
    {0x0055, {0x55, 0x55}},  // latin capital letter u
    {0x0056, {0x56, 0x56}},  // latin capital letter v
    {0x0057, {0x57, 0x57}},  // latin capital letter w
    {0x0058, {0x58, 0x58}},  // latin capital letter x
    {0x0059, {0x59, 0x59}},  // latin capital letter y
    {0x005A, {0x5A, 0x5A}},  // latin capital letter z
    {0x005B, {0x5B, 0x5B}},  // left square bracket
    {0x005C, {0x5C, 0x5C}},  // reverse solidus
    {0x005D, {0x5D, 0x5D}},  // right square bracket
    {0x005E, {0x5E, 0x5E}},  // circumflex accent
    {0x005F, {0x5F, 0x5F}},  // low line
    {0x0060, {0x60, 0x60}},  // grave accent
    {0x0061, {0x61, 0x61}},  // latin small letter a
    {0x0062, {0x62, 0x62}},  // latin small letter b
    {0x0063, {0x63, 0x63}},  // latin small letter c
    {0x0064, {0x64, 0x64}},  // latin small letter d
    {0x0065, {0x65, 0x65}},  // latin small letter e
    {0x0066, {0x66, 0x66}},  // latin small letter f
    {0x0067, {0x67, 0x67}},  // latin small letter g
    {0x0068, {0x68, 0x68}},  // latin small letter h
    {0x0069, {0x69, 0x69}},  // latin small letter i
    {0x006A, {0x6A, 0x6A}},  // latin small letter j
    {0x006B, {0x6B, 0x6B}},  // latin small letter k
    {0x006C, {0x6C, 0x6C}},  // latin small letter l
    {0x006D, {0x6D, 0x6D}},  // latin small letter m
    {0x006E, {0x6E, 0x6E}},  // latin small letter n
    {0x006F, {0x6F, 0x6F}},  // latin small letter o
    {0x0070, {0x70, 0x70}},  // latin small letter p
    {0x0071, {0x71, 0x71}},  // latin small letter q
    {0x0072, {0x72, 0x72}},  // latin small letter r
    {0x0073, {0x73, 0x73}},  // latin small letter s
    {0x0074, {0x74, 0x74}},  // latin small letter t
    {0x0075, {0x75, 0x75}},  // latin small letter u
    {0x0076, {0x76, 0x76}},  // latin small letter v
    {0x0077, {0x77, 0x77}},  // latin small letter w
    {0x0078, {0x78, 0x78}},  // latin small letter x
    {0x0079, {0x79, 0x79}},  // latin small letter y
    {0x007A, {0x7A, 0x7A}},  // latin small letter z
    {0x007B, {0x7B, 0x7B}},  // left curly bracket
    {0x007C, {0x7C, 0x7C}},  // vertical line
    {0x007D, {0x7D, 0x7D}},  // right curly bracket
    {0x007E, {0x7E, 0x7E}},  // tilde
    {0x20AC, {0x80, 0xBF}},  // euro sign
    {0x201A, {0x82, 0x00}},  // single low-9 quotation mark
    {0x0192, {0x83, 0x00}},  // latin small letter f with hook
    {0x201E, {0x84, 0x00}},  // double low-9 quotation mark
    {0x2026, {0x85, 0x00}},  // horizontal ellipsis
    {0x2020, {0x86, 0x00}},  // dagger
    {0x2021, {0x87, 0x00}},  // double dagger
    {0x02C6, {0x88, 0x00}},  // modifier letter circumflex accent
    {0x2030, {0x89, 0x00}},  // per mille sign
    {0x0160, {0x8A, 0x86}},  // latin capital letter s with caron
    {0x2039, {0x8B, 0x00}},  // single left-pointing angle quotation mark
    {0x0152, {0x8C, 0x00}},  // latin capital ligature oe
    {0x017D, {0x8E, 0x88}},  // latin capital letter z with caron
    {0x2018, {0x91, 0x00}},  // left single quotation mark
    {0x2019, {0x92, 0x00}},  // right single quotation mark
    {0x201C, {0x93, 0x00}},  // left double quotation mark
    {0x201D, {0x94, 0x00}},  // right double quotation mark
    {0x2022, {0x95, 0x00}},  // bullet
    {0x2013, {0x96, 0x00}},  // en dash
    {0x2014, {0x97, 0x00}},  // em dash
    {0x02DC, {0x98, 0x00}},  // small tilde
    {0x2122, {0x99, 0x00}},  // trade mark sign
    {0x0161, {0x9A, 0x87}},  // latin small letter s with caron
    {0x203A, {0x9B, 0x00}},  // single right-pointing angle quotation mark
    {0x0153, {0x9C, 0x00}},  // latin small ligature oe
    {0x017E, {0x9E, 0x89}},  // latin small letter z with caron
    {0x0178, {0x9F, 0x00}},  // latin capital letter y with diaeresis
    {0x00A0, {0xA0, 0x00}},  // no-break space
    {0x00A1, {0xA1, 0x00}},  // inverted exclamation mark
    {0x00A2, {0xA2, 0x00}},  // cent sign
    {0x00A3, {0xA3, 0x00}},  // pound sign
    {0x00A4, {0xA4, 0x00}},  // currency sign
    {0x00A5, {0xA5, 0x00}},  // yen sign
    {0x00A6, {0xA6, 0x00}},  // broken bar
    {0x00A7, {0xA7, 0xBD}},  // section sign
    {0x00A8, {0xA8, 0x00}},  // diaeresis
    {0x00A9, {0xA9, 0x00}},  // copyright sign
    {0x00AA, {0xAA, 0x00}},  // feminine ordinal indicator
    {0x00AB, {0xAB, 0xBB}},  // left-pointing double angle quotation mark
    {0x00AC, {0xAC, 0x00}},  // not sign
    {0x00AD, {0xAD, 0x00}},  // soft hyphen
    {0x00AE, {0xAE, 0x00}},  // registered sign
    {0x00AF, {0xAF, 0x00}},  // macron
    {0x00BA, {0xB0, 0x00}},  // masculine ordinal indicator
    {0x00B1, {0xB1, 0xBE}},  // plus-minus sign
    {0x00B2, {0xB2, 0x00}},  // superscript two
    {0x00B3, {0xB3, 0x00}},  // superscript three
    {0x00B4, {0xB4, 0x00}},  // acute accent
    {0x00B5, {0xB5, 0x00}},  // micro sign
    {0x00B6, {0xB6, 0x00}},  // pilcrow sign
    {0x00B7, {0xB7, 0x00}},  // middle dot
    {0x00B8, {0xB8, 0x00}},  // cedilla
    {0x00B9, {0xB9, 0x00}},  // superscript one
    {0x00B0, {0xBA, 0xBA}},  // degree sign
    {0x00BB, {0xBB, 0xBC}},  // right-pointing double angle quotation mark
    {0x00BC, {0xBC, 0x00}},  // vulgar fraction one quarter
    {0x00BD, {0xBD, 0x00}},  // vulgar fraction one half
    {0x00BE, {0xBE, 0x00}},  // vulgar fraction three quarters
    {0x00BF, {0xBF, 0x00}},  // inverted question mark
    {0x00C0, {0xC0, 0x00}},  // latin capital letter a with grave
    {0x00C1, {0xC1, 0x00}},  // latin capital letter a with acute
    {0x00C2, {0xC2, 0x00}},  // latin capital letter a with circumflex
    {0x00C3, {0xC3, 0x00}},  // latin capital letter a with tilde
    {0x00C4, {0xC4, 0x00}},  // latin capital letter a with diaeresis
    {0x00C5, {0xC5, 0x00}},  // latin capital letter a with ring above
    {0x00C6, {0xC6, 0x00}},  // latin capital letter ae
    {0x00C7, {0xC7, 0x00}},  // latin capital letter c with cedilla
    {0x00C8, {0xC8, 0x00}},  // latin capital letter e with grave
    {0x00C9, {0xC9, 0x00}},  // latin capital letter e with acute
    {0x00CA, {0xCA, 0x00}},  // latin capital letter e with circumflex
    {0x00CB, {0xCB, 0x00}},  // latin capital letter e with diaeresis
    {0x00CC, {0xCC, 0x00}},  // latin capital letter i with grave
    {0x00CD, {0xCD, 0x00}},  // latin capital letter i with acute
    {0x00CE, {0xCE, 0x00}},  // latin capital letter i with circumflex
    {0x00CF, {0xCF, 0x00}},  // latin capital letter i with diaeresis
    {0x00D0, {0xD0, 0x00}},  // latin capital letter eth
    {0x00D1, {0xD1, 0x00}},  // latin capital letter n with tilde
    {0x00D2, {0xD2, 0x00}},  // latin capital letter o with grave
    {0x00D3, {0xD3, 0x00}},  // latin capital letter o with acute
    {0x00D4, {0xD4, 0x00}},  // latin capital letter o with circumflex
    {0x00D5, {0xD5, 0x00}},  // latin capital letter o with tilde
    {0x00D6, {0xD6, 0x00}},  // latin capital letter o with diaeresis
    {0x00D7, {0xD7, 0x00}},  // multiplication sign
    {0x00D8, {0xD8, 0x00}},  // latin capital letter o with stroke
    {0x00D9, {0xD9, 0x00}},  // latin capital letter u with grave
    {0x00DA, {0xDA, 0x00}},  // latin capital letter u with acute
    {0x00DB, {0xDB, 0x00}},  // latin capital letter u with circumflex
    {0x00DC, {0xDC, 0x00}},  // latin capital letter u with diaeresis
    {0x00DD, {0xDD, 0x00}},  // latin capital letter y with acute
    {0x00DE, {0xDE, 0x00}},  // latin capital letter thorn
    {0x00DF, {0xDF, 0x00}},  // latin small letter sharp s
    {0x00E0, {0xE0, 0x00}},  // latin small letter a with grave
    {0x00E1, {0xE1, 0x00}},  // latin small letter a with acute
    {0x00E2, {0xE2, 0x00}},  // latin small letter a with circumflex
    {0x00E3, {0xE3, 0x00}},  // latin small letter a with tilde
    {0x00E4, {0xE4, 0x00}},  // latin small letter a with diaeresis
    {0x00E5, {0xE5, 0x00}},  // latin small letter a with ring above
    {0x00E6, {0xE6, 0x00}},  // latin small letter ae
    {0x00E7, {0xE7, 0x00}},  // latin small letter c with cedilla
    {0x00E8, {0xE8, 0x00}},  // latin small letter e with grave
    {0x00E9, {0xE9, 0x00}},  // latin small letter e with acute
    {0x00EA, {0xEA, 0x00}},  // latin small letter e with circumflex
    {0x00EB, {0xEB, 0x00}},  // latin small letter e with diaeresis
    {0x00EC, {0xEC, 0x00}},  // latin small letter i with grave
    {0x00ED, {0xED, 0x00}},  // latin small letter i with acute
    {0x00EE, {0xEE, 0x00}},  // latin small letter i with circumflex
    {0x00EF, {0xEF, 0x00}},  // latin small letter i with diaeresis
    {0x00F0, {0xF0, 0x00}},  // latin small letter eth
    {0x00F1, {0xF1, 0x00}},  // latin small letter n with tilde
    {0x00F2, {0xF2, 0x00}},  // latin small letter o with grave
    {0x00F3, {0xF3, 0x00}},  // latin small letter o with acute
    {0x00F4, {0xF4, 0x00}},  // latin small letter o with circumflex
    {0x00F5, {0xF5, 0x00}},  // latin small letter o with tilde
    {0x00F6, {0xF6, 0x00}},  // latin small letter o with diaeresis
    {0x00F7, {0xF7, 0x00}},  // division sign
    {0x00F8, {0xF8, 0x00}},  // latin small letter o with stroke
    {0x00F9, {0xF9, 0x00}},  // latin small letter u with grave
    {0x00FA, {0xFA, 0x00}},  // latin small letter u with acute
    {0x00FB, {0xFB, 0x00}},  // latin small letter u with circumflex
    {0x00FC, {0xFC, 0x00}},  // latin small letter u with diaeresis
    {0x00FD, {0xFD, 0x00}},  // latin small letter y with acute
    {0x00FE, {0xFE, 0x00}},  // latin small letter thorn
    {0x00FF, {0xFF, 0x00}},  // latin small letter y with diaeresis
    {0x010C, {0x00, 0x80}},  // latin capital letter c with caron
    {0x010D, {0x00, 0x81}},  // latin small letter c with caron
    {0x0106, {0x00, 0x82}},  // latin capital letter c with acute
    {0x0107, {0x00, 0x83}},  // latin small letter c with acute
    {0x0110, {0x00, 0x84}},  // latin capital letter d with stroke
    {0x0111, {0x00, 0x85}},  // latin small letter d with stroke
    {0x0393, {0x00, 0x8A}},  // greek capital letter gamma
    {0x0394, {0x00, 0x8B}},  // greek capital letter delta
    {0x0398, {0x00, 0x8C}},  // greek capital letter theta
    {0x039B, {0x00, 0x8D}},  // greek capital letter lamda
    {0x039E, {0x00, 0x8E}},  // greek capital letter xi
    {0x03A0, {0x00, 0x8F}},  // greek capital letter pi
    {0x03A3, {0x00, 0x90}},  // greek capital letter sigma
    {0x03A6, {0x00, 0x91}},  // greek capital letter phi
    {0x03A8, {0x00, 0x92}},  // greek capital letter psi
    {0x03A9, {0x00, 0x93}},  // greek capital letter omega
    {0x03B1, {0x00, 0x94}},  // greek small letter alpha
    {0x03B2, {0x00, 0x95}},  // greek small letter beta
    {0x03B3, {0x00, 0x96}},  // greek small letter gamma
    {0x03B4, {0x00, 0x97}},  // greek small letter delta
    {0x03B5, {0x00, 0x98}},  // greek small letter epsilon
    {0x03B6, {0x00, 0x99}},  // greek small letter zeta
    {0x03B7, {0x00, 0x9A}},  // greek small letter eta
    {0x03B8, {0x00, 0x9B}},  // greek small letter theta
    {0x03B9, {0x00, 0x9C}},  // greek small letter iota
    {0x03BA, {0x00, 0x9D}},  // greek small letter kappa
    {0x03BB, {0x00, 0x9E}},  // greek small letter lamda
    {0x03BC, {0x00, 0x9F}},  // greek small letter mu
    {0x03BD, {0x00, 0xA0}},  // greek small letter nu
    {0x03BE, {0x00, 0xA1}},  // greek small letter xi
    {0x03C0, {0x00, 0xA2}},  // greek small letter pi
    {0x03C1, {0x00, 0xA3}},  // greek small letter rho
    {0x03C2, {0x00, 0xA4}},  // greek small letter final sigma
    {0x03C3, {0x00, 0xA5}},  // greek small letter sigma
    {0x03C4, {0x00, 0xA6}},  // greek small letter tau
    {0x03C5, {0x00, 0xA7}},  // greek small letter upsilon
    {0x03C6, {0x00, 0xA8}},  // greek small letter phi
    {0x03C7, {0x00, 0xA9}},  // greek small letter chi
    {0x03C8, {0x00, 0xAA}},  // greek small letter psi
    {0x03C9, {0x00, 0xAB}},  // greek small letter omega
    {0x03AC, {0x00, 0xAC}},  // greek small letter alpha with tonos
    {0x03AD, {0x00, 0xAD}},  // greek small letter epsilon with tonos
    {0x03AE, {0x00, 0xAE}},  // greek small letter eta with tonos
    {0x03AF, {0x00, 0xAF}},  // greek small letter iota with tonos
    {0x03CC, {0x00, 0xB0}},  // greek small letter omicron with tonos
    {0x03CD, {0x00, 0xB1}},  // greek small letter upsilon with tonos
    {0x03CE, {0x00, 0xB2}},  // greek small letter omega with tonos
    {0x03CA, {0x00, 0xB3}},  // greek small letter iota with dialytika
    {0x03CB, {0x00, 0xB4}},  // greek small letter upsilon with dialytika
    {0x0390, {0x00, 0xB5}},  // greek small letter iota with dialytika and tonos
    {0x03B0, {0x00, 0xB6}},  // greek small letter upsilon with dialytika and tonos
    {0x0401, {0x00, 0xB7}},  // cyrillic capital letter io
    {0x0451, {0x00, 0xB8}},  // cyrillic small letter io
    {0x2116, {0x00, 0xB9}},  // numero sign
    {0x0410, {0x00, 0xC0}},  // cyrillic capital letter a
    {0x0411, {0x00, 0xC1}},  // cyrillic capital letter be
    {0x0412, {0x00, 0xC2}},  // cyrillic capital letter ve
    {0x0413, {0x00, 0xC3}},  // cyrillic capital letter ghe
    {0x0414, {0x00, 0xC4}},  // cyrillic capital letter de
    {0x0415, {0x00, 0xC5}},  // cyrillic capital letter ie
    {0x0416, {0x00, 0xC6}},  // cyrillic capital letter zhe
    {0x0417, {0x00, 0xC7}},  // cyrillic capital letter ze
    {0x0418, {0x00, 0xC8}},  // cyrillic capital letter i
    {0x0419, {0x00, 0xC9}},  // cyrillic capital letter short i
    {0x041A, {0x00, 0xCA}},  // cyrillic capital letter ka
    {0x041B, {0x00, 0xCB}},  // cyrillic capital letter el
    {0x041C, {0x00, 0xCC}},  // cyrillic capital letter em
    {0x041D, {0x00, 0xCD}},  // cyrillic capital letter en
    {0x041E, {0x00, 0xCE}},  // cyrillic capital letter o
    {0x041F, {0x00, 0xCF}},  // cyrillic capital letter pe
    {0x0420, {0x00, 0xD0}},  // cyrillic capital letter er
    {0x0421, {0x00, 0xD1}},  // cyrillic capital letter es
    {0x0422, {0x00, 0xD2}},  // cyrillic capital letter te
    {0x0423, {0x00, 0xD3}},  // cyrillic capital letter u
    {0x0424, {0x00, 0xD4}},  // cyrillic capital letter ef
    {0x0425, {0x00, 0xD5}},  // cyrillic capital letter ha
    {0x0426, {0x00, 0xD6}},  // cyrillic capital letter tse
    {0x0427, {0x00, 0xD7}},  // cyrillic capital letter che
    {0x0428, {0x00, 0xD8}},  // cyrillic capital letter sha
    {0x0429, {0x00, 0xD9}},  // cyrillic capital letter shcha
    {0x042A, {0x00, 0xDA}},  // cyrillic capital letter hard sign
    {0x042B, {0x00, 0xDB}},  // cyrillic capital letter yeru
    {0x042C, {0x00, 0xDC}},  // cyrillic capital letter soft sign
    {0x042D, {0x00, 0xDD}},  // cyrillic capital letter e
    {0x042E, {0x00, 0xDE}},  // cyrillic capital letter yu
    {0x042F, {0x00, 0xDF}},  // cyrillic capital letter ya
    {0x0430, {0x00, 0xE0}},  // cyrillic small letter a
    {0x0431, {0x00, 0xE1}},  // cyrillic small letter be
    {0x0432, {0x00, 0xE2}},  // cyrillic small letter ve
    {0x0433, {0x00, 0xE3}},  // cyrillic small letter ghe
    {0x0434, {0x00, 0xE4}},  // cyrillic small letter de
    {0x0435, {0x00, 0xE5}},  // cyrillic small letter ie
    {0x0436, {0x00, 0xE6}},  // cyrillic small letter zhe
    {0x0437, {0x00, 0xE7}},  // cyrillic small letter ze
    {0x0438, {0x00, 0xE8}},  // cyrillic small letter i
    {0x0439, {0x00, 0xE9}},  // cyrillic small letter short i
    {0x043A, {0x00, 0xEA}},  // cyrillic small letter ka
    {0x043B, {0x00, 0xEB}},  // cyrillic small letter el
    {0x043C, {0x00, 0xEC}},  // cyrillic small letter em
    {0x043D, {0x00, 0xED}},  // cyrillic small letter en
    {0x043E, {0x00, 0xEE}},  // cyrillic small letter o
    {0x043F, {0x00, 0xEF}},  // cyrillic small letter pe
    {0x0440, {0x00, 0xF0}},  // cyrillic small letter er
    {0x0441, {0x00, 0xF1}},  // cyrillic small letter es
    {0x0442, {0x00, 0xF2}},  // cyrillic small letter te
    {0x0443, {0x00, 0xF3}},  // cyrillic small letter u
    {0x0444, {0x00, 0xF4}},  // cyrillic small letter ef
    {0x0445, {0x00, 0xF5}},  // cyrillic small letter ha
    {0x0446, {0x00, 0xF6}},  // cyrillic small letter tse
    {0x0447, {0x00, 0xF7}},  // cyrillic small letter che
    {0x0448, {0x00, 0xF8}},  // cyrillic small letter sha
    {0x0449, {0x00, 0xF9}},  // cyrillic small letter shcha
    {0x044A, {0x00, 0xFA}},  // cyrillic small letter hard sign
    {0x044B, {0x00, 0xFB}},  // cyrillic small letter yeru
    {0x044C, {0x00, 0xFC}},  // cyrillic small letter soft sign
    {0x044D, {0x00, 0xFD}},  // cyrillic small letter e
    {0x044E, {0x00, 0xFE}},  // cyrillic small letter yu
    {0x044F, {0x00, 0xFF}},  // cyrillic small letter ya
    {0x0386, {0x00, 0x41}},  // greek capital letter alpha with tonos
    {0x0388, {0x00, 0x45}},  // greek capital letter epsilon with tonos
    {0x0389, {0x00, 0x48}},  // greek capital letter eta with tonos
    {0x038A, {0x00, 0x49}},  // greek capital letter iota with tonos
    {0x038C, {0x00, 0x4F}},  // greek capital letter omicron with tonos
    {0x038E, {0x00, 0x59}},  // greek capital letter upsilon with tonos
    {0x0391, {0x00, 0x41}},  // greek capital letter alpha
    {0x0392, {0x00, 0x42}},  // greek capital letter beta
    {0x0395, {0x00, 0x45}},  // greek capital letter epsilon
    {0x0396, {0x00, 0x5A}},  // greek capital letter zeta
    {0x0397, {0x00, 0x48}},  // greek capital letter eta
    {0x0399, {0x00, 0x49}},  // greek capital letter iota
    {0x039A, {0x00, 0x4B}},  // greek capital letter kappa
    {0x039C, {0x00, 0x4D}},  // greek capital letter mu
    {0x039D, {0x00, 0x4E}},  // greek capital letter nu
    {0x039F, {0x00, 0x4F}},  // greek capital letter omicron
    {0x03A1, {0x00, 0x50}},  // greek capital letter rho
    {0x03A4, {0x00, 0x54}},  // greek capital letter tau
    {0x03A5, {0x00, 0x59}},  // greek capital letter upsilon
    {0x03A7, {0x00, 0x58}},  // greek capital letter chi
    {0x03AA, {0x00, 0x49}},  // greek capital letter iota with dialytika
    {0x03AB, {0x00, 0x59}},  // greek capital letter upsilon with dialytika
    {0x03BF, {0x00, 0x6F}},  // greek small letter omicron
    {0x038F, {0x00, 0x93}},  // greek capital letter omega with tonos
};

constexpr U32 s_u32NumberOfLanguages = 22;
constexpr UCHAR16 s_uUnknown = 46;  // "."
constexpr char s_acError[] = "U-ERR";

// Font set 0 or 1 of the language, or -1 when this conversion does not serve it.
int nFontSetOf(U32 u32Language) {
    if (u32Language >= s_u32NumberOfLanguages) {
        return -1;
    }
    const FONT_SET eSet = g_eFontSet[u32Language];
    return (eSet == FONT_SET_1 || eSet == FONT_SET_2) ? static_cast<int>(eSet) : -1;
}

}  // namespace

const std::span<const UNICODE_TABLE_ROW> Unicode_Table_Hex{s_Rows};

void U_UNICODE_vFromOV(UCHAR16 *uStr, const char *hbStr, int nMaxLen, U32 u32Language) {
    if (uStr == nullptr || nMaxLen < 1) {
        return;
    }
    const int nSet = nFontSetOf(u32Language);
    int nOut = 0;
    if (nSet >= 0 && hbStr != nullptr) {
        for (const char *pc = hbStr; *pc != '\0' && nOut < nMaxLen - 1; ++pc) {
            const U8 u8Code = static_cast<U8>(*pc);
            UCHAR16 uValue = s_uUnknown;
            for (const UNICODE_TABLE_ROW &row : s_Rows) {
                if (row.charMap[nSet] == u8Code) {
                    uValue = row.uniValue;
                    break;
                }
            }
            uStr[nOut++] = uValue;
        }
    }
    uStr[nOut] = 0;
}

void U_UNICODE_vToOV(char *hbStr, const UCHAR16 *uStr, int nMaxLen, U32 u32Language) {
    if (hbStr == nullptr || nMaxLen < 1) {
        return;
    }
    const int nSet = nFontSetOf(u32Language);
    int nOut = 0;
    if (nSet >= 0 && uStr != nullptr) {
        for (const UCHAR16 *pu = uStr; *pu != 0 && nOut < nMaxLen - 1; ++pu) {
            for (const UNICODE_TABLE_ROW &row : s_Rows) {
                if (row.uniValue == *pu && row.charMap[nSet] != 0) {
                    hbStr[nOut++] = static_cast<char>(row.charMap[nSet]);
                    break;
                }
            }
        }
    }
    if (nOut > 0) {
        hbStr[nOut] = '\0';
        return;
    }
    // Nothing convertible: the error text, as much of it as the buffer holds.
    int n = 0;
    for (; n < nMaxLen - 1 && s_acError[n] != '\0'; ++n) {
        hbStr[n] = s_acError[n];
    }
    hbStr[n] = '\0';
}
