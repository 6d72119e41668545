#!/usr/bin/python3
"""Measures horizon_day (the risings and settings anywhere) against an
independent ephemeris (PyEphem, Debian's python3-ephem) over a world grid:
latitudes -75 to +75 every 5 degrees at twelve longitudes with real time
zones, 1900-2100, the sun and the moon.

The program's side comes from tools/accuracy/horizon_grid. Each local day is
also worked out here, from Python's zoneinfo (midnight to midnight of the
zone's clock), and the two must agree. The horizons, on the ephemeris side:

  sun   next_rising / next_setting with use_center=True, horizon -0:50
  moon  the same with use_center=False (the upper limb), horizon -0:50
  both  elevation 0, pressure 0 (no refraction: the 50' carries it)

Every ephemeris event of the day is paired with the program's of the same
kind in time order. An event that one side has and the other does not is
missed (ephemeris only) or invented (program only), except that one within a
minute of either midnight is counted apart: the other side may have put it
into the neighbouring day. Where the ephemeris' search gives up (it raises
AlwaysUpError or NeverUpError when its first pass finds no crossing, even
where one comes later in the day, and near the poles its iteration can fail
to converge: it is cut off after two seconds), and on a day where the two sides
disagree, the ephemeris side is its altitude sampled every ten minutes, each
sign change bisected and every near-graze between samples looked at. A day the
program calls "up" or "down" all day is checked by sampling the
ephemeris' altitude every ten minutes across it.

    tools/accuracy/horizon.py [--markdown] [--jobs N] [path/to/horizon_grid]

Installs python3-ephem with apt-get when it is missing. Not part of ./test.
"""
import datetime
import json
import math
import multiprocessing
import os
import shutil
import signal
import subprocess
import sys
import zoneinfo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare import ephem, golden_minimum, percentile  # noqa: E402  (installs python3-ephem when missing)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MINUTE = 1 / 1440.0
HORIZON = math.radians(-50 / 60.0)
UNIX_EPOCH = 25567.5  # 1970-01-01 0h UT as an ephem date


def local_day(zone, date):
    """[start, end) of a local date as ephem dates, from zoneinfo."""
    z = zoneinfo.ZoneInfo(zone)
    y, m, d = (int(x) for x in date.split("-"))
    first = datetime.datetime(y, m, d, tzinfo=z)
    nxt = datetime.datetime.combine(first.date() + datetime.timedelta(days=1), datetime.time(), tzinfo=z)
    return (UNIX_EPOCH + first.timestamp() / 86400.0, UNIX_EPOCH + nxt.timestamp() / 86400.0)


class SearchTimeout(Exception):
    pass


def _expired(signum, frame):
    raise SearchTimeout()


def bounded(search, *args, **kwargs):
    """A call of the ephemeris' search that gives up after two seconds: near
    the poles its hour-angle iteration can fail to converge and loop."""
    signal.signal(signal.SIGALRM, _expired)
    signal.setitimer(signal.ITIMER_REAL, 2.0)
    try:
        return search(*args, **kwargs)
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)


