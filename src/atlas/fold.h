// The form in which place names are compared: case and accents folded.
#pragma once
#include <string>
#include <string_view>

// Lower-case ASCII; the Latin letters of U+00C0-U+017F as their ASCII base
// ("Tromsø" -> "tromso", "Straße" -> "strasse", "Łódź" -> "lodz"); '.', apostrophes
// and U+2018/U+2019 dropped ("St. Mary's" -> "st marys"); '-', '_' and '/' as
// spaces; runs of spaces as one, none at the ends. Other bytes stay.
std::string fold_name(std::string_view text);

// The same into out (cleared first), for loops that fold many names.
void fold_name_into(std::string_view text, std::string& out);
