#ifndef CONTROLLER_SAVEDCOLOURS_H
#define CONTROLLER_SAVEDCOLOURS_H

#include "window/window.h"

// Saves a window's two colours and puts them back when it goes.
class SavedColours {
public:
    explicit SavedColours(window& w) : m_window(w), m_foreground(w.foreground), m_background(w.background) {}
    ~SavedColours()
    {
        m_window.foreground = m_foreground;
        m_window.background = m_background;
    }
    SavedColours(SavedColours const&) = delete;
    SavedColours& operator=(SavedColours const&) = delete;

private:
    window& m_window;
    unsigned long m_foreground;
    unsigned long m_background;
};

#endif
