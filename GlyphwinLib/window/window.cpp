/*
 * Turns drawing calls in client coordinates into display calls: points are shifted by the client
 * rectangle's corner, and text, lines and figures carry that rectangle along as their clip area.
 * Fills take a path of their own through FillArea, which also reports them to an installed
 * recorder. Rectangle edges are inclusive, and the cached client size has to be recomputed
 * whenever the client rectangle changes. Shortening and line breaking draw nothing but measure
 * with the current font, so the font must be set first. Nothing here takes the display lock.
 */
#include "window/window.h"

#include <algorithm>

#include "raster/TextBoxRecorder.h"
#include "window/window_manager.h"

namespace {

// Exactly one character long, so a leading ellipsis moves the cursor index in TextShorten by one.
const std::string kEllipsis(1, '\x80');

// Orders the edges so that a rectangle given by any two opposite corners can be filled.
rectangle Normalised(rectangle const& r)
{
    return rectangle(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                     std::max(r.top, r.bottom));
}

std::string Trimmed(std::string const& s)
{
    static const char* const blanks = " \t\r\n\v\f";
    std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return std::string();
    }
    // A non-blank character exists here, so the backward search cannot fail. For two blanks, "ab"
    // and a blank, first is 2 and the last hit is 3, which gives 3 + 1 - 2 = 2 characters.
    return s.substr(first, s.find_last_not_of(blanks) + 1 - first);
}

// Gives at least one part, and keeps empty ones: "a,,b" split at the comma gives "a", "" and "b".
// BreakIntoLines relies on this to keep blank lines.
std::vector<std::string> Split(std::string const& s, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = s.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

} // namespace

window::window(display_i& d, rectangle const& rect, bool registerWithManager)
    : m_real(rect), m_client(rect), m_display(d), m_node(this), m_registered(registerWithManager)
{
    // Shared by all windows and built during the first window's construction. A window with static
    // storage therefore finishes construction later and is destroyed earlier, while the manager
    // still exists to unregister it.
    static window_manager windowManager;
    m_manager = &windowManager;
    if (m_registered) {
        m_manager->RegisterWindow(&m_node);
    }
    FillArea(foreground, m_real, DRAW_NORMAL, false);
    // Both rectangles are equal at this point, so the window starts out entirely in the background
    // colour; a frame appears only with DrawBorder.
    FillArea(background, m_client, DRAW_NORMAL, true);
    ComputeClientSize();
}

window::~window()
{
    if (m_registered) {
        m_manager->UnregisterWindow(&m_node);
    }
}

// ---- coordinates ----

void window::GetClientRect(rectangle& r) const
{
    // The edges are inclusive: a client area from 10 to 109 gives right = 99, not 100.
    r = rectangle(0, 0, m_client.right - m_client.left, m_client.bottom - m_client.top);
}

void window::TransformToReal(rectangle& r) const
{
    r.left += m_client.left;
    r.right += m_client.left;
    r.top += m_client.top;
    r.bottom += m_client.top;
}

void window::TransformToReal(point& p) const
{
    p.x += m_client.left;
    p.y += m_client.top;
}

void window::TransformToClient(rectangle& r) const
{
    r.left -= m_client.left;
    r.right -= m_client.left;
    r.top -= m_client.top;
    r.bottom -= m_client.top;
}

void window::TransformToClient(point& p) const
{
    p.x -= m_client.left;
    p.y -= m_client.top;
}

rectangle window::AdjustForJustify(rectangle const& r, eJustification justification)
{
    // The added 1 rounds the middle of an even number of pixels up: edges 0 and 9 give 5.
    int centreX = (r.left + r.right + 1) / 2;
    int centreY = (r.top + r.bottom + 1) / 2;
    switch (justification) {
    case JUSTIFY_RIGHT: return rectangle(r.right, r.bottom, 0, 0);
    case JUSTIFY_CENTER: return rectangle(centreX, r.top, 0, 0);
    case JUSTIFY_VERTICAL:
    case JUSTIFY_CENTER_MIDDLE: return rectangle(centreX, centreY, 0, 0);
    case JUSTIFY_RIGHT_MIDDLE: return rectangle(r.right, centreY, 0, 0);
    default: return rectangle(r.left, r.top, 0, 0);
    }
}

