#ifndef CONTROLLER_GRAPHWIDGET_H
#define CONTROLLER_GRAPHWIDGET_H

#include <memory>
#include <string>
#include <vector>

#include "widgets/GraphDecorator.h"
#include "widgets/IGraphWidget.h"
#include "widgets/SavedColours.h"

// The base of the graph widgets: an own window over the widget's screen
// rectangle (on the LCD display), one drawing colour, an optional title and
// an ordered list of decorations. A widget never shrinks its rectangle for
// its decorations: its creator does, outermost decoration first (Init each
// decoration with the rectangle, ReduceRectangle, Init the widget with what
// is left, AddDecorator in the same order).
//
// Widgets take no lock of their own: they are used with the controller's
// state mutex held, and their windows take the display's mutex as they draw.
class GraphWidget : public IGraphWidget {
public:
    GraphWidget() = default;
    GraphWidget(GraphWidget const&) = delete;
    GraphWidget& operator=(GraphWidget const&) = delete;

    void Init(rectangle const& r, unsigned long colour, std::string const& title, window::eJustification justification,
              sFont const* font) override;
    void Draw() override;
    void AddDecorator(GraphDecorator* decorator) override;
    void EnableDecorators(bool enable) override;
    rectangle GetDisplayRect() override;
    // Clears the decorations, then fills the widget's window with the
    // opposite of its colour.
    virtual void Clear();

    // The value when the any holds exactly that type; else boost::bad_any_cast.
    static char GetValueAsChar(boost::any const& value);
    static bool GetValueAsBool(boost::any const& value);
    static int GetValueAsInt(boost::any const& value);
    static float GetValueAsFloat(boost::any const& value);

    // The widgets' opposite colour: 1 - colour for 0 and 1, 0 for any larger
    // value. (The decorations use another rule; see GraphDecorator.)
    static unsigned long Opposite(unsigned long colour) { return colour <= 1 ? 1 - colour : 0; }

    window* GetWindow() const { return m_window.get(); }
    rectangle const& LocalRect() const { return m_local; }
    unsigned long GetColour() const { return m_colour; }

protected:
    std::shared_ptr<window> m_window;
    rectangle m_local;
    unsigned long m_colour = 1;
    std::vector<std::shared_ptr<GraphDecorator>> m_decorators;
    bool m_decoratorsEnabled = true;
    std::string m_title;
    window::eJustification m_justification = window::JUSTIFY_LEFT;
    sFont const* m_font = nullptr;
};

#endif
