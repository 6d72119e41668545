#!/usr/bin/env python3
"""Converts the GNIS populated places of every state and the NWS zone-county
correlation into data/us-places.tsv: each place with coordinates, its state,
county and IANA time zone.

    convert_us_places.py <us-data-dir> <places.tsv> <zones.tsv> [--zoneinfo DIR] [--report]

<places.tsv> gets one row per place, its zone as an index of <zones.tsv>.
<us-data-dir> holds current_data_files/A.txt ... Z.txt and zones.txt. Every
zone written must exist in the tz database under DIR (default
/usr/share/zoneinfo, its tzdata.zi and compiled files); the tool fails
otherwise. The rules are in data/us-places.SOURCE.md; each table below says
why its entries are there.
"""

import collections
import os
import string
import sys

from place_tables import ConversionError, command_line, known_zones, read_lines

# The NWS letters: C, E, M, P, A, H, V, G, S; lowercase "m" = Mountain time
# without daylight time (Arizona). "e" occurs once (Newport News, VA) and is
# read as E: Virginia keeps daylight time.
LETTER_ZONES = {
    "E": "America/New_York",
    "C": "America/Chicago",
    "M": "America/Denver",
    "m": "America/Phoenix",
    "P": "America/Los_Angeles",
    "A": "America/Anchorage",
    "H": "Pacific/Honolulu",
    "S": "Pacific/Pago_Pago",
}
LETTER_ALIASES = {"e": "E"}

# States whose letters map to another zone than LETTER_ZONES, by letter.
STATE_LETTER_ZONES = {
    ("MI", "E"): "America/Detroit",
    ("MI", "C"): "America/Menominee",  # Gogebic, Iron, Dickinson, Menominee
    ("IN", "E"): "America/Indiana/Indianapolis",
    ("ID", "M"): "America/Boise",
    ("OR", "M"): "America/Boise",
    ("PR", "V"): "America/Puerto_Rico",
    ("VI", "V"): "America/St_Thomas",
    ("GU", "G"): "Pacific/Guam",
    ("MP", "G"): "Pacific/Saipan",
}

# Counties with their own zone in the tz database (zone.tab comments and the
# tz database's notes on Indiana, Kentucky, Michigan and North Dakota).
COUNTY_ZONES = {
    ("IN", "Daviess"): "America/Indiana/Vincennes",
    ("IN", "Dubois"): "America/Indiana/Vincennes",
    ("IN", "Knox"): "America/Indiana/Vincennes",
    ("IN", "Martin"): "America/Indiana/Vincennes",
    ("IN", "Pulaski"): "America/Indiana/Winamac",
    ("IN", "Crawford"): "America/Indiana/Marengo",
    ("IN", "Pike"): "America/Indiana/Petersburg",
    ("IN", "Switzerland"): "America/Indiana/Vevay",
    ("IN", "Perry"): "America/Indiana/Tell_City",
    ("IN", "Starke"): "America/Indiana/Knox",
    ("IN", "Clark"): "America/Kentucky/Louisville",
    ("IN", "Floyd"): "America/Kentucky/Louisville",
    ("IN", "Harrison"): "America/Kentucky/Louisville",
    ("IN", "Dearborn"): "America/New_York",
    ("IN", "Ohio"): "America/New_York",
    ("KY", "Jefferson"): "America/Kentucky/Louisville",
    ("KY", "Wayne"): "America/Kentucky/Monticello",
    ("ND", "Oliver"): "America/North_Dakota/Center",
    ("ND", "Morton"): "America/North_Dakota/New_Salem",
    ("ND", "Mercer"): "America/North_Dakota/Beulah",
    ("AK", "Juneau"): "America/Juneau",
    ("AK", "Haines"): "America/Juneau",
    ("AK", "Ketchikan Gateway"): "America/Juneau",
    ("AK", "Hoonah-Angoon (CA)"): "America/Juneau",
    ("AK", "Skagway"): "America/Juneau",
    ("AK", "Petersburg Borough"): "America/Juneau",
    ("AK", "Wrangell"): "America/Juneau",
    ("AK", "Prince of Wales-Hyder (CA)"): "America/Juneau",
    ("AK", "Sitka"): "America/Sitka",
    ("AK", "Yakutat"): "America/Yakutat",
    ("AK", "Nome (CA)"): "America/Nome",
    ("FM", "Chuuk"): "Pacific/Chuuk",
    ("FM", "Yap"): "Pacific/Chuuk",
    ("FM", "Pohnpei"): "Pacific/Pohnpei",
    ("FM", "Kosrae"): "Pacific/Kosrae",
}

