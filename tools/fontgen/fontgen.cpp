// Build-time generator of the graphics library's fonts: the 8 x 8 bitmap font
// in code page 437 order, taken from PC Screen Font files through their
// Unicode tables, and three stroked fonts from Hershey .jhf files; and of the
// VGA's 8 x 16 text-mode font, likewise from PC Screen Font files.
//
//   fontgen OUT.cpp BITMAP.psf [MORE.psf ...] -- TRIPLEX.jhf SANS.jhf SMALL.jhf
//   fontgen --text16 OUT.cpp BITMAP.psf [MORE.psf ...]
//
// The first bitmap font that draws a code point as its own character wins
// (a glyph a font only lists as a stand-in counts where no font has one of
// its own); a few code points are drawn here or taken from a look-alike.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

struct Bitmap {
  uint8_t rows[16];
};

[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "fontgen: %s\n", what.c_str());
  std::exit(1);
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) die("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Decodes one UTF-8 sequence at s[i], advancing i; 0xFFFD on a bad byte.
char32_t next_utf8(const std::string& s, size_t& i) {
  auto b = uint8_t(s[i++]);
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t cp = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
  for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (uint8_t(s[i++]) & 0x3F);
  return cp;
}

// Glyphs by code point. A PSF Unicode table lists for each glyph the code
// points it draws: the first is the character the glyph was drawn for, the
// rest are stand-ins the font offers where it has no glyph of their own (an
// arrow for a triangle, a single box line for a double one). A code point
// takes its own glyph from the first font that has one; a stand-in only
// where no font has it as its own.
struct Glyphs {
  std::map<char32_t, Bitmap> own, stand_in;
  // The glyph for cp, or null.
  const Bitmap* find(char32_t cp) const {
    if (auto it = own.find(cp); it != own.end()) return &it->second;
    if (auto it = stand_in.find(cp); it != stand_in.end()) return &it->second;
    return nullptr;
  }
};

// Reads a PSF1 or PSF2 file of 8 x height glyphs into out (single code
// points only; sequences are skipped; a code point already there is kept).
void read_psf(const std::string& path, Glyphs& out, size_t height = 8) {
  std::string d = slurp(path);
  auto u8 = [&](size_t i) { return i < d.size() ? uint8_t(d[i]) : uint8_t(0); };
  auto u32 = [&](size_t i) {
    return uint32_t(u8(i)) | uint32_t(u8(i + 1)) << 8 | uint32_t(u8(i + 2)) << 16 | uint32_t(u8(i + 3)) << 24;
  };
  size_t glyphs_at, count, size, table_at;
  bool utf8;
  if (u8(0) == 0x36 && u8(1) == 0x04) {
    int mode = u8(2);
    size = u8(3);
    count = mode & 1 ? 512 : 256;
    glyphs_at = 4;
    if (!(mode & 0x06)) die(path + ": no Unicode table");
    utf8 = false;
  } else if (u32(0) == 0x864AB572u) {
    glyphs_at = u32(8);
    if (!(u32(12) & 1)) die(path + ": no Unicode table");
    count = u32(16);
    size = u32(20);
    if (u32(24) != height || u32(28) != 8) die(path + ": not an 8 x " + std::to_string(height) + " font");
    utf8 = true;
  } else {
    die(path + ": not a PC Screen Font");
  }
  if (size != height) die(path + ": not an 8 x " + std::to_string(height) + " font");
  table_at = glyphs_at + count * size;
  if (table_at > d.size()) die(path + ": truncated");
  size_t i = table_at;
  for (size_t g = 0; g < count && i < d.size(); ++g) {
    Bitmap bm{};
    for (size_t r = 0; r < height; ++r) bm.rows[r] = u8(glyphs_at + g * size + r);
    bool in_sequence = false, first = true;
    while (i < d.size()) {
      char32_t cp;
      if (utf8) {
        uint8_t b = u8(i);
        if (b == 0xFF) {
          ++i;
          break;
        }
        if (b == 0xFE) {
          ++i;
          in_sequence = true;
          continue;
        }
        cp = next_utf8(d, i);
      } else {
        cp = u8(i) | u8(i + 1) << 8;
        i += 2;
        if (cp == 0xFFFF) break;
        if (cp == 0xFFFE) {
          in_sequence = true;
          continue;
        }
      }
      if (in_sequence) continue;
      (first ? out.own : out.stand_in).emplace(cp, bm);
      first = false;
    }
  }
}

struct StrokeGlyph {
  int left, right;
  std::vector<int> points;  // x, y pairs; x == -128 is a pen-up
};

// Hershey .jhf: per glyph a 5-column number, a 3-column vertex count (the
// bounds pair included), then that many coordinate pairs as letters
// relative to 'R'; " R" lifts the pen. Long glyphs continue on the next line.
std::vector<StrokeGlyph> read_jhf(const std::string& path) {
  std::string raw = slurp(path), s;
  for (char c : raw)
    if (c != '\n' && c != '\r') s += c;
  std::vector<StrokeGlyph> out;
  size_t i = 0;
  while (i + 8 <= s.size()) {
    int n = std::atoi(s.substr(i + 5, 3).c_str());
    if (n < 1 || i + 8 + 2 * size_t(n) > s.size()) die(path + ": bad glyph record");
    const char* p = s.data() + i + 8;
    StrokeGlyph g;
    g.left = p[0] - 'R';
    g.right = p[1] - 'R';
    for (int k = 1; k < n; ++k) {
      char a = p[2 * k], b = p[2 * k + 1];
      if (a == ' ' && b == 'R') {
        g.points.push_back(-128);
        g.points.push_back(0);
      } else {
        g.points.push_back(a - 'R');
        g.points.push_back(b - 'R');
      }
    }
    out.push_back(g);
    i += 8 + 2 * size_t(n);
  }
  if (out.size() < 95) die(path + ": fewer than 95 glyphs");
  return out;
}

// Glyphs drawn here: code points no console font has, and the Greek letters
// and signs of code page 437, whose images in the console fonts do not match
// their Unicode tables (alpha draws as sharp s, Gamma as a box tee, ...).
void hand_drawn(Glyphs& m) {
  const std::pair<char32_t, Bitmap> drawn[] = {
      {0x03B1, {{0x00, 0x76, 0xDC, 0xC8, 0xDC, 0x76, 0x00, 0x00}}},  // alpha
      {0x0393, {{0xFE, 0xC6, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0x00}}},  // Gamma
      {0x03C0, {{0x00, 0xFE, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x00}}},  // pi
      {0x03A3, {{0xFE, 0xC6, 0x60, 0x30, 0x60, 0xC6, 0xFE, 0x00}}},  // Sigma
      {0x03C3, {{0x00, 0x00, 0x7E, 0xD8, 0xD8, 0xD8, 0x70, 0x00}}},  // sigma
      {0x03C4, {{0x00, 0x76, 0xDC, 0x18, 0x18, 0x18, 0x18, 0x00}}},  // tau
      {0x03A6, {{0xFC, 0x30, 0x78, 0xCC, 0xCC, 0x78, 0x30, 0xFC}}},  // Phi
      {0x0398, {{0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0x6C, 0x38, 0x00}}},  // Theta
      {0x03A9, {{0x38, 0x6C, 0xC6, 0xC6, 0x6C, 0x6C, 0xEE, 0x00}}},  // Omega
      {0x03B4, {{0x1C, 0x30, 0x18, 0x7C, 0xCC, 0xCC, 0x78, 0x00}}},  // delta
      {0x221E, {{0x00, 0x00, 0x7E, 0xDB, 0xDB, 0x7E, 0x00, 0x00}}},  // infinity
      {0x03C6, {{0x06, 0x0C, 0x7E, 0xDB, 0xDB, 0x7E, 0x60, 0xC0}}},  // phi
      {0x03B5, {{0x38, 0x60, 0xC0, 0xF8, 0xC0, 0x60, 0x38, 0x00}}},  // epsilon
      {0x2229, {{0x78, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x00}}},  // intersection
      {0x2261, {{0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00, 0x00}}},  // identical to
      {0x20A7, {{0xF8, 0xCC, 0xCC, 0xFA, 0xC6, 0xCF, 0xC6, 0xC7}}},  // peseta
      {0x2310, {{0x00, 0x00, 0x00, 0xFC, 0xC0, 0xC0, 0x00, 0x00}}},  // reversed not
  };
  for (const auto& d : drawn) m.own[d.first] = d.second;
}

}  // namespace

