// Moon transits, twilight, principal phases, phase names and apsides.
// Every expected instant below is a PyEphem date (days from 1899 December
// 31 12:00 UT, the same count as a day number), from python3-ephem 4.1.4
// with elevation 0 and pressure 0 (no refraction): Observer.next_transit
// and next_antitransit of the moon and its alt there; next_rising and
// next_setting of the sun with use_center=True and horizon -6, -12 and -18
// degrees, AlwaysUpError and NeverUpError giving the all-day and never
// states; next_new_moon and kin; the extremes of Moon.earth_distance.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "astro/phases.h"
#include "astro/time_base.h"
#include "astro/transit.h"
#include "astro/twilight.h"

namespace {

constexpr double MINUTE = 1.0 / 1440.0;
constexpr double DEG = ASTRO_PI / 180.0;

Observer site(double latitude, double longitude) { return {latitude * DEG, longitude * DEG}; }

TEST(DeltaT, FollowsTheRecordAndJoinsItsPieces) {
  // The measured record as PyEphem's delta_t tables it, January 1 of each
  // year; the fit stays within a second of it (2 s in 2020, where the
  // 2005-2050 piece already extrapolates).
  const struct {
    int year;
    double seconds, tolerance;
  } record[] = {{1900, -2.72, 1}, {1925, 23.62, 1}, {1950, 29.15, 1}, {1975, 45.48, 1},
                {2000, 63.83, 1}, {2010, 66.07, 1}, {2020, 69.80, 2}};
  for (const auto& r : record)
    EXPECT_NEAR(delta_t_seconds(day_number_from_date(1, 1.0, r.year)), r.seconds, r.tolerance) << r.year;
  // The pieces meet within 0.2 s (the published ones step by 0.09 s at
  // 1900): a mistyped leading coefficient shows as a step.
  for (int year : {1900, 1920, 1941, 1961, 1986, 2005, 2050, 2150}) {
    const double d = day_number_from_date(1, 1.0, year) + 0.5;  // the decimal year's boundary lies within a day
    EXPECT_NEAR(delta_t_seconds(d - 1.5), delta_t_seconds(d + 1.5), 0.2) << year;
  }
}

struct TransitCase {
  const char* name;
  double latitude, longitude;  // degrees, east positive
  double start;                // a local day [start, start + 1)
  double upper, altitude;      // ephemeris upper transit and the moon's alt there (degrees)
  double lower;
};

TEST(MoonTransits, AgreeWithTheEphemerisWithinHalfAMinute) {
  const TransitCase cases[] = {
      {"Little Rock 2027-04-03", 34.5, -91.55, 46478.708333, 46479.153952, 46.138, 46479.668541},
      {"Dunedin 2000-01-01", -45.87, 170.5, 36523.958333, 36524.346060, 51.957, 36524.861176},
      {"Tromso 1950-06-16, no lower transit that day", 69.65, 18.96, 18428.458333, 18428.975893, 48.131, 18429.494525},
      {"Longyearbyen 2100-12-21", 78.22, 15.65, 73403.458333, 73403.602093, 26.880, 73404.118139},
      {"McMurdo 1900-03-10, moon below the horizon", -77.85, 166.67, 68.0, 68.862693, -9.100, 68.345404},
      {"Equator 2050-09-01, moon near the zenith", 0.0, 0.0, 55030.5, 55031.518402, 89.348, 55030.999077},
  };
  for (const TransitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Observer s = site(c.latitude, c.longitude);
    // The first of each kind from the day's start, as the ephemeris' next_
    // searches give them ...
    EXPECT_NEAR(next_transit(Luminary::MOON, Meridian::UPPER, s, c.start), c.upper, 0.5 * MINUTE);
    EXPECT_NEAR(next_transit(Luminary::MOON, Meridian::LOWER, s, c.start), c.lower, 0.5 * MINUTE);
    // ... and the day's list: those of them that fall before its end.
    const MoonTransits t = moon_transits(s, c.start, c.start + 1.0);
    ASSERT_EQ(t.upper_count, c.upper < c.start + 1 ? 1 : 0);
    ASSERT_EQ(t.lower_count, c.lower < c.start + 1 ? 1 : 0);
    if (t.lower_count) {
      EXPECT_NEAR(t.lower[0], c.lower, 0.5 * MINUTE);
    }
    if (t.upper_count) {
      EXPECT_NEAR(t.upper[0].instant, c.upper, 0.5 * MINUTE);
      EXPECT_DOUBLE_EQ(t.upper[0].altitude, moon_transit_altitude(s, t.upper[0].instant));
    }
    // Geometric topocentric altitude; the series' declination is good to
    // well under an arc-minute.
    EXPECT_NEAR(moon_transit_altitude(s, c.upper) / DEG, c.altitude, 1.0 / 60);
  }
}

TEST(MoonTransits, ConsecutiveDaysShareNoTransitAndMissNone) {
  // A month of local days at a high latitude: the day lists joined are the
  // chain of next_transit, a lunar day (24 h 30 min to 25 h 30 min) apart,
  // so a transit on a day boundary is neither lost nor counted twice.
  const Observer tromso = site(69.65, 18.96);
  const double first = 46478.958333;
  for (Meridian m : {Meridian::UPPER, Meridian::LOWER}) {
    std::vector<double> joined;
    for (int day = 0; day < 31; ++day) {
      const MoonTransits t = moon_transits(tromso, first + day, first + day + 1);
      const int n = m == Meridian::UPPER ? t.upper_count : t.lower_count;
      for (int i = 0; i < n; ++i) {
        const double x = m == Meridian::UPPER ? t.upper[i].instant : t.lower[i];
        EXPECT_GE(x, first + day);
        EXPECT_LT(x, first + day + 1);
        joined.push_back(x);
      }
    }
    std::vector<double> chain;
    for (double x = next_transit(Luminary::MOON, m, tromso, first); x < first + 31;
         x = next_transit(Luminary::MOON, m, tromso, x + 0.5))
      chain.push_back(x);
    ASSERT_EQ(joined.size(), chain.size());
    for (size_t i = 0; i < chain.size(); ++i) EXPECT_NEAR(joined[i], chain[i], 1e-5);
    for (size_t i = 1; i < chain.size(); ++i) {
      EXPECT_GT(chain[i] - chain[i - 1], 24.5 / 24);
      EXPECT_LT(chain[i] - chain[i - 1], 25.5 / 24);
    }
  }
}

TEST(MoonTransits, ALongDayHoldsTwoOfAKind) {
  // A 25-hour day (the autumn clock change) starting five minutes before a
  // transit holds the next one too whenever the lunar day is shorter than
  // 24 h 55 min, as it is about half the time.
  const Observer s = site(34.5, -91.55);
  int doubles = 0;
  for (double x = next_transit(Luminary::MOON, Meridian::UPPER, s, 46478.5); x < 46478.5 + 30;) {
    const double next = next_transit(Luminary::MOON, Meridian::UPPER, s, x + 0.5);
    const double start = x - 5 * MINUTE, end = start + 25.0 / 24;
    const MoonTransits t = moon_transits(s, start, end);
    SCOPED_TRACE(x);
    ASSERT_EQ(t.upper_count, next < end ? 2 : 1);
    EXPECT_NEAR(t.upper[0].instant, x, 1e-5);
    if (next < end) {
      EXPECT_NEAR(t.upper[1].instant, next, 1e-5);
      ++doubles;
    }
    x = next;
  }
  EXPECT_GT(doubles, 0);
}

struct TwilightCase {
  const char* name;
  double latitude, longitude, start;
  double dawn[3], dusk[3];  // civil, nautical, astronomical
};

TEST(Twilight, DawnAndDuskAgreeWithTheEphemerisWithinHalfAMinute) {
  const TwilightCase cases[] = {
      {"Little Rock 2027-04-03",
       34.5,
       -91.55,
       46478.708333,
       {46478.975981, 46478.955250, 46478.934059},
       {46479.537586, 46479.558373, 46479.579636}},
      {"Tromso 2027-12-21, the sun below the horizon all day",
       69.65,
       18.96,
       46740.458333,
       {46740.854918, 46740.782324, 46740.727889},
       {46741.036821, 46741.109414, 46741.163847}},
      {"Cape Town 1900-01-02", -33.92, 18.42, 1.416667, {1.632290, 1.607530, 1.580484}, {2.270949, 2.295671, 2.322660}},
      {"Helsinki 2100-03-21",
       60.17,
       24.94,
       73128.416667,
       {73128.650848, 73128.615903, 73128.577757},
       {73129.221598, 73129.256781, 73129.295343}},
  };
  for (const TwilightCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TwilightDay d = twilight_day(site(c.latitude, c.longitude), c.start, c.start + 1.0);
    const Twilight* kinds[] = {&d.civil, &d.nautical, &d.astronomical};
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      ASSERT_EQ(kinds[k]->state, TwilightState::CROSSINGS);
      ASSERT_EQ(kinds[k]->dawn_count, 1);
      ASSERT_EQ(kinds[k]->dusk_count, 1);
      EXPECT_NEAR(kinds[k]->dawn[0], c.dawn[k], 0.5 * MINUTE);
      EXPECT_NEAR(kinds[k]->dusk[0], c.dusk[k], 0.5 * MINUTE);
    }
  }
}