# Counties that a time-zone boundary divides (two letters in zones.txt).
# Every place of such a county gets the zone of its county seat, named here,
# unless SPLIT_COUNTY_OTHER_SIDE lists it; Aleutians West is divided by a
# meridian instead (ALEUTIAN_MERIDIAN).
SPLIT_COUNTY_ZONES = {
    ("FL", "Gulf"): ("America/New_York", "Port St. Joe"),
    ("ID", "Idaho"): ("America/Los_Angeles", "Grangeville"),
    ("ID", "Clearwater"): ("America/Los_Angeles", "Orofino"),
    ("OR", "Malheur"): ("America/Boise", "Vale"),
    ("NE", "Cherry"): ("America/Chicago", "Valentine"),
    ("SD", "Stanley"): ("America/Chicago", "Fort Pierre"),
    ("ND", "McKenzie"): ("America/Chicago", "Watford City"),
    ("ND", "Dunn"): ("America/Denver", "Manning"),
    ("ND", "Sioux"): ("America/Chicago", "Fort Yates"),
    ("TX", "Culberson"): ("America/Chicago", "Van Horn"),
}

# Places of a split county known to lie on the other side of the line.
SPLIT_COUNTY_OTHER_SIDE = {
    ("FL", "Gulf", "Wewahitchka"): "America/Chicago",
}

# Hawaii-Aleutian time: the Aleutian Islands west of 169 deg 30 min W (49 CFR
# 71.12). The Pribilof Islands (north of 55 N) are not Aleutian Islands and
# keep Alaska time; so do places east of the meridian.
ALEUTIAN_MERIDIAN = -169.5
ALEUTIANS_WEST = "Aleutians West (CA)"
ALEUTIAN_NORTH_LIMIT = 55.0

# Annette Island Reserve keeps its own zone (America/Metlakatla).
ANNETTE_ISLAND_PLACES = {("Prince of Wales-Hyder (CA)", "Metlakatla"), ("Prince of Wales-Hyder (CA)", "Annette")}

# Navajo Nation communities of Arizona: the Nation keeps daylight time, the
# rest of Arizona does not. The NWS file gives every Arizona county "m", so
# the Nation's places are listed by name and county; others stay Phoenix.
NAVAJO_NATION_PLACES = {
    "Apache": ["Chinle", "Cornfields", "Cove", "Dennehotso", "Fort Defiance", "Ganado", "Houck",
               "Klagetoh", "Lukachukai", "Lupton", "Many Farms", "Mexican Water", "Nazlini",
               "Red Mesa", "Rock Point", "Rough Rock", "Round Rock", "Sawmill", "Steamboat",
               "Teec Nos Pos", "Wheatfields", "Window Rock"],
    "Navajo": ["Chilchinbito", "Dilkon", "Greasewood", "Indian Wells", "Jeddito", "Kayenta",
               "Pinon", "Shonto"],
    "Coconino": ["Cameron", "Kaibito", "LeChee", "Leupp", "Tonalea", "Tuba City"],
}

# Counties that zones.txt lacks, with the letter they take and why.
MISSING_COUNTY_LETTERS = {
    "12057": ("E", "Hillsborough, FL: absent from zones.txt; peninsular Florida is Eastern"),
    "13297": ("E", "Walton, GA: its zones.txt row carries Walton, FL's FIPS 12131"),
    "48391": ("C", "Refugio, TX: absent from zones.txt; its neighbours are Central"),
    "15005": ("H", "Kalawao, HI: absent from zones.txt; Hawaii has one zone"),
    "46102": ("M", "Oglala Lakota, SD: Shannon County (46113, M) renamed"),
    "02060": ("A", "Bristol Bay, AK: absent from zones.txt"),
    "02105": ("A", "Hoonah-Angoon, AK: part of Skagway-Hoonah-Angoon (02232)"),
    "02230": ("A", "Skagway, AK: part of Skagway-Hoonah-Angoon (02232)"),
    "02195": ("A", "Petersburg, AK: part of Wrangell-Petersburg (02280)"),
    "02275": ("A", "Wrangell, AK: part of Wrangell-Petersburg (02280)"),
    "02198": ("A", "Prince of Wales-Hyder, AK: part of Prince of Wales-Outer Ketchikan (02201)"),
}

