/*
 * Supplies the window, title and decoration handling that the concrete widgets build on. Draw
 * paints a title if there is one and then the decorations in the order they were added, so later
 * ones lie on top. Derived widgets paint their picture first and call this Draw last, which works
 * because they pass an empty title.
 */
#include "widgets/GraphWidget.h"

#include "lcd/LcdDisplay.h"

void GraphWidget::Init(rectangle const& r, unsigned long colour, std::string const& title,
                       window::eJustification justification, sFont const* font)
{
    m_window = std::make_shared<window>(LcdDisplay::getInstance(), r, false);
    m_local = rectangle(0, 0, r.right - r.left, r.bottom - r.top);
    m_colour = colour;
    m_title = title;
    m_justification = justification;
    m_font = font;
}

void GraphWidget::Draw()
{
    if (m_window && !m_title.empty()) {
        // A title wipes the window and all decorations first, so anything a derived Draw had
        // already painted would be lost.
        Clear();
        rectangle p = window::AdjustForJustify(m_local, m_justification);
        if (m_font != nullptr) {
            m_window->SetFont(*m_font);
        }
        m_window->PutString(static_cast<unsigned>(p.left), static_cast<unsigned>(p.top), m_colour, m_title.c_str(),
                            m_justification, 0, window::DRAW_NORMAL);
        m_window->Invalidate();
    }
    if (m_decoratorsEnabled) {
        for (auto const& decorator : m_decorators) {
            decorator->Draw();
        }
    }
}

void GraphWidget::Clear()
{
    // Decorations are cleared even while disabled, and before the widget: a decoration's window
    // may enclose the widget's, and clearing it afterwards would paint over the widget's
    // background.
    for (auto const& decorator : m_decorators) {
        decorator->Clear();
    }
    if (!m_window) {
        return;
    }
    SavedColours saved(*m_window);
    m_window->foreground = m_colour;
    m_window->background = Opposite(m_colour);
    m_window->Clear(window::DRAW_NORMAL);
    m_window->Invalidate();
}

void GraphWidget::AddDecorator(GraphDecorator* decorator)
{
    if (decorator != nullptr) {
        // The new shared pointer becomes an owner of its own, so a decoration may be added once
        // and to one widget; a second add would delete it twice.
        m_decorators.emplace_back(decorator);
    }
}

void GraphWidget::EnableDecorators(bool enable) { m_decoratorsEnabled = enable; }

rectangle GraphWidget::GetDisplayRect()
{
    rectangle r = m_local;
    if (m_window) {
        m_window->TransformToReal(r);
    }
    return r;
}

char GraphWidget::GetValueAsChar(boost::any const& value) { return boost::any_cast<char>(value); }

bool GraphWidget::GetValueAsBool(boost::any const& value) { return boost::any_cast<bool>(value); }

int GraphWidget::GetValueAsInt(boost::any const& value) { return boost::any_cast<int>(value); }

float GraphWidget::GetValueAsFloat(boost::any const& value) { return boost::any_cast<float>(value); }
