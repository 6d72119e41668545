#include "support/page_decoder.h"

#include <cstdio>

namespace {

// Head and paper positions are kept in fine units that every pitch of the
// commands divides: 1/2160 inch across, 1/1080 inch down (ESC/P), and
// 1/7200 inch both ways (PCL).
constexpr int ACROSS = 2160;
constexpr int DOWN = 1080;
constexpr int PCL_UNITS = 7200;

std::string describe(const std::string& what, size_t at) {
  char buf[64];
  std::snprintf(buf, sizeof buf, " at byte %zu", at);
  return what + buf;
}

// Puts one band's dots on the pages, growing them as needed.
void land(PrintedPages& out, int page, int top, int left, const std::vector<std::vector<uint8_t>>& band) {
  while (int(out.pages.size()) <= page) out.pages.emplace_back();
  auto& rows = out.pages[size_t(page)];
  int width = band.empty() ? 0 : int(band[0].size());
  for (size_t i = 0; i < band.size(); ++i) {
    size_t r = size_t(top) + i;
    if (rows.size() <= r) rows.resize(r + 1);
    auto& row = rows[r];
    if (int(row.size()) < left + width) row.resize(size_t(left + width), 0);
    for (int k = 0; k < width; ++k)
      if (band[i][size_t(k)]) row[size_t(left + k)] = band[i][size_t(k)];
  }
  out.bands.push_back({page, top, left, int(band.size()), width});
}

// The density of an ESC * mode in dots per inch and its bytes per column; 0
// for a mode the printers do not have.
struct Mode {
  int dpi, bytes;
};
Mode escp_star_mode(int m) {
  switch (m) {
    case 0: return {60, 1};
    case 1:
    case 2: return {120, 1};
    case 3: return {240, 1};
    case 4: return {80, 1};
    case 5: return {72, 1};
    case 6: return {90, 1};
    case 7: return {144, 1};
    case 32: return {60, 3};
    case 33: return {120, 3};
    case 38: return {90, 3};
    case 39: return {180, 3};
    case 40: return {360, 3};
    default: return {0, 0};
  }
}

}  // namespace

int PrintedPages::ink(int page, int row, int dot) const {
  if (page < 0 || page >= int(pages.size())) return 0;
  const auto& rows = pages[size_t(page)];
  if (row < 0 || row >= int(rows.size())) return 0;
  const auto& r = rows[size_t(row)];
  return dot >= 0 && dot < int(r.size()) ? r[size_t(dot)] : 0;
}

