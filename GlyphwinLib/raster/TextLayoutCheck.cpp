#include "raster/TextLayoutCheck.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace {

using Entry = TextBoxRecorder::Entry;

bool Contains(rectangle const& outer, rectangle const& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Overlap(rectangle const& a, rectangle const& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// One pixel more on the left and the right: what stands right beside the
// rectangle overlaps this. Lines stacked without a blank row between are
// the panel's ordinary layout; letters that run into each other are not.
rectangle Widened(rectangle const& r) { return rectangle(r.left - 1, r.top, r.right + 1, r.bottom); }

// One pixel more on every side: a pixel that touches the rectangle, even at
// a corner, lies in this.
rectangle Grown(rectangle const& r) { return rectangle(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1); }

rectangle Intersection(rectangle const& a, rectangle const& b)
{
    return rectangle(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                     std::min(a.bottom, b.bottom));
}

std::string Box(rectangle const& r)
{
    std::ostringstream out;
    out << '(' << r.left << ',' << r.top << ")-(" << r.right << ',' << r.bottom << ')';
    return out.str();
}

std::string Describe(std::string const& text, rectangle const& r) { return '"' + text + "\" " + Box(r); }

bool Empty(rectangle const& r) { return r.left > r.right || r.top > r.bottom; }

// A text still on the screen.
struct Shown {
    Entry entry;
    rectangle visible;    // the part of its box its window and the display let through
    std::set<int> blocks; // the fills it stands on, by entry index; empty for a text on plain ground
    rectangle taken;      // its visible part, or the bounds of its blocks and that part
    bool offItsBlocks = false;
};

// Which fill last covered each pixel of the display: a block's entry index,
// or -1 for plain ground (never filled, or erased). Also which picture's ink
// each pixel shows.
class Surface {
public:
    explicit Surface(rectangle const& bounds)
        : m_bounds(bounds), m_width(bounds.right - bounds.left + 1),
          m_cells(static_cast<std::size_t>(std::max(m_width, 0) * std::max(bounds.bottom - bounds.top + 1, 0)), -1)
    {
    }
    void Paint(rectangle const& area, int id)
    {
        ForEach(area, [&](int& cell) { cell = id; });
    }
    template <typename Visit> void ForEach(rectangle const& area, Visit visit)
    {
        rectangle const r = Intersection(area, m_bounds);
        for (int y = r.top; y <= r.bottom; ++y) {
            for (int x = r.left; x <= r.right; ++x) {
                visit(m_cells[static_cast<std::size_t>((y - m_bounds.top) * m_width + (x - m_bounds.left))]);
            }
        }
    }

    // The cell of a pixel; -1 off the display.
    int At(int x, int y) const
    {
        return m_bounds.IsIntersection(x, y)
                   ? m_cells[static_cast<std::size_t>((y - m_bounds.top) * m_width + (x - m_bounds.left))]
                   : -1;
    }

private:
    rectangle m_bounds;
    int m_width;
    std::vector<int> m_cells;
};

} // namespace

std::vector<std::string> TextLayoutFindings(std::vector<Entry> const& entries, rectangle const& bounds)
{
    Surface surface(bounds);
    // Which picture's ink each pixel shows, by entry index, or -1.
    Surface ink(bounds);
    std::vector<Shown> shown;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry const& e = entries[i];
        if (e.kind == Entry::Picture) {
            // An opaque picture wipes what lay under it; the ground it
            // leaves for later texts is the blocks' matter, not its own.
            if (e.opaque) {
                ink.Paint(e.box, -1);
                shown.erase(std::remove_if(shown.begin(), shown.end(),
                                           [&](Shown const& s) { return Contains(e.box, s.visible); }),
                            shown.end());
            }
            for (point const& p : e.ink) {
                ink.Paint(rectangle(p.x, p.y, p.x, p.y), static_cast<int>(i));
            }
            continue;
        }
        if (e.kind != Entry::Text) {
            ink.Paint(e.box, -1);
            surface.Paint(e.box, e.kind == Entry::Block ? static_cast<int>(i) : -1);
            shown.erase(
                std::remove_if(shown.begin(), shown.end(), [&](Shown const& s) { return Contains(e.box, s.visible); }),
                shown.end());
            continue;
        }
        // What its window clips away is not on the screen: only the rest
        // can meet other texts, blocks and pictures (nothing, when the
        // window clips it away wholly).
        rectangle const visible = Intersection(Intersection(e.box, e.clip), bounds);
        Shown text{e, visible, {}, visible, false};
        bool onGround = false;
        // A block of the text's own colour hides it rather than carrying it.
        surface.ForEach(visible, [&](int& cell) {
            if (cell >= 0 && entries[static_cast<std::size_t>(cell)].colour != e.colour) {
                text.blocks.insert(cell);
            } else {
                onGround = true;
            }
        });
        if (!text.blocks.empty()) {
            text.offItsBlocks = onGround;
            for (int block : text.blocks) {
                text.taken.ExpandToInclude(entries[static_cast<std::size_t>(block)].box);
            }
        }
        shown.erase(std::remove_if(shown.begin(), shown.end(),
                                   [&](Shown const& s) { return s.entry.text == e.text && s.entry.box == e.box; }),
                    shown.end());
        shown.push_back(text);
    }

    std::vector<std::string> findings;
    for (std::size_t a = 0; a < shown.size(); ++a) {
        Entry const& e = shown[a].entry;
        if (!Contains(bounds, e.box)) {
            findings.push_back(Describe(e.text, e.box) + " leaves the display");
        } else if (!Contains(e.clip, e.box)) {
            findings.push_back(Describe(e.text, e.box) + " leaves its window " + Box(e.clip));
        }
        if (shown[a].offItsBlocks) {
            findings.push_back(Describe(e.text, e.box) + " leaves its highlight " + Box(shown[a].taken));
        }
        for (std::size_t b = a + 1; b < shown.size(); ++b) {
            Shown const& other = shown[b];
            if (Empty(shown[a].visible) || Empty(other.visible)) {
                continue;
            }
            bool sameBlock = std::any_of(shown[a].blocks.begin(), shown[a].blocks.end(),
                                         [&](int block) { return other.blocks.count(block) != 0; });
            // Pieces of one line drawn one after the other (an edit line
            // with its cursor block) may meet as the line's own letters do.
            bool oneLine = e.pen.top == other.entry.pen.top &&
                           (e.pen.right == other.entry.pen.left || other.entry.pen.right == e.pen.left);
            rectangle const& mine = sameBlock ? shown[a].visible : shown[a].taken;
            rectangle const& theirs = sameBlock ? other.visible : other.taken;
            char const* clash = Overlap(mine, theirs)                        ? " overlaps "
                                : !oneLine && Overlap(Widened(mine), theirs) ? " touches "
                                                                             : nullptr;
            if (clash != nullptr) {
                findings.push_back(Describe(e.text, mine) + clash + Describe(other.entry.text, theirs));
            }
        }
    }
    for (Shown const& text : shown) {
        // Each picture whose ink lies in or beside the text's box: its first
        // such pixel, and whether any lies in the box itself.
        struct Met {
            int picture;
            point first;
            bool inside;
        };
        std::vector<Met> met;
        rectangle const& taken = text.taken;
        rectangle const near = Grown(taken);
        for (int y = near.top; y <= near.bottom; ++y) {
            for (int x = near.left; x <= near.right; ++x) {
                int const owner = ink.At(x, y);
                if (owner < 0) {
                    continue;
                }
                bool const inside = taken.IsIntersection(x, y);
                auto m = std::find_if(met.begin(), met.end(), [&](Met const& n) { return n.picture == owner; });
                if (m == met.end()) {
                    met.push_back({owner, point(x, y), inside});
                } else {
                    m->inside = m->inside || inside;
                }
            }
        }
        for (Met const& m : met) {
            findings.push_back("the ink of " + entries[static_cast<std::size_t>(m.picture)].text + " at (" +
                               std::to_string(m.first.x) + "," + std::to_string(m.first.y) + ")" +
                               (m.inside ? " lies in " : " touches ") + Describe(text.entry.text, taken));
        }
    }
    return findings;
}
