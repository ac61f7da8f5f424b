/*
 * Reads text back from an LCD frame by matching a font's glyphs against its pixels, in normal or
 * inverted polarity. A list of readable glyphs, widest first, is tried at a pen position; each
 * match moves the pen on, and the chain of matches forms a run. To read a whole area, each pixel
 * line is scanned for starts of runs, and the lines that read the most characters are kept as
 * rows. Reading at a known point and finding a known text skip that row search.
 */
#include "tests/support/LcdTextReader.h"

#include "fonts/Fonts.h"

#include <algorithm>

namespace ControllerTest {

namespace {

// Glyph bits run on from row to row without padding, highest bit of each byte first. In a glyph 7
// wide, row 1, column 2 is bit index 9: byte 1, shifted right by 6.
bool InkBit(sGlyph const& g, unsigned i) { return (g.data[i / 8] >> (7 - i % 8)) & 1; }

bool InkInColumn(sGlyph const& g, unsigned column)
{
    for (unsigned row = 0; row < g.height; ++row) {
        if (InkBit(g, row * g.width + column)) {
            return true;
        }
    }
    return false;
}

// Blank columns at a glyph's right act as its spacing (a cursor block of the
// next character may cover them); a blank glyph keeps its whole width.
unsigned UsedWidth(sGlyph const& g)
{
    unsigned used = g.width;
    while (used > 1 && !InkInColumn(g, used - 1)) {
        --used;
    }
    // The loop stops at one column even for a glyph without ink, so column 0 decides. Ink in
    // columns 0 to 3 of a glyph 5 wide gives 4; a blank one 5 wide gives 5, so a space must find
    // its whole width empty.
    return used == 1 && !InkInColumn(g, 0) ? g.width : used;
}

// The large font's trade-mark and registered signs (0x81, 0x82) are read in
// that font only; other fonts' codes there are not text.
bool Readable(unsigned code, sFont const& font)
{
    // The font is recognised by its address, so a copy of it would not have the two extra signs
    // read.
    return (code >= 0x20 && code <= 0x7E) || code == 0x80 || ((code == 0x81 || code == 0x82) && &font == &Font7x13Font);
}

// Drops the trailing blanks, but keeps a cursor that stands on a blank: a
// lone inverted blank between normal text and normal ground.
void TrimTrailingBlanks(LcdTextReader::Run& run)
{
    std::size_t keep = run.text.size();
    while (keep > 0 && run.text[keep - 1] == ' ') {
        --keep;
    }
    // Only the first blank after the last inked character can be the cursor. "AB" and two blanks,
    // the first of them inverted, keeps "AB" and one blank; if both are inverted, or the B is
    // inverted too, it trims to "AB".
    bool cursorOnBlank = keep < run.text.size() && run.inverted[keep] && (keep == 0 || !run.inverted[keep - 1]) &&
                         (keep + 1 == run.text.size() || !run.inverted[keep + 1]);
    // A run of blanks alone becomes empty, even with a cursor on it.
    if (cursorOnBlank && keep > 0) {
        ++keep;
    }
    // Text, polarities and pens are parallel by character index, so all three are cut to the same
    // length.
    run.text.resize(keep);
    run.inverted.resize(keep);
    run.pens.resize(keep);
}

} // namespace

// ---- runs and rows ----

bool LcdTextReader::Run::AllInverted() const
{
    // Blanks do not count either way, and a run without any other character is not inverted.
    bool any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') {
            if (!inverted[i]) {
                return false;
            }
            any = true;
        }
    }
    return any;
}

bool LcdTextReader::Run::AnyInverted() const
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ' && inverted[i]) {
            return true;
        }
    }
    return false;
}

std::string LcdTextReader::Run::Marked() const
{
    std::string marked;
    bool open = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A bracket is written where the polarity changes, blanks included: "ABC" with only B
        // inverted gives "A[B]C". An inverted stretch that reaches the end is closed after the
        // loop.
        if (inverted[i] != open) {
            marked += open ? ']' : '[';
            open = inverted[i];
        }
        marked += text[i];
    }
    if (open) {
        marked += ']';
    }
    return marked;
}

