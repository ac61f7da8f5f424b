/*
 * Turns each band's cut-offs, slopes and gain into straight lines on a logarithmic frequency axis.
 * Values arrive through the setters, either directly or by number through SetValue, and are stored
 * per band; Init must first set the gain range and create the bands. Draw clears the window and
 * calls DrawBand for each band, which works in Hz and dB and converts to pixels through FreqToX
 * and GainToY.
 */
#include "widgets/FrequencyGraph.h"

#include <cmath>

#include "fonts/Fonts.h"
#include "widgets/TruncatedToInt.h"

namespace {

// Pixel coordinates far outside the LCD still clip; limiting to this keeps
// the bold line's y + 1 in int range.
constexpr int kFrequencyPixelLimit = 1 << 20;

int FrequencyPixel(double value)
{
    int p = TruncatedToInt(value);
    return p > kFrequencyPixelLimit ? kFrequencyPixelLimit : (p < -kFrequencyPixelLimit ? -kFrequencyPixelLimit : p);
}

} // namespace

void FrequencyGraph::Init(rectangle const& r, float gainMinimum, float gainMaximum, int bandCount)
{
    rectangle inner = r;
    auto* border = new BorderDecorator;
    border->Init(inner, 2, 0, BorderDecorator::CORNER_ROUNDED);
    border->ReduceRectangle(inner);
    GraphWidget::Init(inner, 1, "", window::JUSTIFY_LEFT, &Font3x5Font);
    AddDecorator(border);
    m_gainMinimum = gainMinimum;
    m_gainMaximum = gainMaximum;
    for (int i = 0; i < bandCount; ++i) {
        m_bands.push_back(BandInfo{});
    }
}

FrequencyGraph::BandInfo* FrequencyGraph::BandAt(int band)
{
    if (band < 0 || static_cast<std::size_t>(band) >= m_bands.size()) {
        return nullptr;
    }
    return &m_bands[static_cast<std::size_t>(band)];
}

void FrequencyGraph::SetHighFrequency(float frequency, int band)
{
    if (BandInfo* b = BandAt(band)) {
        // A cut-off that is not finite becomes 20 Hz, but 0 is kept, and DrawBand skips a band
        // with a cut-off of 0.
        b->highFrequency = std::isfinite(frequency) ? frequency : 20.0f;
    }
}

void FrequencyGraph::SetLowFrequency(float frequency, int band)
{
    if (BandInfo* b = BandAt(band)) {
        b->lowFrequency = std::isfinite(frequency) ? frequency : 20.0f;
    }
}

void FrequencyGraph::SetHighCutoffSlopeType(CutoffSlopeType type, int band)
{
    if (BandInfo* b = BandAt(band)) {
        b->highCutoffSlopeType = type;
    }
}

void FrequencyGraph::SetLowCutoffSlopeType(CutoffSlopeType type, int band)
{
    if (BandInfo* b = BandAt(band)) {
        b->lowCutoffSlopeType = type;
    }
}

void FrequencyGraph::SetPolarity(Polarity polarity, int band)
{
    if (BandInfo* b = BandAt(band)) {
        b->polarity = polarity;
    }
}

void FrequencyGraph::SetGain(float gain, int band)
{
    if (BandInfo* b = BandAt(band)) {
        // The limits come from Init, so a gain is clamped to the range in force when it is set.
        b->gain = LimitGain(gain);
    }
}

void FrequencyGraph::SetValue(boost::any const& value, int which, int band)
{
    switch (which) {
    case 1: SetHighFrequency(GetValueAsFloat(value), band); break;
    case 2: SetHighCutoffSlopeType(static_cast<CutoffSlopeType>(GetValueAsInt(value)), band); break;
    case 3: SetGain(GetValueAsFloat(value), band); break;
    case 4: SetLowFrequency(GetValueAsFloat(value), band); break;
    case 5: SetLowCutoffSlopeType(static_cast<CutoffSlopeType>(GetValueAsInt(value)), band); break;
    case 6: SetPolarity(static_cast<Polarity>(GetValueAsInt(value)), band); break;
    case 7: SetSelectedBand(GetValueAsInt(value)); break;
    default: break;
    }
}

float FrequencyGraph::LimitGain(float gain) const
{
    if (gain > m_gainMaximum) {
        return m_gainMaximum;
    }
    // NaN fails both comparisons and is caught by the finite test, giving the minimum; positive
    // infinity has already returned the maximum.
    if (gain < m_gainMinimum || !std::isfinite(gain)) {
        return m_gainMinimum;
    }
    return gain;
}

float FrequencyGraph::LimitFrequency(float frequency)
{
    if (frequency > 20000.0f) {
        return 20000.0f;
    }
    // NaN compares false with everything, so it needs its own test to end up at 20 Hz.
    if (frequency < 20.0f || std::isnan(frequency)) {
        return 20.0f;
    }
    return frequency;
}

// The maximum gain lies at row 0 and the minimum at the bottom row. With a range of -30 to 0 and a
// bottom of 60, a gain of -10 gives 60 / 30 * 10 = row 20. The two limits must differ, as their
// difference is the divisor.
int FrequencyGraph::GainToY(float gain) const
{
    float bottom = static_cast<float>(m_local.bottom);
    return FrequencyPixel(bottom / (m_gainMaximum - m_gainMinimum) * (m_gainMaximum - gain));
}

