// Files that a killed run of ours left behind (a save or a print cut short
// before its temporary took its name), and removing them without touching
// anything else.
#pragma once
#include <functional>

// Whether `tail` is exactly six letters or digits, what mkstemp puts in
// place of XXXXXX.
bool pc_mkstemp_tail(const char* tail);

// Removes from the directory open at dir_fd (which stays open) every entry
// whose name `is_ours` accepts and that is this user's regular file with no
// other link; a link, a directory or another user's file stays. Call it only
// while holding the lock that keeps other runs from writing such files, so
// that none of them is a live run's.
void pc_remove_stale_files(int dir_fd, const std::function<bool(const char* name)>& is_ours);
