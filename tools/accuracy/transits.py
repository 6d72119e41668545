#!/usr/bin/python3
"""Measures the program's moon transits, twilight, principal lunar phases,
perigees and apogees against an independent ephemeris (PyEphem, Debian's
python3-ephem) over 1900-2100.

The program's values come from tools/accuracy/solunar_grid (built with the
program). Instants are day numbers, which count like PyEphem dates (days from
1899 December 31 12:00 UT). Definitions on the ephemeris side:

  transits    Observer.next_transit / next_antitransit of the moon (apparent
              hour angle 0 and 180 degrees), every one within each local day,
              paired with the program's in time order; pressure 0
  altitude    the moon's topocentric altitude (Body.alt with pressure 0, no
              refraction) at the ephemeris' upper transit, against the
              program's geometric topocentric altitude at its own
  twilight    next_rising / next_setting of the sun with use_center=True,
              pressure 0 and horizon -6, -12, -18 degrees: every crossing
              within the local day; a day the program calls "never" or
              "all day" is checked by sampling the ephemeris' altitude every
              ten minutes across it
  phases      next_new_moon, next_first_quarter_moon, next_full_moon,
              next_last_quarter_moon, each paired with the program's nearest
  apsides     the ephemeris' geocentric distance (earth_distance) sampled
              every 30 minutes over a day either side of the program's
              instant, the extreme refined by golden-section search

    tools/accuracy/transits.py [--markdown] [path/to/solunar_grid]

Installs python3-ephem with apt-get when it is missing. Not part of ./test.
"""
import json
import math
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare import ephem, golden_minimum, percentile  # noqa: E402  (installs python3-ephem when missing)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MINUTE = 1 / 1440.0


def observer(lat, lon, horizon="0"):
    o = ephem.Observer()
    o.lat = str(lat)
    o.lon = str(lon)
    o.elevation = 0
    o.pressure = 0
    o.horizon = horizon
    return o


def events_in(search, start, end):
    """Every event of one search function within [start, end)."""
    out = []
    t = start
    while t < end:
        try:
            e = float(search(t))
        except (ephem.AlwaysUpError, ephem.NeverUpError, ephem.CircumpolarError):
            # The search gives up when the body is on the wrong side of the
            # horizon for all of its first pass, even where it crosses
            # later in the day: try again an hour on.
            t += 1 / 24.0
            continue
        if e >= end:
            break
        if e >= start and (not out or e - out[-1] > MINUTE):
            out.append(e)
        t = e + MINUTE
    return out


def band(lat):
    a = abs(lat)
    hemi = "N" if lat >= 0 else "S"
    if a < 30:
        return "0-30"
    for low, high in ((30, 50), (50, 66), (66, 80), (80, 90)):
        if a < high:
            return f"{low}-{high}{hemi}"
    return f"90{hemi}"


def half_century(t):
    y = int(ephem.Date(t).triple()[0])
    if y >= 2100:
        return "2100"
    y = y // 50 * 50
    return f"{y}-{(y + 49) % 100:02d}"


class Table:
    def __init__(self):
        self.rows = {}   # (quantity, group) -> [signed values]
        self.misses = {}  # (quantity, group) -> count of unpaired events

    def add(self, quantity, group, value):
        self.rows.setdefault((quantity, group), []).append(value)

    def miss(self, quantity, group):
        self.misses[(quantity, group)] = self.misses.get((quantity, group), 0) + 1
        self.rows.setdefault((quantity, group), [])

    def print(self, markdown, unit):
        if markdown:
            print(f"| quantity | group | n | worst ({unit}) | 95th pct ({unit}) | mean ({unit}) | unpaired |")
            print("|---|---|---|---|---|---|---|")
        else:
            print(f"{'quantity':<26}{'group':<10}{'n':>7}{'worst':>9}{'95%':>9}{'mean':>9}{'unpaired':>10}  ({unit})")
        for (q, g) in sorted(self.rows):
            v = self.rows[(q, g)]
            a = [abs(x) for x in v]
            worst = max(a) if a else float("nan")
            p95 = percentile(a, 0.95)
            mean = sum(v) / len(v) if v else float("nan")
            miss = self.misses.get((q, g), 0)
            if markdown:
                print(f"| {q} | {g} | {len(v)} | {worst:.3f} | {p95:.3f} | {mean:+.3f} | {miss} |")
            else:
                print(f"{q:<26}{g:<10}{len(v):>7}{worst:>9.3f}{p95:>9.3f}{mean:>+9.3f}{miss:>10}")


