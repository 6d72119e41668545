#include "atlas/atlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "atlas/fold.h"
#include "places/gazetteer.h"
#include "zones/time_zone.h"

namespace {

std::string describe(const AtlasPlace& p) {
  std::ostringstream s;
  s << p.name << " [" << place_set_name(p.set) << " " << p.state_code << " " << p.county << " " << p.latitude << ","
    << p.longitude << " " << p.zone << " " << p.population << "]";
  return s.str();
}

const AtlasPlace& chosen(const PlaceMatch& m) {
  static const AtlasPlace none;
  return m.chosen >= 0 ? m.candidates[size_t(m.chosen)] : none;
}

// Rows of a committed data file, split at tabs.
std::vector<std::vector<std::string>> rows(const char* file) {
  std::ifstream in(std::string(LUNAFIN_SOURCE_DIR) + "/data/" + file);
  std::vector<std::vector<std::string>> out;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string field;
    while (std::getline(ss, field, '\t')) f.push_back(field);
    out.push_back(f);
  }
  return out;
}

TEST(Fold, case_accents_and_punctuation) {
  const std::pair<const char*, const char*> cases[] = {
      {"Springfield", "springfield"},
      {"  SPRING   field ", "spring field"},
      {"Tromsø", "tromso"},
      {"São Paulo", "sao paulo"},
      {"Straße", "strasse"},
      {"Łódź", "lodz"},
      {"St. Mary's", "saint marys"},
      {"Mt Vernon", "mount vernon"},
      {"Ste. Genevieve", "sainte genevieve"},
      {"Ft. Smith", "fort smith"},
      {"Stone West", "stone west"},
      {"Port St Lucie", "port saint lucie"},
      {"Winston-Salem", "winston salem"},
      {"Faga‘alu", "fagaalu"},
      {"Île-de-France", "ile de france"},
      {"ÆRØ", "aero"},
      {"Zürich", "zurich"},
      {"東京", "東京"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(fold_name(in), out) << in;
}

struct Lookup {
  const char* query;
  PlaceSet set;
  const char* state_code;
  const char* name;
  const char* county;
  const char* zone;
};

TEST(Atlas, finds_a_place_by_name_and_state_or_country) {
  const Lookup cases[] = {
      {"Springfield, IL", PlaceSet::us, "IL", "Springfield", "Sangamon", "America/Chicago"},
      {"Springfield, Illinois", PlaceSet::us, "IL", "Springfield", "Sangamon", "America/Chicago"},
      {"springfield, sangamon county", PlaceSet::us, "IL", "Springfield", "Sangamon", "America/Chicago"},
      {"Paris, France", PlaceSet::world, "FR", "Paris", "Île-de-France", "Europe/Paris"},
      {"Paris, FR", PlaceSet::world, "FR", "Paris", "Île-de-France", "Europe/Paris"},
      {"Paris, Ile-de-France, France", PlaceSet::world, "FR", "Paris", "Île-de-France", "Europe/Paris"},
      {"Paris, TX", PlaceSet::us, "TX", "Paris", "Lamar", "America/Chicago"},
      {"Anchorage", PlaceSet::us, "AK", "Anchorage", "Anchorage", "America/Anchorage"},
      {"Sydney, Australia", PlaceSet::world, "AU", "Sydney", "New South Wales", "Australia/Sydney"},
      {"Tromso", PlaceSet::world, "NO", "Tromsø", "Troms", "Europe/Oslo"},
      {"Kathmandu", PlaceSet::world, "NP", "Kathmandu", "Bagmati Province", "Asia/Kathmandu"},
      {"Little Rock", PlaceSet::arkansas, "AR", "Little Rock", "Pulaski", "America/Chicago"},
      {"Little Rock, IA", PlaceSet::us, "IA", "Little Rock", "Lyon", "America/Chicago"},
      {"St. Louis, MO", PlaceSet::us, "MO", "Saint Louis", "St. Louis (city)", "America/Chicago"},
      {"New York", PlaceSet::us, "NY", "New York", "New York", "America/New_York"},
      {"New York City", PlaceSet::us, "NY", "New York", "New York", "America/New_York"},
      {"Fort Smith", PlaceSet::arkansas, "AR", "Fort Smith", "Sebastian", "America/Chicago"},
  };
  for (const Lookup& c : cases) {
    PlaceMatch m = find_place(c.query);
    ASSERT_GE(m.chosen, 0) << c.query << ": " << m.candidates.size() << " candidates";
    const AtlasPlace& p = chosen(m);
    EXPECT_EQ(p.set, c.set) << c.query << " -> " << describe(p);
    EXPECT_EQ(p.state_code, c.state_code) << c.query << " -> " << describe(p);
    EXPECT_EQ(p.name, c.name) << c.query;
    EXPECT_EQ(p.county, c.county) << c.query;
    EXPECT_EQ(p.zone, c.zone) << c.query;
  }
}

TEST(Atlas, case_spacing_and_accents_do_not_matter) {
  const char* same_as_springfield_il[] = {"springfield, il", "SPRINGFIELD, IL", "Springfield,IL",
                                          "  Springfield ,  il ", "Springfield, illinois"};
  const AtlasPlace expected = chosen(find_place("Springfield, IL"));
  for (const char* q : same_as_springfield_il) {
    const AtlasPlace p = chosen(find_place(q));
    EXPECT_EQ(p.name, expected.name) << q;
    EXPECT_EQ(p.latitude, expected.latitude) << q;
  }
  for (const char* q : {"Tromsø", "TROMSØ", "tromso", "Tromso, Norway"})
    EXPECT_EQ(chosen(find_place(q)).state_code, "NO") << q;
  EXPECT_EQ(chosen(find_place("sao paulo, brazil")).name, "São Paulo");
}

TEST(Atlas, a_well_known_name_takes_the_most_populous_and_lists_the_others) {
  PlaceMatch m = find_place("Springfield");
  ASSERT_EQ(m.chosen, 0);
  std::set<std::string_view> states;
  for (const AtlasPlace& p : m.candidates) {
    EXPECT_EQ(fold_name(p.name), "springfield") << describe(p);
    EXPECT_LE(p.population, m.candidates[0].population) << describe(p);
    if (p.set != PlaceSet::world) states.insert(p.state_code);
  }
  EXPECT_GE(states.size(), 20u);
  EXPECT_GT(m.candidates.size(), 20u);
  // Ranked: populations never rise down the list.
  for (size_t i = 1; i < m.candidates.size(); ++i)
    EXPECT_GE(m.candidates[i - 1].population, m.candidates[i].population);

  // Paris, France over Paris, Texas; the Arkansas Paris is among the others.
  PlaceMatch paris = find_place("Paris");
  ASSERT_EQ(paris.chosen, 0);
  EXPECT_EQ(paris.candidates[0].state_code, "FR");
  bool arkansas = false;
  for (const AtlasPlace& p : paris.candidates) arkansas |= p.set == PlaceSet::arkansas;
  EXPECT_TRUE(arkansas);
}

TEST(Atlas, a_us_place_takes_its_city_population_and_is_listed_once) {
  // The GeoNames row of Springfield, Illinois.
  uint32_t population = 0;
  for (const auto& f : rows("world-cities.tsv"))
    if (f[1] == "Springfield" && f[5] == "Illinois") population = uint32_t(std::stoul(f[8]));
  ASSERT_GT(population, 0u);
  PlaceMatch m = find_place("Springfield, Illinois");
  ASSERT_EQ(m.candidates.size(), 1u) << "the city and the GNIS place are one place";
  EXPECT_EQ(m.candidates[0].set, PlaceSet::us);
  EXPECT_EQ(m.candidates[0].population, population);
}

TEST(Atlas, a_name_without_population_is_ambiguous) {
  // Enon: GNIS places in several states and two in the gazetteer, none a city.
  PlaceMatch m = find_place("Enon");
  EXPECT_EQ(m.chosen, -1);
  size_t us_rows = 0;
  std::set<std::string> us_states;
  for (const auto& f : rows("us-places.tsv"))
    if (f[0] == "Enon") ++us_rows, us_states.insert(f[1]);
  ASSERT_GT(us_states.size(), 3u);
  size_t arkansas = 0;
  std::set<std::string> states;
  for (const AtlasPlace& p : m.candidates) {
    EXPECT_EQ(p.population, 0u) << describe(p);
    arkansas += p.set == PlaceSet::arkansas;
    states.insert(std::string(p.state_code));
  }
  EXPECT_EQ(arkansas, 2u);
  EXPECT_EQ(states, us_states);
  EXPECT_GE(m.candidates.size(), us_rows);
}

TEST(Atlas, missing_names_find_nothing) {
  for (const char* q : {"Xyzzyville", "Springfield, ZZ", "Paris, Japan", "", ", IL", "   "}) {
    PlaceMatch m = find_place(q);
    EXPECT_TRUE(m.candidates.empty()) << q << ": " << (m.candidates.empty() ? "" : describe(m.candidates[0]));
    EXPECT_EQ(m.chosen, -1) << q;
  }
}

TEST(Atlas, the_places_asked_about_have_their_coordinates_and_zones) {
  struct Known {
    const char* query;
    double latitude, longitude;
    const char* zone;
  };
  const Known known[] = {
      {"Tromsø", 69.65, 18.96, "Europe/Oslo"},
      {"Sydney, Australia", -33.87, 151.21, "Australia/Sydney"},
      {"Kathmandu", 27.70, 85.32, "Asia/Kathmandu"},
      {"Anchorage, AK", 61.22, -149.90, "America/Anchorage"},
  };
  for (const Known& k : known) {
    const AtlasPlace p = chosen(find_place(k.query));
    EXPECT_NEAR(p.latitude, k.latitude, 0.05) << k.query;
    EXPECT_NEAR(p.longitude, k.longitude, 0.05) << k.query;
    EXPECT_EQ(p.zone, k.zone) << k.query;
  }
}

TEST(Atlas, every_zone_is_in_the_tz_database) {
  std::vector<std::string_view> zones = atlas_zones();
  EXPECT_GT(zones.size(), 350u);
  for (std::string_view z : zones) {
    TimeZoneLoad l = load_time_zone(z);
    EXPECT_TRUE(l.ok) << z << ": " << l.error;
  }
}

TEST(Atlas, arkansas_places_are_the_gazetteer_places) {
  std::vector<AtlasPlace> all = search_places("");
  size_t arkansas = 0;
  for (const AtlasPlace& p : all) {
    if (p.set != PlaceSet::arkansas) continue;
    ++arkansas;
    ASSERT_GE(p.region, 0);
    const Area& area = gazetteer.regions[p.region].areas[p.area];
    const Place& g = area.places[p.place];
    EXPECT_EQ(p.name, g.name);
    EXPECT_NEAR(p.latitude, g.latitude / 100 + (g.latitude % 100) / 60.0, 1e-9) << p.name;
    EXPECT_NEAR(p.longitude, -(g.longitude / 100 + (g.longitude % 100) / 60.0), 1e-9) << p.name;
    EXPECT_EQ(std::string(area.name).rfind(std::string(p.county), 0), 0u) << area.name << " / " << p.county;
  }
  EXPECT_EQ(arkansas, 3030u);
  AtlasCounts c = atlas_counts();
  EXPECT_EQ(c.arkansas, 3030u);
  EXPECT_EQ(c.arkansas + c.us + c.world, all.size());
  // Every GNIS row is either a US place or a gazetteer place; every GeoNames
  // row a world place or a US place.
  EXPECT_LE(c.us + c.arkansas, rows("us-places.tsv").size() + 7);
  EXPECT_GE(c.us + c.arkansas, rows("us-places.tsv").size());
  EXPECT_LT(c.world, rows("world-cities.tsv").size());
}

TEST(Atlas, search_lists_every_set_with_its_state_or_country) {
  std::vector<AtlasPlace> found = search_places("springfield");
  std::set<std::string_view> us_states;
  int last_set = 0;
  for (const AtlasPlace& p : found) {
    EXPECT_NE(fold_name(p.name).find("springfield"), std::string::npos) << describe(p);
    EXPECT_FALSE(p.state_code.empty());
    EXPECT_FALSE(p.state.empty());
    EXPECT_GE(int(p.set), last_set) << "sets in order";
    last_set = int(p.set);
    if (p.set == PlaceSet::us) us_states.insert(p.state_code);
  }
  EXPECT_GE(us_states.size(), 20u);
  EXPECT_EQ(search_places("springfield", 5).size(), 5u);
  // Accents fold in the pattern and in the names.
  std::vector<AtlasPlace> tromso = search_places("TROMSO");
  ASSERT_FALSE(tromso.empty());
  EXPECT_EQ(tromso[0].name, "Tromsø");
  EXPECT_TRUE(search_places("qqxqq").empty());
  // Abbreviated words are written out on both sides, folded or plain.
  bool st_helens = false;
  for (const AtlasPlace& p : search_places("saint helens")) st_helens |= p.name == "St Helens" && p.state_code == "GB";
  EXPECT_TRUE(st_helens);
  bool saint_louis = false;
  for (const AtlasPlace& p : search_places("St. Louis")) saint_louis |= p.name == "Saint Louis" && p.state_code == "MO";
  EXPECT_TRUE(saint_louis);
}

double km(double lat1, double lon1, double lat2, double lon2) {
  const double r = M_PI / 180;
  double a = std::sin((lat2 - lat1) * r / 2), b = std::sin((lon2 - lon1) * r / 2);
  double h = a * a + std::cos(lat1 * r) * std::cos(lat2 * r) * b * b;
  return 2 * 6371.0 * std::asin(std::min(1.0, std::sqrt(h)));
}

TEST(Atlas, nearest_place_agrees_with_a_scan_of_every_place) {
  const std::vector<AtlasPlace> all = search_places("");
  const std::pair<double, double> points[] = {
      {0, -140},                         // the Pacific
      {-60, -30},                        // the South Atlantic
      {90, 0},          {-90, 0},        // the poles
      {-16, 179.99},    {-16, -179.99},  // either side of the date line near Fiji
      {34.745, -92.29},                  // Little Rock: the gazetteer place
      {51.5, -0.13},    {69.65, 18.96},
  };
  for (auto [lat, lon] : points) {
    std::optional<NearestPlace> found = nearest_place(lat, lon);
    ASSERT_TRUE(found) << lat << "," << lon;
    const NearestPlace& n = *found;
    double best = 1e9;
    for (const AtlasPlace& p : all) best = std::min(best, km(lat, lon, p.latitude, p.longitude));
    EXPECT_NEAR(n.distance_km, best, 1e-6) << lat << "," << lon << " -> " << describe(n.place);
    EXPECT_NEAR(km(lat, lon, n.place.latitude, n.place.longitude), n.distance_km, 1e-6);
    EXPECT_FALSE(n.place.zone.empty());
  }
  EXPECT_GT(nearest_place(0, -140)->distance_km, 1000);
  EXPECT_EQ(nearest_place(34.745, -92.29)->place.set, PlaceSet::arkansas);
  EXPECT_EQ(nearest_place(69.65, 18.96)->place.zone, "Europe/Oslo");
  for (auto [lat, lon] : {std::pair{90.5, 0.0}, {-91.0, 0.0}, {0.0, 180.5}, {0.0, -181.0}, {NAN, 0.0}, {0.0, NAN}})
    EXPECT_FALSE(nearest_place(lat, lon)) << lat << "," << lon;
}

}  // namespace

namespace {

// The table is set up on first use; threads racing to it see one table.
TEST(Atlas, first_use_from_several_threads) {
  std::vector<std::thread> threads;
  std::vector<std::string> seen(6);
  for (size_t k = 0; k < seen.size(); ++k)
    threads.emplace_back([&, k] {
      seen[k] = k % 2 ? describe(chosen(find_place("Little Rock"))) : describe(nearest_place(34.745, -92.29)->place);
    });
  for (std::thread& t : threads) t.join();
  for (const std::string& s : seen) EXPECT_EQ(s, seen[0]);
  EXPECT_NE(seen[0].find("arkansas"), std::string::npos) << seen[0];
}

}  // namespace
