#include "places/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "places/gazetteer.h"
#include "profile_invariants.h"
#include "state/program.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

void expect_sane_profile_state(const Program& prog) {
  const char* fault = profile_state_fault(prog);
  EXPECT_EQ(fault, nullptr) << fault;
}

const char DEFAULT_LINE1[] = "A A A  46 LPT1        LAT    LON  TimeZone \n";
const char HEADER[] = "........NAME........ ##,## ###,## ##\n";

class Profile : public testing::Test {
 protected:
  void SetUp() override { path = dir + "/userpro.fil"; }
  void put(const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
  }
  std::string get() const { return read_file(path); }
  // Loads a profile text and checks what every profile must give.
  void load(const std::string& text) {
    put(text);
    load_profile(prog, path.c_str());
    expect_sane_profile_state(prog);
  }
  int files_in_dir() const {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
  }

  ScratchDir scratch{"profile", false};
  std::string dir = scratch.path(), path;
  Program prog;  // fresh for each test
};

TEST_F(Profile, MissingFileGivesDefaultsAndWritesTheDefaultProfile) {
  load_profile(prog, path.c_str());
  expect_sane_profile_state(prog);
  EXPECT_EQ(prog.app.region, 0);
  EXPECT_EQ(prog.app.area, 0);
  EXPECT_EQ(prog.app.place, 0);
  EXPECT_EQ(prog.app.printer_model, 46);
  EXPECT_STREQ(prog.app.printer_port, "LPT1");
  EXPECT_STREQ(prog.app.place_name, "Almyra");
  EXPECT_STREQ(prog.app.area_name, "Arkansas A-H");
  EXPECT_EQ(prog.special.count, 0);
  ASSERT_TRUE(save_profile(prog, path.c_str()));
  EXPECT_EQ(get(), std::string(DEFAULT_LINE1) + HEADER);
  EXPECT_EQ(std::strlen(DEFAULT_LINE1), 44u);

  load("");  // an empty file is a missing one
  EXPECT_EQ(prog.app.printer_model, 46);
  EXPECT_STREQ(prog.app.printer_port, "LPT1");
}

TEST_F(Profile, RoundTripOfTwentyOneSpecialPlaces) {
  prog.special.count = MAX_SPECIAL_PLACES;
  for (int i = 0; i < MAX_SPECIAL_PLACES; ++i) {
    SpecialPlace& p = prog.special.places[i];
    std::snprintf(p.name, sizeof p.name, i == 20 ? "Twenty Characters %02d" : "Place %d (x)", i);
    p.latitude = int16_t(3300 + i * 19);  // 3300 .. 3680, minutes 0..59 only where valid
    if (p.latitude % 100 >= 60) p.latitude = int16_t(p.latitude - 40);
    p.longitude = int16_t(8900 + i * 29);
    if (p.longitude % 100 >= 60) p.longitude = int16_t(p.longitude - 40);
    p.time_zone = int16_t(5 + i % 6);
  }
  prog.special.places[0].latitude = 3405;  // the example line "Lake Hole" at 3405 N 9230 W, zone 6
  prog.special.places[0].longitude = 9230;
  prog.special.places[0].time_zone = 6;
  std::strcpy(prog.special.places[0].name, "Lake Hole");
  prog.app.region = 3;
  prog.app.area = gazetteer.regions[3].area_count;  // the 'Special' Places pseudo-area
  prog.app.place = 20;
  prog.app.printer_model = 123;
  std::strcpy(prog.app.printer_port, "F0704.DAT");
  SpecialPlace saved[MAX_SPECIAL_PLACES];
  std::memcpy(saved, prog.special.places, sizeof saved);

  ASSERT_TRUE(save_profile(prog, path.c_str()));
  std::istringstream lines(get());
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "D W U 123 F0704.DAT   LAT    LON  TimeZone ");
  std::getline(lines, line);
  EXPECT_EQ(line + "\n", HEADER);
  std::getline(lines, line);
  EXPECT_EQ(line, "Lake Hole            34,05  92,30  6");
  EXPECT_EQ(line.size() + 1, 37u);

  prog = Program{};
  load_profile(prog, path.c_str());
  expect_sane_profile_state(prog);
  ASSERT_EQ(prog.special.count, MAX_SPECIAL_PLACES);
  for (int i = 0; i < MAX_SPECIAL_PLACES; ++i) {
    EXPECT_STREQ(prog.special.places[i].name, saved[i].name);
    EXPECT_EQ(prog.special.places[i].latitude, saved[i].latitude) << i;
    EXPECT_EQ(prog.special.places[i].longitude, saved[i].longitude) << i;
    EXPECT_EQ(prog.special.places[i].time_zone, saved[i].time_zone) << i;
  }
  EXPECT_EQ(prog.app.region, 3);
  EXPECT_EQ(prog.app.area, gazetteer.regions[3].area_count);
  EXPECT_EQ(prog.app.place, 20);
  EXPECT_EQ(prog.app.printer_model, 123);
  EXPECT_STREQ(prog.app.printer_port, "F0704.DAT");
  EXPECT_STREQ(prog.app.area_name, "'Special' Places");
  EXPECT_EQ(prog.app.place_name, prog.special.places[20].name);
  EXPECT_EQ(prog.app.time_zone, saved[20].time_zone);
}

