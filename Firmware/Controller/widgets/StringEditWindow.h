#ifndef CONTROLLER_STRINGEDITWINDOW_H
#define CONTROLLER_STRINGEDITWINDOW_H

#include <mutex>
#include <string>

#include "fonts/sFont.h"
#include "widgets/cEditBox.h"
#include "window/window.h"

// A full-screen text entry window (128 x 64) around one edit box: a title
// line, the edit line in the large font and three help lines. The buffer
// always holds exactly the maximum length of characters, the text followed
// by blanks. Every operation takes the window's own mutex, a leaf lock that
// is taken before the display's and never while holding it.
class StringEditWindow : public window {
public:
    static const char _legalCharacters[];
    static constexpr int _numLegalCharacters = 85;
    static constexpr unsigned kMaximumLength = 128;

    StringEditWindow(display_i& d, unsigned maximum);

    void OnPaint() override;
    // The text followed by the blank filler, cut to the maximum length; the
    // cursor goes to 0. Bytes outside the legal set are kept as they are.
    virtual void SetString(std::string const& s);
    // The buffer without its trailing blanks.
    std::string GetString();

    void SetCursorPos(int pos);
    int GetCursorPos();
    void BumpCursorPos(int delta);
    void BumpCurrentChar(int delta);
    void InsertChar();
    void DeleteCurrentChar();
    void ClearToEnd();
    void ClearCurrentChar();

    void SetInstructions1String(std::string const& s);
    void SetInstructions2String(std::string const& s);
    void SetInstructions3String(std::string const& s);

    // While set, the edit line shows every non-blank character but the one
    // under the cursor as "*" (a secret on an LCD that anyone may mirror);
    // GetString is unchanged. Off by default.
    void SetMasked(bool masked);

    // The owner writes these directly before the first paint.
    std::string title;
    sFont const* titleFont = nullptr;

protected:
    using Lock = std::lock_guard<std::mutex>;

    unsigned MaximumLength() const { return m_maximum; }
    // The whole buffer, blank filler included.
    char const* Buffer() const { return m_buffer; }
    std::mutex& Mutex() { return m_mutex; }

private:
    cEditBox m_editBox;
    std::string m_blankFiller;
    std::string m_instructions1;
    std::string m_instructions2;
    std::string m_instructions3;
    unsigned m_maximum;
    char m_buffer[kMaximumLength + 1];
    bool m_masked = false;
    std::mutex m_mutex;
};

#endif
