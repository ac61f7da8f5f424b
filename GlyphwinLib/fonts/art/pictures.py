"""The pictures of BitMapsFont, drawn with a few simple primitives.

Used by GlyphwinLib/tools/make_font_tables.py. Each entry gives the picture's
index, its eBitMapIndex name, its size, what it shows and who draws it; the
drawing function paints it on a canvas of exactly that size.
"""

import math


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[False] * w for _ in range(h)]

    def set(self, x, y, on=True):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = on

    def line(self, x0, y0, x1, y1, on=True):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for k in range(steps + 1):
            t = k / steps
            self.set(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, on)

    def rect(self, x0, y0, x1, y1, on=True):
        self.line(x0, y0, x1, y0, on)
        self.line(x0, y1, x1, y1, on)
        self.line(x0, y0, x0, y1, on)
        self.line(x1, y0, x1, y1, on)

    def fill(self, x0, y0, x1, y1, on=True):
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                self.set(x, y, on)

    def round_rect(self, x0, y0, x1, y1, filled=False):
        if filled:
            self.fill(x0 + 1, y0, x1 - 1, y1)
            self.fill(x0, y0 + 1, x1, y1 - 1)
        else:
            self.line(x0 + 1, y0, x1 - 1, y0)
            self.line(x0 + 1, y1, x1 - 1, y1)
            self.line(x0, y0 + 1, x0, y1 - 1)
            self.line(x1, y0 + 1, x1, y1 - 1)

    def ellipse(self, cx, cy, rx, ry, filled=False, on=True):
        if filled:
            for y in range(int(cy - ry), int(cy + ry) + 1):
                for x in range(int(cx - rx), int(cx + rx) + 1):
                    if ((x - cx) / max(rx, 0.5)) ** 2 + ((y - cy) / max(ry, 0.5)) ** 2 <= 1.0:
                        self.set(x, y, on)
            return
        n = int(8 * (rx + ry)) + 8
        for k in range(n):
            a = 2 * math.pi * k / n
            self.set(cx + rx * math.cos(a), cy + ry * math.sin(a), on)

    def circle(self, cx, cy, r, filled=False, on=True):
        self.ellipse(cx, cy, r, r, filled, on)

    def arc(self, cx, cy, r, a0, a1):
        """Degrees, 0 up, clockwise."""
        n = int(abs(a1 - a0) * r / 20) + 4
        for k in range(n + 1):
            a = math.radians(a0 + (a1 - a0) * k / n)
            self.set(cx + r * math.sin(a), cy - r * math.cos(a))

    def polygon(self, pts):
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            xs = []
            for i in range(len(pts)):
                (x0, y0), (x1, y1) = pts[i - 1], pts[i]
                if (y0 <= y < y1) or (y1 <= y < y0):
                    xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(int(math.ceil(a)), int(math.floor(b)) + 1):
                    self.set(x, y)
        for i in range(len(pts)):
            self.line(*pts[i - 1], *pts[i])

    def invert(self, x0, y0, x1, y1):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if 0 <= x < self.w and 0 <= y < self.h:
                    self.px[y][x] = not self.px[y][x]

    def text(self, font, x, y, s, on=True):
        """Writes s with a font of the table (glyphs dict); returns the end x."""
        for ch in s:
            g = font.get(ord(ch))
            if g is None or g.width == 0:
                continue
            x += g.x_offset
            for r, row in enumerate(g.rows):
                for c, v in enumerate(row):
                    if v == "#":
                        self.set(x + c, y + r, on)
            x += g.width + g.spacing
        return x

    def text_width(self, font, s):
        return sum(font[ord(c)].x_offset + font[ord(c)].width + font[ord(c)].spacing for c in s)

    def rows(self):
        return ["".join("#" if v else "." for v in row) for row in self.px]


class Picture:
    def __init__(self, index, name, width, height, meaning, user, draw):
        self.index = index
        self.name = name
        self.width = width
        self.meaning = meaning
        self.user = user
        c = Canvas(width, height)
        draw(c)
        self.rows = c.rows()


# ---------------------------------------------------------------------------
# Shared pieces


