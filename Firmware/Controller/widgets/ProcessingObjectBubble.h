#ifndef CONTROLLER_PROCESSINGOBJECTBUBBLE_H
#define CONTROLLER_PROCESSINGOBJECTBUBBLE_H

#include <string>

#include "widgets/GraphWidget.h"

// One block of the processing diagram: a label, framed with rounded corners
// when bordered, and the signal lines (one or two) that join it to the block
// it feeds. An invisible bubble draws only its lines: it is a junction.
class ProcessingObjectBubble : public GraphWidget {
public:
    enum Channels : int {};

    using GraphWidget::Init;
    // A bordered bubble's frame takes one pixel of r on every side.
    void Init(Channels channels, bool bordered, bool visible, window* lineWindow, rectangle r,
              std::string const& label, window::eJustification justification, sFont const* font,
              unsigned long colour);
    // The two lines, as (x1, y1, x2, y2) in the line window's coordinates.
    void Connect(rectangle const& line0, rectangle const& line1);

    // Where lines attach, in screen coordinates; an invisible bubble's lines
    // all meet at its centre.
    int LeftEdge();
    int RightEdge();
    int TopEdge();
    int BottomEdge();

    void Draw() override;
    void SetValue(boost::any const&, int, int) override {}

    Channels GetChannels() const { return m_channels; }
    bool IsBordered() const { return m_bordered; }
    bool IsVisible() const { return m_visible; }
    bool IsConnected() const { return m_connected; }
    rectangle const& Line0() const { return m_line0; }
    rectangle const& Line1() const { return m_line1; }

private:
    Channels m_channels = static_cast<Channels>(0);
    window* m_lineWindow = nullptr;
    rectangle m_line0{0, 0, 0, 0};
    rectangle m_line1{0, 0, 0, 0};
    bool m_bordered = false;
    bool m_connected = false;
    bool m_visible = false;
};

#endif
