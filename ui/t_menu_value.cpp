// Menu value editing and value texts.
#include "ui/t_menu_value.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "LSVC/l_ids.h"
#include "LSVC/l_sema.h"
#include "core/language.h"
#include "graphics/u_view.h"
#include "ui/t_menu_activate.h"

namespace {

constexpr U32 MENU_DB_PRIORITY = 2;

// The value fields of a slider, progress bar or numeric entry, wherever its block keeps them.
struct VALUE_FIELDS {
    FOURCHARID fcid;
    DB_DATA_TYPE *pMin;
    DB_DATA_TYPE *pMax;
    DB_DATA_TYPE *pStep;
    DB_DATA_TYPE *pAccel1;  // variable-step slider only, else NULL
    DB_DATA_TYPE *pAccel2;
    MENU_TEXT_TABLE suffix;
    MENU_TEXT_TABLE left;
    MENU_TEXT_TABLE right;
    char *pcMax;
    char *pcMin;
    const MENU_LIMITS *pLimits;
    const MENU_STEP_LEVELS *pLevels;
    U8 *pu8Precision;
};

bool bValueFields(MENU_ITEM *pItem, VALUE_FIELDS &f) {
    CONTROL_PARAMETERS &par = pItem->parameters;
    switch (pItem->control) {
    case M_SLIDER:
    case M_SLIDER_VARIABLE_STEP:
    case M_SLIDER_IMMEDIATE: {
        M_SLIDER_PARAMETERS &s = par.slider;
        const bool bVar = pItem->control == M_SLIDER_VARIABLE_STEP;
        f = {s.FourCharId, &s.minValue, &s.maxValue, &s.stepValue, bVar ? &s.accelStep1 : nullptr,
             bVar ? &s.accelStep2 : nullptr, s.valueStrSuffix, s.pCtrlTextLeft, s.pCtrlTextRight, s.maxString,
             s.minString, s.pLimits, s.pLevels, &s.u8precision};
        return true;
    }
    case M_PROGRESS_BAR: {
        M_PROGRESS_BAR_PARAMETERS &s = par.progress;
        f = {s.FourCharId, &s.minValue, &s.maxValue, &s.stepValue, nullptr, nullptr, s.valueStrSuffix,
             s.pCtrlTextLeft, s.pCtrlTextRight, s.maxString, s.minString, s.pLimits, nullptr, &s.u8precision};
        return true;
    }
    case M_NUMERIC_ENTRY: {
        M_NUMERIC_ENTRY_PARAMETERS &s = par.numEntry;
        f = {s.FourCharId, &s.minValue, &s.maxValue, &s.stepValue, nullptr, nullptr, s.valueStrSuffix,
             s.pCtrlTextLeft, s.pCtrlTextRight, s.maxString, s.minString, s.pLimits, nullptr, &s.u8precision};
        return true;
    }
    default: return false;
    }
}

// A number of the item's format as a double, and back.
double dOf(DB_DATA_TYPE v, DATA_FORMAT fmt) {
    switch (fmt) {
    case DF_FLOAT: return v.fVal;
    case DF_SIGNED32: return v.s32Val;
    default: return v.u32Val;
    }
}

DB_DATA_TYPE dbOf(double d, DATA_FORMAT fmt) {
    DB_DATA_TYPE v{};
    switch (fmt) {
    case DF_FLOAT: v.fVal = static_cast<float>(d); break;
    case DF_SIGNED32: v.s32Val = static_cast<S32>(std::lround(d)); break;
    default: v.u32Val = d <= 0.0 ? 0u : static_cast<U32>(std::llround(d)); break;
    }
    return v;
}

// Copies a text into the item's value text, cut to fit.
void vSetText(MENU_ITEM *pItem, const char *pcText) {
    std::snprintf(pItem->value_string, sizeof(pItem->value_string), "%s", pcText != nullptr ? pcText : "");
}

void vAppend(MENU_ITEM *pItem, const char *pcText) {
    if (pcText == nullptr) return;
    const size_t used = std::strlen(pItem->value_string);
    std::snprintf(pItem->value_string + used, sizeof(pItem->value_string) - used, "%s", pcText);
}

void vFormatNumber(char *pc, size_t siz, double d, DATA_FORMAT fmt, U8 u8Precision) {
    if (fmt == DF_FLOAT)
        std::snprintf(pc, siz, "%.*f", static_cast<int>(u8Precision), d);
    else
        std::snprintf(pc, siz, "%d", static_cast<int>(std::lround(d)));
}

// The value controls: sliders, progress bar and numeric entry.
void vUpdateValueControl(MENU_ITEM *pItem, BOOLEAN bForce) {
    VALUE_FIELDS f{};
    if (!bValueFields(pItem, f)) return;
    const bool bSlider = pItem->control != M_PROGRESS_BAR && pItem->control != M_NUMERIC_ENTRY;
    const U32 u32Lang = nCurrentLanguage();
    const char *pcSuffix = f.suffix != nullptr ? LANGUAGE_pcTextIn(f.suffix, u32Lang) : nullptr;
    const bool bHidden = f.suffix != nullptr && f.suffix[0] != nullptr && std::strcmp(f.suffix[0], "Hidden") == 0;

    if (!bSlider || bForce || !s_repeatActive) {
        DB_DATA_TYPE v{};
        BOOLEAN bValid = FALSE;
        DB_ATTRIBUTES attr{};
        if (H_DATABASE_bFetch(f.fcid, &v, &bValid, &attr) && bValid) {
            pItem->value = v;
            pItem->DataType = attr.DataType;
            pItem->dataFormat = H_DATABASE_DataType(attr.DataType);
        } else if (!bSlider) {
            return;  // an invalid item leaves the text as it was
        }
    }
    const DATA_FORMAT fmt = pItem->dataFormat;

    // Limits row of the display unit.
    UNIT_TYPE units = H_DATABASE_CurrentUnits(pItem->DataType);
    const MENU_LIMITS *pRow = nullptr;
    size_t rowIndex = 0;
    if (f.pLimits != nullptr) {
        auto findRow = [&](UNIT_TYPE u) -> bool {
            for (size_t i = 0; f.pLimits[i].Units != 0; ++i) {
                if (f.pLimits[i].Units == u) {
                    pRow = &f.pLimits[i];
                    rowIndex = i;
                    return true;
                }
            }
            return false;
        };
        if (!findRow(units)) {
            if (pItem->DataType == D_DISTANCE) {
                units = (units == U_KM || units == U_NAUT_MILES_M) ? U_METRES : U_FEET;
                findRow(units);
            }
            if (pRow == nullptr) {
                size_t i = 0;
                while (f.pLimits[i].Units != 0) ++i;
                pRow = &f.pLimits[i];
                rowIndex = i;
            }
        }
    }
    pItem->units = units;
    pItem->unitsValue = dbOf(dConvertFromInternal(dOf(pItem->value, fmt), pItem->DataType, units), fmt);
    if (pRow != nullptr) {
        *f.pMin = dbOf(pRow->fMinimum, fmt);
        *f.pMax = dbOf(pRow->fMaximum, fmt);
        *f.pStep = dbOf(pRow->fIncrement, fmt);
        if (fmt == DF_FLOAT) *f.pu8Precision = T_MENU_u8FindPrecision(pRow->fIncrement);
        if (f.pAccel1 != nullptr && f.pLevels != nullptr) {
            *f.pAccel1 = dbOf(f.pLevels[rowIndex].fStep1, fmt);
            *f.pAccel2 = dbOf(f.pLevels[rowIndex].fStep2, fmt);
        }
    }
    vFormatNumber(f.pcMax, MENU_VALUE_STRING_CHARS, dOf(*f.pMax, fmt), fmt, *f.pu8Precision);
    vFormatNumber(f.pcMin, MENU_VALUE_STRING_CHARS, dOf(*f.pMin, fmt), fmt, *f.pu8Precision);

    if (bHidden) {
        vSetText(pItem, "");
        return;
    }
    const double dValue = dOf(pItem->unitsValue, fmt);
    const char *pcSide = nullptr;
    if (dValue <= dOf(*f.pMin, fmt)) {
        pItem->unitsValue = *f.pMin;
        if (f.left != nullptr) pcSide = LANGUAGE_pcTextIn(f.left, u32Lang);
    } else if (dValue >= dOf(*f.pMax, fmt)) {
        pItem->unitsValue = *f.pMax;
        if (f.right != nullptr) pcSide = LANGUAGE_pcTextIn(f.right, u32Lang);
    }
    if (pcSide != nullptr) {
        vSetText(pItem, pcSide);
        return;
    }
    char ac[MENU_VALUE_TEXT_CHARS];
    if (fmt == DF_UNSIGNED32 && pItem->DataType == D_TIME) {
        const U32 u32 = pItem->unitsValue.u32Val;
        std::snprintf(ac, sizeof(ac), "%d:%02d", static_cast<int>(u32 / 60), static_cast<int>(u32 % 60));
    } else {
        vFormatNumber(ac, sizeof(ac), dOf(pItem->unitsValue, fmt), fmt, *f.pu8Precision);
    }
    vSetText(pItem, ac);
    vAppend(pItem, pcSuffix != nullptr ? pcSuffix : H_DATABASE_pcUnitsString(units, u32Lang));
}

void vUpdateSelector(MENU_ITEM *pItem) {
    M_SELECTION_BOX_PARAMETERS &sel = pItem->parameters.selector;
    DB_DATA_TYPE v{};
    BOOLEAN bValid = FALSE;
    if (!(H_DATABASE_bFetch(sel.FourCharId, &v, &bValid, nullptr) && bValid)) return;
    pItem->value = v;
    sel.CurSelection = 0;
    for (U32 i = 0; sel.pSelectionValueArray != nullptr && i < sel.numberSelections; ++i) {
        if (sel.pSelectionValueArray[i] == v.u32Val) {
            sel.CurSelection = static_cast<U8>(i);
            break;
        }
    }
    if (sel.pSelectionList != nullptr && sel.numberSelections > 0)
        vSetText(pItem, LANGUAGE_pcText(sel.pSelectionList[sel.CurSelection]));
    else
        vSetText(pItem, "");
}

// Step value and limit of a value control as DB values.
bool bStepFields(MENU_ITEM *pItem, DB_DATA_TYPE *&pMin, DB_DATA_TYPE *&pMax, DB_DATA_TYPE *&pStep) {
    VALUE_FIELDS f{};
    if (!bValueFields(pItem, f)) return false;
    pMin = f.pMin;
    pMax = f.pMax;
    pStep = f.pStep;
    return true;
}

BOOLEAN bStepUp(MENU_ITEM *pItem, U32 u32Steps) {
    DB_DATA_TYPE *pMin = nullptr, *pMax = nullptr, *pStep = nullptr;
    if (!bStepFields(pItem, pMin, pMax, pStep)) return FALSE;
    return T_MENU_bIncrementValue(pItem->DataType, &pItem->value, &pItem->unitsValue, pItem->dataFormat, pItem->units,
                                  pMax, pStep, u32Steps);
}

BOOLEAN bStepDown(MENU_ITEM *pItem, U32 u32Steps) {
    DB_DATA_TYPE *pMin = nullptr, *pMax = nullptr, *pStep = nullptr;
    if (!bStepFields(pItem, pMin, pMax, pStep)) return FALSE;
    return T_MENU_bDecrementValue(pItem->DataType, &pItem->value, &pItem->unitsValue, pItem->dataFormat, pItem->units,
                                  pMin, pMax, pStep, u32Steps);
}

// Step level of the variable-step slider before a step; the step count restarts at 1 when the
// level changes.
void vVariableStep(MENU_ITEM *pItem, U32 &u32Steps, BOOLEAN bUp) {
    M_SLIDER_PARAMETERS &s = pItem->parameters.slider;
    U32 u32Increment = u32Steps;
    const STEP_LEVEL level = T_MENU_eGetStepLevel(pItem->unitsValue, s.accelStep1, s.accelStep2, &u32Increment, bUp);
    u32Steps = u32Increment;
    if (pItem->dataFormat == DF_FLOAT)
        s.stepValue.fVal = static_cast<float>(level);
    else
        s.stepValue = dbOf(static_cast<double>(level), pItem->dataFormat);
}

void vShowConfirm(void) {
    s_bConfirmActive = TRUE;
    U_VIEW_bRegisterLayer(T_MENU_vDrawConfirmMenuLayer, CONFIRM_MENU_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr,
                              nullptr, nullptr);
}

void vRemoveConfirm(void) {
    s_bConfirmActive = FALSE;
    U_VIEW_bUnRegisterLayer(CONFIRM_MENU_LAYER);
}

// Calls an owner's action; an info menu is closed first.
void vCallAction(MENU_FUNCTION pfn) {
    if (s_activeMenu == INFO_MENU) T_MENU_vDoRemoveMenus(FALSE);
    if (pfn != nullptr) pfn();
}

}  // namespace

