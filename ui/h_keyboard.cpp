// Key scan layer.
#include "ui/h_keyboard.h"

#include <array>
#include <atomic>

#include "core/h_tick.h"
#include "ui/dd_keyboard.h"

namespace {

// Scan state of every key; the keyboard task's alone.
std::array<H_KEY_STATE, HKEY_NUM_KEYS> s_keyState{};

// Whether each key is down as of the last scan, for H_KEYBOARD_bIsDown in other tasks.
std::array<std::atomic<BOOLEAN>, HKEY_NUM_KEYS> s_abDown{};

// The device key of each hardware key (the cursor key combines the four arrows).
constexpr std::array<DKEY, HKEY_NUM_KEYS> s_aDeviceKey = {
    DKEY_POWER, DKEY_MENU, DKEY_EXIT,       DKEY_VIEW,       DKEY_NUM_KEYS /* cursor */, DKEY_ZOOM_IN, DKEY_ZOOM_OUT,
    DKEY_MARK,  DKEY_GOTO, DKEY_INFO,       DKEY_SOFT_KEY_1, DKEY_SOFT_KEY_2,            DKEY_SOFT_KEY_3,
};

// Arrow bits of the cursor key.
constexpr U32 ARROW_UP = 1, ARROW_DOWN = 2, ARROW_LEFT = 4, ARROW_RIGHT = 8;

BOOLEAN bValidKey(HKEY_ID key) { return key >= 0 && key < HKEY_NUM_KEYS; }

// Press, repeat and release of one key whose raw state is bHeld.
void vStepKey(H_KEY_STATE &k, BOOLEAN bHeld, U32 u32Now) {
    if (bHeld) {
        if (k.state != KEY_DOWN) {
            k.state = KEY_DOWN;
            k.changed = TRUE;
            // Every press reports count 1, with or without repeat.
            k.acceleration_count = 1;
            if (k.repeat) {
                k.count_down = H_KEYBOARD_REPEAT_DELAY;
                k.elapsed = u32Now;
            }
        } else if (k.repeat) {
            // The repeat runs while repeat is on; a count-down that lands exactly on 0 fires on
            // the next poll rather than stopping the repeat.
            const U32 u32Passed = H_TICK_u32ElapsedTime(k.elapsed, u32Now);
            k.elapsed = u32Now;
            k.count_down -= static_cast<S32>(u32Passed > 0x3FFFFFFFu ? 0x3FFFFFFFu : u32Passed);
            if (k.count_down <= 0) {
                // The overshoot carries over, so repeats stay on a 200 ms grid.
                k.count_down += H_KEYBOARD_REPEAT_PERIOD;
                k.changed = TRUE;
                if (k.accelerate) ++k.acceleration_count;
            }
        }
    } else if (k.state != KEY_UP) {
        k.state = KEY_UP;
        k.changed = TRUE;
    }
}

CURSOR_POSITION eCursorFromArrows(U32 u32Mask, CURSOR_MODE mode) {
    CURSOR_POSITION eDiagonal = CURSOR_ILLEGAL;
    switch (u32Mask) {
    case 0: return CURSOR_UP;
    case ARROW_UP: return CURSOR_NORTH;
    case ARROW_DOWN: return CURSOR_SOUTH;
    case ARROW_LEFT: return CURSOR_WEST;
    case ARROW_RIGHT: return CURSOR_EAST;
    case ARROW_UP | ARROW_LEFT: eDiagonal = CURSOR_NORTH_WEST; break;
    case ARROW_DOWN | ARROW_LEFT: eDiagonal = CURSOR_SOUTH_WEST; break;
    case ARROW_UP | ARROW_RIGHT: eDiagonal = CURSOR_NORTH_EAST; break;
    case ARROW_DOWN | ARROW_RIGHT: eDiagonal = CURSOR_SOUTH_EAST; break;
    default: return CURSOR_ILLEGAL;  // opposite arrows, three or four arrows
    }
    return mode == CURSOR_4 ? CURSOR_ILLEGAL : eDiagonal;
}

void vPublishDown(void) {
    for (size_t i = 0; i < s_keyState.size(); ++i)
        s_abDown[i].store(s_keyState[i].state == KEY_DOWN ? TRUE : FALSE, std::memory_order_relaxed);
}

}  // namespace