// ---- filling ----

void window::Fill(eDrawingMethod method) { FillArea(foreground, m_client, method, false); }

void window::Clear(eDrawingMethod method) { FillArea(background, m_client, method, true); }

void window::Fill(rectangle const& r, eDrawingMethod method)
{
    // A reversed rectangle is put in order and filled here, whereas Clear treats one as empty.
    rectangle n = Normalised(r);
    // The unsigned size is widened before the subtraction, so a width of 0 gives -1 instead of
    // wrapping to a huge value.
    long long lastX = static_cast<long long>(m_clientWidth) - 1;
    long long lastY = static_cast<long long>(m_clientHeight) - 1;
    if (n.right < 0 || n.bottom < 0 || n.left > lastX || n.top > lastY) {
        return;
    }
    // Clipping is done in client coordinates, before the shift to display coordinates. With a
    // client width of 100, edges -5 and 120 become 0 and 99.
    n = rectangle(std::max(n.left, 0), std::max(n.top, 0), static_cast<int>(std::min<long long>(n.right, lastX)),
                  static_cast<int>(std::min<long long>(n.bottom, lastY)));
    TransformToReal(n);
    FillArea(foreground, n, method, false);
}

void window::Clear(rectangle const& r, eDrawingMethod method)
{
    rectangle n = r;
    TransformToReal(n);
    // Each edge is limited to the client area: a rectangle wholly outside it
    // ends up empty and clears nothing.
    n = rectangle(std::max(n.left, m_client.left), std::max(n.top, m_client.top), std::min(n.right, m_client.right),
                  std::min(n.bottom, m_client.bottom));
    if (n.left > n.right || n.top > n.bottom) {
        return;
    }
    FillArea(background, n, method, true);
}

void window::FillRealRect(rectangle const& r, eDrawingMethod method) { FillArea(foreground, r, method, false); }

void window::ClearRealRect(rectangle const& r, eDrawingMethod method) { FillArea(background, r, method, true); }

void window::DrawBorder(border b, eDrawingMethod method)
{
    // Fills the whole window and then erases the inside, so what stays visible of the first fill
    // is the frame. Anything drawn earlier in the window is lost.
    FillArea(foreground, m_real, method, false);
    int inset = b == BORDER_ONE_PIXEL ? 1 : b == BORDER_TWO_PIXELS ? 2 : 0;
    // Measured from the outer rectangle, so repeated calls do not shrink the client area further.
    // With outer edges 0 and 99, a two-pixel border gives 2 and 97.
    m_client = rectangle(m_real.left + inset, m_real.top + inset, m_real.right - inset, m_real.bottom - inset);
    FillArea(background, m_client, method, true);
    // Fill and the whole-window ExtractBmp use the cached size, which would still describe the old
    // client area without this.
    ComputeClientSize();
}

void window::FillArea(unsigned long colour, rectangle const& r, eDrawingMethod method, bool erase)
{
    m_display.Fill(colour, r, method);
    if (TextBoxRecorder* recorder = TextBoxRecorder::Installed()) {
        // As the display fills it: a reversed rectangle is empty.
        rectangle const bounds = m_display.GetBounds();
        // The recorder gets the part inside the display bounds, with the edges limited but not
        // swapped, so a reversed rectangle stays reversed.
        recorder->OnFill(m_display, erase ? TextBoxRecorder::Entry::Erase : TextBoxRecorder::Entry::Block,
                         rectangle(std::max(r.left, bounds.left), std::max(r.top, bounds.top),
                                   std::min(r.right, bounds.right), std::min(r.bottom, bounds.bottom)),
                         colour);
    }
}