std::string LcdTextReader::Row::Text() const
{
    std::string text;
    for (Run const& run : runs) {
        // Runs are joined by one blank however wide the gap on the panel is, so the result does
        // not tell their distance.
        text += (text.empty() ? "" : " ") + run.text;
    }
    return text;
}

std::string LcdTextReader::Row::Marked() const
{
    std::string text;
    for (Run const& run : runs) {
        text += (text.empty() ? "" : " ") + run.Marked();
    }
    return text;
}

bool LcdTextReader::Row::Inverted() const
{
    // The rule of Run::AllInverted across the whole row: one normal character in any run makes it
    // false, and so does a row without ink.
    bool any = false;
    for (Run const& run : runs) {
        for (std::size_t i = 0; i < run.text.size(); ++i) {
            if (run.text[i] != ' ') {
                if (!run.inverted[i]) {
                    return false;
                }
                any = true;
            }
        }
    }
    return any;
}

// ---- glyph matching ----

std::vector<LcdTextReader::Candidate> LcdTextReader::Candidates(sFont const& font)
{
    std::vector<Candidate> candidates;
    if (font.glyphs == nullptr) {
        return candidates;
    }
    for (std::uint32_t i = 0; i < font.glyphCount; ++i) {
        unsigned code = font.firstCode + i;
        sGlyph const& g = font.glyphs[i];
        // Glyphs without size or data would match anywhere or read through a null pointer, so they
        // are left out along with codes that are not text.
        if (Readable(code, font) && g.width > 0 && g.height > 0 && g.data != nullptr) {
            candidates.push_back({code, &g, UsedWidth(g)});
        }
    }
    // Widest first, then tallest, then the lowest code.
    std::stable_sort(candidates.begin(), candidates.end(), [](Candidate const& a, Candidate const& b) {
        // The order decides which glyph wins where several match: a narrow glyph can fit into the
        // left part of a wider one, so the one that explains more columns must be tried first. The
        // sort has to be stable, as ties rely on the codes' original order.
        if (a.used != b.used) {
            return a.used > b.used;
        }
        return a.glyph->height > b.glyph->height;
    });
    return candidates;
}

// The tallest readable glyph, not the tallest of the font; 0 when there is none.
unsigned LcdTextReader::LineHeight(sFont const& font)
{
    unsigned height = 0;
    for (Candidate const& c : Candidates(font)) {
        height = std::max(height, static_cast<unsigned>(c.glyph->height));
    }
    return height;
}

// Tests every pixel of the used columns, ground as well as ink, so stray pixels among them rule
// the glyph out.
bool LcdTextReader::GlyphAt(sGlyph const& g, unsigned used, int x, int y, bool inverted) const
{
    unsigned count = g.width * g.height;
    for (unsigned i = 0; i < count; ++i) {
        if (i % g.width >= used) {
            continue;
        }
        int px = x + static_cast<int>(i % g.width), py = y + static_cast<int>(i / g.width);
        // Pixels off the panel read as off, which would pass for normal ink or inverted ground; a
        // glyph that is cut by an edge is therefore refused.
        if (px < 0 || py < 0 || px >= LcdFrame::kWidth || py >= LcdFrame::kHeight) {
            return false;
        }
        bool lit = m_frame.Pixel(px, py);
        // Normal ink is off on a lit ground; inverted ink is lit on a dark one.
        if (lit != (InkBit(g, i) == inverted)) {
            return false;
        }
    }
    return true;
}

// True when the column shows only ground of the given polarity, lit for normal and dark for
// inverted text. RunsOnLine uses it to keep a run from starting in the middle of a glyph.
bool LcdTextReader::GroundColumn(int x, int y, unsigned height, bool inverted) const
{
    // The panel's edge counts as ground, so text may start at x = 0; rows below the panel are
    // likewise not held against the column.
    if (x < 0) {
        return true;
    }
    for (unsigned r = 0; r < height; ++r) {
        int py = y + static_cast<int>(r);
        if (py >= LcdFrame::kHeight) {
            break;
        }
        if (m_frame.Pixel(x, py) == inverted) {
            return false;
        }
    }
    return true;
}

