// The month as text: a week-row calendar, the moon's month, the best days and
// a block per day, every line at most 80 characters.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "report/format.h"
#include "report/render.h"

namespace {

// Lays out a month as plain text in one pass over a growing string: heading, calendar, moon
// events, best days and then a block per day. Free text goes through wrap, which alone enforces
// this width, while the calendar keeps within it by its fixed cells. day_block prepares each field
// as a single string and hands it to labelled, which sets the label column and calls wrap. Widths
// are counted in characters, not bytes, so names from the records are first passed through plain.
constexpr size_t WIDTH = 80;
// It is also the indent of continuation lines, so wrapped text stays under its first line. Labels
// start after two spaces, which leaves ten columns for them.
constexpr size_t LABEL = 12;  // the day blocks' label column

// Counts the bytes that begin a UTF-8 character by skipping those of the form 10xxxxxx. The degree
// sign takes two bytes but counts as one column.
size_t columns(const std::string& s) {
  size_t n = 0;
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The first `count` characters of s (UTF-8).
size_t byte_of_column(const std::string& s, size_t count) {
  // The result is a byte offset that falls on the start of a character, so a cut there can't split
  // one: for "a°b" and a count of 2 it is 3. A shorter string gives its full size.
  size_t n = 0, i = 0;
  for (; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (n == count) break;
      ++n;
    }
  }
  return i;
}

// Words of text after `first` (already on the line), wrapped to WIDTH with
// continuation lines indented by `indent`; a word too long for a line is
// cut.
void wrap(std::string& out, const std::string& first, const std::string& text, size_t indent) {
  std::string line = first;
  bool line_has_word = false;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t space = text.find(' ', pos);
    std::string word = text.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
    pos = space == std::string::npos ? text.size() : space + 1;
    // Runs of spaces yield empty words, which are dropped, so they shrink to one space.
    if (word.empty()) continue;
    while (!word.empty()) {
      const size_t need = columns(line) + (line_has_word ? 1 : 0) + columns(word);
      if (need <= WIDTH) {
        if (line_has_word) line += ' ';
        line += word;
        line_has_word = true;
        break;
      }
      // The word doesn't fit after others, so the line is written out and the same word is tried
      // again on a fresh, indented line.
      if (line_has_word) {
        out += line + "\n";
        line = std::string(indent, ' ');
        line_has_word = false;
        continue;
      }
      // Only a word too long for a line of its own gets here. After an indent of 12 the room is
      // 68, so 100 characters become 68 and then 32. The room is at least 1 even when the prefix
      // fills the line; otherwise the loop would never end.
      const size_t room = WIDTH - std::min(WIDTH - 1, columns(line));
      const size_t cut = byte_of_column(word, room);
      out += line + word.substr(0, cut) + "\n";
      word.erase(0, cut);
      line = std::string(indent, ' ');
    }
  }
  // Text without words writes nothing, not even the prefix.
  if (line_has_word) out += line + "\n";
}

// A name as one line of terminal text: cleaned, tabs as spaces so that
// every character is one column.
std::string plain(const std::string& name) {
  std::string s = report_clean(name);
  for (char& c : s)
    if (c == '\t') c = ' ';
  return s;
}

// Empty text leaves out the whole line, which day_block uses for optional fields. The resize pads
// the label to the column and would cut one that is longer.
void labelled(std::string& out, const char* label, const std::string& text) {
  if (text.empty()) return;
  std::string first = std::string("  ") + label;
  first.resize(LABEL, ' ');
  wrap(out, first, text, LABEL);
}

// The string has RATING_MAX characters whatever the rating, so the columns line up; with a maximum
// of 4, a rating of 3 gives "***.".
std::string marks(int rating) {
  std::string s(size_t(RATING_MAX), '.');
  for (int i = 0; i < rating && i < RATING_MAX; ++i) s[size_t(i)] = '*';
  return s;
}

