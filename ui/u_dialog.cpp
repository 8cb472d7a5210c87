#include "ui/u_dialog.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/error.h"
#include "core/u_reset.h"
#include "graphics/color.h"
#include "graphics/g_box.h"
#include "graphics/g_string.h"
#include "ui/u_menu_controls.h"

namespace {

constexpr U32 COLOR_DIALOG_FILL = 128;
constexpr U32 COLOR_DIALOG_FRAME = 130;
constexpr U32 COLOR_DIALOG_TEXT = 131;

COLOR colTable(U32 u32Entry) { return gCOLOR_pcolColorTable[u32Entry]; }

[[noreturn]] void vBadBoxJustification(U32 u32Line) {
    ERROR_error(__FILE__, u32Line, "Invalid box justification");
    U_RESET_vReset(FALSE, FALSE);
}

U32 u32CharWidth(const FONT_DEF *pFont, char c) { return G_FONTS_u32GetWidth(pFont, static_cast<BYTE>(c)); }

// Draws one wrapped line with the start of its baseline at *pAnchor. The line is copied into a
// terminated buffer first; it never holds more than U_DIALOG_MAX_LINE_CHARS characters.
void vPutLine(BITMAP *pBitmap, COLOR color, POINT anchor, const FONT_DEF *pFont, const LINEOFTEXT &line) {
    std::array<char, U_DIALOG_LINE_BUFFER> acLine{};
    const size_t sizCount = std::min<size_t>(line.u8NumberOfCharsInLine, U_DIALOG_MAX_LINE_CHARS);
    std::memcpy(acLine.data(), line.pcStartOfText, sizCount);
    acLine[sizCount] = '\0';
    G_STRING_vPut(pBitmap, color, &anchor, pFont, acLine.data());
}

// The x of a line inside [s32Left, s32Left + s32Width) for the text justification.
S32 s32LineX(JUSTIFICATION eJust, S32 s32Left, S32 s32Width, S32 s32LineWidth) {
    switch (eJust) {
    case JUSTIFICATION_RIGHT: return s32Left + s32Width - s32LineWidth;
    case JUSTIFICATION_CENTER: return s32Left + (s32Width - s32LineWidth) / 2;
    default: return s32Left;
    }
}

// Width minus 1 of the widest word (spaces skipped); -1 when the text has no word.
S32 s32WidestWordMinusOne(const char *pString, const FONT_DEF *pFont) {
    S32 s32Widest = -1;
    if (pString == nullptr) return s32Widest;
    const char *p = pString;
    while (*p != '\0') {
        while (*p == ' ') ++p;
        if (*p == '\0') break;
        S32 s32Word = 0;
        while (*p != '\0' && *p != ' ') s32Word += static_cast<S32>(u32CharWidth(pFont, *p++));
        s32Widest = std::max(s32Widest, s32Word - 1);
    }
    return s32Widest;
}

// Geometry of a framed dialog shared by both dialog forms.
struct DIALOG_BOX {
    S32 x;
    S32 y;
    S32 s32Width;
    S32 s32Height;
};

// Box width and horizontal place of a dialog.
void vPlaceHorizontally(const BITMAP *pBitmap, const char *pString, const FONT_DEF *pFont, U16 u16BoxWidth,
                        JUSTIFICATION eBoxJust, DIALOG_BOX *pBox) {
    S32 s32Width = u16BoxWidth;
    if (const S32 s32Widest = s32WidestWordMinusOne(pString, pFont); s32Widest >= 0)
        s32Width = std::max(s32Width, s32Widest + 12);
    s32Width = std::min(s32Width, pBitmap->pixels_wide);
    pBox->s32Width = s32Width;
    pBox->x = (pBitmap->pixels_wide - s32Width) / 2 + (eBoxJust == JUSTIFICATION_SCREEN_CENTER ? 0 : 80);
}

S32 s32DialogY(const BITMAP *pBitmap, S32 s32Height, JUSTIFICATION eBoxJust, U32 u32Line) {
    switch (eBoxJust) {
    case JUSTIFICATION_TOP: return pBitmap->pixels_high - s32Height;
    case JUSTIFICATION_BOTTOM: return 0;
    case JUSTIFICATION_CENTER:
    case JUSTIFICATION_SCREEN_CENTER: return (pBitmap->pixels_high - s32Height) / 2;
    default: vBadBoxJustification(u32Line);
    }
}

void vDrawFrame(BITMAP *pBitmap, const DIALOG_BOX &box) {
    const COLOR colFrame = colTable(COLOR_DIALOG_FRAME);
    POINT pt{box.x, box.y};
    G_BOX_vDrawRounded(pBitmap, colFrame, &pt, static_cast<U32>(box.s32Width), static_cast<U32>(box.s32Height), 5);
    pt = {box.x + 1, box.y + 1};
    G_BOX_vDrawRounded(pBitmap, colFrame, &pt, static_cast<U32>(std::max(box.s32Width - 2, 1)),
                       static_cast<U32>(std::max(box.s32Height - 2, 1)), 3);
    pt = {box.x + 2, box.y + 2};
    G_BOX_vDrawRoundedFilled(pBitmap, colTable(COLOR_DIALOG_FILL), &pt,
                             static_cast<U32>(std::max(box.s32Width - 4, 1)),
                             static_cast<U32>(std::max(box.s32Height - 4, 1)), 3);
}

// Draws the wrapped lines of a dialog, top line first; s32Raise lifts every baseline.
void vDrawDialogLines(BITMAP *pBitmap, const FONT_DEF *pFont, const LINEOFTEXT *pLines, U16 u16Lines,
                      S32 s32Pitch, const DIALOG_BOX &box, S32 s32Left, S32 s32Right, JUSTIFICATION eTextJust,
                      S32 s32Raise) {
    const COLOR colText = colTable(COLOR_DIALOG_TEXT);
    for (U16 i = 0; i < u16Lines; ++i) {
        const S32 s32LineWidth = pLines[i].u16WidthOfLine;
        const S32 x = std::max(s32LineX(eTextJust, s32Left, s32Right - s32Left, s32LineWidth), 0);
        const S32 y = box.y + 9 + s32Raise + (u16Lines - 1 - i) * s32Pitch;
        vPutLine(pBitmap, colText, POINT{x, y}, pFont, pLines[i]);
    }
}

}  // namespace

