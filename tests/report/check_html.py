"""Checks an HTML page with Python's html.parser against what the test
expects, printing one line per problem (exit status 1 when there is one):
nesting, references that leave the file, scripts, the print and narrow-screen
styles, every day's <time datetime> and data-rating in the day list (and in
the month grid), the texts of <title> and <h1>.

    check_html.py page.html expected.json
    expected.json: {"days": {"YYYY-MM-DD": rating, ...}, "grid": true,
                    "title": "...", "h1": "...", "min_svg": n,
                    "dom": true for a browser's DOM dump, which has no doctype}
"""
import json
import re
import sys
from html.parser import HTMLParser

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source", "track", "wbr"}
EXTERNAL = re.compile(r"^\s*(?:[a-z][a-z0-9+.-]*:|//)", re.I)


class Page(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []
        self.errors = []
        self.external = []
        self.grid = {}
        self.articles = {}
        self.times = []
        self.texts = {"title": "", "h1": ""}
        self.script = False
        self.style = ""
        self.svg = 0
        self.doctype = False

    def handle_decl(self, decl):
        self.doctype = self.doctype or decl.lower() == "doctype html"

    def _refs(self, tag, attrs):
        for name, value in attrs:
            if name in ("src", "href", "srcset", "action", "xlink:href", "poster", "data") and value is not None:
                if EXTERNAL.match(value):
                    self.external.append(f"{tag} {name}={value}")
            if name == "style" and value and "url(" in value:
                self.external.append(f"{tag} style url(")

    def _owner(self, tag):
        for t, a in reversed(self.stack):
            if t == tag:
                return a
        return None

    def handle_starttag(self, tag, attrs):
        self._refs(tag, attrs)
        a = dict(attrs)
        if tag == "script":
            self.script = True
        if tag == "svg":
            self.svg += 1
        if tag == "time":
            date = a.get("datetime")
            self.times.append(date)
            li, art = self._owner("li"), self._owner("article")
            if li is not None and "data-rating" in li:
                self.grid[date] = li["data-rating"]
            if art is not None and "data-rating" in art:
                self.articles[date] = art["data-rating"]
        if tag not in VOID:
            self.stack.append((tag, a))

    def handle_startendtag(self, tag, attrs):
        self._refs(tag, attrs)
        if tag == "svg":
            self.svg += 1
        if tag not in VOID and not any(t == "svg" for t, _ in self.stack):
            self.errors.append(f"self-closed <{tag}/> outside SVG")

    def handle_endtag(self, tag):
        if tag in VOID:
            self.errors.append(f"end tag of void <{tag}>")
            return
        if not self.stack:
            self.errors.append(f"</{tag}> with nothing open")
            return
        top = self.stack[-1][0]
        if top != tag:
            self.errors.append(f"</{tag}> closes <{top}>")
            # Recover: close up to the matching element when there is one.
            while self.stack and self.stack[-1][0] != tag:
                self.stack.pop()
        if self.stack:
            self.stack.pop()

    def handle_data(self, data):
        for t, _ in reversed(self.stack):
            if t in self.texts:
                self.texts[t] += data
                break
        if self.stack and self.stack[-1][0] == "style":
            self.style += data


def check(path, expected):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    p = Page()
    p.feed(text)
    p.close()
    problems = list(p.errors)
    if p.stack:
        problems.append("left open: " + " ".join(t for t, _ in p.stack))
    if not p.doctype and not expected.get("dom"):
        problems.append("no <!DOCTYPE html>")
    problems += ["external reference: " + e for e in p.external]
    if re.search(r"@import|url\(|@font-face", p.style):
        problems.append("the style sheet loads something")
    if p.script:
        problems.append("a script")
    if "@media print" not in p.style or "@page" not in p.style:
        problems.append("no print style")
    if not re.search(r"@media\s*\(max-width", p.style):
        problems.append("no narrow-screen style")
    days = expected["days"]
    places = [("the day list", p.articles)] + ([("the month grid", p.grid)] if expected.get("grid") else [])
    for where, found in places:
        for date, rating in days.items():
            if date not in found:
                problems.append(f"{date} missing from {where}")
            elif found[date] != str(rating):
                problems.append(f"{date} rated {found[date]} in {where}, not {rating}")
        for date in found:
            if date not in days:
                problems.append(f"{date} in {where} is no day of the page")
    for key in ("title", "h1"):
        if key in expected and expected[key] not in p.texts[key]:
            problems.append(f"<{key}> reads {p.texts[key]!r}, without {expected[key]!r}")
    if p.svg < expected.get("min_svg", 0):
        problems.append(f"{p.svg} SVG pictures, fewer than {expected['min_svg']}")
    return problems


def main():
    with open(sys.argv[2], encoding="utf-8") as f:
        expected = json.load(f)
    problems = check(sys.argv[1], expected)
    for line in problems:
        print(line)
    sys.exit(1 if problems else 0)


main()
