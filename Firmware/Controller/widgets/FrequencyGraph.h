#ifndef CONTROLLER_FREQUENCYGRAPH_H
#define CONTROLLER_FREQUENCYGRAPH_H

#include <vector>

#include "widgets/GraphWidget.h"

// The pass bands of the crossover outputs on a logarithmic axis from 20 Hz
// to 20 kHz: each band as straight asymptotes (a rising high-pass slope, a
// flat top at the band's gain, a falling low-pass slope), the selected band
// drawn last and in bold.
class FrequencyGraph : public GraphWidget {
public:
    enum CutoffSlopeType : int {};
    enum Polarity : int {};

    struct BandInfo {
        float highFrequency = 0.0f; // the high-pass cut-off: the band's lower edge
        float lowFrequency = 0.0f;  // the low-pass cut-off: the band's upper edge
        float gain = 0.0f;
        CutoffSlopeType highCutoffSlopeType = CutoffSlopeType{};
        CutoffSlopeType lowCutoffSlopeType = CutoffSlopeType{};
        Polarity polarity = Polarity{};
    };

    using GraphWidget::Init;
    void Init(rectangle const& r, float gainMinimum, float gainMaximum, int bandCount);

    // The setters ignore a band outside the graph's bands.
    void SetHighFrequency(float frequency, int band);
    void SetLowFrequency(float frequency, int band);
    void SetHighCutoffSlopeType(CutoffSlopeType type, int band);
    void SetLowCutoffSlopeType(CutoffSlopeType type, int band);
    void SetPolarity(Polarity polarity, int band);
    void SetGain(float gain, int band);
    void SetSelectedBand(int band) { m_selected = band; }
    void SetValue(boost::any const& value, int which, int band) override;

    float LimitGain(float gain) const;
    static float LimitFrequency(float frequency);
    int GainToY(float gain) const;
    int FreqToX(float frequency) const;
    static float CutoffRate(CutoffSlopeType type);
    static float OctavesInRange(float a, float b);
    static float OctavesBelow(float frequency, float octaves);
    static float OctavesAbove(float frequency, float octaves);

    void DrawBand(BandInfo const& band, bool bold);
    void Draw() override;

    std::vector<BandInfo> const& GetBands() const { return m_bands; }
    int GetSelectedBand() const { return m_selected; }

private:
    BandInfo* BandAt(int band);
    void Line(int x1, int y1, int x2, int y2, bool bold);

    float m_gainMinimum = -30.0f;
    float m_gainMaximum = 0.0f;
    int m_selected = 0;
    std::vector<BandInfo> m_bands;
};

#endif
