#ifndef CONTROLLER_STRINGSELECTIONWINDOW_H
#define CONTROLLER_STRINGSELECTIONWINDOW_H

#include <mutex>
#include <string>

#include "widgets/VerticalScrollBar.h"
#include "window/window.h"

// A full-screen list chooser over an array of strings (not owned; it must
// outlive the window), with a selection, scrolling and a scroll bar. Every
// operation takes the window's own mutex, a leaf lock taken before the
// display's. An empty list draws its title only and selects nothing.
class StringSelectionWindow : public window {
public:
    StringSelectionWindow(display_i& d, std::string const* strings, int count, int visibleRows);

    void OnPaint() override;
    void BumpSelection(int delta);
    void SetSelectedIndex(int i);
    int GetSelectedIndex();
    // A copy of the selected entry; empty for an empty list.
    std::string GetSelectedString();

    // The owner writes it directly.
    std::string title;

private:
    using Lock = std::lock_guard<std::mutex>;

    std::string const* m_strings;
    int m_count;
    int m_selected = 0;
    int m_firstVisible = 0;
    int m_visibleRows;
    VerticalScrollBar m_scrollBar;
    std::mutex m_mutex;
};

#endif
