// The DOS console: a queue of keystrokes as DOS delivers them. An ordinary key
// is its character code; an extended key is 0 followed by its scan code.
#pragma once

// Scan codes of the extended keys the program knows.
enum PcScan : int {
  SCAN_ALT_Q = 16,
  SCAN_ALT_E = 18,
  SCAN_ALT_D = 32,
  SCAN_ALT_H = 35,
  SCAN_ALT_X = 45,
  SCAN_F1 = 59,
  SCAN_F10 = 68,
  SCAN_HOME = 71,
  SCAN_UP = 72,
  SCAN_PGUP = 73,
  SCAN_LEFT = 75,
  SCAN_RIGHT = 77,
  SCAN_END = 79,
  SCAN_DOWN = 80,
  SCAN_PGDN = 81,
  SCAN_INS = 82,
  SCAN_DEL = 83,
  SCAN_CTRL_LEFT = 115,
  SCAN_CTRL_RIGHT = 116,
};

// Presents the screen and lets the front end deliver pending input (without
// blocking); nothing else. A break that arrives is left pending.
void pc_console_present_and_poll();
// "Is a key waiting": presents and polls, then is a point where a pending
// break is noticed (its handler runs).
bool pc_console_key_waiting();
// "Read a key without echo": the next byte of the queue (0 introduces an
// extended key, whose scan code is the next byte). Waits when empty.
int pc_console_read_key();

// One keystroke read whole: an ordinary key's character code, or an extended
// key's scan code with `extended` set.
struct ConsoleKey {
  int code;
  bool extended;
};
inline ConsoleKey pc_console_read_keystroke() {
  int code = pc_console_read_key();
  if (code != 0) return {code, false};
  return {pc_console_read_key(), true};
}
// Blocks until input arrives or timeout_ms passes (< 0: no limit), presenting
// the screen first. The program's polling loops call it between passes.
void pc_console_wait(int timeout_ms);

// Front end side: queue keystrokes.
void pc_console_push_key(int code);       // ordinary key, 1..255
void pc_console_push_extended(int scan);  // extended key
int pc_console_queued();                  // bytes in the queue
void pc_console_clear();