# Counties whose zones.txt rows disagree, and the letter they take.
COUNTY_LETTER_FIXES = {
    "12005": ("C", "Bay, FL: FL012 says C, FL112 (Coastal Bay) E; Panama City is Central"),
}

# Irregular zones.txt rows: (STATE_ZONE, COUNTY, FIPS as written) -> FIPS.
ROW_FIPS_FIXES = {
    ("GA047", "Walton", "12131"): "13297",
}

# Territories without zones.txt rows whose whole area is one zone; American
# Samoa's places without a county take its one zone too.
STATE_ZONES = {
    "PW": "Pacific/Palau",
    "MH": "Pacific/Majuro",
    "AS": "Pacific/Pago_Pago",
}
# Kwajalein Atoll keeps its own zone in the Marshall Islands.
KWAJALEIN_PREFIX = "Kwajalein"

# Places that no zone of the tz database covers (uninhabited US islands of the
# central Pacific); their rows are dropped and counted.
NO_ZONE_STATES = {"UM"}

GNIS_HEADER = "FEATURE_NAME|"



def zone_letters(zone_lines):
    """County FIPS -> the set of NWS letters of its rows."""
    letters = {}
    for number, line in enumerate(zone_lines, 1):
        if not line:
            continue
        f = line.split("|")
        if len(f) != 11:
            raise ConversionError(f"zones.txt line {number}: {len(f)} fields")
        county, fips, code = f[5], f[6], f[7]
        if not fips.isdigit() and county.isdigit():
            county, fips = fips, county  # COUNTY and FIPS swapped
        if not fips.isdigit():
            raise ConversionError(f"zones.txt line {number}: FIPS {fips!r}")
        fips = fips.zfill(5)
        fips = ROW_FIPS_FIXES.get((f[4], county, f[6]), fips)
        for c in code:
            c = LETTER_ALIASES.get(c, c)
            if c not in "ECMmPAHSVG":
                raise ConversionError(f"zones.txt line {number}: letter {c!r}")
            letters.setdefault(fips, set()).add(c)
    return letters


def place_zone(state, county, fips, name, lat, lon, letters):
    """The zone of one place, or None when no zone covers it."""
    if state in NO_ZONE_STATES:
        return None
    if state == "MH":
        return "Pacific/Kwajalein" if name.startswith(KWAJALEIN_PREFIX) else STATE_ZONES["MH"]
    if state == "AK" and (county, name) in ANNETTE_ISLAND_PLACES:
        return "America/Metlakatla"
    if (state, county) in COUNTY_ZONES:
        return COUNTY_ZONES[(state, county)]
    if (state, county, name) in SPLIT_COUNTY_OTHER_SIDE:
        return SPLIT_COUNTY_OTHER_SIDE[(state, county, name)]
    if (state, county) in SPLIT_COUNTY_ZONES:
        return SPLIT_COUNTY_ZONES[(state, county)][0]
    if state == "AK" and county == ALEUTIANS_WEST:
        west = lon < ALEUTIAN_MERIDIAN or lon > 0  # Attu and Near Islands lie east of 180
        return "America/Adak" if west and lat < ALEUTIAN_NORTH_LIMIT else "America/Anchorage"
    if state == "AZ" and name in NAVAJO_NATION_PLACES.get(county, ()):
        return "America/Denver"
    if state in STATE_ZONES and (state != "AS" or not county):
        return STATE_ZONES[state]
    found = letters.get(fips)
    if fips in COUNTY_LETTER_FIXES:
        found = {COUNTY_LETTER_FIXES[fips][0]}
    if found is None and fips in MISSING_COUNTY_LETTERS:
        found = {MISSING_COUNTY_LETTERS[fips][0]}
    if found is None:
        raise ConversionError(f"no zone letter for {name}, {county}, {state} ({fips})")
    if len(found) != 1:
        raise ConversionError(f"county {county}, {state} ({fips}) has letters {sorted(found)}")
    letter = next(iter(found))
    zone = STATE_LETTER_ZONES.get((state, letter), LETTER_ZONES.get(letter))
    if zone is None:
        raise ConversionError(f"letter {letter} has no zone in {state}")
    return zone




