#include "zones/time_zone.h"

#include <cctz/civil_time.h>
#include <cctz/time_zone.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>

struct TimeZoneData {
  cctz::time_zone tz;
};

namespace {

using seconds_point = cctz::time_point<cctz::seconds>;

seconds_point to_point(int64_t unix_seconds) { return seconds_point(cctz::seconds(unix_seconds)); }

int64_t to_unix(seconds_point p) { return p.time_since_epoch().count(); }

// An IANA name: parts of letters, digits, '_', '+', '-' separated by single
// '/', no part starting with '.' or '-'. Keeps paths and cctz's special
// names ("localtime", "file:...") out.
bool plausible_name(std::string_view name) {
  if (name.empty() || name.size() > 64 || name == "localtime") return false;
  bool part_start = true;
  for (char c : name) {
    if (c == '/') {
      if (part_start) return false;
      part_start = true;
      continue;
    }
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letter && c != '_' && c != '+' && c != '-') return false;
    if (part_start && c == '-') return false;
    part_start = false;
  }
  return !part_start;
}

// The name as it may appear in a one-line message.
std::string printable(std::string_view name) {
  std::string out;
  for (char c : name.substr(0, 64)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
  return out;
}

std::string database_dir() {
  const char* dir = std::getenv("TZDIR");
  return dir && *dir ? dir : "/usr/share/zoneinfo";
}

}  // namespace

TimeZoneLoad load_time_zone(std::string_view name) {
  TimeZoneLoad out;
  std::string text(name);
  if (!plausible_name(name)) {
    out.error = "unknown time zone '" + printable(name) + "'";
    return out;
  }
  cctz::time_zone tz;
  if (!cctz::load_time_zone(text, &tz)) {
    std::string dir = database_dir();
    struct stat st {};
    std::string probe = dir + "/Etc/UTC";
    if (stat(probe.c_str(), &st) != 0)
      out.error = "no time-zone database at " + dir + " (install tzdata)";
    else
      out.error = "unknown time zone '" + text + "'";
    return out;
  }
  out.ok = true;
  out.zone.name = std::move(text);
  out.zone.data = std::make_shared<const TimeZoneData>(TimeZoneData{tz});
  return out;
}

ZoneClock zone_clock(const TimeZone& zone, int64_t unix_seconds) {
  cctz::time_zone::absolute_lookup a = zone.data->tz.lookup(to_point(unix_seconds));
  return ZoneClock{a.offset, a.is_dst, a.abbr ? a.abbr : ""};
}

CivilTime civil_time(const TimeZone& zone, int64_t unix_seconds) {
  cctz::civil_second cs = cctz::convert(to_point(unix_seconds), zone.data->tz);
  return CivilTime{int(cs.year()), cs.month(), cs.day(), cs.hour(), cs.minute(), cs.second()};
}

CivilInstant civil_to_instant(const TimeZone& zone, const CivilTime& c) {
  cctz::civil_second cs(c.year, c.month, c.day, c.hour, c.minute, c.second);
  cctz::time_zone::civil_lookup l = zone.data->tz.lookup(cs);
  switch (l.kind) {
    case cctz::time_zone::civil_lookup::SKIPPED: return CivilInstant{to_unix(l.trans), CivilKind::skipped};
    case cctz::time_zone::civil_lookup::REPEATED: return CivilInstant{to_unix(l.pre), CivilKind::repeated};
    case cctz::time_zone::civil_lookup::UNIQUE: break;
  }
  return CivilInstant{to_unix(l.pre), CivilKind::unique};
}

int64_t local_midnight(const TimeZone& zone, int year, int month, int day) {
  return civil_to_instant(zone, CivilTime{year, month, day, 0, 0, 0}).unix_seconds;
}

int64_t local_noon(const TimeZone& zone, int year, int month, int day) {
  return civil_to_instant(zone, CivilTime{year, month, day, 12, 0, 0}).unix_seconds;
}
