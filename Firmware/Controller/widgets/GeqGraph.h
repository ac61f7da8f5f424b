#ifndef CONTROLLER_GEQGRAPH_H
#define CONTROLLER_GEQGRAPH_H

#include <array>

#include "window/window.h"

// The 31 gains of the graphic EQ as bars about a centre line, with a grid and
// a marker left of the current band, drawn into a window the screen gives it.
class GeqGraph {
public:
    static constexpr unsigned kBands = 31;

    void Init(window* w, unsigned char top, unsigned char bottom, unsigned char left);
    // Bands outside 0..30 are ignored. A gain that is not finite draws as
    // the lowest gain.
    void Geq_SetGeqValue(unsigned int band, float gain);
    // n marks band n - 1 (1 the first, 31 the last); 0 marks none.
    void Geq_SetCurBand(unsigned int band) { m_current = band; }
    void Geq_ScaleAndPlotBand(unsigned int band, float gain);
    void Geq_OnPaintBands();
    void Draw();

    float GetGain(unsigned band) const { return m_gains[band]; }
    unsigned GetCurBand() const { return m_current; }

private:
    std::array<float, kBands> m_gains{};
    unsigned m_current = 0;
    unsigned char m_top = 0;
    unsigned char m_bottom = 0;
    unsigned char m_left = 0;
    window* m_window = nullptr;
};

#endif
