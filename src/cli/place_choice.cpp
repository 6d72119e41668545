#include "cli/place_choice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#include <memory>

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
  const long minutes = std::lround(std::fabs(degrees) * 60);
  const long v = minutes / 60 * 100 + minutes % 60;
  return int16_t(degrees < 0 ? -v : v);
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
    if (c >= 0x20 && c < 0x7F) {
      const char l = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c);
      if (at >= wanted.size() || wanted[at] != l) return false;
      ++at;
    } else {  // a glyph beyond ASCII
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
  const std::string shown_name = name[0] == '.' ? place_display_name(name) : std::string();
  const Span stored = trimmed_span(name), shown = name[0] == '.' ? Span{shown_name.data(), shown_name.size()} : stored;
  for (const Span& s : {stored, shown}) {
    size_t at = 0;
    if (!folded_at(s, wanted, at)) continue;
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

double cli_degrees(int16_t ddmm) {
  const int d = ddmm / 100;
  return d + (ddmm % 100) / 60.0;
}

std::string cli_place_label(const CliPlace& place) {
  if (place.kind == CliPlace::COORDINATES) return cli_display_name(place);
  return cli_display_name(place) + ", " + cli_utf8(place.area);
}

std::string cli_display_name(const CliPlace& place) { return cli_utf8(place_display_name(place.name.c_str())); }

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
               " degrees, north positive (the sun and moon search needs each day to have a rise and a set)";
      return false;
    }
    if (std::fabs(lon) > 180) {
      reason = "--at longitude " + format_degrees(lon) + " is out of range: from -180 to 180 degrees, east positive";
      return false;
    }
    int zone = 0;
    if (options.zone) {
      zone = *options.zone;
    } else {
      // The nearest whole hour of the longitude, brought into the zones the
      // search handles; 180 E is 180 W.
      const int nearest = int(std::lround(-lon / 15));
      zone = std::clamp(lon == 180 ? CLI_ZONE_WEST_LIMIT : nearest, CLI_ZONE_EAST_LIMIT, CLI_ZONE_WEST_LIMIT);
      notice = zone == nearest || lon == 180
                   ? "zone " + std::to_string(zone) +
                         " hours west of Greenwich, the nearest whole hour for longitude " + format_degrees(lon) +
                         " (--zone sets another)"
                   : "zone " + std::to_string(zone) + " hours west of Greenwich for longitude " + format_degrees(lon) +
                         ", the accepted zone nearest to its whole hour " + std::to_string(nearest) +
                         " (--zone sets another)";
    }
    if (zone < CLI_ZONE_EAST_LIMIT || zone > CLI_ZONE_WEST_LIMIT) {
      reason = "zone " + std::to_string(zone) + " is out of range: from " + std::to_string(CLI_ZONE_EAST_LIMIT) +
               " to " + std::to_string(CLI_ZONE_WEST_LIMIT) + " hours west of Greenwich";
      return false;
    }
    place = CliPlace{};
    place.kind = CliPlace::COORDINATES;
    place.latitude = to_ddmm(lat);
    place.longitude = to_ddmm(lon == 180 ? 180 : -lon);
    place.time_zone = int16_t(zone);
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