TEST_F(Profile, SettingsLineFallbacks) {
  struct Case {
    const char* line1;
    int region, area, place, model;
    const char* port;
  };
  const Case cases[] = {
      {"A A A  46 LPT1        LAT    LON  TimeZone ", 0, 0, 0, 46, "LPT1"},
      {"I H P   7 COM2        LAT    LON  TimeZone ", 8, 7, 15, 7, "COM2"},
      {"B C D  46 F0704.DAT   LAT    LON  TimeZone ", 1, 2, 3, 46, "F0704.DAT"},
      {"A A A  46 DUMMY       LAT    LON  TimeZone ", 0, 0, 0, 46, "LPT1"},
      {"A A A 124 LPT2", 0, 0, 0, 46, "LPT2"},
      {"A A A  -1 LPT3", 0, 0, 0, 46, "LPT3"},
      {"A A A 99999999999999999999 COM4", 0, 0, 0, 46, "COM4"},
      {"A A A", 0, 0, 0, 0, "LPT1"},  // no model: model 0, no port
      {"A A A  46", 0, 0, 0, 46, "LPT1"},
      {"J A A  46 COM1", 0, 0, 0, 46, "COM1"},  // region 9 does not exist
      {"a b c  46 COM1", 0, 0, 0, 46, "COM1"},  // not upper-case letters
      {"A Z A  46 COM1", 0, 0, 0, 46, "COM1"},  // area beyond the pseudo-area
      {"A A Z  46 COM1", 0, 0, 0, 46, "COM1"},  // place 25 of 18
      {"A U A  46 COM1", 0, 0, 0, 46, "COM1"},  // 'Special' Places with none read
      // Names that would become other files or devices are refused.
      {"A A A  46 LPT4", 0, 0, 0, 46, "LPT1"},
      {"A A A  46 COM5", 0, 0, 0, 46, "LPT1"},
      {"A A A  46 F07X4.DAT", 0, 0, 0, 46, "LPT1"},
      {"A A A  46 F0704.EXE", 0, 0, 0, 46, "LPT1"},
      {"A A A  46 Fcrontab", 0, 0, 0, 46, "LPT1"},
      {"A A A  46 C:/dev/sda", 0, 0, 0, 46, "LPT1"},
      {"A A A  46 LPT1/../x", 0, 0, 0, 46, "LPT1"},
      {"A A A  46 lpt1", 0, 0, 0, 46, "LPT1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line1);
    load(std::string(c.line1) + "\n" + HEADER);
    EXPECT_EQ(prog.app.region, c.region);
    EXPECT_EQ(prog.app.area, c.area);
    EXPECT_EQ(prog.app.place, c.place);
    EXPECT_EQ(prog.app.printer_model, c.model);
    EXPECT_STREQ(prog.app.printer_port, c.port);
  }
}

TEST_F(Profile, SpecialPlaceLinesAreCheckedAgainstTheStateAndZones) {
  struct Case {
    const char* line;
    bool accepted;
  };
  const Case cases[] = {
      {"Zone Five            34,05  92,30  5", true},
      {"Zone Ten             34,05  92,30 10", true},
      {"Zone Four            34,05  92,30  4", false},
      {"Zone Eleven          34,05  92,30 11", false},
      {"North Edge           37,00  92,30  6", true},
      {"Too Far North        37,01  92,30  6", false},
      {"Corner               33,00  89,00  6", true},
      {"East Of The State    35,00  88,59  6", false},
      {"No Zone              34,05  92,30", false},
      {"Short Name 34,05 92,30 6", false},              // fewer than 20 name columns before the numbers
      {"Wrapping Latitude   689,36  92,30  6", false},  // 68936 must not wrap to 3400
      {"Loose Spacing        34 ,05  92,30  6", false},
      {"   Leading Blanks    34,05  92,30  6", true},
  };
  std::string text = std::string(DEFAULT_LINE1) + HEADER;
  int accepted = 0;
  for (const Case& c : cases) {
    text += std::string(c.line) + "\n";
    accepted += c.accepted;
  }
  load(text);
  ASSERT_EQ(prog.special.count, accepted);
  int slot = 0;
  for (const Case& c : cases) {
    if (!c.accepted) continue;
    std::string name(c.line, 20);
    name.erase(name.find_last_not_of(' ') + 1);
    name.erase(0, name.find_first_not_of(' '));
    EXPECT_STREQ(prog.special.places[slot].name, name.c_str());
    ++slot;
  }
  EXPECT_STREQ(prog.special.places[0].name, "Zone Five");
  EXPECT_EQ(prog.special.places[0].latitude, 3405);
  EXPECT_EQ(prog.special.places[0].longitude, 9230);
  EXPECT_EQ(prog.special.places[0].time_zone, 5);
  EXPECT_STREQ(prog.special.places[slot - 1].name, "Leading Blanks");
}

TEST_F(Profile, SpecialSelectionFallsBackWithinTheList) {
  const std::string one = "Only One             34,05  92,30  6\n";
  // A U B: region 0 (20 areas), the pseudo-area, slot 1 of a single place.
  load("A U B  46 LPT1\n" + std::string(HEADER) + one);
  EXPECT_EQ(prog.app.area, 20);
  EXPECT_EQ(prog.app.place, 0);
  EXPECT_STREQ(prog.app.place_name, "Only One");

  const std::string marked =
      "#Hidden              34,05  92,30  6\n"
      "-                    34,05  92,30  6\n"
      "Visible              34,05  92,30  6\n"
      "#Also Hidden         34,05  92,30  6\n";
  load("A U A  46 LPT1\n" + std::string(HEADER) + marked);
  EXPECT_EQ(prog.app.area, 20);
  EXPECT_EQ(prog.app.place, 2);
  load("A U D  46 LPT1\n" + std::string(HEADER) + marked);  // wraps past the end
  EXPECT_EQ(prog.app.place, 2);
  EXPECT_STREQ(prog.app.place_name, "Visible");

  load("A U B  46 LPT1\n" + std::string(HEADER) + "#Hidden              34,05  92,30  6\n");
  EXPECT_EQ(prog.app.area, 0);
  EXPECT_EQ(prog.app.place, 0);
  EXPECT_STREQ(prog.app.place_name, "Almyra");
}

TEST_F(Profile, DamagedProfilesGiveSaneDefaults) {
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary.push_back(char((i * 131 + 7) % 256));
  std::string oversized = "A A A  46 LPT1" + std::string(1 << 16, 'x') + "\n" + HEADER;
  for (int i = 0; i < 20000; ++i) oversized += "Many                 34,05  92,30  6\n";
  oversized += std::string(4 << 20, ' ');
  const std::string cases[] = {
      "garbage\nmore garbage\n\x01\x02\x03\n",                            // corrupt
      "A A",                                                              // truncated in line 1
      std::string(DEFAULT_LINE1) + HEADER + "Cut Short            34,0",  // truncated in a place
      binary,
      std::string("A\0A\0A 46 LPT1\n", 14) + HEADER + std::string("Nul\0Name             34,05  92,30  6\n", 37),
      oversized,
  };
  for (const std::string& text : cases) {
    load(text);  // checks every index, model and port
  }
  load(oversized);
  EXPECT_STREQ(prog.app.printer_port, "LPT1");
  EXPECT_EQ(prog.special.count, MAX_SPECIAL_PLACES);
  EXPECT_STREQ(prog.special.places[20].name, "Many");
  load(cases[0]);
  EXPECT_EQ(prog.app.printer_model, 0);  // no model could be scanned
  EXPECT_STREQ(prog.app.printer_port, "LPT1");
  EXPECT_EQ(prog.special.count, 0);
}

TEST_F(Profile, OnlyARegularFileIsRead) {
  // A device that never ends and a pipe without a writer (which would block
  // an ordinary open) both read as a missing profile.
  ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
  load_profile(prog, path.c_str());
  expect_sane_profile_state(prog);
  EXPECT_EQ(prog.app.printer_model, 46);
  EXPECT_FALSE(profile_can_be_written(path.c_str()));
  ASSERT_EQ(unlink(path.c_str()), 0);
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  load_profile(prog, path.c_str());
  expect_sane_profile_state(prog);
  EXPECT_EQ(prog.app.printer_model, 46);
  EXPECT_FALSE(save_profile(prog, path.c_str()));
}

TEST_F(Profile, StartUpCheckLeavesTheFileAndDirectoryAsTheyWere) {
  EXPECT_TRUE(profile_can_be_written(path.c_str()));  // no file yet
  EXPECT_EQ(files_in_dir(), 0);
  put("old contents\n");
  EXPECT_TRUE(profile_can_be_written(path.c_str()));
  EXPECT_EQ(get(), "old contents\n");
  EXPECT_EQ(files_in_dir(), 1);
}

TEST_F(Profile, FailedWriteLeavesTheOldFileByteForByte) {
  const std::string old = std::string(DEFAULT_LINE1) + HEADER + "Keep Me              34,05  92,30  6\n";
  prog.special.count = 0;

  // A write-protected profile (refused by its mode bits, also for the superuser).
  put(old);
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  EXPECT_FALSE(profile_can_be_written(path.c_str()));
  EXPECT_FALSE(save_profile(prog, path.c_str()));
  EXPECT_EQ(get(), old);
  EXPECT_EQ(files_in_dir(), 1);
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);

  // The profile's directory is not a directory, or does not exist.
  const std::string file_as_dir = dir + "/plain";
  std::ofstream(file_as_dir) << "x";
  for (const std::string& p : {file_as_dir + "/userpro.fil", dir + "/missing/userpro.fil"}) {
    EXPECT_FALSE(profile_can_be_written(p.c_str())) << p;
    EXPECT_FALSE(save_profile(prog, p.c_str())) << p;
  }
  // The profile's name is a directory.
  const std::string sub = dir + "/sub";
  fs::create_directory(sub);
  EXPECT_FALSE(profile_can_be_written(sub.c_str()));
  EXPECT_FALSE(save_profile(prog, sub.c_str()));
  EXPECT_TRUE(fs::is_directory(sub));
  EXPECT_EQ(get(), old);
  EXPECT_EQ(files_in_dir(), 3);

  // A full disk: write_profile reports the failed write.
  if (FILE* full = std::fopen("/dev/full", "w")) {
    EXPECT_FALSE(write_profile(prog, full));
  }
}

