// Menu control drawers (see ui/u_menu_controls.h).
#include "ui/u_menu_controls.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "core/language.h"
#include "graphics/color.h"
#include "graphics/g_box.h"
#include "graphics/g_fonts.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"

namespace {

constexpr U32 COL_HIGHLIGHT = 64;
constexpr U32 COL_BACKGROUND = 65;
constexpr U32 COL_FILL = 66;
constexpr U32 COL_OUTLINE = 67;
constexpr U32 COL_TEXT = 68;

COLOR colTable(U32 u32Index) { return gCOLOR_pcolColorTable[u32Index]; }

// ---- The radio-button icons: 4-bit pixel art (icon palette indices, '.' transparent) packed
// into nibble streams with a mask stream at first use.
constexpr S32 RADIO_SIZE = 20;

constexpr const char *RADIO_RING[RADIO_SIZE] = {
    ".......111111.......", ".....1122222211.....", "....122444444221....", "...12444444444421...",
    "..1244444444444421..", ".124444444444444421.", ".124444444444444421.", "12444444444444444421",
    "12444444444444444421", "12444444444444444421", "12444444444444444421", "12444444444444444421",
    "12444444444444444421", ".124444444444444421.", ".124444444444444421.", "..1244444444444421..",
    "...12444444444421...", "....122444444221....", ".....1122222211.....", ".......111111.......",
};
constexpr const char *RADIO_DOT[RADIO_SIZE] = {
    "....................", "....................", "....................", "....................",
    "....................", "........CCCC........", "......CCDDDDCC......", ".....CDDDDDDDDC.....",
    ".....CDDDEEDDDC.....", "....CDDDEEEEDDDC....", "....CDDDEEEEDDDC....", ".....CDDDEEDDDC.....",
    ".....CDDDDDDDDC.....", "......CCDDDDCC......", "........CCCC........", "....................",
    "....................", "....................", "....................", "....................",
};

constexpr size_t RADIO_BYTES = RADIO_SIZE * RADIO_SIZE / 2;

struct PackedArt {
    std::array<U8, RADIO_BYTES> pixels;
    std::array<U8, RADIO_BYTES> mask;
};

constexpr U8 u8Nibble(char c) {
    if (c >= '0' && c <= '9') return static_cast<U8>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<U8>(c - 'A' + 10);
    return 0;
}

constexpr PackedArt packArt(const char *const (&rows)[RADIO_SIZE]) {
    PackedArt art{};
    for (S32 y = 0; y < RADIO_SIZE; ++y) {
        for (S32 x = 0; x < RADIO_SIZE; ++x) {
            const size_t n = static_cast<size_t>(y * RADIO_SIZE + x);
            const char c = rows[y][x];
            const U8 colour = u8Nibble(c);
            const U8 m = (c == '.') ? 15 : 0;
            const int shift = (n % 2 == 0) ? 4 : 0;
            art.pixels[n / 2] = static_cast<U8>(art.pixels[n / 2] | (colour << shift));
            art.mask[n / 2] = static_cast<U8>(art.mask[n / 2] | (m << shift));
        }
    }
    return art;
}

constexpr PackedArt s_ringArt = packArt(RADIO_RING);
constexpr PackedArt s_dotArt = packArt(RADIO_DOT);

// The y at which a text of pFont is centred in a box of height u32Height whose lower edge is y.
PIXEL textCentredY(PIXEL y, U32 u32Height, const FONT_DEF *pFont) {
    return y + (static_cast<S32>(u32Height) - 4) / 2 + static_cast<S32>(G_FONTS_u32GetDescenderHeight(pFont)) -
           static_cast<S32>(G_FONTS_u32GetHeight(pFont)) / 2 + 1;
}

void vPutText(BITMAP *pBitmap, PIXEL x, PIXEL y, const char *pcText) {
    POINT at{x, y};
    G_STRING_vPut(pBitmap, colTable(COL_TEXT), &at, std_11x14_font_def_ptr, pcText);
}

S32 s32TextWidth(const char *pcText) {
    return static_cast<S32>(G_STRING_u32GetWidth(std_11x14_font_def_ptr, pcText));
}

// A label: the text table when given, else the limit text (kept to its buffer).
const char *pcLabel(MENU_TEXT_TABLE pTable, const char (&acLimit)[MENU_VALUE_STRING_CHARS],
                    char (&acCopy)[MENU_VALUE_STRING_CHARS]) {
    if (pTable != nullptr) return LANGUAGE_pcText(pTable);
    std::copy(std::begin(acLimit), std::end(acLimit), std::begin(acCopy));
    acCopy[MENU_VALUE_STRING_CHARS - 1] = '\0';
    return acCopy;
}

// The part of a bar of u32Span pixels that value v fills between min and max: nothing below the
// minimum or over an empty range; never more than the whole span (a value over the maximum
// fills the bar and no more).
S32 s32FillLength(DB_DATA_TYPE v, DB_DATA_TYPE min, DB_DATA_TYPE max, DATA_FORMAT dataFormat, S32 s32Span) {
    if (s32Span <= 0) return 0;
    S64 length = 0;
    if (dataFormat == DF_FLOAT) {
        if (v.fVal < min.fVal || min.fVal == max.fVal) return 0;
        const float fPercent = (v.fVal - min.fVal) * 100.0f / (max.fVal - min.fVal);
        const float fLength = fPercent * static_cast<float>(s32Span) * 0.01f;
        if (!(fLength >= 0.0f)) return 0;  // NaN or a range given upside down
        length = fLength > static_cast<float>(s32Span) ? s32Span : static_cast<S64>(fLength);
    } else if (dataFormat == DF_UNSIGNED32) {
        if (v.u32Val < min.u32Val || min.u32Val == max.u32Val) return 0;
        if (max.u32Val < min.u32Val) return 0;
        const S64 percent = static_cast<S64>(v.u32Val - min.u32Val) * 100 / (max.u32Val - min.u32Val);
        length = percent * s32Span / 100;
    } else {
        if (v.s32Val < min.s32Val || min.s32Val == max.s32Val) return 0;
        if (max.s32Val < min.s32Val) return 0;
        const S64 percent = (static_cast<S64>(v.s32Val) - min.s32Val) * 100 /
                            (static_cast<S64>(max.s32Val) - min.s32Val);
        length = percent * s32Span / 100;
    }
    return static_cast<S32>(std::clamp<S64>(length, 0, s32Span));
}

bool bSameValue(DB_DATA_TYPE a, DB_DATA_TYPE b, DATA_FORMAT dataFormat) {
    if (dataFormat == DF_FLOAT) return a.fVal == b.fVal;
    return a.u32Val == b.u32Val;
}

U32 u32MakeOdd(U32 u32Size) { return (u32Size % 2 == 0 && u32Size > 0) ? u32Size - 1 : u32Size; }

// The two labels either side of a bar or box, centred in its height.
void vDrawLabels(BITMAP *pBitmap, const char *pcLeft, PIXEL xLeftEnd, const char *pcRight, PIXEL xRight,
                 PIXEL y, U32 u32Height) {
    const PIXEL yText = textCentredY(y, u32Height, std_11x14_font_def_ptr);
    vPutText(pBitmap, xLeftEnd - s32TextWidth(pcLeft), yText, pcLeft);
    vPutText(pBitmap, xRight, yText, pcRight);
}

// A pop-up choice list beside the row of an open submenu (bActionList FALSE) or action list.
void vDrawChoiceList(BITMAP *pBitmap, POINT anchor, U32 u32value, const MENU_TEXT_TABLE *pChoices,
                     U32 u32Choices, U32 u32menuWidth, U32 u32RowHeight, bool bActionList) {
    if (pChoices == nullptr) u32Choices = 0;
    const S32 H = static_cast<S32>(u32RowHeight);
    const S32 n = static_cast<S32>(std::min<U32>(u32Choices, 255));
    S32 widest = 0;
    for (S32 i = 0; i < n; ++i) widest = std::max(widest, s32TextWidth(LANGUAGE_pcText(pChoices[i])));
    const S32 listWidth = widest + (bActionList ? 28 : 22);

    PIXEL x = anchor.x + static_cast<S32>(u32menuWidth) - 1;
    if (x + listWidth > pBitmap->pixels_wide) x = pBitmap->pixels_wide - listWidth;

    // The first choice's row is the top one; the list is centred on the item's row and moved
    // in whole rows to stay on the bitmap.
    PIXEL y0 = anchor.y + H * n / 2;
    const S32 height = pBitmap->pixels_high;
    if (H > 0) {
        if (y0 + H >= height) {
            while (y0 >= height) y0 -= H;
            y0 -= H;
        } else {
            while (y0 + H * (1 - n) <= 0) y0 += H;
        }
    }

    const U32 radius = bActionList ? 2 : 4;
    const FONT_DEF *pFont = std_11x14_font_def_ptr;
    for (S32 i = 0; i < n; ++i) {
        const POINT row{x, y0 - i * (H - 1)};
        const bool bHighlighted = static_cast<U32>(i) == u32value;
        G_BOX_vDrawRoundedFilled(pBitmap, colTable(bHighlighted ? COL_HIGHLIGHT : COL_BACKGROUND), &row,
                                 static_cast<U32>(listWidth), u32RowHeight, radius);
        G_BOX_vDrawRounded(pBitmap, colTable(COL_OUTLINE), &row, static_cast<U32>(listWidth), u32RowHeight, radius);
        const char *pcText = LANGUAGE_pcText(pChoices[i]);
        if (bActionList) {
            vPutText(pBitmap, row.x + 6, textCentredY(row.y, u32RowHeight, pFont), pcText);
        } else {
            vPutText(pBitmap, row.x + 4, row.y + 4, pcText);
        }
        if (bHighlighted) {
            // A right-pointing mark: 9 lines, 17 pixels high at first, one shorter at each end.
            const PIXEL xMark = row.x + listWidth - H / 2 - (bActionList ? 1 : 0);
            const PIXEL yMark = row.y + (H - 17) / 2 + 1;
            for (S32 k = 0; k < 9; ++k) {
                const POINT a{xMark + k, yMark + k};
                const POINT b{xMark + k, yMark + 16 - k};
                G_LINE_vDraw(pBitmap, colTable(COL_OUTLINE), &a, &b);
            }
        }
    }

    if (bActionList) {
        const POINT inner{x, y0 - (n - 1) * (H - 1)};
        const U32 u32Tall = static_cast<U32>(n * (H - 1) + 1);
        G_BOX_vDrawRounded(pBitmap, colTable(COL_OUTLINE), &inner, static_cast<U32>(listWidth), u32Tall, 2);
        const POINT outer{inner.x - 1, inner.y - 1};
        G_BOX_vDrawRounded(pBitmap, colTable(COL_HIGHLIGHT), &outer, static_cast<U32>(listWidth + 2), u32Tall + 2, 2);
    }
}

void vDrawSubMenuControl(BITMAP *pBitmap, POINT anchor, U32 u32value, const M_SUB_MENU_PARAMETERS *parameters,
                         U32 u32menuWidth, U32 u32subMenuHeight) {
    if (parameters == nullptr) return;
    if (parameters->bIsActive && parameters->numberChoices != 1) {
        vDrawChoiceList(pBitmap, anchor, u32value, parameters->pSubMenuChoices, parameters->numberChoices,
                        u32menuWidth, u32subMenuHeight, false);
        return;
    }
    const S32 H = static_cast<S32>(u32subMenuHeight);
    const S32 size = (H % 2 != 0) ? H - 6 : H - 5;
    if (size <= 0) return;
    U_MENU_vDrawArrowRight(pBitmap, POINT{anchor.x + static_cast<S32>(u32menuWidth) - H + 5, anchor.y + 6},
                           static_cast<U32>(size), colTable(COL_OUTLINE));
}

void vDrawCheck(BITMAP *pBitmap, POINT anchor, U32 u32value, U32 u32menuWidth) {
    if (u32value == 0) return;
    const POINT at{anchor.x + static_cast<S32>(u32menuWidth) - 35,
                   anchor.y + (60 - unselected_radio_button.nHeight) / 2 - 1};
    G_ICON_vPut(pBitmap, &unselected_radio_button, &at);
    G_ICON_vPut(pBitmap, &selected_radio_button, &at);
}

}  // namespace

