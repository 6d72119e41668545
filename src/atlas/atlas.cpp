#include "atlas/atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "atlas/atlas_format.h"
#include "atlas/fold.h"
#include "places/gazetteer.h"

extern "C" const unsigned char lf_atlas_blob[];
extern "C" const unsigned char lf_atlas_blob_end[];

namespace {

constexpr std::string_view kArkansasZone = "America/Chicago";

// A gazetteer place: its indices and its number in table order.
struct GazetteerEntry {
  int16_t region, area, place;
  uint32_t ordinal;
};

struct Table {
  const unsigned char* base = nullptr;
  AtlasHeader h{};
  std::vector<GazetteerEntry> gazetteer;  // in table order

  // The gazetteer place at position i of the table's order by folded name.
  const GazetteerEntry& gazetteer_by_name(uint32_t i) const { return gazetteer[u32(h.gazetteer_order, i)]; }

  template <class T>
  T at(uint32_t offset) const {
    T v;
    std::memcpy(&v, base + offset, sizeof v);
    return v;
  }
  AtlasRecord record(uint32_t n) const { return at<AtlasRecord>(h.records + n * uint32_t(sizeof(AtlasRecord))); }
  AtlasSide side(uint16_t k) const { return at<AtlasSide>(h.sides + uint32_t(k) * uint32_t(sizeof(AtlasSide))); }
  std::string_view str(uint32_t off) const { return reinterpret_cast<const char*>(base + h.strings + off); }
  uint32_t u32(uint32_t section, uint32_t i) const { return at<uint32_t>(section + 4 * i); }
  bool is_us(const AtlasRecord& r) const { return r.division < h.us_division_count; }
};

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "lunafin: the built-in place table is damaged (%s)\n", what);
  std::abort();
}

Table open_table() {
  Table t;
  t.base = lf_atlas_blob;
  size_t size = size_t(lf_atlas_blob_end - lf_atlas_blob);
  if (size < sizeof(AtlasHeader)) broken("too short");
  std::memcpy(&t.h, t.base, sizeof t.h);
  if (std::memcmp(t.h.magic, kAtlasMagic, sizeof kAtlasMagic) != 0 || t.h.size != size) broken("header");

  uint32_t ordinal = 0;
  uint32_t total = 0;
  for (int r = 0; r < gazetteer.region_count; ++r)
    for (int a = 0; a < gazetteer.regions[r].area_count; ++a)
      total += uint32_t(gazetteer.regions[r].areas[a].place_count);
  if (total != t.h.gazetteer_count) broken("gazetteer count");
  for (int r = 0; r < gazetteer.region_count; ++r) {
    const Region& region = gazetteer.regions[r];
    for (int a = 0; a < region.area_count; ++a) {
      const Area& area = region.areas[a];
      for (int p = 0; p < area.place_count; ++p, ++ordinal) {
        t.gazetteer.push_back(GazetteerEntry{int16_t(r), int16_t(a), int16_t(p), ordinal});
      }
    }
  }
  for (uint32_t i = 0; i < t.h.gazetteer_count; ++i)
    if (t.u32(t.h.gazetteer_order, i) >= total) broken("gazetteer order");
  return t;
}

const Table& table() {
  static const Table t = open_table();
  return t;
}

double ddmm_degrees(int16_t ddmm) { return ddmm / 100 + (ddmm % 100) / 60.0; }

// The county of a gazetteer area: its name without a trailing letter range
// ("Pulaski H-M" -> "Pulaski").
std::string_view area_county(std::string_view area) {
  if (area.size() > 4 && area[area.size() - 4] == ' ' && area[area.size() - 2] == '-')
    return area.substr(0, area.size() - 4);
  return area;
}

