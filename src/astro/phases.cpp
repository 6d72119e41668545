#include "astro/phases.h"

#include <algorithm>
#include <cmath>

#include "astro/secant.h"
#include "astro/time_base.h"

namespace {

constexpr double SYNODIC_MONTH = 29.530589;
constexpr double EARTH_RADIUS_KM = 6378.14;

double phase_elongation(PrincipalPhase p) { return static_cast<int>(p) * (ASTRO_PI / 2); }

// Elongation less the phase's value, in (-pi, pi].
double phase_offset(PrincipalPhase p, double t) { return wrap_angle(moon_elongation(t) - phase_elongation(p)); }

double converge(PrincipalPhase p, double t) {
  return secant_root([p](double u) { return phase_offset(p, u); }, t, ASTRO_TWO_PI / SYNODIC_MONTH, 1e-12);
}

}  // namespace

double moon_elongation(double instant) {
  double e = moon_apparent(instant).ecliptic_longitude - sun_apparent(instant).ecliptic_longitude;
  reduce_to_range(e, ASTRO_TWO_PI);
  return e;
}

double moon_illuminated_fraction(double instant) {
  const ApparentPlace m = moon_apparent(instant), s = sun_apparent(instant);
  // Geocentric angle between the two, from equatorial coordinates.
  const double c = std::sin(m.declination) * std::sin(s.declination) +
                   std::cos(m.declination) * std::cos(s.declination) * std::cos(m.right_ascension - s.right_ascension);
  return 0.5 * (1.0 - c);
}

double next_principal_phase(PrincipalPhase phase, double after) {
  double ahead = -phase_offset(phase, after);
  if (ahead < 0) ahead += ASTRO_TWO_PI;
  double t = converge(phase, after + ahead / ASTRO_TWO_PI * SYNODIC_MONTH);
  for (int i = 0; i < 3 && t < after; ++i) t = converge(phase, t + SYNODIC_MONTH);
  return t;
}

const char* moon_phase_label(MoonPhaseName name) {
  static constexpr const char* LABELS[] = {"New",  "Waxing Crescent", "First Quarter", "Waxing Gibbous",
                                           "Full", "Waning Gibbous",  "Last Quarter",  "Waning Crescent"};
  return LABELS[static_cast<int>(name) & 7];
}

MoonPhaseName moon_phase_name(double start, double end) {
  // The quarter of the elongation at the start; a principal phase before
  // the end means the day contains it (the next one is at most a quarter
  // of a lunation away).
  const double e = moon_elongation(start);
  const int quarter = std::min(3, static_cast<int>(e / (ASTRO_PI / 2)));
  const auto next = static_cast<PrincipalPhase>((quarter + 1) % 4);
  const double t = next_principal_phase(next, start);
  if (t < end) return static_cast<MoonPhaseName>(2 * ((quarter + 1) % 4));
  // The elongation exactly on a principal value at the start.
  if (phase_offset(static_cast<PrincipalPhase>(quarter), start) == 0.0) return static_cast<MoonPhaseName>(2 * quarter);
  return static_cast<MoonPhaseName>(2 * quarter + 1);
}

double moon_distance_km(double instant) { return EARTH_RADIUS_KM / std::sin(moon_apparent(instant).parallax); }

double next_apsis(Apsis apsis, double after) {
  // Signed so that the apsis sought is a maximum.
  const auto value = [apsis](double t) {
    const double r = moon_distance_km(t);
    return apsis == Apsis::APOGEE ? r : -r;
  };
  constexpr double STEP = 0.25;
  double t0 = after - STEP, t1 = after, t2 = after + STEP;
  double v0 = value(t0), v1 = value(t1), v2 = value(t2);
  // An anomalistic month is under 29 days; 40 days of samples always hold one.
  for (int i = 0; i < 40 * 4 && !(v1 >= v0 && v1 > v2); ++i) {
    t0 = t1;
    v0 = v1;
    t1 = t2;
    v1 = v2;
    t2 += STEP;
    v2 = value(t2);
  }
  // Golden-section search in [t0, t2].
  constexpr double G = 0.6180339887498949;
  double a = t0, b = t2;
  double c = b - G * (b - a), d = a + G * (b - a);
  double fc = value(c), fd = value(d);
  while (b - a > 1e-5) {
    if (fc > fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - G * (b - a);
      fc = value(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + G * (b - a);
      fd = value(d);
    }
  }
  const double t = 0.5 * (a + b);
  return t < after ? next_apsis(apsis, after + 0.5) : t;
}

LunarEvents lunar_events(double start, double end) {
  LunarEvents out{};
  if (end > start + 62.0) end = start + 62.0;
  PhaseInstant found[12];
  int n = 0;
  for (int p = 0; p < 4; ++p) {
    const auto phase = static_cast<PrincipalPhase>(p);
    for (double t = next_principal_phase(phase, start); t < end && n < 12; t = next_principal_phase(phase, t + 1.0))
      found[n++] = {phase, t};
  }
  for (int i = 1; i < n; ++i)  // insertion sort: a handful of entries
    for (int j = i; j > 0 && found[j].instant < found[j - 1].instant; --j) std::swap(found[j], found[j - 1]);
  out.phase_count = std::min(n, 9);
  std::copy(found, found + out.phase_count, out.phases);
  for (double t = next_apsis(Apsis::PERIGEE, start); t < end && out.perigee_count < 3;
       t = next_apsis(Apsis::PERIGEE, t + 5.0))
    out.perigee[out.perigee_count++] = t;
  for (double t = next_apsis(Apsis::APOGEE, start); t < end && out.apogee_count < 3;
       t = next_apsis(Apsis::APOGEE, t + 5.0))
    out.apogee[out.apogee_count++] = t;
  return out;
}
