// The model table and the printer descriptions as data: every record well
// formed, and every model able to print the whole screen.
#include <cstring>
#include <set>
#include <vector>

#include "print/printer_models.h"
#include "print_fixture.h"

namespace {

std::string trimmed(const char* s) {
  std::string t(s);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

TEST(PrinterModels, NamesAndOutputs) {
  for (int i = 0; i < PRINTER_MODEL_COUNT; ++i) EXPECT_EQ(std::strlen(PRINTER_MODEL_NAMES[i]), 24u) << i;
  struct {
    int model;
    const char* name;
  } cases[] = {{0, "AMT Office Printer"},
               {DEFAULT_PRINTER_MODEL, "Epson MX-80"},
               {99, "Ricoh PC Laser6000 - 100"},
               {121, "Toshiba P321, P321SL/SX"},
               {123, "Toshiba PageLaser 12"}};
  for (auto& c : cases) EXPECT_EQ(trimmed(PRINTER_MODEL_NAMES[c.model]), c.name);
  char name[OUTPUT_NAME_SIZE];
  make_output_file_name(name, 6, 4);
  EXPECT_STREQ(name, "F0704.DAT");
  make_output_file_name(name, 11, 25);
  EXPECT_STREQ(name, "F1225.DAT");
  EXPECT_STREQ(OUTPUT_PORTS[0], "LPT1");
  EXPECT_STREQ(OUTPUT_PORTS[3], "-");
  EXPECT_STREQ(OUTPUT_PORTS[7], "COM4");
}

// The templates of a block, split at their end bytes.
std::vector<std::string> templates_of(const PrinterDescription& d) {
  std::vector<std::string> t;
  const uint8_t* p = d.templates;
  for (int slot = 0; slot < TEMPLATE_SLOTS; ++slot) {
    std::string s;
    while (*p != TEMPLATE_END) s.push_back(char(*p++));
    ++p;
    t.push_back(s);
  }
  return t;
}

// Tags of a template as "value letter + format letter" ("S", "T", "Z" alone);
// an unterminated tag reads as "!".
std::vector<std::string> tags_of(const std::string& t) {
  std::vector<std::string> tags;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '<') continue;
    size_t end = t.find('>', i + 2);
    if (i + 1 < t.size() && t[i + 1] == '<') end = t.find('>', i + 3);
    if (end == std::string::npos) {
      tags.push_back("!");
      break;
    }
    tags.push_back(t.substr(i + 1, end - i - 1));
    i = end;
  }
  return tags;
}

TEST(PrinterDescriptions, EveryRecordIsWellFormed) {
  std::set<int> ids;
  const std::string formats = "0>A12345CFHL";
  int bad_formats = 0;
  for (int m = 0; m < PRINTER_MODEL_COUNT; ++m) {
    const PrinterDescription& d = PRINTER_DESCRIPTIONS[m];
    SCOPED_TRACE("model " + std::to_string(m));
    ASSERT_NE(d.templates, nullptr);
    EXPECT_EQ(d.format, 16);
    EXPECT_NE(d.identifier, 0);
    EXPECT_TRUE(ids.insert(d.identifier).second) << "identifier repeated";
    EXPECT_EQ(printer_description_id(m), d.identifier);
    size_t length = 0;
    for (const std::string& t : templates_of(d)) {
      length += t.size() + 1;
      for (const std::string& tag : tags_of(t)) {
        ASSERT_NE(tag, "!");
        if (tag == "S" || tag == "T" || tag == "Z") continue;
        // "<R>" has the closing '>' as its format letter.
        char format = tag.size() == 1 ? '>' : tag[1];
        EXPECT_LE(tag.size(), 2u) << tag;
        if (formats.find(format) == std::string::npos) {
          ++bad_formats;
          EXPECT_EQ(m, 85) << "tag <" << tag << ">";
          EXPECT_EQ(tag, "WB");
        }
      }
    }
    EXPECT_EQ(size_t(d.block_length), length);
    const PrinterParams& p = d.params;
    EXPECT_TRUE(p.kind == 2 || p.kind == 8 || p.kind == 16);
    EXPECT_TRUE(p.bits_per_byte >= 6 && p.bits_per_byte <= 8);
    EXPECT_TRUE(std::set<int>({1, 6, 7, 8, 16, 24}).count(p.rows_per_pass));
  }
  EXPECT_EQ(bad_formats, 1);
  EXPECT_EQ(PRINTER_DESCRIPTIONS[PRINTER_MODEL_COUNT].templates, nullptr);
}

