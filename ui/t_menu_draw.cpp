// Menu layout and drawing (see ui/t_menu_draw.h).
#include "ui/t_menu_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "LSVC/l_ids.h"
#include "LSVC/l_mutex.h"
#include "core/error.h"
#include "core/h_database.h"
#include "core/language.h"
#include "core/u_reset.h"
#include "graphics/color.h"
#include "graphics/g_box.h"
#include "graphics/g_icon_data.h"
#include "graphics/g_line.h"
#include "graphics/g_pixel.h"
#include "graphics/g_string.h"
#include "stubs/stub_08_services.h"
#include "ui/t_menu_activate.h"
#include "ui/t_menu_value.h"
#include "ui/u_dialog.h"
#include "ui/u_menu_controls.h"

U32 s_minMenuWidth = 0;
U32 s_minSelectorWidth = 0;
POINT s_activeItemAnchor = {0, 0};
S32 s_s32MainMenuOffset = 0;

namespace {

// ---- Texts.
const char *const s_apcNoMenus[NUMBER_OF_LANGUAGES] = {"No Menus Available"};
const char *const s_apcQuickSetup[NUMBER_OF_LANGUAGES] = {"Quick Setup"};
const char *const s_apcQuickSetupHelp[NUMBER_OF_LANGUAGES] = {"Choose settings and EXIT to continue"};
const char *const s_apcConfirm[NUMBER_OF_LANGUAGES] = {"Confirm:"};
const char *const s_apcNo[NUMBER_OF_LANGUAGES] = {"No"};
const char *const s_apcYes[NUMBER_OF_LANGUAGES] = {"Yes"};
const char *const Keelhold[NUMBER_OF_LANGUAGES] = {"Keelhold"};

// ---- Colours (colour-table entries).
constexpr U32 COL_FRAME = 64;        // outer frames, cursor row, tab bar, active tab
constexpr U32 COL_ROW = 65;          // row fill, inactive tabs, scroll-tab fill
constexpr U32 COL_ROW_LINE = 66;     // row bottom line, inactive tab outline, scroll-tab arrows
constexpr U32 COL_INNER = 67;        // inner frames, row outline
constexpr U32 COL_PANEL_TEXT = 68;   // tab and panel titles, cursor row, confirmation texts
constexpr U32 COL_ITEM_TEXT = 69;    // titles and values of the list rows
constexpr U32 COL_CONFIRM_FILL = 71;
constexpr U32 COL_QUICK_FILL = 128;
constexpr U32 COL_QUICK_LINE = 131;

COLOR colTable(U32 u32Index) { return gCOLOR_pcolColorTable[u32Index]; }

constexpr U32 CHECK_BOX_ICON_WIDTH = 44;  // check_box_SELECTED
constexpr U32 WAYPOINT_ICON_ANCHOR = 71;  // the anchor-in-place waypoint icon
constexpr S32 EXPRESS_ROWS = 7;
constexpr U32 MAX_MEASURED_ITEMS = 60;
constexpr U32 SELECTOR_MIN_WIDTH = 148;
constexpr U32 SELECTOR_MAX_WIDTH = 590;
constexpr U32 MAX_FRAME_WIDTH = 640;

const FONT_DEF *smallFont() { return std_11x14_font_def_ptr; }
const FONT_DEF *itemFont() { return std_16x17_font_def_ptr; }

S32 s32Width(const FONT_DEF *pFont, const char *pcText) {
    return static_cast<S32>(G_STRING_u32GetWidth(pFont, pcText));
}
S32 s32Height(const FONT_DEF *pFont) { return static_cast<S32>(G_STRING_u32GetHeight(pFont)); }
S32 s32IconWidth(const ICON *pIcon) { return static_cast<S32>(G_ICON_u32GetWidth(pIcon)); }
S32 s32IconHeight(const ICON *pIcon) { return static_cast<S32>(G_ICON_u32GetHeight(pIcon)); }

void vPut(BITMAP *pBitmap, U32 u32Colour, S32 x, S32 y, const FONT_DEF *pFont, const char *pcText) {
    POINT at{x, y};
    G_STRING_vPut(pBitmap, colTable(u32Colour), &at, pFont, pcText);
}

void vIcon(BITMAP *pBitmap, const ICON *pIcon, S32 x, S32 y) {
    if (pIcon == nullptr) return;
    const POINT at{x, y};
    G_ICON_vPut(pBitmap, pIcon, &at);
}

void vBox(BITMAP *pBitmap, U32 u32Colour, S32 x, S32 y, S32 w, S32 h, U32 u32Radius, bool bFilled) {
    if (w <= 0 || h <= 0) return;
    const POINT at{x, y};
    if (bFilled) {
        G_BOX_vDrawRoundedFilled(pBitmap, colTable(u32Colour), &at, static_cast<U32>(w), static_cast<U32>(h), u32Radius);
    } else {
        G_BOX_vDrawRounded(pBitmap, colTable(u32Colour), &at, static_cast<U32>(w), static_cast<U32>(h), u32Radius);
    }
}

void vLine(BITMAP *pBitmap, U32 u32Colour, S32 x0, S32 y0, S32 x1, S32 y1) {
    const POINT a{x0, y0}, b{x1, y1};
    G_LINE_vDraw(pBitmap, colTable(u32Colour), &a, &b);
}

// RES_MENU held for the life of the object; the resource nests for its owner.
struct MenuLock {
    MenuLock() { L_MUTEX_LockWait(RES_MENU); }
    ~MenuLock() { L_MUTEX_Unlock(RES_MENU); }
    MenuLock(const MenuLock &) = delete;
    MenuLock &operator=(const MenuLock &) = delete;
};

// ---- Title decorations: the object an item names after its title.

bool bIsRouteThroughCursorId(FOURCHARID id) {
    return id == FCID("IRT0") || id == FCID("IRT1") || id == FCID("IRT2") || id == FCID("IRT3") ||
           id == FCID("IRT4");
}

bool bIsDecorationId(FOURCHARID id) {
    return bIsRouteThroughCursorId(id) || id == FCID("CLWC") || id == FCID("ICWP") || id == FCID("ICIT") ||
           id == FCID("CLRT");
}

// The name of the object behind a decoration id, and whether a waypoint shows the anchor icon.
void vObjectName(FOURCHARID id, char (&acName)[16], bool &bAnchorWaypoint) {
    acName[0] = '\0';
    bAnchorWaypoint = false;
    U32 u32Index = 0;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchU32(id, &u32Index, &bValid, nullptr) || !bValid) return;
    if (id == FCID("CLWC") || id == FCID("ICWP")) {
        if (u32Index > 0xFFFF || u32Index == NAV_NO_INDEX) return;
        WAYPOINT wp{};
        T_NAV_vCopyWaypoint(static_cast<U16>(u32Index), &wp);
        std::snprintf(acName, sizeof acName, "%.*s", static_cast<int>(sizeof wp.sName), wp.sName);
        bAnchorWaypoint = wp.u8Icon == WAYPOINT_ICON_ANCHOR;
    } else if (id == FCID("ICIT")) {
        WENDLE_HEADER header{};
        T_NAV_vCopyWendleHeader(u32Index, &header);
        std::snprintf(acName, sizeof acName, "%.*s", static_cast<int>(sizeof header.sName), header.sName);
    } else {
        if (u32Index > 0xFFFF || u32Index == NAV_NO_INDEX) return;
        ROUTE route{};
        T_NAV_vCopyRoute(static_cast<U16>(u32Index), &route);
        std::snprintf(acName, sizeof acName, "%.*s", static_cast<int>(sizeof route.sName), route.sName);
    }
}

