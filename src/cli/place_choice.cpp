#include "cli/place_choice.h"

#include <fcntl.h>
#include <iconv.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#include <memory>

#include "atlas/atlas.h"
#include "chart/format.h"
#include "places/gazetteer.h"
#include "places/profile.h"
#include "places/search.h"
#include "platform/cp437.h"
#include "state/program.h"
#include "state/special_places.h"

namespace {

constexpr long PROFILE_READ_LIMIT = 1L << 20;  // the profile reader reads no more
constexpr int SEARCH_FIELD_WIDTH = 20;         // the name search's typing field

// Folds ASCII letters only. The bytes of other UTF-8 characters pass unchanged, so an accented
// letter must be typed in the case in which it is stored.
std::string lower(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

std::string trimmed(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return s.substr(a, b - a);
}

// The indices must be in range; they are kept in the result beside the copied data. The time zone
// belongs to the area, not to the place.
CliPlace gazetteer_place(int r, int a, int p) {
  const Region& region = gazetteer.regions[r];
  const Area& area = region.areas[a];
  const Place& place = area.places[p];
  CliPlace c;
  c.kind = CliPlace::GAZETTEER;
  c.name = place.name;
  c.area = area.name;
  c.region = region.name;
  c.latitude = place.latitude;
  c.longitude = place.longitude;
  c.time_zone = area.time_zone;
  c.region_index = int16_t(r);
  c.area_index = int16_t(a);
  c.place_index = int16_t(p);
  return c;
}

CliPlace special_place(const Program& prog, int k) {
  const SpecialPlace& s = prog.special.places[k];
  CliPlace c;
  c.kind = CliPlace::SPECIAL;
  c.name = s.name;
  c.area = SPECIAL_AREA_TITLE;
  c.latitude = s.latitude;
  c.longitude = s.longitude;
  c.time_zone = s.time_zone;
  c.place_index = int16_t(k);
  return c;
}

// DDMM of decimal degrees, to the nearest minute.
int16_t to_ddmm(double degrees) {
  // Rounds the whole angle to minutes before splitting it, so that a carry reaches the degrees:
  // 36.999 gives 2220 minutes and 3700, not 3660. The sign is put back last, so -94.21 gives 5653
  // minutes and -9413.
  const long minutes = std::lround(std::fabs(degrees) * 60);
  const long v = minutes / 60 * 100 + minutes % 60;
  return int16_t(degrees < 0 ? -v : v);
}

// A place of the atlas on its own zone's clock; gazetteer places as the
// gazetteer holds them. False with the reason when its zone cannot be loaded.
bool atlas_place(const AtlasPlace& a, CliPlace& c, std::string& reason) {
  if (a.region >= 0) {
    c = gazetteer_place(a.region, a.area, a.place);
    return true;
  }
  const TimeZoneLoad load = load_time_zone(a.zone);
  if (!load.ok) {
    reason = load.error;
    return false;
  }
  c = CliPlace{};
  c.kind = CliPlace::ATLAS;
  c.name = std::string(a.name);
  c.area = std::string(a.state);
  c.region = std::string(a.county);
  c.latitude = to_ddmm(a.latitude);
  c.longitude = to_ddmm(-a.longitude);
  c.time_zone = 0;
  c.zone = load.zone;
  c.set = std::string(place_set_name(a.set));
  return true;
}

// "NAME, STATE" or "NAME, REGION, COUNTRY": a label that find_place takes back.
std::string atlas_label(const AtlasPlace& a) {
  std::string label(a.name);
  if (a.set == PlaceSet::world && !a.county.empty()) label += ", " + std::string(a.county);
  if (a.set != PlaceSet::world && !a.county.empty()) label += ", " + std::string(a.county) + " County";
  return label + ", " + std::string(a.state);
}

std::string format_degrees(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// A run of a code page 437 text.
struct Span {
  const char* text;
  size_t size;
};

// Points into s without copying, so s must outlive the span.
Span trimmed_span(const char* s) {
  size_t a = 0, b = std::strlen(s);
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return {s + a, b - a};
}

// Whether the UTF-8 form of the text, ASCII letters in lower case, stands in
// `wanted` (already in lower case) from `at` on; moves `at` past it.
bool folded_at(Span s, const std::string& wanted, size_t& at) {
  for (size_t k = 0; k < s.size; ++k) {
    const unsigned char c = static_cast<unsigned char>(s.text[k]);
    // Printable ASCII is the same byte in both encodings and is compared directly, which spares
    // building a string for most letters of a plain name.
    if (c >= 0x20 && c < 0x7F) {
      const char l = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c);
      if (at >= wanted.size() || wanted[at] != l) return false;
      ++at;
    } else {  // a glyph beyond ASCII
      // One code page 437 byte can become several UTF-8 bytes, so at moves by the length of the
      // glyph and not by one. It moves only past matched text and so stays within wanted, as
      // compare requires.
      std::string glyph;
      cp437_append_utf8(glyph, c);
      if (wanted.compare(at, glyph.size(), glyph) != 0) return false;
      at += glyph.size();
    }
  }
  return true;
}

// Whether the wanted text (in lower case) names the place: its name, or its
// name as shown (without a leading '.'), alone or with ", " and its area.
// Compared in place: this runs for every place of the gazetteer.
bool names_place(const char* name, const char* area, const std::string& wanted) {
  // shown_name has to stay alive through the loop, since a span points into it. Without a leading
  // '.' both spans are the same text.
  const std::string shown_name = name[0] == '.' ? place_display_name(name) : std::string();
  const Span stored = trimmed_span(name), shown = name[0] == '.' ? Span{shown_name.data(), shown_name.size()} : stored;
  for (const Span& s : {stored, shown}) {
    size_t at = 0;
    if (!folded_at(s, wanted, at)) continue;
    // For the name "Paris" in the area "Texas", "paris" ends here and matches at once. "paris,
    // texas" goes on to the area, while "paris,texas" fails for want of the blank.
    if (at == wanted.size()) return true;
    if (wanted.compare(at, 2, ", ") != 0) continue;
    at += 2;
    if (folded_at({area, std::strlen(area)}, wanted, at) && at == wanted.size()) return true;
  }
  return false;
}

}  // namespace

std::string cli_utf8(const std::string& cp437) {
  std::string out;
  for (unsigned char c : cp437) {
    if (c == ' ')
      out += ' ';
    else
      cp437_append_utf8(out, c);
  }
  return out;
}

namespace {

// The letters glibc's iconv gives for a character code page 437 lacks (its
// transliteration tables: o for ø, L for Ł, I for Î, A for Å-ring forms the
// page has not), or "?" when it has none. The tables belong to the C.UTF-8
// locale, taken for this thread only while converting.
std::string cp437_stand_in(char32_t cp) {
  struct Locale {
    locale_t handle = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    ~Locale() {
      if (handle != locale_t(0)) freelocale(handle);
    }
  };
  static const Locale utf8_locale;
  if (utf8_locale.handle == locale_t(0)) return "?";
  const locale_t previous = uselocale(utf8_locale.handle);
  std::string out = "?";
  const iconv_t cd = iconv_open("CP437//TRANSLIT", "UTF-32LE");
  if (cd != iconv_t(-1)) {
    unsigned char in[4] = {uint8_t(cp), uint8_t(cp >> 8), uint8_t(cp >> 16), uint8_t(cp >> 24)};
    char buffer[16];
    char* from = reinterpret_cast<char*>(in);
    char* to = buffer;
    size_t in_left = sizeof in, out_left = sizeof buffer;
    if (iconv(cd, &from, &in_left, &to, &out_left) != size_t(-1) && in_left == 0 && to > buffer) {
      const std::string letters(buffer, to);
      // Only printable ASCII stands in: a '?' of iconv's own stays one.
      if (std::all_of(letters.begin(), letters.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) out = letters;
    }
    iconv_close(cd);
  }
  uselocale(previous);
  return out;
}

}  // namespace

std::string cli_cp437(const std::string& utf8) {
  std::string out;
  for (size_t k = 0; k < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[k]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || k + size_t(length) > utf8.size()) {
      out += '?';
      ++k;
      continue;
    }
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int j = 1; j < length; ++j) {
      const unsigned char c = static_cast<unsigned char>(utf8[k + size_t(j)]);
      valid &= (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    k += valid ? size_t(length) : 1;
    if (cp >= 0x20 && cp < 0x7F) {
      out += char(cp);
      continue;
    }
    int byte = -1;
    for (int b = 0x80; valid && b < 0x100; ++b)
      if (cp437_to_unicode(uint8_t(b)) == cp) {
        byte = b;
        break;
      }
    if (byte >= 0)
      out += char(byte);
    else
      out += valid && cp >= 0x80 ? cp437_stand_in(cp) : "?";
  }
  return out;
}

double cli_degrees(int16_t ddmm) {
  // Division and remainder both truncate toward zero, so the two parts carry the same sign: -9413
  // gives -94 - 13/60, about -94.2167, and -30 gives -0.5.
  const int d = ddmm / 100;
  return d + (ddmm % 100) / 60.0;
}

std::string cli_place_label(const CliPlace& place) {
  if (place.kind == CliPlace::COORDINATES) return cli_display_name(place);
  return cli_display_name(place) + ", " + cli_place_text(place, place.area);
}

std::string cli_place_text(const CliPlace& place, const std::string& text) {
  return place.kind == CliPlace::ATLAS ? text : cli_utf8(text);
}

std::string cli_display_name(const CliPlace& place) {
  if (place.kind == CliPlace::ATLAS || (place.kind == CliPlace::COORDINATES && cli_zone_clock(place)))
    return place.name;
  return cli_utf8(place_display_name(place.name.c_str()));
}

void cli_set_run_clock(AppState& app, const CliPlace& place) {
  if (!cli_zone_clock(place)) {
    app.run_clock = nullptr;
    app.run_clock_context = nullptr;
    return;
  }
  app.run_clock = [](const void* context, int year, int month, int day) {
    return cli_clock_setting(static_cast<const CliPlace*>(context)->zone, year, month + 1, day);
  };
  app.run_clock_context = &place;
}

namespace {

// Whole hours west of the zone's standard time in the year: its clock at
// noon in mid-January or mid-July, whichever is not daylight time.
int16_t standard_hours_west(const TimeZone& zone, int year) {
  ZoneClock clock = zone_clock(zone, local_noon(zone, year, 1, 15));
  if (clock.is_dst) {
    const ZoneClock july = zone_clock(zone, local_noon(zone, year, 7, 15));
    if (!july.is_dst) clock = july;
  }
  return int16_t(-clock.offset_seconds / 3600);
}

// At most `width` characters: the banners and the chart's title hold one line.
std::string cut(std::string text, size_t width) {
  if (text.size() > width) text.resize(width);
  return text;
}

}  // namespace

RunPlace cli_run_place(const CliPlace& place, int year) {
  // The title banner " > Predictions for NAME on September 30, 2027 < "
  // stays within the screen's 78 columns with 32 characters of name, the
  // area banner with 72 of text.
  constexpr size_t NAME_WIDTH = 32, AREA_WIDTH = 72;
  RunPlace run;
  const bool atlas = place.kind == CliPlace::ATLAS;
  run.name = cut(atlas ? cli_cp437(place.name) : place.name, NAME_WIDTH);
  switch (place.kind) {
    case CliPlace::GAZETTEER: run.area_text = place.area + ", " + gazetteer.state_name; break;
    case CliPlace::SPECIAL: run.area_text = std::string(SPECIAL_AREA_TITLE) + ", " + gazetteer.state_name; break;
    case CliPlace::ATLAS:
      run.area_text = cli_cp437(place.region.empty() ? place.area : place.region + ", " + place.area);
      break;
    case CliPlace::COORDINATES: run.area_text = "A point given by its coordinates"; break;
  }
  run.area_text = cut(run.area_text, AREA_WIDTH);
  run.latitude = place.latitude;
  run.longitude = place.longitude;
  run.time_zone = place.time_zone;
  if (cli_zone_clock(place)) {
    run.zone_name = place.zone.name;
    run.time_zone = standard_hours_west(place.zone, year);
    run.clock = [zone = place.zone](int y, int month, int day) { return cli_clock_setting(zone, y, month + 1, day); };
  }
  return run;
}

bool cli_program_place(const CliOptions& options, int year, const char* profile_path, RunPlace& run,
                       std::string& reason, std::vector<std::string>& listing, std::string& notice) {
  // The profile's special places. What may be wrong with the file the
  // program says itself once it runs.
  Program probe(year);
  cli_read_profile(probe, profile_path ? profile_path : PROFILE_FILE_NAME);
  CliPlace place;
  if (!cli_resolve_place(probe, options, place, reason, listing, notice)) return false;
  run = cli_run_place(place, year);
  return true;
}

ClockZone cli_clock_setting(const TimeZone& zone, int year, int month, int day) {
  // The window runs from 16:00 of the day before the date to the third day
  // after it; the periods start two days before the date (UTC) and end four
  // days after, more than any offset moves it. The clock is read every 15
  // minutes and a change is pinned to its second: no zone changes twice in
  // 15 minutes.
  ClockZone clock;
  const int64_t first = seconds_since_1970(month - 1, day, year) - 2 * int64_t(SECONDS_PER_DAY);
  const int64_t last = first + 6 * int64_t(SECONDS_PER_DAY);
  auto add = [&](int64_t from, const ZoneClock& z) {
    if (clock.period_count >= CLOCK_PERIODS_MAX) return;
    ClockPeriod& p = clock.periods[clock.period_count++];
    p.from = from;
    p.offset_seconds = z.offset_seconds;
    p.is_dst = z.is_dst;
    std::snprintf(p.abbreviation, sizeof p.abbreviation, "%s", z.abbreviation.c_str());
  };
  ZoneClock previous = zone_clock(zone, first);
  add(first, previous);
  constexpr int64_t STEP = 15 * 60;
  for (int64_t t = first + STEP; t <= last; t += STEP) {
    ZoneClock now = zone_clock(zone, t);
    if (now.offset_seconds == previous.offset_seconds && now.is_dst == previous.is_dst) continue;
    int64_t lo = t - STEP, hi = t;  // the clock of lo is the previous one, of hi the new one
    while (hi - lo > 1) {
      const int64_t mid = lo + (hi - lo) / 2;
      const ZoneClock m = zone_clock(zone, mid);
      (m.offset_seconds == previous.offset_seconds && m.is_dst == previous.is_dst ? lo : hi) = mid;
    }
    add(hi, now);
    previous = now;
  }
  return clock;
}

CliProfile cli_read_profile(Program& prog, const char* path) {
  CliProfile result;
  std::string text;
  bool readable = false;
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) result.warning = std::string(path) + " cannot be read (" + std::strerror(errno) + ")";
  } else {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      result.warning = std::string(path) + " is not a regular file";
    } else {
      char buffer[8192];
      readable = true;
      for (;;) {
        const long room = PROFILE_READ_LIMIT - long(text.size());
        if (room <= 0) break;
        const ssize_t n = read(fd, buffer, size_t(std::min<long>(room, long(sizeof buffer))));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
          result.warning = std::string(path) + " cannot be read (" + std::strerror(errno) + ")";
          readable = false;
          break;
        }
        if (n == 0) break;
        text.append(buffer, size_t(n));
      }
    }
    close(fd);
  }
  // An unreadable profile gives what a missing one gives: no special places,
  // the first place of the gazetteer.
  std::unique_ptr<FILE, int (*)(FILE*)> file(
      readable && !text.empty() ? fmemopen(text.data(), text.size(), "r") : nullptr, std::fclose);
  read_profile_from(prog, file.get());
  if (!readable) {
    if (!result.warning.empty()) result.warning += "; its places are skipped";
    return result;
  }
  // The reader drops a place line it cannot take without a word; say how
  // many there were. Lines after the 21st place are never looked at.
  if (prog.special.count < MAX_SPECIAL_PLACES) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    if (!text.empty() && text.back() != '\n') ++lines;
    const int place_lines = lines > 2 ? lines - 2 : 0;
    const int skipped = place_lines - prog.special.count;
    if (skipped > 0)
      result.warning = std::string(path) + ": " + std::to_string(skipped) +
                       (skipped == 1 ? " line that holds" : " lines that hold") + " no valid place skipped";
  }
  return result;
}

