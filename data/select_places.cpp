// Selects the shipped gazetteer table from the GNIS populated places of
// Arkansas (arkansas-places.tsv) and checks it.
//
//   select_places <arkansas-places.tsv> <gazetteer.tsv> [--report]
//
// The structure (regions, areas, their names and place counts) is fixed
// below. Each county's chosen places, sorted by name in byte order, are cut
// into its areas in order and in the counts of the table below. Among all
// choices the tool takes the best by these rules, most important first:
//   1. as few "(historical)" places as possible (they fill a county only
//      when its current places run short; the suffix is dropped);
//   2. as few places as possible outside their area's letter range;
//   3. as few areas as possible whose first or last place does not begin
//      with the letter that names the area's range;
//   4. the shortest names.
// Names longer than 19 characters are never chosen. The pinned rows below are
// always chosen, in the area and with the coordinates given with them, and no
// other name shares the sound code of "Little Rock", so that a search for it
// lists exactly its four pinned places. Pure function of the input: the same
// source gives the same table byte for byte.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Region name, then its areas: "County L1-L2 (n), L1-L2 (n); County (n); ...".
const char* const STRUCTURE[][2] = {
    {"Arkansas - Clark",
     "Arkansas A-H (18), I-Y (19); Ashley B-P (21), R-W (18); Baxter A-H (20), J-W (22); "
     "Benton A-D (20), E-M (21), N-W (18); Boone A-H (21), K-Z (22); Bradley B-L (15), M-W (15); "
     "Calhoun (18); Carroll A-F (16), G-Y (20); Chicot A-H (19), I-Y (17); Clark A-G (20), H-W (22)"},
    {"Clay - Cross",
     "Clay B-L (17), M-W (15); Cleburne A-M (16), P-W (14); Cleveland (21); "
     "Columbia A-J (21), K-R (17), S-W (16); Conway A-K (19), L-W (22); "
     "Craighead A-D (21), D-L (21), M-W (21); Crawford A-H (23), K-Y (23); "
     "Crittenden A-F (21), G-L (21), M-R (19), S-W (14); Cross B-L (17), M-Y (19)"},
    {"Dallas - Hempstead",
     "Dallas B-J (15), M-W (12); Desha A-M (18), O-Y (14); Drew A-L (17), M-Y (11); "
     "Faulkner B-D (13), E-L (15), M-W (19); Franklin A-M (18), O-W (18); Fulton A-K (16), M-W (19); "
     "Garland A-J (16), L-T (21); Grant B-L (13), M-W (11); Greene B-H (18), L-W (17); "
     "Hempstead A-H (17), M-Y (17)"},
    {"Hot Spring - Lee",
     "Hot Spring A-H (18), J-W (19); Howard A-G (15), H-W (14); Independence B-F (20), G-N (17), O-W (18); "
     "Izard B-L (22), L-Z (22); Jackson A-G (20), H-O (15), P-W (13); Jefferson A-H (21), J-P (18), R-W (20); "
     "Johnson B-H (22), J-Y (21); Lafayette (22); Lawrence A-J (17), L-W (18); Lee A-M (22), M-W (23)"},
    {"Lincoln - Mississippi",
     "Lincoln A-G (15), L-Y (13); Little River (23); Logan B-L (22), M-U (19); Lonoke A-L (19), M-W (19); "
     "Madison A-H (22), J-P (9), R-W (16); Marion B-M (16), O-Y (13); Miller A-G (17), H-T (14); "
     "Mississippi A-C (20), C-F (18), G-L (20), M-P (18), R-S (16), T-Y (17)"},
    {"Monroe - Pike",
     "Monroe A-E (15), F-Z (9); Montgomery A-N (19), O-W (15); Nevada A-L (16), M-Y (18); "
     "Newton A-F (21), G-N (13), P-Y (14); Ouachita A-J (20), K-R (14), S-W (13); Perry A-H (13), L-W (16); "
     "Phillips B-K (18), L-O (16), P-W (16); Pike A-L (14), M-S (13)"},
    {"Poinsett - Saline",
     "Poinsett A-H (20), J-R (15), S-Y (19); Polk A-H (14), I-W (13); Pope A-M (20), N-R (14), S-W (14); "
     "Prairie B-H (16), J-U (10); Pulaski A-G (23), H-M (23), N-R (19), S-W (20); "
     "Randolph A-L (16), M-W (16); Saint Francis B-K (22), L-W (23); Saline A-H (13), L-V (14)"},
    {"Scott - Washington",
     "Scott A-H (17), L-Y (16); Searcy B-L (22), M-Z (22); Sebastian A-E (21), F-M (18), N-W (14); "
     "Sevier A-M (20), N-W (14); Sharp (21); Stone A-L (15), M-W (15); Union A-H (20), J-O (16), P-W (17); "
     "Van Buren A-F (17), G-W (15); Washington A-G (21), H-S (22), S-W (21)"},
    {"White - Yell",
     "White A-G (22), H-N (17), P-W (21); Woodruff A-G (17), H-W (21); Yell A-G (19), H-P (18), Q-Y (16)"},
};