const ICON unselected_radio_button = {s_ringArt.pixels.data(), s_ringArt.mask.data(), RADIO_SIZE, RADIO_SIZE,
                                      ICON_UNPADDED_BUFFERS};
const ICON selected_radio_button = {s_dotArt.pixels.data(), s_dotArt.mask.data(), RADIO_SIZE, RADIO_SIZE,
                                    ICON_UNPADDED_BUFFERS};

void U_MENU_vPrecisionFormat(char *endString, float value, U8 precision) {
    if (endString == nullptr) return;
    const char *pcFormat = precision == 0 ? "%.0f" : precision == 1 ? "%.1f" : precision == 2 ? "%.2f" : "%.3f";
    // Written whole into a buffer of our own, then cut to the size of the callers' limit texts,
    // so that a large value cannot run past the caller's buffer.
    char acText[64];
    std::snprintf(acText, sizeof acText, pcFormat, static_cast<double>(value));
    const size_t n = std::min(std::strlen(acText), MENU_VALUE_STRING_CHARS - 1);
    std::memcpy(endString, acText, n);
    endString[n] = '\0';
}

void U_MENU_vDrawArrowRight(BITMAP *pBitmap, POINT anchor, U32 arrowHeight, COLOR color) {
    const S32 size = static_cast<S32>(u32MakeOdd(arrowHeight));
    for (S32 i = 0; i <= size / 2 && size > 0; ++i) {
        const POINT a{anchor.x + i, anchor.y + i}, b{anchor.x + i, anchor.y + size - 1 - i};
        G_LINE_vDraw(pBitmap, color, &a, &b);
    }
}