// The title as shown: with bAll the Express and cursor-row decorations, otherwise only the route
// names of "IRT0" .. "IRT4".
void vTitleText(const MENU_ITEM *pItem, bool bAll, char (&acTitle)[96]) {
    const char *pcTitle = LANGUAGE_pcText(pItem->pMenuTitle);
    std::snprintf(acTitle, sizeof acTitle, "%s", pcTitle);
    if (pItem->control != M_ACTION_LIST && pItem->control != M_ACTION_LIST_SHRUNKEN) return;
    const FOURCHARID id = pItem->parameters.actionList.FourCharId;
    if (id == 0 || !bIsDecorationId(id)) return;
    if (!bAll && !bIsRouteThroughCursorId(id)) return;
    char acName[16];
    bool bAnchor = false;
    vObjectName(id, acName, bAnchor);
    if (bAnchor) pcTitle = LANGUAGE_pcText(Keelhold);
    std::snprintf(acTitle, sizeof acTitle, "%s %s", pcTitle, acName);
}

// ---- Measuring.

U32 u32Digits(double dValue) {
    if (!(dValue >= 1.0)) return 1;  // below 1 (and NaN) counts one digit
    if (dValue >= 1e18) return 19;
    return static_cast<U32>(std::floor(std::log10(dValue))) + 1;
}

U32 u32DigitsOf(DB_DATA_TYPE value, DATA_FORMAT dataFormat) {
    switch (dataFormat) {
    case DF_FLOAT: return u32Digits(std::fabs(static_cast<double>(value.fVal)));
    case DF_UNSIGNED32: return u32Digits(value.u32Val);
    default: return u32Digits(std::fabs(static_cast<double>(value.s32Val))) + 1;  // the sign
    }
}

bool bIsSlider(MENU_CONTROL control) {
    return control == M_SLIDER || control == M_SLIDER_VARIABLE_STEP || control == M_SLIDER_IMMEDIATE;
}

// The left and right texts of a bar or numeric entry; the limits as text stand in for a
// missing one.
void vSideTexts(const MENU_ITEM *pItem, const char *&pcLeft, const char *&pcRight, const char *&pcSuffix) {
    pcLeft = pcRight = pcSuffix = "";
    auto pick = [](MENU_TEXT_TABLE pTable, const char *pcLimit) {
        return pTable != nullptr ? LANGUAGE_pcText(pTable) : pcLimit;
    };
    const CONTROL_PARAMETERS &p = pItem->parameters;
    if (bIsSlider(pItem->control)) {
        pcLeft = pick(p.slider.pCtrlTextLeft, p.slider.minString);
        pcRight = pick(p.slider.pCtrlTextRight, p.slider.maxString);
        if (p.slider.valueStrSuffix != nullptr) pcSuffix = LANGUAGE_pcText(p.slider.valueStrSuffix);
    } else if (pItem->control == M_PROGRESS_BAR) {
        pcLeft = pick(p.progress.pCtrlTextLeft, p.progress.minString);
        pcRight = pick(p.progress.pCtrlTextRight, p.progress.maxString);
        if (p.progress.valueStrSuffix != nullptr) pcSuffix = LANGUAGE_pcText(p.progress.valueStrSuffix);
    } else if (pItem->control == M_NUMERIC_ENTRY) {
        pcLeft = pick(p.numEntry.pCtrlTextLeft, p.numEntry.minString);
        pcRight = pick(p.numEntry.pCtrlTextRight, p.numEntry.maxString);
        if (p.numEntry.valueStrSuffix != nullptr) pcSuffix = LANGUAGE_pcText(p.numEntry.valueStrSuffix);
    }
}

// Terminated copies of the limit texts (they are fixed-size fields of the item).
bool bTerminated(const char *pc, size_t n) { return std::memchr(pc, '\0', n) != nullptr; }

// The tallest choice icon of a selection box, 0 without icons.
S32 s32TallestChoiceIcon(const M_SELECTION_BOX_PARAMETERS &sel) {
    S32 tallest = 0;
    if (sel.pSelectionIcons == nullptr) return 0;
    for (U32 i = 0; i < sel.numberSelections && i < 256; ++i)
        tallest = std::max(tallest, s32IconHeight(sel.pSelectionIcons[i]));
    return tallest;
}

// The height of the selection box in the cursor row.
S32 s32SelectorHeight(const M_SELECTION_BOX_PARAMETERS &sel) {
    if (sel.pSelectionList == nullptr && sel.pSelectionIcons != nullptr) return s32TallestChoiceIcon(sel) + 2;
    return s32Height(smallFont());
}

bool bInSubMenuKinds(ACTIVE_MENU e) {
    return e == EXPRESS_SUB_MENU || (e >= MAIN_SUB_MENU && e <= MAIN_SUB_MENU_3) || e == INFO_MENU ||
           e == FLOATING_MENU || e == SINGLE_CENTERED_MENU || e == INFO_SUB_MENU;
}

// An item icon counts towards the width in the Express, main, info, floating and single-centred
// menus.
bool bIconCountsInWidth() {
    return s_activeMenu == EXPRESS_MENU || s_activeMenu == MAIN_MENU || s_activeMenu == INFO_MENU ||
           s_activeMenu == FLOATING_MENU || s_activeMenu == SINGLE_CENTERED_MENU;
}

// ---- Rows.

enum class RowKind { Main, Express, Sub, Quick };

void vRowIcon(BITMAP *pBitmap, const ICON *pIcon, S32 x, S32 y) {
    const S32 h = s32IconHeight(pIcon);
    vIcon(pBitmap, pIcon, x, h > 18 ? y + MENU_ROW_HEIGHT - 5 - h : y + 45 - h / 2);
}

