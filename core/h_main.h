// Process start-up: the option globals and the start of the unit's tasks.
#pragma once

#include <atomic>

#include "common/pelmor_types.h"

// Option globals, written only by main before any task runs (task_disabled lives with the
// task layer).
extern U64 quit_seconds;      // "quit_sec", milliseconds since process start; 0 = off
extern U32 debug_seconds;     // "debug_sec", seconds; 0 = off
extern U32 opt_fakekey;       // "fake_key", key number; 0xFFFFFFFF = off
extern U64 opt_sleeper;       // "sleeper", microseconds; default 1000
extern BOOLEAN opt_nolog;     // "no_log"
extern BOOLEAN opt_noadc;     // "no_adc"
extern BOOLEAN opt_fake_transducer;  // "fake_transducer"
extern BOOLEAN opt_fsync;     // "fsync"
extern BOOLEAN opt_nodisclaimer;     // "nodisclaimer"
extern BOOLEAN opt_notone;    // "notone"
extern const char model_string[];    // "M613vQX"

// Set (once, FALSE to TRUE) by the start-up task at the end of its initialisation.
extern std::atomic<BOOLEAN> bStartupTaskInitialized;

// Steps 1-9 of the start: empties the data store, sets up the platform, binds the mailbox
// semaphores, starts the UART and start-up tasks, waits for the start-up task's initialisation
// and starts the other 45 tasks; returns after the last start.
void H_MAIN_vStartTasks(void);

// H_MAIN_vStartTasks, then sleeps for ever (waking for the quit timer when one is set).
void Main(void);