// Look-alikes for the pointers of code page 437 (U+25BA, U+25C4), which no
// console font has: the solid triangles pointing right and left, from a
// font that draws them as its own (the arrows some fonts also list for
// them are other characters of the code page).
void add_look_alikes(Glyphs& glyphs) {
  const std::pair<char32_t, char32_t> alike[] = {
      {0x25BA, 0x25B6}, {0x25BA, 0x25B8}, {0x25C4, 0x25C0}, {0x25C4, 0x25C2}};
  for (const auto& [want, have] : alike)
    if (!glyphs.own.count(want))
      if (auto it = glyphs.own.find(have); it != glyphs.own.end()) glyphs.own.emplace(want, it->second);
}

// The rows of a font table in code page 437 order, one line a byte value
// (byte 0 is a blank, 0xFF the no-break space).
void write_table(std::ostringstream& o, const Glyphs& glyphs, int height) {
  for (int b = 0; b < 256; ++b) {
    char32_t cp = b == 0 ? U' ' : cp437_to_unicode(uint8_t(b));
    if (b == 0xFF) cp = 0x00A0;
    const Bitmap* g = glyphs.find(cp);
    if (!g && cp == 0x00A0) g = glyphs.find(U' ');
    if (!g) {
      char msg[80];
      std::snprintf(msg, sizeof msg, "no 8 x %d glyph for code page 437 byte 0x%02X (U+%04X)", height, b, unsigned(cp));
      die(msg);
    }
    o << "  {";
    for (int r = 0; r < height; ++r) o << (r ? ", " : "") << unsigned(g->rows[r]);
    o << "},\n";
  }
}