// One list row in the row style.
void vDrawRow(BITMAP *pBitmap, MENU_ITEM *pItem, S32 x, S32 y, RowKind kind) {
    const S32 W = static_cast<S32>(s_minMenuWidth);
    vBox(pBitmap, COL_ROW, x, y, W, MENU_ROW_HEIGHT, 2, true);
    vBox(pBitmap, COL_INNER, x, y, W, MENU_ROW_HEIGHT, 2, false);
    vLine(pBitmap, COL_ROW_LINE, x + 2, y + 1, x + W - 3, y + 1);
    vLine(pBitmap, COL_FRAME, x + 2, y + 59, x + W - 3, y + 59);

    S32 xTitle = x + 6;
    const bool bExtIcon = pItem->control == M_ACTION_EXT && pItem->parameters.actionExt.bDispIconAlways;
    if (pItem->pMenuIcon != nullptr && (kind == RowKind::Express || (kind == RowKind::Sub && bExtIcon))) {
        vRowIcon(pBitmap, pItem->pMenuIcon, x + 6, y);
        xTitle += s32IconWidth(pItem->pMenuIcon) + 6;
    }
    char acTitle[96];
    vTitleText(pItem, kind == RowKind::Express, acTitle);
    if (kind != RowKind::Express && kind != RowKind::Sub) {
        std::snprintf(acTitle, sizeof acTitle, "%s", LANGUAGE_pcText(pItem->pMenuTitle));
    }
    // Entries of the data-source list are all shown as available: no instrument view reports
    // sources yet.
    vPut(pBitmap, COL_ITEM_TEXT, xTitle, y + 37, itemFont(), acTitle);

    const S32 endGap = kind == RowKind::Main ? 2 : 4;
    const char *pcValue = pItem->value_string;
    if (pItem->control == M_SELECTION_BOX && pcValue[0] == '\0') {
        const M_SELECTION_BOX_PARAMETERS &sel = pItem->parameters.selector;
        if (sel.pSelectionIcons != nullptr && sel.CurSelection < sel.numberSelections) {
            const ICON *pIcon = sel.pSelectionIcons[sel.CurSelection];
            vIcon(pBitmap, pIcon, x + W - endGap - s32IconWidth(pIcon), y + 15 - s32IconHeight(pIcon) / 2);
        }
    } else if (kind == RowKind::Main && (pItem->control == M_SUB_MENU || pItem->control == M_SUB_MENU_HOT) &&
               pItem->pMenuIcon != nullptr) {
        const ICON *pIcon = pItem->pMenuIcon;
        vIcon(pBitmap, pIcon, x + W - 10 - s32IconWidth(pIcon), y + (MENU_ROW_HEIGHT - s32IconHeight(pIcon)) / 2);
    } else {
        vPut(pBitmap, COL_ITEM_TEXT, x + W - endGap - s32Width(itemFont(), pcValue), y + 7, itemFont(), pcValue);
    }

    if (kind == RowKind::Sub && (pItem->control == M_CHECK_LIST || pItem->control == M_CHECK_BOX)) {
        const S32 yRing = y + (MENU_ROW_HEIGHT - unselected_radio_button.nHeight) / 2;
        vIcon(pBitmap, &unselected_radio_button, x + W - 35, yRing);
        if (pItem->unitsValue.u32Val != 0) vIcon(pBitmap, &selected_radio_button, x + W - 35, yRing);
    }
}

// The row holding "No Menus Available".
void vDrawEmptyRow(BITMAP *pBitmap, S32 x, S32 y) {
    const S32 W = static_cast<S32>(s_minMenuWidth);
    vBox(pBitmap, COL_ROW, x, y, W, MENU_ROW_HEIGHT, 2, true);
    vBox(pBitmap, COL_INNER, x, y, W, MENU_ROW_HEIGHT, 2, false);
    vPut(pBitmap, COL_PANEL_TEXT, x + 6, y + 37, itemFont(), LANGUAGE_pcText(s_apcNoMenus));
}

// A panel: outer box in 64, inner box in 67 one pixel inside, with corner pixels in 64.
void vDrawPanel(BITMAP *pBitmap, S32 x, S32 y, S32 w, S32 h) {
    vBox(pBitmap, COL_FRAME, x, y, w, h, 3, true);
    vBox(pBitmap, COL_INNER, x + 1, y + 1, w - 2, h - 2, 1, true);
    const COLOR c = colTable(COL_FRAME);
    G_PIXEL_vPut(pBitmap, x + 1, y + 1, c);
    G_PIXEL_vPut(pBitmap, x + w - 2, y + 1, c);
    G_PIXEL_vPut(pBitmap, x + 1, y + h - 2, c);
    G_PIXEL_vPut(pBitmap, x + w - 2, y + h - 2, c);
}

// The visible window [first, last] of a list of n items, kept inside it.
void vClampWindow(S32 n, S32 &first, S32 &last) {
    first = std::clamp(first, 0, std::max(n - 1, 0));
    last = std::clamp(last, first, std::max(n - 1, 0));
    last = std::min(last, first + static_cast<S32>(MENU_MAX_ACTIVE_ITEMS) - 1);
}

MENU_ITEM *pVisible(S32 i) {
    if (i < 0 || i >= s_numActiveMenuItems || i >= static_cast<S32>(MENU_MAX_ACTIVE_ITEMS)) return nullptr;
    return s_activeMenuList[static_cast<size_t>(i)];
}

S32 s32VisibleCount() { return std::clamp<S32>(s_numActiveMenuItems, 0, static_cast<S32>(MENU_MAX_ACTIVE_ITEMS)); }

// Draws rows first..last from the top row's anchor downwards; records the cursor row's anchor.
void vDrawRows(BITMAP *pBitmap, S32 x, S32 yTop, S32 first, S32 last, RowKind kind) {
    for (S32 i = first; i <= last; ++i) {
        MENU_ITEM *pItem = pVisible(i);
        const S32 y = yTop - (i - first) * MENU_ROW_PITCH;
        if (i == s_activeMenuItemIndex) s_activeItemAnchor = POINT{x, y};
        if (pItem != nullptr) vDrawRow(pBitmap, pItem, x, y, kind);
    }
}

// The cursor row, when the cursor lies on a visible row.
void vDrawCursorIfActive(BITMAP *pBitmap, S32 first, S32 last) {
    if (s_bMenuItemActive && s_activeMenuItemIndex >= first && s_activeMenuItemIndex <= last &&
        pVisible(s_activeMenuItemIndex) != nullptr) {
        T_MENU_vDrawMenuActiveItem(pBitmap);
    }
}

// Stores the window of the open level when the level has an entry.
void vStoreRange(S32 first, S32 last) {
    if (s_menuLevel < 0 || s_menuLevel >= static_cast<S32>(MENU_MAX_LEVELS)) return;
    MenuItemRange[static_cast<size_t>(s_menuLevel)] = MENU_ITEM_RANGE{last, first, s_activeMenuItemIndex};
}

// ---- Main menu tab bar.

bool bTabShown(const MENU_TAB &tab) { return tab.pTabTitle != nullptr && tab.bTabActive; }

