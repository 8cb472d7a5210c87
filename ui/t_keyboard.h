// The keyboard task (task 8, mailbox 10 published as "TKBD"): polls the scan layer every 40 ms,
// mails each key event to the head of that key's registrant list, keeps the lists as tasks
// register and unregister, and times the long presses (GOTO, VIEW, POWER).
//
// Its entry T_KEYBOARD_vMain is declared with the other task entries (LSVC/l_task_entries.h).
#pragma once

#include "common/pelmor_types.h"
#include "ui/h_keyboard.h"
#include "ui/u_keyboard.h"

// One registration of one key, owned by the keyboard task (a pool block).
typedef struct KEY_USER {
    U32 key_ID;  // the single key bit
    KEY_USAGE usage;
    KEY_STATE state;  // filter
    CURSOR_MODE cursor_mode;
    BOOLEAN repeat;
    BOOLEAN accelerate;
    MBOX mailbox;
    U32 flag;
    struct KEY_USER *next;
} KEY_USER;

// Row of the key table: a hardware key, its bit and its registrant list.
typedef struct {
    HKEY_ID hKey;
    U32 KeyName;  // key bit
    KEY_USER **pListHead;
} KEY_CROSS_REFERENCE;

// Long presses, in milliseconds held: GOTO signals SEMA_KEYBOARD_LONG_GOTO after more than 1499,
// VIEW opens the view-selection menu after more than 1000.
constexpr U32 T_KEYBOARD_LONG_GOTO_MS = 1499;
constexpr U32 T_KEYBOARD_LONG_VIEW_MS = 1000;

// Poll timer: first expiry and period (milliseconds).
constexpr TICKS T_KEYBOARD_POLL_FIRST = 10;
constexpr TICKS T_KEYBOARD_POLL_PERIOD = 40;

// Configures the scan layer for every key whose list head changed since the last call (the head's
// repeat, acceleration and cursor mode; no repeat and CURSOR_4 for an empty list). POWER is never
// configured: it never repeats.
void T_KEYBOARD_vReConfigure(void);

// ---- Orderly stop, driven by the keyboard task.
typedef enum : S32 { POWER_DOWN = 1, RESET = 2 } SHUTDOWN_TYPE;

// CMD_ID_INITIATE_SHUTDOWN (38), from the PC link and the remote control: exactly one of the two
// flags set asks for that kind of stop; both or neither are ignored.
typedef struct {
    GENERIC_MESSAGE header;
    BOOLEAN bReset;
    BOOLEAN bPowerOff;
} MSG_INITIATE_SHUTDOWN;

// Stops every other task (settings saved last) and then resets (RESET) or powers down
// (POWER_DOWN, once the power key is released); does not return for those two.
void T_KEYBOARD_vShutdown(SHUTDOWN_TYPE shutdownType);

// Power-key count-down, called on every poll while the power key is held (and GOTO is not), with
// the milliseconds since its press; after three seconds it shuts the unit down.
void T_KEYBOARD_vPowerCountDown(U32 u32HeldMs);
// Called for every power-key event that is not a press: the count-down starts again.
void T_KEYBOARD_vPowerCountDownCancel(void);
