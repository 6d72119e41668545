#!/usr/bin/env python3
"""Converts the GeoNames cities of at least 15,000 people (and capitals) into
data/world-cities.tsv: each city with its names, country, first-level region,
coordinates, population and IANA time zone.

    convert_world_cities.py <world-data-dir> <out.tsv> [--zoneinfo DIR] [--report]

<world-data-dir> holds cities15000.txt, countryInfo.txt and
admin1CodesASCII.txt. A region code that admin1CodesASCII.txt lacks is written
as the code itself (an empty code stays empty). Every zone must exist in the
tz database under DIR (default /usr/share/zoneinfo); the tool fails otherwise.
"""

import os
import sys

from place_tables import ConversionError, command_line, known_zones, read_lines

# Columns of cities15000.txt (GeoNames "geoname" table), counted from 0.
C_ID, C_NAME, C_ASCII, C_LAT, C_LON, C_COUNTRY, C_ADMIN1, C_POPULATION, C_ZONE = (
    0, 1, 2, 4, 5, 8, 10, 14, 17)
CITY_FIELDS = 19



def countries(lines):
    """ISO code -> country name, from countryInfo.txt (comment lines start with #)."""
    names = {}
    for line in lines:
        if not line or line.startswith("#"):
            continue
        f = line.split("\t")
        names[f[0]] = f[4]
    return names


def regions(lines):
    """"CC.code" -> region name, from admin1CodesASCII.txt."""
    names = {}
    for line in lines:
        if line:
            f = line.split("\t")
            names[f[0]] = f[1]
    return names


def region_name(country, code, region_names):
    """The region's name, or its code when the admin1 table lacks it."""
    if not code:
        return ""
    return region_names.get(f"{country}.{code}", code)




def convert(world_dir, zoneinfo):
    """Returns (rows, counts)."""
    country_names = countries(read_lines(os.path.join(world_dir, "countryInfo.txt")))
    region_names = regions(read_lines(os.path.join(world_dir, "admin1CodesASCII.txt")))
    zones = known_zones(zoneinfo)
    rows = []
    counts = {"missing_region_codes": set(), "empty_region": 0}
    for number, line in enumerate(read_lines(os.path.join(world_dir, "cities15000.txt")), 1):
        if not line:
            continue
        f = line.split("\t")
        if len(f) != CITY_FIELDS:
            raise ConversionError(f"cities15000.txt line {number}: {len(f)} fields")
        country, code, zone = f[C_COUNTRY], f[C_ADMIN1], f[C_ZONE]
        if country not in country_names:
            raise ConversionError(f"line {number}: country {country!r} not in countryInfo.txt")
        if zone not in zones:
            raise ConversionError(f"line {number}: zone {zone!r} not in the tz database")
        float(f[C_LAT]), float(f[C_LON]), int(f[C_POPULATION])  # well-formed or ValueError
        if not code:
            counts["empty_region"] += 1
        elif f"{country}.{code}" not in region_names:
            counts["missing_region_codes"].add(f"{country}.{code}")
        rows.append((int(f[C_ID]), f[C_NAME], f[C_ASCII], country, country_names[country],
                     region_name(country, code, region_names), f[C_LAT], f[C_LON],
                     f[C_POPULATION], zone))
    rows.sort(key=lambda r: r[0])
    return rows, counts


def write_table(rows, out):
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("geonameid\tname\tascii_name\tcountry_code\tcountry\tregion\tlatitude\tlongitude"
                "\tpopulation\tzone\n")
        for r in rows:
            f.write("\t".join(str(v) for v in r) + "\n")


def main(argv):
    parsed = command_line(argv, 2,
                          "usage: convert_world_cities.py <world-data-dir> <out.tsv> [--zoneinfo DIR] [--report]")
    if parsed is None:
        return 2
    args, zoneinfo, report = parsed
    try:
        rows, counts = convert(args[0], zoneinfo)
    except (ConversionError, OSError, ValueError, IndexError) as e:
        print(f"convert_world_cities: {e}", file=sys.stderr)
        return 1
    write_table(rows, args[1])
    if report:
        missing = sorted(counts["missing_region_codes"])
        print(f"{len(rows)} cities, {len({r[3] for r in rows})} countries, "
              f"{len({r[9] for r in rows})} zones, {counts['empty_region']} without region code")
        print(f"{len(missing)} region codes written as codes: {' '.join(missing)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