TEST_F(Profile, ReadOnlyDirectoryKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only directories";
  const std::string old = std::string(DEFAULT_LINE1) + HEADER;
  put(old);
  ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
  EXPECT_FALSE(profile_can_be_written(path.c_str()));
  EXPECT_FALSE(save_profile(prog, path.c_str()));
  EXPECT_EQ(get(), old);
}

TEST_F(Profile, SaveReplacesTheFileAndKeepsItsMode) {
  put("A A A  46 COM3\n" + std::string(HEADER) + "Old Place            34,05  92,30  6\n");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  load_profile(prog, path.c_str());
  ASSERT_EQ(prog.special.count, 1);
  prog.special.count = 0;
  ASSERT_TRUE(save_profile(prog, path.c_str()));
  EXPECT_EQ(get(), "A A A  46 COM3        LAT    LON  TimeZone \n" + std::string(HEADER));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(files_in_dir(), 1);
}

TEST_F(Profile, ReadErrorGivesTheDefaultsAndIsReported) {
  load("B C D  12 COM2\n" + std::string(HEADER) + "Keep Me              34,05  92,30  6\n");
  ASSERT_EQ(prog.special.count, 1);
  // A stream that cannot be read (opened for writing only) fails its reads
  // as an I/O error would.
  FILE* broken = std::fopen(path.c_str(), "a");
  ASSERT_NE(broken, nullptr);
  EXPECT_FALSE(read_profile_from(prog, broken));
  std::fclose(broken);
  expect_sane_profile_state(prog);
  EXPECT_EQ(prog.app.region, 0);
  EXPECT_EQ(prog.app.printer_model, 46);
  EXPECT_STREQ(prog.app.printer_port, "LPT1");
  EXPECT_EQ(prog.special.count, 0);

  // What can be opened reads as before; a missing file is no error.
  EXPECT_TRUE(load_profile(prog, path.c_str()));
  EXPECT_TRUE(load_profile(prog, (dir + "/missing").c_str()));
}