def convert(us_dir, zoneinfo):
    """Returns (rows, counts)."""
    files = os.path.join(us_dir, "current_data_files")
    letters = zone_letters(read_lines(os.path.join(files, "zones.txt")))
    rows = []
    counts = {"lines": 0, "headers": 0, "unknown_position": 0, "no_zone": 0}
    for letter in string.ascii_uppercase:
        for line in read_lines(os.path.join(files, letter + ".txt")):
            if not line:
                continue
            counts["lines"] += 1
            if line.startswith(GNIS_HEADER):
                counts["headers"] += 1
                continue
            f = line.split("|")
            if len(f) != 19:
                raise ConversionError(f"{letter}.txt: {len(f)} fields: {line!r}")
            name, state, state_num, county, county_num = f[0], f[2], f[3], f[4], f[5]
            lat, lon = f[8], f[9]
            if lat == "0" and lon == "0":
                counts["unknown_position"] += 1
                continue
            fips = state_num.zfill(2) + county_num.zfill(3) if county_num else ""
            zone = place_zone(state, county, fips, name, float(lat), float(lon), letters)
            if zone is None:
                counts["no_zone"] += 1
                continue
            rows.append((state, county, name, lat, lon, zone))
    rows.sort(key=lambda r: (r[0].encode(), r[1].encode(), r[2].encode(), float(r[3]), float(r[4])))
    zones = known_zones(zoneinfo)
    missing = sorted({r[5] for r in rows} - zones)
    if missing:
        raise ConversionError("zones missing from the tz database: " + ", ".join(missing))
    return rows, counts


def rules_unused(rows):
    """Counties and places named by the rules that the rows lack (a misspelt
    name would silently fall back to the letter's zone)."""
    counties = {(r[0], r[1]) for r in rows}
    places = {(r[0], r[1], r[2]) for r in rows}
    unused = [f"{c}, {s}" for (s, c) in list(COUNTY_ZONES) + list(SPLIT_COUNTY_ZONES)
              + [("AK", ALEUTIANS_WEST)] if (s, c) not in counties]
    unused += [f"{n}, {c}, AZ" for c, names in NAVAJO_NATION_PLACES.items() for n in names
               if ("AZ", c, n) not in places]
    unused += [f"{n}, {c}, AK" for c, n in ANNETTE_ISLAND_PLACES if ("AK", c, n) not in places]
    unused += [f"{n}, {c}, {s}" for s, c, n in SPLIT_COUNTY_OTHER_SIDE if (s, c, n) not in places]
    return unused


def zone_list(rows):
    """The zones used, by name (byte order); a row's zone column is an index."""
    return sorted({r[5] for r in rows}, key=str.encode)


def write_tables(rows, out, zones_out):
    zones = zone_list(rows)
    index = {z: i for i, z in enumerate(zones)}
    counts = collections.Counter(r[5] for r in rows)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("name\tstate\tcounty\tlatitude\tlongitude\tzone\n")
        for state, county, name, lat, lon, zone in rows:
            f.write(f"{name}\t{state}\t{county}\t{lat}\t{lon}\t{index[zone]}\n")
    with open(zones_out, "w", encoding="utf-8", newline="\n") as f:
        f.write("zone\tname\tplaces\n")
        for i, z in enumerate(zones):
            f.write(f"{i}\t{z}\t{counts[z]}\n")


def main(argv):
    parsed = command_line(argv, 3, "usage: convert_us_places.py <us-data-dir> <places.tsv> <zones.tsv>"
                                   " [--zoneinfo DIR] [--report]")
    if parsed is None:
        return 2
    args, zoneinfo, report = parsed
    try:
        rows, counts = convert(args[0], zoneinfo)
    except (ConversionError, OSError, ValueError) as e:
        print(f"convert_us_places: {e}", file=sys.stderr)
        return 1
    unused = rules_unused(rows)
    if unused:
        print("convert_us_places: rules name places the source lacks: " + "; ".join(unused),
              file=sys.stderr)
        return 1
    write_tables(rows, args[1], args[2])
    if report:
        print(f"{counts['lines']} lines, {counts['headers']} header, "
              f"{counts['unknown_position']} without position, {counts['no_zone']} without zone, "
              f"{len(rows)} places written")
        for (state, county), (zone, seat) in sorted(SPLIT_COUNTY_ZONES.items()):
            n = sum(1 for r in rows if r[0] == state and r[1] == county)
            print(f"split county {county}, {state}: {n} places -> {zone} (seat {seat})")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