// ---- text ----

void window::PutString(unsigned x, unsigned y, char const* text, eJustification justification, unsigned len,
                       eDrawingMethod method)
{
    // Goes through the virtual overload with a colour, so a subclass that overrides that one
    // receives these calls too.
    PutString(x, y, foreground, text, justification, len, method);
}

void window::PutString(unsigned x, unsigned y, unsigned long colour, char const* text, eJustification justification,
                       unsigned len, eDrawingMethod method)
{
    m_display.PutString(m_font, m_client, static_cast<int>(x) + m_client.left, static_cast<int>(y) + m_client.top, text,
                        len, colour, background, justification, method);
}

void window::MeasureString(unsigned& width, unsigned& height, char const* text, unsigned len)
{
    m_display.MeasureString(m_font, width, height, text, len);
}

unsigned window::TextWidth(std::string const& text)
{
    unsigned width = 0, height = 0;
    // Empty text has width 0 without asking the display, which gives blank paragraphs and empty
    // words a defined width.
    if (!text.empty()) {
        m_display.MeasureString(m_font, width, height, text.c_str(), static_cast<unsigned>(text.size()));
    }
    return width;
}

// ---- lines and figures ----

void window::LineDraw(int x1, int y1, int x2, int y2, eDrawingMethod method)
{
    m_display.LineDraw(x1 + m_client.left, y1 + m_client.top, x2 + m_client.left, y2 + m_client.top, m_client,
                       foreground, method);
}

void window::LineDraw(int x1, int y1, int x2, int y2, unsigned thickness, eDrawingMethod method)
{
    m_display.LineDraw(x1 + m_client.left, y1 + m_client.top, x2 + m_client.left, y2 + m_client.top, m_client,
                       foreground, thickness, method);
}

void window::VertLineDraw(int x, int y1, int y2, eDrawingMethod method)
{
    m_display.VertLineDraw(x + m_client.left, y1 + m_client.top, y2 + m_client.top, m_client, foreground, method);
}

void window::DrawCircle(point const& centre, unsigned radius, eDrawingMethod method)
{
    point c = centre;
    TransformToReal(c);
    m_display.DrawCircle(c, radius, m_client, foreground, method);
}

void window::DrawArc(point const& centre, unsigned radius, float start, float end, eDrawingMethod method)
{
    point c = centre;
    TransformToReal(c);
    m_display.DrawArc(c, radius, start, end, m_client, foreground, method);
}

void window::DrawPieSlice(point const& centre, unsigned radius, float start, float end, eDrawingMethod method)
{
    point c = centre;
    TransformToReal(c);
    m_display.DrawPieSlice(c, radius, start, end, m_client, foreground, method);
}

void window::DrawTriangle(point const& tip, point const& toward, unsigned size, eDrawingMethod method)
{
    point t = tip, w = toward;
    TransformToReal(t);
    TransformToReal(w);
    m_display.DrawTriangle(t, w, size, m_client, foreground, method);
}

void window::DrawCurvedArrow(point const& centre, unsigned radius, float start, float end, float headAngle,
                             float tipAngle, unsigned headSize, eDrawingMethod method)
{
    point c = centre;
    TransformToReal(c);
    m_display.DrawCurvedArrow(c, radius, start, end, headAngle, tipAngle, headSize, m_client, foreground, method);
}

void window::PolygonFill(polygon const& shape, eDrawingMethod method)
{
    // The caller's shape is const, so the shift is applied to a copy.
    polygon real(shape);
    for (point& p : real.points) {
        TransformToReal(p);
    }
    m_display.PolygonFill(real, m_client, foreground, method);
}

// ---- bitmaps ----

sGlyph const* window::Entry(sFont const& font, unsigned index) const
{
    // An index past the table draws nothing rather than reading beyond it.
    return font.glyphs != nullptr && index < font.glyphCount ? &font.glyphs[index] : nullptr;
}