// Takes three bytes, which are three letters only while the names are ASCII.
std::string short_name(const std::string& full) { return full.substr(0, 3); }

// The marker of a principal phase in the calendar cell of its day.
std::string phase_mark(const ReportMonth& m, int day) {
  // The break in the default case leaves only the switch, so a perigee on the same day doesn't
  // hide a phase later in the list. The first principal phase found wins.
  for (const MoonEvent& e : m.moon_events) {
    if (e.day != day) continue;
    switch (e.kind) {
      case MoonEventKind::new_moon: return "NM";
      case MoonEventKind::first_quarter: return "FQ";
      case MoonEventKind::full_moon: return "FM";
      case MoonEventKind::last_quarter: return "LQ";
      default: break;
    }
  }
  return "";
}

std::string join(const std::vector<std::string>& items, const char* sep) {
  std::string s;
  for (const std::string& i : items) s += (s.empty() ? "" : sep) + i;
  return s;
}

// Gives an empty string for no periods, which labelled would drop, so day_block substitutes "none"
// beforehand.
std::string periods_text(const std::vector<SolunarPeriod>& ps) {
  std::vector<std::string> items;
  for (const SolunarPeriod& p : ps) {
    std::string t = report_span(p.start, p.end);
    if (p.near_sunrise) t += " at sunrise";
    if (p.near_sunset) t += " at sunset";
    items.push_back(t);
  }
  return join(items, "; ");
}

std::string twilight_text(const char* name, const Twilight& t) {
  return std::string(name) + " " + report_twilight(t, "-");
}

void day_block(std::string& out, const ReportDay& d) {
  std::string head = short_name(weekday_name(d.weekday)) + " " + report_date(d) + "  " + marks(d.rating.value) + " " +
                     std::to_string(d.rating.value) + " " + rating_word(d.rating.value) + ", peak " +
                     std::to_string(report_level(d.peak_level));
  wrap(out, "", head, LABEL);
  std::vector<std::string> why;
  for (const RatingReason& r : d.rating.reasons) why.push_back(r.text);
  // A day without reasons has no "Why" line, because join returns an empty string.
  labelled(out, "Why", join(why, "; "));
  std::vector<std::string> best;
  for (const ReportBest& b : d.best)
    best.push_back(report_span(b.start, b.end) + " peak " + std::to_string(report_level(b.peak_level)) + " at " +
                   b.peak.clock + (b.cut_at_start || b.cut_at_end ? " (cut at midnight)" : ""));
  labelled(out, "Best", best.empty() ? "none" : join(best, "; "));
  labelled(out, "Major", d.major.empty() ? "none" : periods_text(d.major));
  labelled(out, "Minor", d.minor.empty() ? "none" : periods_text(d.minor));
  std::string sun = !d.sun_state.empty() ? d.sun_state
                                         : "rise " + report_event(d.sunrise, "", d.sun_events, true) + ", set " +
                                               report_event(d.sunset, "", d.sun_events, false);
  // Legal light shares the Sun line here. Its state is preferred to its times, one known end is
  // enough to show them, and otherwise nothing is added.
  if (!d.legal_state.empty())
    sun += "; legal light " + d.legal_state;
  else if (d.legal_start || d.legal_end)
    sun += "; legal light " + report_clock(d.legal_start) + "-" + report_clock(d.legal_end);
  labelled(out, "Sun", sun);
  labelled(out, "Twilight",
           join({twilight_text("civil", d.civil), twilight_text("nautical", d.nautical),
                 twilight_text("astronomical", d.astronomical)},
                "; "));
  std::string moon = (!d.moon_state.empty() ? d.moon_state
                                            : "rise " + report_event(d.moonrise, "", d.moon_events, true) + ", set " +
                                                  report_event(d.moonset, "", d.moon_events, false)) +
                     "; overhead " + report_clock(d.moon_overhead);
  // The altitude is shown only beside an actual overhead time, rounded to whole degrees.
  if (d.moon_overhead) moon += " (" + std::to_string(int(std::lround(d.moon_altitude))) + "\xC2\xB0)";
  moon += ", underfoot " + report_clock(d.moon_underfoot);
  labelled(out, "Moon", moon);
  labelled(out, "Phase",
           plain(d.phase_name) + ", " + std::to_string(report_percent(d.illumination)) + "% lit, nearness " +
               report_nearness(d.nearness));
  std::vector<std::string> species;
  for (const ReportSpecies& s : d.species) species.push_back(plain(s.name) + " " + std::to_string(s.level));
  labelled(out, "Species", join(species, ", "));
}

}  // namespace

