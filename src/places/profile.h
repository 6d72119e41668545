// The user profile file: the current selection, the printer model and port,
// and the user's special places, carried from one run to the next.
#pragma once
#include <cstdio>

// In the current directory.
inline constexpr char PROFILE_FILE_NAME[] = "userpro.fil";

// Reads the profile file (PROFILE_FILE_NAME unless told otherwise): fills
// special_places and special_count, sets AppState's region, area, place,
// printer_model and printer_port, validates them with their fallbacks and
// calls derive_current_place. A missing, empty or damaged file gives the
// defaults; no message is shown.
void read_profile();
void load_profile(const char* path);
// The same from an open file (nullptr: no file); does not close it.
void read_profile_from(FILE* file);

// Writes lines 1, 2 and the special places to an open file and closes it.
// False when a write or the close failed.
bool write_profile(FILE* file);

// Replaces the profile file atomically: the profile is written to a new file
// beside it, flushed to disk and renamed over the old one. On failure the old
// file is left whole and false is returned (the caller tells the user). A
// write-protected profile is never replaced.
bool save_profile(const char* path = PROFILE_FILE_NAME);

// Whether save_profile can later replace the file. Leaves an existing file
// untouched: checks that it is a writable regular file and that a new file
// can be created beside it (created and removed at once).
bool profile_can_be_written(const char* path = PROFILE_FILE_NAME);

// Whether a port name is one the output list can produce: "LPT1".."LPT3",
// "COM1".."COM4", or "F" with four digits and ".DAT". The port name becomes
// the name of a file or device written to, so nothing else is accepted.
bool profile_port_is_valid(const char* port);