def speaker_box(c, x, y, w, h, filled_woofer=False, horn=None, filled_horn=False):
    """A cabinet outline with a woofer (and a horn above it when horn is the horn's height)."""
    c.rect(x, y, x + w - 1, y + h - 1)
    wy0 = y + (horn + 1 if horn else 1)
    wy1 = y + h - 2
    r = min(w - 6, wy1 - wy0) / 2.0
    cx, cy = x + (w - 1) / 2.0, (wy0 + wy1) / 2.0
    c.circle(cx, cy, r, filled=filled_woofer)
    if not filled_woofer:
        c.circle(cx, cy, max(r / 3.0, 1.0), filled=True)
    if horn:
        hx0, hx1, hy0, hy1 = x + 2, x + w - 3, y + 2, y + horn - 1
        if filled_horn:
            c.polygon([(hx0, hy0), (hx1, hy0), (cx + 1, hy1), (cx - 1, hy1)])
        else:
            c.line(hx0, hy0, hx1, hy0)
            c.line(hx0, hy0, cx - 1, hy1)
            c.line(hx1, hy0, cx + 1, hy1)
            c.line(cx - 1, hy1, cx + 1, hy1)


def art(c, x, y, rows):
    """Sets the '#' pixels of rows of text with their top-left corner at (x, y)."""
    for r, row in enumerate(rows):
        for k, v in enumerate(row):
            if v == "#":
                c.set(x + k, y + r)


# A two-way box's drivers, 16 columns wide, outlined (False) or filled (True).
TWO_WAY_HORN = {
    False: ["..############..", "...#........#...", "....#......#....", ".....#....#.....", "......####......"],
    True: ["..############..", "...##########...", "....########....", ".....######.....", "......####......"],
}
TWO_WAY_WOOFER = {
    False: [".....######.....", "....#......#....", "...#........#...", "...#...##...#...",
            "...#...##...#...", "...#........#...", "....#......#....", ".....######....."],
    True: [".....######.....", "....########....", "...##########...", "...##########...",
           "...##########...", "...##########...", "....########....", ".....######....."],
}


def small_speaker(c, x, y, filled):
    """A 10 x 7 loudspeaker seen from the side: magnet, cone and a wave."""
    cone = [(x + 3, y + 2), (x + 8, y), (x + 8, y + 6), (x + 3, y + 4)]
    if filled:
        c.fill(x, y + 2, x + 2, y + 4)
        c.polygon(cone)
    else:
        c.rect(x, y + 2, x + 2, y + 4)
        for k in range(4):
            c.line(*cone[k - 1], *cone[k])
    c.line(x + 9, y + 2, x + 9, y + 4)


def fader(c, x, y, h, knob_y):
    """A vertical mixer fader: slot, scale ticks and a cap at knob_y."""
    c.line(x, y, x, y + h - 1)
    c.line(x + 1, y, x + 1, y + h - 1)
    for t in range(y, y + h, 4):
        c.line(x - 5, t, x - 3, t)
        c.line(x + 4, t, x + 6, t)
    c.fill(x - 3, knob_y - 2, x + 4, knob_y + 2)
    c.line(x - 3, knob_y, x + 4, knob_y, on=False)


def notch(c, w, h, width):
    """A filter response with one notch of the given width (in pixels at half depth),
    in a frame of w x h pixels at the picture's top left."""
    c.rect(0, 0, w - 1, h - 1)
    top = 8
    mid = w / 2.0
    prev = None
    for x in range(2, w - 2):
        depth = (h - 14) / (1.0 + ((x - mid) / (width / 2.0)) ** 2)
        y = top + depth
        if prev:
            c.line(prev[0], prev[1], x, y)
        prev = (x, y)
    for x in range(2, w - 2, 2):
        c.set(x, h - 5)


def mic(c, x, y):
    """A small measuring microphone standing at (x, y), pointing up."""
    c.circle(x, y, 2, filled=True)
    c.line(x, y + 2, x, y + 7)
    c.line(x - 2, y + 7, x + 2, y + 7)


