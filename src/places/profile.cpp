#include "places/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "places/gazetteer.h"
#include "platform/atomic_file.h"
#include "platform/stale_files.h"
#include "state/program.h"
#include "state/special_places.h"
#include "textui/screen.h"

namespace {

const char HEADER_LINE[] = "........NAME........ ##,## ###,## ##\n";
const int NAME_FIELD = 20;          // columns of a special place's name
const size_t LINE_LIMIT = 256;      // longer lines are cut; no valid line comes near
const long NUMBER_LIMIT = 1000000;  // scanned numbers saturate here
const long READ_LIMIT = 1L << 20;   // bytes read at most; a valid profile has under 1 KiB

bool is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// One line without its newline, cut to LINE_LIMIT bytes (the rest of a longer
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
    if (line.size() < LINE_LIMIT) line.push_back(char(c));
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

void scan_settings(Program& prog, const std::string& line) {
  Scanner in{line};
  unsigned char c = 0;
  long model = 0;
  if (!in.character(c)) return;
  prog.app.region = letter_index(c);
  in.skip_space();
  if (!in.character(c)) return;
  prog.app.area = letter_index(c);
  in.skip_space();
  if (!in.character(c)) return;
  prog.app.place = letter_index(c);
  if (!in.integer(model)) return;
  prog.app.printer_model = int16_t(model >= 0 && model < PRINTER_MODEL_COUNT ? model : -1);
  in.skip_space();
  size_t n = 0;
  while (n < 9 && !in.at_end()) prog.app.printer_port[n++] = line[in.i++];
  prog.app.printer_port[n] = '\0';
}

// A special-place line into the slot special_count; true when accepted.
bool scan_special(Program& prog, const std::string& line) {
  if (line.size() < size_t(NAME_FIELD)) return false;
  Scanner in{line, size_t(NAME_FIELD)};
  long lat_deg = 0, lat_min = 0, lon_deg = 0, lon_min = 0, zone = 0;
  if (!in.integer(lat_deg) || !in.literal(',') || !in.integer(lat_min) || !in.integer(lon_deg) || !in.literal(',') ||
      !in.integer(lon_min) || !in.integer(zone))
    return false;
  long latitude = lat_deg * 100 + lat_min, longitude = lon_deg * 100 + lon_min;
  if (!inside_state(latitude, longitude) || zone < 5 || zone > 10) return false;
  SpecialPlace& p = prog.special.places[prog.special.count];
  std::memcpy(p.name, line.data(), size_t(NAME_FIELD));
  p.name[NAME_FIELD] = '\0';
  trim_text(p.name, p.name);
  p.latitude = int16_t(latitude);
  p.longitude = int16_t(longitude);
  p.time_zone = int16_t(zone);
  return true;
}

void validate_selection(Program& prog) {
  if (prog.app.printer_model < 0 || prog.app.printer_model >= PRINTER_MODEL_COUNT)
    prog.app.printer_model = DEFAULT_PRINTER_MODEL;
  trim_text(prog.app.printer_port, prog.app.printer_port);
  if (!profile_port_is_valid(prog.app.printer_port)) std::strcpy(prog.app.printer_port, "LPT1");

  if (prog.app.region < 0 || prog.app.region >= gazetteer.region_count) prog.app.region = 0;
  const Region& region = gazetteer.regions[prog.app.region];
  if (prog.app.area < 0 || prog.app.area > region.area_count) prog.app.area = 0;
  const bool special = prog.app.area == region.area_count;
  const int n = special ? prog.special.count : region.areas[prog.app.area].place_count;
  auto name_of = [&](int p) {
    return special ? prog.special.places[p].name : region.areas[prog.app.area].places[p].name;
  };
  if (prog.app.place < 0 || prog.app.place >= n) prog.app.place = 0;
  for (int k = 0; k < n; ++k) {
    int p = (prog.app.place + k) % n;
    if (pick_text_selectable(name_of(p))) {
      prog.app.place = int16_t(p);
      return;
    }
  }
  prog.app.area = 0;
  prog.app.place = 0;
}

bool write_lines(Program& prog, FILE* file) {
  int ok =
      std::fprintf(file, "%c %c %c %3d %-12s%-7s%-5s%-9s\n", 'A' + prog.app.region, 'A' + prog.app.area,
                   'A' + prog.app.place, prog.app.printer_model, prog.app.printer_port, "LAT", "LON", "TimeZone") > 0;
  ok &= std::fputs(HEADER_LINE, file) >= 0;
  for (int i = 0; i < prog.special.count && i < MAX_SPECIAL_PLACES; ++i) {
    const SpecialPlace& p = prog.special.places[i];
    ok &= std::fprintf(file, "%-20s %2d,%02d %3d,%02d %2d\n", p.name, p.latitude / 100, p.latitude % 100,
                       p.longitude / 100, p.longitude % 100, p.time_zone) > 0;
  }
  return ok && !std::ferror(file);
}

std::string name_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

ProfileStamp stamp_from(const struct stat& st) {
  ProfileStamp s;
  s.exists = true;
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.size = st.st_size;
  s.mtime_ns = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return s;
}

// The file at the path now; a stat that fails for another reason than a
// missing file gives a stamp that matches no real file.
ProfileStamp stamp_of(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) return stamp_from(st);
  ProfileStamp s;
  s.exists = errno != ENOENT;
  s.size = -1;
  return s;
}

