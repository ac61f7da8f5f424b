#ifndef CONTROLLER_VERTICALSCROLLBAR_H
#define CONTROLLER_VERTICALSCROLLBAR_H

class window;

// The scroll bar of a paged list, 7 pixels wide at the left edge of the
// window it draws into: a track with an up and a down arrow and a thumb
// whose length and place follow the page shown.
class VerticalScrollBar {
public:
    // total list items, perPage lines shown at once, top the y of the bar,
    // lineHeight the text height of a line, extra a height adjustment.
    void Init(window* w, unsigned int total, unsigned int perPage, unsigned char top, unsigned char lineHeight,
              unsigned int extra);
    // Moves the thumb to the place of the item shown first; an index past
    // the last position counts as the last.
    void SetPageIndex(unsigned int index);
    void Draw();

    unsigned Positions() const { return m_positions; }
    unsigned Height() const { return m_height; }
    float ThumbLength() const { return m_thumbLength; }
    unsigned ThumbOffset() const { return m_thumbOffset; }

private:
    // The track between the arrows; 0 for a bar shorter than the arrows.
    unsigned Track() const { return m_height > 10 ? m_height - 10 : 0; }

    unsigned m_perPage = 0;
    unsigned m_positions = 0;
    float m_thumbLength = 0;
    unsigned m_thumbOffset = 0;
    unsigned m_top = 0;
    unsigned m_height = 0;
    window* m_window = nullptr;
};

#endif