std::vector<CliPlace> cli_all_places(const Program& prog) {
  std::vector<CliPlace> all;
  for (int r = 0; r < gazetteer.region_count; ++r)
    for (int a = 0; a < gazetteer.regions[r].area_count; ++a)
      for (int p = 0; p < gazetteer.regions[r].areas[a].place_count; ++p) all.push_back(gazetteer_place(r, a, p));
  for (int k = 0; k < prog.special.count; ++k) all.push_back(special_place(prog, k));
  return all;
}

bool cli_resolve_place(const Program& prog, const CliOptions& options, CliPlace& place, std::string& reason,
                       std::vector<std::string>& listing, std::string& notice) {
  listing.clear();
  notice.clear();
  if (options.at_given) {
    const double lat = options.at_latitude, lon = options.at_longitude;
    if (std::fabs(lat) > CLI_LATITUDE_LIMIT) {
      reason = "--at latitude " + format_degrees(lat) + " is out of range: from " +
               format_degrees(-CLI_LATITUDE_LIMIT) + " to " + format_degrees(CLI_LATITUDE_LIMIT) +
               " degrees, north positive";
      return false;
    }
    if (std::fabs(lon) > 180) {
      reason = "--at longitude " + format_degrees(lon) + " is out of range: from -180 to 180 degrees, east positive";
      return false;
    }
    int zone = 0;
    TimeZone tz;
    if (options.zone) {
      zone = *options.zone;
    } else if (options.tz) {
      const TimeZoneLoad load = load_time_zone(*options.tz);
      if (!load.ok) {
        reason = "--tz: " + load.error;
        return false;
      }
      tz = load.zone;
    } else {
      // The zone of the nearest known place; out at sea, the nautical zone
      // of the longitude's nearest whole hour (180 E is 180 W).
      constexpr double NEAR_KM = 300;
      const std::optional<NearestPlace> near = nearest_place(lat, lon);
      std::string name;
      if (near && near->distance_km <= NEAR_KM) {
        name = std::string(near->place.zone);
        char km[32];
        std::snprintf(km, sizeof km, "%.0f km", near->distance_km);
        notice = "zone " + name + " of the nearest known place, " + atlas_label(near->place) + " (" + km +
                 " away; --tz or --zone sets another)";
      } else {
        const int east = lon == 180 ? -12 : int(std::lround(lon / 15));
        name = east == 0 ? "Etc/GMT" : std::string("Etc/GMT") + (east > 0 ? "-" : "+") + std::to_string(std::abs(east));
        notice = "zone " + name + ", the nearest whole hour of longitude " + format_degrees(lon) +
                 ": no known place within 300 km (--tz or --zone sets another)";
      }
      const TimeZoneLoad load = load_time_zone(name);
      if (!load.ok) {
        reason = load.error;
        return false;
      }
      tz = load.zone;
    }
    if (!tz.data && (zone < CLI_ZONE_EAST_LIMIT || zone > CLI_ZONE_WEST_LIMIT)) {
      reason = "zone " + std::to_string(zone) + " is out of range: from " + std::to_string(CLI_ZONE_EAST_LIMIT) +
               " to " + std::to_string(CLI_ZONE_WEST_LIMIT) + " hours west of Greenwich";
      return false;
    }
    place = CliPlace{};
    place.kind = CliPlace::COORDINATES;
    place.latitude = to_ddmm(lat);
    place.longitude = to_ddmm(lon == 180 ? 180 : -lon);
    place.time_zone = int16_t(zone);
    place.zone = tz;
    char name[48];
    const double shown_lat = cli_degrees(place.latitude), shown_lon = -cli_degrees(place.longitude);
    std::snprintf(name, sizeof name, "%.4f%c %.4f%c", std::fabs(shown_lat), shown_lat < 0 ? 'S' : 'N',
                  std::fabs(shown_lon), shown_lon < 0 ? 'W' : 'E');
    place.name = name;
    return true;
  }

  if (!options.place) {
    // The profile's current place, as the interactive program starts.
    if (prog.app.area == gazetteer.regions[prog.app.region].area_count)
      place = special_place(prog, prog.app.place);
    else
      place = gazetteer_place(prog.app.region, prog.app.area, prog.app.place);
    return true;
  }

  const std::string wanted = lower(trimmed(*options.place));
  std::vector<CliPlace> matches;
  for (int r = 0; r < gazetteer.region_count; ++r)
    for (int a = 0; a < gazetteer.regions[r].area_count; ++a) {
      const Area& area = gazetteer.regions[r].areas[a];
      for (int k = 0; k < area.place_count; ++k)
        if (names_place(area.places[k].name, area.name, wanted)) matches.push_back(gazetteer_place(r, a, k));
    }
  for (int k = 0; k < prog.special.count; ++k)
    if (names_place(prog.special.places[k].name, SPECIAL_AREA_TITLE, wanted)) matches.push_back(special_place(prog, k));
  if (matches.size() == 1) {
    place = matches[0];
    return true;
  }
  // In quotes, a control character as \xHH: the reason stays one line.
  std::string what = "\"";
  for (unsigned char c : *options.place) {
    static const char HEX[] = "0123456789ABCDEF";
    if (c < 0x20 || c == 0x7F)
      what += {'\\', 'x', HEX[c >> 4], HEX[c & 15]};
    else
      what += char(c);
  }
  what += '"';
  if (matches.size() > 1) {
    reason = "--place " + what + " names " + std::to_string(matches.size()) +
             " places; say which with --place \"NAME, AREA\":";
    for (const CliPlace& p : matches) listing.push_back(cli_place_label(p));
    return false;
  }
  // None of those: every known place, US and world.
  const PlaceMatch found = find_place(*options.place);
  if (found.chosen >= 0) {
    const AtlasPlace& a = found.candidates[size_t(found.chosen)];
    if (!atlas_place(a, place, reason)) return false;
    if (found.candidates.size() > 1) {
      notice = "--place " + what + " is taken as " + atlas_label(a) + ", the most populous of " +
               std::to_string(found.candidates.size()) +
               " places of that name; say which with --place \"NAME, STATE\" or \"NAME, COUNTRY\"; the others:";
      constexpr size_t SHOWN = 10;
      size_t shown = 0;
      for (size_t k = 0; k < found.candidates.size() && shown < SHOWN; ++k)
        if (int(k) != found.chosen) {
          notice += "\n  " + atlas_label(found.candidates[k]);
          ++shown;
        }
      if (found.candidates.size() - 1 > shown)
        notice += "\n  ... and " + std::to_string(found.candidates.size() - 1 - shown) + " more (lunafin places " +
                  what + ")";
    }
    return true;
  }
  if (!found.candidates.empty()) {
    reason = "--place " + what + " names " + std::to_string(found.candidates.size()) +
             " places; say which with --place \"NAME, STATE\" or \"NAME, COUNTRY\":";
    for (const AtlasPlace& a : found.candidates) listing.push_back(atlas_label(a));
    return false;
  }
  // None: what the name search would offer for the name typed into its
  // field (which holds 20 characters).
  std::string typed = *options.place;
  const size_t comma = typed.rfind(", ");
  if (comma != std::string::npos) typed = typed.substr(0, comma);
  if (typed.size() > size_t(SEARCH_FIELD_WIDTH)) typed.resize(size_t(SEARCH_FIELD_WIDTH));
  std::list<SearchMatch> similar;
  const int narrowed = search_candidates(typed.c_str(), similar);
  if (similar.empty()) {
    reason = "no place is named " + what + ", and none sounds like it";
    return false;
  }
  reason = "no place is named " + what + "; places that sound like it:";
  for (const SearchMatch& m : similar) listing.push_back(cli_place_label(gazetteer_place(m.region, m.area, m.place)));
  if (narrowed > SEARCH_LIST_MAX) listing.push_back("... and more: type more of the name");
  return false;
}
