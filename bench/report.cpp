// Cost of the month view's pages: one month of 31 days (the renderers' test
// month) rendered as text, CSV, JSON and HTML, each alone and all four, and
// the rating of its days. The prediction that fills the records is not in
// these figures.
#include <benchmark/benchmark.h>

#include "fixture.h"
#include "report/render.h"

namespace {

const ReportMonth& month() {
  static const ReportMonth m = fixture_month();
  return m;
}

template <std::string (*Render)(const ReportMonth&)>
void BM_Render(benchmark::State& state) {
  const ReportMonth& m = month();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string page = Render(m);
    bytes += page.size();
    benchmark::DoNotOptimize(page);
  }
  state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK_TEMPLATE(BM_Render, month_text)->Name("BM_MonthText")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Render, month_csv)->Name("BM_MonthCsv")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Render, month_json)->Name("BM_MonthJson")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Render, month_html)->Name("BM_MonthHtml")->Unit(benchmark::kMicrosecond);

void BM_MonthAllFormats(benchmark::State& state) {
  const ReportMonth& m = month();
  for (auto _ : state) {
    std::string t = month_text(m), c = month_csv(m), j = month_json(m), h = month_html(m);
    benchmark::DoNotOptimize(t);
    benchmark::DoNotOptimize(c);
    benchmark::DoNotOptimize(j);
    benchmark::DoNotOptimize(h);
  }
}
BENCHMARK(BM_MonthAllFormats)->Unit(benchmark::kMicrosecond);

void BM_RateMonth(benchmark::State& state) {
  const ReportMonth& m = month();
  for (auto _ : state) {
    int sum = 0;
    for (const ReportDay& d : m.days) sum += rate_day(d).value;
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(rank_best_days(m.days));
  }
}
BENCHMARK(BM_RateMonth)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