void T_MENU_vAccept(void) { L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }
void T_MENU_vRefuse(void) { L_SEMA_Signal(SEMA_KEYCLICK_BAD); }

BOOLEAN T_MENU_bIsValueControl(MENU_CONTROL control) {
    switch (control) {
    case M_SLIDER:
    case M_SLIDER_VARIABLE_STEP:
    case M_SLIDER_IMMEDIATE:
    case M_PROGRESS_BAR:
    case M_NUMERIC_ENTRY:
    case M_ANGLE_ADJUST: return TRUE;
    default: return FALSE;
    }
}

FOURCHARID T_MENU_fcidOf(const MENU_ITEM *pItem) {
    const CONTROL_PARAMETERS &par = pItem->parameters;
    switch (pItem->control) {
    case M_SLIDER:
    case M_SLIDER_VARIABLE_STEP:
    case M_SLIDER_IMMEDIATE: return par.slider.FourCharId;
    case M_PROGRESS_BAR: return par.progress.FourCharId;
    case M_NUMERIC_ENTRY: return par.numEntry.FourCharId;
    case M_SELECTION_BOX: return par.selector.FourCharId;
    case M_SELECTION_BUTTONS: return par.buttons.FourCharId;
    case M_ACTION_LIST:
    case M_ACTION_LIST_SHRUNKEN: return par.actionList.FourCharId;
    case M_ANGLE_ADJUST: return par.angleadjust.FourCharId;
    default: return 0;
    }
}

