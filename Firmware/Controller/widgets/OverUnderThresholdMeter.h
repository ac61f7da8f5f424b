#ifndef CONTROLLER_OVERUNDERTHRESHOLDMETER_H
#define CONTROLLER_OVERUNDERTHRESHOLDMETER_H

#include "widgets/GraphWidget.h"

// Three marks, "-", "o" and "+", one of them highlighted: where a dynamics
// processor's signal stands against its threshold.
class OverUnderThresholdMeter : public GraphWidget {
public:
    // 1 highlights "-", 2 "o", 3 "+"; any other value none.
    enum State : int { STATE_NONE = 0, STATE_UNDER = 1, STATE_AT = 2, STATE_OVER = 3 };

    using GraphWidget::Init;
    void Init(rectangle const& r);
    void SetValue(State state) { m_state = state; }
    void SetValue(boost::any const& value, int which, int element) override;
    void DrawItem(char c, bool highlighted, unsigned int& x, unsigned int y);
    void Draw() override;

    State GetState() const { return m_state; }

private:
    State m_state = STATE_NONE;
};

#endif
