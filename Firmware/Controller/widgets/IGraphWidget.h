#ifndef CONTROLLER_IGRAPHWIDGET_H
#define CONTROLLER_IGRAPHWIDGET_H

#include <string>

#include <boost/any.hpp>

#include "fonts/sFont.h"
#include "geometry/rectangle.h"
#include "window/window.h"

class GraphDecorator;

// What every graph widget offers: a picture in a window of its own on the
// LCD that redraws itself completely on Draw().
class IGraphWidget {
public:
    virtual ~IGraphWidget() = default;
    virtual void Init(rectangle const& r, unsigned long colour, std::string const& title,
                      window::eJustification justification, sFont const* font) = 0;
    virtual void Draw() = 0;
    // The two integers choose which of the widget's values is set and which
    // element of it; each widget defines them.
    virtual void SetValue(boost::any const& value, int which, int element) = 0;
    // Takes a decoration made with new; the widget shares its ownership.
    virtual void AddDecorator(GraphDecorator* decorator) = 0;
    virtual void EnableDecorators(bool enable) = 0;
    virtual rectangle GetDisplayRect() = 0;
};

#endif
