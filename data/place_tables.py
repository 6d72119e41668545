"""What the place-table converters share: their error, reading a source file
as lines, and the zone names the system's tz database holds."""

import os


class ConversionError(Exception):
    pass


def read_lines(path):
    with open(path, encoding="utf-8", newline="") as f:
        return [line.rstrip("\r\n") for line in f]


def known_zones(zoneinfo):
    """Zone and link names of tzdata.zi that also exist as compiled files."""
    names = set()
    for line in read_lines(os.path.join(zoneinfo, "tzdata.zi")):
        f = line.split()
        if len(f) >= 2 and f[0] == "Z":
            names.add(f[1])
        elif len(f) >= 3 and f[0] == "L":
            names.add(f[2])
    return {n for n in names if os.path.isfile(os.path.join(zoneinfo, n))}
