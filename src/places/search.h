// The name search: gazetteer places whose names sound like a typed name, by
// a four-character sound code, narrowed by the typed letters when there are
// too many, offered in a pick list.
#pragma once
#include <cstdint>
#include <list>
#include <optional>

#include "places/gazetteer.h"
#include "state/program.h"

// A sound code: an upper-case first character, three digits '0'..'6', and a
// terminator.
constexpr int SOUND_CODE_SIZE = 5;
constexpr int SOUNDEX_TEXT_MAX = 30;  // longest text soundex_code accepts

// The most candidates shown: one screen of pick-list rows.
constexpr int SEARCH_LIST_MAX = 23;

inline constexpr char SEARCH_PROMPT[] = "Please input a name for searching: ";
inline constexpr char SEARCH_LIST_TITLE[] = " ENT keeps ESC exits ";
inline constexpr char SEARCH_MORE_FOOTER[] = " More! ";
inline constexpr char SEARCH_NONE_NOTICE[] = " Sorry, none of the databased selections are similar. ";

struct SearchMatch {
  const char* name;  // the gazetteer's text
  char code[SOUND_CODE_SIZE];
  int16_t region, area, place;
};

// Writes the sound code of text into code: 1, or -1 (code untouched) when the
// text is longer than SOUNDEX_TEXT_MAX characters.
int soundex_code(const char* text, char* code);
// True when the name, from its first letter on, matches the sound code key;
// a '0' in the key matches any rest.
bool soundex_match(const char* key, const char* name);

// Fills `matches` with the candidates for the sound code of the typed text,
// in table order: every gazetteer place whose name matches, narrowed by the
// typed letters while more than SEARCH_LIST_MAX remain, then cut to the last
// SEARCH_LIST_MAX. Returns the count after narrowing, before the cut.
int search_candidates(const char* typed, std::list<SearchMatch>& matches);

// What the name search ended with: whether it got as far as listing the
// candidates (the caller then redraws the banners), and the place chosen
// from the list, which the caller makes current.
struct SearchOutcome {
  bool listed = false;  // false: no window, Escape at the name, or nothing found
  std::optional<PlaceSelection> chosen;
};

// The dialog of the main menu: asks for a name and lists the candidates.
SearchOutcome search_by_name(Program& prog);