// The axis spans about 9.97 octaves, with 20 Hz at column 0 and 20 kHz at the right edge. With a
// right edge of 120, 200 Hz lies 3.32 octaves up, near column 40. Frequencies off the axis are not
// limited here and give columns outside the window.
int FrequencyGraph::FreqToX(float frequency) const
{
    float octaves = (std::log10(20000.0f) - std::log10(20.0f)) / std::log10(2.0f);
    float right = static_cast<float>(m_local.right);
    return FrequencyPixel(right / octaves * ((std::log10(frequency) - std::log10(20.0f)) / std::log10(2.0f)));
}

// Slope in dB per octave: types 1 to 8 give six times their number, and 9 to 12 give 12, 24, 36
// and 48. Any other value gives 6, so the result is never 0, which matters because DrawBand
// divides by it.
float FrequencyGraph::CutoffRate(CutoffSlopeType type)
{
    switch (static_cast<int>(type)) {
    case 1: return 6.0f;
    case 2: return 12.0f;
    case 3: return 18.0f;
    case 4: return 24.0f;
    case 5: return 30.0f;
    case 6: return 36.0f;
    case 7: return 42.0f;
    case 8: return 48.0f;
    case 9: return 12.0f;
    case 10: return 24.0f;
    case 11: return 36.0f;
    case 12: return 48.0f;
    default: return 6.0f;
    }
}

// Negative when b lies below a; DrawBand's peak calculation has to cope with that.
float FrequencyGraph::OctavesInRange(float a, float b) { return std::log10(b / a) / std::log10(2.0f); }

float FrequencyGraph::OctavesBelow(float frequency, float octaves)
{
    return std::pow(10.0f, std::log10(frequency) - octaves * std::log10(2.0f));
}

float FrequencyGraph::OctavesAbove(float frequency, float octaves)
{
    return std::pow(10.0f, std::log10(frequency) + octaves * std::log10(2.0f));
}

void FrequencyGraph::Line(int x1, int y1, int x2, int y2, bool bold)
{
    m_window->LineDraw(x1, y1, x2, y2, 1, window::DRAW_NORMAL);
    if (bold) {
        m_window->LineDraw(x1, y1 + 1, x2, y2 + 1, 1, window::DRAW_NORMAL);
    }
}

void FrequencyGraph::DrawBand(BandInfo const& band, bool bold)
{
    // A new band has both cut-offs at 0 and stays undrawn until both are set; 0 also has no
    // logarithm.
    if (!m_window || band.lowFrequency == 0.0f || band.highFrequency == 0.0f) {
        return;
    }
    float rH = CutoffRate(band.highCutoffSlopeType);
    float rL = CutoffRate(band.lowCutoffSlopeType);
    // The level is 3 dB down at a cut-off, so the straight slope meets the flat top 3 / rate
    // octaves inside the band. A high-pass at 100 Hz with 24 dB per octave has its corner 0.125
    // octave up, near 109 Hz.
    float kH = LimitFrequency(OctavesAbove(LimitFrequency(band.highFrequency), 3.0f / rH));
    float kL = LimitFrequency(OctavesBelow(LimitFrequency(band.lowFrequency), 3.0f / rL));
    int xH = FreqToX(kH);
    int xL = FreqToX(kL);
    float d = band.gain - m_gainMinimum;
    // The foot of each slope, where it has fallen from the band's gain to the minimum. With 30 dB
    // to fall at 24 dB per octave, the foot is 1.25 octaves below the 109 Hz corner, near 46 Hz.
    // It is not limited to the axis, so a foot beyond the edge keeps the slope's angle.
    int xHf = FreqToX(OctavesBelow(kH, d / rH));
    int xLf = FreqToX(OctavesAbove(kL, d / rL));
    int bottom = m_local.bottom;
    int y = 0;
    if (xH <= xL) {
        y = GainToY(band.gain);
        Line(xH, y, xL, y, bold);
    } else {
        // Too narrow for a flat top: the slopes meet at a peak between the
        // cut-offs, weighted by their rates.
        float fP = (band.highFrequency * rH + band.lowFrequency * rL) / (rH + rL);
        float drop = 3.0f - OctavesInRange(band.highFrequency, fP) * rH;
        // When the high-pass cut-off lies above the low-pass one, fP falls below it and the
        // formula exceeds 3; the clamp then puts the peak 3 dB under the gain.
        drop = drop < 0.0f ? 0.0f : (drop > 3.0f ? 3.0f : drop);
        y = GainToY(band.gain - drop);
        xH = FreqToX(fP);
        xL = xH;
    }
    // A high-pass cut-off below the axis has no visible slope, so the top runs level to the left
    // edge; a low-pass cut-off above 20 kHz does the same on the right.
    if (band.highFrequency >= 20.0f) {
        Line(xHf, bottom, xH, y, bold);
    } else {
        Line(m_local.left, y, xH, y, bold);
    }
    if (band.lowFrequency <= 20000.0f) {
        Line(xL, y, xLf, bottom, bold);
    } else {
        Line(xL, y, m_local.right, y, bold);
    }
}

void FrequencyGraph::Draw()
{
    if (!m_window) {
        return;
    }
    {
        SavedColours saved(*m_window);
        // Fill paints with the foreground colour, so the opposite colour is set just for clearing
        // and the drawing colour follows.
        m_window->foreground = Opposite(m_colour);
        m_window->Fill(window::DRAW_NORMAL);
        m_window->foreground = m_colour;
        m_window->background = Opposite(m_colour);
        for (std::size_t i = 0; i < m_bands.size(); ++i) {
            if (static_cast<int>(i) != m_selected) {
                DrawBand(m_bands[i], false);
            }
        }
        // A selection outside the bands draws no bold band.
        if (BandInfo* selected = BandAt(m_selected)) {
            DrawBand(*selected, true);
        }
        GraphWidget::Draw();
    }
    m_window->Invalidate();
}
