#ifndef CONTROLLER_TESTS_LCDTEXTREADER_H
#define CONTROLLER_TESTS_LCDTEXTREADER_H

#include <optional>
#include <string>
#include <vector>

#include "tests/support/LcdFrame.h"
#include "fonts/sFont.h"
#include "geometry/rectangle.h"

namespace ControllerTest {

// Reads text out of an LCD frame glyph by glyph, from a font's tables alone
// (it never draws), so it sees where and how a screen put its text.
//
// Polarity, in frame bits: Normal text is the screens' ordinary text, ink
// pixels off on a lit ground (foreground 0 on background 1); Inverted text
// is a highlighted row or a cursor, ink pixels lit on a dark ground.
//
// A glyph matches when its width x height pixels are exactly ink and ground;
// its spacing columns and the rows below its own height are not looked at
// (a cursor block or the next line may cover them). Of several matches the
// widest, then the tallest, then the lowest code wins. The codes read are
// 0x20 to 0x7E and the ellipsis 0x80, and in Font7x13Font its trade-mark and
// registered signs 0x81 and 0x82.
class LcdTextReader {
public:
    enum Polarity { Normal, Inverted, Either };

    // Text read from one place: the characters and, per character, whether
    // it was inverted. Trailing blanks are not part of it, except a cursor
    // on a blank (one inverted blank after normal text).
    struct Run {
        int x = 0;
        int y = 0;
        int right = 0; // the last column of the last glyph read
        std::string text;
        std::vector<bool> inverted;
        int inkColumns = 0; // columns of the glyphs read, blank margins aside
        std::vector<int> pens; // where each character's pen stood

        bool AllInverted() const;
        bool AnyInverted() const;
        // The text with every inverted stretch between '[' and ']'.
        std::string Marked() const;
    };

    // The runs found at one y, left to right.
    struct Row {
        int y = 0;
        std::vector<Run> runs;

        // The runs' texts joined by one blank each.
        std::string Text() const;
        std::string Marked() const;
        // True when every non-blank character of the row is inverted.
        bool Inverted() const;
    };

    explicit LcdTextReader(LcdFrame const& frame) : m_frame(frame) {}

    LcdFrame const& Frame() const { return m_frame; }

    // Reads from (x, y), the top-left of the first glyph, until no glyph
    // matches or the frame ends. With Either, each glyph may have either
    // polarity (the previous one is tried first).
    Run ReadAt(int x, int y, sFont const& font, Polarity polarity = Either) const;

    // The first place, top to bottom and left to right, where the text reads
    // in the font (each character in either polarity).
    std::optional<Run> Find(std::string const& text, sFont const& font) const;

    // The text rows of the font inside the area, top to bottom: every y
    // where runs start after ground (a column of ground or the frame's edge
    // on their left); of rows closer than half the font's height the one
    // with more characters wins. Two or more blanks end a run (the next
    // text may stand at any column).
    std::vector<Row> Rows(sFont const& font, rectangle const& area = rectangle(0, 0, 127, 63)) const;

private:
    struct Candidate {
        unsigned code;
        sGlyph const* glyph;
        unsigned used; // width without the blank columns at its right
    };
    struct Match {
        char code = 0;
        bool inverted = false;
        int advance = 0;
        int width = 0; // without the glyph's blank columns at its right
    };

    static std::vector<Candidate> Candidates(sFont const& font);
    static unsigned LineHeight(sFont const& font);
    static int DrawOffset(sGlyph const& g, bool first) { return (first && g.xOffset < 0) ? 0 : g.xOffset; }

    bool GlyphAt(sGlyph const& g, unsigned used, int x, int y, bool inverted) const;
    std::optional<Match> BestAt(std::vector<Candidate> const& candidates, int pen, int y, bool inverted, bool first,
                                bool inkOnly) const;
    std::vector<Match> MatchesAt(std::vector<Candidate> const& candidates, int pen, int y, bool inverted,
                                 bool first) const;
    bool Continues(std::vector<Candidate> const& candidates, int pen, int y) const;
    bool GroundColumn(int x, int y, unsigned height, bool inverted) const;
    Run ReadRun(std::vector<Candidate> const& candidates, int x, int y, Polarity polarity, int limit) const;
    std::vector<Run> RunsOnLine(std::vector<Candidate> const& candidates, unsigned height, int y, int left,
                                int right) const;

    LcdFrame m_frame;
};

} // namespace ControllerTest

#endif
