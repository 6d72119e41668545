#include "cli/batch.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "astro/calendar.h"
#include "cli/formats.h"
#include "cli/prediction.h"

namespace {

constexpr size_t PLACES_FILE_LIMIT = size_t(64) << 20;  // a list of places is far smaller

CliDate next_day(const CliDate& d) {
  const CivilDate next = civil_from_days(days_since_1970(d.month - 1, d.day, d.year) + 1);
  return CliDate{int(next.year), next.month + 1, next.day};
}

// The whole of a file ("-": standard input); false with the reason.
bool read_file(const std::string& path, std::string& text, std::string& reason) {
  const bool standard_input = path == "-";
  const int fd = standard_input ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = path + ": " + std::strerror(errno);
    return false;
  }
  struct Closer {
    int fd;
    bool own;
    ~Closer() {
      if (own) close(fd);
    }
  } closer{fd, !standard_input};
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = path + ": " + std::strerror(errno);
      return false;
    }
    if (n == 0) return true;
    if (text.size() + size_t(n) > PLACES_FILE_LIMIT) {
      reason = path + ": more than " + std::to_string(PLACES_FILE_LIMIT >> 20) + " MiB; a list of places is smaller";
      return false;
    }
    text.append(buffer, size_t(n));
  }
}

std::string trimmed(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return s.substr(a, b - a);
}

// Computes the answers of items [first, last) and joins their texts.
std::string answer_piece(const BatchRun& run, const std::vector<CliDate>& dates, size_t first, size_t last) {
  const size_t days = dates.size();
  const bool single = run.places.size() == 1 && days == 1;
  std::string out;
  for (size_t k = first; k < last; ++k) {
    const CliPlace& place = run.places[k / days];
    const CliDate& date = dates[k % days];
    if (run.command == CliCommand::ICS) {
      CalendarDay day;
      day.prediction = predict_day(place, date.year, date.month, date.day);
      if (run.calendar.best) day.periods = best_periods(day.prediction, place, run.min_level);
      if (run.events_major || run.events_minor)
        day.moon_periods = calendar_moon_periods(solunar_row(place, day.prediction, 1, run.solunar), run.events_major,
                                                 run.events_minor);
      out += ics_day_events(place, day, run.stamp, run.calendar);
      continue;
    }
    // Several answers in CSV read only the event table's rows. The model
    // is made in place: at some 40 kB it is not copied.
    TableReport r;
    r.place = place;
    r.prediction = !single && run.format == TableFormat::CSV ? predict_day_table(place, date.year, date.month, date.day)
                                                             : predict_day(place, date.year, date.month, date.day);
    r.min_level = run.min_level;
    r.with_curve = run.curve;
    // The CSV's added columns: of each row of a single table, else of the
    // selected date's row alone.
    if (run.format == TableFormat::CSV && (run.csv_periods || run.csv_twilight)) {
      r.csv_columns = solunar_csv_columns(run.csv_periods, run.csv_twilight);
      for (int i = single ? 0 : 1; i < (single ? 4 : 2); ++i) {
        r.row_csv.resize(size_t(i) + 1);
        r.row_csv[size_t(i)] =
            solunar_csv_fields(solunar_row(place, r.prediction, i, run.solunar), run.csv_periods, run.csv_twilight);
      }
    }
    if (single) {
      r.periods = best_periods(r.prediction, place, run.min_level);
      out += run.format == TableFormat::JSON  ? table_json(r)
             : run.format == TableFormat::CSV ? table_csv(r)
                                              : table_text(r);
      continue;
    }
    // Several answers: each one's piece with what goes between it and the
    // one before (the first one's separator is in the opening).
    const bool first_answer = k == 0;
    switch (run.format) {
      case TableFormat::CSV: out += table_csv_row(r, 1); break;  // the selected date's row
      case TableFormat::TEXT:
        r.periods = best_periods(r.prediction, place, run.min_level);
        if (!first_answer) out += "\n";
        out += table_text(r);
        break;
      case TableFormat::JSON: {
        r.periods = best_periods(r.prediction, place, run.min_level);
        for (int i = 0; i < 4; ++i)
          r.row_members.push_back(solunar_json_members(solunar_row(place, r.prediction, i, run.solunar)));
        std::string object = table_json(r);
        object.pop_back();  // its closing newline: the array's separator follows
        out += (first_answer ? "" : ",\n") + object;
        break;
      }
      case TableFormat::HTML: break;  // the page is made for one place, not here
    }
  }
  return out;
}

