#ifndef CONTROLLER_RTAGRAPH_H
#define CONTROLLER_RTAGRAPH_H

#include <array>

#include "window/window.h"

// The real-time analyser: 31 bars with peak hold in six display types, drawn
// into a window the screen gives it. The peak timers advance only in Draw,
// so hold and fall follow the redraw rate.
class RtaGraph {
public:
    static constexpr int kBands = 31;

    enum eRtaGraphType : int {
        RTA_BARS_FALLING_PEAK = 0,
        RTA_BARS_HELD_PEAK = 1,
        RTA_CHECKERED_FALLING_PEAK = 2,
        RTA_CHECKERED_HELD_PEAK = 3,
        RTA_SOLID_FALLING_PEAK = 4,
        RTA_SOLID_HELD_PEAK = 5,
    };

    struct Band {
        float level = -120.0f;
        float peak = -120.0f;
        float timer = 0.0f;
    };

    void Init(window* w, unsigned char top, unsigned char bottom, unsigned char left);
    // Bands outside 0..30 are ignored; a level that is not finite counts as
    // the floor.
    void Rta_SetRtaValue(int band, float level);
    void Rta_SetGraphType(eRtaGraphType type);
    void Rta_SetGraphHold(float hold);
    void Rta_ScaleAndPlotMeter(int band, float level, float peak);
    void Rta_OnPaintMeters();
    void Draw();

    Band const& GetBand(int band) const { return m_bands[static_cast<unsigned>(band)]; }
    eRtaGraphType GetGraphType() const { return m_type; }
    float GetHold() const { return m_hold; }

private:
    int HeightOf(float level, bool peakRule) const;

    std::array<Band, kBands> m_bands{};
    eRtaGraphType m_type = RTA_BARS_FALLING_PEAK;
    float m_hold = 0.5f;
    unsigned char m_top = 0;
    unsigned char m_bottom = 0;
    unsigned char m_left = 0;
    window* m_window = nullptr;
};

#endif