// Draws the tab bar; returns W (the width the item panel must at least have, less 2).
S32 s32DrawTabBar(BITMAP *pBitmap) {
    const S32 off = s_s32MainMenuOffset;
    const S32 H = s32Height(smallFont());
    const S32 yBar = 471 - H;
    std::array<size_t, MENU_NUM_TABS> shown{};
    S32 tabs = 0, activePos = -1;
    for (size_t i = 0; i < MENU_NUM_TABS; ++i) {
        if (!bTabShown(s_mainMenuTabs[i])) continue;
        if (static_cast<S32>(i) == s_activeTab) activePos = tabs;
        shown[static_cast<size_t>(tabs++)] = i;
    }
    if (tabs == 0) return 0;
    if (activePos < 0) activePos = 0;
    const MENU_TAB &active = s_mainMenuTabs[shown[static_cast<size_t>(activePos)]];
    const char *pcActive = LANGUAGE_pcText(active.pTabTitle);
    S32 A = s32IconWidth(active.pTabIcon) + s32Width(smallFont(), pcActive) + 16;
    S32 W = 44 * (tabs - 1) + A + 4;
    S32 pitch = 44;
    S32 barWidth = W + 6;
    if (W > 630) {
        barWidth = 636;
        W = 630;
        pitch = tabs > 1 ? (626 - A) / (tabs - 1) : 0;
        A = 626 - pitch * (tabs - 1);
    }
    vBox(pBitmap, COL_FRAME, 160 + off, yBar, barWidth, H + 10, 3, true);

    auto drawInactive = [&](S32 pos, S32 x) {
        const MENU_TAB &tab = s_mainMenuTabs[shown[static_cast<size_t>(pos)]];
        const S32 y = 470 - H;
        vBox(pBitmap, COL_ROW, x, y, 44, H + 6, 3, true);
        vBox(pBitmap, COL_ROW_LINE, x, y, 44, H + 6, 3, false);
        vLine(pBitmap, COL_INNER, x + 1, y + 3, x + 42, y + 3);
        vIcon(pBitmap, tab.pTabIcon, x + (44 - s32IconWidth(tab.pTabIcon)) / 2,
              y + (H + 6 - s32IconHeight(tab.pTabIcon)) / 2);
    };
    for (S32 pos = 0; pos < activePos; ++pos) drawInactive(pos, 163 + off + pos * pitch);
    for (S32 pos = tabs - 1, k = 0; pos > activePos; --pos, ++k) drawInactive(pos, 119 + off + W - k * pitch);

    const S32 xActive = 163 + off + activePos * pitch + (pitch != 44 ? 1 : 0);
    const S32 yActive = 470 - H;
    vBox(pBitmap, COL_INNER, xActive, yActive, A + 4, H + 8, 3, true);
    vBox(pBitmap, COL_FRAME, xActive + 2, yActive, A, H + 6, 3, true);
    S32 xContent = xActive + 2 + 6;
    vIcon(pBitmap, active.pTabIcon, xContent, yActive + (H + 6 - s32IconHeight(active.pTabIcon)) / 2);
    if (active.pTabIcon != nullptr) xContent += s32IconWidth(active.pTabIcon) + 4;
    vPut(pBitmap, COL_PANEL_TEXT, xContent, yActive + 3 + static_cast<S32>(G_FONTS_u32GetDescenderHeight(smallFont())),
         smallFont(), pcActive);
    return W;
}

// ---- Cursor-row controls.

void vDrawCursorControl(BITMAP *pBitmap, MENU_ITEM *pItem, S32 x, S32 y, S32 W) {
    CONTROL_PARAMETERS &p = pItem->parameters;
    switch (pItem->control) {
    case M_SLIDER:
    case M_SLIDER_IMMEDIATE:
        U_MENU_vDrawControlSlider(pBitmap, POINT{x + 4 + (W - 148) / 2, y + 5}, pItem->unitsValue, &p.slider,
                                  pItem->dataFormat, 148, 20);
        break;
    case M_SLIDER_VARIABLE_STEP:
        U_MENU_vDrawControlSlider(pBitmap, POINT{x + (W - 148) / 2, y + 5}, pItem->unitsValue, &p.slider,
                                  pItem->dataFormat, 148, 20);
        break;
    case M_PROGRESS_BAR:
        U_MENU_vDrawControlProgressBar(pBitmap, POINT{x + (W - 148) / 2, y + 5}, pItem->unitsValue, &p.progress,
                                       pItem->dataFormat, 148, 20);
        break;
    case M_NUMERIC_ENTRY: {
        const S32 boxWidth = static_cast<S32>(T_MENU_u32FindNumericEntryBoxWidth(&p.numEntry, pItem->dataFormat));
        U_MENU_vDrawControlNumericEntry(pBitmap, POINT{x + (W - boxWidth) / 2, y + 5}, pItem->unitsValue, &p.numEntry,
                                        pItem->dataFormat, static_cast<U32>(boxWidth), 20);
        break;
    }
    case M_SELECTION_BOX: {
        const S32 sw = static_cast<S32>(s_minSelectorWidth);
        const S32 h = s32SelectorHeight(p.selector);
        U_MENU_vDrawControlSelectionBox(pBitmap, POINT{x + (W - sw) / 2, y + 15 - h / 2}, p.selector.CurSelection,
                                        &p.selector, static_cast<U32>(sw), static_cast<U32>(h), colTable(COL_ROW));
        break;
    }
    case M_ACTION:
    case M_ACTION_HOT:
    case M_ACTION_EXT:
        U_MENU_vDrawControlAction(pBitmap, POINT{x, y}, 0, static_cast<U32>(W), 30);
        break;
    case M_ACTION_LIST:
    case M_ACTION_LIST_SHRUNKEN:
        pItem->unitsValue = pItem->value;
        U_MENU_vDrawControlActionList(pBitmap, POINT{x, y}, pItem->unitsValue.u32Val, &p.actionList,
                                      static_cast<U32>(W), 30);
        break;
    case M_SUB_MENU:
    case M_SUB_MENU_HOT:
        pItem->unitsValue = pItem->value;
        if (pItem->pMenuIcon != nullptr) {
            const ICON *pIcon = pItem->pMenuIcon;
            vIcon(pBitmap, pIcon, x + W - 10 - s32IconWidth(pIcon), y + (MENU_ROW_HEIGHT - s32IconHeight(pIcon)) / 2);
        } else if (pItem->control == M_SUB_MENU) {
            U_MENU_vDrawControlSubMenu(pBitmap, POINT{x, y}, pItem->unitsValue.u32Val, &p.submenu,
                                       static_cast<U32>(W), 30);
        } else {
            U_MENU_vDrawControlSubMenuWithNoArrow(pBitmap, POINT{x, y}, pItem->unitsValue.u32Val, &p.submenu,
                                                  static_cast<U32>(W), 30);
        }
        break;
    case M_CHECK_LIST:
    case M_CHECK_BOX:
        if (pItem->unitsValue.u32Val != 0) {
            if (pItem->control == M_CHECK_LIST) {
                U_MENU_vDrawControlCheckList(pBitmap, POINT{x, y}, pItem->unitsValue.u32Val, static_cast<U32>(W), 30);
            } else {
                U_MENU_vDrawControlCheckBox(pBitmap, POINT{x, y}, pItem->unitsValue.u32Val, static_cast<U32>(W), 30);
            }
        } else {
            vIcon(pBitmap, &unselected_radio_button, x + W - 35,
                  y + (MENU_ROW_HEIGHT - unselected_radio_button.nHeight) / 2);
        }
        break;
    case M_ANGLE_ADJUST: {
        const ICON *pIcon = p.angleadjust.pChkIcon;
        vIcon(pBitmap, pIcon, x + 6, y + 9);
        vPut(pBitmap, COL_PANEL_TEXT, x + 6 + s32IconWidth(pIcon) + 4, y + 9, smallFont(),
             LANGUAGE_pcText(p.angleadjust.pChkItemName));
        break;
    }
    default: break;  // selection buttons, alphanumeric entry: nothing
    }
}

// ---- Confirmation texts.

void vConfirmQuestion(const MENU_ITEM *pItem, char (&acQuestion)[160]) {
    const char *pcTitle = LANGUAGE_pcText(pItem->pMenuTitle);
    if (pItem->control == M_ACTION_LIST || pItem->control == M_ACTION_LIST_SHRUNKEN) {
        const M_ACTION_LIST_PARAMETERS &al = pItem->parameters.actionList;
        const U32 u32Choice = pItem->unitsValue.u32Val;
        if (al.pActionListChoices != nullptr && u32Choice < al.numberChoices) {
            std::snprintf(acQuestion, sizeof acQuestion, "%s %s", LANGUAGE_pcText(al.pActionListChoices[u32Choice]),
                          pcTitle);
            return;
        }
    }
    std::snprintf(acQuestion, sizeof acQuestion, "%s", pcTitle);
}

}  // namespace

