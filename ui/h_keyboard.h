// Key scan layer: turns snapshots of the raw key states into per-key events (press, release,
// auto-repeat, eight-way cursor direction). Everything but H_KEYBOARD_bIsDown and
// H_KEYBOARD_bIsPowerPressed belongs to the keyboard task alone.
#pragma once

#include "common/pelmor_types.h"
#include "ui/u_keyboard.h"

// Hardware key id: the four cursor arrows are one key.
typedef enum : S32 {
    HKEY_POWER = 0,
    HKEY_MENU = 1,
    HKEY_EXIT = 2,
    HKEY_VIEW = 3,
    HKEY_CURSOR = 4,
    HKEY_ZOOM_IN = 5,
    HKEY_ZOOM_OUT = 6,
    HKEY_MARK = 7,
    HKEY_GOTO = 8,
    HKEY_INFO = 9,
    HKEY_SOFT_KEY_1 = 10,
    HKEY_SOFT_KEY_2 = 11,
    HKEY_SOFT_KEY_3 = 12,
    HKEY_NUM_KEYS = 13,
} HKEY_ID;

// Scan state of one key.
typedef struct {
    KEY_STATE state;          // 0 before the first scan
    CURSOR_POSITION cursor;
    CURSOR_MODE c_mode;
    BOOLEAN changed;          // an event is waiting
    BOOLEAN repeat;
    BOOLEAN accelerate;
    S32 count_down;           // milliseconds to the next repeat
    U32 acceleration_count;   // reported as the event's count
    TICKS elapsed;            // reference time of the repeat count-down
} H_KEY_STATE;

// First repeat this long after the press, then one every period (milliseconds).
constexpr S32 H_KEYBOARD_REPEAT_DELAY = 500;
constexpr S32 H_KEYBOARD_REPEAT_PERIOD = 200;

// Starts the device layer and sets every key to no repeat, cursor CURSOR_UP, NOT_CURSOR_KEY (the
// cursor key CURSOR_4); one scan takes the keys held now, without events: a key held at start
// gives nothing until it is released (a KEY_UP) and pressed again.
void H_KEYBOARD_vInit(void);

// One scan; TRUE when it left at least one event waiting (a direction change of the held cursor
// key included).
BOOLEAN H_KEYBOARD_bProcessKeys(void);

// Takes the waiting event of the lowest key id: its id, state, count and cursor direction. FALSE
// when none waits.
BOOLEAN H_KEYBOARD_bFetchKeyEvent(HKEY_ID *phKey, KEY_STATE *pState, U32 *pu32RepeatCount, CURSOR_POSITION *pCursor);

// Sets a key's repeat, acceleration and cursor mode and drops its waiting event. With repeat the
// count-down starts afresh (500 ms, count 1), without it the repeat state is cleared.
void H_KEYBOARD_vSetupKey(HKEY_ID key, BOOLEAN bRepeat, BOOLEAN bAccelerate, CURSOR_MODE cursor_mode);

// TRUE while the key is down as of the last scan. Any task may call it.
BOOLEAN H_KEYBOARD_bIsDown(HKEY_ID hKey);

// The raw power key, read now. Any task may call it.
BOOLEAN H_KEYBOARD_bIsPowerPressed(void);