void H_KEYBOARD_vInit(void) {
    DD_KEYBOARD_vInit();
    for (H_KEY_STATE &k : s_keyState) {
        k = H_KEY_STATE{};
        k.cursor = CURSOR_UP;
        k.c_mode = NOT_CURSOR_KEY;
    }
    s_keyState[HKEY_CURSOR].c_mode = CURSOR_4;
    H_KEYBOARD_bProcessKeys();
    for (H_KEY_STATE &k : s_keyState) k.changed = FALSE;
}

BOOLEAN H_KEYBOARD_bProcessKeys(void) {
    std::array<BOOLEAN, DKEY_NUM_KEYS> abRaw{};
    DD_KEYBOARD_vGetState(abRaw.data());
    const U32 u32Now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();

    for (size_t i = 0; i < s_keyState.size(); ++i) {
        if (i == HKEY_CURSOR) continue;
        vStepKey(s_keyState[i], abRaw[s_aDeviceKey[i]], u32Now);
    }

    H_KEY_STATE &cursor = s_keyState[HKEY_CURSOR];
    const U32 u32Mask = (abRaw[DKEY_CURSOR_UP] ? ARROW_UP : 0u) | (abRaw[DKEY_CURSOR_DOWN] ? ARROW_DOWN : 0u) |
                        (abRaw[DKEY_CURSOR_LEFT] ? ARROW_LEFT : 0u) | (abRaw[DKEY_CURSOR_RIGHT] ? ARROW_RIGHT : 0u);
    const CURSOR_POSITION eDirection = eCursorFromArrows(u32Mask, cursor.c_mode);
    if (eDirection != cursor.cursor) {
        cursor.cursor = eDirection;
        cursor.changed = TRUE;
    }
    vStepKey(cursor, u32Mask != 0 ? TRUE : FALSE, u32Now);

    vPublishDown();
    for (const H_KEY_STATE &k : s_keyState) {
        if (k.changed) return TRUE;
    }
    return FALSE;
}

BOOLEAN H_KEYBOARD_bFetchKeyEvent(HKEY_ID *phKey, KEY_STATE *pState, U32 *pu32RepeatCount, CURSOR_POSITION *pCursor) {
    for (size_t i = 0; i < s_keyState.size(); ++i) {
        H_KEY_STATE &k = s_keyState[i];
        if (!k.changed) continue;
        k.changed = FALSE;
        if (phKey != nullptr) *phKey = static_cast<HKEY_ID>(i);
        if (pState != nullptr) *pState = k.state;
        if (pu32RepeatCount != nullptr) *pu32RepeatCount = k.acceleration_count;
        if (pCursor != nullptr) *pCursor = k.cursor;
        return TRUE;
    }
    return FALSE;
}

void H_KEYBOARD_vSetupKey(HKEY_ID key, BOOLEAN bRepeat, BOOLEAN bAccelerate, CURSOR_MODE cursor_mode) {
    if (!bValidKey(key)) return;
    H_KEY_STATE &k = s_keyState[static_cast<size_t>(key)];
    k.repeat = bRepeat ? TRUE : FALSE;
    k.accelerate = bAccelerate ? TRUE : FALSE;
    k.c_mode = cursor_mode;
    k.changed = FALSE;
    if (k.repeat) {
        k.count_down = H_KEYBOARD_REPEAT_DELAY;
        k.acceleration_count = 1;
        k.elapsed = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    } else {
        k.count_down = 0;
        k.acceleration_count = 0;
        k.elapsed = 0;
    }
}

BOOLEAN H_KEYBOARD_bIsDown(HKEY_ID hKey) {
    if (!bValidKey(hKey)) return FALSE;
    return s_abDown[static_cast<size_t>(hKey)].load(std::memory_order_relaxed);
}

BOOLEAN H_KEYBOARD_bIsPowerPressed(void) { return DD_KEYBOARD_bRawState(DKEY_POWER); }
