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

// A day's edges of one twilight, from the crossings of the 26 hours from
// its start. Dawn is the first upward crossing in the day; dusk the first
// downward one after that dawn, which in a high-latitude summer falls
// after the day's midnight (without a dawn, the first in the day). An edge
// the day does not have is told by the sun at the day's start (dawn) or end
// (dusk): above the depth it is not that dark then (all day), below it the
// light has not come (never).
void edges(const Twilight& t, const Observer& site, double start, double end, TwilightKind kind, SkyEdge& dawn,
           SkyEdge& dusk) {
  dawn = dusk = SkyEdge{};
  if (t.state == TwilightState::NEVER) return;
  if (t.state == TwilightState::ALL_DAY) {
    dawn.state = dusk.state = SkyEdge::ALL_DAY;
    return;
  }
  double dawn_at = -1;
  for (int k = 0; k < t.dawn_count && dawn_at < 0; ++k)
    if (t.dawn[k] < end) dawn_at = t.dawn[k];
  double dusk_at = -1;
  for (int k = 0; k < t.dusk_count && dusk_at < 0; ++k)
    if (dawn_at >= 0 ? t.dusk[k] > dawn_at : t.dusk[k] < end) dusk_at = t.dusk[k];
  const double depth = -twilight_depression(kind);
  auto missing = [&](double at) { return sun_altitude(site, at) > depth ? SkyEdge::ALL_DAY : SkyEdge::NEVER; };
  if (dawn_at >= 0)
    dawn = SkyEdge{SkyEdge::AT_TIME, utc_of(dawn_at)};
  else
    dawn.state = missing(start);
  if (dusk_at >= 0)
    dusk = SkyEdge{SkyEdge::AT_TIME, utc_of(dusk_at)};
  else
    dusk.state = missing(end);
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
  const TwilightDay t = twilight_day(site, start, start + MAX_LOCAL_DAY);
  const Twilight* kinds[3] = {&t.civil, &t.nautical, &t.astronomical};
  const TwilightKind names[3] = {TwilightKind::CIVIL, TwilightKind::NAUTICAL, TwilightKind::ASTRONOMICAL};
  for (int k = 0; k < 3; ++k) {
    edges(*kinds[k], site, start, end, names[k], day.dawn[k], day.dusk[k]);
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
