// UTF-16 to and from the fonts' 8-bit codes: the error text, unknown codes, limits, both font
// sets and the consistency of the character map.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/u_unicode.h"

namespace {

constexpr U32 kEnglish = 0, kGerman = 5, kCroatian = 15, kRussian = 16, kBulgarian = 17, kTurkish = 21;

std::vector<UCHAR16> vecUtf16(const std::u16string &s) {
    std::vector<UCHAR16> v(s.begin(), s.end());
    v.push_back(0);
    return v;
}

std::string sToOV(const std::u16string &s, U32 u32Lang, int nMaxLen = 64) {
    std::vector<char> out(70, '#');
    const auto in = vecUtf16(s);
    U_UNICODE_vToOV(out.data(), in.data(), nMaxLen, u32Lang);
    return std::string(out.data());
}

std::u16string sFromOV(const std::string &s, U32 u32Lang, int nMaxLen = 64) {
    std::vector<UCHAR16> out(70, 0x2323);
    U_UNICODE_vFromOV(out.data(), s.c_str(), nMaxLen, u32Lang);
    std::u16string r;
    for (size_t i = 0; out[i] != 0; ++i) r.push_back(static_cast<char16_t>(out[i]));
    return r;
}

}  // namespace

TEST(Unicode, FontSetOfEachLanguage) {
    for (U32 u32Lang = 0; u32Lang < 22; ++u32Lang) {
        const bool bSet1 = u32Lang == kCroatian || u32Lang == kRussian || u32Lang == kBulgarian;
        EXPECT_EQ(g_eFontSet[u32Lang], bSet1 ? FONT_SET_2 : FONT_SET_1) << u32Lang;
    }
}

TEST(Unicode, ConversionsInBothFontSets) {
    struct Case {
        U32 u32Lang;
        std::u16string sUtf16;
        std::string sCodes;
    };
    const Case cases[] = {
        {kEnglish, u"Depth 12.5 ft", "Depth 12.5 ft"},
        {kGerman, u"Größe über Æ", "Gr\xF6\xDF" "e \xFC" "ber \xC6"},
        {kGerman, u"20°C", "20\xBA" "C"},
        {kRussian, u"20°C", "20\xBA" "C"},
        {kTurkish, u"€ – Œ", "\x80 \x96 \x8C"},
        {kRussian, u"Глубина", "\xC3\xEB\xF3\xE1\xE8\xED\xE0"},
        {kBulgarian, u"Ёё", "\xB7\xB8"},
        {kCroatian, u"Čačak Đurđevac", "\x80" "a\x81" "ak \x84" "ur\x85" "evac"},
        {kRussian, u"βάθος Ω", "\x95\xAC\x9B" "o\xA4 \x93"},  // Greek letters: font set 1
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sCodes);
        EXPECT_EQ(sToOV(c.sUtf16, c.u32Lang), c.sCodes);
        if (c.sUtf16 != u"βάθος Ω") {  // Greek "o" comes back Latin
            EXPECT_EQ(sFromOV(c.sCodes, c.u32Lang), c.sUtf16);
        }
    }
    // Greek letters that share a Latin glyph come back as the Latin letter.
    EXPECT_EQ(sToOV(u"ΑΒΓ ΆΏ ο", kRussian), "AB\x8A A\x93 o");
    EXPECT_EQ(sFromOV("AB\x8A", kRussian), u"ABΓ");
}

