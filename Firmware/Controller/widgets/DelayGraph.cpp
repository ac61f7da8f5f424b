/*
 * Stores one delay and one visibility flag per band and redraws the whole graph from them in Draw.
 * The band number indexes all the tables directly, with slot 0 standing for no band. The setters
 * change only the stored state, so a new delay or selection shows at the next Draw.
 */
#include "widgets/DelayGraph.h"

#include <cmath>

#include "fonts/BitMapsFont.h"
#include "fonts/Fonts.h"
#include "widgets/TruncatedToInt.h"

namespace {

struct DelayRow {
    char const* label;
    int y;
};

// Indexed by band; the first row only fills slot 0 and is not drawn.
const DelayRow kDelayRows[4] = {{"", 0}, {"HIGH", 2}, {"MID", 12}, {"LOW", 22}};

// Keeps 28 + the travel within int range; the window clips the picture.
constexpr int kDelayPixelLimit = 1 << 20;

} // namespace

void DelayGraph::Init(rectangle const& r, bool showHigh, bool showMid, bool showLow)
{
    GraphWidget::Init(r, 0, "", window::JUSTIFY_LEFT, &Font3x5Font);
    m_show[1] = showHigh;
    m_show[2] = showMid;
    m_show[3] = showLow;
}

void DelayGraph::SetDelay(float delay, Band band)
{
    if (band < 1 || band > 3) {
        return;
    }
    m_delays[band] = std::isfinite(delay) ? delay : 0.0f;
}

void DelayGraph::SelectBand(Band band)
{
    // BAND_NONE is accepted and leaves every speaker outlined; a number outside the range keeps
    // the old selection.
    if (band >= 0 && band <= 3) {
        m_selected = band;
    }
}

// The general graph input does nothing here; delays come in through SetDelay.
void DelayGraph::SetValue(boost::any const&, int, int) {}

int DelayGraph::SpeakerX(float delay) const
{
    // With m_local.right at 127 the travel is 91, so a delay of 0 gives column 28 and 100 gives 28
    // + 91 = 119.
    int travel = TruncatedToInt(static_cast<float>(m_local.right - 36) * (delay * 0.01f));
    travel = travel > kDelayPixelLimit ? kDelayPixelLimit : (travel < -kDelayPixelLimit ? -kDelayPixelLimit : travel);
    return 28 + travel;
}

void DelayGraph::Draw()
{
    if (!m_window) {
        return;
    }
    Clear();
    {
        SavedColours saved(*m_window);
        m_window->foreground = m_colour;
        m_window->background = Opposite(m_colour);
        m_window->SetFont(Font3x5Font);
        for (int band = 1; band <= 3; ++band) {
            if (!m_show[band]) {
                continue;
            }
            DelayRow const& row = kDelayRows[band];
            m_window->PutString(2, static_cast<unsigned>(row.y), row.label, window::JUSTIFY_LEFT, 0,
                                window::DRAW_NORMAL);
            unsigned picture = band == m_selected ? BMP_SPEAKER_FILLED : BMP_SPEAKER_OUTLINED;
            m_window->DrawMonoBmp(SpeakerX(m_delays[band]), row.y, BitMapsFont, picture, window::DRAW_NORMAL);
        }
        // Drawn after the speakers, so it stays visible where one of them crosses it.
        m_window->VertLineDraw(32, 0, m_local.bottom - 1, window::DRAW_NORMAL);
    }
    m_window->Invalidate();
}