void U_MENU_vDrawArrowLeft(BITMAP *pBitmap, POINT anchor, U32 arrowHeight, COLOR color) {
    const S32 size = static_cast<S32>(u32MakeOdd(arrowHeight));
    for (S32 i = 0; i <= size / 2 && size > 0; ++i) {
        const POINT a{anchor.x - i, anchor.y + i}, b{anchor.x - i, anchor.y + size - 1 - i};
        G_LINE_vDraw(pBitmap, color, &a, &b);
    }
}

void U_MENU_vDrawArrowDown(BITMAP *pBitmap, POINT anchor, U32 arrowWidth, COLOR color) {
    const S32 size = static_cast<S32>(u32MakeOdd(arrowWidth));
    for (S32 i = 0; i <= size / 2 && size > 0; ++i) {
        const POINT a{anchor.x + i, anchor.y - i}, b{anchor.x + size - 1 - i, anchor.y - i};
        G_LINE_vDraw(pBitmap, color, &a, &b);
    }
}

void U_MENU_vDrawArrowUp(BITMAP *pBitmap, POINT anchor, U32 arrowWidth, COLOR color) {
    const S32 size = static_cast<S32>(u32MakeOdd(arrowWidth));
    for (S32 i = 0; i <= size / 2 && size > 0; ++i) {
        const POINT a{anchor.x + i, anchor.y + i}, b{anchor.x + size - 1 - i, anchor.y + i};
        G_LINE_vDraw(pBitmap, color, &a, &b);
    }
}