std::string month_text(const ReportMonth& m) {
  std::string out;
  std::string heading = plain(m.place.name);
  if (!m.place.area.empty()) heading += ", " + plain(m.place.area);
  heading += ": " + report_coordinates(m.place.latitude, m.place.longitude);
  if (!m.place.zone.empty()) heading += ", " + plain(m.place.zone);
  // The name and area can be long, so the heading is wrapped too, with later lines indented by
  // two.
  wrap(out, "", heading, 2);
  out += std::string(month_name(m.month)) + " " + std::to_string(m.year) +
         ": ratings 1 (fair) to 4 (excellent), one * a point\n\n";

  // The calendar: seven cells of 11 columns, "dd rrrr pp".
  for (int w = 0; w < 7; ++w) {
    // Three spaces put the weekday name above the rating marks, which follow a two-digit day and a
    // space in the cells below.
    std::string cell = "   " + short_name(weekday_name(w));
    cell.resize(11, ' ');
    out += cell;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  out += "\n";
  if (!m.days.empty()) {
    // The starting column, brought into 0 to 6 even for a negative weekday. Column 3 gives 33
    // spaces of indent on the first row.
    int col = ((m.days.front().weekday % 7) + 7) % 7;
    std::string line(size_t(col) * 11, ' ');
    for (const ReportDay& d : m.days) {
      char cell[32];
      // The fields add up to 2 + 1 + 4 + 1 + 2 + 1 = 11 columns, and seven cells to 77, inside the
      // width. A RATING_MAX above 4 would widen the marks and push the columns out of line.
      std::snprintf(cell, sizeof cell, "%2d %-4s %-2s ", d.day, marks(d.rating.value).c_str(),
                    phase_mark(m, d.day).c_str());
      line += cell;
      if (++col == 7) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
        line.clear();
        col = 0;
      }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Writes the last, partly filled week. When the month ends in the seventh column the row has
    // already been written and the line is empty.
    if (!line.empty()) out += line + "\n";
  }
  out += "\n";

  std::vector<std::string> events;
  for (const MoonEvent& e : m.moon_events)
    events.push_back(std::string(moon_event_name(e.kind)) + " " + std::to_string(e.day) + " " + e.time.clock);
  // The indent equals the length of "Moon: ", as 11 does for "Best days: " further down, so
  // changing either prefix means changing its number.
  if (!events.empty()) wrap(out, "Moon: ", join(events, ", "), 6);
  std::vector<std::string> best;
  for (size_t i = 0; i < m.best_days.size(); ++i) {
    const int k = m.best_days[i];
    if (k < 0 || size_t(k) >= m.days.size()) continue;
    const ReportDay& d = m.days[size_t(k)];
    // The number is the entry's place in best_days, counted from 1.
    best.push_back(std::to_string(i + 1) + ". " + short_name(weekday_name(d.weekday)) + " " + std::to_string(d.day) +
                   " (" + std::to_string(d.rating.value) + ", peak " + std::to_string(report_level(d.peak_level)) +
                   ")");
  }
  if (!best.empty()) wrap(out, "Best days: ", join(best, ", "), 11);

  for (const ReportDay& d : m.days) {
    out += "\n";
    day_block(out, d);
  }
  return out;
}
