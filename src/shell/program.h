// The program: start-up, the main menu loop and shutdown, on whatever front
// end is attached to the PC. Returns the exit status: 0 after the profile was
// written, nonzero otherwise.
//
// The console message of a failed profile write is meant for the user's own
// screen, after the PC's screen is gone. With `console_out` given it is
// appended there for the caller to print once its front end has torn down
// (the terminal's alternate screen would swallow it); without, it goes to
// standard output at once.
//
// `year` is the run's prediction year (PREDICTION_YEAR_MIN to _MAX), which
// the caller has checked.
#pragma once
#include <string>

#include "astro/calendar.h"
#include "state/dates.h"
#include "state/program.h"
#include "state/run_place.h"

int program_main(std::string* console_out = nullptr, int year = DEFAULT_PREDICTION_YEAR);
// The same on a fresh program object the caller holds (one built for the
// run's year), for a front end that reads the program state while it runs.
// With a run place the run starts on it instead of the profile's place (the
// caller keeps it for the run); Quit writes the profile's own place.
int program_main(Program& prog, std::string* console_out = nullptr, const RunPlace* run_place = nullptr);

// The message printed when userpro.fil cannot be written.
extern const char* const PROFILE_ERROR_MESSAGE;

// Resets the mouse driver and records mouse_present; with a driver, clears
// mouse_event, installs the event callback for the condition mask and sets
// the mickey ratio to 48 x 48. 0x55 at start-up, 0 at shutdown.
void mouse_start(Program& prog, int condition_mask);