TEST_F(Profile, AFileNobodyMayReadIsKeptAndNotRead) {
  // Mode 000, also for the superuser: the run has the defaults, may not save,
  // and the file stays as it was.
  const std::string old = "B C D  12 COM2\n" + std::string(HEADER) + "Keep Me              34,05  92,30  6\n";
  put(old);
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  {
    ProfileSession run(prog, path.c_str());
    EXPECT_EQ(run.hold(), PROFILE_UNREADABLE);
    EXPECT_EQ(prog.app.printer_model, 46);
    EXPECT_EQ(prog.special.count, 0);
    EXPECT_EQ(run.save(), PROFILE_NOT_HELD);
  }
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0u);
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  EXPECT_EQ(get(), old);
  EXPECT_EQ(files_in_dir(), 1);
}

TEST_F(Profile, LinksAreFollowedToTheFinalTarget) {
  fs::create_directories(dir + "/a/b");
  const struct {
    const char* name;
    const char* content;  // of the link at `name`
  } links[] = {
      {"rel", "a/b/real"},    {"up", "../real"},  // a/b/up -> ../real is a/real
      {"chain", "a/b/up"},    {"abs", nullptr},   // abs -> <dir>/a/b/real
      {"dangling", "a/none"}, {"loop", "loop2"}, {"loop2", "loop"},
  };
  for (const auto& l : links) {
    std::string at = std::string(l.name) == "up" ? dir + "/a/b/up" : dir + "/" + l.name;
    ASSERT_EQ(symlink(l.content ? l.content : (dir + "/a/b/real").c_str(), at.c_str()), 0) << l.name;
  }
  EXPECT_EQ(profile_target((dir + "/plain").c_str()), dir + "/plain");
  EXPECT_EQ(profile_target((dir + "/rel").c_str()), dir + "/a/b/real");
  EXPECT_EQ(profile_target((dir + "/chain").c_str()), dir + "/a/b/../real");
  EXPECT_EQ(profile_target((dir + "/abs").c_str()), dir + "/a/b/real");
  EXPECT_EQ(profile_target((dir + "/dangling").c_str()), dir + "/a/none");
  EXPECT_EQ(profile_target((dir + "/loop").c_str()), "");

  // A loop cannot be read or written; nothing is created.
  const std::string loop = dir + "/loop";
  EXPECT_FALSE(load_profile(prog, loop.c_str()));
  EXPECT_FALSE(profile_can_be_written(loop.c_str()));
  EXPECT_FALSE(save_profile(prog, loop.c_str()));
  EXPECT_TRUE(fs::is_symlink(loop));
}

