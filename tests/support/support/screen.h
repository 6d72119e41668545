// The text page as tests read it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/headless/headless.h"

// Characters of a screen row from col, len cells, as raw code page 437.
std::string raw_text(const HeadlessFrontend& fe, int row, int col, int len);
// Whether some screen row contains the text (raw code page 437).
bool screen_has(const HeadlessFrontend& fe, const std::string& text);

// Fills the text page so that every cell differs from its neighbours in
// character and attribute, so a misplaced restore shows.
void fill_page_pattern();

// A copy of the whole text page, characters and attributes.
using PageCopy = std::vector<uint8_t>;
PageCopy page_copy();
