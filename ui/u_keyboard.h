// Keys as the rest of the unit sees them: the key bits, key states, cursor directions,
// registration classes, the three keyboard messages and the client functions with which a task
// takes keys for its mailbox and gives them back.
//
// A task registers its mailbox for a set of keys with a priority class (KEY_USAGE). Each key keeps
// its own list of registrations, ordered by class (larger first, newest first among equals), and
// only the head of a list receives that key: a MSG_KEY_CHANGE (command 37) in its mailbox, sent at
// message priority 1 without acknowledge semaphore; the receiver frees it (H_MEMORY_vDumpMail).
//
// Note: KEY_UP and KEY_DOWN are also macros of <linux/input.h>; never include both headers in one
// source file (the keypad host layer keeps the Linux header to itself).
#pragma once

#include "common/cmd_id.h"
#include "common/pelmor_types.h"

// Key bits of messages and registrations. Bit 0x400 belongs to no key; bits above 0x2000 are
// ignored, so masks such as 0xFFEF ("every key but the cursor") are fine.
enum : U32 {
    KEY_BIT_POWER = 0x1,
    KEY_BIT_VIEW = 0x2,
    KEY_BIT_MENU = 0x4,
    KEY_BIT_EXIT = 0x8,
    KEY_BIT_CURSOR = 0x10,
    KEY_BIT_ZOOM_IN = 0x20,
    KEY_BIT_ZOOM_OUT = 0x40,
    KEY_BIT_MARK = 0x80,
    KEY_BIT_GOTO = 0x100,
    KEY_BIT_INFO = 0x200,
    KEY_BIT_SOFT_KEY_1 = 0x800,
    KEY_BIT_SOFT_KEY_2 = 0x1000,
    KEY_BIT_SOFT_KEY_3 = 0x2000,
};

// State of a key event, or the state filter of a registration (KEY_CHANGE: both).
typedef enum : S32 { KEY_UP = 1, KEY_DOWN = 2, KEY_CHANGE = 3 } KEY_STATE;

// Direction of the cursor key (the four arrows are one key).
typedef enum : S32 {
    CURSOR_NORTH = 1,
    CURSOR_NORTH_EAST = 2,
    CURSOR_EAST = 3,
    CURSOR_SOUTH_EAST = 4,
    CURSOR_SOUTH = 5,
    CURSOR_SOUTH_WEST = 6,
    CURSOR_WEST = 7,
    CURSOR_NORTH_WEST = 8,
    CURSOR_UP = 9,  // no arrow held; also the cursor value of every other key
    CURSOR_ILLEGAL = 10,
} CURSOR_POSITION;

// How the cursor key is read: CURSOR_4 makes the diagonals illegal.
typedef enum : S32 { CURSOR_4 = 1, CURSOR_8 = 2, NOT_CURSOR_KEY = 3 } CURSOR_MODE;

// Priority class of a registration; a larger value takes precedence.
typedef enum : S32 {
    REGISTER_BASIC = 1,
    REGISTER_EXCLUSIVE = 2,
    REGISTER_VIEW = 3,
    REGISTER_POP_UP = 4,
    REGISTER_MENU = 5,
    REGISTER_DIALOG_BOX = 6,
    REGISTER_POS_TUTORIAL = 7,
    REGISTER_SYSTEM_STATUS = 8,
    REGISTER_PC_CONNECT = 9,
    REGISTER_ALARM = 10,
    REGISTER_CONTRAST = 11,
    REGISTER_SCREEN_CAPTURE = 12,
    REGISTER_STARTUP = 13,
    REGISTER_REFLASH = 14,
    REGISTER_DIAGNOSTIC = 15,
} KEY_USAGE;

// CMD_ID_REGISTER_FOR_KEYS (35).
typedef struct {
    GENERIC_MESSAGE header;
    U32 keys;             // key bits
    U32 flag;             // carried into every MSG_KEY_CHANGE of the registration, unread
    MBOX mailbox;         // receives the keys
    KEY_STATE state;      // which events are wanted
    KEY_USAGE usage;
    CURSOR_MODE cursor_mode;
    BOOLEAN repeat;       // auto-repeat while held
    BOOLEAN accelerate;   // repeats count up
    BOOLEAN pass;         // set by the keyboard task once an entry was added
} MSG_REGISTER_FOR_KEYS;

// CMD_ID_UNREGISTER_FOR_KEYS (36).
typedef struct {
    GENERIC_MESSAGE header;
    U32 keys;
    MBOX mailbox;
} MSG_UNREGISTER_FOR_KEYS;

// CMD_ID_KEY_CHANGE (37): one key event for the head of that key's list.
typedef struct {
    GENERIC_MESSAGE header;
    U32 key;                 // one key bit
    KEY_STATE state;         // KEY_UP or KEY_DOWN
    U32 count;               // 1 for a press; grows by one per repeat when acceleration is on
    CURSOR_POSITION cursor;  // CURSOR_UP for keys other than the cursor
    U32 flag;                // the registration's flag
} MSG_KEY_CHANGE;

// Asks the keyboard task to give the keys to mboxOwner (flag 0). FALSE, sending nothing, when the
// keyboard task has not published "TKBD" (or the item is invalid). Never waits: the registration
// takes effect when the keyboard task reads its mailbox.
BOOLEAN U_KEYBOARD_bRegisterKeys(MBOX mboxOwner, U32 u32Keys, KEY_STATE state, BOOLEAN bRepeat, BOOLEAN bAccelerate,
                                 CURSOR_MODE cursorMode, KEY_USAGE usage);

// Takes back, for each key of u32Keys, the strongest registration of mboxOwner. FALSE as above.
BOOLEAN U_KEYBOARD_bUnregisterKeys(MBOX mboxOwner, U32 u32Keys);