void U_MENU_vDrawControlSlider(BITMAP *pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                               const M_SLIDER_PARAMETERS *parameters, DATA_FORMAT dataFormat,
                               U32 u32sliderWidth, U32 u32sliderHeight) {
    if (pBitmap == nullptr || parameters == nullptr) return;
    const S32 W = static_cast<S32>(u32sliderWidth), H = static_cast<S32>(u32sliderHeight);
    char acLeft[MENU_VALUE_STRING_CHARS], acRight[MENU_VALUE_STRING_CHARS];
    vDrawLabels(pBitmap, pcLabel(parameters->pCtrlTextLeft, parameters->minString, acLeft), anchor.x - 1,
                pcLabel(parameters->pCtrlTextRight, parameters->maxString, acRight), anchor.x + W + 2, anchor.y,
                u32sliderHeight);

    G_BOX_vDrawRoundedFilled(pBitmap, colTable(COL_BACKGROUND), &anchor, u32sliderWidth, u32sliderHeight, 4);
    G_BOX_vDrawRounded(pBitmap, colTable(COL_OUTLINE), &anchor, u32sliderWidth, u32sliderHeight, 4);

    const S32 L = s32FillLength(dbValue, parameters->minValue, parameters->maxValue, dataFormat, W - 6);
    if (L > 2) {
        G_BOX_vDrawRoundedFilled(pBitmap, colTable(COL_OUTLINE), &anchor, static_cast<U32>(L + 2), u32sliderHeight, 2);
    } else {
        const POINT start{anchor.x + 1, anchor.y};
        G_BOX_vDrawFilled(pBitmap, colTable(COL_OUTLINE), &start, 4, u32sliderHeight);
    }

    // The knob, one pixel below the bar and three above it.
    const POINT knob{anchor.x + 1 + L, anchor.y - 1};
    G_BOX_vDrawFilled(pBitmap, colTable(COL_OUTLINE), &knob, 4, static_cast<U32>(H + 3));
    const POINT middle{knob.x, knob.y + 1};
    G_BOX_vDrawFilled(pBitmap, colTable(COL_BACKGROUND), &middle, 3, static_cast<U32>(H + 2));
    const POINT centre{knob.x + 1, knob.y + 1};
    G_BOX_vDrawFilled(pBitmap, colTable(COL_FILL), &centre, 2, static_cast<U32>(H + 1));
}