std::string opening(const BatchRun& run, bool single) {
  if (run.command == CliCommand::ICS) {
    std::string name = run.places.empty() ? std::string() : cli_display_name(run.places[0]);
    if (run.places.size() > 1)
      name +=
          " and " + std::to_string(run.places.size() - 1) + (run.places.size() == 2 ? " more place" : " more places");
    return ics_calendar_start(name);
  }
  if (single) return {};
  if (run.format == TableFormat::CSV) return table_csv_header(solunar_csv_columns(run.csv_periods, run.csv_twilight));
  if (run.format == TableFormat::JSON) return "[\n";
  return {};
}

std::string closing(const BatchRun& run, bool single) {
  if (run.command == CliCommand::ICS) return ics_calendar_end();
  if (!single && run.format == TableFormat::JSON) return "\n]\n";
  return {};
}

// Runs produce(piece) for every piece on `threads` threads and hands the
// texts to consume in piece order on this thread; at most `window` texts
// are held at once. Stops when consume answers false.
bool in_turn(size_t first, size_t pieces, const std::function<std::string(size_t)>& produce,
             const std::function<bool(std::string&)>& consume) {
  for (size_t k = first; k < pieces; ++k) {
    std::string text = produce(k);
    if (!consume(text)) return false;
  }
  return true;
}

bool ordered_pool(size_t pieces, int threads, const std::function<std::string(size_t)>& produce,
                  const std::function<bool(std::string&)>& consume) {
  if (threads <= 1 || pieces <= 1) return in_turn(0, pieces, produce, consume);
  const size_t window = std::min(pieces, size_t(threads) * 4 + 4);
  std::vector<std::string> slots(window);
  std::vector<char> ready(window, 0);
  std::mutex mutex;
  std::condition_variable piece_ready, room;
  size_t next = 0, consumed = 0;
  int waiting = 0;  // workers waiting for room in the window
  bool stop = false;
  std::exception_ptr failure;

  auto work = [&] {
    for (;;) {
      size_t k = 0;
      {
        std::unique_lock lock(mutex);
        ++waiting;
        room.wait(lock, [&] { return stop || next >= pieces || next < consumed + window; });
        --waiting;
        if (stop || next >= pieces) return;
        k = next++;
      }
      std::string text;
      try {
        text = produce(k);
      } catch (...) {
        std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
        stop = true;
        room.notify_all();
        piece_ready.notify_all();
        return;
      }
      std::lock_guard lock(mutex);
      slots[k % window] = std::move(text);
      ready[k % window] = 1;
      if (k == consumed) piece_ready.notify_all();
    }
  };

  bool ok = true;
  {
    std::vector<std::jthread> workers;
    workers.reserve(size_t(threads));
    // However this block is left (an exception too), the workers are told
    // to stop before they are joined.
    struct Stopper {
      std::mutex& mutex;
      bool& stop;
      std::condition_variable& room;
      ~Stopper() {
        {
          std::lock_guard lock(mutex);
          stop = true;
        }
        room.notify_all();
      }
    } stopper{mutex, stop, room};
    // A thread that cannot be started (no memory for its stack) leaves the
    // work to those that could; with none, this thread does it all.
    try {
      for (int t = 0; t < threads; ++t) workers.emplace_back(work);
    } catch (const std::system_error&) {
      if (workers.empty()) return in_turn(0, pieces, produce, consume);
    }
    for (size_t k = 0; k < pieces; ++k) {
      std::string text;
      {
        std::unique_lock lock(mutex);
        piece_ready.wait(lock, [&] { return stop || ready[k % window] != 0; });
        if (stop) break;
        text = std::move(slots[k % window]);
        slots[k % window] = std::string();
        ready[k % window] = 0;
        consumed = k + 1;
        if (waiting > 0) room.notify_one();
      }
      if (!consume(text)) {
        ok = false;
        break;
      }
    }
  }  // every worker has stopped and joined here
  if (failure) std::rethrow_exception(failure);
  return ok;
}

}  // namespace

int cli_default_jobs() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

