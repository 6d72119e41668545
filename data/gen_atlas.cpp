// Packs every known place into one binary table that the program embeds
// (src/atlas): the US places (us-places.tsv, us-zones.tsv), the world's
// cities (world-cities.tsv), and links to the Arkansas gazetteer
// (gazetteer.tsv), so that a place found by name is read in place, without
// decoding, straight from the program's read-only data.
//
//   gen_atlas <us-places.tsv> <us-zones.tsv> <world-cities.tsv> <gazetteer.tsv> <out.bin> [--report]
//
// --report lists the cities linked by the suffix rule below.
//
// Layout (little-endian; src/atlas/atlas_format.h): a header of section
// offsets and counts; the records sorted by folded name; an index of the
// world records whose folded ASCII name differs from their folded name,
// sorted by that; divisions (US states, then countries); counties and
// regions; zones; side records (population, ASCII name, gazetteer link);
// the gazetteer places' US places and their order by folded name; and a
// pool of NUL-terminated strings.
//
// Links made here, each by folded name:
// - A world city of the US (or of a US territory filed as its own country)
//   is the same place as the nearest US place of its name in its state
//   within 30 km: the US place takes the city's population and the city is
//   hidden, so a lookup lists the place once. A city without such a place
//   is the nearest US place of its state within 5 km named as the city
//   without a last word "City", "Village" or "Township" ("New York" for "New
//   York City"); the city's name then finds that place too.
// - Each gazetteer place is the Arkansas US place of its name whose
//   coordinates, rounded to minutes, lie within a minute of the gazetteer's
//   (the nearest such). A few gazetteer places carry other coordinates than
//   GNIS gives and stay unlinked: both are then listed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "atlas/atlas_format.h"
#include "atlas/fold.h"

namespace {

[[noreturn]] void fail(const std::string& message) {
  std::cerr << "gen_atlas: " << message << "\n";
  std::exit(1);
}

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> f;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    f.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return f;
}

std::vector<std::vector<std::string>> read_rows(const char* path, size_t fields, bool header = true) {
  std::ifstream in(path);
  if (!in) fail(std::string("cannot read ") + path);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  if (header) std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> f = split(line);
    if (f.size() != fields) fail(std::string(path) + ": not " + std::to_string(fields) + " fields: " + line);
    rows.push_back(std::move(f));
  }
  return rows;
}

double number(const std::string& s, double lo, double hi) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end != '\0' || !(v >= lo && v <= hi)) fail("bad number: " + s);
  return v;
}

int32_t e7(double degrees) { return int32_t(std::llround(degrees * 1e7)); }

// US states and territories by postal code.
const std::map<std::string, std::string> us_states = {
    {"AK", "Alaska"},
    {"AL", "Alabama"},
    {"AR", "Arkansas"},
    {"AS", "American Samoa"},
    {"AZ", "Arizona"},
    {"CA", "California"},
    {"CO", "Colorado"},
    {"CT", "Connecticut"},
    {"DC", "District of Columbia"},
    {"DE", "Delaware"},
    {"FL", "Florida"},
    {"FM", "Federated States of Micronesia"},
    {"GA", "Georgia"},
    {"GU", "Guam"},
    {"HI", "Hawaii"},
    {"IA", "Iowa"},
    {"ID", "Idaho"},
    {"IL", "Illinois"},
    {"IN", "Indiana"},
    {"KS", "Kansas"},
    {"KY", "Kentucky"},
    {"LA", "Louisiana"},
    {"MA", "Massachusetts"},
    {"MD", "Maryland"},
    {"ME", "Maine"},
    {"MH", "Marshall Islands"},
    {"MI", "Michigan"},
    {"MN", "Minnesota"},
    {"MO", "Missouri"},
    {"MP", "Northern Mariana Islands"},
    {"MS", "Mississippi"},
    {"MT", "Montana"},
    {"NC", "North Carolina"},
    {"ND", "North Dakota"},
    {"NE", "Nebraska"},
    {"NH", "New Hampshire"},
    {"NJ", "New Jersey"},
    {"NM", "New Mexico"},
    {"NV", "Nevada"},
    {"NY", "New York"},
    {"OH", "Ohio"},
    {"OK", "Oklahoma"},
    {"OR", "Oregon"},
    {"PA", "Pennsylvania"},
    {"PR", "Puerto Rico"},
    {"PW", "Palau"},
    {"RI", "Rhode Island"},
    {"SC", "South Carolina"},
    {"SD", "South Dakota"},
    {"TN", "Tennessee"},
    {"TX", "Texas"},
    {"UM", "United States Minor Outlying Islands"},
    {"UT", "Utah"},
    {"VA", "Virginia"},
    {"VI", "Virgin Islands"},
    {"VT", "Vermont"},
    {"WA", "Washington"},
    {"WI", "Wisconsin"},
    {"WV", "West Virginia"},
    {"WY", "Wyoming"},
};