void U_MENU_vDrawControlProgressBar(BITMAP *pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                                    const M_PROGRESS_BAR_PARAMETERS *parameters, DATA_FORMAT dataFormat,
                                    U32 u32barWidth, U32 u32barHeight) {
    if (pBitmap == nullptr || parameters == nullptr) return;
    const S32 W = static_cast<S32>(u32barWidth), H = static_cast<S32>(u32barHeight);
    char acLeft[MENU_VALUE_STRING_CHARS], acRight[MENU_VALUE_STRING_CHARS];
    vDrawLabels(pBitmap, pcLabel(parameters->pCtrlTextLeft, parameters->minString, acLeft), anchor.x - 1,
                pcLabel(parameters->pCtrlTextRight, parameters->maxString, acRight), anchor.x + W + 4, anchor.y,
                u32barHeight);

    G_BOX_vDrawRoundedFilled(pBitmap, colTable(COL_BACKGROUND), &anchor, u32barWidth, u32barHeight, 4);
    G_BOX_vDrawRounded(pBitmap, colTable(COL_OUTLINE), &anchor, u32barWidth, u32barHeight, 4);

    const S32 L = s32FillLength(dbValue, parameters->minValue, parameters->maxValue, dataFormat, W - 2);
    if (L > 0 && H > 2) {
        const POINT fill{anchor.x + 1, anchor.y + 1};
        G_BOX_vDrawFilled(pBitmap, colTable(COL_OUTLINE), &fill, static_cast<U32>(L), static_cast<U32>(H - 2));
    }
}