U8 T_MENU_u8FindPrecision(float stepValue) {
    const S32 p = static_cast<S32>(stepValue * 1000.0f);
    if (p % 1000 == 0) return 0;
    if (p % 100 == 0) return 1;
    if (p % 10 == 0) return 2;
    return 3;
}

void T_MENU_vUpdateDisplayStrings(MENU_ITEM *currentItem, BOOLEAN bForceUpdate) {
    if (currentItem == nullptr) return;
    switch (currentItem->control) {
    case M_SLIDER:
    case M_SLIDER_VARIABLE_STEP:
    case M_SLIDER_IMMEDIATE:
    case M_PROGRESS_BAR:
    case M_NUMERIC_ENTRY: vUpdateValueControl(currentItem, bForceUpdate); break;
    case M_SELECTION_BOX: vUpdateSelector(currentItem); break;
    case M_CHECK_LIST:
    case M_CHECK_BOX: {
        const M_CHECK_LIST_PARAMETERS &c = currentItem->parameters.checkList;
        currentItem->unitsValue = DB_DATA_TYPE{};
        currentItem->unitsValue.u32Val = c.getCheck != nullptr ? (c.getCheck(c.context) ? 1u : 0u) : 0u;
        break;
    }
    case M_ACTION:
    case M_SUB_MENU:
    case M_ACTION_HOT:
    case M_SUB_MENU_HOT:
    case M_ACTION_EXT: vSetText(currentItem, ""); break;
    case M_ANGLE_ADJUST: {
        const MENU_ITEM *pCursor = T_MENU_pCursorItem();
        if (pCursor != currentItem && currentItem->pMenuTitle != nullptr)
            vSetText(currentItem, LANGUAGE_pcText(currentItem->pMenuTitle));
        else
            vSetText(currentItem, "");
        break;
    }
    default: break;
    }
}

