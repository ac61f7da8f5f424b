#ifndef CONTROLLER_FENRIXFILTERINDICATOR_H
#define CONTROLLER_FENRIXFILTERINDICATOR_H

#include "widgets/GraphWidget.h"

// One notch filter of the feedback suppressor's row: a letter ("F" fixed,
// "L" live), inverted while the filter is in use, framed while selected.
class FenrixFilterIndicator : public GraphWidget {
public:
    using GraphWidget::Init;
    void Init(rectangle const& r, sFont const* font);
    void SetLetter(char letter) { m_letter = letter; }
    void SetActive(bool active) { m_active = active; }
    void Select(bool selected);
    bool IsSelected() const { return m_selected; }
    bool IsActive() const { return m_active; }
    char GetLetter() const { return m_letter; }
    void SetValue(boost::any const& value, int which, int element) override;
    void Draw() override;

private:
    char m_letter = 'X';
    bool m_active = false;
    bool m_selected = false;
    sFont const* m_letterFont = nullptr;
};

#endif
