#!/usr/bin/env python3
"""Turns the ASCII-art sources in GlyphwinLib/fonts/art/ into the C++ tables of
the nine fonts and of the picture table.

Run from anywhere:  python3 GlyphwinLib/tools/make_font_tables.py
With --check it only compares the checked-in files with what the art gives
(a CTest test runs that).
It rewrites GlyphwinLib/fonts/<Font>.cpp, BitMapsFont.h, BitMapsFont.cpp and the
picture register BitMapsFont.md.
The generated files are checked in, so the build itself needs no Python.

Art file format (one font or glyph set per file):
  # comment
  font NAME first CODE count N cell H top T spacing S
  copy FILE LOW-HIGH          glyphs of another art file, as they are there
  stretch FILE LOW-HIGH double R1,R2
                              glyphs of another file with art rows R1, R2 doubled
  @XX [x=N] [s=N] [top=N] [h=N] [blank w=N]
  rows of '.' (paper) and '#' (ink), all of one width
A glyph's art rows are placed from row `top` of a cell `cell` rows high (h=
gives another height); `blank w=N` is a glyph without ink, N pixels wide.
Codes that no line names are empty glyphs (0 x 0).
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
LIB = os.path.dirname(HERE)
FONTS = os.path.join(LIB, "fonts")
ART = os.path.join(FONTS, "art")


class Glyph:
    """A finished glyph: rows of equal width (strings of '.' and '#')."""

    def __init__(self, rows, width, x_offset=0, spacing=0):
        self.rows = rows
        self.width = width
        self.x_offset = x_offset
        self.spacing = spacing

    @property
    def height(self):
        return len(self.rows) if self.width else 0

    def bits(self):
        return [c == "#" for row in self.rows for c in row]


class ArtGlyph:
    def __init__(self, code, attrs, rows):
        self.code = code
        self.attrs = attrs
        self.rows = rows


class ArtFont:
    def __init__(self, path):
        self.path = path
        self.header = {}
        self.glyphs = {}  # code -> Glyph (placed)
        self.art = {}  # code -> ArtGlyph (raw art rows)
        self._parse()

    def _parse(self):
        current = None
        for number, raw in enumerate(open(self.path), 1):
            line = raw.strip()
            if not line or line.startswith("#") and current is None:
                continue
            if line.startswith("#") and not set(line) <= set(".#"):
                current = None
                continue
            where = "%s:%d" % (os.path.basename(self.path), number)
            words = line.split()
            if words[0] == "font":
                self.name = words[1]
                self.header = {words[i]: int(words[i + 1], 0) for i in range(2, len(words), 2)}
            elif words[0] in ("copy", "stretch"):
                self._import(words, where)
            elif line.startswith("@"):
                current = ArtGlyph(int(words[0][1:], 16), self._attrs(words[1:]), [])
                self.art[current.code] = current
                self.glyphs[current.code] = None
            elif set(line) <= set(".#"):
                if current is None:
                    sys.exit("%s: art row outside a glyph" % where)
                if current.rows and len(line) != len(current.rows[0]):
                    sys.exit("%s: rows of glyph 0x%02X differ in width" % (where, current.code))
                current.rows.append(line)
            else:
                sys.exit("%s: cannot read %r" % (where, line))
        for code, art in self.art.items():
            if self.glyphs.get(code) is None:
                self.glyphs[code] = self.place(art.rows, art.attrs)

    @staticmethod
    def _attrs(words):
        attrs = {}
        for w in words:
            if "=" in w:
                k, v = w.split("=")
                attrs[k] = int(v, 0)
            else:
                attrs[w] = True
        return attrs

    def _import(self, words, where):
        other = ArtFont(os.path.join(ART, words[1]))
        low, high = (int(v, 0) for v in words[2].split("-"))
        for code in range(low, high + 1):
            if code not in other.art and code not in other.glyphs:
                continue
            if words[0] == "copy":
                self.glyphs[code] = other.glyphs[code]
            else:
                doubled = [int(v) for v in words[4].split(",")]
                art = other.art[code]
                rows = []
                for i, row in enumerate(art.rows):
                    rows += [row, row] if i in doubled else [row]
                self.art[code] = ArtGlyph(code, art.attrs, rows)
                self.glyphs[code] = None

    def place(self, rows, attrs):
        spacing = attrs.get("s", self.header.get("spacing", 0))
        x_offset = attrs.get("x", 0)
        cell = attrs.get("h", self.header["cell"])
        top = attrs.get("top", self.header.get("top", 0))
        if attrs.get("blank"):
            width = attrs["w"]
            return Glyph(["." * width] * cell, width, x_offset, spacing)
        width = len(rows[0])
        placed = ["." * width] * top + rows
        if len(placed) > cell:
            sys.exit("%s: glyph taller than its cell" % self.path)
        placed += ["." * width] * (cell - len(placed))
        return Glyph(placed, width, x_offset, spacing)


# ---------------------------------------------------------------------------
# Scaling the 5 x 8 design up for the large and proportional fonts.
#
# Every ink cell of the design is a point of a skeleton; points of
# neighbouring cells are joined by strokes (diagonals only where no
# orthogonal pair already turns the corner), and the strokes are drawn with a
# rectangular pen at the new size.


def skeleton_render(art_rows, sx, sy, dsy, pen, top, baseline_row, cell, left=0, width=None):
    h = len(art_rows)
    w = len(art_rows[0])
    ink = {(i, j) for j in range(h) for i in range(w) if art_rows[j][i] == "#"}
    pw, ph = pen

    def pos(i, j):
        y = top + j * sy if j <= baseline_row else top + baseline_row * sy + (j - baseline_row) * dsy
        return (left + i * sx, y)

    pixels = set()

    def stamp(x, y):
        xi, yi = int(x + 0.5), int(y + 0.5)
        for dx in range(pw):
            for dy in range(ph):
                pixels.add((xi + dx, yi + dy))

    def stroke(a, b):
        (x0, y0), (x1, y1) = pos(*a), pos(*b)
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 4) + 1
        for k in range(steps + 1):
            t = k / steps
            stamp(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)

    for (i, j) in ink:
        stamp(*pos(i, j))
        for di, dj in ((1, 0), (0, 1)):
            if (i + di, j + dj) in ink:
                stroke((i, j), (i + di, j + dj))
        for di, dj in ((1, 1), (-1, 1)):
            if (i + di, j + dj) in ink and (i + di, j) not in ink and (i, j + dj) not in ink:
                stroke((i, j), (i + di, j + dj))
    if width is None:
        width = max(x for x, _ in pixels) + 1 if pixels else 1
    rows = []
    for y in range(cell):
        rows.append("".join("#" if (x, y) in pixels else "." for x in range(width)))
    lost = [p for p in pixels if p[1] >= cell or p[0] >= width]
    if lost:
        sys.exit("scaled glyph does not fit its cell")
    return rows


def base_design(wide=False, descenders=True):
    """The 5 x 8 design without its blank top row, with real descenders where
    the font has room for them below the baseline (else the folded forms)."""
    base = ArtFont(os.path.join(ART, "Font5x8.txt"))
    art = {code: g.rows for code, g in base.art.items() if not g.attrs.get("blank")}
    if descenders:
        art.update({c: g.rows for c, g in ArtFont(os.path.join(ART, "Descenders5x9.txt")).art.items()})
    if wide:
        art.update({c: g.rows for c, g in ArtFont(os.path.join(ART, "Wide7x7.txt")).art.items()})
    return {c: rows for c, rows in art.items() if 0x21 <= c <= 0x7E}


class FixedScaled:
    """A fixed-pitch font scaled from the 5 x 8 design. Below the baseline
    these fonts have one row only: letters with descenders are drawn one row
    higher, their two descender rows one pixel apart."""

    def __init__(self, name, cell, sx, sy, pen, top, ellipsis_row, extra=None):
        self.name = name
        self.glyphs = {}
        for code, rows in base_design().items():
            digit = 0x30 <= code <= 0x39
            deep = len(rows) > 7
            self.glyphs[code] = Glyph(
                skeleton_render(rows, sx, sy, 1.0, pen, top - 1 if deep else top, 6, cell, left=1 if digit else 0,
                                width=8 if digit else 7),
                8 if digit else 7,
            )
        self.glyphs[0x20] = Glyph(["..."] * cell, 3)
        dots = ["....."] * cell
        dots[ellipsis_row] = "#.#.#"
        self.glyphs[0x80] = Glyph(dots, 5, 0, 1)
        if extra:
            self.glyphs.update(ArtFont(os.path.join(ART, extra)).glyphs)


class PropScaled:
    """A proportional font scaled from the 5 x 8 design: each glyph as wide as its ink."""

    def __init__(self, name, cell, sx, sy, dsy, pen, top, spacing, space, metrics, lower_sx=None):
        self.name = name
        self.glyphs = {}
        for code, rows in base_design(wide=True).items():
            # lower_sx: the lower-case letters drawn narrower than the rest.
            x_scale = lower_sx if lower_sx and 0x61 <= code <= 0x7A else sx
            full = skeleton_render(rows, x_scale, sy, dsy, pen, top, 6, cell)
            cols = [x for x in range(len(full[0])) if any(r[x] == "#" for r in full)]
            lo, hi = cols[0], cols[-1]
            trimmed = [r[lo : hi + 1] for r in full]
            while trimmed and "#" not in trimmed[-1]:
                trimmed.pop()
            x_offset, sp = metrics.get(code, (0, spacing))
            self.glyphs[code] = Glyph(trimmed, len(trimmed[0]), x_offset, sp)
        self.glyphs[0x20] = Glyph(["."], 1, 0, space)


FONTS_TO_BUILD = [
    ("Font3x5Font", "Font3x5.txt"),
    ("Font3x7Font", "Font3x7.txt"),
    ("Font4x5Font", "Font4x5.txt"),
    ("Font5x8Font", "Font5x8.txt"),
]


def all_fonts():
    fonts = []
    for name, art in FONTS_TO_BUILD:
        f = ArtFont(os.path.join(ART, art))
        fonts.append((name, f.header["first"], f.header["count"], f.glyphs, art))
    scaled = [
        FixedScaled("Font7x13Font", 13, 1.25, 8 / 6, (1, 1), 3, 11, extra="Specials7x13.txt"),
        FixedScaled("Font8x16Font", 16, 1.25, 11 / 6, (1, 1), 3, 14),
        # x offsets and spacings apart from the font's default: the hook of j
        # reaches back under the previous letter, '!' stands off, underscores join.
        # Its lower case is narrower, so that a word such as "Firmware" keeps
        # to the room the boot screen gives it.
        PropScaled("Prop10ptFont", 15, 5 / 3, 1.5, 1.5, (1, 1), 2, 1, 3,
                   {0x6A: (-1, 1), 0x21: (1, 1), 0x5F: (0, -1)}, lower_sx=5 / 4),
        PropScaled("PropBold10ptFont", 15, 11 / 6, 1.5, 1.5, (2, 1), 2, 1, 2,
                   {0x6A: (-2, 1), 0x21: (1, 1), 0x5F: (0, -1)}),
        PropScaled("PropBlack20ptFont", 36, 4.0, 22 / 6, 3.0, (5, 4), 4, 2, 8,
                   {0x6A: (-2, 2), 0x21: (2, 2), 0x5F: (0, -1)}),
    ]
    firsts = {"Font7x13Font": (0, 256), "Font8x16Font": (0, 256)}
    for f in scaled:
        first, count = firsts.get(f.name, (32, 95))
        fonts.append((f.name, first, count, f.glyphs, "the scaled 5 x 8 design"))
    return fonts


# ---------------------------------------------------------------------------
# C++ output


def pack(glyph):
    bits = glyph.bits()
    out = bytearray((len(bits) + 7) // 8)
    for i, b in enumerate(bits):
        if b:
            out[i // 8] |= 0x80 >> (i % 8)
    return bytes(out)


def char_comment(code):
    if 0x21 <= code <= 0x7E and chr(code) not in "\\":
        return " '%s'" % chr(code)
    return ""


def write_table(path, name, first, count, glyphs, source, header, names=None):
    data = bytearray()
    entries = []
    for code in range(first, first + count):
        g = glyphs.get(code)
        if g is None or g.width == 0 or g.height == 0:
            entries.append((0, 0, 0, 0, len(data), code))
            continue
        if g.x_offset + g.width + g.spacing < 0:
            sys.exit("%s 0x%02X: the pen would move backwards" % (name, code))
        entries.append((g.width, g.height, g.x_offset, g.spacing, len(data), code))
        data += pack(g)
    lines = []
    lines.append("// Generated by GlyphwinLib/tools/make_font_tables.py from %s: do not edit." % source)
    lines.append("#include \"%s\"" % header)
    lines.append("")
    lines.append("namespace {")
    lines.append("")
    lines.append("constexpr unsigned char kBits[%d] = {" % len(data))
    for i in range(0, len(data), 16):
        lines.append("    " + ", ".join("0x%02X" % b for b in data[i : i + 16]) + ",")
    lines.append("};")
    lines.append("")
    lines.append("constexpr sGlyph kGlyphs[%d] = {" % count)
    for w, h, x, s, off, code in entries:
        label = names(code) if names else "0x%02X%s" % (code, char_comment(code))
        lines.append("    {%d, %d, %d, %d, kBits + %d}, // %s" % (w, h, x, s, off, label))
    lines.append("};")
    lines.append("")
    lines.append("} // namespace")
    lines.append("")
    lines.append("const sFont %s = {kGlyphs, %d, %d};" % (name, count, first))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return len(data)


def write_enum(path, pics):
    lines = [
        "#ifndef GLYPHWIN_BITMAPSFONT_H",
        "#define GLYPHWIN_BITMAPSFONT_H",
        "",
        "// Generated by GlyphwinLib/tools/make_font_tables.py from fonts/art/pictures.py: do not edit.",
        "",
        "#include \"fonts/sFont.h\"",
        "",
        "// Picture numbers of BitMapsFont; BitMapsFont.md registers each picture's size and",
        "// meaning. Entries without a name (88 to 92, 121 to 255) are empty (0 x 0).",
        "enum eBitMapIndex : unsigned {",
    ]
    for p in pics:
        lines.append("    %s = %d, // %d x %d" % (p.name, p.index, p.width, len(p.rows)))
    lines += [
        "    BMP_COUNT = 256",
        "};",
        "",
        "// The picture table: first code 0, 256 entries, entry n is picture n, every",
        "// entry with x offset 0 and spacing 0.",
        "extern const sFont BitMapsFont;",
        "",
        "#endif",
    ]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def generate(out):
    """Writes every generated file into the folder out; returns their names."""
    written = []
    for name, first, count, glyphs, source in all_fonts():
        write_table(os.path.join(out, name + ".cpp"), name, first, count, glyphs,
                    "fonts/art/" + source if source.endswith(".txt") else source, "fonts/Fonts.h")
        written.append(name + ".cpp")
    sys.path.insert(0, ART)
    import pictures

    pics = pictures.build(all_fonts())
    glyphs = {p.index: Glyph(p.rows, p.width) for p in pics}
    names = {p.index: p for p in pics}
    size = write_table(os.path.join(out, "BitMapsFont.cpp"), "BitMapsFont", 0, 256, glyphs,
                       "fonts/art/pictures.py", "fonts/BitMapsFont.h",
                       names=lambda i: ("%d: %s" % (i, names[i].name)) if i in names else "%d: empty" % i)
    write_enum(os.path.join(out, "BitMapsFont.h"), pics)
    with open(os.path.join(out, "BitMapsFont.md"), "w") as f:
        f.write("# The pictures of BitMapsFont\n\n")
        f.write("Generated by GlyphwinLib/tools/make_font_tables.py from fonts/art/pictures.py.\n")
        f.write("Entries not listed (88 to 92, 121 to 255) are empty (0 x 0). Pixel data: %d bytes.\n\n" % size)
        f.write("| index | enumerator | size | meaning | drawn by |\n|---|---|---|---|---|\n")
        for p in pics:
            f.write("| %d | `%s` | %d x %d | %s | %s |\n" % (p.index, p.name, p.width, len(p.rows), p.meaning, p.user))
    written += ["BitMapsFont.cpp", "BitMapsFont.h", "BitMapsFont.md"]
    # Keep the output in the project's format, so regenerating shows only real changes.
    style = "--style=file:" + os.path.join(os.path.dirname(LIB), ".clang-format")
    sources = [os.path.join(out, n) for n in written if not n.endswith(".md")]
    subprocess.check_call([shutil.which("clang-format"), style, "-i"] + sources)
    return written


def main():
    if shutil.which("clang-format") is None:
        print("make_font_tables: clang-format is needed to format the tables")
        return 77
    if sys.argv[1:] == ["--check"]:
        # Are the checked-in tables what the art gives?
        with tempfile.TemporaryDirectory() as out:
            stale = [n for n in generate(out)
                     if not os.path.exists(os.path.join(FONTS, n))
                     or open(os.path.join(out, n)).read() != open(os.path.join(FONTS, n)).read()]
        for n in stale:
            print("make_font_tables: fonts/%s differs from its art; run tools/make_font_tables.py" % n)
        return 1 if stale else 0
    generate(FONTS)
    return 0


if __name__ == "__main__":
    sys.exit(main())
