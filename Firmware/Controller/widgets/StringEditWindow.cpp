/*
 * Edits a fixed-length, blank-padded text that m_editBox keeps in m_buffer. The public operations
 * lock m_mutex, which is not recursive, so they must not call one another. Changes become visible
 * at the next OnPaint, which draws either the buffer itself or a masked copy of it.
 */
#include "widgets/StringEditWindow.h"

#include <algorithm>
#include <cstring>

#include "fonts/Fonts.h"

namespace {

// Keeps the text and its terminator inside m_buffer: a request for 200 becomes 128.
unsigned LimitedMaximum(unsigned maximum) { return std::min(maximum, StringEditWindow::kMaximumLength); }

} // namespace

// The space, the letters, the digits, "!#$%&'()+,-.=@[]^_", the grave accent
// and "{}~": nothing that quotes, escapes or separates a path or a command.
const char StringEditWindow::_legalCharacters[] =
    " ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&'()+,-.=@[]^_`{}~";

StringEditWindow::StringEditWindow(display_i& d, unsigned maximum)
    : window(d, rectangle(0, 0, 127, 63), false),
      m_editBox(this, 1, 15, m_buffer, static_cast<int>(LimitedMaximum(maximum) + 1)),
      m_blankFiller(LimitedMaximum(maximum), ' '), m_maximum(LimitedMaximum(maximum))
{
    // OnPaint copies the whole array, so the bytes past the text must be initialised too.
    std::memset(m_buffer, 0, sizeof m_buffer);
    m_editBox.SetText(m_blankFiller.c_str());
    m_editBox.SetCursorPos(0);
}

void StringEditWindow::SetString(std::string const& s)
{
    Lock lock(m_mutex);
    m_editBox.SetText((s + m_blankFiller).c_str());
    m_editBox.SetCursorPos(0);
}

std::string StringEditWindow::GetString()
{
    Lock lock(m_mutex);
    std::string text(m_editBox.GetText());
    // Leading and inner blanks survive, but blanks typed at the end cannot be told from the filler
    // and are dropped. A buffer of blanks alone gives an empty string.
    std::size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

void StringEditWindow::SetCursorPos(int pos)
{
    Lock lock(m_mutex);
    m_editBox.SetCursorPos(pos);
}

int StringEditWindow::GetCursorPos()
{
    Lock lock(m_mutex);
    return m_editBox.GetCursorPos();
}

void StringEditWindow::BumpCursorPos(int delta)
{
    Lock lock(m_mutex);
    // In 64 bits, so no cursor and delta can overflow the sum.
    long long next = static_cast<long long>(m_editBox.GetCursorPos()) + delta;
    // The cursor stops at the ends and does not wrap: with a maximum of 8, moving 5 on from
    // position 6 gives 7.
    if (next < 0) {
        next = 0;
    } else if (next >= static_cast<long long>(m_maximum)) {
        next = static_cast<long long>(m_maximum) - 1;
    }
    m_editBox.SetCursorPos(static_cast<int>(next));
}

void StringEditWindow::BumpCurrentChar(int delta)
{
    Lock lock(m_mutex);
    char ch = m_editBox.GetCursorChar();
    long long i = 0;
    if (ch != ' ') {
        // strchr also finds the terminator when asked for a zero byte, hence the separate test for
        // it below.
        char const* found = std::strchr(_legalCharacters + 1, ch);
        // A byte outside the set (one that SetString took from the model)
        // counts as one past the end.
        i = (found != nullptr && ch != '\0') ? found - _legalCharacters : _numLegalCharacters;
    }
    i += delta;
    // A step past either end lands on the opposite end, however large delta is. From the blank, -1
    // gives "~"; a byte outside the set counts as 85, so -1 gives "~" and +1 the blank.
    if (i < 0) {
        i = _numLegalCharacters - 1;
    } else if (i >= _numLegalCharacters) {
        i = 0;
    }
    m_editBox.SetCursorChar(_legalCharacters[i]);
}

void StringEditWindow::InsertChar()
{
    Lock lock(m_mutex);
    m_editBox.InsertCursorChar(' ');
}

void StringEditWindow::DeleteCurrentChar()
{
    Lock lock(m_mutex);
    m_editBox.DeleteCursorChar();
}

void StringEditWindow::ClearToEnd()
{
    Lock lock(m_mutex);
    m_editBox.ClearFromCursor();
}

void StringEditWindow::ClearCurrentChar()
{
    Lock lock(m_mutex);
    // Overwrites in place, so the characters after the cursor do not move, unlike in
    // DeleteCurrentChar.
    m_editBox.SetCursorChar(' ');
}

void StringEditWindow::SetInstructions1String(std::string const& s)
{
    Lock lock(m_mutex);
    m_instructions1 = s;
}

void StringEditWindow::SetInstructions2String(std::string const& s)
{
    Lock lock(m_mutex);
    m_instructions2 = s;
}

void StringEditWindow::SetInstructions3String(std::string const& s)
{
    Lock lock(m_mutex);
    m_instructions3 = s;
}

void StringEditWindow::SetMasked(bool masked)
{
    Lock lock(m_mutex);
    m_masked = masked;
}

void StringEditWindow::OnPaint()
{
    Lock lock(m_mutex);
    foreground = 0;
    background = 1;
    if (titleFont != nullptr) {
        SetFont(*titleFont);
    }
    Clear(DRAW_NORMAL);
    PutString(0, 0, title.c_str(), JUSTIFY_LEFT, 0, DRAW_NORMAL);

    SetFont(Font8x16Font);
    if (m_masked) {
        // The box draws a masked copy of the buffer; the text stays as it is.
        char shown[kMaximumLength + 1];
        std::memcpy(shown, m_buffer, sizeof shown);
        int cursor = m_editBox.GetCursorPos();
        for (int i = 0; shown[i] != '\0'; ++i) {
            // With the cursor on 1, "AB12" is shown as "*B**"; the blank filler stays blank.
            if (i != cursor && shown[i] != ' ') {
                shown[i] = '*';
            }
        }
        // Position and size must match those of m_editBox, or the line would shift when masking is
        // switched. The new box has its own cursor, so that is copied as well.
        cEditBox masked(this, 1, 15, shown, static_cast<int>(m_maximum + 1));
        masked.SetCursorPos(cursor);
        masked.Draw();
    } else {
        m_editBox.Draw();
    }

    // The help lines are 6 rows apart, which leaves one empty row between lines of this five-row
    // font.
    SetFont(Font3x5Font);
    PutString(0, 33, m_instructions1.c_str(), JUSTIFY_LEFT, 0, DRAW_NORMAL);
    PutString(0, 39, m_instructions2.c_str(), JUSTIFY_LEFT, 0, DRAW_NORMAL);
    PutString(0, 45, m_instructions3.c_str(), JUSTIFY_LEFT, 0, DRAW_NORMAL);
    Invalidate();
}
