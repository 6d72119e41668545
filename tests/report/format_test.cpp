// The figures and the quoting the renderers share.
#include "report/format.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

TEST(ReportFormat, UtcTextAgreesWithTheCLibraryFrom1900To2100) {
  // Every 9973 hours and some seconds from 1900 to 2101, and the edges.
  for (int64_t t = -2208988800; t < 4133980800; t += 9973 * 3600 + 1234) {
    const time_t tt = time_t(t);
    std::tm tm{};
    ASSERT_TRUE(gmtime_r(&tt, &tm));
    char want[32];
    std::strftime(want, sizeof want, "%Y-%m-%dT%H:%M:%SZ", &tm);
    ASSERT_EQ(report_utc(t), want) << t;
  }
}

TEST(ReportFormat, CleanKeepsGoodUtf8AndReplacesTheRest) {
  struct {
    std::string in, out;
  } cases[] = {
      {"Lac \xC3\xA0 l'Ours \xE2\x80\x93 \xF0\x9F\x90\x9F", "Lac \xC3\xA0 l'Ours \xE2\x80\x93 \xF0\x9F\x90\x9F"},
      {"a\xFFz", "a\xEF\xBF\xBDz"},                              // a byte that leads nothing
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // an overlong slash
      {"\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong in three bytes
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"\xC3", "\xEF\xBF\xBD"},                                  // cut short at the end
      {"line\r\nnext\x1B[2J\tx", "line  next [2J\tx"},           // controls become spaces, tab stays
      {"\xC2\x9B"
       "1m",
       " 1m"},  // a C1 control
      {std::string("a\0b", 3), "a b"},
  };
  for (const auto& c : cases) EXPECT_EQ(report_clean(c.in), c.out) << c.in;
}

TEST(ReportFormat, QuotingOfEachFormat) {
  EXPECT_EQ(report_html("<b>\"Tom's\" & co</b>"), "&lt;b&gt;&quot;Tom&#39;s&quot; &amp; co&lt;/b&gt;");
  EXPECT_EQ(report_json_string("a\"b\\c\td</script>\x01"), "\"a\\\"b\\\\c\\td\\u003c/script> \"");
  EXPECT_EQ(report_csv_field("plain"), "plain");
  EXPECT_EQ(report_csv_field("Oak Grove, \"Yell\""), "\"Oak Grove, \"\"Yell\"\"\"");
  EXPECT_EQ(report_json_number(0.1), "0.1");
  EXPECT_EQ(report_json_number(1.0 / 0.0), "0");
}

TEST(ReportFormat, FiguresAsShown) {
  EXPECT_EQ(report_level(89.5), 90);
  EXPECT_EQ(report_level(-3), 0);
  EXPECT_EQ(report_level(131), 100);
  EXPECT_EQ(report_nearness(0.816), "0.82");
  EXPECT_EQ(report_nearness(0.04), "0.04");
  EXPECT_EQ(report_nearness(1), "1.00");
  EXPECT_EQ(report_coordinates(34.75, -92.28333), "34.7500 N, 92.2833 W");
  EXPECT_EQ(report_coordinates(-33.9, 151.2), "33.9000 S, 151.2000 E");
  EXPECT_EQ(report_edge({TwilightState::never, {}}), "never");
  EXPECT_EQ(report_edge({TwilightState::all_day, {}}), "all day");
  EXPECT_EQ(report_edge({TwilightState::at_time, {"5:31", 0}}), "5:31");
  const TwilightEdge never{TwilightState::never, {}}, dark{TwilightState::all_day, {}},
      dusk{TwilightState::at_time, {"19:02", 0}};
  EXPECT_EQ(report_twilight({never, never}, "-"), "never");
  EXPECT_EQ(report_twilight({dark, dark}, "-"), "all day");
  EXPECT_EQ(report_twilight({never, dusk}, "-"), "never-19:02");
  EXPECT_EQ(report_twilight({{TwilightState::at_time, {"5:31", 0}}, dusk}, "-"), "5:31-19:02");
}

}  // namespace
