// Writes key events into the keypad FIFO the way the kernel's input layer does: whole Linux
// `struct input_event` records, built here independently of the unit's own keypad layer.
#pragma once

#include <string>
#include <vector>

#include "common/pelmor_types.h"

namespace keypad_writer {

// Size of one record on this host (sizeof(struct input_event)).
size_t sizRecord(void);

// One record: type, code, value.
struct Event {
    U16 u16Type;
    U16 u16Code;
    S32 s32Value;
};
constexpr U16 EV_TYPE_SYN = 0;
constexpr U16 EV_TYPE_KEY = 1;

// The bytes of the records, back to back.
std::vector<unsigned char> vecRecords(const std::vector<Event> &events);

// Creates the FIFO (and its directories) at sPath.
bool bMakeFifo(const std::string &sPath);

// Opens the FIFO for writing once a reader has it open (waits up to 10 s); -1 on failure.
int iOpenWriter(const std::string &sPath);

// Writes the bytes in one write(); true when all were written.
bool bWriteAll(int iFd, const std::vector<unsigned char> &bytes);

// A key press (value 1) or release (value 0) as one record.
bool bKey(int iFd, U16 u16Code, bool bDown);

}  // namespace keypad_writer