UNPAIRED = []  # (quantity, day start, program's instants, ephemeris' instants)


def pair(table, quantity, group, ours, theirs, start=None):
    """Pairs two time-ordered lists of instants; counts leftovers."""
    if len(ours) != len(theirs):
        if start is not None:
            UNPAIRED.append((quantity, start, ours, theirs))
        for _ in range(abs(len(ours) - len(theirs))):
            table.miss(quantity, group)
        # Pair each of the shorter list with its nearest in the longer one.
        short, long_ = (ours, theirs) if len(ours) < len(theirs) else (theirs, ours)
        for s in short:
            n = min(long_, key=lambda x: abs(x - s))
            d = s - n if short is ours else n - s
            table.add(quantity, group, d * 1440.0)
        return
    for a, b in zip(ours, theirs):
        table.add(quantity, group, (a - b) * 1440.0)


def days(grid, markdown):
    lines = subprocess.run([grid, "days"], capture_output=True, text=True, check=True).stdout.splitlines()
    by_decade = Table()
    by_band = Table()
    altitude = Table()
    states = {}  # (depth, state) -> [agree, disagree]
    moon = ephem.Moon()
    sun = ephem.Sun()
    obs = {}
    for line in lines:
        r = json.loads(line)
        lat, lon, start, end = r["lat"], r["lon"], r["start"], r["end"]
        decade = f"{r['year'] // 10 * 10}s"
        b = band(lat)
        key = (lat, lon)
        if key not in obs:
            obs[key] = {h: observer(lat, lon, h) for h in ("0", "-6", "-12", "-18")}
        o = obs[key]["0"]

        def transit(t):
            o.date = t
            return o.next_transit(moon)

        def antitransit(t):
            o.date = t
            return o.next_antitransit(moon)

        up = events_in(transit, start, end)
        low = events_in(antitransit, start, end)
        ours_up = [u[0] for u in r["upper"]]
        for table, group in ((by_decade, decade), (by_band, b)):
            pair(table, "moon upper transit", group, ours_up, up, f"{r['site']} {start:.5f}" if table is by_band else None)
            pair(table, "moon lower transit", group, r["lower"], low, f"{r['site']} {start:.5f}" if table is by_band else None)
        if len(up) == len(ours_up):
            for (t, alt), e in zip(r["upper"], up):
                o.date = e
                moon.compute(o)
                altitude.add("moon altitude at transit", b, (alt - math.degrees(moon.alt)) * 60.0)

        for depth, horizon in (("civil", "-6"), ("nautical", "-12"), ("astronomical", "-18")):
            ours = r[depth]
            oh = obs[key][horizon]

            def rising(t):
                oh.date = t
                return oh.next_rising(sun, use_center=True)

            def setting(t):
                oh.date = t
                return oh.next_setting(sun, use_center=True)

            if ours["state"] == "crossings":
                dawn = events_in(rising, start, end)
                dusk = events_in(setting, start, end)
                for table, group in ((by_decade, decade), (by_band, b)):
                    tag = f"{r['site']} {start:.5f}" if table is by_band else None
                    pair(table, f"{depth} dawn", group, ours["dawn"], dawn, tag)
                    pair(table, f"{depth} dusk", group, ours["dusk"], dusk, tag)
            else:
                level = -float(horizon)
                above = 0
                samples = 145
                for i in range(samples):
                    o.date = start + (end - start) * i / (samples - 1)
                    sun.compute(o)
                    above += math.degrees(sun.alt) > -level
                want = samples if ours["state"] == "all_day" else 0
                s = states.setdefault((depth, ours["state"]), [0, 0])
                s[0 if above == want else 1] += 1

    print("Moon transits and twilight by decade (minutes, program - ephemeris):")
    by_decade.print(markdown, "min")
    print()
    print("By latitude band (minutes):")
    by_band.print(markdown, "min")
    print()
    print("Moon's altitude at its upper transit (arc-minutes, program - ephemeris):")
    altitude.print(markdown, "arcmin")
    print()
    print("Days without a crossing, checked by sampling the ephemeris' altitude every 10 minutes:")
    for (depth, state), (ok, bad) in sorted(states.items()):
        print(f"  {depth:<13} {state:<8} {ok:>5} agree, {bad} disagree")
    print()
    print("Days where the two have a different number of events (day start, program, ephemeris):")
    for q, tag, a, b in UNPAIRED:
        print(f"  {q:<20} {tag:<24} {['%.5f' % x for x in a]} {['%.5f' % x for x in b]}")


