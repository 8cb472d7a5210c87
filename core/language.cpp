// Languages: the current language and the texts of a table.
#include "core/language.h"

#include "core/h_database.h"

U32 nCurrentLanguage(void) {
    U32 u32Language = 0;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchU32(FCID("SLNG"), &u32Language, &bValid, nullptr) || !bValid ||
        u32Language >= NUMBER_OF_LANGUAGES) {
        return LANGUAGE_ENGLISH;
    }
    return u32Language;
}

const char *LANGUAGE_pcTextIn(const char *const *ppcTable, U32 u32Language) {
    if (ppcTable == nullptr) return "";
    if (u32Language < NUMBER_OF_LANGUAGES) {
        const char *pcText = ppcTable[u32Language];
        if (pcText != nullptr && pcText[0] != '\0') return pcText;
    }
    return (ppcTable[LANGUAGE_ENGLISH] != nullptr) ? ppcTable[LANGUAGE_ENGLISH] : "";
}

const char *LANGUAGE_pcText(const char *const *ppcTable) { return LANGUAGE_pcTextIn(ppcTable, nCurrentLanguage()); }