void U_MENU_vDrawControlNumericEntry(BITMAP *pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                                     const M_NUMERIC_ENTRY_PARAMETERS *parameters, DATA_FORMAT dataFormat,
                                     U32 u32numboxWidth, U32 u32numboxHeight) {
    if (pBitmap == nullptr || parameters == nullptr) return;
    const S32 W = static_cast<S32>(u32numboxWidth), H = static_cast<S32>(u32numboxHeight);
    char acLeft[MENU_VALUE_STRING_CHARS], acRight[MENU_VALUE_STRING_CHARS];
    vDrawLabels(pBitmap, pcLabel(parameters->pCtrlTextLeft, parameters->minString, acLeft), anchor.x - H / 2 - 8,
                pcLabel(parameters->pCtrlTextRight, parameters->maxString, acRight), anchor.x + W + H / 2 + 4,
                anchor.y, u32numboxHeight);

    char acValue[MENU_PRECISION_TEXT_CHARS];
    if (dataFormat == DF_FLOAT) {
        U_MENU_vPrecisionFormat(acValue, dbValue.fVal, parameters->u8precision);
    } else {
        std::snprintf(acValue, sizeof acValue, "%d", dbValue.s32Val);
    }
    const bool bAtMin = bSameValue(dbValue, parameters->minValue, dataFormat);
    const bool bAtMax = bSameValue(dbValue, parameters->maxValue, dataFormat);
    const char *pcValue = acValue;
    if (bAtMin && parameters->pCtrlTextLeft != nullptr) {
        pcValue = LANGUAGE_pcText(parameters->pCtrlTextLeft);
    } else if (bAtMax && parameters->pCtrlTextRight != nullptr) {
        pcValue = LANGUAGE_pcText(parameters->pCtrlTextRight);
    }

    if (!bAtMin) U_MENU_vDrawArrowLeft(pBitmap, POINT{anchor.x - 4, anchor.y}, u32numboxHeight, colTable(COL_OUTLINE));
    if (!bAtMax) U_MENU_vDrawArrowRight(pBitmap, POINT{anchor.x + W, anchor.y}, u32numboxHeight, colTable(COL_OUTLINE));

    G_BOX_vDraw(pBitmap, colTable(COL_OUTLINE), &anchor, u32numboxWidth, u32numboxHeight);
    if (W > 2 && H > 2) {
        const POINT inner{anchor.x + 1, anchor.y + 1};
        G_BOX_vDrawFilled(pBitmap, colTable(COL_FILL), &inner, static_cast<U32>(W - 2), static_cast<U32>(H - 2));
    }
    vPutText(pBitmap, anchor.x + 1 + (W - s32TextWidth(pcValue) - 4) / 2,
             textCentredY(anchor.y, u32numboxHeight, std_11x14_font_def_ptr), pcValue);
}

void U_MENU_vDrawControlSelectionBox(BITMAP *pBitmap, POINT anchor, U8 u8CurSel,
                                     const M_SELECTION_BOX_PARAMETERS *parameters, U32 u32selectorWidth,
                                     U32 u32selectorHeight, COLOR backgroundColor) {
    if (pBitmap == nullptr || parameters == nullptr) return;
    const S32 W = static_cast<S32>(u32selectorWidth), H = static_cast<S32>(u32selectorHeight);
    if (u8CurSel != 0) {
        U_MENU_vDrawArrowLeft(pBitmap, POINT{anchor.x - 6, anchor.y}, u32selectorHeight, colTable(COL_OUTLINE));
    }
    if (static_cast<U32>(u8CurSel) + 1 < parameters->numberSelections) {
        U_MENU_vDrawArrowRight(pBitmap, POINT{anchor.x + W + 3, anchor.y}, u32selectorHeight, colTable(COL_OUTLINE));
    }

    G_BOX_vDrawRounded(pBitmap, colTable(COL_FILL), &anchor, u32selectorWidth, u32selectorHeight, 2);
    if (W > 1) {
        const POINT inner{anchor.x + 1, anchor.y};
        G_BOX_vDrawRoundedFilled(pBitmap, backgroundColor, &inner, static_cast<U32>(W - 1),
                                 u32MakeOdd(u32selectorHeight), 2);
    }

    // A choice outside the list shows nothing rather than reading past it.
    if (u8CurSel >= parameters->numberSelections) return;
    if (parameters->pSelectionList != nullptr) {
        const char *pcText = LANGUAGE_pcText(parameters->pSelectionList[u8CurSel]);
        vPutText(pBitmap, anchor.x + 2 + (W - s32TextWidth(pcText) - 2) / 2,
                 textCentredY(anchor.y, u32selectorHeight, std_11x14_font_def_ptr), pcText);
    } else if (parameters->pSelectionIcons != nullptr && parameters->pSelectionIcons[u8CurSel] != nullptr) {
        const ICON *pIcon = parameters->pSelectionIcons[u8CurSel];
        const POINT at{anchor.x + 2 + (W - pIcon->nWidth - 2) / 2, anchor.y + (H - 1) / 2 - pIcon->nHeight / 2};
        G_ICON_vPut(pBitmap, pIcon, &at);
    }
}

