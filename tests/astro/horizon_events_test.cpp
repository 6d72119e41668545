// Risings and settings anywhere. Expected instants are PyEphem dates (days
// from 1899 December 31 12:00 UT, the same count as a day number) from
// python3-ephem 4.1.4 with elevation 0, pressure 0 and horizon -0:50:
// next_rising and next_setting of the sun with use_center=True and of the
// moon with use_center=False (its upper limb), every one within the local
// day; where its search gives up (at the pole), the ephemeris' altitude
// sampled every ten minutes and bisected. The all-day states are its
// altitude sampled every ten minutes across the day. Local days are
// midnight to midnight of the named zone (Python's zoneinfo).
#include "astro/horizon_events.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "astro/time_base.h"

namespace {

constexpr double MINUTE = 1.0 / 1440.0;
constexpr double SECOND = 1.0 / 86400.0;
constexpr double DEG = ASTRO_PI / 180.0;

Observer site(double latitude, double longitude) { return {latitude * DEG, longitude * DEG}; }

struct Expected {
  HorizonCrossing kind;
  double instant;
};

struct DayCase {
  const char* name;
  Luminary body;
  double latitude, longitude;  // degrees, east positive
  double start, end;
  HorizonState state;
  std::vector<Expected> events;
  double tolerance = 0.5 * MINUTE;
};

constexpr auto RISE = HorizonCrossing::RISE;
constexpr auto SET = HorizonCrossing::SET;

TEST(HorizonDay, AgreesWithTheEphemerisAnywhere) {
  const DayCase cases[] = {
      {"Tromso 2027-12-21 (Europe/Oslo), polar night: no sunrise",
       Luminary::SUN,
       69.65,
       18.96,
       46740.458333,
       46741.458333,
       HorizonState::DOWN_ALL_DAY,
       {}},
      {"Tromso 2027-06-21, midnight sun: no sunset",
       Luminary::SUN,
       69.65,
       18.96,
       46557.416667,
       46558.416667,
       HorizonState::UP_ALL_DAY,
       {}},
      {"70 N 157.86 W 1915-06-06 (Pacific/Honolulu, -10:30): the moon rises twice",
       Luminary::MOON,
       70,
       -157.86,
       5634.9375,
       5635.9375,
       HorizonState::CROSSINGS,
       {{RISE, 5634.950054}, {SET, 5635.580627}, {RISE, 5635.932186}}},
      {"65 N 13.4 E 1910-06-21 (Europe/Berlin): the moon sets twice",
       Luminary::MOON,
       65,
       13.4,
       3823.458333,
       3824.458333,
       HorizonState::CROSSINGS,
       {{SET, 3823.479226}, {RISE, 3824.404068}, {SET, 3824.455266}}},
      {"65 N 25.47 E 2027-06-12 (Europe/Helsinki): sunset after midnight, sunrise at 2:28",
       Luminary::SUN,
       65,
       25.47,
       46548.375,
       46549.375,
       HorizonState::CROSSINGS,
       {{SET, 46548.379855}, {RISE, 46548.478115}}},
      {"65 N 147.72 W 2027-06-12 (America/Anchorage)",
       Luminary::SUN,
       65,
       -147.72,
       46548.833333,
       46549.833333,
       HorizonState::CROSSINGS,
       {{SET, 46548.861741}, {RISE, 46548.958540}}},
      {"Equator 0 E 2027-03-20 (UTC), sun",
       Luminary::SUN,
       0,
       0,
       46464.5,
       46465.5,
       HorizonState::CROSSINGS,
       {{RISE, 46464.752971}, {SET, 46465.257483}}},
      {"Equator 0 E 2027-03-20 (UTC), moon",
       Luminary::MOON,
       0,
       0,
       46464.5,
       46465.5,
       HorizonState::CROSSINGS,
       {{SET, 46464.676780}, {RISE, 46465.193633}}},
      {"North pole 2027-06-21", Luminary::SUN, 90, 0, 46557.5, 46558.5, HorizonState::UP_ALL_DAY, {}},
      {"North pole 2027-12-21", Luminary::SUN, 90, 0, 46740.5, 46741.5, HorizonState::DOWN_ALL_DAY, {}},
      {"South pole 2027-06-21", Luminary::SUN, -90, 0, 46557.5, 46558.5, HorizonState::DOWN_ALL_DAY, {}},
      {"South pole 2027-12-21", Luminary::SUN, -90, 0, 46740.5, 46741.5, HorizonState::UP_ALL_DAY, {}},
      // At the pole the altitude is the declination, which gains 1' an
      // hour: a minute of time is an arc-second of position, the order of
      // the two sides' difference in the sun's place.
      {"North pole 2027-03-18: the sun's one rising of the year",
       Luminary::SUN,
       90,
       0,
       46462.5,
       46463.5,
       HorizonState::CROSSINGS,
       {{RISE, 46463.248264}},
       3 * MINUTE},
      // Grazes: the body clears its horizon for a few minutes near its
      // highest (the ephemeris' own search gives up here; its altitude
      // sampled every minute). The altitude changes slowly there, so the
      // times are more sensitive to the position than elsewhere.
      {"75 N 0 E 1955-11-06 (Europe/London): the sun is up for five minutes",
       Luminary::SUN,
       75,
       0,
       20397.5,
       20398.5,
       HorizonState::CROSSINGS,
       {{RISE, 20397.986337}, {SET, 20397.989877}}},
      {"70 N 46.63 W 1980-12-21 (America/Sao_Paulo): the moon dips for five minutes",
       Luminary::MOON,
       70,
       -46.63,
       29574.625,
       29575.625,
       HorizonState::CROSSINGS,
       {{SET, 29575.119744}, {RISE, 29575.123149}}},
      {"Sydney 2027-01-15 (Australia/Sydney, +11), sun",
       Luminary::SUN,
       -33.87,
       151.21,
       46400.041667,
       46401.041667,
       HorizonState::CROSSINGS,
       {{RISE, 46400.291165}, {SET, 46400.881282}}},
      {"Sydney 2027-01-15, moon",
       Luminary::MOON,
       -33.87,
       151.21,
       46400.041667,
       46401.041667,
       HorizonState::CROSSINGS,
       {{RISE, 46400.564515}, {SET, 46401.037548}}},
      {"Ushuaia 2027-06-21 (America/Argentina/Ushuaia), moon",
       Luminary::MOON,
       -54.8,
       -68.3,
       46557.625,
       46558.625,
       HorizonState::CROSSINGS,
       {{SET, 46558.122873}, {RISE, 46558.446686}}},
  };
  for (const DayCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HorizonDay d = horizon_day(c.body, site(c.latitude, c.longitude), c.start, c.end);
    EXPECT_EQ(d.state, c.state);
    ASSERT_EQ(d.count, int(c.events.size()));
    for (int i = 0; i < d.count; ++i) {
      EXPECT_EQ(d.events[i].kind, c.events[i].kind) << i;
      EXPECT_NEAR(d.events[i].instant, c.events[i].instant, c.tolerance) << i;
    }
    if (d.count > 0) {
      EXPECT_EQ(d.up_at_start, d.events[0].kind == SET);
    }
  }
}

// Every sign change of the clearance that a dense scan sees is found, and
// every event found is a sign change of its kind within a second: at sites
// from the equator to the poles, on days spread over 1900-2100 (grazes of
// the moon near the poles included).
TEST(HorizonDay, FindsEveryCrossingADenseScanSees) {
  const double latitudes[] = {0, 40, -62, 66.5, 71, -75, 80, -84, 88, 89.5};
  int events = 0;
  for (Luminary body : {Luminary::SUN, Luminary::MOON}) {
    for (double lat : latitudes) {
      const Observer o = site(lat, 23.0 + lat);
      for (int k = 0; k < 40; ++k) {
        const double start = 1.3 + k * 1837.7;  // 1900 to 2100, every phase and season
        const double end = start + 1.0;
        SCOPED_TRACE(testing::Message() << (body == Luminary::SUN ? "sun " : "moon ") << lat << " " << start);
        const HorizonDay d = horizon_day(body, o, start, end);
        events += d.count;
        bool up = d.up_at_start;
        EXPECT_EQ(up, horizon_clearance(body, o, start) > 0);
        for (int i = 0; i < d.count; ++i) {
          const HorizonEvent& e = d.events[i];
          EXPECT_GE(e.instant, start);
          EXPECT_LT(e.instant, end);
          if (i > 0) {
            EXPECT_GT(e.instant, d.events[i - 1].instant);
          }
          EXPECT_EQ(e.kind == RISE, !up) << "events alternate with the state";
          up = e.kind == RISE;
          // A second either side is on the right side of the horizon.
          EXPECT_EQ(horizon_clearance(body, o, e.instant - SECOND) > 0, e.kind == SET);
          EXPECT_EQ(horizon_clearance(body, o, e.instant + SECOND) > 0, e.kind == RISE);
        }
        // Each crossing of a one-minute scan has its event within a minute.
        double prev = horizon_clearance(body, o, start);
        for (int m = 1; m <= 1440; ++m) {
          const double t = start + m * MINUTE;
          const double f = horizon_clearance(body, o, t);
          if ((f > 0) != (prev > 0) && t < end) {
            bool found = false;
            for (int i = 0; i < d.count; ++i)
              found |= std::fabs(d.events[i].instant - (t - 0.5 * MINUTE)) <= MINUTE &&
                       (d.events[i].kind == RISE) == (f > 0);
            EXPECT_TRUE(found) << "crossing near " << t;
          }
          prev = f;
        }
        if (d.count == 0) {
          EXPECT_EQ(d.state, d.up_at_start ? HorizonState::UP_ALL_DAY : HorizonState::DOWN_ALL_DAY);
        }
      }
    }
  }
  EXPECT_GT(events, 800);  // the sweep does exercise crossings
}

// The bound that decides which spans can hold a crossing holds: second
// differences of the clearance over the range stay under it.
TEST(HorizonDay, CurvatureBoundHoldsOverTheRange) {
  const double h = 10 * MINUTE;
  for (Luminary body : {Luminary::SUN, Luminary::MOON}) {
    for (double lat : {0.0, 30.0, -55.0, 75.0, -89.0, 90.0}) {
      const Observer o = site(lat, -40.0);
      const double bound = horizon_curvature_bound(body, lat * DEG);
      double worst = 0;
      for (int k = 0; k < 300; ++k) {
        const double t = 0.7 + k * 245.3;
        const double f0 = horizon_clearance(body, o, t - h), f1 = horizon_clearance(body, o, t),
                     f2 = horizon_clearance(body, o, t + h);
        worst = std::fmax(worst, std::fabs(f0 - 2 * f1 + f2) / (h * h));
      }
      EXPECT_LT(worst, bound) << (body == Luminary::SUN ? "sun " : "moon ") << lat;
      // Where the earth's rotation dominates, a bound far too loose would
      // cost needless halvings.
      if (std::fabs(lat) < 80) {
        EXPECT_GT(worst, 0.5 * bound) << "loose bound at " << lat;
      }
    }
  }
}

TEST(HorizonDay, TakesAnyInputWithoutFailing) {
  const Observer tromso = site(69.65, 18.96);
  const double day = 46557.416667;  // midnight sun
  // An empty, reversed or not-a-number interval: no events, the state at
  // start; no usable start at all: down.
  for (double end : {day, day - 1, std::nan("")}) {
    const HorizonDay d = horizon_day(Luminary::SUN, tromso, day, end);
    EXPECT_EQ(d.count, 0);
    EXPECT_EQ(d.state, HorizonState::UP_ALL_DAY);
  }
  for (double start : {std::nan(""), double(INFINITY)}) {
    const HorizonDay d = horizon_day(Luminary::SUN, tromso, start, day);
    EXPECT_EQ(d.count, 0);
    EXPECT_EQ(d.state, HorizonState::DOWN_ALL_DAY);
  }
  EXPECT_EQ(horizon_day(Luminary::MOON, {std::nan(""), 0}, day, day + 1).count, 0);

  // A latitude past the pole is the pole; a longitude any number of turns
  // round is the same meridian.
  const double march = 46462.5;
  const HorizonDay pole = horizon_day(Luminary::SUN, site(90, 0), march, march + 1);
  const HorizonDay beyond = horizon_day(Luminary::SUN, site(97, 0), march, march + 1);
  ASSERT_EQ(pole.count, 1);
  ASSERT_EQ(beyond.count, 1);
  EXPECT_EQ(beyond.events[0].instant, pole.events[0].instant);
  const HorizonDay sydney = horizon_day(Luminary::MOON, site(-33.87, 151.21), 46400.041667, 46401.041667);
  const HorizonDay turned = horizon_day(Luminary::MOON, site(-33.87, 151.21 + 720), 46400.041667, 46401.041667);
  ASSERT_EQ(turned.count, sydney.count);
  for (int i = 0; i < sydney.count; ++i) EXPECT_NEAR(turned.events[i].instant, sydney.events[i].instant, SECOND);

  // More than 26 hours is cut at 26: of three days at the equator from 0h
  // UT, the first sunrise and sunset remain (the next sunrise is 30 hours
  // on).
  const HorizonDay three = horizon_day(Luminary::SUN, site(0, 0), 46464.5, 46467.5);
  ASSERT_EQ(three.count, 2);
  EXPECT_NEAR(three.events[0].instant, 46464.752971, 0.5 * MINUTE);
  EXPECT_NEAR(three.events[1].instant, 46465.257483, 0.5 * MINUTE);
}

}  // namespace
