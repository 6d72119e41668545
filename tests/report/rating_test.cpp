// The day rating: a table of days with their rating and why, and the
// month's ranking of best days.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/report.h"

namespace {

struct Case {
  const char* name;
  double peak, lit, nearness;
  bool major_sunrise, major_sunset, minor_sunrise;
  int rating;
  std::vector<std::string> codes;
};

SolunarPeriod period(PeriodKind kind, const char* start, const char* end, bool sunrise, bool sunset) {
  return {kind, {start, 0}, {"", 0}, {end, 0}, sunrise, sunset};
}

ReportDay day_of(const Case& c) {
  ReportDay d;
  d.peak_level = c.peak;
  d.illumination = c.lit;
  d.nearness = c.nearness;
  d.sunrise = ReportTime{"6:42", 0};
  d.sunset = ReportTime{"19:20", 0};
  d.major = {period(PeriodKind::major, "5:40", "7:40", c.major_sunrise, false),
             period(PeriodKind::major, "18:05", "20:05", false, c.major_sunset)};
  d.minor = {period(PeriodKind::minor, "6:10", "7:10", c.minor_sunrise, false)};
  d.best = {{{"5:30", 0}, {"6:12", 0}, {"7:24", 0}, c.peak, false, false}};
  return d;
}

const Case CASES[] = {
    {"an ordinary day", 60, 50, 0.3, false, false, false, 1, {}},
    {"peak shown as 74 earns nothing", 74.4, 50, 0.3, false, false, false, 1, {}},
    {"peak shown as 75", 74.5, 50, 0.3, false, false, false, 2, {"peak_75"}},
    {"peak 89 is the lower band", 89.4, 50, 0.3, false, false, false, 2, {"peak_75"}},
    {"peak shown as 90 is the upper band", 89.5, 50, 0.3, false, false, false, 3, {"peak_90"}},
    {"a curve above 100 counts as 100", 130, 50, 0.3, false, false, false, 3, {"peak_90"}},
    {"full moon at 95% lit", 60, 94.6, 0.3, false, false, false, 2, {"full_moon"}},
    {"94% lit is no full moon", 60, 94.4, 0.3, false, false, false, 1, {}},
    {"new moon at 5% lit", 60, 5.4, 0.3, false, false, false, 2, {"new_moon"}},
    {"6% lit is no new moon", 60, 5.6, 0.3, false, false, false, 1, {}},
    {"near moon from nearness 0.75 as shown", 60, 50, 0.746, false, false, false, 2, {"near_moon"}},
    {"nearness 0.74 is not near", 60, 50, 0.744, false, false, false, 1, {}},
    {"a major period at sunset", 60, 50, 0.3, false, true, false, 2, {"major_at_sunset"}},
    {"majors at sunrise and sunset earn one point", 60, 50, 0.3, true, true, false, 2, {"major_at_sunrise"}},
    {"a minor period at sunrise earns nothing", 60, 50, 0.3, false, false, true, 1, {}},
    {"peak 90 and a full moon reach 4", 95, 99, 0.3, false, false, false, 4, {"peak_90", "full_moon"}},
    {"five points are cut to 4",
     95,
     99,
     0.9,
     true,
     false,
     false,
     4,
     {"peak_90", "full_moon", "near_moon", "major_at_sunrise"}},
    {"three single points", 80, 2, 0.8, false, false, false, 4, {"peak_75", "new_moon", "near_moon"}},
};

TEST(DayRating, TableOfDays) {
  for (const Case& c : CASES) {
    const DayRating r = rate_day(day_of(c));
    std::vector<std::string> codes;
    int points = 0;
    for (const RatingReason& reason : r.reasons) {
      codes.push_back(reason.code);
      points += reason.points;
      EXPECT_FALSE(reason.text.empty()) << c.name;
    }
    EXPECT_EQ(r.value, c.rating) << c.name;
    EXPECT_EQ(codes, c.codes) << c.name;
    EXPECT_EQ(std::min(4, 1 + points), r.value) << c.name << ": the reasons' points give the rating";
  }
}

TEST(DayRating, ReasonsSayWhatTheyCountWithTheFiguresAsShown) {
  ReportDay d = day_of({"", 94.2, 97.6, 0.816, true, false, false, 0, {}});
  const DayRating r = rate_day(d);
  ASSERT_EQ(r.reasons.size(), 4u);
  EXPECT_EQ(r.reasons[0].text, "activity peak 94 at 6:12");
  EXPECT_EQ(r.reasons[1].text, "full moon (98% lit)");
  EXPECT_EQ(r.reasons[2].text, "near moon (nearness 0.82)");
  EXPECT_EQ(r.reasons[3].text, "major period 5:40-7:40 at sunrise 6:42");
  // Without a best period holding the peak the time is left out.
  d.best.clear();
  EXPECT_EQ(rate_day(d).reasons[0].text, "activity peak 94");
}

TEST(DayRating, WordsForEveryValue) {
  EXPECT_STREQ(rating_word(1), "fair");
  EXPECT_STREQ(rating_word(2), "good");
  EXPECT_STREQ(rating_word(3), "very good");
  EXPECT_STREQ(rating_word(4), "excellent");
}

TEST(BestDays, HigherRatingThenHigherPeakThenEarlier) {
  std::vector<ReportDay> days(7);
  const int ratings[] = {2, 4, 3, 4, 4, 1, 3};
  const double peaks[] = {99, 80, 70, 92, 80.2, 100, 70};
  for (size_t i = 0; i < days.size(); ++i) {
    days[i].day = int(i) + 1;
    days[i].rating.value = ratings[i];
    days[i].peak_level = peaks[i];
  }
  // Peaks 80 and 80.2 show as 80: the earlier day goes first.
  EXPECT_EQ(rank_best_days(days, 5), (std::vector<int>{3, 1, 4, 2, 6}));
  EXPECT_EQ(rank_best_days(days, 2), (std::vector<int>{3, 1}));
  EXPECT_EQ(rank_best_days(days, 10).size(), 7u);
  EXPECT_TRUE(rank_best_days({}, 5).empty());
}

}  // namespace
