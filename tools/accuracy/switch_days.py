#!/usr/bin/python3
"""Compares the program's event clock times on daylight-saving switch days
with an independent ephemeris (PyEphem, Debian's python3-ephem).

For a few places and the days around each switch of the years below, runs
`lunafin table --format csv` (TZ=CST6CDT) and, for every row and event kind,
finds the ephemeris events of that kind within the row's local day. Both
sides are read on the local clock whose switch is at 2:00 standard time (the
program's column clock): daylight time from 2:00 standard time of the start
day until 2:00 standard time of the end day. The horizons are those of
compare.py (sun centre and moon upper limb 50' below the horizon).

Prints one line per event that differs by more than the tolerance or whose
presence differs, then a summary per year.

    tools/accuracy/switch_days.py [path/to/lunafin]
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare import ROOT, ddmm, ephem, observer  # noqa: E402

# United States switch days, (start, end) as (month, day); None for a year
# without one of them. 1942: War Time from 9 February, kept until
# 30 September 1945.
SWITCHES = {
    1942: ((2, 9), None),
    1945: (None, (9, 30)),
    1974: ((1, 6), (10, 27)),
    1994: ((4, 3), (10, 30)),
    2006: ((4, 2), (10, 29)),
    2007: ((3, 11), (11, 4)),
    2027: ((3, 14), (11, 7)),
    2030: ((3, 10), (11, 3)),
}
PLACES = ["Little Rock", "Texarkana", "Jonesboro", "Eureka Springs"]
ZONE = 6  # every one of these places is on Central time
TOLERANCE_MIN = 3.0
KINDS = [("sunrise", 3, ephem.Sun(), True, True), ("sunset", 4, ephem.Sun(), False, True),
         ("moonrise", 5, ephem.Moon(), True, False), ("moonset", 6, ephem.Moon(), False, False)]


def standard_day(year, month, day):
    """00:00 local standard time of a date, as an ephem date (UT days)."""
    return ephem.Date((year, month, day)) + ZONE / 24.0


def is_daylight(year, instant):
    """Whether the clock shows daylight time at an ephem instant."""
    start, end = SWITCHES[year]
    t0 = standard_day(year, *start) + 2 / 24.0 if start else standard_day(year, 1, 1)
    t1 = standard_day(year, *end) + 2 / 24.0 if end else standard_day(year + 1, 1, 1)
    return t0 <= instant < t1


def clock_of(year, instant):
    """(date tuple, hours) of an instant on the local clock."""
    local = ephem.Date(instant - ZONE / 24.0 + (1 / 24.0 if is_daylight(year, instant) else 0))
    y, m, d, hh, mm, ss = local.tuple()
    return (y, m, d), hh + mm / 60.0 + ss / 3600.0


def events_on(o, body, rising, center, year, date):
    """The ephemeris's events of a kind whose local date is the given one."""
    found = []
    o.date = standard_day(*date) - 3 / 24.0
    while True:
        try:
            e = (o.next_rising if rising else o.next_setting)(body, use_center=center)
        except (ephem.AlwaysUpError, ephem.NeverUpError):
            return found
        if e > standard_day(*date) + 27 / 24.0:
            return found
        day, hours = clock_of(year, e)
        if day == date:
            found.append((hours, e))
        o.date = e + 1 / 1440.0


def place_coordinates(lunafin, name, env):
    first = subprocess.run([lunafin, "table", "--place", name, "--date", "1994-01-01"], env=env,
                           capture_output=True, text=True, check=True).stdout.splitlines()[0]
    # "Little Rock, ...: 34.7500 N, 92.2833 W, zone 6"
    coords = first.rsplit(": ", 1)[1].split(", ")
    lat, lon = float(coords[0].split()[0]), float(coords[1].split()[0])
    return lat, lon


def main():
    lunafin = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "lunafin")
    env = dict(os.environ, TZ="CST6CDT")
    worst = {}
    bad = 0
    for place in PLACES:
        lat, lon = place_coordinates(lunafin, place, env)
        # observer() takes DDMM integers; the table prints decimal degrees.
        lat_ddmm = int(lat) * 100 + round((lat - int(lat)) * 60)
        lon_ddmm = int(lon) * 100 + round((lon - int(lon)) * 60)
        o = observer(lat_ddmm, lon_ddmm, "-0:50")
        assert abs(ddmm(lat_ddmm) - lat) < 1e-3 and abs(ddmm(lon_ddmm) - lon) < 1e-3
        for year, switches in SWITCHES.items():
            for switch in switches:
                if switch is None:
                    continue
                date = f"{year:04d}-{switch[0]:02d}-{switch[1]:02d}"
                csv = subprocess.run([lunafin, "table", "--place", place, "--date", date, "--format", "csv"],
                                     env=env, capture_output=True, text=True, check=True).stdout.splitlines()
                for line in csv[1:]:
                    f = line.split(",")
                    row_date = tuple(int(x) for x in f[2].split("-"))
                    for kind, field, body, rising, center in KINDS:
                        shown = f[field]
                        expected = events_on(o, body, rising, center, year, row_date)
                        key = (year, kind)
                        if shown == "none":
                            if expected:
                                bad += 1
                                print(f"{place} {f[2]} {kind}: none shown, ephemeris {expected[0][0]:.3f} h")
                            continue
                        h, m = shown.split(":")
                        hours = int(h) + int(m) / 60.0
                        if not expected:
                            bad += 1
                            print(f"{place} {f[2]} {kind}: {shown} shown, no ephemeris event that day")
                            continue
                        e = min(expected, key=lambda x: abs(hours - x[0]))
                        diff = abs(hours - e[0]) * 60
                        worst[key] = max(worst.get(key, 0.0), diff)
                        # Report the events of the first two hours, where the switch acts.
                        if hours < 3.5 and row_date[1:] == switch:
                            print(f"  {place} {f[2]} {kind} {shown} (ephemeris {ephem.Date(e[1])} UT, "
                                  f"{int(e[0] * 60 + 0.5) // 60}:{int(e[0] * 60 + 0.5) % 60:02d} local, {diff:.1f} min)")
                        if diff > TOLERANCE_MIN:
                            bad += 1
                            print(f"{place} {f[2]} {kind}: {shown} shown, ephemeris {e[0]:.3f} h ({diff:.1f} min)")
    for (year, kind), w in sorted(worst.items()):
        print(f"{year} {kind:<9} worst {w:.1f} min")
    print(f"{bad} events differ by more than {TOLERANCE_MIN} min or in presence")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