TEST_F(Profile, ARunHoldsTheProfileUntilItEnds) {
  const std::string old = std::string(DEFAULT_LINE1) + HEADER;
  put(old);
  const std::string stale = path + PROFILE_TEMP_INFIX + "k1lLed";
  {
    ProfileSession first(prog, path.c_str());
    EXPECT_EQ(first.hold(), PROFILE_HELD);
    std::ofstream(stale) << "A A";  // as if the first were saving now
    {
      ProfileSession second(prog, path.c_str());
      EXPECT_EQ(second.hold(), PROFILE_IN_USE);
      EXPECT_TRUE(fs::exists(stale)) << "removed while another run may be writing it";
      prog.app.printer_model = 7;
      EXPECT_EQ(second.save(), PROFILE_NOT_HELD);
      EXPECT_EQ(get(), old);
    }
    // The second's end does not free the first's hold.
    EXPECT_EQ(ProfileSession(prog, path.c_str()).hold(), PROFILE_IN_USE);
    prog.app.printer_model = 5;
    EXPECT_EQ(first.save(), PROFILE_SAVED);
    EXPECT_EQ(get(), "A A A   5 LPT1        LAT    LON  TimeZone \n" + std::string(HEADER));
  }
  ProfileSession next(prog, path.c_str());
  EXPECT_EQ(next.hold(), PROFILE_HELD);
  EXPECT_EQ(prog.app.printer_model, 5);
  EXPECT_FALSE(fs::exists(stale));
}

