// The month and the table as one self-contained HTML page: inline CSS and
// SVG, no script, no external reference. Every text from the records is
// escaped. Each day carries <time datetime="YYYY-MM-DD"> and data-rating in
// the month grid and in the day list. Narrow screens get the grid as a list;
// print puts the month on its own page and the day list after it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "report/format.h"
#include "report/render.h"

namespace {

// Builds two complete pages by appending markup to one string: a month with a calendar grid and a
// table of chosen days. Both entry points run the same sequence of page head, place header,
// legend, one article per day and footer, and the head opens the body that the footer closes. The
// grid cells and the best-day list link to the articles through ids made from the date, so the two
// spellings must stay equal. Helpers that return markup have already escaped the record text in
// it, so their results go in as they are; plain text is escaped where it enters the page.
std::string h(const std::string& s) { return report_html(s); }
// A span of times kept on one line ("5:40-7:40").
std::string span(const std::string& s) { return "<span class=\"t\">" + h(s) + "</span>"; }

// Class names here are a contract with the builders below: r1 to r4 come from the rating value,
// sel from the selected article and paged from the day list. A calendar cell of rating 1 has no
// background rule of its own and keeps the --t1 colour set for all cells.
const char STYLE[] = R"CSS(
:root{--ink:#1b2430;--muted:#5b6675;--line:#c9d1db;--paper:#fff;--night:#e6ebf2;--best:#cfeedd;
--r1:#8a96a6;--r2:#2f6fd0;--r3:#1f8a4c;--r4:#c25e00;--t1:#f7f8fa;--t2:#edf3fc;--t3:#e6f5ec;--t4:#fdf0e2}
*{box-sizing:border-box}
html{-webkit-text-size-adjust:100%;text-size-adjust:100%}
body{margin:0 auto;max-width:1200px;padding:16px 20px 32px;font:16px/1.45 system-ui,"DejaVu Sans",Arial,sans-serif;
color:var(--ink);background:var(--paper)}
h1{font-size:1.7rem;margin:0;line-height:1.2}
h2{font-size:1.35rem;margin:1.4rem 0 .6rem}
header .where{margin:.2rem 0 0;color:var(--muted)}
header .month-title{font-size:2rem;margin:.6rem 0 .2rem}
a{color:inherit}
.t{white-space:nowrap}
.legend{margin:.4rem 0 1rem;color:var(--muted);font-size:.95rem}
.marks{display:inline-flex;gap:3px;vertical-align:middle}
.marks i{display:inline-block;width:.7em;height:.7em;border-radius:50%;border:2px solid currentColor}
.marks i.on{background:currentColor}
.r1 .marks{color:var(--r1)}.r2 .marks{color:var(--r2)}.r3 .marks{color:var(--r3)}.r4 .marks{color:var(--r4)}
.word{font-weight:600}
.wdays,.cal{display:grid;grid-template-columns:repeat(7,1fr);gap:6px;list-style:none;margin:0;padding:0}
.wdays div{font-weight:700;text-align:center;color:var(--muted);padding:2px 0}
.cal li{border:1px solid var(--line);border-radius:8px;min-height:7.2rem;background:var(--t1)}
.cal li.blank{border:0;background:none}
.cal li.r2{background:var(--t2)}.cal li.r3{background:var(--t3)}.cal li.r4{background:var(--t4);border-color:var(--r4)}
.cal a{display:flex;flex-direction:column;gap:2px;height:100%;padding:6px 8px;text-decoration:none}
.cal .num{font-size:1.35rem;font-weight:700;line-height:1}
.cal .wd{display:none}
.cal .rt{display:flex;flex-direction:column;gap:2px}
.cal .ph{font-size:.8rem;color:var(--muted);min-height:1.1em}
.cal .word{font-size:.85rem}
svg.spark{width:100%;height:26px;display:block;margin-top:auto}
.spark path{fill:none;stroke:var(--ink);stroke-width:1.5}
.spark .base{stroke:var(--line);stroke-width:1}
.summary{display:grid;grid-template-columns:1fr 1fr;gap:8px 32px}
.summary ol,.summary ul{margin:.2rem 0;padding-left:1.4rem}
.days{display:grid;grid-template-columns:repeat(auto-fill,minmax(520px,1fr));gap:14px}
article.day{border:1px solid var(--line);border-radius:10px;padding:10px 14px;background:#fff}
article.day.r4{border-color:var(--r4);border-width:2px}
article.day.sel{box-shadow:0 0 0 3px var(--r2)}
article.day h3{margin:0 0 .3rem;font-size:1.15rem;display:flex;flex-wrap:wrap;gap:.2rem .8rem;align-items:center}
article.day .why{margin:.2rem 0 .4rem;font-size:.92rem;color:var(--muted)}
svg.curve{width:100%;height:auto;display:block}
.curve text{font:11px system-ui,"DejaVu Sans",Arial,sans-serif;fill:var(--muted)}
.curve .night{fill:var(--night)}.curve .bestp{fill:var(--best)}
.curve .grid{stroke:var(--line);stroke-width:1}.curve .half{stroke-dasharray:4 3}
.curve .area{fill:#3b6ea8;fill-opacity:.18}.curve .line{fill:none;stroke:#1d4f8a;stroke-width:2}
.curve .major{fill:#7a4bc2}.curve .minor{fill:#b99be6}.curve .sun{stroke:#d08700;stroke-width:2}
dl{display:grid;grid-template-columns:max-content 1fr;gap:2px 12px;margin:.4rem 0 0;font-size:.95rem}
dt{font-weight:600;color:var(--muted)}dd{margin:0}
footer{margin-top:1.5rem;color:var(--muted);font-size:.85rem}
@media (max-width:640px){
body{padding:10px 12px 24px;font-size:16px}
.wdays{display:none}
.cal{display:block}
.cal li{min-height:0;margin:0 0 6px}
.cal li.blank{display:none}
.cal a{display:grid;grid-template-columns:5.2em 1fr 76px;align-items:center;gap:2px 8px;padding:8px 10px}
.cal time{grid-column:1;grid-row:1}
.cal .rt{grid-column:2;grid-row:1;flex-direction:row;flex-wrap:wrap;align-items:center;gap:2px 8px}
svg.spark{grid-column:3;grid-row:1;width:76px;height:22px;margin:0}
.cal .wd{display:inline-block;font-weight:600;width:2.6em}
.cal .num{font-size:1.15rem}
.cal .ph{grid-column:1/-1;grid-row:2;min-height:0}
.cal .ph:empty{display:none}
.summary{grid-template-columns:1fr}
.days{grid-template-columns:1fr}
dl{grid-template-columns:1fr}dt{margin-top:4px}
}
@page{size:portrait;margin:12mm}
@media print{
body{max-width:none;padding:0;font-size:9.5pt}
*{-webkit-print-color-adjust:exact;print-color-adjust:exact}
h1{font-size:15pt}h2{font-size:12pt;margin:3mm 0 1.5mm}
header .month-title{font-size:16pt;margin:1mm 0 0}
.legend{font-size:7.5pt;margin:1mm 0 2mm}
.wdays,.cal{gap:1.5mm}
.cal li{min-height:0;height:23mm;break-inside:avoid;border-radius:2mm}
.cal a{padding:1.2mm 1.8mm}
.cal .num{font-size:12pt}
.cal .word,.cal .ph{font-size:7pt}
svg.spark{height:6mm}
.month,.summary{break-inside:avoid}
.paged{break-before:page}
h2{break-after:avoid}
.summary{font-size:8.5pt}
.days{grid-template-columns:1fr 1fr 1fr;gap:2.5mm}
article.day{break-inside:avoid;padding:1.5mm 2mm;font-size:7pt;border-radius:2mm}
article.day h3{font-size:9pt}
article.day .why{font-size:7.5pt}
dl{font-size:7pt;gap:0 2mm}
a{text-decoration:none}
}
)CSS";

// Minutes after 00:00 of a clock text "H:MM" (up to "24:00").
std::optional<int> clock_minutes(const std::string& clock) {
  int hh = 0, mm = 0;
  char tail = 0;
  // The trailing %c catches leftovers: "5:40" converts two fields and passes, while "5:40x"
  // converts three and is refused, as is text with no minutes.
  if (std::sscanf(clock.c_str(), "%d:%d%c", &hh, &mm, &tail) != 2) return std::nullopt;
  if (hh < 0 || hh > 24 || mm < 0 || mm > 59) return std::nullopt;
  // Hour 24 passes the range check with any minute, so the cap keeps the result inside the day:
  // "5:40" gives 340, "24:00" gives 1440 and "24:30" also gives 1440.
  return std::min(hh * 60 + mm, 24 * 60);
}

// A coordinate in tenths, without a trailing ".0": "12", "12.5", "-3.2".
// Written by hand: printf's float formatting was most of the page's cost.
std::string fmt(double v) {
  // Rounding to whole tenths first means the rest is integer work. NaN and infinity become 0,
  // because lround has no defined result for them and they would spoil the SVG attribute.
  const long tenths = std::isfinite(v) ? std::lround(v * 10) : 0;
  // The magnitude is taken in unsigned arithmetic, since negating the smallest long would
  // overflow.
  const unsigned long a = tenths < 0 ? 0UL - static_cast<unsigned long>(tenths) : static_cast<unsigned long>(tenths);
  // The sign is written separately because the whole part can be zero: -0.5 gives tenths -5 and a
  // 5, hence "-0.5". A value such as -0.04 rounds to 0 tenths and prints "0", without a minus.
  std::string s = (tenths < 0 ? "-" : "") + std::to_string(a / 10);
  if (a % 10) {
    s += '.';
    s += char('0' + a % 10);
  }
  return s;
}

// Both curves read levels through here, so a non-finite sample is drawn as 0 and one outside 0 to
// 100 stays within the plot. The index must be below REPORT_CURVE_STEPS, as in the callers' loops.
float level_at(const ReportDay& d, int i) {
  const float v = d.curve[size_t(i)];
  return std::isfinite(v) ? std::clamp(v, 0.0f, 100.0f) : 0.0f;
}

// Draws RATING_MAX dots and fills the first `rating` of them. They are hidden from screen readers
// because rating_label puts the same value in words beside them.
std::string marks(int rating) {
  std::string s = "<span class=\"marks\" aria-hidden=\"true\">";
  for (int i = 1; i <= RATING_MAX; ++i) s += i <= rating ? "<i class=\"on\"></i>" : "<i></i>";
  return s + "</span>";
}

std::string rating_label(int rating) {
  return marks(rating) + " <span class=\"word\">" + std::to_string(rating) + " of " + std::to_string(RATING_MAX) +
         ", " + rating_word(rating) + "</span>";
}

// The small curve of a grid cell: every fourth step.
std::string spark(const ReportDay& d) {
  // The step index itself is the x coordinate, which ties the viewBox width of 240 to
  // REPORT_CURVE_STEPS. SVG's y axis points down, so a level of 75 is drawn at y 25. The picture
  // is stretched to its cell, and the non-scaling stroke keeps the line even in width.
  std::string p;
  for (int i = 0; i < REPORT_CURVE_STEPS; i += 4)
    p += (p.empty() ? "M" : "L") + std::to_string(i) + " " + fmt(100 - level_at(d, i));
  return "<svg class=\"spark\" viewBox=\"0 0 240 100\" preserveAspectRatio=\"none\" aria-hidden=\"true\">"
         "<path class=\"base\" d=\"M0 99.5H240\" vector-effect=\"non-scaling-stroke\"/><path d=\"" +
         p + "\" vector-effect=\"non-scaling-stroke\"/></svg>";
}

// The day's curve: 24 hours across, levels 0-100 up, night shaded, the best
// periods behind the curve, the major and minor periods as bars below it.
std::string curve_svg(const ReportDay& d) {
  // The plot spans x 34 to 458 and y 12 to 112 in a 480 by 150 box. The left margin holds the
  // level labels, the period bars start at 118 and the hour labels sit at 146, so moving one of
  // these means checking the others.
  constexpr double X0 = 34, W = 424, Y0 = 12, H = 100, BAR = 118;
  // Minute 720 lands at 34 + 212 = 246, the middle of the plot.
  const auto x_of = [&](double minutes) { return X0 + W * minutes / (24 * 60); };
  // Turns the axis over: level 100 is at y 12, level 75 at y 37 and level 0 at y 112.
  const auto y_of = [&](double level) { return Y0 + H * (1 - level / 100); };
  std::string s = "<svg class=\"curve\" viewBox=\"0 0 480 150\" role=\"img\" aria-label=\"Activity of " +
                  h(report_date(d)) + ", peak " + std::to_string(report_level(d.peak_level)) + "\">";
  // Takes its horizontal extent in minutes and drops an empty or reversed span, so callers need
  // not test for one. It appends straight to s, and SVG paints in document order, so the order of
  // the calls decides what covers what.
  const auto rect = [&](const char* cls, double m0, double m1, double y, double height) {
    if (m1 <= m0) return;
    s += std::string("<rect class=\"") + cls + "\" x=\"" + fmt(x_of(m0)) + "\" y=\"" + fmt(y) + "\" width=\"" +
         fmt(x_of(m1) - x_of(m0)) + "\" height=\"" + fmt(height) + "\"/>";
  };
  const std::optional<int> rise = d.sunrise ? clock_minutes(d.sunrise->clock) : std::nullopt;
  const std::optional<int> set = d.sunset ? clock_minutes(d.sunset->clock) : std::nullopt;
  if (d.crossings) {
    // Night between each setting and the next rising, and all day long
    // when the sun never rises.
    bool up = !d.sun_events.empty() ? !d.sun_events.front().rise : d.sun_state == "up all day";
    // `from` is where the current stretch of day or night began. With a rise at 5:40 and a set at
    // 20:10, `up` starts false because the first event is a rise; 0 to 340 is shaded, the set
    // moves `from` to 1210, and the tail after the loop shades 1210 to 1440.
    int from = 0;
    for (const ReportDay::Crossing& c : d.sun_events) {
      const std::optional<int> m = clock_minutes(c.time.clock);
      // A clock that can't be read is passed over without touching `from` or `up`, so the stretch
      // before it simply continues.
      if (!m) continue;
      if (!up) rect("night", from, *m, Y0, H);
      from = *m;
      up = c.rise;
    }
    // Closes a night still open at midnight. With no events and a state other than "up all day"
    // this shades the whole chart, since `from` is still 0.
    if (!up) rect("night", from, 24 * 60, Y0, H);
  } else {
    // Without the crossings list there is at most one rise and one set to go by, and each shades
    // its own side. A missing time leaves that side unshaded.
    if (rise) rect("night", 0, *rise, Y0, H);
    if (set) rect("night", *set, 24 * 60, Y0, H);
  }
  for (const ReportBest& b : d.best) {
    // Both ends must be readable. An end of "24:00" becomes 1440 and takes the band up to the
    // right edge.
    const auto a = clock_minutes(b.start.clock), e = clock_minutes(b.end.clock);
    if (a && e) rect("bestp", *a, *e, Y0, H);
  }
  // Five lines at x 34, 140, 246, 352 and 458; hour 24 is included so that the right edge gets a
  // line and a label.
  for (int hr = 0; hr <= 24; hr += 6) {
    const std::string x = fmt(x_of(hr * 60));
    s += "<line class=\"grid\" x1=\"" + x + "\" y1=\"" + fmt(Y0) + "\" x2=\"" + x + "\" y2=\"" + fmt(Y0 + H) + "\"/>";
    s += "<text x=\"" + x + "\" y=\"146\" text-anchor=\"middle\">" + std::to_string(hr) + ":00</text>";
  }
  // The lines fall at y 112, 62 and 12, with only the middle one dashed. Labels are set 4 units
  // lower because text is placed by its baseline, which brings the digits roughly level with the
  // line.
  for (const int level : {0, 50, 100}) {
    const std::string y = fmt(y_of(level));
    s += std::string("<line class=\"grid") + (level == 50 ? " half" : "") + "\" x1=\"" + fmt(X0) + "\" y1=\"" + y +
         "\" x2=\"" + fmt(X0 + W) + "\" y2=\"" + y + "\"/>";
    s += "<text x=\"" + fmt(X0 - 4) + "\" y=\"" + fmt(y_of(level) + 4) + "\" text-anchor=\"end\">" +
         std::to_string(level) + "</text>";
  }
  std::string line, area;
  for (int i = 0; i < REPORT_CURVE_STEPS; ++i) {
    // Each sample is placed in the middle of its step, so the curve begins half a step after
    // midnight and ends half a step before the next.
    const std::string pt = fmt(x_of((i + 0.5) * REPORT_STEP_MINUTES)) + " " + fmt(y_of(level_at(d, i)));
    line += (i ? "L" : "M") + pt;
  }
  // The filled shape is the line with its leading M turned into L, between two points on the
  // baseline. The first of those is fixed at minute 3, which is directly under the first sample
  // when a step is 6 minutes; the last is computed from the constants.
  area = "M" + fmt(x_of(3)) + " " + fmt(Y0 + H) + line.substr(1).insert(0, "L") + "L" +
         fmt(x_of((REPORT_CURVE_STEPS - 0.5) * REPORT_STEP_MINUTES)) + " " + fmt(Y0 + H) + "Z";
  s += "<path class=\"area\" d=\"" + area + "\"/><path class=\"line\" d=\"" + line + "\"/>";
  // Drawn after the curve so that the sunrise and sunset marks stay visible on top of it. An
  // absent or unreadable time gives no mark.
  for (const OptTime* t : {&d.sunrise, &d.sunset}) {
    if (!*t) continue;
    const auto m = clock_minutes((*t)->clock);
    if (!m) continue;
    const std::string x = fmt(x_of(*m));
    s += "<line class=\"sun\" x1=\"" + x + "\" y1=\"" + fmt(Y0) + "\" x2=\"" + x + "\" y2=\"" + fmt(Y0 + H) + "\"/>";
  }
  // Periods that run over midnight are drawn to the day's edge.
  const auto bar = [&](const SolunarPeriod& p, const char* cls, double y, double height) {
    // The centre tells which end lies on another day. For 23:10 to 1:10 centred on 0:10, the start
    // 1390 is after the centre 10, so the bar runs from 0 to 70. If the centre is 23:30 and the
    // end 0:30, the end becomes 1440.
    auto a = clock_minutes(p.start.clock), e = clock_minutes(p.end.clock), c = clock_minutes(p.centre.clock);
    if (!a || !e || !c) return;
    if (*a > *c) a = 0;
    if (*e < *c) e = 24 * 60;
    rect(cls, *a, *e, y, height);
  };
  // Major bars are 8 high from y 118 and minor ones 5 high from 119.5, so both are centred on y
  // 122.
  for (const SolunarPeriod& p : d.major) bar(p, "major", BAR, 8);
  for (const SolunarPeriod& p : d.minor) bar(p, "minor", BAR + 1.5, 5);
  return s + "</svg>";
}

// Returns markup, so the result must not be escaped again. A period near both sunrise and sunset
// gets both notes.
std::string periods_text(const std::vector<SolunarPeriod>& ps) {
  if (ps.empty()) return "none";
  std::string s;
  for (const SolunarPeriod& p : ps) {
    if (!s.empty()) s += "; ";
    s += span(report_span(p.start, p.end));
    if (p.near_sunrise) s += " <em>at sunrise</em>";
    if (p.near_sunset) s += " <em>at sunset</em>";
  }
  return s;
}

std::string twilight_text(const Twilight& t) { return span(report_twilight(t, "\xE2\x80\x93")); }

// Returns plain text without escaping; day_article, place_header and the other users escape it as
// they insert it.
std::string long_date(const ReportDay& d) {
  return std::string(weekday_name(d.weekday)) + " " + std::to_string(d.day) + " " + month_name(d.month) + " " +
         std::to_string(d.year);
}

// The article's id is "d" followed by the date, the target of the "#d" links that month_html
// writes. The rating value feeds both the r class for colour and data-rating, so they can't
// disagree.
std::string day_article(const ReportDay& d, bool selected) {
  const std::string date = h(report_date(d));
  const std::string r = std::to_string(d.rating.value);
  std::string s = "<article class=\"day r" + r + (selected ? " sel" : "") + "\" id=\"d" + date + "\" data-rating=\"" +
                  r + "\">\n<h3><time datetime=\"" + date + "\">" + h(long_date(d)) +
                  "</time> <span class=\"rating\">" + rating_label(d.rating.value) + "</span></h3>\n";
  // Reasons are joined by a middle dot, and a day without any gets a fixed sentence instead of an
  // empty paragraph.
  std::string why;
  for (const RatingReason& reason : d.rating.reasons) why += (why.empty() ? "" : " \xC2\xB7 ") + h(reason.text);
  s += "<p class=\"why\">" + (why.empty() ? std::string("no rating points") : why) + "</p>\n";
  s += curve_svg(d) + "\n<dl>\n";
  // The html argument goes in unescaped because rows carry spans and emphasis; whoever calls this
  // escapes the record text first.
  const auto row = [&](const char* label, const std::string& html) {
    s += std::string("<dt>") + label + "</dt><dd>" + html + "</dd>\n";
  };
  std::string best;
  for (const ReportBest& b : d.best)
    best += (best.empty() ? "" : "; ") + span(report_span(b.start, b.end)) + " (peak " +
            std::to_string(report_level(b.peak_level)) + " at " + h(b.peak.clock) + ")" +
            (b.cut_at_start || b.cut_at_end ? " <em>cut at midnight</em>" : "");
  row("Best periods", best.empty() ? "none" : best);
  row("Major", periods_text(d.major));
  row("Minor", periods_text(d.minor));
  // A non-empty state replaces both times, as it describes the day as a whole. Otherwise
  // report_event also receives the day's full event list and whether a rise or a set is wanted.
  std::string sun = !d.sun_state.empty() ? h(d.sun_state)
                                         : "rise " + h(report_event(d.sunrise, "", d.sun_events, true)) + ", set " +
                                               h(report_event(d.sunset, "", d.sun_events, false));
  row("Sun", sun);
  // The state takes precedence over the times. One known end is enough for a row, and with neither
  // state nor times the row is left out.
  if (!d.legal_state.empty())
    row("Legal light", h(d.legal_state));
  else if (d.legal_start || d.legal_end)
    row("Legal light", span(report_clock(d.legal_start) + "\xE2\x80\x93" + report_clock(d.legal_end)));
  row("Twilight", "civil " + twilight_text(d.civil) + "; nautical " + twilight_text(d.nautical) + "; astronomical " +
                      twilight_text(d.astronomical));
  std::string moon = (!d.moon_state.empty() ? h(d.moon_state)
                                            : "rise " + h(report_event(d.moonrise, "", d.moon_events, true)) +
                                                  ", set " + h(report_event(d.moonset, "", d.moon_events, false))) +
                     "; overhead " + h(report_clock(d.moon_overhead));
  // The altitude belongs to the overhead passage, so it is shown only when there is one. It is
  // rounded to whole degrees, 41.5 becoming 42.
  if (d.moon_overhead) moon += " (" + std::to_string(int(std::lround(d.moon_altitude))) + "\xC2\xB0 high)";
  moon += ", underfoot " + h(report_clock(d.moon_underfoot));
  row("Moon", moon);
  row("Phase", h(d.phase_name) + ", " + std::to_string(report_percent(d.illumination)) + "% lit, nearness " +
                   report_nearness(d.nearness));
  // A day without species has no row at all, unlike the period rows, which say "none".
  std::string species;
  for (const ReportSpecies& sp : d.species)
    species += (species.empty() ? "" : ", ") + h(sp.name) + " " + std::to_string(sp.level);
  if (!species.empty()) row("Species", species);
  return s + "</dl>\n</article>\n";
}

// Takes the title as plain text and escapes it here. STYLE is inserted raw, since escaping would
// damage the quoted font names.
std::string page_head(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
         h(title) + "</title>\n<style>" + STYLE + "</style>\n</head>\n<body>\n";
}

// The coordinates and zone are gathered as plain text in `where` and escaped once at the end,
// while the area is escaped on its own; mixing the two would escape something twice.
std::string place_header(const ReportPlace& p, const std::string& subtitle) {
  std::string where = report_coordinates(p.latitude, p.longitude);
  if (!p.zone.empty()) where += " \xC2\xB7 clock " + p.zone;
  std::string s = "<header>\n<h1>" + h(p.name) + "</h1>\n<p class=\"where\">";
  if (!p.area.empty()) s += h(p.area) + " \xC2\xB7 ";
  return s + h(where) + "</p>\n<p class=\"month-title\">" + h(subtitle) + "</p>\n</header>\n";
}

// Already markup, hence the apostrophe entity. The thresholds are written out by hand, so a change
// in the rating rules has to be repeated here. As an example, a peak of 92 with nearness 0.8 and
// nothing else gives 1 + 2 + 1 = 4.
const char LEGEND[] =
    "<p class=\"legend\">Rating 1 to 4: 1, plus 2 points for an activity peak of 90 or more (1 for 75 or more), "
    "1 for a moon 95% lit or more or 5% or less, 1 for nearness 0.75 or more, 1 for a major period at sunrise or "
    "sunset; at most 4. Each day&#39;s curve: the activity level (0 to 100) over the day, night shaded, best periods "
    "green, sunrise and sunset orange, major periods as dark bars and minor periods as light bars beneath.</p>\n";

const char FOOTER[] = "<footer>Made by Lunafin. Times are on the place&#39;s local clock.</footer>\n</body>\n</html>\n";

}  // namespace

std::string month_html(const ReportMonth& m) {
  const std::string title = std::string(month_name(m.month)) + " " + std::to_string(m.year);
  std::string s;
  // A size estimate that avoids repeated regrowth, about 293 KB for 30 days. A longer page still
  // works, as the string grows.
  s.reserve(16384 + m.days.size() * 9216);
  s += page_head(m.place.name + " \xE2\x80\x93 " + title);
  s += place_header(m.place, title);
  s += "<section class=\"month\">\n" + std::string(LEGEND) + "<div class=\"wdays\" aria-hidden=\"true\">";
  // Columns follow weekday numbers 0 to 6, the same numbering that sets the blank cells below, so
  // the headings and days stay aligned.
  for (int w = 0; w < 7; ++w) s += std::string("<div>") + std::string(weekday_name(w)).substr(0, 3) + "</div>";
  s += "</div>\n<ol class=\"cal\">\n";
  // One blank cell for each weekday before the first day: weekday 3 gives three. The double
  // remainder also brings a negative number into range, -1 becoming 6. The guard is needed because
  // front() on an empty vector is undefined.
  if (!m.days.empty())
    for (int i = 0; i < ((m.days.front().weekday % 7) + 7) % 7; ++i) s += "<li class=\"blank\"></li>";
  for (const ReportDay& d : m.days) {
    const std::string date = h(report_date(d));
    const std::string r = std::to_string(d.rating.value);
    // Holds the day's principal phase, the last one if several match; perigee and apogee appear
    // only in the summary list. When it stays empty the span has no content at all, which the
    // narrow layout's :empty rule relies on to hide it.
    std::string phase;
    for (const MoonEvent& e : m.moon_events)
      if (e.day == d.day && e.kind != MoonEventKind::perigee && e.kind != MoonEventKind::apogee)
        phase = std::string(moon_event_name(e.kind)) + " " + e.time.clock;
    s += "<li class=\"r" + r + "\" data-rating=\"" + r + "\"><a href=\"#d" + date + "\"><time datetime=\"" + date +
         "\"><span class=\"wd\">" + std::string(weekday_name(d.weekday)).substr(0, 3) + "</span> <span class=\"num\">" +
         std::to_string(d.day) + "</span></time><span class=\"rt\">" + rating_label(d.rating.value) +
         "</span><span class=\"ph\">" + h(phase) + "</span>" + spark(d) + "</a></li>\n";
  }
  s += "</ol>\n</section>\n<section class=\"summary\">\n<div>\n<h2>Best days</h2>\n<ol>\n";
  // The entries are positions in m.days, not day numbers, and those out of range are skipped. The
  // ordered list supplies the rank, so the order of the vector is what readers see.
  for (const int k : m.best_days) {
    if (k < 0 || size_t(k) >= m.days.size()) continue;
    const ReportDay& d = m.days[size_t(k)];
    s += "<li class=\"r" + std::to_string(d.rating.value) + "\"><a href=\"#d" + h(report_date(d)) + "\">" +
         h(long_date(d)) + "</a> " + rating_label(d.rating.value) + ", peak " +
         std::to_string(report_level(d.peak_level)) + "</li>\n";
  }
  s += "</ol>\n</div>\n<div>\n<h2>The moon this month</h2>\n<ul>\n";
  // An event carries only its day of the month, so its weekday is counted from the first listed
  // day: with a first weekday of 5, day 10 gives 5 + 10 - 1 = 14. This needs m.days to begin on
  // the 1st.
  for (const MoonEvent& e : m.moon_events)
    s += std::string("<li>") + moon_event_name(e.kind) + ": " +
         std::string(weekday_name((m.days.empty() ? 0 : m.days.front().weekday) + e.day - 1)) + " " +
         std::to_string(e.day) + " " + month_name(m.month) + ", " + h(e.time.clock) + "</li>\n";
  s += "</ul>\n</div>\n</section>\n<section class=\"daylist paged\">\n<h2>Day by day</h2>\n<div class=\"days\">\n";
  for (const ReportDay& d : m.days) s += day_article(d, false);
  return s + "</div>\n</section>\n" + FOOTER;
}

std::string table_html(const ReportTable& t) {
  std::string subtitle;
  if (!t.days.empty()) {
    // The clamp keeps the subtitle's lookup inside the list: with three days, -1 selects the first
    // and 7 the last. An empty table never gets here, and its subtitle stays empty.
    const ReportDay& sel = t.days[size_t(std::clamp(t.selected, 0, int(t.days.size()) - 1))];
    subtitle = long_date(sel);
  }
  std::string s = page_head(t.place.name + " \xE2\x80\x93 " + subtitle);
  s += place_header(t.place, subtitle);
  s += std::string("<section class=\"daylist table\">\n") + LEGEND + "<div class=\"days\">\n";
  for (size_t i = 0; i < t.days.size(); ++i) s += day_article(t.days[i], int(i) == t.selected);
  return s + "</div>\n</section>\n" + FOOTER;
}