def lunar(grid, markdown):
    lines = subprocess.run([grid, "lunar"], capture_output=True, text=True, check=True).stdout.splitlines()
    ours = {}
    for line in lines:
        r = json.loads(line)
        ours.setdefault(r["kind"], []).append(r)
    table = Table()
    finders = {"new": ephem.next_new_moon, "first_quarter": ephem.next_first_quarter_moon,
               "full": ephem.next_full_moon, "last_quarter": ephem.next_last_quarter_moon}
    first = float(ephem.Date("1900/1/1"))
    last = float(ephem.Date("2101/1/1"))
    for kind, find in finders.items():
        theirs = []
        t = first
        while True:
            e = float(find(t))
            if e >= last:
                break
            theirs.append(e)
            t = e + 1.0
        mine = [r["t"] for r in ours.get(kind, [])]
        for a in mine:
            n = min(theirs, key=lambda x: abs(x - a)) if theirs else None
            table.add(f"{kind} moon", half_century(a), (a - n) * 1440.0)
        for _ in range(abs(len(mine) - len(theirs))):
            table.miss(f"{kind} moon", "all")
    moon = ephem.Moon()

    def distance(t):
        moon.compute(ephem.Date(t))
        return moon.earth_distance * 149597870.7

    for kind, sign in (("perigee", -1), ("apogee", 1)):
        for r in ours.get(kind, []):
            t = r["t"]
            samples = [t - 1 + i / 48.0 for i in range(97)]
            values = [sign * distance(x) for x in samples]
            i = max(range(len(values)), key=lambda k: values[k])
            period = half_century(t)
            if i in (0, len(values) - 1):
                table.miss(kind, period)
                continue
            e = golden_minimum(lambda x: -sign * distance(x), samples[i - 1], samples[i + 1], 1e-5)
            table.add(kind, period, (t - e) * 1440.0)
            table.add(f"{kind} distance (km)", period, r["km"] - distance(e))
    print("Principal phases, perigee and apogee by half-century (minutes, program - ephemeris; distance in km):")
    table.print(markdown, "min")


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    markdown = "--markdown" in sys.argv
    grid = args[0] if args else os.path.join(ROOT, "build", "tools", "accuracy", "solunar_grid")
    if not shutil.which(grid) and not os.access(grid, os.X_OK):
        sys.exit(f"{grid} not found: build it with cmake --build build --target solunar_grid")
    only = os.environ.get("TRANSITS_ONLY")
    if only != "lunar":
        days(grid, markdown)
        print()
    if only != "days":
        lunar(grid, markdown)


if __name__ == "__main__":
    main()