struct Strings {
  std::string pool = std::string(1, '\0');  // offset 0 is ""
  std::unordered_map<std::string, uint32_t> at;
  uint32_t add(const std::string& s) {
    if (s.empty()) return 0;
    if (s.find('\0') != std::string::npos) fail("NUL in a string");
    auto it = at.find(s);
    if (it != at.end()) return it->second;
    uint32_t off = uint32_t(pool.size());
    pool += s;
    pool += '\0';
    at.emplace(s, off);
    return off;
  }
};

struct Row {
  std::string name, key;
  uint16_t division = 0;
  std::string county;
  double lat = 0, lon = 0;
  std::string zone;
  bool world = false;
  std::string ascii;
  uint32_t population = 0;
  int32_t gazetteer = -1;
  bool hidden = false;
  std::string alias;  // a US place: the name of the GeoNames city it is, when that differs
  size_t order = 0;   // row of its source file
};

double km(double lat1, double lon1, double lat2, double lon2) {
  const double r = M_PI / 180;
  double dlat = (lat2 - lat1) * r, dlon = (lon2 - lon1) * r;
  double h = std::sin(dlat / 2) * std::sin(dlat / 2) +
             std::cos(lat1 * r) * std::cos(lat2 * r) * std::sin(dlon / 2) * std::sin(dlon / 2);
  return 2 * 6371.0 * std::asin(std::min(1.0, std::sqrt(h)));
}

int minutes(double degrees) {  // DDMM of |degrees|, rounded to the minute
  double a = std::fabs(degrees);
  int total = int(std::lround(a * 60));
  return (total / 60) * 100 + total % 60;
}

template <class T>
void put(std::string& out, const T& v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

}  // namespace

