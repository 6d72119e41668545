// Sun and moon rise and set times checked against independent references:
// the NOAA low-precision solar position (sunrise equation with -0.833 degrees)
// and the main terms of the Meeus lunar theory (chapter 47) with a rise/set
// search by altitude bisection. Both are written here from their published
// formulas, on Julian Days from J2000, sharing nothing with the program.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "astro/rise_set.h"
#include "astro/time_base.h"

namespace {

constexpr double DEG = 3.14159265358979323846 / 180;
double sind(double x) { return std::sin(x * DEG); }
double cosd(double x) { return std::cos(x * DEG); }
double norm360(double x) { return x - 360 * std::floor(x / 360); }

constexpr double JD_1994_JAN_1 = 2449353.5;  // 0h UT
constexpr int DAYS_BEFORE[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// NOAA solar calculator: sunrise (rise true) or sunset in UT minutes of the
// day starting at jd0 (0h UT), for latitude and east longitude in degrees.
double noaa_sun_event(double jd0, double lat, double lon_east, bool rise) {
  double minutes = 720 - 4 * lon_east;  // first guess: solar noon
  for (int iter = 0; iter < 3; ++iter) {
    double t = (jd0 + minutes / 1440 - 2451545.0) / 36525;
    double l0 = norm360(280.46646 + t * (36000.76983 + 0.0003032 * t));
    double m = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    double e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    double c = sind(m) * (1.914602 - t * (0.004817 + 0.000014 * t)) + sind(2 * m) * (0.019993 - 0.000101 * t) +
               sind(3 * m) * 0.000289;
    double omega = 125.04 - 1934.136 * t;
    double app = l0 + c - 0.00569 - 0.00478 * sind(omega);
    double eps0 = 23 + (26 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60) / 60;
    double eps = eps0 + 0.00256 * cosd(omega);
    double decl = std::asin(sind(eps) * sind(app)) / DEG;
    double y = std::pow(std::tan(eps / 2 * DEG), 2);
    double eqtime = 4 / DEG *
                    (y * sind(2 * l0) - 2 * e * sind(m) + 4 * e * y * sind(m) * cosd(2 * l0) -
                     0.5 * y * y * sind(4 * l0) - 1.25 * e * e * sind(2 * m));
    double ha = std::acos(cosd(90.833) / (cosd(lat) * cosd(decl)) - std::tan(lat * DEG) * std::tan(decl * DEG)) / DEG;
    minutes = 720 - 4 * (lon_east + (rise ? ha : -ha)) - eqtime;
  }
  return minutes;
}

// Meeus chapter 47, main terms: D, M, M', F multipliers and coefficients in
// 1e-6 degree (longitude, latitude) and 1e-3 km (distance).
struct LrTerm {
  int d, m, mp, f;
  double l, r;
};
constexpr LrTerm LR[] = {
    {0, 0, 1, 0, 6288774, -20905355}, {2, 0, -1, 0, 1274027, -3699111}, {2, 0, 0, 0, 658314, -2955968},
    {0, 0, 2, 0, 213618, -569925},    {0, 1, 0, 0, -185116, 48888},     {0, 0, 0, 2, -114332, -3149},
    {2, 0, -2, 0, 58793, 246158},     {2, -1, -1, 0, 57066, -152138},   {2, 0, 1, 0, 53322, -170733},
    {2, -1, 0, 0, 45758, -204586},    {0, 1, -1, 0, -40923, -129620},   {1, 0, 0, 0, -34720, 108743},
    {0, 1, 1, 0, -30383, 104755},     {2, 0, 0, -2, 15327, 10321},      {0, 0, 1, 2, -12528, 0},
    {0, 0, 1, -2, 10980, 79661},      {4, 0, -1, 0, 10675, -34782},     {0, 0, 3, 0, 10034, -23210},
    {4, 0, -2, 0, 8548, -21636},      {2, 1, -1, 0, -7888, 24208},      {2, 1, 0, 0, -6766, 30824},
    {1, 0, -1, 0, -5163, -8379},      {1, 1, 0, 0, 4987, -16675},       {2, -1, 1, 0, 4036, -12831},
    {2, 0, 2, 0, 3994, -10445},       {4, 0, 0, 0, 3861, -11650},       {2, 0, -3, 0, 3665, 14403},
    {0, 1, -2, 0, -2689, -7003},      {2, 0, -1, 2, -2602, 0},          {2, -1, -2, 0, 2390, 10056},
    {1, 0, 1, 0, -2348, 6322},        {2, -2, 0, 0, 2236, -9884},
};
struct BTerm {
  int d, m, mp, f;
  double b;
};
constexpr BTerm B[] = {
    {0, 0, 0, 1, 5128122}, {0, 0, 1, 1, 280602},  {0, 0, 1, -1, 277693}, {2, 0, 0, -1, 173237}, {2, 0, -1, 1, 55413},
    {2, 0, -1, -1, 46271}, {2, 0, 0, 1, 32573},   {0, 0, 2, 1, 17198},   {2, 0, 1, -1, 9266},   {0, 0, 2, -1, 8822},
    {2, -1, 0, -1, 8216},  {2, 0, -2, -1, 4324},  {2, 0, 1, 1, 4200},    {2, 1, 0, -1, -3359},  {2, -1, -1, 1, 2463},
    {2, -1, 0, 1, 2211},   {2, -1, -1, -1, 2065}, {0, 1, -1, -1, -1870}, {4, 0, -1, -1, 1828},  {0, 1, 0, 1, -1794},
    {0, 0, 0, 3, -1749},   {0, 1, -1, 1, -1565},  {1, 0, 0, 1, -1491},   {0, 1, 1, 1, -1475},   {0, 1, 1, -1, -1410},
    {0, 1, 0, -1, -1344},  {1, 0, 0, -1, -1335},  {0, 0, 3, 1, 1107},    {4, 0, 0, -1, 1021},   {4, 0, -1, 1, 833},
};

struct RefMoon {
  double ra, dec, parallax;
};  // degrees

RefMoon meeus_moon(double jd) {
  double t = (jd - 2451545.0) / 36525;
  double lp = 218.3164477 + 481267.88123421 * t - 0.0015786 * t * t;
  double d = 297.8501921 + 445267.1114034 * t - 0.0018819 * t * t;
  double m = 357.5291092 + 35999.0502909 * t - 0.0001536 * t * t;
  double mp = 134.9633964 + 477198.8675055 * t + 0.0087414 * t * t;
  double f = 93.2720950 + 483202.0175233 * t - 0.0036539 * t * t;
  double a1 = 119.75 + 131.849 * t, a2 = 53.09 + 479264.290 * t, a3 = 313.45 + 481266.484 * t;
  double e = 1 - 0.002516 * t - 0.0000074 * t * t;
  double sl = 0, sr = 0, sb = 0;
  for (const LrTerm& k : LR) {
    double arg = k.d * d + k.m * m + k.mp * mp + k.f * f;
    double ef = std::pow(e, std::abs(k.m));
    sl += k.l * ef * sind(arg);
    sr += k.r * ef * cosd(arg);
  }
  for (const BTerm& k : B) sb += k.b * std::pow(e, std::abs(k.m)) * sind(k.d * d + k.m * m + k.mp * mp + k.f * f);
  sl += 3958 * sind(a1) + 1962 * sind(lp - f) + 318 * sind(a2);
  sb += -2235 * sind(lp) + 382 * sind(a3) + 175 * sind(a1 - f) + 175 * sind(a1 + f) + 127 * sind(lp - mp) -
        115 * sind(lp + mp);
  double lambda = lp + sl / 1e6, beta = sb / 1e6, dist = 385000.56 + sr / 1000;
  double eps = 23.4392911 - 0.0130042 * t;
  double ra = std::atan2(sind(lambda) * cosd(eps) - std::tan(beta * DEG) * sind(eps), cosd(lambda)) / DEG;
  double dec = std::asin(sind(beta) * cosd(eps) + cosd(beta) * sind(eps) * sind(lambda)) / DEG;
  return {norm360(ra), dec, std::asin(6378.14 / dist) / DEG};
}

// Geocentric altitude of the moon's centre above the altitude at which it
// rises or sets, with the program's horizon: 50 arc-minutes below, less the
// semi-diameter, plus the parallax.
double moon_altitude_margin(double jd, double lat, double lon_east) {
  RefMoon mo = meeus_moon(jd);
  double t = (jd - 2451545.0) / 36525;
  double gmst = 280.46061837 + 360.98564736629 * (jd - 2451545.0) + 0.000387933 * t * t;
  double h = gmst + lon_east - mo.ra;
  double alt = std::asin(sind(lat) * sind(mo.dec) + cosd(lat) * cosd(mo.dec) * cosd(h)) / DEG;
  double semi = 0.27249 * std::sin(mo.parallax * DEG) / DEG;
  return alt - (mo.parallax - semi - 50.0 / 60);
}

// Moonrise and moonset in hours of the zone day starting at jd0 (local
// midnight as a Julian Day); a missing event is -1.
struct RefEvents {
  double rise = -1, set = -1;
};
RefEvents meeus_moon_events(double jd0, double lat, double lon_east) {
  RefEvents r;
  const int steps = 96;
  double prev = moon_altitude_margin(jd0, lat, lon_east);
  for (int i = 1; i <= steps; ++i) {
    double a = jd0 + (i - 1) / 96.0, b = jd0 + i / 96.0;
    double cur = moon_altitude_margin(b, lat, lon_east);
    if ((prev < 0) != (cur < 0)) {
      bool rising = cur >= 0;
      for (int k = 0; k < 30; ++k) {
        double mid = (a + b) / 2;
        if ((moon_altitude_margin(mid, lat, lon_east) >= 0) == rising)
          b = mid;
        else
          a = mid;
      }
      (rising ? r.rise : r.set) = (b - jd0) * 24;
    }
    prev = cur;
  }
  return r;
}

struct Case {
  int lat_ddmm, lon_ddmm, month, day;
};

std::vector<Case> cases() {
  std::vector<Case> v;
  const int lats[] = {3300, 3415, 3430, 3545, 3700};
  const int lons[] = {8900, 9133, 9307, 9500};
  for (int la : lats)
    for (int lo : lons)
      for (int k = 0; k < 18; ++k) v.push_back({la, lo, 1 + (k * 2 + la / 100) % 12, 1 + (k * 7 + lo / 100) % 28});
  return v;
}

RiseSetResult search_case(const Case& c, Body body) {
  const RiseSetSite site{ddmm_to_degrees(int16_t(c.lat_ddmm)) * ASTRO_PI / 180,
                         -ddmm_to_degrees(int16_t(c.lon_ddmm)) * ASTRO_PI / 180, 6};
  // 14:24 UT of the day before names the calendar date (see the event table).
  return find_rise_set(body, site, day_number_from_date(c.month, c.day + 1, 1994) - 0.4);
}

}  // namespace

TEST(CrossCheck, SunriseAndSunsetAgreeWithNoaaWithinTwoMinutes) {
  double worst = 0;
  for (const Case& c : cases()) {
    double lat = ddmm_to_degrees(int16_t(c.lat_ddmm)), lon = -ddmm_to_degrees(int16_t(c.lon_ddmm));
    double jd0 = JD_1994_JAN_1 + DAYS_BEFORE[c.month - 1] + c.day - 1;
    const RiseSetResult event_search = search_case(c, SUN);
    ASSERT_EQ(event_search.flags, 0);
    double rise = noaa_sun_event(jd0, lat, lon, true) / 60 - 6;
    double set = noaa_sun_event(jd0, lat, lon, false) / 60 - 6;
    EXPECT_NEAR(event_search.rise, rise, 2.0 / 60) << c.lat_ddmm << " " << c.lon_ddmm << " " << c.month << "/" << c.day;
    EXPECT_NEAR(event_search.set, set, 2.0 / 60) << c.lat_ddmm << " " << c.lon_ddmm << " " << c.month << "/" << c.day;
    worst = std::max({worst, std::fabs(event_search.rise - rise), std::fabs(event_search.set - set)});
  }
  // The figure goes to the test report (--gtest_output), not to stdout.
  RecordProperty("sun_largest_difference_minutes", std::to_string(worst * 60));
}

TEST(CrossCheck, MoonriseAndMoonsetAgreeWithMeeusMainTermsWithinAMinute) {
  double worst = 0;
  int compared = 0, missing_agree = 0;
  for (const Case& c : cases()) {
    double lat = ddmm_to_degrees(int16_t(c.lat_ddmm)), lon = -ddmm_to_degrees(int16_t(c.lon_ddmm));
    double jd0 = JD_1994_JAN_1 + DAYS_BEFORE[c.month - 1] + c.day - 1 + 6.0 / 24;
    RefEvents ref = meeus_moon_events(jd0, lat, lon);
    const RiseSetResult event_search = search_case(c, MOON);
    ASSERT_EQ(event_search.flags & (NEVER_RISES | NEVER_SETS), 0);
    struct {
      bool missing;
      double got, want;
    } events[2] = {{(event_search.flags & NO_RISE) != 0, event_search.rise, ref.rise},
                   {(event_search.flags & NO_SET) != 0, event_search.set, ref.set}};
    for (auto& ev : events) {
      if (!ev.missing && ev.want >= 0) {
        EXPECT_NEAR(ev.got, ev.want, 1.0 / 60) << c.lat_ddmm << " " << c.lon_ddmm << " " << c.month << "/" << c.day;
        worst = std::max(worst, std::fabs(ev.got - ev.want));
        ++compared;
      } else if (ev.missing && ev.want < 0) {
        ++missing_agree;
      } else {
        // One side found the event, the other not: only acceptable when it
        // falls within minutes of midnight.
        double when = ev.missing ? ev.want : ev.got;
        EXPECT_TRUE(when < 0.1 || when > 23.9) << c.lat_ddmm << " " << c.lon_ddmm << " " << c.month << "/" << c.day
                                               << " missing=" << ev.missing << " at " << when;
      }
    }
  }
  EXPECT_GT(compared, 400);
  RecordProperty("moon_events_compared", compared);
  RecordProperty("moon_largest_difference_minutes", std::to_string(worst * 60));
  RecordProperty("moon_missing_on_both_sides", missing_agree);
}