bool cli_run_batch(const BatchRun& run, const std::function<bool(const std::string&)>& write) {
  std::vector<CliDate> dates;
  CliDate d = run.first;
  for (int k = 0; k < run.days; ++k, d = next_day(d)) dates.push_back(d);
  const size_t count = run.places.size() * dates.size();
  const bool single = run.command == CliCommand::TABLE && count == 1;

  // A piece is a few answers, so that the threads meet rarely; a curve's
  // answer is some 100 kB, so it goes alone.
  const bool rows_only = run.command == CliCommand::TABLE && !single && run.format == TableFormat::CSV;
  const size_t per_piece = run.command == CliCommand::TABLE && run.curve ? 1 : rows_only ? 32 : 8;
  const size_t pieces = (count + per_piece - 1) / per_piece;
  const int threads =
      int(std::min<size_t>(size_t(run.jobs > 0 ? run.jobs : cli_default_jobs()), std::max<size_t>(pieces, 1)));

  // What is written goes out in blocks of about a megabyte.
  constexpr size_t BLOCK = size_t(1) << 20;
  std::string block = opening(run, single);
  const bool ok = ordered_pool(
      pieces, threads,
      [&](size_t k) { return answer_piece(run, dates, k * per_piece, std::min(count, (k + 1) * per_piece)); },
      [&](std::string& text) {
        block += text;
        if (block.size() < BLOCK) return true;
        const bool written = write(block);
        block.clear();
        return written;
      });
  if (!ok) return false;
  block += closing(run, single);
  return write(block);
}

bool cli_places_from_text(const Program& prog, const std::string& file_name, const std::string& text,
                          std::vector<CliPlace>& places, std::string& reason, std::vector<std::string>& listing) {
  size_t at = 0;
  for (int line_number = 1; at < text.size(); ++line_number) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = trimmed(text.substr(at, end - at));
    at = end + 1;
    if (line.empty() || line[0] == '#') continue;
    const std::string where = file_name + ":" + std::to_string(line_number) + ": ";
    CliOptions one;
    double latitude = 0, longitude = 0;
    if (cli_parse_coordinates(line, latitude, longitude)) {
      one.at_given = true;
      one.at_latitude = latitude;
      one.at_longitude = longitude;
    } else {
      one.place = line;
    }
    CliPlace place;
    std::string notice;
    if (!cli_resolve_place(prog, one, place, reason, listing, notice)) {
      // The reasons name the option the text would have come from.
      if (reason.compare(0, 8, "--place ") == 0) reason.erase(0, 8);
      if (reason.compare(0, 5, "--at ") == 0) reason.erase(0, 5);
      reason = where + reason;
      return false;
    }
    places.push_back(place);
  }
  return true;
}

bool cli_batch_places(const Program& prog, const CliOptions& options, std::vector<CliPlace>& places,
                      std::string& reason, std::vector<std::string>& listing, std::string& notice) {
  places.clear();
  std::vector<CliPlaceItem> items = options.place_items;
  // The PLACE argument is a --place of its own.
  if (options.place &&
      std::none_of(items.begin(), items.end(), [](const CliPlaceItem& i) { return i.kind == CliPlaceItem::NAME; }))
    items.insert(items.begin(), {CliPlaceItem::NAME, *options.place});
  if (items.empty()) {
    CliPlace place;
    if (!cli_resolve_place(prog, options, place, reason, listing, notice)) return false;
    places.push_back(place);
    return true;
  }
  if (options.at_given) {
    reason = "--at names one place; put LAT,LON lines in a --places file to add points";
    return false;
  }
  for (const CliPlaceItem& item : items) {
    switch (item.kind) {
      case CliPlaceItem::NAME: {
        CliOptions one = options;
        one.place = item.text;
        CliPlace place;
        if (!cli_resolve_place(prog, one, place, reason, listing, notice)) return false;
        places.push_back(place);
        break;
      }
      case CliPlaceItem::FILE: {
        std::string text;
        if (!read_file(item.text, text, reason)) {
          reason = "--places " + reason;
          return false;
        }
        const size_t before = places.size();
        if (!cli_places_from_text(prog, item.text, text, places, reason, listing)) return false;
        if (places.size() == before) {
          reason = "--places " + item.text + " names no place (one name or LAT,LON a line)";
          return false;
        }
        break;
      }
      case CliPlaceItem::ALL:
        for (const CliPlace& p : cli_all_places(prog))
          if (p.kind == CliPlace::GAZETTEER) places.push_back(p);
        break;
    }
  }
  return true;
}
