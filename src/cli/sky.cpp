#include "cli/sky.h"

#include <algorithm>
#include <cmath>

#include "astro/phases.h"
#include "astro/time_base.h"
#include "astro/transit.h"
#include "astro/twilight.h"

namespace {

// Day numbers count from 1899-12-31 12:00 UT, 25567.5 days before 1970.
constexpr double UNIX_EPOCH_DAY = 25567.5;

double day_number(int64_t utc) { return double(utc) / 86400.0 + UNIX_EPOCH_DAY; }
int64_t utc_of(double d) { return int64_t(std::llround((d - UNIX_EPOCH_DAY) * 86400.0)); }

constexpr double DEGREE = ASTRO_PI / 180.0;

// A day's edge of one twilight. When the sun crosses the depth in the day
// but not this way (dawn or dusk falling in the next or previous day), the
// edge is told by the sun at the day's start (dawn) or end (dusk): above
// the depth it is not that dark then (all day), below it the light has not
// come (never).
SkyEdge edge(const Twilight& t, bool dawn, const Observer& site, double start, double end, TwilightKind kind) {
  SkyEdge e;
  if (t.state == TwilightState::NEVER) return e;
  if (t.state == TwilightState::ALL_DAY) {
    e.state = SkyEdge::ALL_DAY;
    return e;
  }
  const int count = dawn ? t.dawn_count : t.dusk_count;
  if (count > 0) {
    e.state = SkyEdge::AT_TIME;
    e.utc = utc_of(dawn ? t.dawn[0] : t.dusk[0]);
    return e;
  }
  const double altitude = sun_altitude(site, dawn ? start : end);
  e.state = altitude > -twilight_depression(kind) ? SkyEdge::ALL_DAY : SkyEdge::NEVER;
  return e;
}

}  // namespace

SkyDay sky_day(double latitude, double east_longitude, int64_t start_utc, int64_t end_utc) {
  const Observer site{latitude * DEGREE, east_longitude * DEGREE};
  const double start = day_number(start_utc), end = day_number(end_utc);
  SkyDay day;
  const MoonTransits m = moon_transits(site, start, end);
  day.upper_count = m.upper_count;
  for (int k = 0; k < m.upper_count; ++k) {
    day.upper[k] = utc_of(m.upper[k].instant);
    day.upper_altitude[k] = m.upper[k].altitude / DEGREE;
  }
  day.lower_count = m.lower_count;
  for (int k = 0; k < m.lower_count; ++k) day.lower[k] = utc_of(m.lower[k]);
  const TwilightDay t = twilight_day(site, start, end);
  const Twilight* kinds[3] = {&t.civil, &t.nautical, &t.astronomical};
  const TwilightKind names[3] = {TwilightKind::CIVIL, TwilightKind::NAUTICAL, TwilightKind::ASTRONOMICAL};
  for (int k = 0; k < 3; ++k) {
    day.dawn[k] = edge(*kinds[k], true, site, start, end, names[k]);
    day.dusk[k] = edge(*kinds[k], false, site, start, end, names[k]);
  }
  day.phase = moon_phase_label(moon_phase_name(start, end));
  return day;
}

std::vector<SkyMoonEvent> sky_moon_events(int64_t start_utc, int64_t end_utc) {
  const LunarEvents e = lunar_events(day_number(start_utc), day_number(end_utc));
  std::vector<SkyMoonEvent> out;
  for (int k = 0; k < e.phase_count; ++k) out.push_back({int(e.phases[k].phase), utc_of(e.phases[k].instant)});
  for (int k = 0; k < e.perigee_count; ++k) out.push_back({4, utc_of(e.perigee[k])});
  for (int k = 0; k < e.apogee_count; ++k) out.push_back({5, utc_of(e.apogee[k])});
  std::sort(out.begin(), out.end(), [](const SkyMoonEvent& a, const SkyMoonEvent& b) { return a.utc < b.utc; });
  return out;
}
