"""The conversion rules of data/convert_us_places.py and
data/convert_world_cities.py, on source lines copied from the shared files."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data"))

import convert_us_places as us  # noqa: E402
import convert_world_cities as world  # noqa: E402

# zones.txt rows: a split county, Indiana, Arizona, the Aleutians, and the
# irregular ones (COUNTY and FIPS swapped, a four-digit FIPS, the letter "e",
# Walton GA written with Walton FL's FIPS).
ZONE_LINES = [
    "FL|014|TAE|Inland Gulf|FL014|Gulf|12045|CE|pa|30.0103|-85.211",
    "FL|114|TAE|Coastal Gulf|FL114|Gulf|12045|CE|pa|29.8173|-85.2726",
    "IN|071|IND|Knox|IN071|Knox|18083|E|sw|38.68|-87.42",
    "IN|057|IND|Marion|IN057|Marion|18097|E|cc|39.78|-86.13",
    "IN|001|LOT|Lake|IN001|Lake|18089|C|nw|41.47|-87.37",
    "AZ|010|FGZ|Chinle Valley|AZ010|Apache|04001|m|ne|36.5404|-109.7068",
    "AZ|014|FGZ|Little Colorado River Valley in Apache County|AZ014|Apache|04001|m|ne|34.5768|-109.4198",
    "AK|187|AFC|Central Aleutians|AK187|Aleutians West|02016|AH| |52.0877|-174.8314",
    "AZ|402|EPZ|Southern Gila highlands/Black Range|NM402|35017|Grant|M|sw|32.739034|-108.382236",
    "CA|554|SGX|Orange County Coastal Areas|CA554|Orange|6059|P|sw|33.63|-117.79",
    "VA|524|AKQ|Newport News/Hampton|VA524|City of Newport News|51700|e|SE|37.077|-76.5058",
    "GA|047|FFC|Walton|GA047|Walton|12131|E|nc|33.7816|-83.7338",
    "FL|007|TAE|North Walton|FL007|Walton|12131|C|pa|30.8499|-86.2133",
]

PLACE_LINES = {
    "P": ["Port Saint Joe|Populated Place|FL|12|Gulf|045|294843N|0851811W|29.8118757|-85.302974|||||2|7|Port Saint Joe|10/19/1979|03/20/2008"],
    "W": ["Wewahitchka|Populated Place|FL|12|Gulf|045|300646N|0851202W|30.1127004|-85.2004716|||||14|46|Wewahitchka|10/19/1979|03/20/2008",
          "Window Rock|Populated Place|AZ|04|Apache|001|354050N|1090309W|35.680573|-109.0525929|||||2100|6890|Window Rock|02/08/1980|03/21/2008"],
    "V": ["Vincennes|Populated Place|IN|18|Knox|083|384038N|0873143W|38.6772691|-87.5286325|||||128|420|Vincennes|02/14/1979|11/19/2014"],
    "I": ["Indianapolis|Populated Place|IN|18|Marion|097|394606N|0860929W|39.7683765|-86.1580423|||||219|718|Indianapolis West|02/14/1979|12/06/2013"],
    "G": ["Gary|Populated Place|IN|18|Lake|089|413536N|0872047W|41.5933696|-87.3464271|||||183|600|Gary|02/14/1979|03/20/2008"],
    "S": ["Silver City|Populated Place|NM|35|Grant|017|324612N|1081649W|32.770075|-108.280326|||||1809|5935|Silver City|11/13/1980|03/21/2008",
          "Saint Johns|Populated Place|AZ|04|Apache|001|343021N|1092139W|34.5058698|-109.3609327|||||1731|5679|Saint Johns North|02/08/1980|03/21/2008",
          "Saint Paul|Populated Place|AK|02|Aleutians West (CA)|016|570720N|1701630W|57.1222222|-170.275|||||7|23|Pribilof Islands C-4|03/31/1981|04/14/2011"],
    "A": ["Anaheim|Populated Place|CA|06|Orange|059|335007N|1175452W|33.8352932|-117.9145036|||||49|161|Anaheim|01/19/1981|03/21/2008",
          "Atka|Populated Place|AK|02|Aleutians West (CA)|016|521146N|1741202W|52.1961111|-174.2005556|||||41|135|Atka C-1|01/01/2000|04/11/2008",
          "Attu|Populated Place|AK|02|Aleutians West (CA)|016|525615N|1731415E|52.9375|173.2375|||||||Attu C-3|03/31/1981|03/24/2008"],
    "N": ["Newport News|Populated Place|VA|51|Newport News (city)|700|365844N|0762541W|36.9787588|-76.428003|||||6|20|Newport News South|09/28/1979|05/23/2014"],
    "M": ["Monroe|Populated Place|GA|13|Walton|297|334741N|0834248W|33.7948364|-83.713229|||||278|912|Monroe|09/25/1979|03/20/2008",
          "Millersville|Populated Place|UM|74|Jarvis Island|150|002247S|1600108W|-.3797222|-160.0188889|||||0|0|Unknown|07/24/2003|"],
    "D": ["De Funiak Springs|Populated Place|FL|12|Walton|131|304316N|0860655W|30.7210227|-86.1152184|||||79|259|De Funiak Springs East|07/01/1990|03/20/2008"],
    "T": ["Tampa|Populated Place|FL|12|Hillsborough|057|275651N|0822730W|27.9475216|-82.4584279|||||5|16|Tampa|10/19/1979|03/20/2008"],
    # The one header line sits among the F names, between two data rows.
    "F": ["Featherville|Populated Place|ID|16|Elmore|039|433636N|1151529W|43.6098966|-115.2581378|||||1385|4544|Featherville|06/21/1979|",
          "FEATURE_NAME|FEATURE_CLASS|STATE_ALPHA|STATE_NUMERIC|COUNTY_NAME|COUNTY_NUMERIC|PRIMARY_LAT_DMS|PRIM_LONG_DMS|PRIM_LAT_DEC|PRIM_LONG_DEC|SOURCE_LAT_DMS|SOURCE_LONG_DMS|SOURCE_LAT_DEC|SOURCE_LONG_DEC|ELEV_IN_M|ELEV_IN_FT|MAP_NAME|DATE_CREATED|DATE_EDITED",
          "Featherwood Village|Populated Place|UT|49|Salt Lake|035|403337N|1115707W|40.5602259|-111.9518808|||||1374|4508|Midvale|06/01/1989|"],
    "X": ["X Ray (historical)|Populated Place|NM|35|Torrance|057|Unknown|Unknown|0|0|||||||Unknown|09/01/1993|"],
}
# Featherville (Elmore, ID) and Featherwood Village (Salt Lake, UT) need their
# counties' letters.
ZONE_LINES += [
    "ID|016|BOI|Camas Prairie|ID016|Elmore|16039|M|sw|43.35|-115.0",
    "UT|003|SLC|Salt Lake and Tooele Valleys|UT003|Salt Lake|49035|M|nc|40.66|-112.0",
]


def write(path, lines, crlf=True):
    with open(path, "w", encoding="utf-8", newline="") as f:
        for line in lines:
            f.write(line + ("\r\n" if crlf else "\n"))


def us_fixture(tmp):
    files = os.path.join(tmp, "current_data_files")
    os.makedirs(files)
    write(os.path.join(files, "zones.txt"), ZONE_LINES)
    for letter in "ABCDEFGHIJKLMNOPQRSTUVWXYZ":
        write(os.path.join(files, letter + ".txt"), PLACE_LINES.get(letter, []))
    return tmp


class UsZones(unittest.TestCase):
    def test_each_rule_gives_its_zone(self):
        letters = us.zone_letters(ZONE_LINES)
        cases = [
            # split county: the seat's zone, and a place listed on the other side
            ("FL", "Gulf", "12045", "Port Saint Joe", 29.81, -85.30, "America/New_York"),
            ("FL", "Gulf", "12045", "Wewahitchka", 30.11, -85.20, "America/Chicago"),
            # Aleutians West: west of 169.5 W (and across 180) Adak; east of it
            # and the Pribilofs Alaska time
            ("AK", "Aleutians West (CA)", "02016", "Atka", 52.20, -174.20, "America/Adak"),
            ("AK", "Aleutians West (CA)", "02016", "Attu", 52.94, 173.24, "America/Adak"),
            ("AK", "Aleutians West (CA)", "02016", "Unalaska", 53.87, -166.54, "America/Anchorage"),
            ("AK", "Aleutians West (CA)", "02016", "Saint Paul", 57.12, -170.28, "America/Anchorage"),
            # Indiana: a county of its own zone, the rest of Eastern, Central
            ("IN", "Knox", "18083", "Vincennes", 38.68, -87.53, "America/Indiana/Vincennes"),
            ("IN", "Marion", "18097", "Indianapolis", 39.77, -86.16, "America/Indiana/Indianapolis"),
            ("IN", "Lake", "18089", "Gary", 41.59, -87.35, "America/Chicago"),
            # Arizona: the Navajo Nation keeps daylight time, the county does not
            ("AZ", "Apache", "04001", "Window Rock", 35.68, -109.05, "America/Denver"),
            ("AZ", "Apache", "04001", "Saint Johns", 34.51, -109.36, "America/Phoenix"),
            # irregular rows
            ("NM", "Grant", "35017", "Silver City", 32.77, -108.28, "America/Denver"),
            ("CA", "Orange", "06059", "Anaheim", 33.84, -117.91, "America/Los_Angeles"),
            ("VA", "Newport News (city)", "51700", "Newport News", 36.98, -76.43, "America/New_York"),
            ("GA", "Walton", "13297", "Monroe", 33.79, -83.71, "America/New_York"),
            ("FL", "Walton", "12131", "De Funiak Springs", 30.72, -86.12, "America/Chicago"),
            # a county zones.txt lacks
            ("FL", "Hillsborough", "12057", "Tampa", 27.95, -82.46, "America/New_York"),
            # no zone of the tz database covers Jarvis Island
            ("UM", "Jarvis Island", "74150", "Millersville", -0.38, -160.02, None),
        ]
        for state, county, fips, name, lat, lon, zone in cases:
            with self.subTest(name=name):
                self.assertEqual(us.place_zone(state, county, fips, name, lat, lon, letters), zone)

    def test_irregular_rows_are_read_as_their_counties(self):
        letters = us.zone_letters(ZONE_LINES)
        self.assertEqual(letters["35017"], {"M"})  # COUNTY and FIPS swapped
        self.assertEqual(letters["06059"], {"P"})  # "6059"
        self.assertEqual(letters["51700"], {"E"})  # "e"
        self.assertEqual(letters["12131"], {"C"})  # Walton FL without Walton GA's E
        self.assertEqual(letters["13297"], {"E"})
        self.assertNotIn("Grant", letters)

    def test_a_county_without_a_rule_is_an_error(self):
        letters = us.zone_letters(ZONE_LINES + [
            "SD|033|ABR|Stanley|SD033|Stanley|46117|CM|cc|44.4123|-100.7359"])
        for state, county, fips in [("SD", "Hughes", "46065"),      # no letter at all
                                    ("XX", "Stanley", "46117")]:    # two letters, no rule
            with self.subTest(county=county, state=state):
                with self.assertRaises(us.ConversionError):
                    us.place_zone(state, county, fips, "Somewhere", 44.4, -100.3, letters)
        with self.assertRaises(us.ConversionError):
            us.zone_letters(["NY|001|OKX|Zone|NY001|Kings|36047|Q|cc|40.6|-73.9"])

    def test_conversion_skips_the_header_and_places_without_position(self):
        with tempfile.TemporaryDirectory() as tmp:
            rows, counts = us.convert(us_fixture(tmp), "/usr/share/zoneinfo")
        names = [r[2] for r in rows]
        self.assertEqual(counts["headers"], 1)
        self.assertEqual(counts["unknown_position"], 1)
        self.assertEqual(counts["no_zone"], 1)
        self.assertNotIn("FEATURE_NAME", names)
        self.assertNotIn("X Ray (historical)", names)
        self.assertIn("Featherville", names)
        self.assertIn("Featherwood Village", names)
        self.assertEqual(len(rows), sum(len(v) for v in PLACE_LINES.values()) - 3)
        featherville = next(r for r in rows if r[2] == "Featherville")
        self.assertEqual(featherville, ("ID", "Elmore", "Featherville", "43.6098966",
                                        "-115.2581378", "America/Boise"))

    def test_written_table_resolves_to_the_zones(self):
        with tempfile.TemporaryDirectory() as tmp:
            rows, _ = us.convert(us_fixture(tmp), "/usr/share/zoneinfo")
            places, zones = os.path.join(tmp, "p.tsv"), os.path.join(tmp, "z.tsv")
            us.write_tables(rows, places, zones)
            zone_names = [line.split("\t")[1] for line in us.read_lines(zones)[1:]]
            back = []
            for line in us.read_lines(places)[1:]:
                name, state, county, lat, lon, z = line.split("\t")
                back.append((state, county, name, lat, lon, zone_names[int(z)]))
        self.assertEqual(back, rows)

    def test_a_zone_missing_from_the_tz_database_is_an_error(self):
        with tempfile.TemporaryDirectory() as tmp, tempfile.TemporaryDirectory() as zi:
            os.makedirs(os.path.join(zi, "America"))
            write(os.path.join(zi, "tzdata.zi"), ["Z America/Chicago -5:50:36 - LMT 1883 N 18 12:9:24"], crlf=False)
            write(os.path.join(zi, "America", "Chicago"), ["TZif"], crlf=False)
            with self.assertRaisesRegex(us.ConversionError, "America/Denver"):
                us.convert(us_fixture(tmp), zi)

    def test_a_misspelt_rule_is_reported(self):
        rows = [("IN", "Knox", "Vincennes", "38.6", "-87.5", "America/Indiana/Vincennes")]
        unused = us.rules_unused(rows)
        self.assertIn("Daviess, IN", unused)
        self.assertNotIn("Knox, IN", unused)


COUNTRY_LINES = [
    "#ISO\tISO3\tISO-Numeric\tfips\tCountry\tCapital\tArea(in sq km)\tPopulation\tContinent\ttld\tCurrencyCode\tCurrencyName\tPhone\tPostal Code Format\tPostal Code Regex\tLanguages\tgeonameid\tneighbours\tEquivalentFipsCode",
    "SG\tSGP\t702\tSN\tSingapore\tSingapore\t692.7\t5638676\tAS\t.sg\tSGD\tDollar\t65\t######\t^(\\d{6})$\tcmn,en-SG,ms-SG,ta-SG,zh-SG\t1880251\t\t",
    "AD\tAND\t020\tAN\tAndorra\tAndorra la Vella\t468\t77006\tEU\t.ad\tEUR\tEuro\t376\tAD###\t^(?:AD)*(\\d{3})$\tca\t3041565\tES,FR\t",
    "",
]
# Lines of the shared files; the cities without their alternate names.
ADMIN1_LINES = ["AD.07\tAndorra la Vella\tAndorra la Vella\t3041566"]
CITY_LINES = [
    "3041563\tAndorra la Vella\tAndorra la Vella\t\t42.50779\t1.52109\tP\tPPLC\tAD\t\t07\t\t\t\t20430\t\t1037\tEurope/Andorra\t2020-03-03",
    "1880137\tYew Tee\tYew Tee\t\t1.39665\t103.74738\tP\tPPL\tSG\t\t03\t\t\t\t40390\t\t1\tAsia/Singapore\t2024-10-22",
    "1880252\tSingapore\tSingapore\t\t1.28967\t103.85007\tP\tPPLC\tSG\t\t\t\t\t\t5638700\t\t23\tAsia/Singapore\t2025-07-23",
]


def world_fixture(tmp, cities=CITY_LINES):
    write(os.path.join(tmp, "countryInfo.txt"), COUNTRY_LINES, crlf=False)
    write(os.path.join(tmp, "admin1CodesASCII.txt"), ADMIN1_LINES, crlf=False)
    write(os.path.join(tmp, "cities15000.txt"), cities, crlf=False)
    return tmp


class WorldCities(unittest.TestCase):
    def test_rows_carry_country_and_region_names_or_the_missing_code(self):
        with tempfile.TemporaryDirectory() as tmp:
            rows, counts = world.convert(world_fixture(tmp), "/usr/share/zoneinfo")
        by_name = {r[1]: r for r in rows}
        self.assertEqual(by_name["Andorra la Vella"][3:6], ("AD", "Andorra", "Andorra la Vella"))
        self.assertEqual(by_name["Yew Tee"][3:6], ("SG", "Singapore", "03"))  # SG.03 missing
        self.assertEqual(by_name["Singapore"][5], "")  # no region code at all
        self.assertEqual(by_name["Yew Tee"][6:], ("1.39665", "103.74738", "40390", "Asia/Singapore"))
        self.assertEqual(counts["missing_region_codes"], {"SG.03"})
        self.assertEqual(counts["empty_region"], 1)
        self.assertEqual([r[0] for r in rows], sorted(r[0] for r in rows))

    def test_unknown_country_or_zone_is_an_error(self):
        bad_rows = [
            CITY_LINES[0].replace("\tAD\t", "\tZZ\t"),
            CITY_LINES[0].replace("Europe/Andorra", "Europe/Atlantis"),
            CITY_LINES[0].rsplit("\t", 1)[0],
        ]
        for bad in bad_rows:
            with self.subTest(row=bad[:60]), tempfile.TemporaryDirectory() as tmp:
                with self.assertRaises(world.ConversionError):
                    world.convert(world_fixture(tmp, [bad]), "/usr/share/zoneinfo")


if __name__ == "__main__":
    unittest.main()
