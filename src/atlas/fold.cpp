#include "atlas/fold.h"

#include <cstdint>

namespace {

// ASCII forms of U+00C0..U+017F; "" keeps the character.
// clang-format off
const char* const latin[0x180 - 0xC0] = {
    // U+00C0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    // U+00D0
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "ss",
    // U+00E0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    // U+00F0
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "y",
    // U+0100 Ā ā Ă ă Ą ą Ć ć Ĉ ĉ Ċ ċ Č č Ď ď
    "a", "a", "a", "a", "a", "a", "c", "c", "c", "c", "c", "c", "c", "c", "d", "d",
    // U+0110 Đ đ Ē ē Ĕ ĕ Ė ė Ę ę Ě ě Ĝ ĝ Ğ ğ
    "d", "d", "e", "e", "e", "e", "e", "e", "e", "e", "e", "e", "g", "g", "g", "g",
    // U+0120 Ġ ġ Ģ ģ Ĥ ĥ Ħ ħ Ĩ ĩ Ī ī Ĭ ĭ Į į
    "g", "g", "g", "g", "h", "h", "h", "h", "i", "i", "i", "i", "i", "i", "i", "i",
    // U+0130 İ ı Ĳ ĳ Ĵ ĵ Ķ ķ ĸ Ĺ ĺ Ļ ļ Ľ ľ Ŀ
    "i", "i", "ij", "ij", "j", "j", "k", "k", "k", "l", "l", "l", "l", "l", "l", "l",
    // U+0140 ŀ Ł ł Ń ń Ņ ņ Ň ň ŉ Ŋ ŋ Ō ō Ŏ ŏ
    "l", "l", "l", "n", "n", "n", "n", "n", "n", "n", "n", "n", "o", "o", "o", "o",
    // U+0150 Ő ő Œ œ Ŕ ŕ Ŗ ŗ Ř ř Ś ś Ŝ ŝ Ş ş
    "o", "o", "oe", "oe", "r", "r", "r", "r", "r", "r", "s", "s", "s", "s", "s", "s",
    // U+0160 Š š Ţ ţ Ť ť Ŧ ŧ Ũ ũ Ū ū Ŭ ŭ Ů ů
    "s", "s", "t", "t", "t", "t", "t", "t", "u", "u", "u", "u", "u", "u", "u", "u",
    // U+0170 Ű ű Ų ų Ŵ ŵ Ŷ ŷ Ÿ Ź ź Ż ż Ž ž ſ
    "u", "u", "u", "u", "w", "w", "y", "y", "y", "z", "z", "z", "z", "z", "z", "s",
};
// clang-format on

void put(std::string& out, char c) {
  if (c == ' ') {
    if (!out.empty() && out.back() != ' ') out += ' ';
    return;
  }
  out += c;
}

}  // namespace

std::string fold_name(std::string_view text) {
  std::string out;
  fold_name_into(text, out);
  return out;
}

void fold_name_into(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c >= 'A' && c <= 'Z')
        put(out, char(c - 'A' + 'a'));
      else if (c == '.' || c == '\'' || c == '`')
        continue;
      else if (c == '-' || c == '_' || c == '/' || c == ' ' || c == '\t')
        put(out, ' ');
      else
        put(out, char(c));
      continue;
    }
    // Two-byte UTF-8 sequences C3 80 .. C5 BF are U+00C0 .. U+017F.
    if (c >= 0xC3 && c <= 0xC5 && i + 1 < text.size()) {
      unsigned char d = static_cast<unsigned char>(text[i + 1]);
      if ((d & 0xC0) == 0x80) {
        uint32_t cp = (uint32_t(c & 0x1F) << 6) | (d & 0x3F);
        if (cp >= 0xC0 && *latin[cp - 0xC0]) {
          for (const char* p = latin[cp - 0xC0]; *p; ++p) put(out, *p);
          ++i;
          continue;
        }
      }
    }
    // U+2018 and U+2019 (the quotation marks written for an apostrophe or
    // the Samoan glottal stop) are dropped as apostrophes are.
    if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(text[i + 2]) == 0x98 || static_cast<unsigned char>(text[i + 2]) == 0x99)) {
      i += 2;
      continue;
    }
    out += char(c);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  expand_abbreviations(out);
}

void expand_abbreviations(std::string& text) {
  static const std::pair<std::string_view, std::string_view> words[] = {
      {"st", "saint"}, {"ste", "sainte"}, {"mt", "mount"}, {"ft", "fort"}};
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string_view word(text.data() + start, end - start);
    for (const auto& [shortened, full] : words)
      if (word == shortened) {
        text.replace(start, end - start, full);
        end = start + full.size();
        break;
      }
    start = end + 1;
  }
}
