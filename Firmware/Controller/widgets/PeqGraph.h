#ifndef CONTROLLER_PEQGRAPH_H
#define CONTROLLER_PEQGRAPH_H

#include <array>

#include "window/window.h"

// The combined magnitude response of an eight-band parametric EQ: a
// log-frequency axis from 20 Hz to 20 kHz in 125 columns, +-20 dB, a grid,
// the summed curve and the selected band's own response shaded against the
// 0 dB line. The screens write the band records directly, select a band and
// call Draw on every redraw; Draw recomputes everything from the records.
class PeqGraph {
public:
    static constexpr int kBands = 8;
    static constexpr int kColumns = 125;

    struct Band {
        double Q = 1.0;
        double slope = 0.0;     // shelf slope, dB per octave
        double gain = 0.0;      // dB
        double frequency = 20000.0;
        double lowerEdge = 0.0; // outputs of computeCoefficients(int)
        double upperEdge = 0.0;
        int type = 0;           // 0 peaking, 1 low shelf, 2 high shelf
    };

    // The analog section H(s) = (b2 s^2 + b1 w0 s + b0 w0^2) / (a2 s^2 + a1 w0 s + a0 w0^2).
    struct Coefficients {
        double w0 = 0.0, b2 = 0.0, b1 = 0.0, b0 = 0.0, a2 = 0.0, a1 = 0.0, a0 = 0.0;
    };

    void Init(window* w, unsigned char top, unsigned char bottom, unsigned char left);
    void Peq_SetCurBand(unsigned int band);

    static double computeOmega(double frequency);
    static double gainDBtoLinear(double gain);
    static double kToQ(double k);
    static double qToOctaveBandwidth(double q);
    static double qToHz(double q, double frequency, bool lower);
    static double maxSlope(double gain);
    static double slopeToQ(double slope, double gain);
    static Coefficients computeCoefficients(double gain, double frequency, double q, int type);

    void computeCoefficients(int band);
    double computeGain(double frequency);
    double computeGainDB(double frequency);
    void drawLine(int x0, int mid, int entry);
    void drawHump(int x0, int mid, int entry);
    void Draw();

    std::array<Band, kBands> bands{};
    std::array<Coefficients, kBands> coefficients{};
    // Per column the eight bands' log10 magnitudes and the limited sum.
    std::array<std::array<float, kBands + 1>, kColumns> columns{};
    std::array<float, kBands> lastBandValues{};
    unsigned selectedBand = 0;
    unsigned char top = 0;
    unsigned char bottom = 0;
    unsigned char left = 0;
    window* target = nullptr;

private:
    static bool HasResponse(int type) { return type >= 0 && type <= 2; }
};

#endif
