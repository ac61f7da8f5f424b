#ifndef CONTROLLER_DELAYGRAPH_H
#define CONTROLLER_DELAYGRAPH_H

#include "widgets/GraphWidget.h"

// The delays of the High, Mid and Low outputs as speaker pictures moving
// along a line: a delay is a position from 0 to 100, the end of the travel.
class DelayGraph : public GraphWidget {
public:
    enum Band : int { BAND_NONE = 0, BAND_HIGH = 1, BAND_MID = 2, BAND_LOW = 3 };

    using GraphWidget::Init;
    void Init(rectangle const& r, bool showHigh, bool showMid, bool showLow);
    // Bands other than 1..3 are ignored; a delay that is not finite counts
    // as 0.
    void SetDelay(float delay, Band band);
    void SelectBand(Band band);
    void SetValue(boost::any const& value, int which, int element) override;
    void Draw() override;

    float GetDelay(Band band) const { return m_delays[band >= 1 && band <= 3 ? band : 0]; }
    Band GetSelectedBand() const { return m_selected; }
    // The picture's left column for a delay.
    int SpeakerX(float delay) const;

private:
    float m_delays[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool m_show[4] = {false, false, false, false};
    Band m_selected = BAND_NONE;
};

#endif