U16 U_DIALOG_u16ExtractTextIntoLines(const char *pChar, LINEOFTEXT *pLinesOfTextArray, const FONT_DEF *pFont,
                                     U16 u16WidthInPixels) {
    if (pChar == nullptr || pLinesOfTextArray == nullptr) return 0;
    U16 u16Lines = 0;
    const char *p = pChar;
    while (*p != '\0' && u16Lines < U_DIALOG_MAX_LINES) {
        const char *pStart = p;
        U32 u32Chars = 0;
        U32 u32Width = 0;
        BOOLEAN bBrokenWord = FALSE;
        while (*p != '\0') {
            // The next unit: a run of spaces and the word after it.
            const char *q = p;
            U32 u32UnitWidth = 0;
            while (*q == ' ') u32UnitWidth += u32CharWidth(pFont, *q++);
            while (*q != '\0' && *q != ' ') u32UnitWidth += u32CharWidth(pFont, *q++);
            const U32 u32UnitChars = static_cast<U32>(q - p);
            if (u32Chars > 0 && (u32Width + u32UnitWidth > u16WidthInPixels ||
                                 u32Chars + u32UnitChars > U_DIALOG_MAX_LINE_CHARS))
                break;
            if (u32Chars + u32UnitChars > U_DIALOG_MAX_LINE_CHARS) {
                // A run longer than a line can hold: the line takes as much as it can and the
                // rest continues on the next line.
                while (u32Chars < U_DIALOG_MAX_LINE_CHARS) {
                    u32Width += u32CharWidth(pFont, *p++);
                    ++u32Chars;
                }
                bBrokenWord = TRUE;
                break;
            }
            u32Chars += u32UnitChars;
            u32Width += u32UnitWidth;
            p = q;
        }
        if (!bBrokenWord) {
            while (*p == ' ') ++p;  // no line after the first begins with spaces
        }
        LINEOFTEXT &line = pLinesOfTextArray[u16Lines++];
        line.pcStartOfText = pStart;
        line.u8NumberOfCharsInLine = static_cast<U8>(u32Chars);
        line.u16WidthOfLine = static_cast<U16>(u32Width - 1);
    }
    return u16Lines;
}

U32 U_DIALOG_u32GetMaxWordLength(const char *pString, const FONT_DEF *pFont) {
    return static_cast<U32>(s32WidestWordMinusOne(pString, pFont) + 1);
}