def geq_block(c, x, y, w, h):
    c.rect(x, y, x + w - 1, y + h - 1)
    heights = [3, 5, 7, 6, 4, 5, 8, 6, 4, 3]
    for i in range(min(len(heights), (w - 3) // 2)):
        bx = x + 2 + 2 * i
        c.line(bx, y + h - 3, bx, y + h - 3 - min(heights[i], h - 5))


def jack(c, x, y, label, font):
    """An input socket centred on (x, y), its label at its left."""
    c.circle(x, y, 4)
    c.circle(x, y, 1, filled=True)
    c.text(font, x - 9, y - 3, label)


# ---------------------------------------------------------------------------


def build(fonts):
    f = {name: glyphs for name, _, _, glyphs, _ in fonts}
    small = f["Font3x5Font"]
    menu = f["Font5x8Font"]
    big = f["Font8x16Font"]
    pics = []

    def pic(index, name, w, h, meaning, user="no screen of this system"):
        def register(draw):
            pics.append(Picture(index, name, w, h, meaning, user, draw))
            return draw

        return register

    @pic(0, "BMP_BOOT_LOGO", 128, 64, "boot screen: a two-way cabinet over a sub, sound waves, a double rule over DSP",
         "BootWindow (text at the right, from column 64)")
    def _(c):
        speaker_box(c, 6, 4, 22, 30, horn=11)
        speaker_box(c, 4, 36, 26, 24)
        for r in (10, 16, 22):
            c.arc(30, 19, r, 45, 135)
        c.line(64, 34, 124, 34)
        c.line(64, 36, 124, 36)
        c.text(big, 94 - c.text_width(big, "DSP") // 2, 42, "DSP")

    for i, (title, body) in enumerate([("SETUP DONE", "tick"), ("PLEASE WAIT", "glass"),
                                       ("WARNING", "warning"), ("", "frame")], start=1):
        @pic(i, "BMP_SCREEN_%d" % i, 128, 64, "full screen: %s" % (title.lower() or "an empty rounded frame"))
        def _(c, title=title, body=body):
            c.round_rect(0, 0, 127, 63)
            if title:
                c.text(menu, 64 - c.text_width(menu, title) // 2, 4, title)
                c.line(4, 14, 123, 14)
            if body == "tick":
                c.line(48, 38, 58, 50)
                c.line(49, 38, 59, 50)
                c.line(58, 50, 80, 22)
                c.line(59, 50, 81, 22)
            elif body == "glass":
                c.line(52, 20, 76, 20)
                c.line(52, 58, 76, 58)
                c.polygon([(54, 21), (74, 21), (64, 38)])
                c.polygon([(64, 40), (70, 57), (58, 57)])
                c.line(54, 21, 74, 57)
                c.line(74, 21, 54, 57)
            elif body == "warning":
                c.polygon([(64, 18), (88, 58), (40, 58)])
                c.fill(63, 30, 65, 48, on=False)
                c.fill(63, 52, 65, 54, on=False)

    @pic(5, "BMP_DOT", 1, 1, "one set pixel")
    def _(c):
        c.set(0, 0)

    @pic(6, "BMP_METER_SCALE", 7, 24, "a vertical meter scale: long ticks every 6 rows, short ones between")
    def _(c):
        c.line(6, 0, 6, 23)
        for y in range(0, 24, 3):
            c.line(6 - (5 if y % 6 == 0 else 2), y, 6, y)

    @pic(7, "BMP_BRACKET", 4, 15, "an opening bracket")
    def _(c):
        c.line(0, 1, 0, 13)
        c.line(1, 0, 3, 0)
        c.line(1, 14, 3, 14)

    # The scroll bar's arrows keep a blank row above and below: the bar
    # stands right under a page's title and right beside its thumb.
    @pic(8, "BMP_ARROW_UP", 7, 5, "up arrow", "VerticalScrollBar (top end)")
    def _(c):
        c.polygon([(3, 1), (5, 3), (1, 3)])

    @pic(9, "BMP_ARROW_DOWN", 7, 5, "down arrow", "VerticalScrollBar (bottom end)")
    def _(c):
        c.polygon([(1, 1), (5, 1), (3, 3)])

    @pic(10, "BMP_DOTTED_LINE_4", 123, 1, "line with every fourth pixel set", "RtaGraph, GeqGraph, PeqGraph grids")
    def _(c):
        for x in range(0, 123, 4):
            c.set(x, 0)

    @pic(11, "BMP_DOTTED_COLUMN", 1, 25, "column with every second pixel set", "GeqGraph band marker")
    def _(c):
        for y in range(0, 25, 2):
            c.set(0, y)

    @pic(12, "BMP_DOTTED_LINE_2", 124, 1, "line with every second pixel set", "RtaGraph 0 dB line")
    def _(c):
        for x in range(0, 124, 2):
            c.set(x, 0)

    @pic(13, "BMP_SMALL_ARROW_LEFT", 3, 7, "small left-pointing triangle")
    def _(c):
        c.polygon([(2, 0), (2, 6), (0, 3)])

    @pic(14, "BMP_SMALL_ARROW_RIGHT", 3, 7, "small right-pointing triangle")
    def _(c):
        c.polygon([(0, 0), (0, 6), (2, 3)])

    @pic(15, "BMP_RULER", 32, 5, "a horizontal ruler: long ticks every 8 pixels")
    def _(c):
        c.line(0, 4, 31, 4)
        for x in range(0, 32, 4):
            c.line(x, 4 - (4 if x % 8 == 0 else 2), x, 4)
        c.line(31, 0, 31, 4)

    @pic(16, "BMP_PIXEL", 1, 1, "one set pixel")
    def _(c):
        c.set(0, 0)

    for i, filled in ((17, False), (18, True)):
        @pic(i, "BMP_BUTTON_%s" % ("FILLED" if filled else "OUTLINED"), 29, 11,
             "a rounded button, %s" % ("filled" if filled else "outlined"))
        def _(c, filled=filled):
            c.round_rect(0, 0, 28, 10, filled)

    @pic(19, "BMP_TITLE_BAR", 122, 16, "a title bar: a filled band with rounded ends over a rule")
    def _(c):
        c.round_rect(0, 0, 121, 12, True)
        c.line(0, 15, 121, 15)

    @pic(20, "BMP_CARET_UP", 3, 2, "a small caret pointing up")
    def _(c):
        c.set(1, 0)
        c.set(0, 1)
        c.set(2, 1)

    @pic(21, "BMP_DIVIDER", 122, 8, "a divider: a dotted rule between two diamonds")
    def _(c):
        for x in range(6, 116, 2):
            c.set(x, 3)
        for cx in (3, 118):
            c.polygon([(cx, 0), (cx + 3, 3), (cx, 6), (cx - 3, 3)])

    @pic(22, "BMP_CURSOR_MARK", 7, 4, "a small down-pointing triangle (cursor mark)")
    def _(c):
        c.polygon([(0, 0), (6, 0), (3, 3)])

    @pic(23, "BMP_METER_FRAME", 7, 32, "a vertical meter frame with eight segments")
    def _(c):
        c.rect(0, 0, 6, 31)
        for y in range(4, 31, 4):
            c.line(1, y, 5, y)

    @pic(24, "BMP_SQUARE", 4, 4, "a filled square")
    def _(c):
        c.fill(0, 0, 3, 3)

    @pic(25, "BMP_DASH", 7, 1, "a dash")
    def _(c):
        c.line(0, 0, 6, 0)

    @pic(26, "BMP_BAR_SOLID", 2, 25, "a solid bar two pixels wide")
    def _(c):
        c.fill(0, 0, 1, 24)

    @pic(27, "BMP_BAR_CHECKERED", 2, 25, "a checkered bar two pixels wide")
    def _(c):
        for y in range(25):
            c.set(y % 2, y)

    @pic(28, "BMP_CARET_DOWN", 3, 2, "a small caret pointing down")
    def _(c):
        c.set(0, 0)
        c.set(2, 0)
        c.set(1, 1)

    @pic(29, "BMP_RULE_25", 1, 25, "a solid vertical rule")
    def _(c):
        c.line(0, 0, 0, 24)

    @pic(30, "BMP_RULE_29", 1, 29, "a solid vertical rule")
    def _(c):
        c.line(0, 0, 0, 28)

    panels = ["a plain frame", "a frame with a vertical grid", "a frame with a horizontal grid",
              "a frame with a full grid", "a frame with a dotted centre line", "a frame with a wave",
              "a frame with a rising ramp"]
    for k, meaning in enumerate(panels):
        @pic(31 + k, "BMP_PANEL_%d" % k, 122, 25, "graph panel: " + meaning)
        def _(c, k=k):
            c.rect(0, 0, 121, 24)
            if k in (1, 3):
                for x in range(8, 121, 8):
                    for y in range(2, 24, 2):
                        c.set(x, y)
            if k in (2, 3):
                for y in (6, 12, 18):
                    for x in range(2, 121, 2):
                        c.set(x, y)
            if k == 4:
                for x in range(2, 121, 2):
                    c.set(x, 12)
            if k == 5:
                prev = None
                for x in range(1, 121):
                    y = 12 - 9 * math.sin(x / 120.0 * 4 * math.pi)
                    if prev:
                        c.line(prev[0], prev[1], x, y)
                    prev = (x, y)
            if k == 6:
                c.polygon([(2, 22), (119, 22), (119, 3)])

    @pic(38, "BMP_FREQUENCY_SCALE", 102, 5, "a logarithmic frequency scale, 20 Hz to 20 kHz, decades long")
    def _(c):
        c.line(0, 0, 101, 0)
        for decade in range(3):
            for m in range(1, 10):
                f = 20 * m * 10 ** decade
                if f > 20000:
                    break
                x = round(math.log10(f / 20.0) / 3.0 * 101)
                c.line(x, 0, x, 4 if m == 1 else 2)
        c.line(101, 0, 101, 4)

    def meter_face(c, level, peak=None):
        c.rect(0, 0, 5, 23)
        for s in range(level):
            y = 21 - 3 * s
            c.fill(2, y - 1, 3, y)
        if peak is not None:
            c.line(1, 21 - 3 * peak, 4, 21 - 3 * peak)

    faces = [(39, 0), (40, 2), (41, 5), (42, 7), (47, 1), (48, 3), (49, 4), (50, 6), (51, 7), (52, 7)]
    for i, (index, level) in enumerate(faces):
        name = "BMP_METER_%s" % "ABCDEFGHIJ"[i]
        @pic(index, name, 6, 24, "a segmented level meter, %d of 7 segments lit%s"
             % (level, ", with a clip mark" if index == 52 else ""))
        def _(c, level=level, index=index):
            meter_face(c, level)
            if index == 52:
                c.fill(1, 1, 4, 2)

    for index, level, peak in ((78, 2, 5), (79, 4, 6)):
        @pic(index, "BMP_METER_%s" % ("K" if index == 78 else "L"), 6, 24,
             "a segmented level meter, %d segments lit, peak hold at %d" % (level, peak))
        def _(c, level=level, peak=peak):
            meter_face(c, level, peak)

    @pic(43, "BMP_MUTE_TAG", 26, 7, "an inverted tag reading MUTE")
    def _(c):
        c.fill(0, 0, 25, 6)
        c.text(small, 6, 0, "MUTE", on=False)

    for index, filled in ((44, False), (45, True)):
        @pic(index, "BMP_BLOCK_%s" % ("FILLED" if filled else "OUTLINED"), 25, 15,
             "a processing block, %s" % ("filled" if filled else "outlined"))
        def _(c, filled=filled):
            c.round_rect(0, 0, 24, 14, filled)

    @pic(46, "BMP_BLOCK_TALL", 25, 23, "a tall processing block with two inputs and one output")
    def _(c):
        c.round_rect(3, 0, 21, 22)
        c.line(0, 7, 2, 7)
        c.line(0, 15, 2, 15)
        c.line(22, 11, 24, 11)

    for i, (index, part) in enumerate(((53, "none"), (54, "all"), (55, "top"), (56, "bottom"))):
        @pic(index, "BMP_LED_%s" % "ABCD"[i], 5, 12, "an indicator column, lit: %s" % part)
        def _(c, part=part):
            c.round_rect(0, 0, 4, 11)
            if part in ("all", "top"):
                c.fill(1, 1, 3, 5)
            if part in ("all", "bottom"):
                c.fill(1, 6, 3, 10)

    for i, (index, way) in enumerate(((57, "up"), (58, "down"), (59, "left"), (60, "right"))):
        @pic(index, "BMP_KEY_%s" % way.upper(), 6, 12, "a key with an arrow pointing %s" % way)
        def _(c, way=way):
            c.round_rect(0, 0, 5, 11)
            tri = {"up": [(2.5, 3), (4, 7), (1, 7)], "down": [(1, 4), (4, 4), (2.5, 8)],
                   "left": [(1, 5.5), (4, 3), (4, 8)], "right": [(1, 3), (1, 8), (4, 5.5)]}[way]
            c.polygon(tri)

    for index, top in ((61, True), (62, False)):
        @pic(index, "BMP_SLIDER_%s" % ("UP" if top else "DOWN"), 6, 23,
             "a slider slot with its knob at the %s" % ("top" if top else "bottom"))
        def _(c, top=top):
            c.line(2, 0, 2, 22)
            c.line(3, 0, 3, 22)
            y = 0 if top else 18
            c.fill(0, y, 5, y + 4)
            c.line(1, y + 2, 4, y + 2, on=False)

    @pic(63, "BMP_BLOCK_BYPASSED", 25, 15, "a processing block crossed out (bypassed)")
    def _(c):
        c.round_rect(0, 0, 24, 14)
        c.line(2, 2, 22, 12)
        c.line(2, 12, 22, 2)

    for i, label in enumerate(("LOW", "MID", "HIGH", "SUB")):
        @pic(64 + i, "BMP_LABEL_%s" % label, 26, 9, "a framed label reading %s" % label)
        def _(c, label=label):
            c.round_rect(0, 0, 25, 8)
            c.text(small, 13 - c.text_width(small, label) // 2, 1, label)

    for index, filled in ((68, False), (69, True)):
        @pic(index, "BMP_TAG_%s" % ("FILLED" if filled else "OUTLINED"), 26, 15,
             "a tag pointing right, %s" % ("filled" if filled else "outlined"))
        def _(c, filled=filled):
            pts = [(0, 0), (18, 0), (25, 7), (18, 14), (0, 14)]
            if filled:
                c.polygon(pts)
            else:
                for k in range(len(pts)):
                    c.line(*pts[k - 1], *pts[k])

    @pic(70, "BMP_UNDERLINE", 11, 1, "a solid underline")
    def _(c):
        c.line(0, 0, 10, 0)

    @pic(71, "BMP_UNDERLINE_DOTTED", 11, 1, "a dotted underline")
    def _(c):
        for x in range(0, 11, 2):
            c.set(x, 0)

    for i, label in enumerate(("IN", "OUT", "EQ")):
        @pic(72 + i, "BMP_CHIP_%s" % label, 26, 8, "an inverted chip reading %s" % label)
        def _(c, label=label):
            c.round_rect(0, 0, 25, 7, True)
            c.text(small, 13 - c.text_width(small, label) // 2, 0, label, on=False)

    for i, label in enumerate(("L", "R", "L+R")):
        @pic(75 + i, "BMP_STRIP_%s" % label.replace("+", ""), 26, 7, "a channel strip label reading %s" % label)
        def _(c, label=label):
            c.line(0, 6, 25, 6)
            c.text(small, 13 - c.text_width(small, label) // 2, -1, label)

    screens = ["a row of four two-way cabinets over two subs", "eight level meters",
               "an equaliser curve over a grid", "three crossover slopes", "a waveform",
               "a checkered border", "a dotted grid", "two units joined by a network cable"]
    for k, meaning in enumerate(screens):
        @pic(80 + k, "BMP_SCREEN_%d" % (80 + k), 128, 64, "full screen: " + meaning)
        def _(c, k=k):
            if k == 0:
                for i in range(4):
                    speaker_box(c, 8 + 29 * i, 2, 24, 34, horn=12)
                speaker_box(c, 20, 38, 36, 24)
                speaker_box(c, 72, 38, 36, 24)
            elif k == 1:
                for i in range(8):
                    x = 6 + 15 * i
                    c.rect(x, 2, x + 9, 61)
                    lit = [12, 8, 10, 5, 11, 7, 9, 4][i]
                    for s in range(lit):
                        c.fill(x + 2, 57 - 4 * s, x + 7, 59 - 4 * s)
            elif k in (2, 3):
                c.rect(0, 0, 127, 63)
                for x in range(16, 127, 16):
                    for y in range(2, 63, 3):
                        c.set(x, y)
                if k == 2:
                    prev = None
                    for x in range(1, 127):
                        y = 32 - 14 * math.exp(-((x - 40) / 12.0) ** 2) + 10 * math.exp(-((x - 95) / 8.0) ** 2)
                        if prev:
                            c.line(prev[0], prev[1], x, y)
                        prev = (x, y)
                else:
                    c.line(1, 12, 40, 12)
                    c.line(40, 12, 60, 62)
                    c.line(30, 62, 50, 12)
                    c.line(50, 12, 80, 12)
                    c.line(80, 12, 100, 62)
                    c.line(70, 62, 90, 12)
                    c.line(90, 12, 126, 12)
            elif k == 4:
                prev = None
                for x in range(128):
                    y = 32 - 26 * math.sin(x / 9.0) * math.exp(-x / 90.0)
                    if prev:
                        c.line(prev[0], prev[1], x, y)
                    prev = (x, y)
                for x in range(0, 128, 2):
                    c.set(x, 32)
            elif k == 5:
                for x in range(0, 128, 4):
                    for y in range(0, 64, 4):
                        if (x // 4 + y // 4) % 2 == 0 and (x < 8 or x >= 120 or y < 8 or y >= 56):
                            c.fill(x, y, x + 3, y + 3)
            elif k == 6:
                for x in range(0, 128, 8):
                    for y in range(0, 64, 8):
                        c.set(x, y)
            elif k == 7:
                c.rect(6, 20, 44, 40)
                c.rect(84, 20, 122, 40)
                for x in (10, 16, 22):
                    c.fill(x, 26, x + 3, 29)
                for x in (88, 94, 100):
                    c.fill(x, 26, x + 3, 29)
                c.line(44, 34, 84, 34)
                c.line(44, 36, 84, 36)
                c.rect(58, 31, 70, 39)

    # Small capitals on the lower three rows: the label at the stack's top
    # stands right under the second line of a wizard page's title.
    letters = {"H": ["#.#", "###", "#.#"], "M": ["##.##", "#.#.#", "#...#"], "L": ["#..", "#..", "###"]}
    for index, letter in ((93, "H"), (94, "M"), (95, "L")):
        @pic(index, "BMP_LABEL_BAND_%s" % letter, 9, 5, "band label %s with a leader line" % letter,
             "SpeakerStackWidget")
        def _(c, letter=letter):
            art(c, 0, 2, letters[letter])
            c.line(len(letters[letter][0]) + 1, 3, 8, 3)

    for index, filled in ((96, False), (97, True)):
        @pic(index, "BMP_SPEAKER_%s" % ("FILLED" if filled else "OUTLINED"), 10, 7,
             "a loudspeaker, %s" % ("filled (selected band)" if filled else "outlined"), "DelayGraph")
        def _(c, filled=filled):
            small_speaker(c, 0, 0, filled)

    # The input pictures keep to their lower half: the page's two title
    # lines reach into the upper half.
    def output(c, x, y, label):
        c.line(x, y, 46, y)
        c.polygon([(46, y - 3), (50, y), (46, y + 3)])
        c.text(menu, 53, y - 4, label)

    @pic(98, "BMP_INPUT_MIXING_MONO", 64, 64, "input mixing Mono: one input feeding both channels",
         "wizard input choice, value 0; at (64, 0)")
    def _(c):
        jack(c, 9, 46, "A", small)
        c.line(14, 46, 30, 46)
        c.line(30, 37, 30, 55)
        output(c, 30, 37, "L")
        output(c, 30, 55, "R")

    @pic(99, "BMP_INPUT_MIXING_STEREO", 64, 64, "input mixing Stereo: two inputs, one per channel",
         "wizard input choice, value 1 and default; at (64, 0)")
    def _(c):
        for y, jack_label, label in ((37, "A", "L"), (55, "B", "R")):
            jack(c, 9, y, jack_label, small)
            output(c, 14, y, label)

    @pic(100, "BMP_GEQ_STEREO_LINKED", 52, 35, "GEQ Stereo Linked: one equaliser for both channels",
         "wizard GEQ choice, value 1 and default; at (77, 29), columns 0 to 50 on screen")
    def _(c):
        geq_block(c, 14, 6, 24, 23)
        # The lines leave the first column blank: the highlighted row ends
        # just left of the picture.
        for y in (12, 22):
            c.line(1, y, 13, y)
            c.line(38, y, 50, y)
        c.text(small, 2, 5, "L")
        c.text(small, 2, 23, "R")

    @pic(101, "BMP_GEQ_DUAL_MONO", 52, 35, "GEQ Dual Mono: one equaliser per channel",
         "wizard GEQ choice, value 0; at (77, 29), columns 0 to 50 on screen")
    def _(c):
        for y0, label in ((0, "L"), (19, "R")):
            geq_block(c, 14, y0, 24, 16)
            c.line(1, y0 + 8, 13, y0 + 8)
            c.line(38, y0 + 8, 50, y0 + 8)
            c.text(small, 2, y0 + 1, label)

    def amp(c):
        c.rect(0, 14, 19, 32)
        c.polygon([(4, 17), (4, 29), (15, 23)])

    @pic(102, "BMP_BRIDGE_STEREO", 54, 47, "low amplifier in stereo: one amplifier, two speakers",
         "wizard bridge choice, value 0 and default; at (74, 16)")
    def _(c):
        amp(c)
        for y in (4, 30):
            speaker_box(c, 38, y, 14, 14)
            c.line(20, 18 if y < 20 else 28, 30, 18 if y < 20 else 28)
            c.line(30, 18 if y < 20 else 28, 30, y + 7)
            c.line(30, y + 7, 37, y + 7)

    @pic(103, "BMP_BRIDGE_BRIDGED", 54, 47, "low amplifier bridged: both channels drive one speaker",
         "wizard bridge choice, value 1; at (74, 16)")
    def _(c):
        amp(c)
        speaker_box(c, 36, 14, 18, 19)
        c.line(20, 18, 35, 18)
        c.line(20, 28, 35, 28)
        c.text(small, 24, 34, "BR")

    def room(c, position):
        # The top row stays blank: the page's first line ends right above it.
        c.rect(0, 1, 47, 51)
        speaker_box(c, 3, 3, 9, 12)
        speaker_box(c, 36, 3, 9, 12)
        c.line(2, 18, 45, 18)
        spots = {1: (24, 27), 2: (12, 37), 3: (36, 37), 4: (24, 45)}
        for n, (x, y) in spots.items():
            if n == position:
                mic(c, x, y - 4)
            else:
                c.set(x, y)

    for n in range(1, 5):
        @pic(103 + n, "BMP_MIC_POSITION_%d" % n, 49, 52,
             "the room seen from above, the measuring microphone at position %d" % n,
             "wizard microphone pages at (80, 12), columns 0 to 47 on screen"
             + ("; state 49 and the default" if n == 1 else ""))
        def _(c, n=n):
            room(c, n)

    @pic(108, "BMP_MIXER_LOWERED", 42, 42, "a mixer fader fully down, arrow down", "wizard page GainDown at (88, 24), 40 x 40 on screen")
    def _(c):
        fader(c, 14, 1, 38, 35)
        c.line(32, 6, 32, 26)
        c.polygon([(28, 26), (36, 26), (32, 32)])

    for index, width, label, value in ((109, 18, "wide", "2 and default"), (110, 9, "medium", "1"),
                                       (111, 4, "narrow", "0")):
        @pic(index, "BMP_FENRIX_%s" % label.upper(), 42, 42, "a %s notch filter" % label,
             "wizard Fenrix type choice, value %s; at (88, 22), columns 0 to 39 on screen" % value)
        def _(c, width=width):
            notch(c, 40, 40, width)

    @pic(112, "BMP_MIXER_RAISING", 36, 37, "a mixer fader half way, arrow up", "wizard page GainUp at (88, 0)")
    def _(c):
        fader(c, 14, 1, 35, 20)
        c.line(30, 10, 30, 30)
        c.polygon([(26, 10), (34, 10), (30, 4)])

    @pic(113, "BMP_MIXER_PERFORMANCE", 42, 42, "a mixer fader at performance level, marked",
         "wizard page GainPerformance at (88, 24), 40 x 40 on screen")
    def _(c):
        fader(c, 14, 1, 38, 12)
        c.polygon([(26, 12), (31, 8), (31, 16)])
        c.text(small, 32, 9, "OK")

    for index, filled in ((114, False), (115, True)):
        @pic(index, "BMP_SUB_%s" % ("FILLED" if filled else "OUTLINED"), 16, 16,
             "a sub box, woofer %s" % ("filled" if filled else "outlined"), "SpeakerStackWidget")
        def _(c, filled=filled):
            speaker_box(c, 0, 0, 16, 16, filled_woofer=filled)

    for index, woofer, horn in ((116, False, False), (117, True, False), (118, False, True), (119, True, True)):
        what = {(False, False): "both drivers outlined", (True, False): "woofer filled",
                (False, True): "horn filled", (True, True): "both drivers filled"}[(woofer, horn)]
        name = {116: "OUTLINED", 117: "WOOFER_FILLED", 118: "HORN_FILLED", 119: "FILLED"}[index]
        @pic(index, "BMP_TWO_WAY_" + name, 16, 24, "a two-way box, horn above woofer, " + what,
             "SpeakerStackWidget")
        def _(c, woofer=woofer, horn=horn):
            # The top six rows stay blank: the stack's top boxes stand right
            # under the second line of a wizard page's title.
            c.rect(0, 6, 15, 23)
            art(c, 0, 8, TWO_WAY_HORN[horn])
            art(c, 0, 14, TWO_WAY_WOOFER[woofer])

    @pic(120, "BMP_SETUP_WIZARD", 43, 41, "the setup wizard: a wand over a loudspeaker, with sparks")
    def _(c):
        speaker_box(c, 2, 12, 22, 28)
        c.line(18, 22, 38, 4)
        c.line(19, 23, 39, 5)
        for x, y in ((38, 12), (30, 2), (41, 0)):
            c.line(x - 2, y, x + 2, y)
            c.line(x, y - 2, x, y + 2)

    pics.sort(key=lambda p: p.index)
    return pics
