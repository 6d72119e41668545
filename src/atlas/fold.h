// The form in which place names are compared: case and accents folded.
#pragma once
#include <string>
#include <string_view>

// Lower-case ASCII; the Latin letters of U+00C0-U+017F as their ASCII base
// ("Tromsø" -> "tromso", "Straße" -> "strasse", "Łódź" -> "lodz"); '.', apostrophes
// and U+2018/U+2019 dropped; '-', '_' and '/' as spaces; runs of spaces as
// one, none at the ends; the words "st", "ste", "mt", "ft" written out as
// "saint", "sainte", "mount", "fort", as GNIS spells them ("St. Mary's" ->
// "saint marys"). Other bytes stay.
std::string fold_name(std::string_view text);

// The same into out (cleared first), for loops that fold many names.
void fold_name_into(std::string_view text, std::string& out);

// Writes out the abbreviated words of an otherwise folded text in place.
void expand_abbreviations(std::string& folded);
