#ifndef CONTROLLER_GRAPHDECORATOR_H
#define CONTROLLER_GRAPHDECORATOR_H

#include <memory>

#include "geometry/rectangle.h"
#include "window/window.h"

// A decoration drawn in a window of its own around a graph widget (a border,
// a scale). The widget that holds it draws and clears it.
class GraphDecorator {
public:
    GraphDecorator() = default;
    virtual ~GraphDecorator() = default;
    GraphDecorator(GraphDecorator const&) = delete;
    GraphDecorator& operator=(GraphDecorator const&) = delete;

    virtual void Init(rectangle const& r, unsigned long colour);
    // Fills the decoration's window with colour 1, whatever its colour.
    virtual void Clear();
    virtual void Draw() = 0;
    // Shrinks the rectangle by the space the decoration takes.
    virtual void ReduceRectangle(rectangle& r) = 0;
    // The pixels taken at each side, as (left, top, right, bottom).
    virtual rectangle SpaceUsage();

    // The decorations' opposite colour: 0 for colour 1 and 1 for any other.
    // It differs from the widgets' rule (GraphWidget::Opposite) for colours
    // above 1; both are kept as the screens were drawn with them.
    static unsigned long Opposite(unsigned long colour) { return colour == 1 ? 0 : 1; }

    window* GetWindow() const { return m_window.get(); }
    rectangle const& LocalRect() const { return m_local; }

protected:
    std::shared_ptr<window> m_window;
    rectangle m_local;
    unsigned long m_colour = 1;
};

// A frame of `width` pixels on every side, with rounded corners for corner
// type 2 and square ones for any other.
class BorderDecorator : public GraphDecorator {
public:
    enum CornerType : int { CORNER_SQUARE = 1, CORNER_ROUNDED = 2 };

    using GraphDecorator::Init;
    void Init(rectangle const& r, int width, unsigned long colour, CornerType corners);
    void Draw() override;
    void ReduceRectangle(rectangle& r) override;

private:
    int m_width = 0;
    CornerType m_corners = static_cast<CornerType>(0);
};

#endif