const char* const STATE_LINE = "state\tArkansas\t3300\t3700\t8900\t9500";
const int TIME_ZONE = 6;
const size_t MAX_NAME = 19;

// County names of the areas that the source spells differently.
const char* const COUNTY_ALIASES[][2] = {{"Saint Francis", "St. Francis"}};

struct Pin {
  const char* name;
  const char* source_county;  // as the source spells it
  const char* area;
  int latitude, longitude;
  bool first;  // must be the first place of its area
};
// Kept in the area and at the coordinates given here. L'Anguille lies in
// Cross County by the source but belongs to Crittenden G-L. Beulah ships at
// the source's 3452 N: 4352 N would put it in the northern plains.
const Pin PINS[] = {
    {"Almyra", "Arkansas", "Arkansas A-H", 3424, 9125, true},
    {"Bayou Meto", "Arkansas", "Arkansas A-H", 3413, 9131, false},
    {"De Witt", "Arkansas", "Arkansas A-H", 3418, 9120, false},
    {"Little Rock", "Pulaski", "Pulaski H-M", 3445, 9217, false},
    {"Jonesboro", "Craighead", "Craighead D-L", 3551, 9042, false},
    {"L'Anguille", "Cross", "Crittenden G-L", 3514, 9054, false},
    {"Beulah", "Prairie", "Prairie B-H", 3452, 9125, false},
    {"Little Arkansaw", "Boone", "Boone K-Z", 3617, 9314, false},
    {"Little River", "Mississippi", "Mississippi G-L", 3548, 9006, false},
    {"Little Red", "White", "White H-N", 3527, 9144, false},
};
const char* const GUARDED_CODE = "L346";  // the sound code of "Little Rock"

const char* const HISTORICAL = " (historical)";

struct AreaSpec {
  std::string region, name, county;
  char first = 0, last = 0;  // 0: no letter range
  int count = 0;
};

struct Source {
  std::string name, county;
  int latitude = 0, longitude = 0;
};

struct Candidate {
  std::string name;
  int latitude = 0, longitude = 0;
  bool historical = false;
  int pinned_area = -1;  // index into the county's areas, or -1
};