// ---- Measuring.

U32 T_MENU_u32FindNumericEntryBoxWidth(const M_NUMERIC_ENTRY_PARAMETERS *pParams, DATA_FORMAT dataFormat) {
    if (pParams == nullptr) return 6;
    U32 n = std::max(u32DigitsOf(pParams->maxValue, dataFormat), u32DigitsOf(pParams->minValue, dataFormat));
    if (dataFormat == DF_FLOAT) n += pParams->u8precision;
    n = std::min<U32>(n, 40);
    if (n < 2) n = 1;
    char acZeros[48];
    std::memset(acZeros, '0', n);
    acZeros[n] = '\0';
    return G_STRING_u32GetWidth(smallFont(), acZeros) + 6;
}

U32 T_MENU_u32FindMinMenuWidths(S16 numMenuItems) {
    s_minSelectorWidth = 0;
    const S32 n = std::clamp<S32>(numMenuItems, 0, std::min<S32>(MAX_MEASURED_ITEMS, s32VisibleCount()));
    if (n == 0) {
        s_minMenuWidth = static_cast<U32>(s32Width(itemFont(), LANGUAGE_pcText(s_apcNoMenus)) + 12);
        if (s_minMenuWidth + 2 > MAX_FRAME_WIDTH) s_minMenuWidth = MENU_MAX_ROW_WIDTH;
        return s_minMenuWidth;
    }
    MENU_ITEM *pCursor = pVisible(s_activeMenuItemIndex);

    // The selection box under the cursor sets the selector width.
    if (pCursor != nullptr && pCursor->control == M_SELECTION_BOX) {
        const M_SELECTION_BOX_PARAMETERS &sel = pCursor->parameters.selector;
        U32 widest = 0;
        for (U32 i = 0; i < sel.numberSelections && i < 256; ++i) {
            U32 w = 0;
            if (sel.pSelectionList != nullptr) {
                w = G_STRING_u32GetWidth(smallFont(), LANGUAGE_pcText(sel.pSelectionList[i])) + 4;
                w += w % 2;
            } else if (sel.pSelectionIcons != nullptr) {
                w = G_ICON_u32GetWidth(sel.pSelectionIcons[i]) + 2;
            }
            widest = std::max(widest, w);
        }
        s_minSelectorWidth = std::clamp(widest, SELECTOR_MIN_WIDTH, SELECTOR_MAX_WIDTH);
    } else {
        s_minSelectorWidth = SELECTOR_MIN_WIDTH;
    }

    const bool bIconCounts = bIconCountsInWidth();
    S32 widest = 0;
    for (S32 i = 0; i < n; ++i) {
        MENU_ITEM *pItem = pVisible(i);
        if (pItem == nullptr) continue;
        T_MENU_vUpdateDisplayStrings(pItem, FALSE);
        const CONTROL_PARAMETERS &p = pItem->parameters;
        const char *pcTitle = LANGUAGE_pcText(pItem->pMenuTitle);
        const S32 valueWidth = s32Width(itemFont(), pItem->value_string);
        S32 top = s32Width(itemFont(), pcTitle) + 10;
        S32 control = 0;
        const char *pcLeft, *pcRight, *pcSuffix;
        vSideTexts(pItem, pcLeft, pcRight, pcSuffix);
        const S32 sides = std::max(s32Width(smallFont(), pcLeft), s32Width(smallFont(), pcRight));

        switch (pItem->control) {
        case M_SLIDER:
        case M_SLIDER_VARIABLE_STEP:
        case M_SLIDER_IMMEDIATE:
        case M_PROGRESS_BAR:
        case M_NUMERIC_ENTRY:
            top += 12 + valueWidth + sides + s32Width(itemFont(), pcSuffix);
            break;
        case M_ACTION_LIST:
        case M_ACTION_LIST_SHRUNKEN: {
            const FOURCHARID id = p.actionList.FourCharId;
            if (id != 0 && !bIsDecorationId(id)) {
                ERROR_error(__FILE__, __LINE__, "FCID Not in menu list");
                U_RESET_vReset(FALSE, FALSE);
            }
            if (id != 0) {
                char acName[16];
                bool bAnchor = false;
                vObjectName(id, acName, bAnchor);
                top += s32Width(itemFont(), acName) + s32Width(itemFont(), " ");
            } else {
                top += valueWidth;
            }
            break;
        }
        case M_ACTION_EXT:
            if (p.actionExt.bDispIconOnly) top = valueWidth;
            else top += valueWidth;
            break;
        case M_ANGLE_ADJUST: top = s32Width(itemFont(), pcTitle) + 16; break;
        default: top += valueWidth; break;
        }
        if (pItem->pMenuIcon != nullptr && bIconCounts) top += s32IconWidth(pItem->pMenuIcon) + 6;
        if (pItem->control == M_CHECK_LIST || pItem->control == M_CHECK_BOX) top += CHECK_BOX_ICON_WIDTH;

        switch (pItem->control) {
        case M_SLIDER:
        case M_SLIDER_VARIABLE_STEP:
        case M_SLIDER_IMMEDIATE: {
            const S32 left = s32Width(smallFont(), pcLeft) + 4;
            control = 2 * std::max(left, s32Width(smallFont(), pcRight)) + 160;
            break;
        }
        case M_PROGRESS_BAR: control = 2 * sides + 160; break;
        case M_NUMERIC_ENTRY:
            control = static_cast<S32>(T_MENU_u32FindNumericEntryBoxWidth(&p.numEntry, pItem->dataFormat)) +
                      2 * (sides + 4) + 36;
            break;
        case M_SELECTION_BOX:
            if (pItem == pCursor) {
                const S32 h = s32SelectorHeight(p.selector);
                control = static_cast<S32>(s_minSelectorWidth) + 18 + 2 * ((h - 1) / 2);
            } else {
                control = valueWidth + 8;
            }
            break;
        case M_ANGLE_ADJUST:
            control = s32IconWidth(p.angleadjust.pChkIcon) + 10 +
                      s32Width(smallFont(), LANGUAGE_pcText(p.angleadjust.pChkItemName));
            break;
        default: break;
        }
        widest = std::max({widest, top, control});
    }
    U32 u32Width = static_cast<U32>(std::max(widest, 0));
    if (u32Width + 2 > MAX_FRAME_WIDTH) u32Width = MENU_MAX_ROW_WIDTH;
    s_minMenuWidth = u32Width;
    return u32Width;
}

// ---- Scroll tab.

