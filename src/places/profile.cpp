#include "places/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "places/gazetteer.h"
#include "state/special_places.h"
#include "state/app_state.h"
#include "textui/screen.h"

namespace {

const char HEADER_LINE[] = "........NAME........ ##,## ###,## ##\n";
const int NAME_FIELD = 20;      // columns of a special place's name
const size_t LINE_MAX = 256;    // longer lines are cut; no valid line comes near
const long NUMBER_LIMIT = 1000000;  // scanned numbers saturate here
const long READ_LIMIT = 1L << 20;   // bytes read at most; a valid profile has under 1 KiB

bool is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// One line without its newline, cut to LINE_MAX bytes (the rest of a longer
// line is skipped). False at the end of the file, or of the read budget, with
// nothing read.
bool read_line(FILE* file, std::string& line, long& budget) {
  line.clear();
  int c = 0;
  bool any = false;
  while (budget > 0 && (c = std::getc(file)) != EOF) {
    --budget;
    any = true;
    if (c == '\n') break;
    if (line.size() < LINE_MAX) line.push_back(char(c));
  }
  return any;
}

// A cursor over one line with the scanning steps the line formats need.
struct Scanner {
  const std::string& s;
  size_t i = 0;

  bool at_end() const { return i >= s.size(); }
  void skip_space() {
    while (i < s.size() && is_space((unsigned char)s[i])) ++i;
  }
  // One character, whatever it is.
  bool character(unsigned char& c) {
    if (at_end()) return false;
    c = (unsigned char)s[i++];
    return true;
  }
  // A decimal integer after optional white space, saturated at NUMBER_LIMIT.
  bool integer(long& v) {
    skip_space();
    size_t j = i;
    bool negative = false;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) negative = s[j++] == '-';
    if (j >= s.size() || s[j] < '0' || s[j] > '9') return false;
    long n = 0;
    for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j)
      if (n < NUMBER_LIMIT) n = n * 10 + (s[j] - '0');
    if (n > NUMBER_LIMIT) n = NUMBER_LIMIT;
    v = negative ? -n : n;
    i = j;
    return true;
  }
  bool literal(char c) {
    if (at_end() || s[i] != c) return false;
    ++i;
    return true;
  }
};

bool inside_state(long latitude, long longitude) {
  return latitude >= gazetteer.lat_min && latitude <= gazetteer.lat_max && longitude >= gazetteer.lon_min &&
         longitude <= gazetteer.lon_max;
}

int16_t letter_index(unsigned char c) { return int16_t(int(c) - 'A'); }

void scan_settings(const std::string& line) {
  Scanner in{line};
  unsigned char c = 0;
  long model = 0;
  if (!in.character(c)) return;
  app.region = letter_index(c);
  in.skip_space();
  if (!in.character(c)) return;
  app.area = letter_index(c);
  in.skip_space();
  if (!in.character(c)) return;
  app.place = letter_index(c);
  if (!in.integer(model)) return;
  app.printer_model = int16_t(model >= 0 && model < PRINTER_MODEL_COUNT ? model : -1);
  in.skip_space();
  size_t n = 0;
  while (n < 9 && !in.at_end()) app.printer_port[n++] = line[in.i++];
  app.printer_port[n] = '\0';
}

// A special-place line into the slot special_count; true when accepted.
bool scan_special(const std::string& line) {
  if (line.size() < size_t(NAME_FIELD)) return false;
  Scanner in{line, size_t(NAME_FIELD)};
  long lat_deg = 0, lat_min = 0, lon_deg = 0, lon_min = 0, zone = 0;
  if (!in.integer(lat_deg) || !in.literal(',') || !in.integer(lat_min) || !in.integer(lon_deg) ||
      !in.literal(',') || !in.integer(lon_min) || !in.integer(zone))
    return false;
  long latitude = lat_deg * 100 + lat_min, longitude = lon_deg * 100 + lon_min;
  if (!inside_state(latitude, longitude) || zone < 5 || zone > 10) return false;
  SpecialPlace& p = special_places[special_count];
  std::memcpy(p.name, line.data(), size_t(NAME_FIELD));
  p.name[NAME_FIELD] = '\0';
  trim_text(p.name, p.name);
  p.latitude = int16_t(latitude);
  p.longitude = int16_t(longitude);
  p.time_zone = int16_t(zone);
  return true;
}

void validate_selection() {
  if (app.printer_model < 0 || app.printer_model >= PRINTER_MODEL_COUNT) app.printer_model = DEFAULT_PRINTER_MODEL;
  trim_text(app.printer_port, app.printer_port);
  if (!profile_port_is_valid(app.printer_port)) std::strcpy(app.printer_port, "LPT1");

  if (app.region < 0 || app.region >= gazetteer.region_count) app.region = 0;
  const Region& region = gazetteer.regions[app.region];
  if (app.area < 0 || app.area > region.area_count) app.area = 0;
  const bool special = app.area == region.area_count;
  const int n = special ? special_count : region.areas[app.area].place_count;
  auto name_of = [&](int p) { return special ? special_places[p].name : region.areas[app.area].places[p].name; };
  if (app.place < 0 || app.place >= n) app.place = 0;
  for (int k = 0; k < n; ++k) {
    int p = (app.place + k) % n;
    if (pick_text_selectable(name_of(p))) {
      app.place = int16_t(p);
      return;
    }
  }
  app.area = 0;
  app.place = 0;
}

