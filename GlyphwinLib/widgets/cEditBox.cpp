/*
 * Edits text directly in the character buffer handed to the constructor and draws it on one line
 * with a block as cursor. Inserting and deleting shift characters within the current text and keep
 * its length, so the field behaves like a row of fixed cells. The edits change only the buffer;
 * Draw must be called to show them. Draw fits the text to the room right of m_x, erases the
 * previous drawing and remembers the new area for the next call.
 */
#include "widgets/cEditBox.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "window/window.h"

cEditBox::cEditBox(window* w, unsigned x, unsigned y, char* buffer, int size)
    : m_window(w), m_x(x), m_y(y), m_buffer(buffer), m_size(size),
      m_lastDrawn(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x), static_cast<int>(y))
{
}

int cEditBox::Length() const
{
    if (m_buffer == nullptr || m_size <= 0) {
        return 0;
    }
    // Bounded by m_size, so a buffer without a terminator is not read past its end.
    return static_cast<int>(strnlen(m_buffer, static_cast<std::size_t>(m_size)));
}

void cEditBox::SetText(char const* text)
{
    if (m_buffer == nullptr || m_size <= 0) {
        return;
    }
    // Longer text is cut: with m_size 5, "ABCDEFG" is stored as "ABCD". strncpy fills the rest
    // with zeros, and a null text empties the buffer. The cursor is not moved.
    std::strncpy(m_buffer, text != nullptr ? text : "", static_cast<std::size_t>(m_size - 1));
    m_buffer[m_size - 1] = '\0';
}

void cEditBox::SetCursorPos(int pos)
{
    int length = Length();
    // A position past the end moves to the last character: 9 on "ABCD" gives 3. On empty text the
    // result is negative, so there is no character under the cursor.
    m_cursor = pos < length ? pos : length - 1;
}

char cEditBox::GetCursorChar() const { return HasCursor() ? m_buffer[m_cursor] : ' '; }

void cEditBox::SetCursorChar(char c)
{
    if (HasCursor()) {
        m_buffer[m_cursor] = c;
    }
}

// The cursor may have been placed before the text got shorter: every edit
// checks it against the current length, so nothing is written past the
// text's last character (at most index size - 2).
void cEditBox::InsertCursorChar(char c)
{
    if (!HasCursor()) {
        return;
    }
    int n = Length();
    // Runs from the end so that each character is copied before it is overwritten. The last one
    // drops out: inserting X at index 1 of "ABCD" gives "AXBC".
    for (int i = n - 1; i > m_cursor; --i) {
        m_buffer[i] = m_buffer[i - 1];
    }
    m_buffer[m_cursor] = c;
    m_buffer[m_size - 1] = '\0';
}

void cEditBox::DeleteCursorChar()
{
    if (!HasCursor()) {
        return;
    }
    int n = Length();
    for (int i = m_cursor; i < n - 1; ++i) {
        m_buffer[i] = m_buffer[i + 1];
    }
    // A blank takes the freed place and keeps the length: deleting index 1 of "ABCD" gives "ACD ".
    m_buffer[n - 1] = ' ';
}

void cEditBox::ClearFromCursor()
{
    if (m_cursor < 0 || m_buffer == nullptr) {
        return;
    }
    // Goes to the end of the buffer, not of the text, and leaves the last byte for the terminator.
    // After SetText("AB") with m_size 6 and the cursor at 1, the text becomes A and four blanks.
    for (int i = m_cursor; i <= m_size - 2; ++i) {
        m_buffer[i] = ' ';
    }
}

void cEditBox::ClearAndRecord(rectangle const& area)
{
    rectangle erase = area;
    // The old area is included so that a shorter text leaves nothing of a longer one behind; only
    // the new area is remembered.
    erase.ExpandToInclude(m_lastDrawn);
    m_window->Clear(erase, window::DRAW_NORMAL);
    m_lastDrawn = area;
}