void T_MENU_vDrawMoreDownTab(BITMAP *pBitmap, POINT *pAnchor, U32 width, BOOLEAN bUp, BOOLEAN bDown, BOOLEAN bHotMenu,
                             BOOLEAN bNetworkSetup) {
    if (pBitmap == nullptr || pAnchor == nullptr) return;
    S32 x = pAnchor->x + static_cast<S32>(width) - 75;
    S32 y = pAnchor->y - 18;
    if (!bHotMenu) y -= 354;
    if (bNetworkSetup) {
        x = pAnchor->x - 1;
        y = pAnchor->y - 1;
    }
    vBox(pBitmap, COL_FRAME, x, y, 77, 19, 3, true);
    vBox(pBitmap, COL_INNER, x + 1, y + 1, 75, 21, 3, true);
    vBox(pBitmap, COL_ROW, x + 3, y + 3, 71, 17, 2, true);
    // Eight lines, 30 pixels wide at the base and 4 narrower each line.
    for (S32 k = 0; k < 8; ++k) {
        if (bUp) vLine(pBitmap, COL_ROW_LINE, x + 4 + 2 * k, y + 4 + k, x + 33 - 2 * k, y + 4 + k);
        if (bDown) vLine(pBitmap, COL_ROW_LINE, x + 42 + 2 * k, y + 12 - k, x + 71 - 2 * k, y + 12 - k);
    }
}

// ---- Cursor row.

void T_MENU_vDrawMenuActiveItem(BITMAP *pBitmap) {
    if (pBitmap == nullptr) return;
    MenuLock lock;
    MENU_ITEM *pItem = pVisible(s_activeMenuItemIndex);
    if (pItem == nullptr) return;
    const S32 x = s_activeItemAnchor.x, y = s_activeItemAnchor.y;
    const S32 W = static_cast<S32>(s_minMenuWidth);
    vBox(pBitmap, COL_FRAME, x, y, W, MENU_ROW_HEIGHT, 2, true);
    vBox(pBitmap, COL_INNER, x, y, W, MENU_ROW_HEIGHT, 2, false);
    vLine(pBitmap, COL_ROW, x + 2, y + 1, x + W - 3, y + 1);

    S32 xTitle = x + 6;
    const bool bNoIcon = s_activeMenu == MAIN_MENU || s_activeMenu == EXPRESS_SUB_MENU ||
                         (s_activeMenu >= MAIN_SUB_MENU && s_activeMenu <= MAIN_SUB_MENU_3);
    if (!bNoIcon && pItem->pMenuIcon != nullptr) {
        vRowIcon(pBitmap, pItem->pMenuIcon, x + 6, y);
        xTitle += s32IconWidth(pItem->pMenuIcon) + 6;
    }
    char acTitle[96];
    vTitleText(pItem, true, acTitle);
    // The heading icons of the angle adjust have no art in this unit yet; the title stands alone.
    vPut(pBitmap, COL_PANEL_TEXT, xTitle, y + 37, itemFont(), acTitle);
    if (pItem->control != M_SELECTION_BOX) {
        vPut(pBitmap, COL_PANEL_TEXT, x + W - 4 - s32Width(itemFont(), pItem->value_string), y + 37, itemFont(),
             pItem->value_string);
    }
    vDrawCursorControl(pBitmap, pItem, x, y, W);
}

// ---- Layers.

void T_MENU_vDrawMainMenuLayer(BITMAP *pBitmap, WINDOW_SPECIFICATION_POINTER /*psWindowSpec*/) {
    if (pBitmap == nullptr) return;
    MenuLock lock;
    if (s_bMenuHidden || (s_activeMenu >= MAIN_SUB_MENU && s_activeMenu <= MAIN_SUB_MENU_3)) return;
    if (s_bActivatingMainMenu) {
        T_MENU_vUpdateActiveMenuList();
        s_bActivatingMainMenu = FALSE;
    }
    const S32 off = s_s32MainMenuOffset;
    const S32 H = s32Height(smallFont());
    const S32 n = s32VisibleCount();
    const U32 u32Panel = T_MENU_u32FindMinMenuWidths(static_cast<S16>(n));
    const S32 W = s32DrawTabBar(pBitmap);
    s_minMenuWidth = std::max<U32>(u32Panel, static_cast<U32>(W + 2));
    if (s_minMenuWidth + 2 > MAX_FRAME_WIDTH) s_minMenuWidth = MENU_MAX_ROW_WIDTH;
    const S32 rw = static_cast<S32>(s_minMenuWidth);

    S32 first = s_TopMenuItem, last = s_BottomMenuItem;
    vClampWindow(n, first, last);
    const S32 rows = n == 0 ? 1 : last - first + 1;
    const S32 yTopRow = 413 - H;
    vDrawPanel(pBitmap, 160 + off, 412 - H - MENU_ROW_PITCH * (rows - 1), rw + 4, MENU_ROW_PITCH * rows + 3);
    if (n == 0) {
        vDrawEmptyRow(pBitmap, 161 + off, yTopRow);
        return;
    }
    vDrawRows(pBitmap, 161 + off, yTopRow, first, last, RowKind::Main);
    if (first > 0 || last < n - 1) {
        POINT anchor{161 + off, yTopRow};
        T_MENU_vDrawMoreDownTab(pBitmap, &anchor, s_minMenuWidth, first > 0, last < n - 1, FALSE, FALSE);
    }
    vStoreRange(first, last);
    vBox(pBitmap, COL_INNER, 161 + off, yTopRow, rw, MENU_ROW_HEIGHT, 2, false);
    vDrawCursorIfActive(pBitmap, first, last);
}

void T_MENU_vDrawHotMenuLayer(BITMAP *pBitmap, WINDOW_SPECIFICATION_POINTER /*psWindowSpec*/) {
    if (pBitmap == nullptr) return;
    MenuLock lock;
    if (s_activeMenu != EXPRESS_MENU || s_bMenuHidden) return;
    const bool bHasItems = s_activeHotMenu < MENU_NUM_HOT_MENUS &&
                           (s_hotMenus[s_activeHotMenu].numMenuItems > 0 || s_savedHotMenuItems.numMenuItems > 0);
    if (!bHasItems) {
        T_MENU_vRemoveMenus();
        return;
    }
    const S32 n = s32VisibleCount();
    T_MENU_u32FindMinMenuWidths(static_cast<S16>(n));
    const S32 rw = static_cast<S32>(s_minMenuWidth);
    const S32 x = (640 - rw) / 2 + 159;

    // The window: rows 0 to 6 with the cursor on row 0; a cursor below it becomes the last row.
    S32 first = s_TopMenuItem;
    const S32 cursor = std::clamp(s_activeMenuItemIndex, 0, std::max(n - 1, 0));
    if (cursor == 0) first = 0;
    if (cursor > first + EXPRESS_ROWS - 1) first = n > EXPRESS_ROWS ? cursor - (EXPRESS_ROWS - 1) : 0;
    if (cursor < first) first = cursor;
    S32 last = std::min(n - 1, first + EXPRESS_ROWS - 1);
    vClampWindow(n, first, last);
    s_TopMenuItem = first;
    s_BottomMenuItem = last;

    if (n == 0) {
        vDrawPanel(pBitmap, x, 479 - (MENU_ROW_PITCH + 5) + 1, rw + 4, MENU_ROW_PITCH + 5);
        vDrawEmptyRow(pBitmap, x + 2, 417);
        return;
    }
    if (s_bShowMenuList) {
        const S32 rows = last - first + 1;
        const S32 h = MENU_ROW_PITCH * rows + 5;
        vDrawPanel(pBitmap, x, 479 - h + 1, rw + 4, h);
        vDrawRows(pBitmap, x + 2, 417, first, last, RowKind::Express);
        if (first > 0 || last < n - 1) {
            POINT anchor{x + 2, 417 - (rows - 1) * MENU_ROW_PITCH};
            T_MENU_vDrawMoreDownTab(pBitmap, &anchor, s_minMenuWidth, first > 0, last < n - 1, TRUE, FALSE);
        }
        vDrawCursorIfActive(pBitmap, first, last);
        return;
    }

    // Collapsed to the item being edited.
    MENU_ITEM *pItem = pVisible(cursor);
    if (pItem == nullptr) return;
    T_MENU_vUpdateDisplayStrings(pItem, FALSE);
    const S32 yRow = 417 - (cursor - first) * MENU_ROW_PITCH;
    s_activeItemAnchor = POINT{x + 2, yRow};
    vBox(pBitmap, COL_FRAME, x, yRow - 2, rw + 4, 64, 3, true);
    vBox(pBitmap, COL_INNER, x + 1, yRow - 1, rw + 2, 62, 3, true);
    auto smallTab = [&](S32 yTab, bool bUp) {
        const S32 xTab = x + 2 + rw - 43;
        vBox(pBitmap, COL_FRAME, xTab, yTab, 43, 23, 3, true);
        vBox(pBitmap, COL_INNER, xTab + 1, yTab + 1, 41, 21, 3, true);
        vBox(pBitmap, COL_ROW, xTab + 3, yTab + 3, 37, 17, 2, true);
        for (S32 k = 0; k < 8; ++k) {
            const S32 yLine = bUp ? yTab + 8 + k : yTab + 15 - k;
            vLine(pBitmap, COL_ROW_LINE, xTab + 7 + 2 * k, yLine, xTab + 35 - 2 * k, yLine);
        }
    };
    if (cursor > 0) smallTab(yRow + 62, true);
    if (cursor < n - 1) smallTab(yRow - 2 - 23, false);
    T_MENU_vDrawMenuActiveItem(pBitmap);
}

