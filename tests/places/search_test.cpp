#include "places/search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "places/gazetteer.h"
#include "state/app_state.h"
#include "textui/pick_list.h"
#include "textui/window.h"

namespace {

TEST(SoundCode, PlaceNamesAndClassicExamples) {
  struct Case {
    const char* text;
    const char* code;
  };
  const Case cases[] = {
      {"Smith", "S530"},
      {"Little Rock", "L346"},
      {"Hot Springs", "H321"},
      {"Ashcraft", "A226"},
      {"smith", "S530"},
      {"Lee", "L000"},
      {"Pfister", "P236"},
      {"Tymczak", "T522"},
      {"Bb b", "B100"},
      {"L'Anguille", "L524"},
      {"...", ".000"},
      {"9 Mile", "9540"},
      {"Island No 39 Lnding", "I245"},
  };
  for (const Case& c : cases) {
    char code[SOUND_CODE_SIZE] = "xxxx";
    EXPECT_EQ(soundex_code(c.text, code), 1) << c.text;
    EXPECT_STREQ(code, c.code) << c.text;
  }
}

TEST(SoundCode, TextsLongerThanThirtyAreRefused) {
  char code[SOUND_CODE_SIZE] = "keep";
  EXPECT_EQ(soundex_code(std::string(31, 'a').c_str(), code), -1);
  EXPECT_STREQ(code, "keep");
  EXPECT_EQ(soundex_code(std::string(30, 'b').c_str(), code), 1);
  EXPECT_STREQ(code, "B000");
}

TEST(SoundCode, MatchComparesFromTheFirstLetterAndZeroMatchesAnyRest) {
  const char* key = "S500";
  EXPECT_TRUE(soundex_match(key, "Sandy"));         // S530
  EXPECT_TRUE(soundex_match(key, "Summit"));        // S530
  EXPECT_TRUE(soundex_match(key, "Saint Joe"));     // S532
  EXPECT_TRUE(soundex_match(key, "smead"));         // first letter compared in upper case
  EXPECT_TRUE(soundex_match(key, "  'Sand Hill"));  // leading non-letters skipped
  EXPECT_FALSE(soundex_match(key, "Sills"));        // S420
  EXPECT_FALSE(soundex_match(key, "Mound"));
  EXPECT_FALSE(soundex_match(key, "123 ..."));
  EXPECT_FALSE(soundex_match(key, ""));
  // A name longer than a code can be made of is matched on its first 30.
  EXPECT_TRUE(soundex_match(key, ("Sm" + std::string(40, 'x')).c_str()));

  key = "S530";
  EXPECT_TRUE(soundex_match(key, "Smith"));
  EXPECT_TRUE(soundex_match(key, "Smithton"));   // S533: the key's 0 matches any third digit
  EXPECT_TRUE(soundex_match(key, "Saint Joe"));  // S532
  EXPECT_FALSE(soundex_match(key, "Smyrna"));    // S565
}

// The search's rows: "name, area".
std::vector<std::string> rows(const std::list<SearchMatch>& matches) {
  std::vector<std::string> out;
  for (const SearchMatch& m : matches)
    out.push_back(std::string(m.name) + ", " + gazetteer.regions[m.region].areas[m.area].name);
  return out;
}

// Every gazetteer place the sound code of `typed` matches, in table order.
std::vector<std::string> sound_alikes(const char* typed) {
  char key[SOUND_CODE_SIZE];
  soundex_code(typed, key);
  std::vector<std::string> out;
  for (int r = 0; r < gazetteer.region_count; ++r)
    for (int a = 0; a < gazetteer.regions[r].area_count; ++a) {
      const Area& area = gazetteer.regions[r].areas[a];
      for (int p = 0; p < area.place_count; ++p)
        if (soundex_match(key, area.places[p].name)) out.push_back(std::string(area.places[p].name) + ", " + area.name);
    }
  return out;
}

std::vector<std::string> last(const std::vector<std::string>& v, size_t n) {
  return {v.end() - long(std::min(n, v.size())), v.end()};
}

TEST(NameSearch, LittleRockListsItsFourPlacesInTableOrder) {
  std::list<SearchMatch> matches;
  EXPECT_EQ(search_candidates("Little Rock", matches), 4);
  char key[SOUND_CODE_SIZE];
  soundex_code("Little Rock", key);
  EXPECT_STREQ(key, "L346");  // the code the candidates match
  const std::vector<std::string> expected = {"Little Arkansaw, Boone K-Z", "Little River, Mississippi G-L",
                                             "Little Rock, Pulaski H-M", "Little Red, White H-N"};
  EXPECT_EQ(rows(matches), expected);
  // Each candidate locates its place.
  for (const SearchMatch& m : matches) {
    const Place& p = gazetteer.regions[m.region].areas[m.area].places[m.place];
    EXPECT_EQ(p.name, m.name);
    EXPECT_STREQ(m.code, "L346");
  }
}

TEST(NameSearch, NarrowingStopsAtTwentyThreeEvenMidWalk) {
  // Our data: 25 names sound like "Smith"; the first two of them lack the 'm'
  // in second place, and the walk stops once they are gone.
  std::vector<std::string> all = sound_alikes("Smith");
  ASSERT_EQ(all.size(), 25u);
  EXPECT_EQ(all[0], "Saint Charles, Arkansas I-Y");
  EXPECT_EQ(all[1], "Snyder, Ashley R-W");
  std::list<SearchMatch> matches;
  EXPECT_EQ(search_candidates("Smith", matches), 23);
  std::vector<std::string> shown = rows(matches);
  EXPECT_EQ(shown, std::vector<std::string>(all.begin() + 2, all.end()));
  EXPECT_EQ(shown.front(), "Smithton, Clark H-W");
  // Names without the 'm' after the stop stay in the list.
  EXPECT_EQ(shown[1], "Sandiff, Cleburne P-W");
  EXPECT_EQ(shown[3], "Sandy, Craighead M-W");

  // "SMITH": the same key, but 'M' matches no lower-case second letter, so
  // the first two candidates go whatever they are.
  EXPECT_EQ(search_candidates("SMITH", matches), 23);
  char key[SOUND_CODE_SIZE];
  soundex_code("SMITH", key);
  EXPECT_STREQ(key, "S530");
  EXPECT_EQ(rows(matches), std::vector<std::string>(all.begin() + 2, all.end()));
}

TEST(NameSearch, NarrowingIsCaseSensitiveAndTheLastTwentyThreeRemain) {
  std::vector<std::string> all = sound_alikes("Mo");
  ASSERT_EQ(all.size(), 248u);
  std::vector<std::string> with_o;
  for (const std::string& r : all)
    if (r.size() > 1 && r[1] == 'o') with_o.push_back(r);
  ASSERT_EQ(with_o.size(), 72u);

  std::list<SearchMatch> matches;
  EXPECT_EQ(search_candidates("Mo", matches), 72);
  EXPECT_EQ(rows(matches), last(with_o, 23));
  EXPECT_EQ(rows(matches).front(), "Mossville, Newton G-N");
  EXPECT_EQ(rows(matches).back(), "Mount Nebo, Yell H-P");

  // 'O' is no name's second letter: the narrowing empties the front of the
  // list until 23 are left, the last 23 sound-alikes.
  EXPECT_EQ(search_candidates("MO", matches), 23);
  EXPECT_EQ(rows(matches), last(all, 23));
}

TEST(NameSearch, SingleLetterKeepsTheLastTwentyThree) {
  std::vector<std::string> all = sound_alikes("S");
  ASSERT_EQ(all.size(), 249u);
  std::list<SearchMatch> matches;
  EXPECT_EQ(search_candidates("S", matches), 249);
  std::vector<std::string> shown = rows(matches);
  EXPECT_EQ(shown, last(all, 23));
  EXPECT_EQ(shown.front(), "Skylight, Washington H-S");
  EXPECT_EQ(shown.back(), "Sulphur Springs, Yell Q-Y");
}

TEST(NameSearch, DotsAndNonLettersMatchNothing) {
  std::list<SearchMatch> matches;
  EXPECT_EQ(search_candidates("....................", matches), 0);
  EXPECT_TRUE(matches.empty());
  EXPECT_EQ(search_candidates("3rd", matches), 0);
  EXPECT_EQ(search_candidates("", matches), 0);
}

class SearchDialog : public PlacesDialogTest {
 protected:
  // Runs the dialog, which leaves the current place alone, then makes its
  // choice current as the main menu does.
  SearchOutcome search() {
    const AppState before = prog.app;
    const SearchOutcome found = search_by_name(prog);
    EXPECT_EQ(prog.app.region, before.region);
    EXPECT_EQ(prog.app.area, before.area);
    EXPECT_EQ(prog.app.place, before.place);
    EXPECT_EQ(prog.app.place_name, before.place_name);
    if (found.chosen) make_current_place(prog, *found.chosen);
    return found;
  }
};

TEST_F(SearchDialog, ChoosingARowMakesItTheCurrentPlace) {
  fe.keys("Little Rock").key(13).then([&] {
    // Labels of 29 + 5 columns: the window spans columns 20-55, the title is
    // centred at 20 + (33 + 3 - 21) / 2.
    EXPECT_EQ(raw(0, 27, 21), " ENT keeps ESC exits ");
    EXPECT_EQ(fe.char_at(0, 55), 0xBF);
    EXPECT_EQ(raw(1, 21, 31), " A. Little Arkansaw, Boone K-Z ");
    EXPECT_EQ(raw(4, 21, 26), " D. Little Red, White H-N ");
    EXPECT_EQ(fe.attr_at(1, 23), 0x4E);  // first row highlighted
    EXPECT_EQ(fe.attr_at(2, 23), 0x70);
    EXPECT_EQ(fe.attr_at(0, 20), 0x3F);
    EXPECT_EQ(fe.char_at(5, 20), 0xC0);  // the list ends after four rows
    EXPECT_EQ(raw(5, 20, 50).find("More!"), std::string::npos);
  });
  fe.key('a');
  const SearchOutcome found = search();
  EXPECT_TRUE(found.listed);
  ASSERT_TRUE(found.chosen.has_value());
  EXPECT_STREQ(prog.app.place_name, "Little Arkansaw");
  EXPECT_STREQ(prog.app.area_name, "Boone K-Z");
  PlaceIndex want = find_place("Boone K-Z", "Little Arkansaw");
  EXPECT_EQ(prog.app.region, want.region);
  EXPECT_EQ(prog.app.area, want.area);
  EXPECT_EQ(prog.app.place, want.place);
  const Place& p = gazetteer.regions[want.region].areas[want.area].places[want.place];
  EXPECT_EQ(prog.app.latitude, p.latitude);
  EXPECT_EQ(prog.app.longitude, p.longitude);
  EXPECT_EQ(prog.ui.win_count, 0);
}

TEST_F(SearchDialog, LongListShowsMoreAndEscapeChangesNothing) {
  fe.keys("S").key(13).then([&] {
    EXPECT_NE(raw(24, 20, 60).find(" More! "), std::string::npos);
    EXPECT_NE(raw(1, 21, 40).find("Skylight, Washington H-S"), std::string::npos);
    EXPECT_NE(raw(23, 21, 40).find("Sulphur Springs, Yell Q-Y"), std::string::npos);
  });
  fe.key(27);
  const SearchOutcome found = search();
  EXPECT_TRUE(found.listed);
  EXPECT_FALSE(found.chosen.has_value());
  EXPECT_STREQ(prog.app.place_name, "Little Rock");
  EXPECT_EQ(prog.ui.win_count, 0);
}

TEST_F(SearchDialog, EnterAtOnceFindsNothingAndShowsTheNotice) {
  bool shown = false;
  fe.key(13).then([&] {
    shown = screen_has(SEARCH_NONE_NOTICE);
    EXPECT_EQ(raw(12, 0, 80).find(SEARCH_NONE_NOTICE), size_t((76 - 54) / 2 + 1));
  });
  fe.key(' ');
  const SearchOutcome found = search();
  EXPECT_FALSE(found.listed);
  EXPECT_FALSE(found.chosen.has_value());
  EXPECT_TRUE(shown);
  EXPECT_STREQ(prog.app.place_name, "Little Rock");
  EXPECT_EQ(prog.ui.win_count, 0);
}

TEST_F(SearchDialog, EscapeInTheFieldLeavesAtOnce) {
  std::string before = fe.screen_text();
  fe.then([&] { EXPECT_TRUE(screen_has(SEARCH_PROMPT)); });
  fe.keys("Smith").key(27);
  const SearchOutcome found = search();
  EXPECT_FALSE(found.listed);
  EXPECT_FALSE(found.chosen.has_value());
  EXPECT_EQ(fe.screen_text(), before);
  EXPECT_STREQ(prog.app.place_name, "Little Rock");
  EXPECT_EQ(fe.pending(), 0u);
}
}  // namespace