PrintedPages decode_escp(const std::string& job, bool twenty_four_pin) {
  PrintedPages out;
  const int unit = twenty_four_pin ? 180 : 216;  // ESC 3, ESC J
  const int a_unit = twenty_four_pin ? 60 : 72;  // ESC A
  const int eight_dot_pitch = twenty_four_pin ? 60 : 72;
  int spacing = DOWN / 6;  // line spacing, 1/6 inch at power-on
  int x = 0, y = 0, page = 0;
  int pitch = 10, margin = 0;  // characters per inch, left margin in columns
  auto u = [&](size_t i) { return i < job.size() ? int(static_cast<unsigned char>(job[i])) : -1; };
  auto fail = [&](const std::string& what, size_t at) {
    if (out.error.empty()) out.error = describe(what, at);
  };
  auto reset = [&] {
    spacing = DOWN / 6;
    pitch = 10;
    margin = 0;
    x = 0;
  };
  auto graphics = [&](size_t& i, Mode mode) {
    // n1 n2, then n columns of mode.bytes bytes, top pin first.
    int lo = u(i), hi = u(i + 1);
    if (lo < 0 || hi < 0) return fail("graphics count cut off", i);
    size_t n = size_t(lo + 256 * hi);
    i += 2;
    if (i + n * size_t(mode.bytes) > job.size()) return fail("graphics data cut off", i);
    int pin_dpi = mode.bytes == 3 ? 180 : eight_dot_pitch;
    if (out.pin_dpi == 0) out.pin_dpi = pin_dpi, out.dot_dpi = mode.dpi;
    if (out.pin_dpi != pin_dpi || out.dot_dpi != mode.dpi) return fail("graphics grid changed", i);
    const int row_units = DOWN / pin_dpi, dot_units = ACROSS / mode.dpi;
    if (y % row_units || x % dot_units) return fail("band off the grid of its pins", i);
    std::vector<std::vector<uint8_t>> band(size_t(8 * mode.bytes), std::vector<uint8_t>(n, 0));
    for (size_t k = 0; k < n; ++k)
      for (int b = 0; b < mode.bytes; ++b) {
        int v = u(i + k * size_t(mode.bytes) + size_t(b));
        for (int bit = 0; bit < 8; ++bit) band[size_t(8 * b + bit)][k] = uint8_t((v >> (7 - bit)) & 1);
      }
    land(out, page, y / row_units, x / dot_units, band);
    x += int(n) * dot_units;
    i += n * size_t(mode.bytes);
  };
  for (size_t i = 0; i < job.size() && out.error.empty();) {
    int c = u(i++);
    if (c == 0x0D) {
      x = margin * ACROSS / pitch;
    } else if (c == 0x0A) {
      y += spacing;
      x = margin * ACROSS / pitch;
    } else if (c == 0x0C) {
      ++page;
      y = 0;
      x = margin * ACROSS / pitch;
    } else if (c >= 0x20 && c < 0x7F) {
      out.text.push_back(char(c));
      x += ACROSS / pitch;
    } else if (c == 0x18) {
      // CAN: the line buffer is emptied; nothing is waiting in it here
    } else if (c == 0x1C && (u(i) == '@' || u(i) == 'I')) {
      // FS @ resets the printer (FS I n selects its character table)
      if (u(i++) == '@')
        reset();
      else
        ++i;
    } else if (c != 27) {
      fail("unknown control byte", i - 1);
    } else {
      int cmd = u(i++);
      auto arg = [&]() -> int {
        int v = u(i++);
        if (v < 0) fail("command cut off", i);
        return v;
      };
      switch (cmd) {
        case '@': reset(); break;
        case '2': spacing = DOWN / 6; break;
        case '0': spacing = DOWN / 8; break;
        case '1': spacing = 7 * DOWN / 72; break;
        case '3': spacing = arg() * DOWN / unit; break;
        case 'A': spacing = arg() * DOWN / a_unit; break;
        case 'J': y += arg() * DOWN / unit; break;
        case 'P': pitch = 10; break;
        case 'M': pitch = 12; break;
        case 'g': pitch = 15; break;
        case 'l': margin = arg(); break;
        case ':': pitch = 12; break;             // IBM mode: 12 characters an inch
        case 'X': margin = arg(), arg(); break;  // IBM mode: left and right margins
        case '$': {
          int lo = arg(), hi = arg();
          x = (lo + 256 * hi) * ACROSS / 60 + margin * ACROSS / pitch;
          break;
        }
        case '6':
        case '7':
        case '8': break;                // character tables, paper-out sensor
        case 'x': arg(); break;         // letter quality on or off
        case '~': arg(), arg(); break;  // a printer's own setting
        case 'K': graphics(i, {60, 1}); break;
        case 'L': graphics(i, {120, 1}); break;
        case 'Y': graphics(i, {120, 1}); break;
        case 'Z': graphics(i, {240, 1}); break;
        case '*': {
          int m = arg();
          Mode mode = escp_star_mode(m);
          if (mode.dpi == 0 || (mode.bytes == 3 && !twenty_four_pin))
            fail("graphics mode the printer lacks", i - 1);
          else
            graphics(i, mode);
          break;
        }
        default: fail("unknown command", i - 2);
      }
    }
  }
  return out;
}

