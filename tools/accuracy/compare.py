#!/usr/bin/python3
"""Measures the program's sunrise, sunset, moonrise and moonset against an
independent ephemeris (PyEphem, Debian's python3-ephem) for every decade from
1900 to 2100.

The program's times come from tools/accuracy/rise_set_grid (built with the
program); each is compared with the ephemeris event of the same kind nearest
to it, under the program's own horizon definitions:

  sun   the centre 50' below the horizon (34' refraction + 16' semidiameter),
        no refraction model on the ephemeris side (pressure 0)
  moon  the centre at a geocentric altitude of parallax - semidiameter - 50',
        i.e. its upper limb 50' below the horizon as seen from the surface

and the moon also against the standard horizon (upper limb 34' below the
horizon: the centre at parallax - semidiameter - 34').

    tools/accuracy/compare.py [--markdown] [path/to/rise_set_grid]

Installs python3-ephem with apt-get when it is missing. Not part of ./test.
"""
import math
import os
import shutil
import subprocess
import sys

SYSTEM_PYTHON = "/usr/bin/python3"
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def load_ephem():
    try:
        import ephem  # noqa: F401
        return ephem
    except ImportError:
        pass
    # The Debian package installs into the system interpreter's packages.
    if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) and os.path.exists(SYSTEM_PYTHON):
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)
    status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", "python3-ephem"],
                            capture_output=True, text=True).stdout
    if status != "install ok installed":
        print("Installing the missing Debian package: python3-ephem", file=sys.stderr)
        sudo = [] if os.geteuid() == 0 else ["sudo"]
        subprocess.run(sudo + ["apt-get", "update", "-qq"], check=False)
        subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends", "python3-ephem"],
                       check=True, env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
    import ephem
    return ephem


ephem = load_ephem()


def ddmm(v):
    d = int(v / 100)
    return d + (v - d * 100) / 60.0


def observer(lat, lon, horizon):
    o = ephem.Observer()
    o.lat = str(ddmm(lat))
    o.lon = str(-ddmm(lon))
    o.elevation = 0
    o.pressure = 0  # no refraction: the horizon figures carry it
    o.horizon = horizon
    return o


def nearest_event(o, body, t, rising, use_center):
    """The event of the kind nearest to ephem date t, or None within 3 hours.
    The searches start an hour to either side: one that starts within
    seconds of its event may step over it."""
    best = None
    for start, forward in ((t + 1 / 24.0, False), (t - 1 / 24.0, True)):
        o.date = start
        try:
            if rising:
                e = (o.next_rising if forward else o.previous_rising)(body, use_center=use_center)
            else:
                e = (o.next_setting if forward else o.previous_setting)(body, use_center=use_center)
        except (ephem.AlwaysUpError, ephem.NeverUpError):
            continue
        if best is None or abs(e - t) < abs(best - t):
            best = e
    if best is None or abs(best - t) > 3 / 24.0:
        return None
    return best


def golden_minimum(f, a, b, tol):
    """The minimum of f on [a, b] by golden section, to within tol."""
    g = (math.sqrt(5) - 1) / 2
    c, d = b - g * (b - a), a + g * (b - a)
    fc, fd = f(c), f(d)
    while b - a > tol:
        if fc < fd:
            b, d, fd = d, c, fc
            c = b - g * (b - a)
            fc = f(c)
        else:
            a, c, fc = c, d, fd
            d = a + g * (b - a)
            fd = f(d)
    return (a + b) / 2


def percentile(values, p):
    s = sorted(values)
    if not s:
        return float("nan")
    k = (len(s) - 1) * p
    lo, hi = math.floor(k), math.ceil(k)
    return s[lo] + (s[hi] - s[lo]) * (k - lo)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    markdown = "--markdown" in sys.argv
    grid = args[0] if args else os.path.join(ROOT, "build", "tools", "accuracy", "rise_set_grid")
    if not shutil.which(grid) and not os.access(grid, os.X_OK):
        sys.exit(f"{grid} not found: build it with cmake --build build --target rise_set_grid")
    lines = subprocess.run([grid], capture_output=True, text=True, check=True).stdout.splitlines()

    # (label, field, body, rising, horizon, use_center)
    events = [
        ("sunrise", 6, ephem.Sun(), True, "-0:50", True),
        ("sunset", 7, ephem.Sun(), False, "-0:50", True),
        ("moonrise", 8, ephem.Moon(), True, "-0:50", False),
        ("moonset", 9, ephem.Moon(), False, "-0:50", False),
        ("moonrise, standard horizon", 8, ephem.Moon(), True, "-0:34", False),
        ("moonset, standard horizon", 9, ephem.Moon(), False, "-0:34", False),
    ]
    diffs = {}    # (decade, label) -> [signed minutes]
    missing = {}  # (decade, label) -> events the ephemeris did not have near the program's time
    observers = {}
    for line in lines:
        f = line.split()
        lat, lon, zone, year, month, day = (int(x) for x in f[:6])
        midnight = ephem.Date((year, month, day)) + zone / 24.0  # 00:00 zone time, as an ephem date
        decade = year // 10 * 10
        for label, field, body, rising, horizon, center in events:
            hours = float(f[field])
            if hours <= 0.0 or hours >= 24.0:  # no such event that day
                continue
            key = (lat, lon, horizon)
            if key not in observers:
                observers[key] = observer(lat, lon, horizon)
            t = midnight + hours / 24.0
            e = nearest_event(observers[key], body, t, rising, center)
            if e is None:
                missing[(decade, label)] = missing.get((decade, label), 0) + 1
                continue
            diffs.setdefault((decade, label), []).append((t - e) * 1440.0)

    labels = [e[0] for e in events]
    decades = sorted({d for d, _ in diffs})
    if markdown:
        print("| decade | event | n | worst (min) | 95th pct (min) | mean (min) |")
        print("|---|---|---|---|---|---|")
    else:
        print(f"{'decade':<7}{'event':<28}{'n':>6}{'worst':>8}{'95%':>8}{'mean':>8}  (minutes, program - ephemeris)")
    for label in labels:
        for d in decades:
            v = diffs.get((d, label), [])
            a = [abs(x) for x in v]
            worst = max(a) if a else float("nan")
            p95 = percentile(a, 0.95)
            mean = sum(v) / len(v) if v else float("nan")
            miss = missing.get((d, label), 0)
            note = f"  ({miss} without an ephemeris event within 3 h)" if miss else ""
            if markdown:
                print(f"| {d}s | {label} | {len(v)} | {worst:.2f} | {p95:.2f} | {mean:+.2f} |{note}")
            else:
                print(f"{d:<7}{label:<28}{len(v):>6}{worst:>8.2f}{p95:>8.2f}{mean:>+8.2f}{note}")


if __name__ == "__main__":
    main()