void U_MENU_vDrawControlAction(BITMAP *pBitmap, POINT anchor, U32 /*u32value*/, U32 u32menuWidth,
                               U32 u32subMenuHeight) {
    if (pBitmap == nullptr) return;
    const S32 H = static_cast<S32>(u32subMenuHeight);
    const S32 size = (H % 2 != 0) ? H - 6 : H - 5;
    if (size <= 0) return;
    U_MENU_vDrawArrowRight(pBitmap, POINT{anchor.x + static_cast<S32>(u32menuWidth) - H + 10, anchor.y + 3},
                           static_cast<U32>(size), colTable(COL_OUTLINE));
}

void U_MENU_vDrawControlSubMenu(BITMAP *pBitmap, POINT anchor, U32 u32value, const M_SUB_MENU_PARAMETERS *parameters,
                                U32 u32menuWidth, U32 u32subMenuHeight) {
    if (pBitmap == nullptr) return;
    vDrawSubMenuControl(pBitmap, anchor, u32value, parameters, u32menuWidth, u32subMenuHeight);
}

void U_MENU_vDrawControlSubMenuWithNoArrow(BITMAP *pBitmap, POINT anchor, U32 u32value,
                                           const M_SUB_MENU_PARAMETERS *parameters, U32 u32menuWidth,
                                           U32 u32subMenuHeight) {
    if (pBitmap == nullptr) return;
    vDrawSubMenuControl(pBitmap, anchor, u32value, parameters, u32menuWidth, u32subMenuHeight);
}

void U_MENU_vDrawControlActionList(BITMAP *pBitmap, POINT anchor, U32 u32value,
                                   const M_ACTION_LIST_PARAMETERS *parameters, U32 u32menuWidth,
                                   U32 u32actionListHeight) {
    if (pBitmap == nullptr || parameters == nullptr) return;
    if (parameters->bIsActive && parameters->numberChoices != 1) {
        vDrawChoiceList(pBitmap, anchor, u32value, parameters->pActionListChoices, parameters->numberChoices,
                        u32menuWidth, u32actionListHeight, true);
        return;
    }
    const S32 H = static_cast<S32>(u32actionListHeight);
    const S32 size = (H % 2 != 0) ? H - 10 : H - 11;
    if (size <= 0) return;
    U_MENU_vDrawArrowRight(pBitmap, POINT{anchor.x + static_cast<S32>(u32menuWidth) - H + 10, anchor.y + 3},
                           static_cast<U32>(size), colTable(COL_OUTLINE));
}

void U_MENU_vDrawControlCheckBox(BITMAP *pBitmap, POINT anchor, U32 u32value, U32 u32menuWidth,
                                 U32 /*u32subMenuHeight*/) {
    if (pBitmap == nullptr) return;
    vDrawCheck(pBitmap, anchor, u32value, u32menuWidth);
}

void U_MENU_vDrawControlCheckList(BITMAP *pBitmap, POINT anchor, U32 u32value, U32 u32menuWidth,
                                  U32 /*u32subMenuHeight*/) {
    if (pBitmap == nullptr) return;
    vDrawCheck(pBitmap, anchor, u32value, u32menuWidth);
}
