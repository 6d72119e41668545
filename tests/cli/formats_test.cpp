// The quoting rules of the output formats at their edges: iCalendar folding
// at 75 octets around UTF-8 characters, TEXT escaping, CSV quoting and
// numbers that read back exactly.
#include "cli/formats.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

namespace {

TEST(IcsFold, PiecesHoldAtMost75OctetsAndNeverSplitACharacter) {
  const std::string e_acute = "\xC3\xA9";  // two octets
  struct Case {
    std::string line;
    std::string folded;
  } cases[] = {
      {std::string(75, 'a'), std::string(75, 'a') + "\r\n"},
      {std::string(76, 'a'), std::string(75, 'a') + "\r\n a\r\n"},
      // A character across the 75th octet moves whole to the next line.
      {std::string(74, 'a') + e_acute, std::string(74, 'a') + "\r\n " + e_acute + "\r\n"},
      // Continuation lines carry 74 octets after their blank.
      {std::string(75 + 74 + 1, 'b'), std::string(75, 'b') + "\r\n " + std::string(74, 'b') + "\r\n b\r\n"},
      // So does a four-octet character whose third octet is the 76th.
      {std::string(73, 'a') + "\xF0\x9F\x90\x9F", std::string(73, 'a') + "\r\n \xF0\x9F\x90\x9F\r\n"},
      // Bytes that are no UTF-8 (a run of continuation bytes) are cut at 75.
      {std::string(80, '\x80'), std::string(75, '\x80') + "\r\n " + std::string(5, '\x80') + "\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ics_fold(c.line), c.folded) << c.line.size();
}

TEST(Quoting, TextCsvAndJsonEscapes) {
  EXPECT_EQ(ics_text("a,b;c\\d\ne"), "a\\,b\\;c\\\\d\\ne");
  EXPECT_EQ(csv_field("Lake Hole"), "Lake Hole");
  EXPECT_EQ(csv_field("Bo \"Hole\", Pond"), "\"Bo \"\"Hole\"\", Pond\"");
  EXPECT_EQ(csv_field("two\nlines"), "\"two\nlines\"");
  EXPECT_EQ(json_string("a\"b\\c\x01"), "\"a\\\"b\\\\c\\u0001\"");
}

TEST(Numbers, ShortestTextReadsBackExactly) {
  for (const double v : {0.1, 1.0 / 3, 6.892879648821156, 24.0, 0.0, -92.28333333333333,
                         std::numeric_limits<double>::denorm_min(), 1e300}) {
    const std::string text = json_number(v);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
  }
  for (const float v : {53.60834f, 0.43550408f, 100.0f, 1e-7f}) {
    const std::string text = json_number(v);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
  }
  EXPECT_EQ(json_number(24.0), "24");
  EXPECT_EQ(json_number(53.6f), "53.6");
}

}  // namespace