void window::DrawMonoBmp(int x, int y, sBitMap const* bmp, eDrawingMethod method)
{
    m_display.DrawMonoBmp(x + m_client.left, y + m_client.top, bmp, foreground, background, m_client, method);
}

void window::DrawMonoBmp(int x, int y, sFont const& font, unsigned index, eDrawingMethod method)
{
    if (sGlyph const* g = Entry(font, index)) {
        sBitMap bmp{g->width, g->height, g->data};
        DrawMonoBmp(x, y, &bmp, method);
    }
}

void window::OverlayMonoBmp(int x, int y, sFont const& font, unsigned index, eDrawingMethod method)
{
    if (sGlyph const* g = Entry(font, index)) {
        sBitMap bmp{g->width, g->height, g->data};
        // Passes the foreground colour alone, while DrawMonoBmp passes the background as well.
        m_display.OverlayMonoBmp(x + m_client.left, y + m_client.top, &bmp, foreground, m_client, method);
    }
}

void window::BitBlt(int x, int y, sBitMap const* bmp, eDrawingMethod method)
{
    m_display.BitBlt(x + m_client.left, y + m_client.top, bmp, m_client, method);
}

void window::ExtractBmp(int x, int y, sBitMap* bmp) { m_display.ExtractBmp(x + m_client.left, y + m_client.top, bmp); }

void window::ExtractBmp(sBitMap* bmp)
{
    if (bmp == nullptr) {
        return;
    }
    // The caller's width and height are overwritten with the client size before the display sees
    // them; the form with a position passes the bitmap on as it is.
    bmp->width = m_clientWidth;
    bmp->height = m_clientHeight;
    m_display.ExtractBmp(m_client.left, m_client.top, bmp);
}

// ---- output ----

void window::Invalidate() { m_display.InvalidateRectangle(m_real); }

void window::InvalidateAndFlush()
{
    Invalidate();
    m_display.FlushIfNeeded();
}

// ---- text services ----