BOOLEAN T_MENU_bIncrementValue(DATA_TYPE dataType, DB_DATA_TYPE *value, DB_DATA_TYPE *unitsValue,
                               DATA_FORMAT dataFormat, UNIT_TYPE currentUnits, DB_DATA_TYPE *maxValue,
                               DB_DATA_TYPE *stepValue, U32 u32Count) {
    BOOLEAN bMoved = TRUE;
    switch (dataFormat) {
    case DF_FLOAT: {
        const float fMax = maxValue->fVal;
        const float fStep = stepValue->fVal;
        if (!(unitsValue->fVal < fMax)) {
            unitsValue->fVal = fMax;
            bMoved = FALSE;
        } else if (!(fStep > 0.0f)) {
            bMoved = FALSE;  // no step: nothing to move by
        } else {
            const long q = lrintf(unitsValue->fVal / fStep);
            unitsValue->fVal = std::fmin(static_cast<float>(q + static_cast<long>(u32Count)) * fStep, fMax);
        }
        break;
    }
    case DF_SIGNED32: {
        const S64 s64Max = maxValue->s32Val;
        if (unitsValue->s32Val < s64Max) {
            const S64 s64 = static_cast<S64>(unitsValue->s32Val) + static_cast<S64>(u32Count) * stepValue->s32Val;
            unitsValue->s32Val = static_cast<S32>(s64 > s64Max ? s64Max : s64);
        } else {
            unitsValue->s32Val = static_cast<S32>(s64Max);
            bMoved = FALSE;
        }
        break;
    }
    default: {
        const U64 u64Max = maxValue->u32Val;
        if (unitsValue->u32Val < u64Max) {
            const U64 u64 = static_cast<U64>(unitsValue->u32Val) + static_cast<U64>(u32Count) * stepValue->u32Val;
            unitsValue->u32Val = static_cast<U32>(u64 > u64Max ? u64Max : u64);
        } else {
            unitsValue->u32Val = static_cast<U32>(u64Max);
            bMoved = FALSE;
        }
        break;
    }
    }
    *value = dbOf(dConvertToInternal(dOf(*unitsValue, dataFormat), dataType, currentUnits), dataFormat);
    return bMoved;
}