void U_DIALOG_vDrawDialog(BITMAP *pBitmap, const char *pString, const FONT_DEF *pFont, U16 u16PixelsBetweenLines,
                          U16 u16BoxWidth, const ICON *pLeftHandIcon, const ICON *pRightHandIcon,
                          JUSTIFICATION TextJustification, JUSTIFICATION BoxJustification) {
    DIALOG_BOX box{};
    vPlaceHorizontally(pBitmap, pString, pFont, u16BoxWidth, BoxJustification, &box);

    const S32 s32Left =
        pLeftHandIcon != nullptr ? box.x + static_cast<S32>(G_ICON_u32GetWidth(pLeftHandIcon)) + 12 : box.x + 6;
    const S32 s32Right = pRightHandIcon != nullptr
                             ? box.x + box.s32Width - static_cast<S32>(G_ICON_u32GetWidth(pRightHandIcon)) - 12
                             : box.x + box.s32Width - 6;
    std::array<LINEOFTEXT, U_DIALOG_MAX_LINES> aLines{};
    const U16 u16Lines = U_DIALOG_u16ExtractTextIntoLines(pString, aLines.data(), pFont,
                                                          static_cast<U16>(std::max(s32Right - s32Left, 0)));
    const S32 s32Pitch = static_cast<S32>(G_FONTS_u32GetHeight(pFont)) + u16PixelsBetweenLines;
    box.s32Height = u16Lines * s32Pitch + 12;
    box.y = s32DialogY(pBitmap, box.s32Height, BoxJustification, __LINE__);

    vDrawFrame(pBitmap, box);
    if (pLeftHandIcon != nullptr) {
        const POINT pt{box.x + 6, box.y + box.s32Height / 2 - static_cast<S32>(G_ICON_u32GetHeight(pLeftHandIcon)) / 2};
        G_ICON_vPut(pBitmap, pLeftHandIcon, &pt);
    }
    if (pRightHandIcon != nullptr) {
        const POINT pt{box.x + box.s32Width - static_cast<S32>(G_ICON_u32GetWidth(pRightHandIcon)) - 6,
                       box.y + box.s32Height / 2 - static_cast<S32>(G_ICON_u32GetHeight(pRightHandIcon)) / 2};
        G_ICON_vPut(pBitmap, pRightHandIcon, &pt);
    }
    vDrawDialogLines(pBitmap, pFont, aLines.data(), u16Lines, s32Pitch, box, s32Left, s32Right, TextJustification, 0);
}

void U_DIALOG_vDrawDialogWithConfirm(BITMAP *pBitmap, const char *pString, const FONT_DEF *pFont,
                                     U16 u16PixelsBetweenLines, U16 u16BoxWidth, const char *pLeftString,
                                     const char *pRightString, JUSTIFICATION TextJustification,
                                     JUSTIFICATION BoxJustification, BOOLEAN NoOption, BOOLEAN YesOption) {
    DIALOG_BOX box{};
    vPlaceHorizontally(pBitmap, pString, pFont, u16BoxWidth, BoxJustification, &box);
    const S32 s32Left = box.x + 6;
    const S32 s32Right = box.x + box.s32Width - 6;
    std::array<LINEOFTEXT, U_DIALOG_MAX_LINES> aLines{};
    const U16 u16Lines = U_DIALOG_u16ExtractTextIntoLines(pString, aLines.data(), pFont,
                                                          static_cast<U16>(std::max(s32Right - s32Left, 0)));
    const S32 h = static_cast<S32>(G_FONTS_u32GetHeight(pFont));
    const S32 s32Pitch = h + u16PixelsBetweenLines;
    // The choices take a band of one and a half font heights under the text. Without a choice
    // there is no band, and the text stays where it is inside the frame.
    const BOOLEAN bChoices = NoOption || YesOption;
    const S32 s32Raise = bChoices ? (h * 3) / 2 : 0;
    box.s32Height = u16Lines * s32Pitch + 12 + s32Raise;
    box.y = s32DialogY(pBitmap, box.s32Height, BoxJustification, __LINE__);

    vDrawFrame(pBitmap, box);
    vDrawDialogLines(pBitmap, pFont, aLines.data(), u16Lines, s32Pitch, box, s32Left, s32Right, TextJustification,
                     s32Raise);

    const COLOR colText = colTable(COLOR_DIALOG_TEXT);
    if (NoOption) {
        U_MENU_vDrawArrowLeft(pBitmap, POINT{box.x + h, box.y + h / 3}, static_cast<U32>(h), colText);
        POINT pt{box.x + (4 * h) / 3, box.y + h / 2};
        G_STRING_vPut(pBitmap, colText, &pt, pFont, pLeftString);
    }
    if (YesOption) {
        const S32 s32LabelWidth = static_cast<S32>(G_STRING_u32GetWidth(pFont, pRightString));
        POINT pt{box.x + box.s32Width - (4 * h) / 3 - s32LabelWidth, box.y + h / 2};
        G_STRING_vPut(pBitmap, colText, &pt, pFont, pRightString);
        U_MENU_vDrawArrowRight(pBitmap, POINT{box.x + box.s32Width - h, box.y + h / 3}, static_cast<U32>(h), colText);
    }
}

