#include "astro/horizon_events.h"

#include <cmath>
#include <utility>

#include "astro/secant.h"
#include "astro/time_base.h"
#include "astro/transit.h"

namespace {

constexpr double ARCMIN = ASTRO_PI / (180.0 * 60.0);
constexpr double SIN_HORIZON = -0.014543897651582657;  // sin(-50')
constexpr double MOON_RADIUS = 0.27249;                // equatorial earth radii
constexpr double SECOND = 1.0 / 86400.0;

// The bracketing step h. With K the curvature bound, a same-sign span whose
// ends lie more than K h^2 / 8 from the horizon (2.3 degrees at the equator
// for two hours, less towards the poles) cannot hold a crossing, and a span
// with a sign change whose mean slope exceeds K h holds exactly one: every
// rising and setting more than about 40 degrees of hour angle from the
// meridian is isolated by the first samples, and the minimum separation of
// events plays no part. Anything else is halved until it is decided. Steps
// of one to three hours give the same events over the world grid (within
// the refinement's 0.2 s); two cost the fewest evaluations.
constexpr double STEP = 2.0 / 24.0;
// Below this an interval is not halved further: a same-sign one could hide
// only a graze of K FLOOR^2 / 8, far below a thousandth of an arc-second.
constexpr double FLOOR = 2.0 * SECOND;
// The refinement's bracket width.
constexpr double TOLERANCE = 0.2 * SECOND;

// The site's geocentric position in the plane of its meridian, in
// equatorial earth radii (IAU 1976 flattening 1/298.257), and its zenith.
struct SitePosition {
  double rho_cos, rho_sin;  // distance from the axis, height above the equator
  double cos_lat, sin_lat;  // geodetic zenith
};

SitePosition site_position(double latitude) {
  const double b_over_a = 0.99664719;
  const double u = std::atan(b_over_a * std::tan(latitude));
  return {std::cos(u), b_over_a * std::sin(u), std::cos(latitude), std::sin(latitude)};
}

double clamp_latitude(double latitude) {
  if (latitude > ASTRO_PI / 2) return ASTRO_PI / 2;
  if (latitude < -ASTRO_PI / 2) return -ASTRO_PI / 2;
  return latitude;
}

double clearance(Luminary body, const Observer& site, const SitePosition& s, double t) {
  const LocalPlace lp = local_place(body, site, t);
  const double cd = std::cos(lp.place.declination), sd = std::sin(lp.place.declination);
  const double r = 1.0 / std::sin(lp.place.parallax);  // distance in earth radii
  // The body as seen from the site, in the frame of the meridian: x towards
  // the equator's meridian point, y west, z north.
  const double x = r * cd * std::cos(lp.hour_angle) - s.rho_cos;
  const double y = -r * cd * std::sin(lp.hour_angle);
  const double z = r * sd - s.rho_sin;
  const double distance = std::sqrt(x * x + y * y + z * z);
  const double sin_altitude = (x * s.cos_lat + z * s.sin_lat) / distance;
  if (body == Luminary::SUN) return sin_altitude - SIN_HORIZON;
  // The upper limb at -50': the centre lies a semidiameter lower.
  const double h0 = -50.0 * ARCMIN - std::asin(MOON_RADIUS / distance);
  return sin_altitude - std::sin(h0);
}

// A crossing between a and b, where fa and fb differ in sign: Illinois false
// position until the bracket is below TOLERANCE.
double refine(Luminary body, const Observer& site, const SitePosition& s, double a, double fa, double b, double fb) {
  const BracketedRoot r =
      illinois_root([&](double t) { return clearance(body, site, s, t); }, a, fa, b, fb, TOLERANCE, 0.0);
  return r.exact ? r.estimate : 0.5 * (r.a + r.b);
}

// The least value that a function with |f''| <= k can take on [0, w] given
// ga and gb at the ends: the minimum of the chord less k/2 u (w - u).
double lower_bound(double ga, double gb, double w, double k) {
  if (k <= 0) return std::fmin(ga, gb);
  double u = 0.5 * w - (gb - ga) / (k * w);
  if (u < 0) u = 0;
  if (u > w) u = w;
  return ga + (gb - ga) * u / w - 0.5 * k * u * (w - u);
}

struct Span {
  double a, fa, b, fb;
};

struct Finder {
  Luminary body;
  Observer site;
  SitePosition pos;
  double k;
  HorizonDay& out;

  void add(double t, bool rising) {
    if (out.count < MAX_HORIZON_EVENTS)
      out.events[out.count++] = {t, rising ? HorizonCrossing::RISE : HorizonCrossing::SET};
  }