int main(int argc, char** argv) {
  bool report = argc == 7 && std::string(argv[6]) == "--report";
  if (argc == 7 && !report) fail("unknown option " + std::string(argv[6]));
  if (argc != 6 && !report) fail("usage: gen_atlas us-places.tsv us-zones.tsv world-cities.tsv gazetteer.tsv out.bin");
  auto us = read_rows(argv[1], 6);
  auto us_zones = read_rows(argv[2], 3);
  auto world = read_rows(argv[3], 10);

  std::vector<std::string> division_codes, division_names;
  std::map<std::string, uint16_t> us_division, world_division;
  for (const auto& [code, name] : us_states) {
    us_division[code] = uint16_t(division_codes.size());
    division_codes.push_back(code);
    division_names.push_back(name);
  }
  const uint16_t us_division_count = uint16_t(division_codes.size());

  std::vector<Row> rows;
  rows.reserve(us.size() + world.size());
  for (size_t i = 0; i < us.size(); ++i) {
    const auto& f = us[i];
    auto d = us_division.find(f[1]);
    if (d == us_division.end()) fail("unknown US state code " + f[1]);
    size_t zone = size_t(number(f[5], 0, double(us_zones.size() - 1)));
    if (us_zones[zone][0] != f[5]) fail("us-zones.tsv is not indexed by row");
    Row r;
    r.name = f[0];
    r.division = d->second;
    r.county = f[2];
    r.lat = number(f[3], -90, 90);
    r.lon = number(f[4], -180, 180);
    r.zone = us_zones[zone][1];
    r.order = i;
    rows.push_back(std::move(r));
  }
  const size_t us_count = rows.size();
  for (size_t i = 0; i < world.size(); ++i) {
    const auto& f = world[i];
    auto d = world_division.find(f[3]);
    if (d == world_division.end()) {
      d = world_division.emplace(f[3], uint16_t(division_codes.size())).first;
      division_codes.push_back(f[3]);
      division_names.push_back(f[4]);
    } else if (division_names[d->second] != f[4]) {
      fail("two names for country " + f[3]);
    }
    Row r;
    r.world = true;
    r.name = f[1];
    r.ascii = f[2];
    r.division = d->second;
    r.county = f[5];
    r.lat = number(f[6], -90, 90);
    r.lon = number(f[7], -180, 180);
    r.population = uint32_t(number(f[8], 0, 4e9));
    r.zone = f[9];
    r.order = i;
    rows.push_back(std::move(r));
  }
  if (division_codes.size() > 0xFFFF) fail("too many divisions");
  for (Row& r : rows) r.key = fold_name(r.name);

  // US places by state and key, for the links.
  std::map<std::pair<uint16_t, std::string>, std::vector<size_t>> us_by_name;
  for (size_t i = 0; i < us_count; ++i) us_by_name[{rows[i].division, rows[i].key}].push_back(i);

  // World cities of the US and its territories are their US places.
  size_t twins = 0, prefix_twins = 0;
  for (size_t i = us_count; i < rows.size(); ++i) {
    Row& w = rows[i];
    const std::string& cc = division_codes[w.division];
    uint16_t state;
    if (cc == "US") {
      auto s = std::find(division_names.begin(), division_names.begin() + us_division_count, w.county);
      if (s == division_names.begin() + us_division_count) continue;
      state = uint16_t(s - division_names.begin());
    } else {
      auto s = us_division.find(cc);
      if (s == us_division.end()) continue;
      state = s->second;
    }
    std::string keys[2] = {w.key, fold_name(w.ascii)};
    size_t best = SIZE_MAX;
    double best_km = 30;
    for (const std::string& k : keys) {
      auto it = us_by_name.find({state, k});
      if (it == us_by_name.end()) continue;
      for (size_t u : it->second) {
        double d = km(w.lat, w.lon, rows[u].lat, rows[u].lon);
        if (d < best_km && rows[u].population < w.population) best_km = d, best = u;
      }
    }
    // Else the nearest US place of the state within 5 km whose name is the
    // city's without a last word "City", "Village" or "Township" ("New York"
    // for "New York City", "Yigo" for "Yigo Village"); the city's name finds it.
    bool by_prefix = false;
    if (best == SIZE_MAX) {
      best_km = 5;
      for (const std::string& k : keys)
        for (const char* suffix : {" city", " village", " township"}) {
          size_t cut = k.size() - std::strlen(suffix);
          if (k.size() <= std::strlen(suffix) || k.compare(cut, std::string::npos, suffix) != 0) continue;
          auto it = us_by_name.find({state, k.substr(0, cut)});
          if (it == us_by_name.end()) continue;
          for (size_t u : it->second) {
            double d = km(w.lat, w.lon, rows[u].lat, rows[u].lon);
            if (d < best_km && rows[u].population < w.population) best_km = d, best = u, by_prefix = true;
          }
        }
    }
    if (best == SIZE_MAX) continue;
    rows[best].population = w.population;
    if (by_prefix) {
      rows[best].alias = w.name;
      ++prefix_twins;
      if (report)
        std::fprintf(stderr, "  %s (%s) is %s, %s\n", w.name.c_str(), w.county.c_str(), rows[best].name.c_str(),
                     rows[best].county.c_str());
    }
    w.hidden = true;
    ++twins;
  }

  // Gazetteer places: rows after the state line and the header, in table order.
  auto gaz = read_rows(argv[4], 6, false);
  if (gaz.size() < 2 || gaz[0][0] != "state") fail("gazetteer.tsv: no state line");
  const uint16_t arkansas = us_division.at("AR");
  size_t unlinked = 0;
  for (size_t g = 2; g < gaz.size(); ++g) {
    const auto& f = gaz[g];
    int lat = int(number(f[4], 0, 9000)), lon = int(number(f[5], 0, 18000));
    auto it = us_by_name.find({arkansas, fold_name(f[3])});
    size_t best = SIZE_MAX;
    int best_gap = 3;
    if (it != us_by_name.end())
      for (size_t u : it->second) {
        if (rows[u].name != f[3] || rows[u].gazetteer >= 0) continue;
        int gap = std::abs(minutes(rows[u].lat) - lat) + std::abs(minutes(rows[u].lon) - lon);
        if (std::abs(minutes(rows[u].lat) - lat) <= 1 && std::abs(minutes(rows[u].lon) - lon) <= 1 && gap < best_gap)
          best_gap = gap, best = u;
      }
    if (best == SIZE_MAX) {
      ++unlinked;
      continue;
    }
    rows[best].gazetteer = int32_t(g - 2);
  }

  // Order: folded name, then Arkansas gazetteer places, US places, world
  // cities, then the source order.
  std::vector<size_t> order(rows.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto rank = [&](const Row& r) { return r.gazetteer >= 0 ? 0 : r.world ? 2 : 1; };
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const Row &x = rows[a], &y = rows[b];
    if (x.key != y.key) return x.key < y.key;
    if (rank(x) != rank(y)) return rank(x) < rank(y);
    return x.order < y.order;
  });

  Strings strings;
  std::vector<std::string> zone_names;
  std::map<std::string, uint16_t> zone_index;
  std::vector<uint32_t> county_offsets;
  std::map<uint32_t, uint16_t> county_index;
  auto zone_of = [&](const std::string& z) {
    auto it = zone_index.find(z);
    if (it != zone_index.end()) return it->second;
    uint16_t k = uint16_t(zone_names.size());
    zone_names.push_back(z);
    zone_index[z] = k;
    return k;
  };
  auto county_of = [&](const std::string& c) {
    uint32_t off = strings.add(c);
    auto it = county_index.find(off);
    if (it != county_index.end()) return it->second;
    uint16_t k = uint16_t(county_offsets.size());
    if (county_offsets.size() == 0xFFFF) fail("too many counties");
    county_offsets.push_back(off);
    county_index[off] = k;
    return k;
  };

  std::string records, sides;
  std::vector<std::pair<std::string, uint32_t>> ascii_keys;
  uint32_t side_count = 0;
  for (size_t n = 0; n < order.size(); ++n) {
    const Row& r = rows[order[n]];
    AtlasRecord rec{};
    rec.name = strings.add(r.name);
    rec.latitude_e7 = e7(r.lat);
    rec.longitude_e7 = e7(r.lon);
    rec.division = r.division;
    rec.county = county_of(r.county);
    rec.zone = zone_of(r.zone);
    rec.side = kAtlasNoSide;
    bool has_ascii = r.world && r.ascii != r.name;
    const std::string& other = r.world ? r.ascii : r.alias;
    bool has_other = has_ascii || (!r.world && !r.alias.empty());
    if (r.world || r.population || r.gazetteer >= 0) {
      if (side_count == kAtlasNoSide) fail("too many side records");
      AtlasSide side{};
      side.population = r.population;
      side.other_name = has_other ? strings.add(other) : 0;
      side.gazetteer = r.gazetteer;
      side.flags = r.hidden ? kAtlasHidden : 0;
      put(sides, side);
      rec.side = uint16_t(side_count++);
    }
    put(records, rec);
    if (has_other && fold_name(other) != r.key) ascii_keys.emplace_back(fold_name(other), uint32_t(n));
  }
  std::stable_sort(ascii_keys.begin(), ascii_keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<uint32_t> gazetteer_links(gaz.size() - 2, UINT32_MAX);
  for (size_t n = 0; n < order.size(); ++n)
    if (rows[order[n]].gazetteer >= 0) gazetteer_links[size_t(rows[order[n]].gazetteer)] = uint32_t(n);
  std::string links;
  for (uint32_t n : gazetteer_links) put(links, n);
  std::vector<uint32_t> by_name(gaz.size() - 2);
  for (uint32_t g = 0; g < by_name.size(); ++g) by_name[g] = g;
  std::stable_sort(by_name.begin(), by_name.end(),
                   [&](uint32_t a, uint32_t b) { return fold_name(gaz[a + 2][3]) < fold_name(gaz[b + 2][3]); });
  std::string gazetteer_order;
  for (uint32_t g : by_name) put(gazetteer_order, g);
  std::string ascii_index;
  for (const auto& [key, n] : ascii_keys) put(ascii_index, n);

  std::string divisions;
  for (size_t i = 0; i < division_codes.size(); ++i) {
    put(divisions, strings.add(division_codes[i]));
    put(divisions, strings.add(division_names[i]));
  }
  std::string counties;
  for (uint32_t off : county_offsets) put(counties, off);
  std::string zones;
  for (const std::string& z : zone_names) put(zones, strings.add(z));

  AtlasHeader h{};
  std::memcpy(h.magic, kAtlasMagic, sizeof h.magic);
  std::string body;
  auto section = [&](const std::string& bytes, uint32_t& offset) {
    while ((sizeof h + body.size()) % 8) body += '\0';
    offset = uint32_t(sizeof h + body.size());
    body += bytes;
  };
  section(records, h.records);
  section(ascii_index, h.ascii_index);
  section(divisions, h.divisions);
  section(counties, h.counties);
  section(zones, h.zones);
  section(sides, h.sides);
  section(links, h.gazetteer_links);
  section(gazetteer_order, h.gazetteer_order);
  section(strings.pool, h.strings);
  h.record_count = uint32_t(order.size());
  h.ascii_count = uint32_t(ascii_keys.size());
  h.division_count = uint32_t(division_codes.size());
  h.us_division_count = us_division_count;
  h.county_count = uint32_t(county_offsets.size());
  h.zone_count = uint32_t(zone_names.size());
  h.side_count = side_count;
  h.strings_size = uint32_t(strings.pool.size());
  h.gazetteer_count = uint32_t(gaz.size() - 2);
  h.size = uint32_t(sizeof h + body.size());

  std::string tmp = std::string(argv[5]) + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out << body;
    if (!out) fail(std::string("cannot write ") + tmp);
  }
  if (std::rename(tmp.c_str(), argv[5]) != 0) fail(std::string("cannot write ") + argv[5]);
  std::fprintf(stderr,
               "gen_atlas: %zu records (%zu US, %zu world, %zu world cities are US places, %zu without City, Village, "
               "Township), "
               "%zu of %zu gazetteer places linked, %zu zones, %u bytes\n",
               order.size(), us_count, rows.size() - us_count, twins, prefix_twins, gaz.size() - 2 - unlinked,
               gaz.size() - 2, zone_names.size(), h.size);
  return 0;
}
