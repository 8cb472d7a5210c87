// Languages: the current language, by which every text table of the unit is read, and the font
// set each language is drawn with.
#pragma once

#include "common/pelmor_types.h"

typedef enum {
    LANGUAGE_ENGLISH = 0,
    LANGUAGE_DANISH = 1,
    LANGUAGE_DUTCH = 2,
    LANGUAGE_FINNISH = 3,
    LANGUAGE_FRENCH = 4,
    LANGUAGE_GERMAN = 5,
    LANGUAGE_GREEK = 6,
    LANGUAGE_HUNGARIAN = 7,
    LANGUAGE_ITALIAN = 8,
    LANGUAGE_NORWEGIAN = 9,
    LANGUAGE_POLISH = 10,
    LANGUAGE_PORTUGUESE = 11,
    LANGUAGE_SPANISH = 12,
    LANGUAGE_SWEDISH = 13,
    LANGUAGE_CZECH = 14,
    LANGUAGE_CROATIAN = 15,
    LANGUAGE_RUSSIAN = 16,
    LANGUAGE_BULGARIAN = 17,
    LANGUAGE_ESTONIAN = 18,
    LANGUAGE_LATVIAN = 19,
    LANGUAGE_LITHUANIAN = 20,
    LANGUAGE_TURKISH = 21,
    // Older numbering of the three-language models, kept for the values stored by them.
    LANGUAGE_CROATIAN_OBSOLETE = 1,
    LANGUAGE_RUSSIAN_OBSOLETE = 2
} LANGUAGE;

constexpr U32 NUMBER_OF_LANGUAGES = 22;

// Font set of a language: selects the bitmap text fonts, the TrueType character map and the upper
// half of the 8-bit character code (core/u_unicode.h).
typedef enum { FONT_SET_1 = 0, FONT_SET_2 = 1, FONT_SET_3 = 2, FONT_SET_4 = 3 } FONT_SET;

// Font set of each language, indexed by LANGUAGE: Croatian, Russian and Bulgarian use the second
// set, every other language the first. (Kept in this header, so that the build-time font tools
// that use the character conversion need no more of the unit.)
inline constexpr FONT_SET g_eFontSet[NUMBER_OF_LANGUAGES] = {
    FONT_SET_1,  // English
    FONT_SET_1,  // Danish
    FONT_SET_1,  // Dutch
    FONT_SET_1,  // Finnish
    FONT_SET_1,  // French
    FONT_SET_1,  // German
    FONT_SET_1,  // Greek
    FONT_SET_1,  // Hungarian
    FONT_SET_1,  // Italian
    FONT_SET_1,  // Norwegian
    FONT_SET_1,  // Polish
    FONT_SET_1,  // Portuguese
    FONT_SET_1,  // Spanish
    FONT_SET_1,  // Swedish
    FONT_SET_1,  // Czech
    FONT_SET_2,  // Croatian
    FONT_SET_2,  // Russian
    FONT_SET_2,  // Bulgarian
    FONT_SET_1,  // Estonian
    FONT_SET_1,  // Latvian
    FONT_SET_1,  // Lithuanian
    FONT_SET_1,  // Turkish
};

// A user-visible text: one entry per language, indexed by LANGUAGE. An entry that is NULL or
// empty has no translation yet and is shown in English.
typedef const char *ARRAY_OF_STRING_PTRS[NUMBER_OF_LANGUAGES];

// The current language: the setting "SLNG" when it is stored, valid and at most 21; otherwise 0
// (English).
U32 nCurrentLanguage(void);

// The text of a table in a language (one outside 0..21 reads as English), in English when that
// language has none; "" for a NULL table or a table without an English text.
const char *LANGUAGE_pcTextIn(const char *const *ppcTable, U32 u32Language);
// The same in the current language.
const char *LANGUAGE_pcText(const char *const *ppcTable);
