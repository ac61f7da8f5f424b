#ifndef GLYPHWIN_CEDITBOX_H
#define GLYPHWIN_CEDITBOX_H

#include "geometry/rectangle.h"

class window;

// A one-line edit field: a fixed character buffer with a cursor, edited in
// place and drawn into a window with the character under the cursor shown
// inverted and the text shortened around the cursor when it does not fit.
// The buffer belongs to the caller. No operation locks: the owner
// serialises them.
class cEditBox {
public:
    cEditBox(window* w, unsigned x, unsigned y, char* buffer, int size);
    virtual ~cEditBox() = default;
    cEditBox(cEditBox const&) = delete;
    cEditBox& operator=(cEditBox const&) = delete;

    char const* GetText() const { return m_buffer; }
    // Copies at most size - 1 characters (a shorter text is followed by
    // NULs) and ends the buffer with a NUL; the cursor is not changed.
    void SetText(char const* text);

    // pos when it lies inside the text, else the last character; a negative
    // pos is kept (-1 hides the cursor); an empty text gives -1.
    void SetCursorPos(int pos);
    int GetCursorPos() const { return m_cursor; }
    char GetCursorChar() const;
    void SetCursorChar(char c);
    // Shifts the text right from the cursor (its last character is lost)
    // and writes c at the cursor.
    void InsertCursorChar(char c);
    // Shifts the text after the cursor left and blanks its last character.
    void DeleteCursorChar();
    // Blanks from the cursor to the end of the buffer.
    void ClearFromCursor();

    // Draws the text at (x, y) of the window with its font and colours; the
    // owner invalidates.
    void Draw();

private:
    // The text's length, never counting past the buffer's last byte.
    int Length() const;
    bool HasCursor() const { return m_cursor >= 0 && m_cursor < Length(); }
    void ClearAndRecord(rectangle const& area);

    window* m_window;
    unsigned m_x;
    unsigned m_y;
    char* m_buffer;
    int m_size;
    int m_cursor = -1;
    rectangle m_lastDrawn;
};

#endif