[[noreturn]] void fail(const std::string& message) {
  std::cerr << "select_places: " << message << "\n";
  std::exit(1);
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::vector<AreaSpec> parse_structure() {
  std::vector<AreaSpec> areas;
  for (const auto& region : STRUCTURE) {
    std::stringstream counties(region[1]);
    std::string entry;
    while (std::getline(counties, entry, ';')) {
      entry = trim(entry);
      // The county name runs up to the first " X-Y (" or " (".
      size_t p = entry.find(" (");
      size_t r = std::string::npos;
      for (size_t i = 0; i + 5 < entry.size(); ++i)
        if (entry[i] == ' ' && std::isupper((unsigned char)entry[i + 1]) && entry[i + 2] == '-' &&
            std::isupper((unsigned char)entry[i + 3]) && entry[i + 4] == ' ') {
          r = i;
          break;
        }
      if (r == std::string::npos) {
        if (p == std::string::npos) fail("bad structure entry: " + entry);
        AreaSpec a{region[0], entry.substr(0, p), entry.substr(0, p), 0, 0, std::atoi(entry.c_str() + p + 2)};
        areas.push_back(a);
        continue;
      }
      std::string county = entry.substr(0, r);
      std::stringstream ranges(entry.substr(r + 1));
      std::string range;
      while (std::getline(ranges, range, ',')) {
        range = trim(range);
        if (range.size() < 7 || range[1] != '-' || range[3] != ' ' || range[4] != '(') fail("bad range: " + range);
        AreaSpec a{region[0], county + " " + range.substr(0, 3), county, range[0],
                   range[2],  std::atoi(range.c_str() + 5)};
        areas.push_back(a);
      }
    }
  }
  return areas;
}

int soundex_digit(unsigned char c) {
  switch (std::toupper(c)) {
    case 'B':
    case 'F':
    case 'P':
    case 'V': return 1;
    case 'C':
    case 'G':
    case 'J':
    case 'K':
    case 'Q':
    case 'S':
    case 'X':
    case 'Z': return 2;
    case 'D':
    case 'T': return 3;
    case 'L': return 4;
    case 'M':
    case 'N': return 5;
    case 'R': return 6;
    default: return 0;
  }
}

// The four-character sound code of a name from its first letter on.
std::string sound_code(const std::string& name) {
  size_t i = 0;
  while (i < name.size() && !std::isalpha((unsigned char)name[i])) ++i;
  if (i == name.size()) return "";
  std::string code = "?000";
  code[0] = char(std::toupper((unsigned char)name[i]));
  int prev = soundex_digit((unsigned char)name[i]);
  int written = 0;
  for (size_t j = i + 1; j < name.size() && written < 3; ++j) {
    int d = soundex_digit((unsigned char)name[j]);
    if (d != prev) {
      if (d != 0) code[size_t(1 + written++)] = char('0' + d);
      prev = d;
    }
  }
  return code;
}

std::vector<Source> read_source(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(std::string("cannot read ") + path);
  std::vector<Source> rows;
  std::string line;
  std::getline(in, line);
  if (line.rfind("name\tcounty\tlat_dms\tlon_dms", 0) != 0) fail("unexpected header in source");
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string field;
    while (std::getline(ss, field, '\t')) f.push_back(field);
    if (f.size() < 4) fail("short source row: " + line);
    rows.push_back(Source{f[0], f[1], std::atoi(f[2].c_str()), std::atoi(f[3].c_str())});
  }
  return rows;
}

// Cost weights of the ordering rules in the header comment.
constexpr int64_t COST_HISTORICAL = 1'000'000'000'000;
constexpr int64_t COST_OUT_OF_RANGE = 100'000'000;
constexpr int64_t COST_END_LETTER = 100'000;
constexpr int64_t INFEASIBLE = INT64_MAX / 4;

struct CountyResult {
  std::vector<std::vector<Candidate>> areas;
  int historical = 0;
};

