#include "places/search.h"

#include <cstring>
#include <string>
#include <vector>

#include "places/gazetteer.h"
#include "places/text_field.h"
#include "state/program.h"
#include "textui/pick_list.h"
#include "textui/window.h"

namespace {
constexpr int SEARCH_FIELD_WIDTH = 20;
constexpr char SEARCH_FIELD_INITIAL[] = "....................";

bool is_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The digit of a character: letters by their sound group, everything else 0.
char sound_digit(char c) {
  switch (upper(c)) {
    case 'B':
    case 'F':
    case 'P':
    case 'V': return '1';
    case 'C':
    case 'G':
    case 'J':
    case 'K':
    case 'Q':
    case 'S':
    case 'X':
    case 'Z': return '2';
    case 'D':
    case 'T': return '3';
    case 'L': return '4';
    case 'M':
    case 'N': return '5';
    case 'R': return '6';
    default: return '0';
  }
}
}  // namespace

int soundex_code(const char* text, char* code) {
  size_t length = std::strlen(text);
  if (length > size_t(SOUNDEX_TEXT_MAX)) return -1;
  std::memcpy(code, "?000", SOUND_CODE_SIZE);
  code[0] = upper(text[0]);
  if (length == 0) return 1;
  char previous = sound_digit(text[0]);
  int written = 0;
  for (size_t i = 1; i < length && written < 3; ++i) {
    char digit = sound_digit(text[i]);
    if (digit == previous) continue;
    // A 0 is never written, but it ends a run of equal digits.
    if (digit != '0') code[1 + written++] = digit;
    previous = digit;
  }
  return 1;
}

bool soundex_match(const char* key, const char* name) {
  while (*name && !is_letter(static_cast<unsigned char>(*name))) ++name;
  if (!*name || upper(*name) != key[0]) return false;
  // One name at a time, through a copy of at most SOUNDEX_TEXT_MAX characters.
  char copy[SOUNDEX_TEXT_MAX + 1];
  size_t n = std::strlen(name);
  if (n > size_t(SOUNDEX_TEXT_MAX)) n = SOUNDEX_TEXT_MAX;
  std::memcpy(copy, name, n);
  copy[n] = '\0';
  char code[SOUND_CODE_SIZE];
  soundex_code(copy, code);
  for (int p = 1; p <= 3; ++p) {
    if (key[p] == '0') return true;
    if (key[p] != code[p]) return false;
  }
  return true;
}

int search_candidates(const char* typed, std::list<SearchMatch>& matches) {
  matches.clear();
  char key[SOUND_CODE_SIZE];
  // Longer than a code can be made of: nothing is like it.
  if (soundex_code(typed, key) < 0) return 0;
  for (int r = 0; r < gazetteer.region_count; ++r) {
    const Region& region = gazetteer.regions[r];
    for (int a = 0; a < region.area_count; ++a) {
      const Area& area = region.areas[a];
      for (int p = 0; p < area.place_count; ++p) {
        const char* name = area.places[p].name;
        if (!soundex_match(key, name)) continue;
        SearchMatch m{name, {}, int16_t(r), int16_t(a), int16_t(p)};
        soundex_code(name, m.code);
        matches.push_back(m);
      }
    }
  }

  // Narrow by the typed letters, position by position, comparing exactly;
  // stop the moment the list fits, even in the middle of a walk.
  int n = int(matches.size());
  size_t typed_length = std::strlen(typed);
  for (size_t p = 1; p < typed_length && n > SEARCH_LIST_MAX; ++p) {
    for (auto it = matches.begin(); it != matches.end() && n > SEARCH_LIST_MAX;) {
      const char* name = it->name;
      bool same = std::strlen(name) > p && name[p] == typed[p];
      if (same) {
        ++it;
      } else {
        it = matches.erase(it);
        --n;
      }
    }
  }
  int narrowed = n;
  while (n > SEARCH_LIST_MAX) {
    matches.pop_front();
    --n;
  }
  return narrowed;
}

SearchOutcome search_by_name(Program& prog) {
  pick_colors(prog, 0x70, 0x3F, 0x4E);
  win_set_colors(prog, 0x70, 0x3F);

  char typed[SEARCH_FIELD_WIDTH + 1];
  int w = win_open(prog, 11, 10, 13, 70, 2);
  if (w < 0) return {};
  win_goto(prog, w, 0, 1);
  win_write(prog, w, SEARCH_PROMPT);
  int ended = edit_text_field(prog, w, 0, 36, SEARCH_FIELD_WIDTH, typed, SEARCH_FIELD_INITIAL);
  win_close(prog, w);
  if (ended == 27) return {};

  std::list<SearchMatch> matches;
  int narrowed = search_candidates(typed, matches);
  if (matches.empty()) {
    show_notice(prog, SEARCH_NONE_NOTICE);
    return {};
  }

  std::vector<std::string> rows;
  std::vector<const SearchMatch*> chosen_from;
  for (const SearchMatch& m : matches) {
    rows.push_back(std::string(m.name) + ", " + gazetteer.regions[m.region].areas[m.area].name);
    chosen_from.push_back(&m);
  }
  std::vector<const char*> texts;
  for (const std::string& row : rows) texts.push_back(row.c_str());

  SearchOutcome outcome;
  outcome.listed = true;
  int list = pick_create(prog, 0, 20, SEARCH_LIST_TITLE, int(texts.size()), texts.data(), 1);
  if (list >= 0) {
    if (narrowed > SEARCH_LIST_MAX) win_footer(prog, prog.ui.pick_lists[list].window, SEARCH_MORE_FOOTER, 0);
    int choice = pick_select(prog, list, 0);
    if (choice >= 0 && choice < int(chosen_from.size())) {
      const SearchMatch& m = *chosen_from[size_t(choice)];
      outcome.chosen = PlaceSelection{m.region, m.area, m.place};
    }
    pick_close(prog, list);
  }
  return outcome;
}
