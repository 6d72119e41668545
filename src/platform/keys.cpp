#include "platform/keys.h"

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/system.h"

namespace {
DosKey code(int c) { return {DosKey::CODE, c}; }
DosKey scan(int s) { return {DosKey::SCAN, s}; }

// Navigation keys: scan codes plain, with Ctrl, with Alt (Shift gives plain),
// in the order of PcKey.
const int NAV_SCAN[10][3] = {
    {SCAN_UP, 141, 152},
    {SCAN_DOWN, 145, 160},
    {SCAN_LEFT, SCAN_CTRL_LEFT, 155},
    {SCAN_RIGHT, SCAN_CTRL_RIGHT, 157},
    {SCAN_HOME, 119, 151},
    {SCAN_END, 117, 159},
    {SCAN_PGUP, 132, 153},
    {SCAN_PGDN, 118, 161},
    {SCAN_INS, 146, 162},
    {SCAN_DEL, 147, 163},
};

// F1..F12 plain, with Shift, Ctrl and Alt.
DosKey function_key(int n, int mods) {
  if (n <= 10) {
    if (mods & PC_MOD_CTRL) return scan(94 + n - 1);
    if (mods & PC_MOD_ALT) return scan(104 + n - 1);
    if (mods & PC_MOD_SHIFT) return scan(84 + n - 1);
    return scan(SCAN_F1 + n - 1);
  }
  int k = n - 11;  // F11, F12
  if (mods & PC_MOD_CTRL) return scan(137 + k);
  if (mods & PC_MOD_ALT) return scan(139 + k);
  if (mods & PC_MOD_SHIFT) return scan(135 + k);
  return scan(133 + k);
}
}  // namespace

DosKey pc_key_named(PcKey key, int mods) {
  const int k = int(key);
  if (k <= int(PcKey::DEL)) {
    int column = (mods & PC_MOD_CTRL) ? 1 : (mods & PC_MOD_ALT) ? 2 : 0;
    return scan(NAV_SCAN[k][column]);
  }
  if (k <= int(PcKey::F12)) return function_key(k - int(PcKey::F1) + 1, mods);
  const bool ctrl = mods & PC_MOD_CTRL, alt = !ctrl && (mods & PC_MOD_ALT);
  switch (key) {
    case PcKey::ENTER: return ctrl ? code(10) : alt ? scan(28) : code(13);
    case PcKey::ESCAPE: return alt ? scan(1) : code(27);
    case PcKey::BACKSPACE: return ctrl ? code(127) : alt ? scan(14) : code(8);
    case PcKey::TAB: return ctrl ? scan(148) : alt ? scan(165) : (mods & PC_MOD_SHIFT) ? scan(15) : code(9);
    default: return {};
  }
}

DosKey pc_key_char(char32_t ch, int mods) {
  if (mods & PC_MOD_CTRL) {
    char32_t c = ch >= 'A' && ch <= 'Z' ? ch + ('a' - 'A') : ch;
    if (c == 'c') return {DosKey::BREAK};
    if (c >= 'a' && c <= 'z') return code(int(c - 'a' + 1));
    switch (c) {
      case '@':
      case '2': return scan(3);  // Ctrl+@ as DOS gives it
      case '[': return code(27);
      case '\\': return code(28);
      case ']': return code(29);
      case '^':
      case '6': return code(30);
      case '_':
      case '-': return code(31);
      default: return {};
    }
  }
  if (mods & PC_MOD_ALT) {
    int s = ch < 0x80 ? pc_alt_scan_code(int(ch)) : 0;
    return s ? scan(s) : DosKey{};
  }
  int c = pc_cp437_from_unicode(ch);
  return c > 0 ? code(c) : DosKey{};
}

int pc_alt_scan_code(int ch) {
  static const char ROWS[3][11] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static const int FIRST[3] = {16, 30, 44};
  if (ch >= 'A' && ch <= 'Z') ch += 'a' - 'A';
  for (int r = 0; r < 3; ++r)
    for (int k = 0; ROWS[r][k]; ++k)
      if (ROWS[r][k] == ch) return FIRST[r] + k;
  if (ch >= '1' && ch <= '9') return 120 + ch - '1';
  if (ch == '0') return 129;
  return 0;
}

int pc_cp437_from_unicode(char32_t cp) {
  if (cp < 0x80) return cp >= 0x20 && cp < 0x7F ? int(cp) : -1;
  for (int b = 1; b < 256; ++b)
    if (b != 0x20 && cp437_to_unicode(uint8_t(b)) == cp) return b;
  return -1;
}

bool pc_key_deliver(DosKey key) {
  switch (key.kind) {
    case DosKey::CODE: pc_console_push_key(key.code); return true;
    case DosKey::SCAN: pc_console_push_extended(key.code); return true;
    case DosKey::BREAK: pc_break_raise(); return true;
    case DosKey::NONE: break;
  }
  return false;
}