BOOLEAN T_MENU_bDecrementValue(DATA_TYPE dataType, DB_DATA_TYPE *value, DB_DATA_TYPE *unitsValue,
                               DATA_FORMAT dataFormat, UNIT_TYPE currentUnits, DB_DATA_TYPE *minValue,
                               DB_DATA_TYPE *maxValue, DB_DATA_TYPE *stepValue, U32 u32Count) {
    BOOLEAN bMoved = TRUE;
    switch (dataFormat) {
    case DF_FLOAT: {
        const float fMin = minValue->fVal;
        const float fStep = stepValue->fVal;
        if (!(unitsValue->fVal > fMin)) {
            unitsValue->fVal = fMin;
            bMoved = FALSE;
        } else if (!(fStep > 0.0f)) {
            bMoved = FALSE;
        } else {
            const long q = lrintf(unitsValue->fVal / fStep);
            unitsValue->fVal = std::fmax(static_cast<float>(q - static_cast<long>(u32Count)) * fStep, fMin);
        }
        break;
    }
    case DF_SIGNED32: {
        const S64 s64Min = minValue->s32Val;
        if (unitsValue->s32Val > s64Min) {
            const S64 s64 = static_cast<S64>(unitsValue->s32Val) - static_cast<S64>(u32Count) * stepValue->s32Val;
            unitsValue->s32Val = static_cast<S32>(s64 < s64Min ? s64Min : s64);
        } else {
            unitsValue->s32Val = static_cast<S32>(s64Min);
            bMoved = FALSE;
        }
        break;
    }
    default: {
        const U32 u32Min = minValue->u32Val;
        if (unitsValue->u32Val > u32Min) {
            // Computed wide, so that a step below zero becomes the minimum and not a wrapped value.
            const S64 s64 = static_cast<S64>(unitsValue->u32Val) - static_cast<S64>(u32Count) * stepValue->u32Val;
            unitsValue->u32Val = (s64 < static_cast<S64>(u32Min) || s64 > static_cast<S64>(maxValue->u32Val))
                                     ? u32Min
                                     : static_cast<U32>(s64);
        } else {
            unitsValue->u32Val = u32Min;
            bMoved = FALSE;
        }
        break;
    }
    }
    *value = dbOf(dConvertToInternal(dOf(*unitsValue, dataFormat), dataType, currentUnits), dataFormat);
    return bMoved;
}