// The text-mode font: the first file that draws a code point as its own
// character gives its glyph.
int text16(int argc, char** argv) {
  if (argc < 4) die("usage: fontgen --text16 OUT.cpp BITMAP.psf...");
  Glyphs glyphs;
  for (int a = 3; a < argc; ++a) read_psf(argv[a], glyphs, 16);
  add_look_alikes(glyphs);
  std::ostringstream o;
  o << "// Generated by tools/fontgen from the system's console fonts.\n"
       "#include \"platform/text_render.h\"\n\n"
       "const uint8_t PC_FONT_8X16[256][16] = {\n";
  write_table(o, glyphs, 16);
  o << "};\n";
  std::ofstream out(argv[2], std::ios::binary);
  out << o.str();
  if (!out.flush()) die(std::string("cannot write ") + argv[2]);
  return 0;
}

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--text16") return text16(argc, argv);
  if (argc < 7) die("usage: fontgen OUT.cpp BITMAP.psf... -- TRIPLEX.jhf SANS.jhf SMALL.jhf");
  std::string out_path = argv[1];
  Glyphs glyphs;
  int a = 2;
  hand_drawn(glyphs);
  for (; a < argc && std::string(argv[a]) != "--"; ++a) read_psf(argv[a], glyphs);
  if (argc - a != 4) die("three .jhf files expected after --");
  add_look_alikes(glyphs);

  std::ostringstream o;
  o << "// Generated by tools/fontgen from the system's console and Hershey fonts.\n"
       "#include \"platform/graphics_fonts.h\"\n\n"
       "const uint8_t GRAPH_FONT_8X8[256][8] = {\n";
  write_table(o, glyphs, 8);
  o << "};\n\n";

  std::vector<int> points;
  std::ostringstream fonts;
  fonts << "const GraphStrokeFont GRAPH_STROKE_FONTS[3] = {\n";
  for (int f = 0; f < 3; ++f) {
    std::string path = argv[a + 1 + f];
    std::vector<StrokeGlyph> g = read_jhf(path);
    fonts << "  {{\n";
    for (int c = 0; c < 95; ++c) {
      size_t first = points.size() / 2;
      points.insert(points.end(), g[c].points.begin(), g[c].points.end());
      fonts << "    {" << g[c].left << ", " << g[c].right << ", " << first << ", " << g[c].points.size() / 2 << "},\n";
    }
    fonts << "  }},\n";
  }
  fonts << "};\n";
  o << "const int8_t GRAPH_STROKE_POINTS[] = {\n";
  for (size_t k = 0; k < points.size(); ++k) o << points[k] << (k % 24 == 23 ? ",\n" : ",");
  o << "\n};\n\n" << fonts.str();

  std::ofstream out(out_path, std::ios::binary);
  out << o.str();
  if (!out.flush()) die("cannot write " + out_path);
  return 0;
}