ShortenedText window::TextShorten(ShortenMode mode, std::string const& text, unsigned position, unsigned width)
{
    ShortenedText unchanged;
    unchanged.text = text;
    if (mode != SHORTEN_TAIL && mode != SHORTEN_MIDDLE && mode != SHORTEN_AROUND) {
        return unchanged;
    }
    // A position past the end stands for the end of the text.
    std::size_t p = mode == SHORTEN_MIDDLE ? 0 : std::min<std::size_t>(position, text.size());
    // A width of 0 means no limit. Text that fits is returned whole even in SHORTEN_TAIL with a
    // position, so no leading part is dropped without need.
    if (width == 0 || TextWidth(text) <= width) {
        ShortenedText fits = unchanged;
        fits.cursorIndex = mode == SHORTEN_AROUND ? static_cast<unsigned>(p) : 0;
        return fits;
    }

    std::string work = text;
    // Tries first to drop only the text before the position. If the rest is still too wide, the
    // search below shortens that rest at its end as well.
    if (mode == SHORTEN_TAIL && p > 0) {
        ShortenedText lead;
        lead.text = kEllipsis + text.substr(p);
        if (TextWidth(lead.text) <= width) {
            lead.leadingEllipsis = 1;
            return lead;
        }
        work = text.substr(p);
    }
    std::size_t length = work.size();
    // Happens in SHORTEN_TAIL with the position at the end of the text, when not even the lone
    // ellipsis fits.
    if (length == 0) {
        return unchanged; // nothing left to shorten
    }
    // Estimate how many characters fit from the average glyph width (at least
    // 1, so glyphs of width 0 cannot divide by zero), then search from there.
    unsigned average = std::max(TextWidth(work) / static_cast<unsigned>(length), 1u);
    // With 20 characters of 8 pixels, an ellipsis of 8 and a width of 50, n starts at 6.
    // SHORTEN_TAIL from position 0 then needs 7 * 8 = 56 pixels, which is too wide, so n drops to
    // 5, and 48 fits.
    std::size_t n = width / average;
    // Smallest count known to be too wide and largest known to fit. The search ends when they are
    // neighbours, and the large start value stands for "none found yet".
    std::size_t tooWide = 999999, fitting = 0;
    while (n > 0) {
        ShortenedText candidate;
        if (mode == SHORTEN_TAIL) {
            candidate.text = (p > 0 ? kEllipsis : std::string()) + work.substr(0, n) + kEllipsis;
            candidate.leadingEllipsis = p > 0 ? 1 : 0;
            candidate.trailingEllipsis = 1;
        } else if (mode == SHORTEN_MIDDLE) {
            // An odd count favours the head: n = 7 keeps 4 characters in front and 3 behind.
            // Limiting the tail to the length keeps the unsigned length - tail below from
            // wrapping.
            std::size_t head = (n + 1) / 2, tail = std::min(n - head, length);
            candidate.text = work.substr(0, head) + kEllipsis + work.substr(length - tail);
            candidate.middleEllipsis = 1;
        } else {
            // Up to half of the characters go before the cursor, and what the head cannot use goes
            // to the tail. With p = 10 and n = 7, characters 6 to 12 are shown; with p = 2,
            // characters 0 to 6.
            std::size_t head = std::min((n + 1) / 2, p), tail = n - head, headStart = p - head;
            bool leading = headStart > 0, trailing = p + tail < length;
            candidate.text = (leading ? kEllipsis : std::string()) + work.substr(headStart, head);
            // Taken before the tail is appended, so it counts the leading ellipsis and the head: 1
            // + 4 = 5 for p = 10 and n = 7.
            candidate.cursorIndex = static_cast<unsigned>(candidate.text.size());
            candidate.text += work.substr(p, tail) + (trailing ? kEllipsis : std::string());
            candidate.leadingEllipsis = leading ? 1 : 0;
            candidate.trailingEllipsis = trailing ? 1 : 0;
        }
        if (TextWidth(candidate.text) > width) {
            tooWide = std::min(tooWide, n);
            n -= 1;
        } else {
            fitting = std::max(fitting, n);
            // The count above was already too wide, so this candidate is the longest the search
            // found. Otherwise one more character is tried, and if that fails this count is built
            // again and returned.
            if (fitting + 1 == tooWide) {
                return candidate;
            }
            n += 1;
        }
    }
    return unchanged; // not even one character fits
}

std::vector<std::string> window::BreakIntoLines(std::string const& text, sFont const* font, rectangle const& rect)
{
    if (font != nullptr) {
        // The font stays set on the window after the call.
        SetFont(*font);
    }
    // Inclusive edges 0 and 99 give 100 pixels. The height of the rectangle is not considered, so
    // more lines may come back than fit in it.
    long long lineWidth = static_cast<long long>(rect.right) + 1 - rect.left;
    long long space = TextWidth(" ");
    std::vector<std::string> lines;
    for (std::string const& rawParagraph : Split(text, '\n')) {
        std::string paragraph = Trimmed(rawParagraph);
        // A blank paragraph has width 0 and so ends up here as an empty line.
        if (TextWidth(paragraph) <= lineWidth) {
            lines.push_back(paragraph);
            continue;
        }
        std::string line;
        for (std::string const& word : Split(paragraph, ' ')) {
            long long wordWidth = TextWidth(word);
            if (wordWidth > lineWidth) {
                // Too wide on its own: it gets a line of its own and overflows.
                if (!line.empty()) {
                    lines.push_back(line);
                    line.clear();
                }
                lines.push_back(word);
            } else if (lineWidth < wordWidth + TextWidth(line) + space) {
                if (!line.empty()) {
                    lines.push_back(line);
                }
                line = word;
            } else {
                if (!line.empty()) {
                    // Repeated spaces inside a paragraph arrive as empty words, each adding one
                    // space here, so they are kept within a line.
                    line += ' ';
                }
                line += word;
            }
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}