TEST(PrinterDescriptions, ListedValues) {
  struct Case {
    int model, kind, reverse, shift, or_mask, add, doubling, bits, rows, h, v;
  } cases[] = {
      {0, 2, 0, 0, 0, 0, 0, 8, 8, 84, 84},      {12, 2, 0, 0, 0, 0, 0, 8, 8, 72, 60},
      {117, 2, 0, 0, 0, 0, 0, 8, 8, 60, 72},    {7, 2, 0, 0, 0x40, 0, 0, 6, 6, 72, 72},
      {26, 2, 1, 0, 0, 0x20, 0, 6, 6, 72, 72},  {33, 2, 1, 0, 0, 0x3F, 0, 6, 6, 144, 72},
      {44, 8, 0, 0, 0, 0, 0, 8, 24, 180, 180},  {57, 16, 0, 0, 0, 0, 0, 8, 1, 180, 180},
      {58, 16, 0, 0, 0, 0, 0, 8, 1, 180, 180},  {64, 2, 1, 0, 0, 0, 0x03, 7, 7, 84, 84},
      {100, 2, 0, 0, 0, 0, 0, 8, 1, 300, 300},  {101, 2, 1, 0, 0, 0x80, 0, 7, 7, 60, 60},
      {114, 2, 1, 1, 0x80, 0, 0, 7, 7, 60, 72}, {115, 2, 1, 0, 0, 0, 0, 8, 16, 120, 144},
      {120, 2, 0, 0, 0, 0, 0, 6, 8, 180, 180},  {18, 2, 0, 0, 0, 0, 0, 8, 8, 60, 216},
  };
  for (const Case& c : cases) {
    const PrinterParams& p = PRINTER_DESCRIPTIONS[c.model].params;
    int got[] = {p.kind,     p.reverse,       p.shift,         p.or_mask, p.add,
                 p.doubling, p.bits_per_byte, p.rows_per_pass, p.h_dpi,   p.v_dpi};
    int want[] = {c.kind, c.reverse, c.shift, c.or_mask, c.add, c.doubling, c.bits, c.rows, c.h, c.v};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(got[i], want[i]) << "model " << c.model << " byte " << i;
  }
  // ESC followed by a literal '<', stored as the escaped tag.
  for (int m : {20, 121, 122}) EXPECT_EQ(templates_of(PRINTER_DESCRIPTIONS[m])[TPL_LINE_END], "\x1b<<C>") << m;
  EXPECT_EQ(templates_of(PRINTER_DESCRIPTIONS[22])[TPL_POSITION], std::string("12:\x1b:\x1bX<XC>") + '\0' +
                                                                      "||15:\x1b"
                                                                      "A\x04<YF>");
  EXPECT_EQ(templates_of(PRINTER_DESCRIPTIONS[85])[TPL_GRAPHICS_ON], "\x1c<WB>");
}

TEST_F(PrintTest, EveryModelPrintsTheWholeScreen) {
  // The chart's job on a drawn screen; model 85 stops at its <WB> tag. A
  // completed job ends with the model's form feed, finish and reset.
  for (int c = 0; c < 16; ++c) {
    setfillstyle(SOLID_FILL, c);
    bar(c * 40, c * 30, c * 40 + 39, 479);
  }
  for (int m = 0; m < PRINTER_MODEL_COUNT; ++m) {
    SCOPED_TRACE("model " + std::to_string(m));
    set_print_options(0, -1, -1, 1, 1, 1);
    std::string out = job(m, 0, 0, getmaxx(), getmaxy(), 800, 0, 100, 100, m == 85 ? 0 : 1);
    if (m == 85) {
      EXPECT_EQ(printer_error(), PRINT_ERR_FORMAT);
      EXPECT_EQ(out.size(), 0u);
      continue;
    }
    std::vector<std::string> t = templates_of(PRINTER_DESCRIPTIONS[m]);
    std::string end = t[TPL_FORM_FEED] + t[TPL_FINISH] + t[TPL_RESET];
    ASSERT_GT(out.size(), 1000u);
    EXPECT_EQ(hex(out.substr(out.size() - end.size())), hex(end));
  }
}

TEST_F(PrintTest, UnknownIdentifierLoadsNothing) {
  select_printer_description(printer_description_id(46), OUT);
  select_printer_description(4242, OUT);
  EXPECT_EQ(printer_error(), PRINT_ERR_NO_DESCRIPTION);
  set_print_options(1, 0, 0, 0, 0, 0);
  // Model 46 is still loaded, but the error word keeps the job from the printer.
  EXPECT_EQ(run(0, 0, 7, 7, 0, 0, 0, 0, 0), "");
  select_printer_description(printer_description_id(46), OUT);
  EXPECT_EQ(printer_error(), PRINT_ERR_NONE);
  EXPECT_NE(run(0, 0, 7, 7, 0, 0, 0, 0, 1), "");
}

}  // namespace