  // Every crossing in (a, b]: a span is dropped when the curvature bound
  // proves it holds none, refined when it proves it holds one, else halved.
  void search(Span first) {
    Span stack[64];
    int depth = 0;
    stack[depth++] = first;
    while (depth > 0) {
      const Span sp = stack[--depth];
      const double w = sp.b - sp.a;
      const bool up_a = sp.fa > 0, up_b = sp.fb > 0;
      if (up_a == up_b) {
        const double sign = up_a ? 1.0 : -1.0;
        if (w <= FLOOR || lower_bound(sign * sp.fa, sign * sp.fb, w, k) > 0) continue;
      } else if (w <= FLOOR || std::fabs(sp.fb - sp.fa) > k * w * w) {
        // The mean slope exceeds k w: the slope keeps its sign, one crossing.
        add(refine(body, site, pos, sp.a, sp.fa, sp.b, sp.fb), up_b);
        continue;
      }
      if (depth + 2 > 64) continue;  // not reached: the depth is at most log2(STEP / FLOOR) + 1
      const double m = 0.5 * (sp.a + sp.b);
      const double fm = clearance(body, site, pos, m);
      // The later half first onto the stack, so spans leave in time order.
      stack[depth++] = {m, fm, sp.b, sp.fb};
      stack[depth++] = {sp.a, sp.fa, m, fm};
    }
  }
};

}  // namespace

double horizon_clearance(Luminary body, const Observer& site, double t) {
  const Observer o{clamp_latitude(site.latitude), site.longitude};
  return clearance(body, o, site_position(o.latitude), t);
}

double horizon_curvature_bound(Luminary body, double latitude) {
  // The geocentric sine of the altitude, sin(phi) sin(dec) + cos(phi) cos(dec)
  // cos(H), has a second derivative of at most
  //   |sin phi| (dec'^2 + |dec''|) + cos phi ((H' + dec')^2 + |dec''| + |H''|)
  // with H' at most the sidereal rate (both bodies move east in right
  // ascension). Bounds over 1900-2100, per day: the moon's dec' 0.13 rad
  // (7.4 degrees), dec'' and RA'' 0.06; the sun's dec' 0.007, dec'' and
  // RA'' 0.001. The margin of a tenth covers the topocentric shift (the
  // moon's parallax, 1/60 of its distance) and the slow change of its
  // semidiameter.
  const double rate = ASTRO_TWO_PI * 1.0027379093;
  const double dec1 = body == Luminary::SUN ? 0.007 : 0.13;
  const double dec2 = body == Luminary::SUN ? 0.001 : 0.06;
  const double ra2 = dec2;
  const double c = std::cos(clamp_latitude(latitude)), s = std::fabs(std::sin(clamp_latitude(latitude)));
  const double k = s * (dec1 * dec1 + dec2) + c * ((rate + dec1) * (rate + dec1) + dec2 + ra2);
  return 1.1 * k + 0.01;
}

HorizonDay horizon_day(Luminary body, const Observer& site, double start, double end) {
  HorizonDay out{};
  out.state = HorizonState::DOWN_ALL_DAY;
  if (!std::isfinite(start)) return out;
  if (std::isnan(site.latitude) || std::isnan(site.longitude)) return out;
  const Observer o{clamp_latitude(site.latitude), std::isfinite(site.longitude) ? site.longitude : 0.0};
  const SitePosition pos = site_position(o.latitude);
  const double f0 = clearance(body, o, pos, start);
  out.up_at_start = f0 > 0;
  out.state = out.up_at_start ? HorizonState::UP_ALL_DAY : HorizonState::DOWN_ALL_DAY;
  if (!(end > start)) return out;
  if (end > start + MAX_LOCAL_DAY) end = start + MAX_LOCAL_DAY;

  Finder finder{body, o, pos, horizon_curvature_bound(body, o.latitude), out};
  const int n = int(std::ceil((end - start) / STEP));
  const double h = (end - start) / n;
  double a = start, fa = f0;
  for (int i = 1; i <= n; ++i) {
    const double b = i == n ? end : start + i * h;
    const double fb = clearance(body, o, pos, b);
    finder.search({a, fa, b, fb});
    a = b;
    fa = fb;
  }
  // A crossing refined onto end itself belongs to the next interval.
  while (out.count > 0 && !(out.events[out.count - 1].instant < end)) --out.count;
  for (int i = 1; i < out.count; ++i)  // already in order but for refinement ties
    for (int j = i; j > 0 && out.events[j].instant < out.events[j - 1].instant; --j)
      std::swap(out.events[j], out.events[j - 1]);
  if (out.count > 0) out.state = HorizonState::CROSSINGS;
  return out;
}
