// The user profile file: the current selection, the printer model and port,
// and the user's special places, carried from one run to the next.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "state/program.h"

// In the current directory.
inline constexpr char PROFILE_FILE_NAME[] = "userpro.fil";

// Reads the profile file (PROFILE_FILE_NAME unless told otherwise): fills
// special_places and special_count, sets AppState's region, area, place,
// printer_model and printer_port, validates them with their fallbacks and
// calls derive_current_place. A missing, empty or damaged file gives the
// defaults; no message is shown. load_profile returns false when the file
// exists but cannot be read (no permission, an I/O error): the defaults are
// in place then too.
void read_profile(Program& prog);
bool load_profile(Program& prog, const char* path);
// The same from an open file (nullptr: no file); does not close it. False
// after a read error, with the defaults in place.
bool read_profile_from(Program& prog, FILE* file);

// Writes lines 1, 2 and the special places to an open file and closes it.
// False when a write or the close failed.
bool write_profile(Program& prog, FILE* file);

// The file a profile path stands for: the path itself, or the final target
// of the symbolic links it names, resolved link by link (a dangling link
// gives the missing file it points to). Empty for a loop of links.
std::string profile_target(const char* path);

// Replaces the profile file atomically: the profile is written to a new file
// in the directory of the path's final target (PROFILE_TEMP_INFIX and six
// characters after the target's name), flushed to disk and renamed over the
// target, so a linked profile stays a link. On failure the old file is left
// whole and false is returned (the caller tells the user). A write-protected
// profile is never replaced.
bool save_profile(Program& prog, const char* path = PROFILE_FILE_NAME);
inline constexpr char PROFILE_TEMP_INFIX[] = ".saving-";

// Whether save_profile can later replace the file. Leaves an existing file
// untouched: checks that it is a writable regular file and that a new file
// can be created beside it (created and removed at once).
bool profile_can_be_written(const char* path = PROFILE_FILE_NAME);

// What a run may do with the profile, found out when it is read.
enum ProfileHold {
  PROFILE_HELD,        // read (or missing) and locked: saved when the run ends
  PROFILE_UNREADABLE,  // exists but cannot be read: kept, never saved by this run
  PROFILE_IN_USE,      // another run holds it: never saved by this run
};

enum ProfileSave {
  PROFILE_SAVED,
  PROFILE_NOT_HELD,     // the run was not allowed to save (see ProfileHold)
  PROFILE_CHANGED,      // another program changed the file since it was read
  PROFILE_SAVE_FAILED,  // it could not be written; the old file is whole
};

// The file as it was read: a later save replaces only that file.
struct ProfileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t mtime_ns = 0;
  bool operator==(const ProfileStamp&) const = default;
};

// One run's claim on the profile, from reading it to saving it.
//
// Two runs on one profile would each save their own choices and the last to
// quit would silently undo the other's. So a run holds an exclusive advisory
// lock (flock) on the directory of the profile's final target from before it
// reads the file until it ends; a second run finds the lock taken and is told
// that its choices will not be saved. The directory is locked, not the file:
// a save renames a new file over the old one, so a lock on the file would
// stay with the replaced inode and not keep the next run out. The lock goes
// with the process, so a run that crashed never blocks the next one.
//
// With the lock held, temporaries that a killed save left beside the target
// are removed. At the save the file must still be the one that was read
// (device, inode, size, modification time): a program that does not take
// the lock, such as an editor, is not overwritten either.
class ProfileSession {
 public:
  // Resolves the path, takes the lock, removes stale temporaries and reads
  // the profile into the program's AppState and special places, which save
  // writes back.
  explicit ProfileSession(Program& prog, const char* path = PROFILE_FILE_NAME);
  ~ProfileSession();
  ProfileSession(const ProfileSession&) = delete;
  ProfileSession& operator=(const ProfileSession&) = delete;

  ProfileHold hold() const { return hold_; }
  // Whether this run has the lock, so no other run uses this profile.
  bool holds_lock() const { return lock_fd_ >= 0; }
  // Writes the profile when the run may, and the file is as it was read.
  ProfileSave save();

 private:
  Program& prog_;
  std::string path_, target_;
  int lock_fd_ = -1;
  ProfileHold hold_ = PROFILE_HELD;
  ProfileStamp stamp_;
};

// Whether a port name is one the output list can produce: "LPT1".."LPT3",
// "COM1".."COM4", or "F" with four digits and ".DAT". The port name becomes
// the name of a file or device written to, so nothing else is accepted.
bool profile_port_is_valid(const char* port);