// Removes the temporaries of saves that were killed before their rename,
// from the directory open at dir_fd: the target's name, PROFILE_TEMP_INFIX
// and the six letters or digits that mkstemp puts in place of XXXXXX. Called
// with the profile's lock held, so no live run is writing one.
void remove_stale_temporaries(int dir_fd, const std::string& target) {
  const std::string prefix = name_of(target) + PROFILE_TEMP_INFIX;
  pc_remove_stale_files(dir_fd, [&](const char* name) {
    return std::strncmp(name, prefix.c_str(), prefix.size()) == 0 && pc_mkstemp_tail(name + prefix.size());
  });
}

// Reads the profile at the path; `stamp` receives the file that was read.
// False when the file exists but cannot be read.
bool read_from_path(Program& prog, const char* path, ProfileStamp& stamp) {
  FILE* file = nullptr;
  bool unreadable = false;
  // Only a regular file is read: a device or a pipe in the profile's place
  // could block the start or never end. Opened without blocking to find out.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  if (fd < 0) {
    unreadable = errno != ENOENT;  // a dangling link is a missing file
  } else if (fstat(fd, &st) != 0) {
    unreadable = true;
  } else if (S_ISREG(st.st_mode) && (st.st_mode & 0444) == 0) {
    // Readable by nobody: the superuser, whom no access test stops, keeps
    // out of it as its owner has to.
    unreadable = true;
  } else if (S_ISREG(st.st_mode) && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) {
    file = fdopen(fd, "r");
    unreadable = !file;
  }
  if (!file && fd >= 0) close(fd);
  stamp = file ? stamp_from(st) : stamp_of(path);
  bool ok = read_profile_from(prog, file);
  if (file) std::fclose(file);
  return ok && !unreadable;
}

// An existing profile must be a regular file that is not write-protected.
// The mode bits are looked at too: the superuser passes every access test.
bool existing_file_replaceable(const std::string& path, struct stat& st, bool& exists) {
  exists = false;
  if (path.empty()) return false;  // a loop of links
  if (stat(path.c_str(), &st) != 0) return errno == ENOENT;
  exists = true;
  return S_ISREG(st.st_mode) && access(path.c_str(), W_OK) == 0 && (st.st_mode & 0222) != 0;
}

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