class Site:
    def __init__(self, lat, lon):
        self.o = ephem.Observer()
        self.o.lat = str(lat)
        self.o.lon = str(lon)
        self.o.elevation = 0
        self.o.pressure = 0
        self.o.horizon = "-0:50"
        self.bodies = {"sun": ephem.Sun(), "moon": ephem.Moon()}

    def clearance(self, body, t):
        """Altitude of the centre (sun) or upper limb (moon) less -50', radians."""
        self.o.date = t
        b = self.bodies[body]
        b.compute(self.o)
        alt = float(b.alt)
        if body == "moon":
            alt += float(b.radius)
        return alt - HORIZON

    def events(self, body, start, end):
        """Every rising and setting in [start, end) by the ephemeris' own
        search, or None where it gives up (AlwaysUpError, NeverUpError: it
        does so when its first pass finds no crossing, even where one comes
        later in the day)."""
        b = self.bodies[body]
        center = body == "sun"
        out = []
        for kind, search in (("rise", self.o.next_rising), ("set", self.o.next_setting)):
            t = start
            while t < end:
                self.o.date = t
                try:
                    e = float(bounded(search, b, use_center=center))
                except (ephem.AlwaysUpError, ephem.NeverUpError, ephem.CircumpolarError, SearchTimeout):
                    return None
                if e >= end:
                    break
                if e >= start and not any(k == kind and abs(x - e) < MINUTE for x, k in out):
                    out.append((e, kind))
                t = max(t, e) + MINUTE
        return sorted(out)

    def scanned(self, body, start, end, step=10 * MINUTE):
        """Every crossing in [start, end) from the ephemeris' altitude sampled
        every ten minutes, each refined by bisection; where two samples on one
        side lie within 0.3 degrees of the horizon, the extreme between them
        is found (golden section) and looked at too."""
        n = int(math.ceil((end - start) / step))
        ts = [start + (end - start) * i / n for i in range(n + 1)]
        fs = [self.clearance(body, t) for t in ts]
        out = []

        def bisect(a, fa, b):
            for _ in range(36):
                c = 0.5 * (a + b)
                fc = self.clearance(body, c)
                if (fc > 0) == (fa > 0):
                    a, fa = c, fc
                else:
                    b = c
            return 0.5 * (a + b)

        for i in range(n):
            a, b, fa, fb = ts[i], ts[i + 1], fs[i], fs[i + 1]
            if (fa > 0) != (fb > 0):
                out.append((bisect(a, fa, b), "rise" if fb > 0 else "set"))
            elif max(abs(fa), abs(fb)) < math.radians(0.3):
                sign = 1 if fa > 0 else -1
                m = golden_minimum(lambda t: sign * self.clearance(body, t), a, b, 1e-6)
                fm = self.clearance(body, m)
                if (fm > 0) != (fa > 0):
                    out.append((bisect(a, fa, m), "rise" if fm > 0 else "set"))
                    out.append((bisect(m, fm, b), "rise" if fb > 0 else "set"))
        return sorted(e for e in out if e[0] < end)

    def extreme(self, body, t):
        """The ephemeris' clearance at its extreme within 20 minutes of t,
        arc-seconds: how far past the horizon the graze reaches on its side."""
        up = self.clearance(body, t - 20 * MINUTE) > 0
        sign = 1 if up else -1
        m = golden_minimum(lambda x: sign * self.clearance(body, x), t - 20 * MINUTE, t + 20 * MINUTE, 1e-6)
        return math.degrees(self.clearance(body, m)) * 3600.0

    def state(self, body, start, end, samples=145):
        ups = sum(self.clearance(body, start + (end - start) * i / (samples - 1)) > 0 for i in range(samples))
        return "up" if ups == samples else "down" if ups == 0 else "mixed"


def band(lat):
    a = abs(lat)
    for low, high in ((0, 20), (25, 40), (45, 60), (65, 75)):
        if a <= high:
            return f"{low}-{high}"
    return "?"


def period(date):
    y = int(date[:4])
    return "2100" if y == 2100 else f"{y // 50 * 50}-{(y // 50 * 50 + 49) % 100:02d}"


def pair(ours, theirs, start, end):
    """Pairs two time-ordered event lists kind by kind: the differences in
    minutes, events only ours / only theirs, and those of either within a
    minute of midnight left unpaired."""
    diffs, only_ours, only_theirs, edge = [], [], [], []
    for kind in ("rise", "set"):
        a = [t for t, k in ours if k == kind]
        b = [t for t, k in theirs if k == kind]
        used = set()
        for t in a:
            j = min((j for j in range(len(b)) if j not in used), key=lambda j: abs(b[j] - t), default=None)
            if j is not None and abs(b[j] - t) < 30 * MINUTE:
                used.add(j)
                diffs.append((kind, (t - b[j]) * 1440.0, t))
            elif t - start < MINUTE or end - t < MINUTE:
                edge.append(t)
            else:
                only_ours.append((t, kind))
        for j, t in enumerate(b):
            if j in used:
                continue
            if t - start < MINUTE or end - t < MINUTE:
                edge.append(t)
            else:
                only_theirs.append((t, kind))
    return diffs, only_ours, only_theirs, edge


def check(lines):
    sites = {}
    out = {"diffs": [], "grazes": [], "edge": 0, "missed": [], "invented": [], "ephem_stepped_over": 0,
           "states": {}, "day_mismatch": 0, "days": 0, "events": 0, "scanned": 0}
    for line in lines:
        r = json.loads(line)
        key = (r["lat"], r["lon"])
        if key not in sites:
            sites[key] = Site(r["lat"], r["lon"])
        s = sites[key]
        out["days"] += 1
        start, end = local_day(r["zone"], r["date"])
        if abs(start - r["start"]) > 1e-6 or abs(end - r["end"]) > 1e-6:
            out["day_mismatch"] += 1
            continue
        body = r["body"]
        ours = [(t, k) for t, k in r["events"]]
        out["events"] += len(ours)
        theirs = s.events(body, start, end)
        if theirs is None:
            out["scanned"] += 1
            theirs = s.scanned(body, start, end)
        diffs, only_ours, only_theirs, edge = pair(ours, theirs, start, end)
        if only_ours or only_theirs:
            # The ephemeris' own search may step over a graze: sample it.
            scan = s.scanned(body, start, end)
            d2, o2, t2, e2 = pair(ours, scan, start, end)
            if not o2 and not t2:
                out["ephem_stepped_over"] += 1
                diffs, only_ours, only_theirs, edge = d2, o2, t2, e2
        g = (band(r["lat"]), period(r["date"]), body)
        # A graze: the body crosses and crosses back within half an hour, so
        # its altitude barely changes there and the times are as sensitive
        # to the position as it allows.
        times = [t for t, _ in ours]
        for kind, d, t in diffs:
            graze = any(0 < abs(u - t) < 30 * MINUTE for u in times)
            out["grazes" if graze else "diffs"].append(g + (kind, d))
        out["edge"] += len(edge)
        tag = f"{r['lat']} {r['lon']} {r['zone']} {r['date']} {body}"
        out["missed"] += [(tag, t, k, s.extreme(body, t)) for t, k in only_theirs]
        out["invented"] += [(tag, t, k, s.extreme(body, t)) for t, k in only_ours]
        if r["state"] != "crossings":
            st = s.state(body, start, end)
            c = out["states"].setdefault((body, r["state"]), [0, 0])
            c[0 if st == r["state"] else 1] += 1
    return out


