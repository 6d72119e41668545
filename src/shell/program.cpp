#include "shell/program.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>

#include "chart/chart.h"
#include "places/profile.h"
#include "places/text_field.h"
#include "platform/printer_port.h"
#include "platform/system.h"
#include "platform/video.h"
#include "shell/banners.h"
#include "shell/main_menu.h"
#include "state/program.h"
#include "state/run_place.h"
#include "textui/mouse.h"
#include "textui/pick_list.h"
#include "textui/screen.h"
#include "textui/window.h"

const char* const PROFILE_ERROR_MESSAGE = "Sorry, couldn't create a file named \"USERPRO.FIL\"!\n";

namespace {
constexpr int START_EVENT_MASK = 0x55;  // moved, left, right and middle button released
constexpr int POINTER_SCREEN_MASK = 0x0000;
constexpr int POINTER_CURSOR_MASK = 0x3EE8;

// A run that may not save the profile says so before the menu and at the end.
const char* const PROFILE_UNREADABLE_NOTICE =
    " userpro.fil cannot be read: it is kept, and changes will not be saved. ";
const char* const PROFILE_IN_USE_NOTICE = " Another Lunafin is using userpro.fil: changes will not be saved. ";
const char* const PROFILE_UNREADABLE_MESSAGE =
    "userpro.fil could not be read: it is kept, and changes were not saved.\n";
const char* const PROFILE_IN_USE_MESSAGE = "Another Lunafin was using userpro.fil: changes were not saved.\n";
const char* const PROFILE_CHANGED_MESSAGE =
    "userpro.fil changed during the run: it is kept, and changes were not saved.\n";

void console_message(std::string* console_out, const char* text) {
  if (console_out) {
    *console_out += text;
  } else {
    std::fputs(text, stdout);
    std::fflush(stdout);
  }
}
}  // namespace

void mouse_start(Program& prog, int condition_mask) {
  int buttons = 0;
  prog.app.mouse_present = int16_t(mouse_reset(prog, buttons) != 0);
  if (!prog.app.mouse_present) return;
  prog.app.mouse_event = MouseEvent{};
  mouse_set_handler(prog, condition_mask);
  mouse_set_ratio(48, 48);
}

int program_main(std::string* console_out, int year) {
  Program prog(year);
  return program_main(prog, console_out);
}

int program_main(Program& prog, std::string* console_out, const RunPlace* run_place) {
  // Start-up.
  std::unique_ptr<uint8_t[]> user_screen(new (std::nothrow) uint8_t[PC_PAGE_BYTES]);
  if (!user_screen) return 1;  // nothing has been touched yet
  int cursor = save_cursor_pos(prog);
  cursor_hide();
  save_rect(0, 0, 24, 79, user_screen.get());
  mouse_start(prog, START_EVENT_MASK);
  if (prog.app.mouse_present) mouse_set_text_cursor(0, POINTER_SCREEN_MASK, POINTER_CURSOR_MASK);
  set_text_attr(prog, MAIN_ATTR);
  clear_screen(MAIN_ATTR);
  draw_box(prog, 0, 0, 24, 79, 3);
  ProfileSession profile(prog);  // reads it, and holds it until the end
  // A place from the command line is shown in place of the profile's, which
  // stays in the indices and so in the profile.
  if (run_place) enter_run_place(prog.app, *run_place);
  // Runs in this directory share its profile and so its lock: with the lock
  // held no other run is printing here, and a dated job's temporary left
  // behind is a killed run's.
  if (profile.holds_lock()) pc_printer_remove_stale_temporaries();
  show_printer_line(prog);
  main_menu_create(prog);
  // Only a profile this run will save must be writable: one that cannot be
  // read is kept as it is, and the run goes on with the defaults.
  if (profile.hold() == PROFILE_HELD && !profile_can_be_written()) prog.run_state = RUN_CANNOT_CREATE_PROFILE;
  set_default_date(prog.app);
  show_status(prog);

  bool fatal = false;
  std::string fatal_message;
  int fatal_status = 1;
  std::exception_ptr unexpected;
  if (prog.run_state == RUN_RUNNING) {
    try {
      if (profile.hold() != PROFILE_HELD)
        show_notice(prog, profile.hold() == PROFILE_UNREADABLE ? PROFILE_UNREADABLE_NOTICE : PROFILE_IN_USE_NOTICE);
      main_menu_run(prog);
    } catch (const PcShutdownRequest&) {
      prog.run_state = RUN_QUIT;  // the terminal went away: end as Quit does
    } catch (const ChartFatal& chart_fatal) {
      // Graphics could not be used: the user's screen comes back, the
      // profile is left as it was, and the chart's message is printed.
      fatal = true;
      fatal_message = chart_fatal.message;
      fatal_status = chart_fatal.status;
    } catch (const std::exception&) {
      // Anything else (memory ran out): the run still ends in order and the
      // profile is written; the caller reports the error.
      unexpected = std::current_exception();
    }
  }

  // Shutdown.
  if (prog.app.mouse_present) {
    mouse_start(prog, 0);
    mouse_set_ratio(8, 16);
  }
  main_menu_close(prog);
  // A dialog left open by an unwinding operation goes with the screen.
  pick_reset(prog);
  win_reset(prog);
  restore_rect(0, 0, 24, 79, user_screen.get());
  if (cursor != 0)
    restore_cursor_pos(prog, cursor);
  else
    set_cursor(0, 0);  // 0 would mean "the position kept last", not row 0, column 0
  cursor_normal();
  if (fatal) {
    console_message(console_out, fatal_message.c_str());
    return fatal_status;
  }
  if (prog.run_state == RUN_CANNOT_CREATE_PROFILE) {
    console_message(console_out, PROFILE_ERROR_MESSAGE);
    return 1;
  }
  int status = 1;
  switch (profile.save()) {
    case PROFILE_SAVED: status = 0; break;
    case PROFILE_NOT_HELD:
      console_message(console_out,
                      profile.hold() == PROFILE_UNREADABLE ? PROFILE_UNREADABLE_MESSAGE : PROFILE_IN_USE_MESSAGE);
      break;
    case PROFILE_CHANGED: console_message(console_out, PROFILE_CHANGED_MESSAGE); break;
    case PROFILE_SAVE_FAILED: console_message(console_out, PROFILE_ERROR_MESSAGE); break;
  }
  // An unexpected error goes on to the caller once the profile is written.
  if (unexpected) std::rethrow_exception(unexpected);
  return status;
}
