#!/usr/bin/env python3
"""Reads back the SVG and HTML pictures of the known screen that
tvx_picture_sample wrote and checks every cell: glyph, colours, blink.

The known screen is the one tests/support/known_screen.h paints; the glyphs
come from Python's own code page 437 codec, with the PC's graphic characters
for the control codes, so the toolkit's table is checked, not restated."""
import html.parser
import re
import sys
import xml.etree.ElementTree as ET

VGA = ["#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
       "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"]
CONTROL = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
SVG = "{http://www.w3.org/2000/svg}"
CELL_W, CELL_H, BASELINE = 10, 20, 15


def glyph(code):
    if code < 32:
        return CONTROL[code]
    if code == 127:
        return "⌂"
    if code == 255:
        return " "
    return bytes([code]).decode("cp437")


def known(col, row):
    i = row * 80 + col
    return i % 256, (i * 7 + i // 256) % 256


def expected_cell(col, row):
    code, attr = known(col, row)
    return glyph(code), VGA[attr & 15], VGA[(attr >> 4) & 7], bool(attr & 0x80)


def fail(why):
    print("check_pictures: " + why)
    sys.exit(1)


def check_svg(path):
    root = ET.parse(path).getroot()  # raises on XML that is not well-formed
    if root.tag != SVG + "svg":
        fail("the root is not an svg element")
    bg, fg, blink, glyphs = {}, {}, {}, {}
    for rect in root.iter(SVG + "rect"):
        if "cursor" in rect.get("class", ""):
            continue
        x, y, w = int(rect.get("x")), int(rect.get("y")), int(rect.get("width"))
        for col in range(x // CELL_W, (x + w) // CELL_W):
            bg[(col, y // CELL_H)] = rect.get("fill")
    count = 0
    for text in root.iter(SVG + "text"):
        xs = [int(v) for v in text.get("x").split()]
        chars = text.text or ""
        if len(xs) != len(chars):
            fail("a text has %d places for %d glyphs" % (len(xs), len(chars)))
        row = (int(text.get("y")) - BASELINE) // CELL_H
        for x, ch in zip(xs, chars):
            cell = (x // CELL_W, row)
            glyphs[cell] = ch
            fg[cell] = text.get("fill")
            blink[cell] = "blink" in text.get("class", "")
            count += 1
    if count != 2000:
        fail("%d glyphs in the SVG, not 2000" % count)
    for row in range(25):
        for col in range(80):
            want = expected_cell(col, row)
            got = (glyphs.get((col, row)), fg.get((col, row)), bg.get((col, row)), blink.get((col, row)))
            if got != want:
                fail("SVG cell (%d, %d): %r, expected %r" % (col, row, got, want))


class PreReader(html.parser.HTMLParser):
    """The characters of the <pre> with the colours and classes of their span."""

    def __init__(self):
        super().__init__()
        self.cells, self.style, self.classes, self.inside = [], None, "", False

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "pre":
            self.inside = True
        elif tag == "span":
            self.style, self.classes = a.get("style", ""), a.get("class", "") or ""

    def handle_endtag(self, tag):
        if tag == "pre":
            self.inside = False

    def handle_data(self, data):
        if self.inside:
            for ch in data:
                self.cells.append((ch, self.style, self.classes))


def check_html(path):
    reader = PreReader()
    with open(path, encoding="utf-8") as f:
        reader.feed(f.read())
    rows = [[]]
    for cell in reader.cells:
        if cell[0] == "\n":
            rows.append([])
        else:
            rows[-1].append(cell)
    rows = [r for r in rows if r]
    if len(rows) != 25 or any(len(r) != 80 for r in rows):
        fail("the HTML page is not 25 rows of 80 cells")
    for row in range(25):
        for col in range(80):
            ch, style, classes = rows[row][col]
            colours = re.findall(r"#[0-9A-F]{6}", style)
            got = (ch, colours[0], colours[1], "blink" in classes.split())
            if got != expected_cell(col, row):
                fail("HTML cell (%d, %d): %r, expected %r" % (col, row, got, expected_cell(col, row)))


def main():
    folder = sys.argv[1]
    check_svg(folder + "/known.svg")
    check_html(folder + "/known.html")
    print("check_pictures: SVG and HTML show every cell of the known screen")


main()