AtlasPlace gazetteer_place(const Table& t, const GazetteerEntry& g) {
  const Area& area = gazetteer.regions[g.region].areas[g.area];
  const Place& p = area.places[g.place];
  AtlasPlace out;
  out.name = out.ascii_name = p.name;
  out.set = PlaceSet::arkansas;
  out.state_code = "AR";
  out.state = gazetteer.state_name;
  out.county = area_county(area.name);
  out.latitude = ddmm_degrees(p.latitude);
  out.longitude = -ddmm_degrees(p.longitude);
  out.zone = kArkansasZone;
  uint32_t linked = t.u32(t.h.gazetteer_links, g.ordinal);
  if (linked != UINT32_MAX) {
    AtlasRecord r = t.record(linked);
    if (r.side != kAtlasNoSide) out.population = t.side(r.side).population;
  }
  out.region = g.region;
  out.area = g.area;
  out.place = g.place;
  return out;
}

const GazetteerEntry& entry_of_ordinal(const Table& t, uint32_t ordinal) { return t.gazetteer[ordinal]; }

const char* gazetteer_name(const GazetteerEntry& g) {
  return gazetteer.regions[g.region].areas[g.area].places[g.place].name;
}

AtlasPlace record_place(const Table& t, uint32_t n) {
  AtlasRecord r = t.record(n);
  AtlasPlace out;
  out.name = out.ascii_name = t.str(r.name);
  out.set = t.is_us(r) ? PlaceSet::us : PlaceSet::world;
  out.state_code = t.str(t.u32(t.h.divisions, 2 * uint32_t(r.division)));
  out.state = t.str(t.u32(t.h.divisions, 2 * uint32_t(r.division) + 1));
  out.county = t.str(t.u32(t.h.counties, r.county));
  out.latitude = r.latitude_e7 / 1e7;
  out.longitude = r.longitude_e7 / 1e7;
  out.zone = t.str(t.u32(t.h.zones, r.zone));
  if (r.side != kAtlasNoSide) {
    AtlasSide s = t.side(r.side);
    out.population = s.population;
    if (s.other_name && out.set == PlaceSet::world) out.ascii_name = t.str(s.other_name);
  }
  return out;
}

// What a record stands as: itself, a gazetteer place, or nothing (a world
// city that is a US place).
enum class Stands { self, gazetteer, hidden };
Stands stands(const Table& t, const AtlasRecord& r, int32_t* ordinal) {
  if (r.side == kAtlasNoSide) return Stands::self;
  AtlasSide s = t.side(r.side);
  if (s.flags & kAtlasHidden) return Stands::hidden;
  if (s.gazetteer >= 0) {
    *ordinal = s.gazetteer;
    return Stands::gazetteer;
  }
  return Stands::self;
}

bool qualifier_matches(const AtlasPlace& p, const std::string& q) {
  std::string county = fold_name(p.county);
  if (q == fold_name(p.state_code) || q == fold_name(p.state) ||
      (!county.empty() && (q == county || q == county + " county")))
    return true;
  if (p.set != PlaceSet::world)
    return q == "us" || q == "usa" || q == "united states" || q == "united states of america";
  return false;
}

// Record numbers [first, last) whose folded name equals key.
std::pair<uint32_t, uint32_t> records_named(const Table& t, const std::string& key) {
  std::string folded;
  auto less_than_key = [&](uint32_t n) {
    fold_name_into(t.str(t.record(n).name), folded);
    return folded < key;
  };
  auto not_greater = [&](uint32_t n) {
    fold_name_into(t.str(t.record(n).name), folded);
    return folded <= key;
  };
  uint32_t lo = 0, hi = t.h.record_count;
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (less_than_key(mid))
      lo = mid + 1;
    else
      hi = mid;
  }
  uint32_t first = lo;
  hi = t.h.record_count;
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (not_greater(mid))
      lo = mid + 1;
    else
      hi = mid;
  }
  return {first, lo};
}

// Positions [first, last) in the index of other names whose folded other name equals key.
std::pair<uint32_t, uint32_t> ascii_named(const Table& t, const std::string& key) {
  std::string folded;
  auto ascii_key = [&](uint32_t i) -> const std::string& {
    AtlasRecord r = t.record(t.u32(t.h.ascii_index, i));
    fold_name_into(t.str(t.side(r.side).other_name), folded);
    return folded;
  };
  uint32_t lo = 0, hi = t.h.ascii_count;
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (ascii_key(mid) < key)
      lo = mid + 1;
    else
      hi = mid;
  }
  uint32_t first = lo;
  hi = t.h.ascii_count;
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (ascii_key(mid) <= key)
      lo = mid + 1;
    else
      hi = mid;
  }
  return {first, lo};
}

