// The place the interactive program starts on, from its command line: what
// its banners show and the clock its chart is drawn on.
#include "state/run_place.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>

#include "astro/time_base.h"
#include "cli/place_choice.h"
#include "run_program.h"
#include "support/clock.h"

namespace {

CliOptions named(const std::string& name) {
  CliOptions o;
  o.place = name;
  return o;
}

CliOptions at(double latitude, double longitude, std::optional<std::string> tz, std::optional<int> zone = {}) {
  CliOptions o;
  o.at_given = true;
  o.at_latitude = latitude;
  o.at_longitude = longitude;
  o.tz = tz;
  o.zone = zone;
  return o;
}

// Each kind of place: its texts in code page 437, its position (DDMM, north
// and west positive), the whole hours west of its standard time, and
// whether it has a clock of its own.
TEST(CliRunPlace, EachKindOfPlaceAsTheBannersShowIt) {
  TempDir dir;  // no profile there
  struct Case {
    const char* what;
    CliOptions options;
    const char* name;
    const char* area;
    const char* zone;  // "": none, the zone hours and TZ's clock
    int latitude, longitude, time_zone;
  } cases[] = {
      // Paris, 48.8534 N 2.3488 E; Î is not in code page 437. Central
      // European Time is one hour east.
      {"Paris", named("Paris, France"), "Paris", "Ile-de-France, France", "Europe/Paris", 4851, -221, -1},
      // Sydney's standard time (July there) is ten hours east; -33.87 is 33 52'.
      {"Sydney point", at(-33.87, 151.21, "Australia/Sydney"), "33.8667S 151.2167E", "A point given by its coordinates",
       "Australia/Sydney", -3352, -15113, -10},
      // +5:45 is five whole hours east.
      {"Kathmandu", named("Kathmandu"), "Kathmandu", "Bagmati Province, Nepal", "Asia/Kathmandu", 2742, -8519, -5},
      // A US place: its county and state, Central time six hours west.
      {"Memphis", named("Memphis, Tennessee"), "Memphis", "Shelby, Tennessee", "America/Chicago", 3509, 9003, 6},
      // The gazetteer's place keeps its area and zone, on TZ's clock.
      {"Little Rock", named("Little Rock"), "Little Rock", "Pulaski H-M, Arkansas", "", 3445, 9217, 6},
      // A point with whole hours west keeps them, on TZ's clock.
      {"zone point", at(34.5, -92.25, {}, 5), "34.5000N 92.2500W", "A point given by its coordinates", "", 3430, 9215,
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunPlace run;
    std::string reason, notice;
    std::vector<std::string> listing;
    ASSERT_TRUE(cli_program_place(c.options, 2027, dir.file("userpro.fil").c_str(), run, reason, listing, notice))
        << reason;
    EXPECT_EQ(run.name, c.name);
    EXPECT_EQ(run.area_text, c.area);
    EXPECT_EQ(run.zone_name, c.zone);
    EXPECT_EQ(run.latitude, c.latitude);
    EXPECT_EQ(run.longitude, c.longitude);
    EXPECT_EQ(run.time_zone, c.time_zone);
    EXPECT_EQ(bool(run.clock), *c.zone != '\0');
  }
}

// The clock of a date (month 0-11, as the program holds it) covers the
// chart's window on the zone's own clock: Paris goes onto summer time at
// 01:00 UTC on 28 March 2027 and Sydney off it at 16:00 UTC on 3 April
// (3:00 on the 4th there); a date far from a change has one period.
TEST(CliRunPlace, TheClockOfADateIsTheZonesAroundIt) {
  TempDir dir;
  struct Case {
    const char* what;
    CliOptions options;
    int month, day;         // month 0-11 of 2027
    int64_t change;         // the instant of the clock change; 0: none
    int32_t before, after;  // offsets east before and after it
  } cases[] = {
      {"Paris on 28 March", named("Paris, France"), 2, 28, utc_seconds(2027, 3, 28, 1), 3600, 7200},
      {"Paris on 30 March", named("Paris, France"), 2, 30, utc_seconds(2027, 3, 28, 1), 3600, 7200},
      {"Paris in June", named("Paris, France"), 5, 21, 0, 7200, 7200},
      {"Sydney on 4 April", at(-33.87, 151.21, "Australia/Sydney"), 3, 4, utc_seconds(2027, 4, 3, 16), 39600, 36000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunPlace run;
    std::string reason, notice;
    std::vector<std::string> listing;
    ASSERT_TRUE(cli_program_place(c.options, 2027, dir.file("userpro.fil").c_str(), run, reason, listing, notice));
    ASSERT_TRUE(run.clock);
    const ClockZone clock = run.clock(2027, c.month, c.day);
    ASSERT_GT(clock.period_count, 0);
    // The periods reach from two days before the date to four after it.
    const int64_t noon = utc_seconds(2027, c.month + 1, c.day, 12);
    EXPECT_LE(clock.periods[0].from, noon - 2 * 86400);
    const ClockPeriod* first = clock_period(clock, noon - 2 * 86400);
    const ClockPeriod* last = clock_period(clock, noon + 4 * 86400);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    if (c.change && c.change > noon - 2 * 86400) {
      EXPECT_EQ(first->offset_seconds, c.before);
      EXPECT_EQ(clock_period(clock, c.change - 1)->offset_seconds, c.before);
      EXPECT_EQ(clock_period(clock, c.change)->offset_seconds, c.after);
    }
    EXPECT_EQ(last->offset_seconds, c.after);
    if (!c.change) {
      EXPECT_EQ(clock.period_count, 1);
    }
  }
}

// A place that cannot be had gives the subcommands' reason.
TEST(CliRunPlace, BadPlacesGiveTheReason) {
  TempDir dir;
  struct Case {
    CliOptions options;
    const char* reason;  // its beginning
  } cases[] = {
      {named("Nowhere At All, Mars"), "no place is named \"Nowhere At All, Mars\""},
      {at(12, 200, {}), "--at longitude 200 is out of range"},
      {at(10, 10, std::string("Mars/Olympus")), "--tz: unknown time zone 'Mars/Olympus'"},
  };
  for (const Case& c : cases) {
    RunPlace run;
    std::string reason, notice;
    std::vector<std::string> listing;
    EXPECT_FALSE(cli_program_place(c.options, 2027, dir.file("userpro.fil").c_str(), run, reason, listing, notice));
    EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
  }
}

}  // namespace