void T_MENU_vDrawSubMenuLayer(BITMAP *pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    if (pBitmap == nullptr) return;
    MenuLock lock;
    if (s_bMenuHidden || !bInSubMenuKinds(s_activeMenu)) return;
    const S32 n = s32VisibleCount();
    const S32 H = s32Height(smallFont());

    S32 first = s_TopSubMenuItem;
    const char *pcTitle = "";
    switch (s_activeMenu) {
    case INFO_MENU:
    case INFO_SUB_MENU:
        first = s_TopInfoMenuItem;
        if (s_activeInfoMenu >= 0 && s_activeInfoMenu < static_cast<S32>(MENU_NUM_INFO_MENUS))
            pcTitle = LANGUAGE_pcText(s_infoMenus[static_cast<size_t>(s_activeInfoMenu)].pInfoMenuName);
        break;
    case FLOATING_MENU:
        first = s_TopFloatingMenuItem;
        if (s_activeFloatingMenu >= 0 && s_activeFloatingMenu < static_cast<S32>(MENU_NUM_FLOATING_MENUS)) {
            const FLOATING_MENU_TYPE &fm = s_floatingMenus[static_cast<size_t>(s_activeFloatingMenu)];
            pcTitle = fm.bDisplayAltName && bTerminated(fm.aStrAltName, sizeof fm.aStrAltName)
                          ? fm.aStrAltName
                          : LANGUAGE_pcText(fm.pFloatingMenuName);
        }
        break;
    case SINGLE_CENTERED_MENU:
        first = s_TopSingleCenteredMenuItem;
        pcTitle = LANGUAGE_pcText(s_singleCenteredMenus.pSingleCenteredMenuName);
        break;
    default: {
        const S32 level = s_menuLevel - 1;
        if (level >= 0 && level < static_cast<S32>(MENU_MAX_LEVELS)) {
            const S32 id = s_activeSubMenu[static_cast<size_t>(level)];
            if (id >= 0 && id < static_cast<S32>(MENU_NUM_SUB_MENUS))
                pcTitle = LANGUAGE_pcText(s_subMenus[static_cast<size_t>(id)].pSubMenuName);
        }
        break;
    }
    }
    S32 last = s_BottomMenuItem;
    vClampWindow(n, first, last);

    T_MENU_u32FindMinMenuWidths(static_cast<S16>(n));
    s_minMenuWidth = std::max<U32>(s_minMenuWidth, static_cast<U32>(s32Width(smallFont(), pcTitle) + 4));
    if (s_minMenuWidth + 2 > MAX_FRAME_WIDTH) s_minMenuWidth = MENU_MAX_ROW_WIDTH;
    const S32 rw = static_cast<S32>(s_minMenuWidth);

    S32 x = 0;
    if (s_activeMenu == EXPRESS_SUB_MENU) x = s_s32MainMenuOffset + 332;
    else if (s_activeMenu == SINGLE_CENTERED_MENU) x = (800 - (rw + 4)) / 2;

    S32 panelTop = 476;
    bool bIconPlace = false;
    POINT iconPlace{0, 0};
    if (s_activeMenu != SINGLE_CENTERED_MENU) {
        const S32 yBar = 467 - H;
        vBox(pBitmap, COL_FRAME, x, yBar, rw + 4, H + 12, 3, true);
        vBox(pBitmap, COL_INNER, x + 1, yBar + 1, rw + 2, H + 10, 3, true);
        vBox(pBitmap, COL_ROW, x + 3, yBar + 3, rw - 2, H + 6, 2, true);
        vPut(pBitmap, COL_PANEL_TEXT, x + 2 + (rw - s32Width(smallFont(), pcTitle)) / 2,
             yBar + 6 + static_cast<S32>(G_FONTS_u32GetDescenderHeight(smallFont())), smallFont(), pcTitle);
        panelTop = yBar;
        const LAYER_ID view = psWindowSpec != nullptr ? psWindowSpec->currentLayer : NO_VIEW_PRIORITY;
        if (view >= NMEA2K_DATA_VIEW && view <= NMEA2K_ONEENGINE_VIEW && s_activeMenu != INFO_MENU &&
            s_activeMenu != INFO_SUB_MENU && s_activeMenu != FLOATING_MENU) {
            bIconPlace = true;
            iconPlace = POINT{x + rw + 11, yBar + 3};  // the icon's top; its height is known when drawn
        }
    }

    const S32 rows = n == 0 ? 1 : last - first + 1;
    const S32 h = MENU_ROW_PITCH * rows + 3;
    vDrawPanel(pBitmap, x, panelTop - h + 1, rw + 4, h);
    const S32 yTopRow = panelTop - 60;
    if (n == 0) {
        vDrawEmptyRow(pBitmap, x + 1, yTopRow);
        return;
    }
    vDrawRows(pBitmap, x + 1, yTopRow, first, last, RowKind::Sub);
    if (first > 0 || last < n - 1) {
        POINT anchor{x + 1, yTopRow};
        T_MENU_vDrawMoreDownTab(pBitmap, &anchor, s_minMenuWidth, first > 0, last < n - 1, FALSE, FALSE);
    }
    if (s_activeMenu != INFO_MENU && s_activeMenu != FLOATING_MENU && s_activeMenu != SINGLE_CENTERED_MENU &&
        s_activeMenu != INFO_SUB_MENU) {
        vStoreRange(first, last);
    }
    // The cursor item's icon beside the panel (only where the instrument views give it a place).
    MENU_ITEM *pCursor = pVisible(s_activeMenuItemIndex);
    if (bIconPlace && s_bMenuItemActive && pCursor != nullptr && pCursor->pMenuIcon != nullptr &&
        !(pCursor->control == M_ACTION_EXT && pCursor->parameters.actionExt.bDispIconAlways)) {
        vIcon(pBitmap, pCursor->pMenuIcon, iconPlace.x, iconPlace.y - s32IconHeight(pCursor->pMenuIcon));
    }
    vDrawCursorIfActive(pBitmap, first, last);
}

