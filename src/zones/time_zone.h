// Local clocks of the IANA time-zone database, read from the system's
// zoneinfo files (Debian's tzdata) through libcctz.
//
// Why cctz: GCC 12 (Debian 12) has no std::chrono::tzdb; date/tz.h with the
// system database gives wrong offsets after 2037 (it ignores the TZ rule
// string that slim zoneinfo files carry past their last transition);
// localtime_r with TZ is right but TZ is process-global, so no two threads
// can ask about two zones. cctz reads the compiled zoneinfo files including
// that rule string, is correct over 1900-2100 and beyond, and its zone
// handles are immutable and safe to share between threads.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct TimeZoneData;  // the loaded zone, immutable

// A loaded zone: a cheap value to copy and to share across threads.
struct TimeZone {
  std::string name;  // the IANA name it was loaded by
  std::shared_ptr<const TimeZoneData> data;
};

// A zone, or the one line that says why there is none.
struct TimeZoneLoad {
  bool ok = false;
  TimeZone zone;
  std::string error;  // "unknown time zone 'Mars/Olympus'", "no time-zone database at ..."
};

// Loads the zone of that IANA name ("Europe/London", "UTC") from the system
// database: $TZDIR, else /usr/share/zoneinfo. Names are letters, digits and
// "_+-" in "/"-separated parts; anything else (a path, "..", "localtime") is
// refused as unknown. Thread-safe.
TimeZoneLoad load_time_zone(std::string_view name);

// The clock in force at an instant.
struct ZoneClock {
  int32_t offset_seconds = 0;  // east of Greenwich: +19800 for +5:30, -12600 for -3:30
  bool is_dst = false;         // daylight (summer) time in force
  std::string abbreviation;    // "CDT", "GMT", "+0545"
};

// The clock of the zone at unix_seconds (seconds since 1970-01-01 00:00 UTC).
// Correct over 1900-2100; before a zone's first transition its earliest
// clock (usually local mean time) holds.
ZoneClock zone_clock(const TimeZone& zone, int64_t unix_seconds);

// A date and time on the zone's clock (proleptic Gregorian).
struct CivilTime {
  int year = 1970;
  int month = 1, day = 1;  // 1-12, 1-31
  int hour = 0, minute = 0, second = 0;
};

// The civil time on the zone's clock at unix_seconds.
CivilTime civil_time(const TimeZone& zone, int64_t unix_seconds);

enum class CivilKind : uint8_t {
  unique,    // the clock shows that time exactly once
  skipped,   // the clock jumps over it (spring forward): a gap
  repeated,  // the clock shows it twice (fall back): an overlap
};

struct CivilInstant {
  int64_t unix_seconds = 0;
  CivilKind kind = CivilKind::unique;
};

// The instant at which the zone's clock shows that civil time. Out-of-range
// fields are normalised (day 32 of January is 1 February).
// Gap: the instant of the transition, the first instant after the gap (a
// local midnight that does not exist begins the day when the clock resumes,
// e.g. at 1:00). Overlap: the earlier of the two instants (a day begins at
// its first midnight; a repeated noon is the first noon).
CivilInstant civil_to_instant(const TimeZone& zone, const CivilTime& civil);

// The first instant of a local date and its local noon, by the rule above.
int64_t local_midnight(const TimeZone& zone, int year, int month, int day);
int64_t local_noon(const TimeZone& zone, int year, int month, int day);