bool write_lines(FILE* file) {
  int ok = std::fprintf(file, "%c %c %c %3d %-12s%-7s%-5s%-9s\n", 'A' + app.region, 'A' + app.area,
                        'A' + app.place, app.printer_model, app.printer_port, "LAT", "LON", "TimeZone") > 0;
  ok &= std::fputs(HEADER_LINE, file) >= 0;
  for (int i = 0; i < special_count && i < MAX_SPECIAL_PLACES; ++i) {
    const SpecialPlace& p = special_places[i];
    ok &= std::fprintf(file, "%-20s %2d,%02d %3d,%02d %2d\n", p.name, p.latitude / 100, p.latitude % 100,
                       p.longitude / 100, p.longitude % 100, p.time_zone) > 0;
  }
  return ok && !std::ferror(file);
}

std::string directory_of(const char* path) {
  const char* slash = std::strrchr(path, '/');
  if (!slash) return ".";
  if (slash == path) return "/";
  return std::string(path, size_t(slash - path));
}

// An existing profile must be a regular file that is not write-protected.
// The mode bits are looked at too: the superuser passes every access test.
bool existing_file_replaceable(const char* path, struct stat& st, bool& exists) {
  exists = false;
  if (stat(path, &st) != 0) return errno == ENOENT;
  exists = true;
  return S_ISREG(st.st_mode) && access(path, W_OK) == 0 && (st.st_mode & 0222) != 0;
}

// Owns a new file beside the profile until it is renamed or given up.
struct TempFile {
  std::string path;
  int fd = -1;
  FILE* file = nullptr;

  explicit TempFile(const char* target) : path(std::string(target) + ".XXXXXX") {
    fd = mkstemp(path.data());
    if (fd < 0) path.clear();
  }
  ~TempFile() {
    if (file) std::fclose(file);
    else if (fd >= 0) close(fd);
    if (!path.empty()) unlink(path.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
};

}  // namespace

bool profile_port_is_valid(const char* port) {
  static const char* const DEVICES[] = {"LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4"};
  for (const char* d : DEVICES)
    if (std::strcmp(port, d) == 0) return true;
  if (std::strlen(port) != 9 || port[0] != 'F' || std::strcmp(port + 5, ".DAT") != 0) return false;
  for (int i = 1; i < 5; ++i)
    if (port[i] < '0' || port[i] > '9') return false;
  return true;
}

void read_profile_from(FILE* file) {
  special_places_clear();
  app.region = app.area = app.place = 0;
  app.printer_model = 0;
  app.printer_port[0] = '\0';
  std::string line;
  long budget = READ_LIMIT;
  if (!file || !read_line(file, line, budget)) {
    app.printer_model = DEFAULT_PRINTER_MODEL;
    std::strcpy(app.printer_port, "LPT1");
  } else {
    scan_settings(line);
    if (read_line(file, line, budget)) {  // the header
      // Accepted lines beyond the store's 21 slots are ignored.
      while (special_count < MAX_SPECIAL_PLACES && read_line(file, line, budget))
        if (scan_special(line)) ++special_count;
    }
  }
  validate_selection();
  derive_current_place();
}

// Only a regular file is read: a device or a pipe in the profile's place
// could block the start or never end. Opened without blocking to find out.
void load_profile(const char* path) {
  FILE* file = nullptr;
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0)
    file = fdopen(fd, "r");
  if (!file && fd >= 0) close(fd);
  read_profile_from(file);
  if (file) std::fclose(file);
}

void read_profile() { load_profile(PROFILE_FILE_NAME); }

bool write_profile(FILE* file) {
  bool ok = write_lines(file);
  return std::fclose(file) == 0 && ok;
}

bool save_profile(const char* path) {
  struct stat st {};
  bool exists = false;
  if (!existing_file_replaceable(path, st, exists)) return false;
  TempFile tmp(path);
  if (tmp.fd < 0) return false;
  mode_t mode = 0;
  if (exists) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (fchmod(tmp.fd, mode) != 0) return false;
  tmp.file = fdopen(tmp.fd, "w");
  if (!tmp.file) return false;
  bool ok = write_lines(tmp.file) && std::fflush(tmp.file) == 0 && fsync(tmp.fd) == 0;
  ok = std::fclose(tmp.file) == 0 && ok;
  tmp.file = nullptr;
  tmp.fd = -1;
  if (!ok || std::rename(tmp.path.c_str(), path) != 0) return false;
  tmp.path.clear();  // it is the profile now
  int dir = open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    fsync(dir);  // make the rename itself durable; the data already is
    close(dir);
  }
  return true;
}

bool profile_can_be_written(const char* path) {
  struct stat st {};
  bool exists = false;
  if (!existing_file_replaceable(path, st, exists)) return false;
  TempFile probe(path);
  return probe.fd >= 0;
}
