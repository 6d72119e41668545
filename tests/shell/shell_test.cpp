#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "frontend/headless/headless.h"
#include "shell/banners.h"
#include "shell/main_menu.h"
#include "state/program.h"
#include "state/run_place.h"

TEST(Calendar, LeapYearRule) {
  struct Case {
    int year;
    bool leap;
  };
  const Case cases[] = {{1900, false}, {2000, true}, {1994, false}, {1996, true},
                        {2100, false}, {2400, true}, {1993, false}, {2028, true}};
  for (const Case& c : cases) EXPECT_EQ(is_leap_year(c.year), c.leap) << c.year;
}

TEST(Calendar, FirstWeekdayOf1994MatchesTheCivilCalendar) {
  Program prog;
  for (int month = 0; month < 12; ++month) {
    prog.app.month = int16_t(month);
    compute_first_weekday(prog.app);
    struct tm tm {};
    tm.tm_year = prog.app.prediction_year - 1900;
    tm.tm_mon = month;
    tm.tm_mday = 1;
    tm.tm_hour = 12;
    time_t t = timegm(&tm);
    struct tm check {};
    gmtime_r(&t, &check);
    EXPECT_EQ(prog.app.first_weekday, check.tm_wday) << "month " << month;
  }
  const int first_weekdays[][2] = {{0, 6}, {3, 5}, {11, 4}};  // 1994: January Saturday, April Friday, December Thursday
  for (const auto& s : first_weekdays) {
    prog.app.month = int16_t(s[0]);
    compute_first_weekday(prog.app);
    EXPECT_EQ(prog.app.first_weekday, s[1]) << "month " << s[0];
  }
}

TEST(Calendar, DefaultDateIsTodayInLocalTime) {
  HeadlessFrontend fe;
  Program prog;
  fe.set_time(1719835200);  // 2024-07-01 12:00 UTC
  set_default_date(prog.app);
  EXPECT_EQ(prog.app.month, 6);
  EXPECT_EQ(prog.app.day, 1);
  EXPECT_EQ(prog.app.first_weekday, 5);  // 1 July 1994 was a Friday
}

TEST(MainMenu, NextHighlightTable) {
  const int expected[7] = {1, 2, 0, 2, 0, 2, 6};
  for (int chosen = 0; chosen < 7; ++chosen) EXPECT_EQ(next_highlight(chosen), expected[chosen]) << chosen;
  EXPECT_EQ(next_highlight(7), 7);
  EXPECT_EQ(next_highlight(-1), -1);
}

TEST(Banners, StripLeadingDot) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {".Lake Hole", "Lake Hole"}, {".  Pond ", "Pond"}, {"Lake.", "Lake."}, {" .Hole", " .Hole"}, {".", ""}};
  for (const Case& c : cases) {
    char name[32];
    std::strcpy(name, c.in);
    strip_leading_dot(name);
    EXPECT_STREQ(name, c.out) << '"' << c.in << '"';
  }
}

// The location banner: degrees and two-digit minutes of the DDMM values,
// north or south and west or east by their signs, the zone's hours west or
// a run place's zone name.
TEST(Banners, LocationTextByHemisphereAndZone) {
  RunPlace zoned;
  zoned.zone_name = "Australia/Sydney";
  const RunPlace hours;  // a run place without a zone of its own
  struct Case {
    int16_t latitude, longitude, time_zone;
    const RunPlace* run;
    const char* text;  // ° as code page 437's 0xF8
  } cases[] = {
      {3305, 9402, 6, nullptr,
       " Located 33\xF8"
       "05' N, 94\xF8"
       "02' W; Time Zone 6 "},
      {-3352, -15113, -10, &zoned,
       " Located 33\xF8"
       "52' S, 151\xF8"
       "13' E; Time Zone Australia/Sydney "},
      {4851, -221, -1, &hours,
       " Located 48\xF8"
       "51' N, 2\xF8"
       "21' E; Time Zone -1 "},
      {-5, 7, 12, nullptr,
       " Located 0\xF8"
       "05' S, 0\xF8"
       "07' W; Time Zone 12 "},
      {0, -18000, 0, &zoned,
       " Located 0\xF8"
       "00' N, 180\xF8"
       "00' E; Time Zone Australia/Sydney "},
  };
  for (const Case& c : cases) {
    AppState app = fresh_app_state();
    app.latitude = c.latitude;
    app.longitude = c.longitude;
    app.time_zone = c.time_zone;
    app.run_place = c.run;
    EXPECT_EQ(location_text(app), c.text) << c.latitude << " " << c.longitude;
  }
}

TEST(Banners, FortyFourCharacterBannerGeometry) {
  HeadlessFrontend fe;
  Program prog;
  const std::string text(44, 'x');
  banner(prog, text.c_str(), 12);
  // Frame from column 17 to 62 in style 2, text from column 18.
  EXPECT_EQ(fe.char_at(11, 17), 0xD5);
  EXPECT_EQ(fe.char_at(11, 62), 0xB8);
  EXPECT_EQ(fe.char_at(12, 17), 0xB3);
  EXPECT_EQ(fe.char_at(12, 62), 0xB3);
  EXPECT_EQ(fe.char_at(13, 17), 0xD4);
  EXPECT_EQ(fe.char_at(13, 62), 0xBE);
  EXPECT_EQ(fe.char_at(11, 40), 0xCD);
  EXPECT_EQ(fe.attr_at(11, 17), 0x1E);
  EXPECT_EQ(fe.text_at(12, 18, 44), text);
  EXPECT_EQ(fe.attr_at(12, 18), 0x6F);
  EXPECT_EQ(fe.attr_at(12, 61), 0x6F);
  // The strip is blanked from column 1 to 78; columns 0 and 79 stay.
  for (int row = 11; row <= 13; ++row) {
    EXPECT_EQ(fe.char_at(row, 1), ' ');
    EXPECT_EQ(fe.attr_at(row, 1), 0x1E);
    EXPECT_EQ(fe.attr_at(row, 78), 0x1E);
    EXPECT_EQ(fe.attr_at(row, 0), 0x07);
    EXPECT_EQ(fe.attr_at(row, 79), 0x07);
  }
  EXPECT_EQ(fe.attr_at(10, 20), 0x07);  // outside the strip
}