STEP_LEVEL T_MENU_eGetStepLevel(DB_DATA_TYPE val, DB_DATA_TYPE lowerStep, DB_DATA_TYPE upperStep, U32 *increment,
                                BOOLEAN bUp) {
    // Variable-step sliders hold whole numbers; compare as signed values.
    const S64 v = val.s32Val;
    const S64 lo = lowerStep.s32Val;
    const S64 hi = upperStep.s32Val;
    const S64 n = increment != nullptr ? *increment : 1;
    STEP_LEVEL level = v <= lo ? VAR_STEP_1 : (v <= hi ? VAR_STEP_2 : VAR_STEP_3);
    if (bUp) {
        if (level == VAR_STEP_1 && v > lo - n) {
            level = VAR_STEP_2;
            if (increment != nullptr) *increment = 1;
        } else if (level == VAR_STEP_2 && v >= hi - 5 * n) {
            level = VAR_STEP_3;
            if (increment != nullptr) *increment = 1;
        }
    } else {
        if (level == VAR_STEP_2 && v <= lo + 5 * n) {
            level = VAR_STEP_1;
            if (increment != nullptr) *increment = 1;
        } else if (level == VAR_STEP_3 && v <= hi + 10 * n) {
            level = VAR_STEP_2;
            if (increment != nullptr) *increment = 1;
        }
    }
    return level;
}

void T_MENU_vWriteValue(const MENU_ITEM *pItem) {
    const FOURCHARID fcid = T_MENU_fcidOf(pItem);
    if (fcid != 0) H_DATABASE_bUpdateValue(fcid, pItem->value, MENU_DB_PRIORITY);
}