// Returns the first match in candidate order, thus the widest. With inkOnly the space is passed
// over, as it would match on any empty ground and start runs there.
std::optional<LcdTextReader::Match> LcdTextReader::BestAt(std::vector<Candidate> const& candidates, int pen, int y,
                                                          bool inverted, bool first, bool inkOnly) const
{
    for (Candidate const& c : candidates) {
        sGlyph const& g = *c.glyph;
        if (inkOnly && c.code == 0x20) {
            continue;
        }
        if (GlyphAt(g, c.used, pen + DrawOffset(g, first), y, inverted)) {
            Match m;
            m.code = static_cast<char>(c.code);
            m.inverted = inverted;
            m.width = static_cast<int>(c.used);
            // The width counts only the compared columns, the advance the full glyph with its
            // spacing: with offset 0, width 6, 4 used columns and spacing 1 the match has width 4
            // and advance 7.
            m.advance = DrawOffset(g, first) + static_cast<int>(g.width) + g.spacing;
            return m;
        }
    }
    return std::nullopt;
}

// The same test as BestAt, but it collects every match in candidate order, so that ReadRun can
// fall back to a narrower glyph when the widest leads nowhere.
std::vector<LcdTextReader::Match> LcdTextReader::MatchesAt(std::vector<Candidate> const& candidates, int pen, int y,
                                                           bool inverted, bool first) const
{
    std::vector<Match> matches;
    for (Candidate const& c : candidates) {
        sGlyph const& g = *c.glyph;
        if (GlyphAt(g, c.used, pen + DrawOffset(g, first), y, inverted)) {
            Match m;
            m.code = static_cast<char>(c.code);
            m.inverted = inverted;
            m.width = static_cast<int>(c.used);
            m.advance = DrawOffset(g, first) + static_cast<int>(g.width) + g.spacing;
            matches.push_back(m);
        }
    }
    return matches;
}

// Looks one glyph ahead: text can go on when some glyph, a space included, matches at the pen in
// either polarity, or when the pen has left the panel.
bool LcdTextReader::Continues(std::vector<Candidate> const& candidates, int pen, int y) const
{
    return pen >= LcdFrame::kWidth || BestAt(candidates, pen, y, false, false, false).has_value() ||
           BestAt(candidates, pen, y, true, false, false).has_value();
}

