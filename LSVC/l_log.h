// Log lines, the exit paths of the process, the diagnostic dump and two small text routines.
#pragma once

#include <sys/time.h>

#include "common/pelmor_types.h"

// Formats a text (at most 395 characters, longer texts are truncated) and writes it as one log
// line: "%5d.%03d %5d.%03d %2d %s %s\r\n" (time since the previous line, uptime, task number,
// task name, text). Checks the quit time and starts the log watchdog when asked for.
void log_me(const char *msg, ...) __attribute__((format(printf, 1, 2)));

// Writes one already formatted text as a log line and flushes the stream.
void lm_doit(const char *buffer);

// Logs the text (at most 255 characters) and ends the process with status 1.
[[noreturn]] void bail_out(const char *msg, ...) __attribute__((format(printf, 1, 2)));

// Logs "exit from file %s line #%d status %d" and ends the process with that status (flush, then
// _exit: other threads keep running until then, static destructors do not run).
[[noreturn]] void lm_exit(const char *fname, int lineno, int status);

// The quit timer ("quit_sec"): TRUE once the time since process start has reached it.
BOOLEAN lm_bQuitDue(void);
// Milliseconds since process start at which the quit timer expires; 0 when none is set.
U64 lm_u64QuitTime(void);
// The quit path: dump, "quit seconds expired", exit status 4. Never returns.
[[noreturn]] void lm_quit(const char *fname, int lineno);

// Diagnostic dump of all task-layer tables to standard error (the log stays there afterwards).
void debug_doit(void);

// Handler of SIGTERM and SIGINT: only records the signal; the "signal" service thread dumps (on
// SIGINT), logs the exit line and ends the process with status 2.
void sigterm_handler(int sig);

// The log watchdog thread ("debug_sec").
void *lm_debug(void *pvArg);

// Writes value in radix (2..36, digits "0"-"9" then "A"-"Z"), "-" first when negative, and a
// terminating zero; returns optr. optr must hold 34 characters for radix 2.
char *itoa(int value, char *optr, int radix);

// The absolute monotonic time in milliseconds (low 32 bits), also filled into *ptv when given.
U32 lm_gettime(struct timeval *ptv);

// Reads hexadecimal digits of either case from the start of the text; stops at the first
// character that is not a hexadecimal digit.
U32 atoh(const char *cptr);
