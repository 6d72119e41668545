"""Checks the month's CSV or JSON with Python's csv or json module against
what the test expects, printing one line per problem (exit status 1 when
there is one).

    check_tables.py csv FILE expected.json
        expected: {"header": [...], "dates": [...], "ratings": [...],
                   "place": "..."}: the header, then one row per date in
                   order with its rating and the place's name
    check_tables.py json FILE expected.json
        expected: {"keys": {path: [keys]}, "dates": [...], "ratings": [...],
                   "place": "...", "curve": n}: every object's keys by path
                   ("days[].rating"), each day's date and rating
"""
import csv
import json
import sys


def keys(doc):
    out = {}

    def walk(v, path):
        if isinstance(v, dict):
            out.setdefault(path, set()).update(v.keys())
            for k, x in v.items():
                walk(x, f"{path}.{k}" if path else k)
        elif isinstance(v, list):
            for x in v:
                walk(x, path + "[]")

    walk(doc, "")
    return out


def check_csv(name, exp):
    problems = []
    with open(name, newline="", encoding="utf-8") as f:
        raw = f.read()
    if raw and not raw.endswith("\r\n"):
        problems.append("the last line does not end in CR LF")
    rows = list(csv.reader(raw.splitlines(True), strict=True))
    if rows[0] != exp["header"]:
        problems.append(f"header {rows[0]}")
    body = rows[1:]
    if len(body) != len(exp["dates"]):
        problems.append(f"{len(body)} rows for {len(exp['dates'])} days")
    col = {c: i for i, c in enumerate(rows[0])}
    for row, date, rating in zip(body, exp["dates"], exp["ratings"]):
        if len(row) != len(rows[0]):
            problems.append(f"{date}: {len(row)} fields")
            continue
        if row[col["date"]] != date or row[col["rating"]] != str(rating):
            problems.append(f"row {row[col['date']]} rating {row[col['rating']]}, not {date} {rating}")
        if row[col["place"]] != exp["place"]:
            problems.append(f"place {row[col['place']]!r}")
    return problems


def check_json(name, exp):
    problems = []
    with open(name, encoding="utf-8") as f:
        doc = json.load(f)
    found = keys(doc)
    for path, want in exp["keys"].items():
        have = found.get(path)
        if have is None:
            problems.append(f"no object at {path}")
        elif have != set(want):
            problems.append(f"{path}: extra {sorted(have - set(want))}, missing {sorted(set(want) - have)}")
    for path in found:
        if path not in exp["keys"]:
            problems.append(f"undocumented object at {path}: {sorted(found[path])}")
    days = doc.get("days", [])
    if [d.get("date") for d in days] != exp["dates"]:
        problems.append("the days' dates differ")
    if [d.get("rating", {}).get("value") for d in days] != exp["ratings"]:
        problems.append("the days' ratings differ")
    for d in days:
        reasons = d["rating"]["reasons"]
        if min(4, 1 + sum(r["points"] for r in reasons)) != d["rating"]["value"]:
            problems.append(f"{d['date']}: the reasons' points do not give the rating")
        if len(d.get("curve", [])) != exp["curve"]:
            problems.append(f"{d['date']}: {len(d.get('curve', []))} curve values")
    if doc.get("place", {}).get("name") != exp["place"]:
        problems.append(f"place {doc.get('place', {}).get('name')!r}")
    return problems


kind, name, expected = sys.argv[1:4]
with open(expected, encoding="utf-8") as f:
    exp = json.load(f)
problems = check_csv(name, exp) if kind == "csv" else check_json(name, exp)
for line in problems:
    print(line)
sys.exit(1 if problems else 0)