// Chains glyphs from x until nothing matches, the panel ends or the limit of characters is
// reached; a negative limit means none. With Either, each character may have its own polarity, so
// a highlighted word or a cursor stays within one run.
LcdTextReader::Run LcdTextReader::ReadRun(std::vector<Candidate> const& candidates, int x, int y, Polarity polarity,
                                          int limit) const
{
    Run run;
    run.x = x;
    run.y = y;
    // An empty run ends one column before it starts.
    run.right = x - 1;
    int pen = x;
    bool previousInverted = polarity == Inverted;
    while (pen < LcdFrame::kWidth && (limit < 0 || static_cast<int>(run.text.size()) < limit)) {
        bool first = run.text.empty();
        std::vector<Match> matches;
        if (polarity != Either) {
            matches = MatchesAt(candidates, pen, y, polarity == Inverted, first);
        } else {
            // The previous polarity first, but a glyph with ink beats a
            // blank of the other polarity.
            std::vector<Match> same = MatchesAt(candidates, pen, y, previousInverted, first);
            std::vector<Match> other = MatchesAt(candidates, pen, y, !previousInverted, first);
            // The lists are in candidate order, so their first entry stands for the best reading.
            // An empty list counts as blank here, which lets the other polarity take over when it
            // shows ink.
            bool sameBlank = same.empty() || same.front().code == ' ';
            bool otherInk = !other.empty() && other.front().code != ' ';
            matches = sameBlank && otherInk ? other : same;
            // The polarity that lost is appended and not dropped: its glyphs are still taken if
            // none of the preferred ones lets the text go on.
            std::vector<Match> const& rest = sameBlank && otherInk ? same : other;
            matches.insert(matches.end(), rest.begin(), rest.end());
        }
        // Of the glyphs that match, the first after which the text goes on
        // (a wide glyph with blank margins may also cover a blank and the
        // next glyph's first column).
        std::optional<Match> match;
        for (Match const& m : matches) {
            if (m.advance > 0 && Continues(candidates, pen + m.advance, y)) {
                match = m;
                break;
            }
        }
        // At the end of a text perhaps no match has a successor; the first in order, the preferred
        // one, is taken then.
        if (!match && !matches.empty()) {
            match = matches.front();
        }
        // An advance of zero or less would keep the pen in place and the loop running for ever.
        if (!match || match->advance <= 0) {
            break;
        }
        run.text += match->code;
        run.inverted.push_back(match->inverted);
        run.pens.push_back(pen);
        // Blanks move the pen but not the right edge, so trimming them later leaves it correct.
        // The sum of ink columns lets RunsOnLine compare readings from different starts.
        if (match->code != ' ') {
            run.right = pen + match->advance - 1;
            run.inkColumns += match->width;
        }
        previousInverted = match->inverted;
        pen += match->advance;
    }
    TrimTrailingBlanks(run);
    return run;
}

// ---- reading ----

LcdTextReader::Run LcdTextReader::ReadAt(int x, int y, sFont const& font, Polarity polarity) const
{
    return ReadRun(Candidates(font), x, y, polarity, -1);
}

// Tries every position from the top, left to right within a line, and returns the first where all
// characters match. The codes are not limited to those of Candidates, so any glyph of the font can
// be searched for.
std::optional<LcdTextReader::Run> LcdTextReader::Find(std::string const& text, sFont const& font) const
{
    if (text.empty() || font.glyphs == nullptr) {
        return std::nullopt;
    }
    for (int y = 0; y < LcdFrame::kHeight; ++y) {
        for (int x = 0; x < LcdFrame::kWidth; ++x) {
            Run run;
            run.x = x;
            run.y = y;
            int pen = x;
            bool found = true;
            for (char ch : text) {
                unsigned index = static_cast<unsigned char>(ch) - font.firstCode;
                // A character the font lacks can match nowhere, so the whole search ends. The
                // comparison with firstCode is needed because the unsigned index wraps for lower
                // codes.
                if (static_cast<unsigned char>(ch) < font.firstCode || index >= font.glyphCount) {
                    return std::nullopt;
                }
                sGlyph const& g = font.glyphs[index];
                bool first = run.text.empty();
                int drawX = pen + DrawOffset(g, first);
                // Each character is tested in both polarities, so a text is found even when only
                // part of it is highlighted.
                bool normal = GlyphAt(g, UsedWidth(g), drawX, y, false), inverted = GlyphAt(g, UsedWidth(g), drawX, y, true);
                if (!normal && !inverted) {
                    found = false;
                    break;
                }
                run.text += ch;
                run.inverted.push_back(!normal);
                pen = drawX + static_cast<int>(g.width) + g.spacing;
                run.right = pen - 1;
            }
            if (found) {
                return run;
            }
        }
    }
    return std::nullopt;
}

