// Keypad device layer: a thread turns the keypad's input events into a table of sixteen raw key
// states that the scan layer copies on every poll.
#pragma once

#include "common/pelmor_types.h"

// Device key index.
typedef enum : S32 {
    DKEY_POWER = 0,
    DKEY_MENU = 1,
    DKEY_EXIT = 2,
    DKEY_VIEW = 3,
    DKEY_ZOOM_IN = 4,
    DKEY_ZOOM_OUT = 5,
    DKEY_MARK = 6,
    DKEY_GOTO = 7,
    DKEY_INFO = 8,
    DKEY_CURSOR_UP = 9,
    DKEY_CURSOR_DOWN = 10,
    DKEY_CURSOR_LEFT = 11,
    DKEY_CURSOR_RIGHT = 12,
    DKEY_SOFT_KEY_1 = 13,
    DKEY_SOFT_KEY_2 = 14,
    DKEY_SOFT_KEY_3 = 15,
    DKEY_NUM_KEYS = 16,
} DKEY;

// The device key of an input-event key code, or -1 for a code that is no key of the keypad.
S32 DD_KEYBOARD_s32KeyFromCode(U32 u32Code);

// Once per process (later calls do nothing): clears the raw states and starts the detached
// service thread "keyboard", which reads the keypad's events until the device ends. Keys of the
// host window reach the same table whether or not the device could be opened.
void DD_KEYBOARD_vInit(void);

// Copies the 16 raw states (TRUE while held) into pbList; first applies the fake key of the
// option "fake_key" (a device key that toggles by itself: pressed 100 ms, released 250 ms).
void DD_KEYBOARD_vGetState(BOOLEAN *pbList);

// The raw state of one key, read now (no fake key). Any thread may call it.
BOOLEAN DD_KEYBOARD_bRawState(DKEY key);

// No operation on this keypad.
void DD_KEYBOARD_vPhasedScan(void);

// The device thread's body (argument unused, returns NULL when the device ends).
void *DD_KEYBOARD_vThread(void *pvArg);
