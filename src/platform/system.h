// The rest of the PC: the front end seam, speaker, sleeps, system clock and
// the break key.
#pragma once
#include <cstdint>

class PcFrontend;
// Hands the PC to a front end (and resets the PC's state). The front end
// lives as long as it is installed.
void pc_attach(PcFrontend* frontend);
PcFrontend* pc_frontend();

// The error signal.
void pc_speaker_beep();
// Sleeps (real in a terminal, counted in the headless front end); a point
// where a pending break is noticed.
void pc_sleep_ms(int ms);
// The system clock: seconds since 1970-01-01 00:00 UTC.
int64_t pc_clock_now();
// Milliseconds from an arbitrary start, for time-outs (real in a terminal,
// counted in the headless front end).
int64_t pc_monotonic_ms();
// Waits until fd takes output, input may be there, or timeout_ms passes.
void pc_wait_output(int fd, int timeout_ms);

// Break key (Ctrl+Break, or Ctrl+C as DOS treats it). While a handler is
// installed, a break from the front end is noticed at the next keyboard
// poll, key read or sleep and calls the handler (which may throw to unwind).
// Without a handler Ctrl+C is an ordinary key (3).
using PcBreakHandler = void (*)();
void pc_break_set_handler(PcBreakHandler handler);
void pc_break_raise();  // front end side: the user pressed the break key
void pc_break_check();  // the program side: call the handler if a break is pending
// The program side, without the handler: whether a break is pending (while a
// handler is installed), clearing it. A computation that stops on its own
// asks this instead of letting the handler unwind through it.
bool pc_break_take();

// The front end asked the program to end as its Quit does (the terminal was
// closed or the process told to terminate). Thrown from the console services
// and caught by the program's entry, which then shuts down in order.
struct PcShutdownRequest {};

// The run was asked to end as Quit does (SIGTERM, SIGHUP, SIGINT, or the
// terminal went away). pc_shutdown_request() only sets a flag, so a signal
// handler may call it. The flag stays set for the rest of the run: a wait
// that may never end (an output that takes nothing) polls it and gives up.
void pc_shutdown_request();
bool pc_shutdown_requested();
void pc_shutdown_reset();  // a new run starts: no request