// Scans one pixel line from left to right and returns its runs in that order. The right limit
// bounds where a run may start; its text is read on past it, up to the panel's edge.
std::vector<LcdTextReader::Run> LcdTextReader::RunsOnLine(std::vector<Candidate> const& candidates, unsigned height,
                                                          int y, int left, int right) const
{
    std::vector<Run> runs;
    int x = left;
    while (x <= right) {
        // A run starts with a glyph that has ink, after a column of ground.
        bool started = false;
        // Normal is tried before inverted; the first polarity that yields a non-empty run ends the
        // loop.
        for (bool inverted : {false, true}) {
            if (!GroundColumn(x - 1, y, height, inverted) ||
                !BestAt(candidates, x, y, inverted, true, true).has_value()) {
                continue;
            }
            // A glyph with blank columns on its left may also match a
            // column or two early: of the nearby starts, the one that reads
            // the most glyph columns wins.
            Run run = ReadRun(candidates, x, y, Either, -1);
            for (int later = x + 1; later <= x + 3 && later <= right; ++later) {
                if (!GroundColumn(later - 1, y, height, inverted) ||
                    !BestAt(candidates, later, y, inverted, true, true).has_value()) {
                    continue;
                }
                Run other = ReadRun(candidates, later, y, Either, -1);
                // Strictly greater, so the earliest start wins a tie. With 14 ink columns read
                // from x and 19 from x + 1, the later start replaces the first.
                if (other.inkColumns > run.inkColumns) {
                    run = other;
                }
            }
            // Two blanks in a row separate runs, one blank belongs to the text: "AB  CD" gives
            // "AB" here, and "CD" follows as a run of its own.
            std::size_t gap = run.text.find("  ");
            if (gap != std::string::npos) {
                // Cut before the gap; the row scan finds what follows it.
                int gapPen = run.pens[gap];
                run.text.resize(gap);
                run.inverted.resize(gap);
                run.pens.resize(gap);
                TrimTrailingBlanks(run);
                // The edge found by ReadRun belongs to the uncut text. It is moved back to just
                // before the first blank, so that the scan resumes there and does not skip the
                // rest.
                run.right = gapPen - 1;
            }
            if (!run.text.empty()) {
                runs.push_back(run);
                x = run.right + 1;
                started = true;
                break;
            }
        }
        if (!started) {
            ++x;
        }
    }
    return runs;
}

// The y of text is not known beforehand, so each pixel line of the area is read as if it were the
// top of a row. The lines then compete: those with more characters are accepted first and push out
// their close neighbours, which may read as fragments of the same text.
std::vector<LcdTextReader::Row> LcdTextReader::Rows(sFont const& font, rectangle const& area) const
{
    std::vector<Candidate> candidates = Candidates(font);
    unsigned height = LineHeight(font);
    struct Scored {
        Row row;
        std::size_t characters;
    };
    std::vector<Scored> scored;
    int bottom = std::min(area.bottom, LcdFrame::kHeight - 1);
    for (int y = std::max(area.top, 0); y <= bottom; ++y) {
        Row row;
        row.y = y;
        row.runs = RunsOnLine(candidates, height, y, std::max(area.left, 0), std::min(area.right, LcdFrame::kWidth - 1));
        std::size_t characters = 0;
        for (Run const& run : row.runs) {
            characters += static_cast<std::size_t>(std::count_if(run.text.begin(), run.text.end(),
                                                                 [](char c) { return c != ' '; }));
        }
        if (characters > 0) {
            scored.push_back({row, characters});
        }
    }
    // Stable, so of two lines with the same count the upper one is accepted first.
    std::stable_sort(scored.begin(), scored.end(),
                     [](Scored const& a, Scored const& b) { return a.characters > b.characters; });
    std::vector<Row> rows;
    // Half the line height, rounded up: for a height of 13, a line less than 7 pixels from an
    // accepted row is dropped.
    int apart = static_cast<int>((height + 1) / 2);
    for (Scored const& s : scored) {
        bool clash = std::any_of(rows.begin(), rows.end(),
                                 [&](Row const& accepted) { return std::abs(accepted.y - s.row.y) < apart; });
        if (!clash) {
            rows.push_back(s.row);
        }
    }
    // Acceptance went by character count; callers get the rows from top to bottom.
    std::sort(rows.begin(), rows.end(), [](Row const& a, Row const& b) { return a.y < b.y; });
    return rows;
}

} // namespace ControllerTest
