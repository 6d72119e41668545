#include "places/gazetteer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "state/app_state.h"
#include "state/special_places.h"
#include "support/files.h"

namespace {

// The gazetteer's areas, region by region: "County L1-L2 (n), L1-L2 (n); County (n)".
const char* const EXPECTED[][2] = {
    {"Arkansas - Clark",
     "Arkansas A-H (18), I-Y (19); Ashley B-P (21), R-W (18); Baxter A-H (20), J-W (22); Benton A-D (20), E-M (21), "
     "N-W (18); Boone A-H (21), K-Z (22); Bradley B-L (15), M-W (15); Calhoun (18); Carroll A-F (16), G-Y (20); "
     "Chicot A-H (19), I-Y (17); Clark A-G (20), H-W (22)"},
    {"Clay - Cross",
     "Clay B-L (17), M-W (15); Cleburne A-M (16), P-W (14); Cleveland (21); Columbia A-J (21), K-R (17), S-W (16); "
     "Conway A-K (19), L-W (22); Craighead A-D (21), D-L (21), M-W (21); Crawford A-H (23), K-Y (23); Crittenden "
     "A-F (21), G-L (21), M-R (19), S-W (14); Cross B-L (17), M-Y (19)"},
    {"Dallas - Hempstead",
     "Dallas B-J (15), M-W (12); Desha A-M (18), O-Y (14); Drew A-L (17), M-Y (11); Faulkner B-D (13), E-L (15), "
     "M-W (19); Franklin A-M (18), O-W (18); Fulton A-K (16), M-W (19); Garland A-J (16), L-T (21); Grant B-L (13), "
     "M-W (11); Greene B-H (18), L-W (17); Hempstead A-H (17), M-Y (17)"},
    {"Hot Spring - Lee",
     "Hot Spring A-H (18), J-W (19); Howard A-G (15), H-W (14); Independence B-F (20), G-N (17), O-W (18); Izard "
     "B-L (22), L-Z (22); Jackson A-G (20), H-O (15), P-W (13); Jefferson A-H (21), J-P (18), R-W (20); Johnson "
     "B-H (22), J-Y (21); Lafayette (22); Lawrence A-J (17), L-W (18); Lee A-M (22), M-W (23)"},
    {"Lincoln - Mississippi",
     "Lincoln A-G (15), L-Y (13); Little River (23); Logan B-L (22), M-U (19); Lonoke A-L (19), M-W (19); Madison "
     "A-H (22), J-P (9), R-W (16); Marion B-M (16), O-Y (13); Miller A-G (17), H-T (14); Mississippi A-C (20), "
     "C-F (18), G-L (20), M-P (18), R-S (16), T-Y (17)"},
    {"Monroe - Pike",
     "Monroe A-E (15), F-Z (9); Montgomery A-N (19), O-W (15); Nevada A-L (16), M-Y (18); Newton A-F (21), G-N "
     "(13), P-Y (14); Ouachita A-J (20), K-R (14), S-W (13); Perry A-H (13), L-W (16); Phillips B-K (18), L-O (16), "
     "P-W (16); Pike A-L (14), M-S (13)"},
    {"Poinsett - Saline",
     "Poinsett A-H (20), J-R (15), S-Y (19); Polk A-H (14), I-W (13); Pope A-M (20), N-R (14), S-W (14); Prairie "
     "B-H (16), J-U (10); Pulaski A-G (23), H-M (23), N-R (19), S-W (20); Randolph A-L (16), M-W (16); Saint "
     "Francis B-K (22), L-W (23); Saline A-H (13), L-V (14)"},
    {"Scott - Washington",
     "Scott A-H (17), L-Y (16); Searcy B-L (22), M-Z (22); Sebastian A-E (21), F-M (18), N-W (14); Sevier A-M (20), "
     "N-W (14); Sharp (21); Stone A-L (15), M-W (15); Union A-H (20), J-O (16), P-W (17); Van Buren A-F (17), G-W "
     "(15); Washington A-G (21), H-S (22), S-W (21)"},
    {"White - Yell",
     "White A-G (22), H-N (17), P-W (21); Woodruff A-G (17), H-W (21); Yell A-G (19), H-P (18), Q-Y (16)"},
};

struct ExpectedArea {
  std::string name;
  int count;
};

// Expands "Arkansas A-H (18), I-Y (19)" into "Arkansas A-H" 18, "Arkansas I-Y" 19.
std::vector<ExpectedArea> expected_areas(const char* text) {
  std::vector<ExpectedArea> out;
  std::stringstream entries(text);
  std::string entry;
  while (std::getline(entries, entry, ';')) {
    if (entry[0] == ' ') entry.erase(0, 1);
    std::string county;
    std::stringstream parts(entry);
    std::string part;
    while (std::getline(parts, part, ',')) {
      if (part[0] == ' ') part.erase(0, 1);
      size_t open = part.rfind(" (");
      std::string label = part.substr(0, open);
      int count = std::atoi(part.c_str() + open + 2);
      bool range_only = label.size() == 3 && label[1] == '-';
      if (!range_only) {
        // "County L-L" or "County": remember the county for the ranges after it.
        size_t last = label.rfind(' ');
        bool has_range = last != std::string::npos && label.size() - last == 4 && label[last + 2] == '-';
        county = has_range ? label.substr(0, last) : label;
        out.push_back({label, count});
      } else {
        out.push_back({county + " " + label, count});
      }
    }
  }
  return out;
}

TEST(Gazetteer, AreasRegionByRegion) {
  EXPECT_STREQ(gazetteer.state_name, "Arkansas");
  EXPECT_EQ(gazetteer.lat_min, 3300);
  EXPECT_EQ(gazetteer.lat_max, 3700);
  EXPECT_EQ(gazetteer.lon_min, 8900);
  EXPECT_EQ(gazetteer.lon_max, 9500);
  ASSERT_EQ(gazetteer.region_count, 9);
  int areas = 0, places = 0;
  for (int r = 0; r < gazetteer.region_count; ++r) {
    const Region& region = gazetteer.regions[r];
    EXPECT_STREQ(region.name, EXPECTED[r][0]);
    std::vector<ExpectedArea> expected = expected_areas(EXPECTED[r][1]);
    ASSERT_EQ(region.area_count, int(expected.size())) << region.name;
    EXPECT_LE(region.area_count, 22);
    for (int a = 0; a < region.area_count; ++a) {
      const Area& area = region.areas[a];
      EXPECT_EQ(area.name, expected[size_t(a)].name);
      EXPECT_EQ(area.place_count, expected[size_t(a)].count) << area.name;
      EXPECT_EQ(area.time_zone, 6) << area.name;
      places += area.place_count;
    }
    areas += region.area_count;
  }
  EXPECT_EQ(areas, 171);
  EXPECT_EQ(places, 3030);
}

TEST(Gazetteer, NamesAreShortSelectableAndInByteOrderWithinEachArea) {
  for (int r = 0; r < gazetteer.region_count; ++r)
    for (int a = 0; a < gazetteer.regions[r].area_count; ++a) {
      const Area& area = gazetteer.regions[r].areas[a];
      for (int p = 0; p < area.place_count; ++p) {
        const char* name = area.places[p].name;
        size_t len = std::strlen(name);
        EXPECT_GE(len, 1u);
        EXPECT_LE(len, 19u) << name;
        EXPECT_NE(name[0], '#') << name;
        EXPECT_NE(name[0], '-') << name;
        EXPECT_EQ(std::strstr(name, "(historical)"), nullptr) << name;
        if (p > 0) {
          EXPECT_LT(std::strcmp(area.places[p - 1].name, name), 0) << area.name << ": " << name;
        }
        // Every shipped place lies inside the state (Beulah ships at 34 52 N,
        // where it is); DDMM minutes are 0..59.
        EXPECT_LT(area.places[p].latitude % 100, 60) << name;
        EXPECT_LT(area.places[p].longitude % 100, 60) << name;
        EXPECT_FALSE(outside_state_box(area.places[p].latitude, area.places[p].longitude)) << name;
      }
    }
}

// Places lie within their area's letter range, except in areas where the
// county's current names run short of the letters (the selection reports
// these; their names and counts are kept as the table has them).
TEST(Gazetteer, PlacesStayInTheirLetterRange) {
  const char* const short_of_letters[] = {"Crittenden M-R", "Desha A-M", "Faulkner B-D",    "Faulkner E-L",
                                          "Garland A-J",    "Grant M-W", "Mississippi R-S", "Sebastian A-E"};
  for (int r = 0; r < gazetteer.region_count; ++r)
    for (int a = 0; a < gazetteer.regions[r].area_count; ++a) {
      const Area& area = gazetteer.regions[r].areas[a];
      size_t len = std::strlen(area.name);
      if (len < 4 || area.name[len - 2] != '-') continue;  // a whole county
      bool tolerated = false;
      for (const char* name : short_of_letters) tolerated |= std::strcmp(name, area.name) == 0;
      if (tolerated) continue;
      char first = area.name[len - 3], last = area.name[len - 1];
      for (int p = 0; p < area.place_count; ++p) {
        EXPECT_GE(area.places[p].name[0], first) << area.name << ": " << area.places[p].name;
        EXPECT_LE(area.places[p].name[0], last) << area.name << ": " << area.places[p].name;
      }
    }
}

const Area* find_area(const char* name) {
  for (int r = 0; r < gazetteer.region_count; ++r)
    for (int a = 0; a < gazetteer.regions[r].area_count; ++a)
      if (std::strcmp(gazetteer.regions[r].areas[a].name, name) == 0) return &gazetteer.regions[r].areas[a];
  return nullptr;
}

TEST(Gazetteer, TellingRowsAreInTheirAreas) {
  struct Row {
    const char* area;
    const char* name;
    int16_t latitude, longitude;
  };
  const Row rows[] = {
      {"Arkansas A-H", "Almyra", 3424, 9125},          {"Arkansas A-H", "Bayou Meto", 3413, 9131},
      {"Arkansas A-H", "De Witt", 3418, 9120},         {"Pulaski H-M", "Little Rock", 3445, 9217},
      {"Craighead D-L", "Jonesboro", 3551, 9042},      {"Crittenden G-L", "L'Anguille", 3514, 9054},
      {"Prairie B-H", "Beulah", 3452, 9125},           {"Boone K-Z", "Little Arkansaw", 3617, 9314},
      {"Mississippi G-L", "Little River", 3548, 9006}, {"White H-N", "Little Red", 3527, 9144},
  };
  for (const Row& row : rows) {
    const Area* area = find_area(row.area);
    ASSERT_NE(area, nullptr) << row.area;
    bool found = false;
    for (int p = 0; p < area->place_count; ++p)
      if (std::strcmp(area->places[p].name, row.name) == 0) {
        found = true;
        EXPECT_EQ(area->places[p].latitude, row.latitude) << row.name;
        EXPECT_EQ(area->places[p].longitude, row.longitude) << row.name;
      }
    EXPECT_TRUE(found) << row.name << " in " << row.area;
  }
  EXPECT_STREQ(gazetteer.regions[0].areas[0].places[0].name, "Almyra");
  EXPECT_EQ(find_area("Madison J-P")->place_count, 9);
  EXPECT_EQ(find_area("Monroe F-Z")->place_count, 9);
}

// The sound code of the name search, from the name's first letter on.
std::string sound_code(const char* name) {
  auto digit = [](char c) {
    const char* groups[] = {"AEHIOUWY", "BFPV", "CGJKQSXZ", "DT", "L", "MN", "R"};
    c = char(std::toupper(static_cast<unsigned char>(c)));
    for (int d = 1; d < 7; ++d)
      if (c != 0 && std::strchr(groups[d], c)) return d;
    return 0;
  };
  while (*name && !std::isalpha(static_cast<unsigned char>(*name))) ++name;
  std::string code = "?000";
  code[0] = char(std::toupper(static_cast<unsigned char>(*name)));
  int prev = digit(*name), written = 0;
  for (const char* c = name + 1; *c && written < 3; ++c) {
    int d = digit(*c);
    if (d != prev) {
      if (d) code[size_t(++written)] = char('0' + d);
      prev = d;
    }
  }
  return code;
}

TEST(Gazetteer, SearchingLittleRockFindsExactlyItsFourPlaces) {
  ASSERT_EQ(sound_code("Smith"), "S530");
  ASSERT_EQ(sound_code("Hot Springs"), "H321");
  ASSERT_EQ(sound_code("Ashcraft"), "A226");
  const std::string key = sound_code("Little Rock");
  ASSERT_EQ(key, "L346");
  std::vector<std::string> found;
  for (int r = 0; r < gazetteer.region_count; ++r)
    for (int a = 0; a < gazetteer.regions[r].area_count; ++a) {
      const Area& area = gazetteer.regions[r].areas[a];
      for (int p = 0; p < area.place_count; ++p)
        if (sound_code(area.places[p].name) == key)
          found.push_back(std::string(area.places[p].name) + ", " + area.name);
    }
  const std::vector<std::string> expected = {"Little Arkansaw, Boone K-Z", "Little River, Mississippi G-L",
                                             "Little Rock, Pulaski H-M", "Little Red, White H-N"};
  EXPECT_EQ(found, expected);
}

TEST(Gazetteer, StateBoxIncludesItsEdges) {
  struct Case {
    int16_t latitude, longitude;
    bool outside;
  };
  const Case cases[] = {{3300, 8900, false}, {3700, 9500, false}, {3701, 9000, true},  {3500, 8859, true},
                        {3259, 9000, true},  {3500, 9501, true},  {3445, 9217, false}, {4352, 9125, true}};
  for (const Case& c : cases)
    EXPECT_EQ(outside_state_box(c.latitude, c.longitude), c.outside) << c.latitude << " " << c.longitude;
}

TEST(Gazetteer, DeriveCurrentPlaceFromTheTableAndFromTheUsersPlaces) {
  Program prog;
  derive_current_place(prog);
  EXPECT_STREQ(prog.app.area_name, "Arkansas A-H");
  EXPECT_STREQ(prog.app.place_name, "Almyra");
  EXPECT_EQ(prog.app.latitude, 3424);
  EXPECT_EQ(prog.app.longitude, 9125);
  EXPECT_EQ(prog.app.time_zone, 6);

  const Area* pulaski = find_area("Pulaski H-M");
  prog.app.region = 6;
  for (prog.app.area = 0; &gazetteer.regions[6].areas[prog.app.area] != pulaski; ++prog.app.area) {
  }
  for (prog.app.place = 0; std::strcmp(pulaski->places[prog.app.place].name, "Little Rock") != 0; ++prog.app.place) {
  }
  derive_current_place(prog);
  EXPECT_EQ(prog.app.place_name, pulaski->places[prog.app.place].name);  // the table's own text, not a copy
  EXPECT_EQ(prog.app.latitude, 3445);
  EXPECT_EQ(prog.app.longitude, 9217);

  std::strcpy(prog.special.places[1].name, "Lake Hole");
  prog.special.places[1].latitude = 3405;
  prog.special.places[1].longitude = 9230;
  prog.special.places[1].time_zone = 7;
  prog.special.count = 2;
  prog.app.region = 0;
  prog.app.area = gazetteer.regions[0].area_count;
  prog.app.place = 1;
  derive_current_place(prog);
  EXPECT_STREQ(prog.app.area_name, "'Special' Places");
  EXPECT_EQ(prog.app.place_name, prog.special.places[1].name);
  EXPECT_EQ(prog.app.latitude, 3405);
  EXPECT_EQ(prog.app.longitude, 9230);
  EXPECT_EQ(prog.app.time_zone, 7);
}

TEST(Gazetteer, SelectionFromTheSourceReproducesTheCommittedTable) {
  const std::string out = testing::TempDir() + "gazetteer_rerun.tsv";
  const std::string cmd =
      std::string("'") + SELECT_PLACES_TOOL + "' '" + LUNAFIN_SOURCE_DIR + "/data/arkansas-places.tsv' '" + out + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const std::string committed = read_file(std::string(LUNAFIN_SOURCE_DIR) + "/data/gazetteer.tsv");
  ASSERT_FALSE(committed.empty());
  EXPECT_TRUE(read_file(out) == committed) << "data/gazetteer.tsv differs from a fresh selection";
  std::remove(out.c_str());
}

}  // namespace
