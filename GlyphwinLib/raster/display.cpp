/*
 * Draws fills, bitmaps, text, lines, circles, arcs, pie slices, polygons and arrows pixel by pixel
 * through privateSetBit, mostly by way of privateSetBitClip, which applies the caller's clip
 * first. The larger figures are built from the smaller: a pie slice from spokes, arcs and filled
 * triangles, a filled polygon from horizontal lines. Drawing runs inside the display's critical
 * section, which is recursive, so one operation can call another while holding it. Text and
 * pictures are also reported to the installed TextBoxRecorder, if there is one. Separately,
 * InvalidateRectangle gathers changed areas into one rectangle that FlushIfNeeded hands to Flush
 * and then resets.
 */
#include "raster/display.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "raster/TextBoxRecorder.h"

namespace {

// Brackets one drawing operation with the display's critical section.
class CriticalSection {
public:
    // Entered here and left in the destructor, so an early return or a break out of a loop cannot
    // leave the section held.
    explicit CriticalSection(display_i& d) : m_display(d) { m_display.EnterCriticalSection(); }
    ~CriticalSection() { m_display.LeaveCriticalSection(); }
    CriticalSection(CriticalSection const&) = delete;
    CriticalSection& operator=(CriticalSection const&) = delete;

private:
    display_i& m_display;
};

float Pi()
{
    // asin(1) is pi/2, so twice that is pi; the value is computed once, on the first call.
    static const float pi = 2.0f * std::asin(1.0f);
    return pi;
}

// (int) of a float, truncating towards zero; a value no int can hold (an
// angle of NaN or infinity reaches here) gives 0 or the nearest bound rather
// than undefined behaviour.
int Truncate(float v)
{
    if (std::isnan(v)) {
        return 0;
    }
    // 2147483520 is the largest float below 2^31, since floats lie 128 apart there. What passes
    // this test and the next one fits an int, so the cast at the end is defined.
    if (v >= 2147483520.0f) {
        return INT_MAX;
    }
    if (v <= -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

// Grows `inked` by the pixels the glyph sets when drawn at (x, y).
void AddInk(sGlyph const& g, int x, int y, rectangle& inked)
{
    // A glyph without bitmap data sets no pixels and leaves the box as it was.
    if (g.data == nullptr) {
        return;
    }
    for (std::uint32_t row = 0; row < g.height; ++row) {
        for (std::uint32_t column = 0; column < g.width; ++column) {
            // Rows follow each other without padding, as in DrawBits: in a glyph 5 wide, column 4
            // of row 1 is bit 9, which is mask 0x40 in byte 1.
            std::uint32_t bit = row * g.width + column;
            if (g.data[bit / 8] & (0x80u >> (bit % 8))) {
                int px = x + static_cast<int>(column), py = y + static_cast<int>(row);
                inked.ExpandToInclude(rectangle(px, py, px, py));
            }
        }
    }
}

bool InArc(float start, float end, float angle)
{
    // A start above the end means that the range runs through 0: from 350 to 10 takes in 355 and 5
    // but not 180. Both ends belong to the range.
    return start <= end ? (start <= angle && angle <= end) : (angle >= start || angle <= end);
}

// The midpoint circle walk shared by arcs and pie slices: visits (r, 0) and
// then every octant step until y reaches x.
template <typename Visit> void WalkOctant(unsigned radius, Visit visit)
{
    int r = static_cast<int>(radius);
    // The sign of error decides whether x shrinks before the next step in y. Radius 3 starts with
    // error -2 and visits (3, 0), (3, 1) and (2, 2), where y has reached x; the callers mirror
    // these points into the other octants.
    int x = r, y = 0, error = 1 - r, ddx = 1, ddy = -2 * r;
    visit(x, y);
    if (r == 0) {
        return;
    }
    for (;;) {
        if (error > 0) {
            ddy += 2;
            x -= 1;
            error += ddy;
        }
        y += 1;
        visit(x, y);
        if (x <= y) {
            return;
        }
        ddx += 2;
        error += ddx;
    }
}

} // namespace

const unsigned char display::_invalidCharBits[5] = {0x8A, 0x95, 0x55, 0x3A, 0x20};
const sGlyph display::_invalidChar = {5, 7, 1, 1, display::_invalidCharBits};

// The invalid area starts inverted, with left and top at the display's size and right and bottom
// at 0, so that an edge-by-edge union with the first marked area yields that area. On a 100 x 50
// display, (100, 50, 0, 0) joined with (10, 5, 20, 8) gives (10, 5, 20, 8).
display::display(unsigned width, unsigned height)
    : m_width(width), m_height(height), m_invalid(static_cast<int>(width), static_cast<int>(height), 0, 0)
{
}

rectangle display::GetBounds() const
{
    // Edges are inclusive, hence the -1: a 240 x 64 display gives (0, 0, 239, 63), and a size of 0
    // gives an empty range ending at -1.
    return rectangle(0, 0, static_cast<int>(m_width) - 1, static_cast<int>(m_height) - 1);
}

void display::Fill(unsigned long colour, rectangle const& rect, eDrawingMethod method)
{
    CriticalSection section(*this);
    // Pixels outside the display are ignored by privateSetBit anyway; not
    // visiting them keeps a fill of a huge unclipped rectangle quick.
    int left = std::max(rect.left, 0);
    int top = std::max(rect.top, 0);
    int right = std::min(rect.right, static_cast<int>(m_width) - 1);
    int bottom = std::min(rect.bottom, static_cast<int>(m_height) - 1);
    // A rectangle that is inverted or lies wholly off the display ends up with left > right or top
    // > bottom, and the loops set nothing.
    for (int x = left; x <= right; ++x) {
        for (int y = top; y <= bottom; ++y) {
            privateSetBit(static_cast<unsigned>(x), static_cast<unsigned>(y), colour, method);
        }
    }
}

void display::Fill(unsigned long colour, eDrawingMethod method)
{
    CriticalSection section(*this);
    Fill(colour, GetBounds(), method);
}

void display::FillBuffer(unsigned long colour, eDrawingMethod method)
{
    CriticalSection section(*this);
    for (unsigned y = 0; y < m_height; ++y) {
        for (unsigned x = 0; x < m_width; ++x) {
            privateSetBit(x, y, colour, method);
        }
    }
}

void display::InvalidateRectangle(rectangle const& rect)
{
    // Drawing threads mark areas while another may be flushing them: the
    // area and the flag change only inside the critical section.
    CriticalSection section(*this);
    m_invalid.ExpandToInclude(rect);
    m_dirty = true;
}

void display::ResetInvalidRectangle()
{
    // Back to the inverted start value of the constructor, so the next marked area is not joined
    // with the one already flushed.
    m_invalid = rectangle(static_cast<int>(m_width), static_cast<int>(m_height), 0, 0);
}

void display::FlushIfNeeded()
{
    CriticalSection section(*this);
    if (!m_dirty) {
        return;
    }
    // Flushing, resetting and clearing the flag share one section: an area marked by another
    // thread waits until all three are done and goes into the next flush, instead of being wiped
    // by the reset.
    Flush(m_invalid);
    ResetInvalidRectangle();
    m_dirty = false;
}

void display::privateSetBitClip(int x, int y, unsigned long colour, rectangle const& clip, eDrawingMethod method)
{
    // The clip is tested on the signed coordinates, before the casts. If the clip itself reaches
    // left of the display, x = -1 turns into a huge unsigned value, which counts as outside the
    // display.
    if (clip.IsIntersection(x, y)) {
        privateSetBit(static_cast<unsigned>(x), static_cast<unsigned>(y), colour, method);
    }
}

void display::SetBit(int x, int y, unsigned long colour, eDrawingMethod method)
{
    CriticalSection section(*this);
    privateSetBit(static_cast<unsigned>(x), static_cast<unsigned>(y), colour, method);
}

void display::VertLineDraw(int x, int y1, int y2, rectangle const& clip, unsigned long colour, eDrawingMethod method)
{
    CriticalSection section(*this);
    // The end is tested after drawing and before the increment, so y1 == y2 still sets one pixel
    // and y never steps past the larger end, even when that is INT_MAX.
    for (int y = std::min(y1, y2);; ++y) {
        privateSetBitClip(x, y, colour, clip, method);
        if (y == std::max(y1, y2)) {
            break;
        }
    }
}

// ---- bitmaps and text ----

void display::DrawBits(int x, int y, unsigned width, unsigned height, unsigned char const* data, bool opaque,
                       unsigned long fg, unsigned long bg, rectangle const& clip, eDrawingMethod method)
{
    // A width of 0 must stop here because the loop divides by it; a height of 0 gives a count of 0
    // and draws nothing. No section is taken here: DrawMonoBmp, OverlayMonoBmp and PutString
    // already hold one.
    if (data == nullptr || width == 0) {
        return;
    }
    unsigned long count = static_cast<unsigned long>(width) * height;
    for (unsigned long i = 0; i < count; ++i) {
        // Bit i belongs to column i % width and row i / width: with width 9, bit 11 is column 2 of
        // row 1. A clear bit is painted in bg only for an opaque picture and otherwise leaves the
        // pixel alone.
        bool ink = (data[i / 8] & (0x80u >> (i % 8))) != 0;
        if (ink || opaque) {
            privateSetBitClip(x + static_cast<int>(i % width), y + static_cast<int>(i / width), ink ? fg : bg, clip,
                              method);
        }
    }
}

void display::DrawMonoBmp(int x, int y, sBitMap const* bmp, unsigned long fg, unsigned long bg, rectangle const& clip,
                          eDrawingMethod method)
{
    if (bmp == nullptr) {
        return;
    }
    CriticalSection section(*this);
    DrawBits(x, y, bmp->width, bmp->height, bmp->data, true, fg, bg, clip, method);
    // Reported while the section is still held, so the recorder's entries follow the order in
    // which threads drew.
    if (TextBoxRecorder* recorder = TextBoxRecorder::Installed()) {
        recorder->OnPicture(*this, x, y, bmp->width, bmp->height, bmp->data, clip, fg, true);
    }
}

void display::OverlayMonoBmp(int x, int y, sBitMap const* bmp, unsigned long fg, rectangle const& clip,
                             eDrawingMethod method)
{
    if (bmp == nullptr) {
        return;
    }
    CriticalSection section(*this);
    // The background argument of 0 is never painted, because opaque is false.
    DrawBits(x, y, bmp->width, bmp->height, bmp->data, false, fg, 0, clip, method);
    if (TextBoxRecorder* recorder = TextBoxRecorder::Installed()) {
        recorder->OnPicture(*this, x, y, bmp->width, bmp->height, bmp->data, clip, fg, false);
    }
}

void display::BitBlt(int, int, sBitMap const*, rectangle const&, eDrawingMethod) {}

void display::ExtractBmp(int, int, sBitMap*) {}

sGlyph const& display::GlyphOf(sFont const& font, char c)
{
    // The cast to unsigned char keeps codes above 127 from going negative. A code below firstCode
    // wraps to a large index, so one comparison rejects both ends: code 10 with firstCode 32 gives
    // 4294967274, and _invalidChar is used.
    std::uint32_t index = static_cast<std::uint32_t>(static_cast<unsigned char>(c)) - font.firstCode;
    return index < font.glyphCount ? font.glyphs[index] : _invalidChar;
}

void display::MeasureString(sFont const& font, unsigned& width, unsigned& height, char const* text, unsigned len)
{
    width = 0;
    height = 0;
    if (font.glyphs == nullptr || text == nullptr) {
        return;
    }
    // A len of 0 means the whole string up to its terminator; any other len is taken as given,
    // without looking for a terminator.
    std::size_t n = len != 0 ? len : std::strlen(text);
    if (n == 0) {
        return;
    }
    // Signed, because offsets and spacings may be negative. Two glyphs of width 5, spacing 1 and
    // offset -1 add 1 + 5 for the first and 5 for the second, 11 in all, which is how far
    // PutString moves its pen.
    long total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sGlyph const& g = GlyphOf(font, text[i]);
        height = std::max(height, static_cast<unsigned>(g.height));
        if (i == 0 && g.xOffset < 0) {
            total -= g.xOffset; // the first glyph's negative bearing is not counted
        }
        total += static_cast<long>(g.width) + g.spacing + g.xOffset;
        if (i == n - 1 && g.spacing < 0) {
            total -= g.spacing; // nor is the last glyph cut by its own negative spacing
        }
    }
    // Large negative offsets could bring the sum below 0, which would turn into a huge width when
    // cast.
    width = static_cast<unsigned>(std::max(total, 0L));
}

void display::PutString(sFont const& font, rectangle const& clip, int x, int y, char const* text, unsigned len,
                        unsigned long fg, unsigned long, eJustification justification, eDrawingMethod method)
{
    if (font.glyphs == nullptr || text == nullptr) {
        return;
    }
    if (len == 0) {
        len = static_cast<unsigned>(std::strlen(text));
    }
    unsigned width = 0, height = 0, firstHeight = 0;
    bool vertical = justification == window_types::JUSTIFY_VERTICAL;
    if (vertical) {
        unsigned firstWidth = 0;
        // The first character's height serves as the step for every row of vertical text, and its
        // width centres the column on x.
        MeasureString(font, firstWidth, firstHeight, text, 1);
        // Moves up by half the total height: 3 characters of height 7 make 21, so the text starts
        // 10 rows above y.
        y -= static_cast<int>((len * firstHeight) / 2);
        x -= static_cast<int>(firstWidth / 2);
    } else {
        MeasureString(font, width, height, text, len);
        switch (justification) {
        // Here x names the last column the text may take, hence the + 1: x = 50 with width 11
        // starts at 40 and covers 40..50.
        case window_types::JUSTIFY_RIGHT: x = x + 1 - static_cast<int>(width); break;
        case window_types::JUSTIFY_CENTER: x -= static_cast<int>(width / 2); break;
        case window_types::JUSTIFY_CENTER_MIDDLE:
            x -= static_cast<int>(width / 2);
            y -= static_cast<int>(height / 2);
            break;
        case window_types::JUSTIFY_RIGHT_MIDDLE:
            x = x + 1 - static_cast<int>(width);
            y -= static_cast<int>(height / 2);
            break;
        default: break; // left, and any value above the known ones
        }
    }

    CriticalSection section(*this);
    TextBoxRecorder* recorder = TextBoxRecorder::Installed();
    int const top = y;
    // Inverted to the int limits, so the first inked pixel sets all four edges; if left is still
    // above right after the loop, no pixel was set.
    rectangle inked(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    int pen = x;
    for (unsigned i = 0; i < len; ++i) {
        sGlyph const& g = GlyphOf(font, text[i]);
        // A negative offset of the first glyph is skipped, as in MeasureString, so the text does
        // not begin left of the x that justification worked out.
        if (i != 0 || g.xOffset >= 0) {
            pen += g.xOffset;
        }
        if (g.height != 0) {
            DrawBits(pen, y, g.width, g.height, g.data, false, fg, 0, clip, method);
        }
        if (recorder != nullptr) {
            // The ink is measured without regard to clip, so the recorder gets the text's full box
            // even when part of it is cut off.
            AddInk(g, pen, y, inked);
        }
        if (vertical) {
            y += static_cast<int>(firstHeight);
        } else {
            pen += static_cast<int>(g.width) + g.spacing;
        }
        YieldIfElapsed();
    }
    // Text without ink, such as blanks, is not reported. The pen rectangle runs from the starting
    // x to where the pen ended, on the row where the text began.
    if (recorder != nullptr && inked.left <= inked.right) {
        recorder->OnText(*this, std::string(text, len), inked, clip, rectangle(x, top, pen, top), fg);
    }
}

// ---- lines ----

void display::LineDraw(int x1, int y1, int x2, int y2, rectangle const& clip, unsigned long colour,
                       eDrawingMethod method)
{
    LineDraw(x1, y1, x2, y2, clip, colour, 1, method);
}

void display::LineDraw(int x1, int y1, int x2, int y2, rectangle const& clip, unsigned long colour, unsigned thickness,
                       eDrawingMethod method)
{
    // A line of no length is a single pixel, whatever the thickness.
    if (x1 == x2 && y1 == y2) {
        if (clip.IsIntersection(x1, y1)) {
            SetBit(x1, y1, colour, method);
        }
        return;
    }
    if (thickness == 0) {
        return;
    }
    int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    // For a line at least as tall as it is wide, y advances on every step and the run lies
    // horizontally; otherwise x advances and the run is vertical.
    bool steep = dy >= dx;
    int half = static_cast<int>(thickness / 2);
    // The offsets -half..last number exactly thickness: 3 gives -1..1, and 4 gives -2..1, with the
    // extra pixel on the negative side.
    int last = static_cast<int>(thickness) - half - 1;
    // A run of `thickness` pixels across the major direction.
    auto run = [&](int x, int y) {
        for (int offset = -half; offset <= last; ++offset) {
            if (steep) {
                privateSetBitClip(x + offset, y, colour, clip, method);
            } else {
                privateSetBitClip(x, y + offset, colour, clip, method);
            }
        }
    };

    CriticalSection section(*this);
    run(x1, y1);
    int x = x1, y = y1;
    if (steep) {
        int error = -(dy / 2);
        for (int i = 1; i < dy; ++i) {
            y += sy;
            error += dx;
            if (error >= 0) {
                x += sx;
                error -= dy;
            }
            run(x, y);
        }
    } else {
        // Starting at minus half the major distance centres the minor steps. From (0, 0) to (4, 2)
        // error starts at -2 and the line passes (1, 1), (2, 1) and (3, 2).
        int error = -(dx / 2);
        for (int i = 1; i < dx; ++i) {
            x += sx;
            error += dy;
            if (error >= 0) {
                y += sy;
                error -= dx;
            }
            run(x, y);
        }
    }
    // The loops stop one step short of the end, so the last point is drawn here, exactly where the
    // caller asked for it.
    run(x2, y2);
}

// ---- circles, arcs and pie slices ----

void display::DrawCircle(point const& centre, unsigned radius, rectangle const& clip, unsigned long colour,
                         eDrawingMethod method)
{
    CriticalSection section(*this);
    int cx = centre.x, cy = centre.y, r = static_cast<int>(radius);
    // The four points on the axes come first because the loop below begins at y = 1. With radius 0
    // they are all the centre pixel, and nothing more is needed.
    privateSetBitClip(cx, cy + r, colour, clip, method);
    privateSetBitClip(cx, cy - r, colour, clip, method);
    privateSetBitClip(cx + r, cy, colour, clip, method);
    privateSetBitClip(cx - r, cy, colour, clip, method);
    if (r <= 0) {
        return;
    }
    int x = r, y = 0, error = 1 - r, ddx = 1, ddy = -2 * r;
    for (;;) {
        y += 1;
        if (error > 0) {
            x -= 1;
            ddy += 2;
            error += ddy;
        }
        // One octant is walked and each point is mirrored eight ways; the walk ends once x <= y,
        // where the mirrored octants meet.
        const int offsets[8][2] = {{x, y}, {-x, y}, {x, -y}, {-x, -y}, {y, x}, {-y, x}, {y, -x}, {-y, -x}};
        for (auto const& o : offsets) {
            privateSetBitClip(cx + o[0], cy + o[1], colour, clip, method);
        }
        if (x <= y) {
            return;
        }
        ddx += 2;
        error += ddx;
    }
}

template <typename Plot>
void display::ForEachArcPoint(float start, float end, point const& centre, int X, int Y, Plot plot)
{
    // The angle of (X, Y) above the horizontal, in degrees. For the octant points passed in it
    // runs from 0 to about 45; radius 0 passes (0, 0) and keeps 0, avoiding the division.
    float a = 0.0f;
    if (X != 0) {
        a = std::atan(static_cast<float>(Y) / static_cast<float>(X)) * 180.0f / Pi();
    } else if (Y != 0) {
        a = 90.0f;
    }
    int cx = centre.x, cy = centre.y;
    // Angles count clockwise from the top: 0 is up, 90 right, 180 down. With Y = 0 the top point
    // appears once as 0 and once as 360, so ranges 0..90 and 270..360 both include it.
    const struct {
        int x, y;
        float angle;
    } mirrors[8] = {
        {cx + X, cy - Y, 90.0f - a},  {cx - X, cy - Y, a + 270.0f}, {cx + X, cy + Y, a + 90.0f},
        {cx - X, cy + Y, 270.0f - a}, {cx + Y, cy - X, a},          {cx - Y, cy - X, 360.0f - a},
        {cx + Y, cy + X, 180.0f - a}, {cx - Y, cy + X, a + 180.0f},
    };
    for (auto const& m : mirrors) {
        if (InArc(start, end, m.angle)) {
            plot(m.x, m.y);
        }
    }
}

void display::ArcSetBit(float start, float end, point const& centre, int X, int Y, unsigned long colour,
                        rectangle const& clip, eDrawingMethod method)
{
    ForEachArcPoint(start, end, centre, X, Y, [&](int x, int y) { privateSetBitClip(x, y, colour, clip, method); });
}

void display::PieDrawLine(float start, float end, point const& centre, int X, int Y, unsigned long colour,
                          rectangle const& clip, eDrawingMethod method)
{
    ForEachArcPoint(start, end, centre, X, Y,
                    [&](int x, int y) { LineDraw(centre.x, centre.y, x, y, clip, colour, method); });
}

bool display::ArcBoundsCheck(float start, float end, float angle, bool inclusive)
{
    // The start belongs to the range, the end only when inclusive is set. An end below the start
    // wraps through 0: from 350 to 10 covers 355 and 5.
    if (end >= start) {
        return start <= angle && (angle < end || (inclusive && angle == end));
    }
    return angle >= start || angle < end || (inclusive && angle == end);
}

void display::DrawArc(point const& centre, unsigned radius, float start, float end, rectangle const& clip,
                      unsigned long colour, eDrawingMethod method)
{
    CriticalSection section(*this);
    WalkOctant(radius, [&](int x, int y) { ArcSetBit(start, end, centre, x, y, colour, clip, method); });
}

void display::DegreeToPoint(float angle, point& p, unsigned r)
{
    // The point must hold the centre on entry and is moved from there. Angle 0 is up and y grows
    // downwards, so the cosine is subtracted: radius 10 at 90 degrees moves 10 to the right.
    // Truncation pulls a fraction towards the centre, so 7.07 becomes 7.
    float radians = angle / (180.0f / Pi());
    p.x += Truncate(static_cast<float>(r) * std::sin(radians));
    p.y -= Truncate(static_cast<float>(r) * std::cos(radians));
}

void display::DrawPieSlice(point const& centre, unsigned radius, float start, float end, rectangle const& clip,
                           unsigned long colour, eDrawingMethod method)
{
    CriticalSection section(*this);
    // Spokes from the centre to every circle pixel inside the range.
    WalkOctant(radius, [&](int x, int y) { PieDrawLine(start, end, centre, x, y, colour, clip, method); });
    // Arcs of every smaller radius.
    for (unsigned k = 1; k <= radius; ++k) {
        DrawArc(centre, k, start, end, clip, colour, method);
    }
    // A fan of 30-degree triangles closes the remaining gaps. The fan stops
    // once it has covered the slice: stepping by angle alone, a slice wider
    // than 330 degrees would wrap past its end back into its own range and
    // never reach the end.
    float span = start <= end ? end - start : end + 360.0f - start;
    // A slice through 0 adds a full turn: 300 to 60 spans 120. The limit of 360 keeps the fan to
    // at most twelve triangles.
    span = std::min(span, 360.0f);
    float a = start, covered = 0.0f;
    for (;;) {
        // The last triangle ends exactly on end: a span of 70 is cut into 30, 30 and 10. The test
        // is written as a negation so that a NaN span, for which every comparison is false, counts
        // as last and ends the loop.
        bool last = !(span - covered > 30.0f);
        float b = last ? end : std::fmod(a + 30.0f, 360.0f);
        polygon triangle;
        point pa = centre, pb = centre;
        DegreeToPoint(a, pa, radius);
        DegreeToPoint(b, pb, radius);
        triangle.AddPoint(centre);
        triangle.AddPoint(pa);
        triangle.AddPoint(pb);
        PolygonFill(triangle, clip, colour, method);
        // The outer side is drawn as a line as well, because PolygonFill finds no crossings on a
        // horizontal side.
        LineDraw(pa.x, pa.y, pb.x, pb.y, clip, colour, method);
        if (last) {
            return;
        }
        covered += 30.0f;
        a = b;
    }
}

// ---- polygons and arrows ----

void display::PolygonFill(polygon const& shape, rectangle const& clip, unsigned long colour, eDrawingMethod method)
{
    rectangle bounds = shape.BoundingRectangle();
    if (bounds.bottom < bounds.top) {
        return;
    }
    // One section around the whole fill (the display's lock is recursive), so
    // that a flush never shows half a figure.
    CriticalSection section(*this);
    std::vector<point> const& pts = shape.points;
    std::vector<int> crossings;
    for (int y = bounds.top; y <= bounds.bottom; ++y) {
        crossings.clear();
        std::size_t j = pts.size() - 1;
        // j trails i by one vertex and starts at the last, so the first edge examined is the one
        // that closes the outline.
        for (std::size_t i = 0; i < pts.size(); j = i++) {
            int xi = pts[i].x, yi = pts[i].y, xj = pts[j].x, yj = pts[j].y;
            // Each edge owns the row of its vertex i but not that of vertex j, so a vertex shared
            // by two sloping edges is counted once. A horizontal edge matches neither half, which
            // also keeps yj - yi from being 0 in the division.
            if ((yj < y && y <= yi) || (yi <= y && y < yj)) {
                float t = static_cast<float>(y - yi) / static_cast<float>(yj - yi);
                crossings.push_back(Truncate(static_cast<float>(xi) + t * static_cast<float>(xj - xi)));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        // A row that only touches a tip has one crossing, since the tip's vertex is counted once;
        // it is set as a single pixel.
        if (crossings.size() == 1) {
            privateSetBitClip(crossings[0], y, colour, clip, method);
            continue;
        }
        // Sorted crossings pair up as entry and exit: 2, 5, 9, 12 fills 2..5 and 9..12 and leaves
        // the gap between them open.
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            int left = crossings[k], right = crossings[k + 1];
            if (left > bounds.right) {
                break;
            }
            if (right < bounds.left) {
                continue;
            }
            LineDraw(std::max(left, bounds.left), y, std::min(right, bounds.right), y, clip, colour, method);
        }
    }
}

void display::DrawTriangle(point const& tip, point const& toward, unsigned size, rectangle const& clip,
                           unsigned long colour, eDrawingMethod method)
{
    // Only the direction to toward matters, not its distance. If both points are equal, atan2(0,
    // 0) gives 0 and the head opens to the right.
    float angle = std::atan2(static_cast<float>(toward.y - tip.y), static_cast<float>(toward.x - tip.x));
    float c = std::cos(angle), s = std::sin(angle), w = static_cast<float>(size);
    // The base lies size pixels from the tip and is size wide, half on each side of the axis: tip
    // (0, 0), toward (10, 0) and size 8 give the corners (8, 4) and (8, -4).
    point b1(tip.x + Truncate(w * c - 0.5f * w * s), tip.y + Truncate(w * s + 0.5f * w * c));
    point b2(tip.x + Truncate(w * c + 0.5f * w * s), tip.y + Truncate(w * s - 0.5f * w * c));
    LineDraw(tip.x, tip.y, b1.x, b1.y, clip, colour, method);
    LineDraw(tip.x, tip.y, b2.x, b2.y, clip, colour, method);
    LineDraw(b1.x, b1.y, b2.x, b2.y, clip, colour, method);
    PolygonFill(polygon({tip, b1, b2}), clip, colour, method);
}

void display::DrawCurvedArrow(point const& centre, unsigned radius, float start, float end, float headAngle,
                              float tipAngle, unsigned headSize, rectangle const& clip, unsigned long colour,
                              eDrawingMethod method)
{
    // Degrees covered clockwise from start to end, with 360 added so that a range through 0 stays
    // positive: 300 to 60 gives 120.
    float span = std::fmod(end + 360.0f - start, 360.0f);
    float h = 1.5f * headAngle;
    float headDirection, arcStart = start, arcEnd = end;
    // The comparison is exact: the head sits at the start only when tipAngle is the very value
    // passed as start; otherwise its direction is worked out from end. Either way it points back
    // into the arc, headAngle degrees from that end.
    if (tipAngle == start) {
        headDirection = std::fmod(start + headAngle, 360.0f);
        // An arc shorter than one and a half heads is lengthened away from the tip. With headAngle
        // 20 the minimum is 30, so an arc from 0 to 10 with its tip at 0 is drawn to 30.
        if (h > span) {
            arcEnd = std::fmod(start + h, 360.0f);
        }
    } else {
        headDirection = std::fmod(end + 360.0f - headAngle, 360.0f);
        if (h > span) {
            arcStart = std::fmod(end + 360.0f - h, 360.0f);
        }
    }
    // Both points start at the centre because DegreeToPoint moves the point it is given.
    point tip = centre, toward = centre;
    DegreeToPoint(tipAngle, tip, radius);
    DegreeToPoint(headDirection, toward, radius);
    DrawTriangle(tip, toward, headSize, clip, colour, method);
    // The arc runs one pixel inside the head's radius (none below radius 0).
    DrawArc(centre, radius > 0 ? radius - 1 : 0, arcStart, arcEnd, clip, colour, method);
}
