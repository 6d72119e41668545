// Test data for the month renderers: a made-up place and a month whose
// figures follow simple formulas (sun times drifting a minute a day, the moon
// an hour later each day, a curve of bumps at those times), not any place's
// astronomy. Ratings are computed by rate_day.
#pragma once
#include <string>

#include "report/report.h"

// March 2031 (starts on a Saturday) at a made-up place whose name needs
// escaping in every format.
ReportMonth fixture_month();
// One day of it, for renderers of single days.
ReportDay fixture_day(int day);
// The fixture place's name before any cleaning.
extern const char FIXTURE_PLACE[];
