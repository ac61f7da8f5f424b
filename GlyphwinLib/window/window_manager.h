#ifndef GLYPHWIN_WINDOW_MANAGER_H
#define GLYPHWIN_WINDOW_MANAGER_H

#include "window/window_list.h"

// The registry of windows that paint themselves on request. The newest
// registration comes first.
class window_manager {
public:
    window_manager() : m_head(nullptr) {}
    window_manager(window_manager const&) = delete;
    window_manager& operator=(window_manager const&) = delete;

    void RegisterWindow(window_list* node);

    // Takes a node out of the list again (a registered window does this when
    // it goes, so the list never holds a destroyed window).
    void UnregisterWindow(window_list* node);

    // Every registered window paints, then every window's display writes its
    // invalid area once.
    void OnPaint();

private:
    window_list m_head;
};

#endif