U32 U_DIALOG_u32DrawMessageBlock(BITMAP *pBitmap, const char *pString, const FONT_DEF *pFont,
                                 U32 u32PixelsBetweenLines, JUSTIFICATION TextJustification,
                                 JUSTIFICATION BoxJustification, POINT ppointAnchor, U32 u32BoxWidth,
                                 COLOR colorBackground, COLOR colorForeground) {
    std::array<LINEOFTEXT, U_DIALOG_MAX_LINES> aLines{};
    const U16 u16Lines = U_DIALOG_u16ExtractTextIntoLines(pString, aLines.data(), pFont,
                                                          static_cast<U16>(std::min<U32>(u32BoxWidth, 0xffff)));
    const S32 s32Pitch = static_cast<S32>(G_FONTS_u32GetHeight(pFont) + u32PixelsBetweenLines);
    const S32 s32Height = u16Lines * s32Pitch + 2;
    S32 s32Bottom = 0;
    switch (BoxJustification) {
    case JUSTIFICATION_TOP: s32Bottom = ppointAnchor.y - s32Height + 1; break;
    case JUSTIFICATION_BOTTOM: s32Bottom = ppointAnchor.y; break;
    case JUSTIFICATION_CENTER: s32Bottom = ppointAnchor.y - s32Height / 2; break;
    default: vBadBoxJustification(__LINE__);
    }
    const POINT ptBox{ppointAnchor.x, s32Bottom};
    G_BOX_vDrawFilled(pBitmap, colorBackground, &ptBox, u32BoxWidth, static_cast<U32>(s32Height));
    for (U16 i = 0; i < u16Lines; ++i) {
        const S32 x = s32LineX(TextJustification, ppointAnchor.x, static_cast<S32>(u32BoxWidth),
                               aLines[i].u16WidthOfLine);
        vPutLine(pBitmap, colorForeground, POINT{x, s32Bottom + 7 + (u16Lines - 1 - i) * s32Pitch}, pFont, aLines[i]);
    }
    return static_cast<U32>(s32Height);
}

void U_DIALOG_vDrawMessageBlockOutlined(BITMAP *pBitmap, const char *pString, const FONT_DEF *pFont,
                                        U32 u32PixelsBetweenLines, JUSTIFICATION TextJustification,
                                        JUSTIFICATION BoxJustification, POINT ppointAnchor, U32 u32BoxWidth,
                                        COLOR colorBackground, COLOR colorForeground, COLOR colorOutline) {
    const U32 u32BlockHeight =
        U_DIALOG_u32DrawMessageBlock(pBitmap, pString, pFont, u32PixelsBetweenLines, TextJustification,
                                     BoxJustification, ppointAnchor, u32BoxWidth, colorBackground, colorForeground);
    const S32 s32Width = std::min(static_cast<S32>(u32BoxWidth) + 4, pBitmap->pixels_wide);
    const S32 s32Height = std::min(static_cast<S32>(u32BlockHeight) + 4, pBitmap->pixels_high);
    S32 s32Bottom = ppointAnchor.y - 2;
    if (BoxJustification == JUSTIFICATION_CENTER) s32Bottom = ppointAnchor.y - s32Height / 2;
    if (BoxJustification == JUSTIFICATION_TOP) s32Bottom = ppointAnchor.y - s32Height + 3;
    POINT pt{std::max(ppointAnchor.x - 2, pBitmap->s32ClipLeft), std::max(s32Bottom, pBitmap->s32ClipBottom)};
    G_BOX_vDrawRounded(pBitmap, colorOutline, &pt, static_cast<U32>(s32Width), static_cast<U32>(s32Height), 5);
    pt.x += 1;
    pt.y += 1;
    G_BOX_vDrawRounded(pBitmap, colorOutline, &pt, static_cast<U32>(std::max(s32Width - 2, 1)),
                       static_cast<U32>(std::max(s32Height - 2, 1)), 3);
}