TEST(Unicode, ToOVDropsMissingCharactersAndReportsEmptyResults) {
    EXPECT_EQ(sToOV(u"A中B", kEnglish), "AB");
    EXPECT_EQ(sToOV(u"Жx", kEnglish), "x");           // Cyrillic is not in font set 0
    EXPECT_EQ(sToOV(u"äx", kRussian), "x");           // nor Latin-1 letters in font set 1
    EXPECT_EQ(sToOV(u"中文字", kEnglish), "U-ERR");
    EXPECT_EQ(sToOV(u"", kEnglish), "U-ERR");
    EXPECT_EQ(sToOV(u"abc", 22), "U-ERR");
    EXPECT_EQ(sToOV(u"abc", kEnglish, 1), "");       // no room for any code, nor for the text
    EXPECT_EQ(sToOV(u"abc", kEnglish, 2), "a");
    EXPECT_EQ(sToOV(u"abcdef", kEnglish, 4), "abc");
    EXPECT_EQ(sToOV(u"中", kEnglish, 6), "U-ERR");
    EXPECT_EQ(sToOV(u"中", kEnglish, 3), "U-");       // the error text is cut to the buffer

    // Nothing beyond nMaxLen bytes is written, nothing at all for 0.
    std::vector<char> out(8, '#');
    const auto in = vecUtf16(u"中");
    U_UNICODE_vToOV(out.data(), in.data(), 3, kEnglish);
    EXPECT_EQ(std::string(out.begin(), out.end()), std::string("U-\0#####", 8));
    U_UNICODE_vToOV(out.data() + 4, in.data(), 0, kEnglish);
    EXPECT_EQ(out[4], '#');
    U_UNICODE_vToOV(out.data(), nullptr, 8, kEnglish);
    EXPECT_STREQ(out.data(), "U-ERR");
}

TEST(Unicode, FromOVMarksUnknownCodesAndKeepsLength) {
    EXPECT_EQ(sFromOV("a\x81" "b", kEnglish), u"a.b");  // 0x81 is unused in font set 0
    EXPECT_EQ(sFromOV("\x01\x7F", kEnglish), u"..");
    EXPECT_EQ(sFromOV("\xC0\xFF", kEnglish), u"Àÿ");
    EXPECT_EQ(sFromOV("\xC0\xFF", kRussian), u"Ая");
    EXPECT_EQ(sFromOV("abc", 22), u"");
    EXPECT_EQ(sFromOV("abcdef", kEnglish, 4), u"abc");
    EXPECT_EQ(sFromOV("abc", kEnglish, 1), u"");

    std::vector<UCHAR16> out(4, 0x2323);
    U_UNICODE_vFromOV(out.data(), "abc", 0, kEnglish);
    EXPECT_EQ(out[0], 0x2323);
    U_UNICODE_vFromOV(out.data(), nullptr, 4, kEnglish);
    EXPECT_EQ(out[0], 0);
}

// Each Unicode value has one row; every code of a font set converts to its first row's value and
// back to the same code; ASCII and the degree sign are the same in both sets.
TEST(Unicode, CharacterMapIsConsistent) {
    std::set<UCHAR16> values;
    for (const UNICODE_TABLE_ROW &row : Unicode_Table_Hex) EXPECT_TRUE(values.insert(row.uniValue).second) << row.uniValue;
    for (U32 u32Lang : {kEnglish, kRussian}) {
        const int nSet = static_cast<int>(g_eFontSet[u32Lang]);
        for (int nCode = 1; nCode < 256; ++nCode) {
            SCOPED_TRACE(testing::Message() << "set " << nSet << " code " << nCode);
            bool bInSet = false;
            for (const UNICODE_TABLE_ROW &row : Unicode_Table_Hex) bInSet |= row.charMap[nSet] == nCode;
            const std::string sCode(1, static_cast<char>(nCode));
            const std::u16string sUni = sFromOV(sCode, u32Lang);
            ASSERT_EQ(sUni.size(), 1u);
            if (!bInSet) {
                EXPECT_EQ(sUni, u".");
                continue;
            }
            EXPECT_EQ(sToOV(sUni, u32Lang), sCode);
            EXPECT_TRUE(nCode >= 0x20 && nCode != 0x7F);
            if (nCode < 0x7F) {
                EXPECT_EQ(sUni[0], nCode);
            }
        }
    }
    EXPECT_EQ(sToOV(u"°", kEnglish), "\xBA");
    EXPECT_EQ(sToOV(u"°", kRussian), "\xBA");
}