void T_MENU_vDrawQuickMenuLayer(BITMAP *pBitmap, WINDOW_SPECIFICATION_POINTER /*psWindowSpec*/) {
    if (pBitmap == nullptr) return;
    MenuLock lock;
    if (s_quickMenu.numMenuItems <= 0 || s_activeMenu != QUICK_SETUP_MENU) return;
    const S32 n = s32VisibleCount();
    T_MENU_u32FindMinMenuWidths(static_cast<S16>(n));
    const char *pcTitle = LANGUAGE_pcText(s_apcQuickSetup);
    const S32 rw = std::max(static_cast<S32>(s_minMenuWidth), s32Width(smallFont(), pcTitle));
    s_minMenuWidth = static_cast<U32>(rw);
    const S32 w = rw + 8;
    const S32 x = 480 - w / 2;
    const S32 h = n > MENU_QUICK_WINDOW_ROWS ? 214 : n * 60 + 34;
    const S32 y = n > MENU_QUICK_WINDOW_ROWS ? 133 : (480 - h) / 2;
    vBox(pBitmap, COL_ROW, x, y, w, h, 3, true);
    vBox(pBitmap, COL_QUICK_LINE, x, y, w, h, 3, false);
    const S32 yTitle = y + h - 24;
    vPut(pBitmap, COL_QUICK_LINE, x + (w - s32Width(smallFont(), pcTitle)) / 2, yTitle, smallFont(), pcTitle);

    // The help text, wrapped to at most two lines.
    std::array<LINEOFTEXT, U_DIALOG_MAX_LINES> lines{};
    const U16 u16Lines = std::min<U16>(
        U_DIALOG_u16ExtractTextIntoLines(LANGUAGE_pcText(s_apcQuickSetupHelp), lines.data(), smallFont(), 776), 2);
    const S32 textHeight = u16Lines * 17 + (u16Lines > 0 ? (u16Lines - 1) * 7 : 0) + 8;
    const S32 yTextBox = yTitle - 8 - textHeight;
    vBox(pBitmap, COL_QUICK_FILL, x + 4, yTextBox, w - 8, textHeight, 2, true);
    vBox(pBitmap, COL_QUICK_LINE, x + 4, yTextBox, w - 8, textHeight, 2, false);
    for (U16 i = 0; i < u16Lines; ++i) {
        char acLine[U_DIALOG_LINE_BUFFER];
        const size_t len = std::min<size_t>(lines[i].u8NumberOfCharsInLine, sizeof acLine - 1);
        std::memcpy(acLine, lines[i].pcStartOfText, len);
        acLine[len] = '\0';
        vPut(pBitmap, COL_QUICK_LINE, x + 8, yTextBox + textHeight - 4 - 17 - i * 24 + 4, smallFont(), acLine);
    }

    S32 first = s_TopMenuItem, last = s_BottomMenuItem;
    vClampWindow(n, first, last);
    last = std::min(last, first + MENU_QUICK_WINDOW_ROWS - 1);
    vDrawRows(pBitmap, x + 4, yTextBox - 2 - MENU_ROW_HEIGHT, first, last, RowKind::Quick);
    vDrawCursorIfActive(pBitmap, first, last);
}

void T_MENU_vDrawConfirmMenuLayer(BITMAP *pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    if (pBitmap == nullptr) return;
    MenuLock lock;
    if (!s_bConfirmActive) return;
    MENU_ITEM *pItem = pVisible(s_activeMenuItemIndex);
    if (pItem == nullptr) return;
    char acQuestion[160];
    vConfirmQuestion(pItem, acQuestion);
    const FONT_DEF *pFont = itemFont();
    const char *pcConfirm = LANGUAGE_pcText(s_apcConfirm);
    const char *pcNo = LANGUAGE_pcText(s_apcNo);
    const char *pcYes = LANGUAGE_pcText(s_apcYes);
    const S32 iconW = s32IconWidth(&confirm_icon);
    constexpr S32 ARROW = 15;  // arrow height; its width is 8
    const S32 answers = s32Width(pFont, pcNo) + s32Width(pFont, pcYes) + 2 * (8 + 6) + 40;
    S32 w = std::max({s32Width(pFont, acQuestion) + 16, s32Width(pFont, pcConfirm) + 2 * iconW + 28, answers});
    S32 x = s_activeItemAnchor.x + (static_cast<S32>(s_minMenuWidth) - w) / 2;
    if (w >= 637) {
        w = 640;
        x = -1;
    }
    const S32 windowHeight = psWindowSpec != nullptr
                                 ? psWindowSpec->drawWindow.s32ClipTop - psWindowSpec->drawWindow.s32ClipBottom + 1
                                 : pBitmap->pixels_high;
    S32 y = s_activeItemAnchor.y - 24;
    if (s_activeItemAnchor.y >= windowHeight - 106) y = windowHeight - 107;
    else if (s_activeItemAnchor.y <= 23) y = 0;

    vBox(pBitmap, COL_FRAME, x, y, w + 2, 108, 3, true);
    vBox(pBitmap, COL_INNER, x + 1, y + 1, w, 106, 3, true);
    vBox(pBitmap, COL_CONFIRM_FILL, x + 3, y + 3, w - 4, 102, 2, true);

    const S32 xMid = x + 1 + w / 2;
    vPut(pBitmap, COL_PANEL_TEXT, xMid - s32Width(pFont, acQuestion) / 2, y + 80, pFont, acQuestion);
    vLine(pBitmap, COL_PANEL_TEXT, x + 8, y + 74, x + w - 6, y + 74);
    const S32 confirmW = s32Width(pFont, pcConfirm) + iconW + 6;
    vIcon(pBitmap, &confirm_icon, xMid - confirmW / 2, y + 46);
    vPut(pBitmap, COL_PANEL_TEXT, xMid - confirmW / 2 + iconW + 6, y + 46, pFont, pcConfirm);
    // "No" after a left arrow, "Yes" before a right arrow.
    const S32 yAnswers = y + 14;
    U_MENU_vDrawArrowLeft(pBitmap, POINT{x + 20, yAnswers - 2}, ARROW, colTable(COL_PANEL_TEXT));
    vPut(pBitmap, COL_PANEL_TEXT, x + 26, yAnswers, pFont, pcNo);
    const S32 xYes = x + w - 24 - s32Width(pFont, pcYes);
    vPut(pBitmap, COL_PANEL_TEXT, xYes, yAnswers, pFont, pcYes);
    U_MENU_vDrawArrowRight(pBitmap, POINT{x + w - 20, yAnswers - 2}, ARROW, colTable(COL_PANEL_TEXT));
}
