#!/usr/bin/env python3
"""Compares two outputs of event_tables (without --printed), line by line.

The place, date and sixteen clock texts must be identical; the raw hours may
differ by at most --tolerance hours (default 1e-9); the illumination and
nearness floats and the curve hash are compared exactly and every difference
is listed. Exit status 0 when every line passes.

  compare_tables.py old.txt new.txt [--tolerance 1e-9]
"""
import argparse
import struct
import sys

RAW_HOURS = 16  # four rows of sunrise, sunset, moonrise, moonset
FIGURES = 8     # illumination and nearness of four rows


def split(line):
    tokens = line.split()
    if len(tokens) < RAW_HOURS + 1 + FIGURES:
        raise ValueError("short line: " + line)
    raw = [float.fromhex(t) for t in tokens[-RAW_HOURS:]]
    curve_hash = tokens[-RAW_HOURS - 1]
    figures = [float.fromhex(t) for t in tokens[-RAW_HOURS - 1 - FIGURES:-RAW_HOURS - 1]]
    # The printed part: everything before the figures, spaces included.
    printed = line
    for _ in range(RAW_HOURS + 1 + FIGURES):
        printed = printed[:printed.rstrip().rindex(" ")]
    return printed, figures, curve_hash, raw


def float_ulps(a, b):
    """Distance of two single-precision values in units in the last place."""
    ia, ib = (struct.unpack("<i", struct.pack("<f", v))[0] for v in (a, b))
    ia, ib = (i if i >= 0 else -(i & 0x7FFFFFFF) for i in (ia, ib))
    return abs(ia - ib)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("old")
    p.add_argument("new")
    p.add_argument("--tolerance", type=float, default=1e-9)
    a = p.parse_args()
    with open(a.old) as f:
        old = f.read().splitlines()
    with open(a.new) as f:
        new = f.read().splitlines()
    failures = 0
    if len(old) != len(new):
        print(f"line counts differ: {len(old)} and {len(new)}")
        failures += 1
    worst, worst_line, bits_differ, figures_differ, hashes_differ = 0.0, None, 0, 0, 0
    for n, (lo, ln) in enumerate(zip(old, new), 1):
        po, fo, ho, ro = split(lo)
        pn, fn, hn, rn = split(ln)
        if po != pn:
            print(f"line {n}: clock texts differ\n  {po}\n  {pn}")
            failures += 1
        for i, (x, y) in enumerate(zip(fo, fn)):
            if x != y:
                figures_differ += 1
                print(f"line {n}: {'illumination' if i % 2 == 0 else 'nearness'} of row {i // 2} "
                      f"{x!r} -> {y!r} ({float_ulps(x, y)} ulp)")
        if ho != hn:
            hashes_differ += 1
            print(f"line {n}: curve hash {ho} -> {hn}")
        for x, y in zip(ro, rn):
            if x != y:
                bits_differ += 1
            d = abs(x - y)
            if d > worst:
                worst, worst_line = d, n
            if d > a.tolerance:
                print(f"line {n}: hour {x!r} -> {y!r} differs by {d:.3g} h")
                failures += 1
    hours = RAW_HOURS * min(len(old), len(new))
    print(f"{min(len(old), len(new))} tables, {hours} hours: {bits_differ} differ in their bits, "
          f"largest difference {worst:.3g} h" + (f" (line {worst_line})" if worst_line else "") +
          f"; {figures_differ} illumination/nearness figures and {hashes_differ} curve hashes differ; "
          f"{failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