void cEditBox::Draw()
{
    if (m_window == nullptr || m_buffer == nullptr || m_size <= 0) {
        return;
    }
    rectangle client;
    m_window->GetClientRect(client);
    // Signed and wide, because m_x is unsigned and may lie right of the client; that gives 0
    // instead of a wrapped, huge width. The + 1 is there because the right edge is inclusive.
    long long room = static_cast<long long>(client.right) + 1 - static_cast<long long>(m_x);
    unsigned width = room > 0 ? static_cast<unsigned>(room) : 0;
    std::string text(m_buffer, static_cast<std::size_t>(Length()));
    // Blanks after the last character and after the cursor are padding, not
    // hidden text: they get no ellipsis.
    std::size_t const shown = std::max(text.find_last_not_of(' ') + 1, static_cast<std::size_t>(m_cursor + 1));
    // For a text of blanks find_last_not_of returns npos, and npos + 1 is 0. The cursor's own cell
    // is always kept: "AB" with three blanks and the cursor at 3 is cut to four characters.
    text.resize(std::min(text.size(), shown));
    ShortenedText shortened = m_window->TextShorten(window::SHORTEN_AROUND, text,
                                                    static_cast<unsigned>(std::max(m_cursor, 0)), width);
    std::string const& t = shortened.text;
    int x = static_cast<int>(m_x), y = static_cast<int>(m_y);

    // No character to highlight, so the text is drawn in one piece. An empty text still goes
    // through ClearAndRecord, which removes the previous drawing.
    if (!HasCursor() || shortened.cursorIndex >= t.size()) {
        unsigned w = 0, h = 0;
        if (!t.empty()) {
            m_window->MeasureString(w, h, t.c_str(), static_cast<unsigned>(t.size()));
        }
        ClearAndRecord(rectangle(x, y, x + static_cast<int>(w) - 1, y + static_cast<int>(h) - 1));
        if (!t.empty()) {
            m_window->PutString(m_x, m_y, t.c_str(), window::JUSTIFY_LEFT, static_cast<unsigned>(t.size()),
                                window::DRAW_NORMAL);
        }
        return;
    }

    // The text is handled in three parts, before, under and after the cursor, because the middle
    // one is drawn in another colour.
    unsigned c = shortened.cursorIndex;
    unsigned w1 = 0, h1 = 0, wc = 0, hc = 0, wr = 0, hr = 0;
    if (c > 0) {
        m_window->MeasureString(w1, h1, t.c_str(), c);
    }
    m_window->MeasureString(wc, hc, t.c_str() + c, 1);
    // Cannot wrap below zero: the branch above has already returned when c is not inside t.
    std::size_t restLength = t.size() - c - 1;
    if (restLength > 0) {
        m_window->MeasureString(wr, hr, t.c_str() + c + 1, static_cast<unsigned>(restLength));
    }
    unsigned h = std::max(h1, std::max(hc, hr));
    unsigned w = w1 + wc + wr;
    ClearAndRecord(rectangle(x, y, x + static_cast<int>(w) - 1, y + static_cast<int>(h) - 1));
    if (c > 0) {
        m_window->PutString(m_x, m_y, t.c_str(), window::JUSTIFY_LEFT, c, window::DRAW_NORMAL);
    }
    int x1 = x + static_cast<int>(w1);
    int x2 = x1 + static_cast<int>(wc);
    // A block one pixel larger than the glyph to the left and above, with
    // the cursor character in the background colour inside it.
    m_window->Fill(rectangle(x1 - 1, y - 1, x2 - 1, y + static_cast<int>(hc)), window::DRAW_NORMAL);
    // This PutString takes its colour from the window, so the foreground is swapped for one
    // character and must be restored before the rest is drawn.
    unsigned long saved = m_window->foreground;
    m_window->foreground = m_window->background;
    m_window->PutString(static_cast<unsigned>(x1), m_y, t.c_str() + c, window::JUSTIFY_LEFT, 1, window::DRAW_NORMAL);
    m_window->foreground = saved;
    if (restLength > 0) {
        m_window->PutString(static_cast<unsigned>(x2), m_y, t.c_str() + c + 1, window::JUSTIFY_LEFT,
                            static_cast<unsigned>(restLength), window::DRAW_NORMAL);
    }
}
