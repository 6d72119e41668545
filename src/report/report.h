// The month view and the table page as plain values: what one day, one month
// and one table of days show, filled by the caller from the prediction, and
// the day rating computed from them. Nothing here computes astronomy; the
// renderers (report/render.h) only read these records.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The day's activity curve at six-minute steps from the local 00:00.
constexpr int REPORT_CURVE_STEPS = 240;
constexpr int REPORT_STEP_MINUTES = 6;
// How many days the month ranks as its best.
constexpr int REPORT_BEST_DAYS = 5;

// An instant as the local clock shows it ("6:42", "24:00" at the day's end)
// and as UTC seconds since 1970-01-01 00:00.
struct ReportTime {
  std::string clock;
  int64_t utc = 0;
};
using OptTime = std::optional<ReportTime>;

enum class PeriodKind { major, minor };

// A solunar period: major around a transit of the moon, minor around a
// moonrise or moonset. The flags say it lies within an hour of sunrise or
// sunset.
struct SolunarPeriod {
  PeriodKind kind = PeriodKind::major;
  ReportTime start, centre, end;
  bool near_sunrise = false, near_sunset = false;
};

// One edge of a twilight: at a time, or not at all on this day because the
// sun stays below that depth the whole day, so the day never gets that
// light (never), or never gets that far below the horizon (all_day).
enum class TwilightState { at_time, never, all_day };
struct TwilightEdge {
  TwilightState state = TwilightState::never;
  ReportTime time;  // when state is at_time
};
struct Twilight {
  TwilightEdge dawn, dusk;
};

// A best period of the activity curve (the runs at or above the best-period
// level), with its peak on the 0-100 scale.
struct ReportBest {
  ReportTime start, peak, end;
  double peak_level = 0;
  bool cut_at_start = false, cut_at_end = false;
};

struct ReportSpecies {
  std::string name;
  int level = 0;
};

// Why a day has its rating: one entry per point gained.
struct RatingReason {
  std::string
      code;  // "peak_90", "peak_75", "new_moon", "full_moon", "near_moon", "major_at_sunrise", "major_at_sunset"
  int points = 0;
  std::string text;  // "activity peak 94 at 6:12"
};
struct DayRating {
  int value = 1;  // 1 to 4
  std::vector<RatingReason> reasons;
};

struct ReportDay {
  int year = 0, month = 0, day = 0;            // month 1-12
  int weekday = 0;                             // 0 Sunday to 6 Saturday
  OptTime sunrise, sunset, moonrise, moonset;  // the first of each kind
  // Beyond 60 degrees a body may stay up or down all day or cross twice:
  // there `crossings` is set, each body's state says "up all day" or "down
  // all day" (empty while it crosses) and the lists hold every crossing of
  // the day in order.
  struct Crossing {
    bool rise = false;
    ReportTime time;
  };
  bool crossings = false;
  std::string sun_state, moon_state;
  std::vector<Crossing> sun_events, moon_events;
  OptTime moon_overhead, moon_underfoot;    // upper and lower transits
  double moon_altitude = 0;                 // degrees at the upper transit
  std::vector<SolunarPeriod> major, minor;  // in time order
  Twilight civil, nautical, astronomical;
  OptTime legal_start, legal_end;                 // legal light around sunrise and sunset
  std::string legal_state;                        // "all day" or "none" on a day without sunrise or sunset
  std::string phase_name;                         // "Waxing Gibbous"
  double illumination = 0;                        // per cent lit: 0 new moon, 100 full moon
  double nearness = 0;                            // about 0.04 at apogee to about 1 at perigee
  std::vector<ReportBest> best;                   // in time order
  double peak_level = 0;                          // the day's highest level, 0-100
  std::vector<ReportSpecies> species;             // the ranking's top three, best first
  std::array<float, REPORT_CURVE_STEPS> curve{};  // levels 0-100 from 00:00
  DayRating rating;                               // rate_day(day), once the fields above are filled
};

struct ReportPlace {
  std::string name, area;              // area empty for a point given by coordinates
  double latitude = 0, longitude = 0;  // degrees, north and east positive
  std::string zone;                    // the clock's name: "CST6CDT", "America/Chicago"
};

// The four principal phases and the moon's perigee and apogee.
enum class MoonEventKind { new_moon, first_quarter, full_moon, last_quarter, perigee, apogee };
struct MoonEvent {
  MoonEventKind kind = MoonEventKind::new_moon;
  int day = 0;  // day of the month on the local clock
  ReportTime time;
};

struct ReportMonth {
  ReportPlace place;
  int year = 0, month = 0;             // month 1-12
  std::vector<ReportDay> days;         // every day of the month, the 1st first
  std::vector<MoonEvent> moon_events;  // in time order
  std::vector<int> best_days;          // indices into days, best first (rank_best_days)
};

// The table's days (four or fewer) as a page.
struct ReportTable {
  ReportPlace place;
  std::vector<ReportDay> days;
  int selected = 1;  // index of the table's own date in days
};

// The rating of a day from its peak level, illumination, nearness and major
// periods: 1, plus 2 points for a peak of 90 or more (1 for 75 or more), 1
// for a moon 95% lit or more or 5% or less, 1 for nearness 0.75 or more and
// 1 for a major period flagged at sunrise or sunset; at most 4.
DayRating rate_day(const ReportDay& day);
constexpr double RATING_PEAK_HIGH = 90, RATING_PEAK = 75;
constexpr double RATING_LIT_FULL = 95, RATING_LIT_NEW = 5;
constexpr double RATING_NEARNESS = 0.75;
constexpr int RATING_MAX = 4;

// "fair", "good", "very good", "excellent" for 1 to 4.
const char* rating_word(int value);

// The indices of the month's best days, at most `count`: higher rating first,
// then higher peak level, then the earlier day.
std::vector<int> rank_best_days(const std::vector<ReportDay>& days, int count = REPORT_BEST_DAYS);

// Names: "Saturday", "April", "Full Moon", "perigee".
const char* weekday_name(int weekday);
const char* month_name(int month);
const char* moon_event_name(MoonEventKind kind);
