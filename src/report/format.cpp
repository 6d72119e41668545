#include "report/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

int report_level(double level) {
  if (!std::isfinite(level)) return 0;
  return int(std::lround(std::clamp(level, 0.0, 100.0)));
}

int report_percent(double percent) {
  return std::isfinite(percent) ? int(std::lround(std::clamp(percent, 0.0, 100.0))) : 0;
}

long report_hundredths(double nearness) {
  return std::isfinite(nearness) ? std::lround(std::clamp(nearness, 0.0, 9.99) * 100) : 0;
}

std::string report_nearness(double nearness) {
  const long h = report_hundredths(nearness);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%ld.%02ld", h / 100, h % 100);
  return buf;
}

std::string report_date(int year, int month, int day) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

std::string report_date(const ReportDay& day) { return report_date(day.year, day.month, day.day); }

std::string report_utc(int64_t utc) {
  // Days from 1970-01-01 to a civil date (Howard Hinnant's algorithm).
  int64_t days = utc >= 0 ? utc / 86400 : -((-utc + 86399) / 86400);
  const int64_t secs = utc - days * 86400;
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2);
  // Written by hand: snprintf was most of the JSON's cost.
  char buf[32];
  char* p = buf;
  const auto put = [&p](int64_t v, int width) {
    char digits[24];
    int n = 0;
    uint64_t u = v < 0 ? 0 : uint64_t(v);
    do {
      digits[n++] = char('0' + u % 10);
      u /= 10;
    } while (u);
    while (n < width) digits[n++] = '0';
    while (n) *p++ = digits[--n];
  };
  put(y, 4);
  *p++ = '-';
  put(m, 2);
  *p++ = '-';
  put(d, 2);
  *p++ = 'T';
  put(secs / 3600, 2);
  *p++ = ':';
  put(secs / 60 % 60, 2);
  *p++ = ':';
  put(secs % 60, 2);
  *p++ = 'Z';
  return std::string(buf, p);
}

std::string report_coordinates(double latitude, double longitude) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f %c, %.4f %c", std::fabs(latitude), latitude < 0 ? 'S' : 'N',
                std::fabs(longitude), longitude < 0 ? 'W' : 'E');
  return buf;
}

std::string report_clock(const OptTime& t) { return t ? t->clock : "-"; }

std::string report_event(const OptTime& t, const std::string& state, const std::vector<ReportDay::Crossing>& events,
                         bool rise) {
  if (!state.empty()) return state;
  std::string text = report_clock(t), again;
  bool first = true;
  for (const ReportDay::Crossing& c : events) {
    if (c.rise != rise) continue;
    if (!first) again += (again.empty() ? "" : ", ") + c.time.clock;
    first = false;
  }
  return again.empty() ? text : text + " (again " + again + ")";
}

std::string report_edge(const TwilightEdge& e) {
  switch (e.state) {
    case TwilightState::at_time: return e.time.clock;
    case TwilightState::never: return "never";
    case TwilightState::all_day: return "all day";
  }
  return "-";
}

std::string report_twilight(const Twilight& t, const char* dash) {
  if (t.dawn.state != TwilightState::at_time && t.dawn.state == t.dusk.state) return report_edge(t.dawn);
  return report_edge(t.dawn) + dash + report_edge(t.dusk);
}

std::string report_span(const ReportTime& start, const ReportTime& end) { return start.clock + "-" + end.clock; }

std::string report_clean(const std::string& text) {
  bool plain = true;
  for (const char c : text) plain = plain && c >= 0x20 && c < 0x7F;
  if (plain) return text;
  std::string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      out += (c < 0x20 && c != '\t') || c == 0x7F ? ' ' : char(c);
      ++i;
      continue;
    }
    // The length and the smallest code point of a sequence led by c.
    int len = 0;
    uint32_t cp = 0, least = 0;
    if (c >= 0xC2 && c <= 0xDF)
      len = 2, cp = c & 0x1F, least = 0x80;
    else if (c >= 0xE0 && c <= 0xEF)
      len = 3, cp = c & 0x0F, least = 0x800;
    else if (c >= 0xF0 && c <= 0xF4)
      len = 4, cp = c & 0x07, least = 0x10000;
    bool ok = len > 0 && i + size_t(len) <= n;
    for (int k = 1; ok && k < len; ++k) {
      if ((s[i + size_t(k)] & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (s[i + size_t(k)] & 0x3F);
    }
    ok = ok && cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    // C1 controls are controls too.
    if (ok && cp >= 0x80 && cp < 0xA0) {
      out += ' ';
      i += size_t(len);
    } else if (ok) {
      out.append(text, i, size_t(len));
      i += size_t(len);
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

std::string report_json_string(const std::string& text) {
  std::string out = "\"";
  for (const char c : report_clean(text)) {
    if (c == '"')
      out += "\\\"";
    else if (c == '\\')
      out += "\\\\";
    else if (c == '\t')
      out += "\\t";
    else if (c == '<')
      out += "\\u003c";  // keeps "</script>" out of any page the JSON is put in
    else
      out += c;
  }
  return out + "\"";
}

std::string report_json_number(double v) {
  if (!std::isfinite(v)) return "0";
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string report_csv_field(const std::string& text) {
  const std::string t = report_clean(text);
  if (t.find_first_of(",\"\r\n") == std::string::npos) return t;
  std::string out = "\"";
  for (const char c : t) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string report_html(const std::string& text) {
  std::string out;
  for (const char c : report_clean(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}