bool read_profile_from(Program& prog, FILE* file) {
  prog.special = SpecialPlaces{};
  prog.app.region = prog.app.area = prog.app.place = 0;
  prog.app.printer_model = 0;
  prog.app.printer_port[0] = '\0';
  std::string line;
  long budget = READ_LIMIT;
  if (!file || !read_line(file, line, budget)) {
    prog.app.printer_model = DEFAULT_PRINTER_MODEL;
    std::strcpy(prog.app.printer_port, "LPT1");
  } else {
    scan_settings(prog, line);
    if (read_line(file, line, budget)) {  // the header
      // Accepted lines beyond the store's 21 slots are ignored.
      while (prog.special.count < MAX_SPECIAL_PLACES && read_line(file, line, budget))
        if (scan_special(prog, line)) ++prog.special.count;
    }
  }
  if (file && std::ferror(file)) {
    // Part of the file could not be read: nothing of it is used.
    read_profile_from(prog, nullptr);
    return false;
  }
  validate_selection(prog);
  derive_current_place(prog);
  return true;
}

bool load_profile(Program& prog, const char* path) {
  ProfileStamp stamp;
  return read_from_path(prog, path, stamp);
}

void read_profile(Program& prog) { load_profile(prog, PROFILE_FILE_NAME); }

bool write_profile(Program& prog, FILE* file) {
  bool ok = write_lines(prog, file);
  return std::fclose(file) == 0 && ok;
}

std::string profile_target(const char* path) { return pc_link_target(path); }

namespace {

bool save_to(Program& prog, const std::string& path) {
  struct stat st {};
  bool exists = false;
  if (!existing_file_replaceable(path, st, exists)) return false;
  PcAtomicFile out;
  if (!out.create(path, exists ? st.st_mode & 07777 : pc_new_file_mode(), path + PROFILE_TEMP_INFIX)) return false;
  // The lines go through a stream of their own on a copy of the descriptor,
  // which the writer still needs for the flush to disk.
  const int fd = dup(out.fd());
  FILE* file = fd >= 0 ? fdopen(fd, "w") : nullptr;
  if (!file) {
    if (fd >= 0) close(fd);
    return false;
  }
  const bool ok = write_lines(prog, file);
  if (std::fclose(file) != 0 || !ok) return false;
  return out.commit();
}

}  // namespace

bool save_profile(Program& prog, const char* path) { return save_to(prog, profile_target(path)); }

bool profile_can_be_written(const char* path) {
  const std::string target = profile_target(path);
  struct stat st {};
  bool exists = false;
  if (!existing_file_replaceable(target, st, exists)) return false;
  PcAtomicFile probe;  // removed again when it goes
  return probe.create(target, pc_new_file_mode(), target + PROFILE_TEMP_INFIX);
}

ProfileSession::ProfileSession(Program& prog, const char* path)
    : prog_(prog), path_(path), target_(profile_target(path)) {
  lock_fd_ = open(pc_directory_of(target_.empty() ? path_ : target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock_fd_ >= 0 && flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
    // Taken by another run. Where locks cannot be had at all (a directory
    // that cannot be opened, a file system without them) the check at the
    // save is what remains.
    if (errno == EWOULDBLOCK) hold_ = PROFILE_IN_USE;
    close(lock_fd_);
    lock_fd_ = -1;
  }
  if (lock_fd_ >= 0 && !target_.empty()) remove_stale_temporaries(lock_fd_, target_);
  if (!read_from_path(prog, path, stamp_)) hold_ = PROFILE_UNREADABLE;
}

ProfileSession::~ProfileSession() {
  if (lock_fd_ >= 0) close(lock_fd_);  // releases the lock
}

ProfileSave ProfileSession::save() {
  if (hold_ != PROFILE_HELD) return PROFILE_NOT_HELD;
  // The link may have been pointed elsewhere, or the file replaced, since.
  if (profile_target(path_.c_str()) != target_ || stamp_of(target_) != stamp_) return PROFILE_CHANGED;
  return save_to(prog_, target_) ? PROFILE_SAVED : PROFILE_SAVE_FAILED;
}
