#ifndef CONTROLLER_SPEAKERSTACKWIDGET_H
#define CONTROLLER_SPEAKERSTACKWIDGET_H

#include "widgets/GraphWidget.h"

// A small picture of the loudspeaker boxes of a setup: two boxes on top,
// up to two sub boxes below them, the driver in question filled in, and the
// band labels H, M and L at the left. The setup wizard's pages show it.
class SpeakerStackWidget : public GraphWidget {
public:
    // The pictures 0 to 43; any other value draws an empty area.
    enum eSpeakerStackConfig : int { SPEAKER_STACK_CONFIGS = 44 };

    using GraphWidget::Init;
    void Init(rectangle const& r, unsigned long colour);
    void SetValue(eSpeakerStackConfig config) { m_config = config; }
    void SetValue(boost::any const&, int, int) override {}
    void Draw() override;

    eSpeakerStackConfig GetConfig() const { return m_config; }

private:
    eSpeakerStackConfig m_config = static_cast<eSpeakerStackConfig>(0);
};

#endif