TEST_F(Profile, AKilledRunDoesNotBlockTheNext) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    ProfileSession held(prog, path.c_str());
    char c = held.hold() == PROFILE_HELD ? 'h' : 'x';
    if (write(ready[1], &c, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  EXPECT_EQ(c, 'h');
  EXPECT_EQ(ProfileSession(prog, path.c_str()).hold(), PROFILE_IN_USE);
  kill(holder, SIGKILL);
  ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
  EXPECT_EQ(ProfileSession(prog, path.c_str()).hold(), PROFILE_HELD);
}

TEST_F(Profile, SaveRefusesAFileReplacedSinceItWasRead) {
  const std::string replaced = "A A C  46 COM2\n" + std::string(HEADER);
  const struct {
    const char* name;
    bool file_at_start;
    std::function<void()> change;
    bool file_at_end;
  } cases[] = {
      {"rewritten in place", true, [&] { put(replaced); }, true},
      {"replaced by a rename", true,
       [&] {
         std::ofstream(path + ".new") << replaced;
         fs::rename(path + ".new", path);
       },
       true},
      {"created where there was none", false, [&] { put(replaced); }, true},
      {"removed", true, [&] { fs::remove(path); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(path);
    if (c.file_at_start) put(std::string(DEFAULT_LINE1) + HEADER);
    ProfileSession run(prog, path.c_str());
    ASSERT_EQ(run.hold(), PROFILE_HELD);
    c.change();
    EXPECT_EQ(run.save(), PROFILE_CHANGED);
    EXPECT_EQ(fs::exists(path), c.file_at_end);
    if (c.file_at_end) {
      EXPECT_EQ(get(), replaced);
    }
  }
}

TEST(ProfileCorpus, EveryCorpusFileReadsToASaneState) {
  const fs::path corpus = fs::path(LUNAFIN_SOURCE_DIR) / "fuzz" / "profile" / "corpus";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().string());
    Program prog;
    load_profile(prog, entry.path().c_str());
    expect_sane_profile_state(prog);
    ++files;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
