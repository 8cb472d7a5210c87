// Host keypad: the unit's keys on a PC.
//
// Key events come as the host's own Linux input-event records (struct input_event: time, U16
// type, U16 code, S32 value; 24 bytes on a 64-bit host) from the mapped "/dev/input/event0",
// which tests create as a FIFO, and from the host window, which hands its keyboard keys in as
// input-event key codes. Both reach the one handler that the keypad's device layer sets.
//
// A FIFO stands for a device that never closes: the layer keeps a write end of its own open, so
// a writer that comes and goes (a test, a script) never ends the reading.
#pragma once

#include "common/pelmor_types.h"

// Input-event type of key events and the values of a key event.
constexpr U16 HOST_KEYPAD_EV_KEY = 1;
constexpr S32 HOST_KEYPAD_RELEASE = 0;
constexpr S32 HOST_KEYPAD_PRESS = 1;
constexpr S32 HOST_KEYPAD_AUTOREPEAT = 2;

// One input event, without its time stamp.
typedef struct {
    U16 u16Type;
    U16 u16Code;
    S32 s32Value;
} HOST_KEYPAD_EVENT;

// Size of one record as the host's kernel writes it (sizeof(struct input_event)).
U32 HOST_KEYPAD_u32RecordSize(void);

// The device path the unit opens (mapped "/dev/input/event0").
const char *HOST_KEYPAD_pcDevicePath(void);

// Opens the keypad device read-only; the descriptor, or -1 (errno set) when it cannot be opened.
// Opening a FIFO does not wait for a writer.
int HOST_KEYPAD_iOpen(void);

// Reads one whole record from the descriptor into *pEvent, waiting for it. Returns 1 for an
// event; 0 at the end of the device; -1 on an error, with errno (EINTR: interrupted, call again).
// A record that arrives in several parts is put together; one cut off by the end of the device is
// dropped.
int HOST_KEYPAD_iReadEvent(int iFd, HOST_KEYPAD_EVENT *pEvent);

// Closes a descriptor of HOST_KEYPAD_iOpen (and the FIFO's own write end).
void HOST_KEYPAD_vClose(int iFd);

// Writes one record (time stamp now) to the descriptor, as the kernel would. TRUE when the whole
// record was written. For tests and tools that feed the FIFO.
BOOLEAN HOST_KEYPAD_bWriteEvent(int iFd, U16 u16Type, U16 u16Code, S32 s32Value);

// Where key events of the host window go: the keypad's device layer sets it (NULL: dropped).
// Setting it also connects the host window's keyboard (HOST_KEYPAD_vWindowKey).
typedef void (*HOST_KEYPAD_HANDLER)(const HOST_KEYPAD_EVENT *pEvent);
void HOST_KEYPAD_vSetHandler(HOST_KEYPAD_HANDLER pfHandler);

// Input-event key codes of the unit's keypad.
enum : U16 {
    HOST_KEYPAD_CODE_POWER = 46,
    HOST_KEYPAD_CODE_MENU = 50,
    HOST_KEYPAD_CODE_EXIT = 30,
    HOST_KEYPAD_CODE_VIEW = 28,
    HOST_KEYPAD_CODE_ZOOM_IN = 106,
    HOST_KEYPAD_CODE_ZOOM_OUT = 103,
    HOST_KEYPAD_CODE_MARK = 36,
    HOST_KEYPAD_CODE_GOTO = 18,
    HOST_KEYPAD_CODE_INFO = 24,
    HOST_KEYPAD_CODE_CURSOR_UP = 105,
    HOST_KEYPAD_CODE_CURSOR_DOWN = 108,
    HOST_KEYPAD_CODE_CURSOR_LEFT = 23,
    HOST_KEYPAD_CODE_CURSOR_RIGHT = 49,
    HOST_KEYPAD_CODE_SOFT_KEY_1 = 48,
    HOST_KEYPAD_CODE_SOFT_KEY_2 = 33,
    HOST_KEYPAD_CODE_SOFT_KEY_3 = 37,
};

// A key of the host window: u32Code is one of the key codes above (others are ignored by the
// keypad), bDown TRUE for a press and FALSE for a release. Any thread may call it; the signature
// fits a window's key callback of the form void (*)(U32 key, BOOLEAN bDown).
void HOST_KEYPAD_vInjectKey(U32 u32Code, BOOLEAN bDown);

// A key of the PC keyboard in the host window (u32Key: its Linux input key code), handed on as
// the unit's key: arrows = cursor, Esc or Backspace = EXIT, Enter or V = VIEW, M = MENU,
// + = - (and the keypad's + and -, Page Up, Page Down) = ZOOM IN / ZOOM OUT, Space = MARK, G = GO TO,
// I = INFO, P or F12 = POWER, F1 to F3 = soft keys 1 to 3. Other keys are dropped.
void HOST_KEYPAD_vWindowKey(U32 u32Key, BOOLEAN bDown);