PrintedPages decode_pcl(const std::string& job) {
  PrintedPages out;
  int res = 75;  // raster resolution at power-on
  int x = 0, y = 0, page = 0;
  bool raster = false;
  int raster_left = 0;
  std::vector<std::vector<uint8_t>> planes;  // the row's planes sent with V so far
  auto u = [&](size_t i) { return i < job.size() ? int(static_cast<unsigned char>(job[i])) : -1; };
  auto fail = [&](const std::string& what, size_t at) {
    if (out.error.empty()) out.error = describe(what, at);
  };
  for (size_t i = 0; i < job.size() && out.error.empty();) {
    int c = u(i++);
    if (c == 0x0C) {
      ++page;
      y = 0;
      continue;
    }
    if (c == 0x0D) {
      x = 0;
      continue;
    }
    if (c != 27) {
      if (c >= 0x20 && c < 0x7F)
        out.text.push_back(char(c));
      else
        fail("unknown control byte", i - 1);
      continue;
    }
    int p = u(i++);
    if (p == 'E') {
      res = 75, x = 0, y = 0, raster = false;
      continue;
    }
    if (p == '[') {
      // A control sequence of the printer's own (parameters up to a final letter)
      while (u(i) >= 0 && !(u(i) >= 0x40 && u(i) <= 0x7E)) ++i;
      ++i;
      continue;
    }
    if (p < 0x21 || p > 0x2F) {
      fail("unknown command", i - 2);
      continue;
    }
    int group = u(i++);
    // Values with their terminators; a lower-case one continues the sequence.
    for (;;) {
      size_t at = i;
      bool negative = false;
      if (u(i) == '+' || u(i) == '-') negative = u(i++) == '-';
      long value = 0;
      while (u(i) >= '0' && u(i) <= '9') value = value * 10 + (u(i++) - '0');
      if (negative) value = -value;
      int term = u(i++);
      if (term < 0) {
        fail("command cut off", at);
        break;
      }
      const bool more = term >= 'a' && term <= 'z';
      const int t = more ? term - 32 : term;
      const std::string key{char(p), char(group), char(t)};
      if (key == "*tR") {
        res = int(value);
      } else if (key == "*rA") {
        raster = true;
        raster_left = value == 1 ? x : 0;
        planes.clear();
      } else if (key == "*rB") {
        raster = false;
      } else if (key == "*rS" || key == "*rU" || key == "*vA" || key == "*vB" || key == "*vC" || key == "*vI") {
        // width, planes, palette: nothing moves
      } else if (key == "*vW") {
        i += size_t(value);  // the image configuration's bytes
      } else if (key == "*pX") {
        x = int(value) * PCL_UNITS / 300;
      } else if (key == "*pY") {
        y = int(value) * PCL_UNITS / 300;
      } else if (key == "&aH") {
        x = int(value) * PCL_UNITS / 720;
      } else if (key == "&aV") {
        y = int(value) * PCL_UNITS / 720;
      } else if (key == "*bW" || key == "*bV") {
        if (!raster) {
          fail("raster data outside raster graphics", at);
          break;
        }
        if (i + size_t(value) > job.size()) {
          fail("raster data cut off", at);
          break;
        }
        std::vector<uint8_t> bits(size_t(value) * 8, 0);
        for (size_t k = 0; k < size_t(value); ++k)
          for (int b = 0; b < 8; ++b) bits[k * 8 + size_t(b)] = uint8_t((u(i + k) >> (7 - b)) & 1);
        i += size_t(value);
        planes.push_back(std::move(bits));
        if (t == 'W') {
          // The row: plane j gives bit j of the colour; one plane prints ink 1.
          std::vector<uint8_t> row(planes[0].size(), 0);
          for (size_t j = 0; j < planes.size(); ++j)
            for (size_t k = 0; k < row.size() && k < planes[j].size(); ++k)
              if (planes[j][k]) row[k] = uint8_t(row[k] | (1u << j));
          planes.clear();
          const int step = PCL_UNITS / res;
          if (out.pin_dpi == 0) out.pin_dpi = out.dot_dpi = res;
          if (out.pin_dpi != res) {
            fail("raster resolution changed", at);
            break;
          }
          if (y % step || raster_left % step) {
            fail("raster row off its grid", at);
            break;
          }
          land(out, page, y / step, raster_left / step, {row});
          y += step;
        }
      } else {
        fail("unknown command", at);
        break;
      }
      // A lower-case letter before the next ESC ends the sequence too, as
      // the printers take it.
      if (!more || u(i) == 27 || u(i) < 0) break;
    }
  }
  return out;
}
