"""What the place-table converters share: their error, reading a source file
as lines, and the zone names the system's tz database holds."""

import os
import sys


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


def command_line(argv, count, usage):
    """(paths, zoneinfo, report) from the arguments: `count` paths, then
    --zoneinfo DIR (default /usr/share/zoneinfo) and --report anywhere; None
    after printing the usage when the paths are not `count`."""
    args = [a for a in argv[1:] if not a.startswith("--")]
    zoneinfo = "/usr/share/zoneinfo"
    if "--zoneinfo" in argv:
        zoneinfo = argv[argv.index("--zoneinfo") + 1]
        args.remove(zoneinfo)
    if len(args) != count:
        print(usage, file=sys.stderr)
        return None
    return args, zoneinfo, "--report" in argv
