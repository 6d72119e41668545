// The embedded fonts against code page 437: every byte draws its character.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/graphics_fonts.h"
#include "platform/text_render.h"

namespace fs = std::filesystem;

namespace {
using Glyph16 = std::array<uint8_t, 16>;

// One console font (PSF1 or PSF2, 8 x 16) as its Unicode table gives it:
// for each code point, the glyph the font draws for it as its own character
// (the first code point listed for a glyph; the others are stand-ins).
std::map<char32_t, Glyph16> own_glyphs(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u32 = [&](size_t i) {
    return uint32_t(d[i]) | uint32_t(d[i + 1]) << 8 | uint32_t(d[i + 2]) << 16 | uint32_t(d[i + 3]) << 24;
  };
  std::map<char32_t, Glyph16> out;
  size_t at, count, size;
  bool psf2 = d.size() > 32 && u32(0) == 0x864AB572u;
  if (psf2) {
    at = u32(8), count = u32(16), size = u32(20);
  } else if (d.size() > 4 && d[0] == 0x36 && d[1] == 0x04) {
    at = 4, count = d[2] & 1 ? 512 : 256, size = d[3];
  } else {
    ADD_FAILURE() << path << " is not a PC Screen Font";
    return out;
  }
  EXPECT_EQ(size, 16u) << path;
  size_t i = at + count * size;
  for (size_t g = 0; g < count && i < d.size(); ++g) {
    Glyph16 bm{};
    std::memcpy(bm.data(), &d[at + g * size], 16);
    bool first = true, sequence = false;
    while (i < d.size()) {
      char32_t cp;
      if (psf2) {
        uint8_t b = d[i];
        if (b == 0xFF) {
          ++i;
          break;
        }
        if (b == 0xFE) {
          ++i;
          sequence = true;
          continue;
        }
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        cp = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
        for (int k = 1; k <= extra; ++k) cp = cp << 6 | (d[i + k] & 0x3F);
        i += 1 + extra;
      } else {
        cp = d[i] | d[i + 1] << 8;
        i += 2;
        if (cp == 0xFFFF) break;
        if (cp == 0xFFFE) {
          sequence = true;
          continue;
        }
      }
      if (first && !sequence) out.emplace(cp, bm);
      first = false;
    }
  }
  return out;
}

// The console fonts the build embeds, unpacked in the build tree.
std::vector<std::map<char32_t, Glyph16>> source_fonts() {
  std::vector<std::map<char32_t, Glyph16>> fonts;
  for (const auto& e : fs::directory_iterator(fs::path(LUNAFIN_BINARY_DIR) / "generated")) {
    const std::string name = e.path().filename().string();
    if (name.size() > 9 && name.ends_with("VGA16.psf")) fonts.push_back(own_glyphs(e.path()));
  }
  return fonts;
}

std::string hex(int b) {
  char s[8];
  std::snprintf(s, sizeof s, "0x%02X", b);
  return s;
}
}  // namespace

// Each byte's glyph is one a console font draws for the byte's Unicode
// character as its own, never a stand-in (an arrow for a pointer, a single
// line for a double one). No console font has U+25BA or U+25C4: the pointers
// are the solid triangles. 0x00, 0x20 and 0xFF are blank.
TEST(TextFont, EveryByteIsTheGlyphOfItsCodePage437Character) {
  const auto fonts = source_fonts();
  ASSERT_GE(fonts.size(), 2u) << "the unpacked console fonts under " << LUNAFIN_BINARY_DIR << "/generated";
  const std::map<char32_t, char32_t> LOOK_ALIKE = {{U'►', U'▶'}, {U'◄', U'◀'}};
  for (int b = 0; b < 256; ++b) {
    Glyph16 got;
    std::memcpy(got.data(), PC_FONT_8X16[b], 16);
    if (b == 0x00 || b == 0x20 || b == 0xFF) {
      EXPECT_EQ(got, Glyph16{}) << hex(b) << " is blank";
      continue;
    }
    char32_t want = cp437_to_unicode(uint8_t(b));
    if (auto it = LOOK_ALIKE.find(want); it != LOOK_ALIKE.end()) want = it->second;
    bool drawn_by_some_font = false, matches = false;
    for (const auto& font : fonts)
      if (auto it = font.find(want); it != font.end()) {
        drawn_by_some_font = true;
        matches |= it->second == got;
      }
    EXPECT_TRUE(drawn_by_some_font) << hex(b) << ": no console font draws U+" << std::hex << unsigned(want);
    EXPECT_TRUE(matches) << hex(b) << " is not the glyph of U+" << std::hex << unsigned(want);
  }
}

// Code page 437 has no two characters alike: apart from the three blanks
// (0x00, 0x20, 0xFF) no two bytes share a glyph, in the text font and in the
// graphics library's 8 x 8 font.
TEST(TextFont, NoTwoBytesShareAGlyph) {
  auto check = [](const char* font, auto rows) {
    std::map<std::vector<uint8_t>, int> seen;
    for (int b = 0; b < 256; ++b) {
      if (b == 0x00 || b == 0x20 || b == 0xFF) continue;
      auto [it, fresh] = seen.emplace(rows(b), b);
      EXPECT_TRUE(fresh) << font << ": " << hex(b) << " draws as " << hex(it->second);
    }
  };
  check("8 x 16", [](int b) { return std::vector<uint8_t>(PC_FONT_8X16[b], PC_FONT_8X16[b] + 16); });
  check("8 x 8", [](int b) { return std::vector<uint8_t>(GRAPH_FONT_8X8[b], GRAPH_FONT_8X8[b] + 8); });
}