def table(rows, keyf, markdown, title):
    groups = {}
    for row in rows:
        groups.setdefault(keyf(row), []).append(row[-1])
    print(title)
    if markdown:
        print("| group | n | worst (min) | 95th pct (min) | mean (min) |")
        print("|---|---|---|---|---|")
    for k in sorted(groups):
        v = groups[k]
        a = [abs(x) for x in v]
        name = " ".join(k)
        if markdown:
            print(f"| {name} | {len(v)} | {max(a):.3f} | {percentile(a, 0.95):.3f} | {sum(v) / len(v):+.3f} |")
        else:
            print(f"  {name:<28}{len(v):>8}{max(a):>9.3f}{percentile(a, 0.95):>9.3f}{sum(v) / len(v):>+9.3f}")
    print()


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    markdown = "--markdown" in sys.argv
    jobs = 4
    for i, a in enumerate(sys.argv):
        if a == "--jobs" and i + 1 < len(sys.argv):
            jobs = int(sys.argv[i + 1])
            args = [x for x in args if x != sys.argv[i + 1]]
    grid = args[0] if args else os.path.join(ROOT, "build", "tools", "accuracy", "horizon_grid")
    if not shutil.which(grid) and not os.access(grid, os.X_OK):
        sys.exit(f"{grid} not found: build it with cmake --build build --target horizon_grid")
    lines = subprocess.run([grid], capture_output=True, text=True, check=True).stdout.splitlines()
    # Chunks of whole sites, so each worker keeps its observers.
    chunks = {}
    for line in lines:
        r = json.loads(line)
        chunks.setdefault((r["lat"], r["lon"]), []).append(line)
    with multiprocessing.Pool(jobs) as pool:
        parts = pool.map(check, list(chunks.values()), chunksize=1)
    diffs = [d for p in parts for d in p["diffs"]]
    grazes = [d for p in parts for d in p["grazes"]]
    missed = [m for p in parts for m in p["missed"]]
    invented = [m for p in parts for m in p["invented"]]
    states = {}
    for p in parts:
        for k, (a, b) in p["states"].items():
            c = states.setdefault(k, [0, 0])
            c[0] += a
            c[1] += b
    days = sum(p["days"] for p in parts)
    print(f"{days} body-days, {sum(p['events'] for p in parts)} program events, "
          f"{sum(p['day_mismatch'] for p in parts)} local days where the two sides' midnights differ")
    print(f"missed {len(missed)}, invented {len(invented)}, within a minute of midnight (apart) "
          f"{sum(p['edge'] for p in parts)}, days where the ephemeris' own search stepped over a graze "
          f"{sum(p['ephem_stepped_over'] for p in parts)}, "
          f"days the ephemeris' search gave up on (sampled instead) {sum(p['scanned'] for p in parts)}")
    print("  (each with the ephemeris' altitude less the horizon at its extreme nearest the event, arc-seconds)")
    for tag, t, k, x in missed[:60]:
        print(f"  missed   {tag} {k} {t:.6f} {x:+.1f}\"")
    for tag, t, k, x in invented[:60]:
        print(f"  invented {tag} {k} {t:.6f} {x:+.1f}\"")
    print("Days without a crossing, checked by sampling the ephemeris' altitude every 10 minutes:")
    for (body, st), (ok, bad) in sorted(states.items()):
        print(f"  {body:<5} {st:<5} {ok:>6} agree, {bad} disagree")
    print()
    events = lambda r: (r[2], r[3])  # noqa: E731
    table(diffs, lambda r: (r[2], r[3], r[0]), markdown,
          "By body, event and latitude band |lat| (minutes, program - ephemeris):")
    table(diffs, lambda r: (r[2], r[3], r[1]), markdown, "By body, event and period (minutes):")
    table(diffs, events, markdown, "Overall (minutes):")
    table(grazes, lambda r: (r[2], r[3], r[0]), markdown,
          "Grazes, events within 30 minutes of the opposite one (minutes):")


if __name__ == "__main__":
    main()
