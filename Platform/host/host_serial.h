// Serial ports on the PC: pseudo-terminals at the mapped device paths.
//
// The unit opens "/dev/ttyS0", "/dev/ttyS1", "/dev/ttySC0" and "/dev/ttySC1" through the host
// path mapping (PELMOR_ROOT) and runs its ordinary termios code on them. On the PC each of these
// paths is a symbolic link to the slave side of a pseudo-terminal; whatever plays the instrument,
// the PC or the accessory sits on the master side (or on the other end of a socat pty pair):
//
//   - in-process tests and emulated instruments call HOST_SERIAL_bCreatePty, which makes the
//     pair, puts the link at the mapped path and hands back the master;
//   - a test of the real binary runs socat, for example
//       socat pty,raw,echo=0,link=$PELMOR_ROOT/dev/ttyS0 pty,raw,echo=0,link=$PELMOR_ROOT/peer0
//     and talks to the unit through the second link.
//
// The unit never creates the links itself: a port whose path is missing stays closed, as a board
// port whose device cannot be opened. It also opens nothing at those paths but pseudo-terminal
// slaves, so that a run without PELMOR_ROOT never reconfigures a real serial port of the machine.
#pragma once

#include "common/pelmor_types.h"

// Opens the mapped device path for the unit's driver (iFlags: O_RDONLY, O_WRONLY or O_RDWR;
// O_NOCTTY and close-on-exec are added). The descriptor is never 0, 1 or 2. -1 when the path does
// not exist, is not a pseudo-terminal slave, or cannot be opened (logged).
int HOST_SERIAL_iOpen(const char *pcDevice, int iFlags);

// TRUE when the descriptor is the slave side of a pseudo-terminal.
BOOLEAN HOST_SERIAL_bIsPseudoTerminal(int iFd);

// The peer's side of one port.
typedef struct {
    int iMaster;  // read and write the port's line here; -1 when not created
    int iSlave;   // held open so that the line stays up while the unit closes and reopens it
} HOST_SERIAL_PTY;

// Creates a pseudo-terminal pair in raw mode and puts a symbolic link to its slave at the mapped
// path of pcDevice (creating the directories, replacing an older link). FALSE (logged, nothing
// left behind) when that fails.
BOOLEAN HOST_SERIAL_bCreatePty(const char *pcDevice, HOST_SERIAL_PTY *pPty);

// Removes the link (when it still points to this pair) and closes both sides.
void HOST_SERIAL_vClosePty(const char *pcDevice, HOST_SERIAL_PTY *pPty);