// True when the folded name contains needle (itself folded). A name of
// ASCII letters, digits and single inner spaces folds to its lower case,
// which is made in one pass; other names are folded in full.
bool folded_contains(std::string_view name, const std::string& needle, std::string& buffer) {
  buffer.resize(name.size());
  char* out = buffer.data();
  bool plain = !name.empty() && name.front() != ' ' && name.back() != ' ';
  char previous = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
    else if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c == ' ' && previous != ' ') || c == '(' ||
               c == ')' || c == ','))
      plain = false;
    out[i] = previous = c;
  }
  if (plain)
    expand_abbreviations(buffer);
  else
    fold_name_into(name, buffer);
  return buffer.find(needle) != std::string::npos;
}

}  // namespace

PlaceMatch find_place(std::string_view query) {
  const Table& t = table();
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t comma = query.find(',', start);
    parts.push_back(
        fold_name(query.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  PlaceMatch out;
  const std::string& key = parts[0];
  if (key.empty()) return out;
  std::vector<std::string> qualifiers;
  for (size_t i = 1; i < parts.size(); ++i)
    if (!parts[i].empty()) qualifiers.push_back(parts[i]);
  auto keep = [&](const AtlasPlace& p) {
    for (const std::string& q : qualifiers)
      if (!qualifier_matches(p, q)) return;
    out.candidates.push_back(p);
  };

  {
    // Gazetteer places by folded name: [lo, hi) of the table's order.
    std::string folded;
    uint32_t lo = 0, hi = t.h.gazetteer_count;
    while (lo < hi) {
      uint32_t mid = lo + (hi - lo) / 2;
      fold_name_into(gazetteer_name(t.gazetteer_by_name(mid)), folded);
      if (folded < key)
        lo = mid + 1;
      else
        hi = mid;
    }
    for (; lo < t.h.gazetteer_count; ++lo) {
      fold_name_into(gazetteer_name(t.gazetteer_by_name(lo)), folded);
      if (folded != key) break;
      keep(gazetteer_place(t, t.gazetteer_by_name(lo)));
    }
  }
  auto [first, last] = records_named(t, key);
  for (uint32_t n = first; n < last; ++n) {
    int32_t ordinal = -1;
    if (stands(t, t.record(n), &ordinal) == Stands::self) keep(record_place(t, n));
  }
  auto [afirst, alast] = ascii_named(t, key);
  for (uint32_t i = afirst; i < alast; ++i) {
    uint32_t n = t.u32(t.h.ascii_index, i);
    int32_t ordinal = -1;
    if (stands(t, t.record(n), &ordinal) == Stands::self) keep(record_place(t, n));
  }

  std::stable_sort(out.candidates.begin(), out.candidates.end(),
                   [](const AtlasPlace& a, const AtlasPlace& b) { return a.population > b.population; });
  if (out.candidates.size() == 1 ||
      (out.candidates.size() > 1 && out.candidates[0].population > out.candidates[1].population))
    out.chosen = 0;
  return out;
}

std::vector<AtlasPlace> search_places(std::string_view pattern, size_t limit) {
  const Table& t = table();
  std::string needle = fold_name(pattern);
  std::vector<AtlasPlace> arkansas, us, world;
  auto full = [&] { return limit && arkansas.size() >= limit; };
  std::string folded;
  for (uint32_t i = 0; i < t.h.gazetteer_count && !full(); ++i) {
    const GazetteerEntry& g = t.gazetteer_by_name(i);
    if (folded_contains(gazetteer_name(g), needle, folded)) arkansas.push_back(gazetteer_place(t, g));
  }
  uint32_t last_name = UINT32_MAX;
  bool last_hit = false;
  for (uint32_t n = 0; n < t.h.record_count; ++n) {
    AtlasRecord r = t.record(n);
    int32_t ordinal = -1;
    if (stands(t, r, &ordinal) != Stands::self) continue;
    bool is_us = t.is_us(r);
    if (limit && arkansas.size() + us.size() + (is_us ? 0 : world.size()) >= limit) continue;
    // Records of one name are neighbours and share its string.
    if (r.name != last_name) {
      last_name = r.name;
      last_hit = folded_contains(t.str(r.name), needle, folded);
    }
    bool hit = last_hit;
    if (!hit && r.side != kAtlasNoSide) {
      uint32_t ascii = t.side(r.side).other_name;
      if (ascii) hit = folded_contains(t.str(ascii), needle, folded);
    }
    if (hit) (is_us ? us : world).push_back(record_place(t, n));
  }
  arkansas.insert(arkansas.end(), us.begin(), us.end());
  arkansas.insert(arkansas.end(), world.begin(), world.end());
  if (limit && arkansas.size() > limit) arkansas.resize(limit);
  return arkansas;
}

std::optional<NearestPlace> nearest_place(double latitude, double longitude) {
  if (!(latitude >= -90 && latitude <= 90 && longitude >= -180 && longitude <= 180)) return std::nullopt;
  const Table& t = table();
  const double rad = M_PI / 180;
  const double qlat = latitude * rad, qlon = longitude * rad, qcos = std::cos(qlat);
  // The haversine term of the best so far and its angle in 1e-7 degrees: a
  // record farther in latitude alone cannot be nearer.
  double best_h = 2;
  int64_t best_e7 = INT64_MAX;
  uint32_t best = UINT32_MAX;
  bool best_is_gazetteer = false;
  const int64_t q_e7 = std::llround(latitude * 1e7);
  auto consider = [&](double lat_deg, double lon_deg, uint32_t id, bool is_gazetteer) {
    double dlat = lat_deg * rad - qlat, dlon = lon_deg * rad - qlon;
    double s1 = std::sin(dlat / 2), s2 = std::sin(dlon / 2);
    double h = s1 * s1 + qcos * std::cos(lat_deg * rad) * s2 * s2;
    if (h < best_h) {
      best_h = h;
      best = id;
      best_is_gazetteer = is_gazetteer;
      double angle = 2 * std::asin(std::min(1.0, std::sqrt(h))) / rad;
      best_e7 = std::llround(angle * 1e7) + 1;
    }
  };
  // Gazetteer places at their own coordinates (the US places they are stand aside).
  for (const GazetteerEntry& g : t.gazetteer) {
    const Place& p = gazetteer.regions[g.region].areas[g.area].places[g.place];
    consider(ddmm_degrees(p.latitude), -ddmm_degrees(p.longitude), g.ordinal, true);
  }
  for (uint32_t n = 0; n < t.h.record_count; ++n) {
    AtlasRecord r = t.record(n);
    if (std::llabs(int64_t(r.latitude_e7) - q_e7) > best_e7) continue;
    int32_t ordinal = -1;
    if (stands(t, r, &ordinal) != Stands::self) continue;
    consider(r.latitude_e7 / 1e7, r.longitude_e7 / 1e7, n, false);
  }
  NearestPlace out;
  out.place = best_is_gazetteer ? gazetteer_place(t, entry_of_ordinal(t, best)) : record_place(t, best);
  out.distance_km = 2 * 6371.0 * std::asin(std::min(1.0, std::sqrt(best_h)));
  return out;
}

std::vector<std::string_view> atlas_zones() {
  const Table& t = table();
  std::vector<std::string_view> out;
  for (uint32_t i = 0; i < t.h.zone_count; ++i) out.push_back(t.str(t.u32(t.h.zones, i)));
  return out;
}

AtlasCounts atlas_counts() {
  const Table& t = table();
  AtlasCounts c;
  c.arkansas = t.gazetteer.size();
  for (uint32_t n = 0; n < t.h.record_count; ++n) {
    AtlasRecord r = t.record(n);
    int32_t ordinal = -1;
    if (stands(t, r, &ordinal) != Stands::self) continue;
    ++(t.is_us(r) ? c.us : c.world);
  }
  return c;
}

std::string_view place_set_name(PlaceSet set) {
  switch (set) {
    case PlaceSet::arkansas: return "arkansas";
    case PlaceSet::us: return "us";
    case PlaceSet::world: return "world";
  }
  return "";
}
