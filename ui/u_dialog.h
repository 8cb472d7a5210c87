// Framed notices: word-wrapped text in a double rounded frame, optionally with an icon on each
// side or two labelled choices along the bottom, and plain filled message blocks with an optional
// outline. Every call draws at once and keeps no state; the owner of the layer decides when the
// box is shown. Coordinates are logical (origin lower-left, y up).
#pragma once

#include "common/pelmor_types.h"
#include "graphics/g_bitmap.h"
#include "graphics/g_fonts.h"
#include "graphics/g_icon.h"

// Text justification uses LEFT, RIGHT and CENTER; box justification uses CENTER, TOP, BOTTOM and
// SCREEN_CENTER.
typedef enum : S32 {
    JUSTIFICATION_NOT_USED = 0,
    JUSTIFICATION_LEFT = 1,
    JUSTIFICATION_RIGHT = 2,
    JUSTIFICATION_CENTER = 3,
    JUSTIFICATION_TOP = 4,
    JUSTIFICATION_BOTTOM = 5,
    JUSTIFICATION_SCREEN_CENTER = 6,
} JUSTIFICATION;

// One wrapped line: where it starts in the caller's string, how many characters it holds and its
// pixel width minus 1.
typedef struct {
    const char *pcStartOfText;
    U8 u8NumberOfCharsInLine;
    U16 u16WidthOfLine;
} LINEOFTEXT;

// A wrapped text keeps at most this many lines; the rest is cut.
constexpr U16 U_DIALOG_MAX_LINES = 20;
// A line is drawn from a buffer of this size, so it holds at most U_DIALOG_LINE_BUFFER - 2
// characters; longer runs without spaces are broken there.
constexpr U32 U_DIALOG_LINE_BUFFER = 120;
constexpr U32 U_DIALOG_MAX_LINE_CHARS = U_DIALOG_LINE_BUFFER - 2;

// Wraps the text to the width (pLinesOfTextArray has room for U_DIALOG_MAX_LINES); returns the
// number of lines. A NULL or empty text gives 0 lines.
U16 U_DIALOG_u16ExtractTextIntoLines(const char *pChar, LINEOFTEXT *pLinesOfTextArray, const FONT_DEF *pFont,
                                     U16 u16WidthInPixels);

// The pixel width of the widest space-separated word (sum of glyph widths); 0 for an empty text.
U32 U_DIALOG_u32GetMaxWordLength(const char *pString, const FONT_DEF *pFont);

// A dialog box: fill colour entry 128, frame 130, text 131. A box justification other than
// CENTER, TOP, BOTTOM or SCREEN_CENTER is fatal.
void U_DIALOG_vDrawDialog(BITMAP *pBitmap, const char *pString, const FONT_DEF *pFont, U16 u16PixelsBetweenLines,
                          U16 u16BoxWidth, const ICON *pLeftHandIcon, const ICON *pRightHandIcon,
                          JUSTIFICATION TextJustification, JUSTIFICATION BoxJustification);

// A dialog box without icons, with the left choice (shown when NoOption) and the right choice
// (shown when YesOption) along its bottom, each with its arrow.
void U_DIALOG_vDrawDialogWithConfirm(BITMAP *pBitmap, const char *pString, const FONT_DEF *pFont,
                                     U16 u16PixelsBetweenLines, U16 u16BoxWidth, const char *pLeftString,
                                     const char *pRightString, JUSTIFICATION TextJustification,
                                     JUSTIFICATION BoxJustification, BOOLEAN NoOption, BOOLEAN YesOption);

// Wrapped text on a filled rectangle whose left edge is the anchor's x; the anchor's y is the top
// edge (TOP), the bottom edge (BOTTOM) or the middle (CENTER). Returns the block's height.
U32 U_DIALOG_u32DrawMessageBlock(BITMAP *pBitmap, const char *pString, const FONT_DEF *pFont,
                                 U32 u32PixelsBetweenLines, JUSTIFICATION TextJustification,
                                 JUSTIFICATION BoxJustification, POINT ppointAnchor, U32 u32BoxWidth,
                                 COLOR colorBackground, COLOR colorForeground);

// The message block with a double rounded outline around it.
void U_DIALOG_vDrawMessageBlockOutlined(BITMAP *pBitmap, const char *pString, const FONT_DEF *pFont,
                                        U32 u32PixelsBetweenLines, JUSTIFICATION TextJustification,
                                        JUSTIFICATION BoxJustification, POINT ppointAnchor, U32 u32BoxWidth,
                                        COLOR colorBackground, COLOR colorForeground, COLOR colorOutline);
