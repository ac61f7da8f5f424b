#ifndef GLYPHWIN_WINDOW_LIST_H
#define GLYPHWIN_WINDOW_LIST_H

class window;

// One node of the circular doubly-linked list of registered windows. A new
// node points to itself both ways; the list head's object is null.
class window_list {
public:
    explicit window_list(window* object) : m_next(this), m_prev(this), m_object(object) {}
    window_list(window_list const&) = delete;
    window_list& operator=(window_list const&) = delete;

    window_list* GetNext() const { return m_next; }
    void SetNext(window_list* next) { m_next = next; }
    window_list* GetPrev() const { return m_prev; }
    void SetPrev(window_list* prev) { m_prev = prev; }
    window* GetObject() const { return m_object; }

private:
    window_list* m_next;
    window_list* m_prev;
    window* m_object;
};

#endif
