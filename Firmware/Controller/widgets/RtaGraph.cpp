/*
 * Keeps a level, a peak and a timer for each band and paints them as bars on a scale from -40 to 0
 * dB. Rta_SetRtaValue only stores a level; Draw then moves the peaks, clears the area, draws the
 * scale lines and plots the bars over them.
 */
#include "widgets/RtaGraph.h"

#include <algorithm>
#include <cmath>

#include "fonts/BitMapsFont.h"
#include "widgets/TruncatedToInt.h"

namespace {

constexpr float kRtaFloor = -120.0f;

} // namespace

void RtaGraph::Init(window* w, unsigned char top, unsigned char bottom, unsigned char left)
{
    m_window = w;
    m_top = top;
    m_bottom = bottom;
    m_left = left;
    for (Band& b : m_bands) {
        b = Band{};
    }
    m_type = RTA_BARS_FALLING_PEAK;
    m_hold = 0.5f;
}

void RtaGraph::Rta_SetRtaValue(int band, float level)
{
    if (band < 0 || band >= kBands) {
        return;
    }
    // An infinite level would become a peak that steps of 0.5 never bring down, so it is replaced
    // before it is stored.
    m_bands[static_cast<unsigned>(band)].level = std::isfinite(level) ? level : kRtaFloor;
}

void RtaGraph::Rta_SetGraphType(eRtaGraphType type)
{
    if (static_cast<int>(type) <= 5) {
        m_type = type;
    }
}

// With a NaN or positive infinite hold the test in Draw would never succeed and the peaks would
// stay up; 0 lets them drop on the first Draw without a new peak.
void RtaGraph::Rta_SetGraphHold(float hold) { m_hold = std::isfinite(hold) ? hold : 0.0f; }

// Maps -40..0 dB linearly to 0..height pixels: with a height of 40, -10 dB gives 30. The two
// formulas differ only in the order of the arithmetic, so rounding before the truncation can set
// them one pixel apart.
int RtaGraph::HeightOf(float level, bool peakRule) const
{
    int height = m_bottom - m_top;
    if (!(level > -40.0f) || !std::isfinite(level)) {
        return 0; // at or below -40 dB, or not finite (the floor)
    }
    if (level > 0.0f) {
        return height;
    }
    float h = static_cast<float>(height);
    return peakRule ? TruncatedToInt((level + 40.0f) / 40.0f * h) : TruncatedToInt((level + 40.0f) * h / 40.0f);
}

void RtaGraph::Rta_ScaleAndPlotMeter(int band, float level, float peak)
{
    if (m_window == nullptr || band < 0 || band >= kBands) {
        return;
    }
    window& w = *m_window;
    // Bands are 4 pixels apart. The wide styles span x - 1 to x + 3, which is the next band's x -
    // 1, so neighbours share that column.
    int x = m_left + 4 * band;
    int bottom = m_bottom;
    int lh = HeightOf(level, false);
    int ph = HeightOf(peak, true);
    switch (static_cast<int>(m_type)) {
    case 4:
    case 5:
        w.Fill(rectangle(x - 1, bottom - ph, x + 3, bottom));
        // Hollows the bar up to the level, which leaves it solid between level and peak.
        w.Clear(rectangle(x, bottom - lh, x + 2, bottom));
        break;
    case 2:
    case 3:
        for (int i = 0; i <= 4; ++i) {
            for (int j = lh; j < ph; ++j) {
                // Every other pixel between level and peak is set; nothing is drawn when the peak
                // is not above the level.
                if ((i + j) % 2 == 1) {
                    w.Fill(rectangle(x - 1 + i, bottom - j, x - 1 + i, bottom - j));
                }
            }
        }
        w.Fill(rectangle(x - 1, bottom - lh, x + 3, bottom));
        // Starts one row below the top of the fill, so the outline keeps its top edge: for lh 12
        // the fill starts at bottom - 12 and the clearing at bottom - 11.
        w.Clear(rectangle(x, bottom - std::max(lh - 1, 0), x + 2, bottom));
        break;
    case 0:
    case 1:
        w.Fill(rectangle(x, bottom - lh, x + 2, bottom));
        w.Fill(rectangle(x, bottom - ph, x + 2, bottom - ph));
        break;
    default:
        break;
    }
}

void RtaGraph::Rta_OnPaintMeters()
{
    for (int b = 0; b < kBands; ++b) {
        Band const& band = m_bands[static_cast<unsigned>(b)];
        Rta_ScaleAndPlotMeter(b, band.level, band.peak);
    }
}

void RtaGraph::Draw()
{
    int type = static_cast<int>(m_type);
    for (Band& b : m_bands) {
        b.timer += 0.05f;
        if (type < 0 || type > 5) {
            continue;
        }
        if (b.level >= b.peak) {
            b.peak = b.level;
            b.timer = 0.0f;
        }
        // The timer gains 0.05 per Draw, so a hold of 0.5 lasts about ten Draws. Then odd types
        // drop the peak to the level at once, while even types lower it by 0.5 dB per Draw until
        // the level catches it again.
        if (m_hold < b.timer) {
            if (type % 2 == 1) {
                b.peak = b.level;
            } else {
                b.peak -= 0.5f;
            }
        }
    }
    if (m_window == nullptr) {
        return;
    }
    window& w = *m_window;
    int left = m_left;
    int bottom = m_bottom;
    int height = m_bottom - m_top;
    w.Clear(rectangle(left, m_top, left + 124, bottom));
    w.DrawMonoBmp(left - 1, bottom - height * 40 / 40, BitMapsFont, BMP_DOTTED_LINE_2, window::DRAW_NORMAL);
    const int scale[] = {30, 20, 10};
    for (int k : scale) {
        // k counts dB above -40, so 30 marks -10 dB, the same height HeightOf gives that level.
        w.DrawMonoBmp(left - 1, bottom - height * k / 40, BitMapsFont, BMP_DOTTED_LINE_4, window::DRAW_NORMAL);
    }
    Rta_OnPaintMeters();
    w.Invalidate();
}