TEST(Twilight, PolarDaysAreNeverOrAllDayWithoutInstants) {
  constexpr auto X = TwilightState::CROSSINGS, NEVER = TwilightState::NEVER, ALL = TwilightState::ALL_DAY;
  struct Case {
    const char* name;
    double latitude, longitude, start;
    TwilightState civil, nautical, astronomical;
    double nautical_dawn;  // the one crossing checked in time, 0 for none
  } cases[] = {
      {"McMurdo 2027-06-21: the sun peaks at -11.3 degrees", -77.85, 166.67, 46557.0, NEVER, X, X, 46557.481380},
      {"Longyearbyen 2027-12-21: the sun peaks at -11.7 degrees", 78.22, 15.65, 46740.458333, NEVER, X, X,
       46740.915183},
      {"Longyearbyen 2027-06-21: midnight sun", 78.22, 15.65, 46557.458333, ALL, ALL, ALL, 0},
      {"Tromso 2027-06-21: midnight sun", 69.65, 18.96, 46557.458333, ALL, ALL, ALL, 0},
      {"Helsinki 2027-06-21: the sun dips to -6.4 degrees", 60.17, 24.94, 46557.416667, X, ALL, ALL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TwilightDay d = twilight_day(site(c.latitude, c.longitude), c.start, c.start + 1.0);
    EXPECT_EQ(d.civil.state, c.civil);
    EXPECT_EQ(d.nautical.state, c.nautical);
    EXPECT_EQ(d.astronomical.state, c.astronomical);
    for (const Twilight* t : {&d.civil, &d.nautical, &d.astronomical})
      if (t->state != TwilightState::CROSSINGS) {
        EXPECT_EQ(t->dawn_count, 0);
        EXPECT_EQ(t->dusk_count, 0);
      } else {
        EXPECT_GE(t->dawn_count + t->dusk_count, 1);
      }
    if (c.nautical_dawn != 0) {
      ASSERT_EQ(d.nautical.dawn_count, 1);
      EXPECT_NEAR(d.nautical.dawn[0], c.nautical_dawn, 0.5 * MINUTE);
    }
  }
}

TEST(Twilight, StatesFollowTheSunsAltitudeThroughTheDay) {
  // Across a year at Longyearbyen (polar night, midnight sun and the
  // seasons between): a state without crossings matches the altitude at
  // every ten minutes of the day, and crossings alternate with the
  // altitude's side of the depth.
  const Observer s = site(78.22, 15.65);
  for (int day = 0; day < 365; day += 3) {
    const double start = 46387.458333 + day;
    const TwilightDay d = twilight_day(s, start, start + 1);
    for (auto [kind, t] : {std::pair{TwilightKind::CIVIL, &d.civil}, std::pair{TwilightKind::NAUTICAL, &d.nautical},
                           std::pair{TwilightKind::ASTRONOMICAL, &d.astronomical}}) {
      const double level = -twilight_depression(kind);
      SCOPED_TRACE(testing::Message() << "day " << day << " depth " << level / DEG);
      if (t->state == TwilightState::CROSSINGS) {
        for (int i = 0; i < t->dawn_count; ++i) {
          EXPECT_LT(sun_altitude(s, t->dawn[i] - MINUTE), level);
          EXPECT_GT(sun_altitude(s, t->dawn[i] + MINUTE), level);
        }
        for (int i = 0; i < t->dusk_count; ++i) {
          EXPECT_GT(sun_altitude(s, t->dusk[i] - MINUTE), level);
          EXPECT_LT(sun_altitude(s, t->dusk[i] + MINUTE), level);
        }
        continue;
      }
      for (int i = 0; i <= 144; ++i) {
        const double h = sun_altitude(s, start + i / 144.0);
        if (t->state == TwilightState::ALL_DAY)
          EXPECT_GT(h, level);
        else
          EXPECT_LT(h, level);
      }
    }
  }
}

TEST(Phases, PrincipalPhasesAgreeWithTheEphemerisWithinAMinute) {
  struct Case {
    PrincipalPhase phase;
    double after, expected;
  } cases[] = {
      // from 1900-01-01 00:00, 2027-04-01 00:00 and 2100-06-01 00:00 UT
      {PrincipalPhase::NEW_MOON, 0.5, 1.077762},          {PrincipalPhase::FIRST_QUARTER, 0.5, 7.735986},
      {PrincipalPhase::FULL_MOON, 0.5, 15.296856},        {PrincipalPhase::LAST_QUARTER, 0.5, 23.495053},
      {PrincipalPhase::NEW_MOON, 46476.5, 46482.493808},  {PrincipalPhase::FIRST_QUARTER, 46476.5, 46489.455943},
      {PrincipalPhase::FULL_MOON, 46476.5, 46496.435471}, {PrincipalPhase::LAST_QUARTER, 46476.5, 46504.345673},
      {PrincipalPhase::NEW_MOON, 73201.5, 73207.479844},  {PrincipalPhase::FIRST_QUARTER, 73201.5, 73214.903088},
      {PrincipalPhase::FULL_MOON, 73201.5, 73221.549149}, {PrincipalPhase::LAST_QUARTER, 73201.5, 73228.994036},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_NEAR(next_principal_phase(c.phase, c.after), c.expected, MINUTE);
    // A search starting just past an instant gives the next lunation's.
    const double next = next_principal_phase(c.phase, c.expected + MINUTE);
    EXPECT_GT(next - c.expected, 29.2);
    EXPECT_LT(next - c.expected, 29.9);
  }
}

TEST(Phases, EachDayOfALunationHasItsName) {
  // The lunation from the new moon of 2027-04-06 23:51 UT, by the
  // ephemeris' principal phase instants; the days are UT days.
  const double principal[] = {46482.493808, 46489.455943, 46496.435471, 46504.345673, 46511.957324};
  const MoonPhaseName principal_name[] = {MoonPhaseName::NEW, MoonPhaseName::FIRST_QUARTER, MoonPhaseName::FULL,
                                          MoonPhaseName::LAST_QUARTER, MoonPhaseName::NEW};
  const MoonPhaseName between[] = {MoonPhaseName::WAXING_CRESCENT, MoonPhaseName::WAXING_GIBBOUS,
                                   MoonPhaseName::WANING_GIBBOUS, MoonPhaseName::WANING_CRESCENT};
  int principal_days = 0;
  for (double start = 46481.5; start < 46512.5; start += 1.0) {
    MoonPhaseName expected = between[0];
    bool found = false;
    for (int i = 0; i < 5; ++i) {
      if (principal[i] >= start && principal[i] < start + 1) {
        expected = principal_name[i];
        found = true;
      } else if (principal[i] < start && i < 4) {
        expected = between[i];
      }
    }
    principal_days += found;
    SCOPED_TRACE(start);
    EXPECT_EQ(moon_phase_name(start, start + 1), expected);
  }
  EXPECT_EQ(principal_days, 5);  // the first and the next new moon included
  EXPECT_STREQ(moon_phase_label(MoonPhaseName::WAXING_GIBBOUS), "Waxing Gibbous");
  EXPECT_STREQ(moon_phase_label(MoonPhaseName::NEW), "New");
}

TEST(Phases, AMonthHoldsItsPhasesPerigeeAndApogeeInOrder) {
  // April 2027 (UT). The ephemeris' distance extremes: perigee 2027-04-14
  // 00:47 UT at 370004 km, apogee 2027-04-27 21:31 UT at 404169 km. The
  // series' distance is good to some tens of kilometres, which moves the
  // flat extremes by up to about three quarters of an hour.
  const LunarEvents e = lunar_events(46476.5, 46506.5);
  ASSERT_EQ(e.phase_count, 4);
  const double expected[] = {46482.493808, 46489.455943, 46496.435471, 46504.345673};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(e.phases[i].phase, static_cast<PrincipalPhase>(i));
    EXPECT_NEAR(e.phases[i].instant, expected[i], MINUTE);
  }
  ASSERT_EQ(e.perigee_count, 1);
  ASSERT_EQ(e.apogee_count, 1);
  EXPECT_NEAR(e.perigee[0], 46489.532747, 60 * MINUTE);
  EXPECT_NEAR(e.apogee[0], 46503.396390, 60 * MINUTE);
  EXPECT_NEAR(moon_distance_km(e.perigee[0]), 370004.0, 40.0);
  EXPECT_NEAR(moon_distance_km(e.apogee[0]), 404168.6, 40.0);
  // Each is the extreme of its neighbourhood.
  for (double dt : {-0.1, 0.1}) {
    EXPECT_GT(moon_distance_km(e.perigee[0] + dt), moon_distance_km(e.perigee[0]));
    EXPECT_LT(moon_distance_km(e.apogee[0] + dt), moon_distance_km(e.apogee[0]));
  }
}

TEST(Phases, IlluminationFollowsTheElongation) {
  const struct {
    double instant, low, high;
  } cases[] = {
      {46482.493808, 0.0, 0.01},   // new moon
      {46489.455943, 0.45, 0.55},  // first quarter
      {46496.435471, 0.99, 1.0},   // full moon
      {46504.345673, 0.45, 0.55},  // last quarter
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.instant);
    const double f = moon_illuminated_fraction(c.instant);
    EXPECT_GE(f, c.low);
    EXPECT_LE(f, c.high);
  }
}

}  // namespace