void T_MENU_vEditValue(MENU_ITEM *pItem, CURSOR_POSITION cursor, U32 u32Steps, U32 u32Count) {
    const bool bRight = cursor == CURSOR_EAST;
    const bool bFirst = u32Count <= 1;
    CONTROL_PARAMETERS &par = pItem->parameters;
    switch (pItem->control) {
    case M_SLIDER_VARIABLE_STEP: vVariableStep(pItem, u32Steps, bRight ? TRUE : FALSE); [[fallthrough]];
    case M_SLIDER:
    case M_SLIDER_IMMEDIATE: {
        const BOOLEAN bMoved = bRight ? bStepUp(pItem, u32Steps) : bStepDown(pItem, u32Steps);
        if (!bMoved)
            T_MENU_vRefuse();
        else if (bFirst)
            T_MENU_vAccept();
        T_MENU_vUpdateDisplayStrings(pItem, FALSE);
        break;
    }
    case M_PROGRESS_BAR: {
        const BOOLEAN bMoved = bRight ? bStepUp(pItem, u32Steps) : bStepDown(pItem, u32Steps);
        if (bMoved) {
            T_MENU_vWriteValue(pItem);
        } else {
            T_MENU_vRefuse();
        }
        T_MENU_vUpdateDisplayStrings(pItem, TRUE);
        break;
    }
    case M_NUMERIC_ENTRY: {
        const BOOLEAN bMoved = bRight ? bStepUp(pItem, u32Steps) : bStepDown(pItem, u32Steps);
        if (!bMoved) T_MENU_vRefuse();
        if (bMoved || bRight) T_MENU_vWriteValue(pItem);
        T_MENU_vUpdateDisplayStrings(pItem, TRUE);
        break;
    }
    case M_SELECTION_BOX:
    case M_SELECTION_BUTTONS: {
        M_SELECTION_BOX_PARAMETERS &sel = par.selector;
        if (pItem->control == M_SELECTION_BUTTONS || sel.pSelectionValueArray == nullptr || sel.numberSelections == 0) {
            T_MENU_vRefuse();
            break;
        }
        U32 u32Next = sel.CurSelection;
        if (bRight) {
            if (u32Next + 1 < sel.numberSelections)
                ++u32Next;
            else if (s_bLoopSelections)
                u32Next = 0;
            else {
                T_MENU_vRefuse();
                break;
            }
        } else {
            if (u32Next == 0) {
                T_MENU_vRefuse();
                break;
            }
            --u32Next;
        }
        sel.CurSelection = static_cast<U8>(u32Next);
        pItem->value = DB_DATA_TYPE{};
        pItem->value.u32Val = sel.pSelectionValueArray[u32Next];
        if (sel.FourCharId == FCID("CVAS")) s_bShowMenuList = TRUE;
        T_MENU_vWriteValue(pItem);
        if (bFirst) T_MENU_vAccept();
        T_MENU_vUpdateDisplayStrings(pItem, TRUE);
        break;
    }
    case M_ACTION:
    case M_ACTION_EXT: {
        const MENU_FUNCTION pfn = pItem->control == M_ACTION ? par.action.pt2Function : par.actionExt.pt2Function;
        const BOOLEAN bConfirm = pItem->control == M_ACTION ? par.action.confirm : par.actionExt.confirm;
        if (!bRight) {
            if (s_bConfirmActive) {
                vRemoveConfirm();
                T_MENU_vAccept();
            } else {
                T_MENU_vRefuse();
            }
            break;
        }
        T_MENU_vAccept();
        if (!bConfirm) {
            vCallAction(pfn);
        } else if (!s_bConfirmActive) {
            vShowConfirm();
        } else {
            vRemoveConfirm();
            s_repeatActive = FALSE;
            vCallAction(pfn);
        }
        break;
    }
    case M_SUB_MENU: {
        M_SUB_MENU_PARAMETERS &sm = par.submenu;
        if (!bRight) {
            if (sm.bIsActive) {
                sm.bIsActive = FALSE;
                pItem->value = DB_DATA_TYPE{};
                T_MENU_vAccept();
            } else {
                T_MENU_vRefuse();
            }
            break;
        }
        if (sm.pt2Function != nullptr) sm.pt2Function();
        T_MENU_vRememberCursorRow();
        T_MENU_vOpenSubMenuControl(pItem);
        break;
    }
    case M_ACTION_LIST:
    case M_ACTION_LIST_SHRUNKEN: {
        M_ACTION_LIST_PARAMETERS &al = par.actionList;
        if (!bRight) {
            if (s_bConfirmActive) {
                vRemoveConfirm();
                T_MENU_vAccept();
            } else if (al.bIsActive) {
                al.bIsActive = FALSE;
                pItem->value = DB_DATA_TYPE{};
                T_MENU_vAccept();
            } else {
                T_MENU_vRefuse();
            }
            break;
        }
        T_MENU_vAccept();
        if (!al.bIsActive) {
            al.bIsActive = TRUE;
            pItem->value = DB_DATA_TYPE{};
            s_bConfirmActive = FALSE;
            break;
        }
        const U32 i = pItem->value.u32Val;
        if (i >= al.numberChoices || al.pt2Function == nullptr) break;
        if (al.bConfirm != nullptr && al.bConfirm[i]) {
            if (!s_bConfirmActive) {
                vShowConfirm();
                break;
            }
            vRemoveConfirm();
            s_repeatActive = FALSE;
            const bool bExpress = s_activeMenu == EXPRESS_MENU && pItem->control == M_ACTION_LIST;
            vCallAction(al.pt2Function[i]);
            if (bExpress) {
                T_MENU_vDoRemoveMenus(FALSE);
                T_MENU_vActivateHotMenu();
            }
        } else {
            vCallAction(al.pt2Function[i]);
        }
        break;
    }
    case M_CHECK_BOX:
        if (!bRight) break;
        T_MENU_vAccept();
        [[fallthrough]];
    case M_CHECK_LIST:
        if (bRight && par.checkList.setCheck != nullptr) par.checkList.setCheck(par.checkList.context);
        T_MENU_vUpdateDisplayStrings(pItem, FALSE);
        break;
    case M_ANGLE_ADJUST: {
        M_ANGLE_ADJUST_PARAMETERS &aa = par.angleadjust;
        S64 s64 = pItem->value.s32Val;
        if (bRight) {
            s64 += aa.stepValue.s32Val;
            if (s64 >= aa.maxValue.s32Val) s64 -= aa.maxValue.s32Val;
        } else {
            s64 -= aa.stepValue.s32Val;
            if (aa.minValue.s32Val >= s64) s64 += aa.maxValue.s32Val;
        }
        pItem->value = DB_DATA_TYPE{};
        pItem->value.s32Val = static_cast<S32>(s64);
        T_MENU_vWriteValue(pItem);
        break;
    }
    default: break;
    }
}