CountyResult select_county(const std::string& county, const std::vector<const AreaSpec*>& areas,
                           std::vector<Candidate> pool) {
  std::sort(pool.begin(), pool.end(), [](const Candidate& a, const Candidate& b) { return a.name < b.name; });
  int n = 0;
  std::vector<int> chunk, start, end;
  for (size_t i = 0; i < areas.size(); ++i) {
    start.push_back(n);
    for (int k = 0; k < areas[i]->count; ++k) chunk.push_back(int(i));
    n += areas[i]->count;
    end.push_back(n - 1);
  }
  const size_t m = pool.size();
  if (m < size_t(n)) fail("county " + county + " has too few places");

  auto item_cost = [&](const Candidate& c, int k) -> int64_t {
    int i = chunk[size_t(k)];
    if (c.pinned_area >= 0 && c.pinned_area != i) return INFEASIBLE;
    const AreaSpec& a = *areas[size_t(i)];
    int64_t cost = int64_t(c.name.size());
    if (c.historical) cost += COST_HISTORICAL;
    char initial = c.name[0];
    if (a.first) {
      if (initial < a.first || initial > a.last) cost += COST_OUT_OF_RANGE;
      if (k == start[size_t(i)] && initial != a.first) cost += COST_END_LETTER;
      if (k == end[size_t(i)] && initial != a.last) cost += COST_END_LETTER;
    }
    return cost;
  };

  // best[j][k]: least cost of choosing k of the first j candidates.
  const size_t w = size_t(n) + 1;
  std::vector<int64_t> best((m + 1) * w, INFEASIBLE);
  std::vector<char> took((m + 1) * w, 0);
  best[0] = 0;
  for (size_t j = 0; j < m; ++j) {
    const Candidate& c = pool[j];
    for (int k = 0; k <= n; ++k) {
      int64_t here = best[j * w + size_t(k)];
      if (here >= INFEASIBLE) continue;
      if (c.pinned_area < 0 && here < best[(j + 1) * w + size_t(k)]) {
        best[(j + 1) * w + size_t(k)] = here;
        took[(j + 1) * w + size_t(k)] = 0;
      }
      if (k < n) {
        int64_t ic = item_cost(c, k);
        if (ic >= INFEASIBLE) continue;
        if (here + ic < best[(j + 1) * w + size_t(k) + 1]) {
          best[(j + 1) * w + size_t(k) + 1] = here + ic;
          took[(j + 1) * w + size_t(k) + 1] = 1;
        }
      }
    }
  }
  if (best[m * w + size_t(n)] >= INFEASIBLE) fail("no valid choice for county " + county);

  std::vector<Candidate> chosen;
  for (size_t j = m, k = size_t(n); j > 0; --j)
    if (took[j * w + k]) {
      chosen.push_back(pool[j - 1]);
      --k;
    }
  std::reverse(chosen.begin(), chosen.end());

  CountyResult result;
  result.areas.resize(areas.size());
  for (size_t k = 0; k < chosen.size(); ++k) {
    result.areas[size_t(chunk[k])].push_back(chosen[k]);
    if (chosen[k].historical) ++result.historical;
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: select_places <arkansas-places.tsv> <gazetteer.tsv> [--report]\n";
    return 2;
  }
  const bool report = argc > 3 && std::strcmp(argv[3], "--report") == 0;
  const std::vector<AreaSpec> areas = parse_structure();
  const std::vector<Source> rows = read_source(argv[1]);

  // Areas grouped by county, in table order.
  std::vector<std::string> counties;
  std::map<std::string, std::vector<const AreaSpec*>> county_areas;
  for (const AreaSpec& a : areas) {
    if (county_areas[a.county].empty()) counties.push_back(a.county);
    county_areas[a.county].push_back(&a);
  }

  // Candidate pools per (area) county; pinned rows go to their own area.
  std::map<std::string, std::vector<Candidate>> pools;
  std::vector<bool> pin_found(std::size(PINS), false);
  for (const Source& row : rows) {
    Candidate c;
    c.name = row.name;
    c.latitude = row.latitude;
    c.longitude = row.longitude;
    size_t h = c.name.rfind(HISTORICAL);
    if (h != std::string::npos && h + std::strlen(HISTORICAL) == c.name.size()) {
      c.historical = true;
      c.name.erase(h);
    }
    std::string county;
    for (const auto& alias : COUNTY_ALIASES)
      if (row.county == alias[1]) county = alias[0];
    if (county.empty()) county = row.county;
    bool pinned = false;
    for (size_t p = 0; p < std::size(PINS); ++p) {
      const Pin& pin = PINS[p];
      if (c.historical || c.name != pin.name || row.county != pin.source_county) continue;
      if (pin_found[p]) fail(std::string("pinned place found twice: ") + pin.name);
      if (row.latitude != pin.latitude || row.longitude != pin.longitude)
        fail(std::string("pinned place has other coordinates in the source: ") + pin.name);
      pin_found[p] = true;
      pinned = true;
      county.clear();
      for (const AreaSpec& a : areas)
        if (a.name == pin.area) county = a.county;
      const auto& list = county_areas[county];
      for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->name == pin.area) c.pinned_area = int(i);
    }
    if (!pinned) {
      if (c.name.size() > MAX_NAME || c.name.empty() || c.name[0] == '#' || c.name[0] == '-') continue;
      if (sound_code(c.name) == GUARDED_CODE) continue;
    }
    if (!county_areas.count(county)) fail("source county without areas: " + row.county);
    pools[county].push_back(c);
  }
  for (size_t p = 0; p < std::size(PINS); ++p)
    if (!pin_found[p]) fail(std::string("pinned place missing from the source: ") + PINS[p].name);

  // One place per name and county: a current place before a historical one,
  // then the first in source order. Places before a pinned first place go.
  for (auto& [county, pool] : pools) {
    std::vector<Candidate> kept;
    for (const Candidate& c : pool) {
      auto same = std::find_if(kept.begin(), kept.end(), [&](const Candidate& k) { return k.name == c.name; });
      if (same == kept.end())
        kept.push_back(c);
      else if (same->historical && !c.historical && same->pinned_area < 0)
        *same = c;
      else if (c.pinned_area >= 0)
        *same = c;
    }
    for (const Pin& pin : PINS) {
      if (!pin.first) continue;
      std::string pin_county;
      for (const AreaSpec& a : areas)
        if (a.name == pin.area) pin_county = a.county;
      if (pin_county != county) continue;
      kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const Candidate& k) { return k.name < pin.name; }),
                 kept.end());
    }
    pool = kept;
  }

  std::ofstream out(argv[2], std::ios::binary);
  if (!out) fail(std::string("cannot write ") + argv[2]);
  out << STATE_LINE << "\n";
  out << "region\tarea\ttime_zone\tname\tlatitude\tlongitude\n";
  int total = 0, historical = 0;
  for (const std::string& county : counties) {
    const auto& list = county_areas[county];
    CountyResult r = select_county(county, list, pools[county]);
    historical += r.historical;
    for (size_t i = 0; i < list.size(); ++i) {
      const AreaSpec& a = *list[i];
      // Check what the table promises before writing it.
      if (int(r.areas[i].size()) != a.count) fail("wrong place count in " + a.name);
      for (size_t k = 0; k < r.areas[i].size(); ++k) {
        const std::string& name = r.areas[i][k].name;
        if (name.size() > MAX_NAME || (k > 0 && !(r.areas[i][k - 1].name < name)))
          fail("name too long or out of order in " + a.name + ": " + name);
      }
      int outside = 0;
      for (const Candidate& c : r.areas[i]) {
        out << a.region << '\t' << a.name << '\t' << TIME_ZONE << '\t' << c.name << '\t' << c.latitude << '\t'
            << c.longitude << '\n';
        if (a.first && (c.name[0] < a.first || c.name[0] > a.last)) ++outside;
        ++total;
      }
      if (report && a.first) {
        char f = r.areas[i].front().name[0], l = r.areas[i].back().name[0];
        if (outside || f != a.first || l != a.last)
          std::cerr << a.name << ": places run " << f << "-" << l << ", " << outside << " outside the range\n";
      }
    }
    if (report && r.historical) std::cerr << county << ": " << r.historical << " historical places\n";
  }
  if (total != 3030 || areas.size() != 171) fail("the table does not have 171 areas and 3030 places");
  if (report) std::cerr << total << " places, " << historical << " historical\n";
  if (!out.flush()) fail(std::string("cannot write ") + argv[2]);
  return 0;
}
