/*
 * Lays out a row of one-letter filter boxes with a text line below them for the selected filter.
 * Init builds the records and their indicators; until it has run there are no filters, so the
 * per-filter setters find nothing to change. The setters store values in a record and pass state
 * on to its indicator without painting. Draw then paints the boxes and the text line from that
 * stored state, so a change shows at the next Draw.
 */
#include "widgets/FenrixFilterGraph.h"

#include <cmath>
#include <cstdio>

#include "fonts/Fonts.h"

namespace {

// A Q or depth that is not finite counts as none (0).
float FilterFiniteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

std::string Printed(float value, int decimals, char const* unit)
{
    // The largest float has 39 digits before the point, so with a sign, one decimal and the units
    // used here the text still fits; snprintf would cut anything longer.
    char text[48];
    std::snprintf(text, sizeof text, "%0.*f%s", decimals, static_cast<double>(value), unit);
    return text;
}

} // namespace

void FenrixFilterGraph::Init(rectangle const& r, int filters, sFont const* letterFont, sFont const* textFont)
{
    GraphWidget::Init(r, 0, "", window::JUSTIFY_LEFT, &Font3x5Font);
    m_letterFont = letterFont;
    m_textFont = textFont;
    // The letter font has to be set before "F" is measured, because the box size, the spacing and
    // the label row all follow from that measurement.
    if (letterFont != nullptr) {
        m_window->SetFont(*letterFont);
    }
    unsigned w = 0;
    unsigned h = 0;
    m_window->MeasureString(w, h, "F");
    int n = filters < 0 ? 0 : filters;
    int width = static_cast<int>(w);
    int height = static_cast<int>(h);
    int pitch = width + 1;
    // The right edge is inclusive, hence the + 1. The sum is done in 64 bits so that a large
    // filter count cannot overflow it.
    long long spare = static_cast<long long>(r.right) + 1 - r.left - static_cast<long long>(pitch) * n;
    // A row wider than the rectangle starts at its left edge with no gap.
    int gap = 0;
    int x = r.left;
    if (spare > 0) {
        gap = static_cast<int>(spare / (n + 1));
        // There are n + 1 gaps, and half of what the division leaves over goes to the left. With
        // columns 0 to 127, 12 filters and a 5-pixel letter, the pitch is 6, spare is 56, the gap
        // is 4, 4 pixels remain and x becomes 6.
        x = r.left + gap + static_cast<int>((spare - static_cast<long long>(gap) * (n + 1)) / 2);
    }
    // Each box reaches 3 pixels past its letter on both sides, so neighbours overlap when the gap
    // is under 6. In the example above the boxes are 12 wide but only 10 apart.
    rectangle next(x - 3, r.top + 3, x + width + 3, r.top + height + 8);
    for (int i = 0; i < n; ++i) {
        BandInfo record;
        record.indicator = boost::shared_ptr<FenrixFilterIndicator>(new FenrixFilterIndicator);
        record.indicator->Init(next, letterFont);
        next.left += gap + pitch;
        next.right += gap + pitch;
        m_filters.push_back(record);
    }
    // The boxes end at row height + 8, counted from the top of the rectangle, so this is the first
    // row below them.
    m_labelRow = height + 9;
}

FenrixFilterGraph::BandInfo* FenrixFilterGraph::FilterAt(int filter)
{
    if (filter < 0 || static_cast<std::size_t>(filter) >= m_filters.size()) {
        return nullptr;
    }
    return &m_filters[static_cast<std::size_t>(filter)];
}

void FenrixFilterGraph::SetFilterParams(int filter, float frequency, float q, float gain,
                                        std::string const& frequencyText)
{
    BandInfo* f = FilterAt(filter);
    if (f == nullptr) {
        return;
    }
    // The number is kept as given, while Q and depth are made finite so that 0 can stand for none.
    // A NaN depth therefore also leaves the indicator inactive.
    f->frequency = frequency;
    f->bandwidth = FilterFiniteOrZero(q);
    f->gain = FilterFiniteOrZero(gain);
    f->frequencyText = frequencyText;
    f->indicator->SetActive(f->gain != 0.0f);
}

void FenrixFilterGraph::SetFrequency(int filter, float frequency)
{
    if (BandInfo* f = FilterAt(filter)) {
        f->frequency = frequency;
    }
}

void FenrixFilterGraph::SetFrequency(int filter, std::string const& frequencyText)
{
    if (BandInfo* f = FilterAt(filter)) {
        // Draw prints this text and not the numeric frequency, so the other overload does not
        // change what is shown.
        f->frequencyText = frequencyText;
    }
}

void FenrixFilterGraph::SetBandwidth(int filter, float q)
{
    if (BandInfo* f = FilterAt(filter)) {
        f->bandwidth = FilterFiniteOrZero(q);
    }
}

bool FenrixFilterGraph::SetGain(int filter, float gain)
{
    BandInfo* f = FilterAt(filter);
    if (f == nullptr) {
        return false;
    }
    f->gain = FilterFiniteOrZero(gain);
    f->indicator->SetActive(f->gain != 0.0f);
    return true;
}

void FenrixFilterGraph::SetFixedCount(int count)
{
    m_fixedCount = count;
    for (std::size_t i = 0; i < m_filters.size(); ++i) {
        // With a count of 3, filters 0 to 2 show F and the rest L. The index is widened to a
        // signed type so that a negative count compares correctly and makes every letter L.
        m_filters[i].indicator->SetLetter(static_cast<long long>(i) < count ? 'F' : 'L');
    }
}

void FenrixFilterGraph::SetSelectedBand(int filter)
{
    // The value is kept even when no filter has that index: no indicator matches, so all lose
    // their frame.
    m_selected = filter;
    for (std::size_t i = 0; i < m_filters.size(); ++i) {
        m_filters[i].indicator->Select(static_cast<long long>(i) == filter);
    }
}

// A lone dash is shown as blank; other text passes through unchanged.
std::string FenrixFilterGraph::FreqDisplay(std::string const& text) { return text == "-" ? std::string() : text; }

std::string FenrixFilterGraph::FreqDisplay(float frequency)
{
    float f = FilterFiniteOrZero(frequency);
    // 800 prints as "800Hz" and 1600 as "1.6kHz".
    return f < 1000.0f ? Printed(f, 0, "Hz") : Printed(f / 1000.0f, 1, "kHz");
}

std::string FenrixFilterGraph::BandwidthDisplay(float q)
{
    float v = FilterFiniteOrZero(q);
    return v == 0.0f ? std::string() : "Q:" + Printed(v, 0, "");
}

std::string FenrixFilterGraph::GainDisplay(float gain)
{
    float v = FilterFiniteOrZero(gain);
    return v == 0.0f ? std::string() : Printed(v, 0, "dB");
}

void FenrixFilterGraph::SetValue(boost::any const&, int, int) {}

void FenrixFilterGraph::Draw()
{
    if (!m_window) {
        return;
    }
    Clear();
    // The selected box goes in a second pass, since an overlapping neighbour drawn later would
    // paint over its frame.
    for (BandInfo const& f : m_filters) {
        if (!f.indicator->IsSelected()) {
            f.indicator->Draw();
        }
    }
    for (BandInfo const& f : m_filters) {
        if (f.indicator->IsSelected()) {
            f.indicator->Draw();
        }
    }
    {
        SavedColours saved(*m_window);
        m_window->foreground = m_colour;
        m_window->background = Opposite(m_colour);
        // The strip is filled with the drawing colour and the text then uses the opposite one, so
        // the line appears inverted.
        m_window->Fill(rectangle(0, m_labelRow, m_local.right, m_local.bottom));
        m_window->foreground = Opposite(m_colour);
        m_window->background = m_colour;
        if (m_textFont != nullptr) {
            m_window->SetFont(*m_textFont);
        }
        // A selection outside the filters shows an empty text line.
        if (BandInfo* f = FilterAt(m_selected)) {
            unsigned y = static_cast<unsigned>(m_labelRow + 1);
            m_window->PutString(2, y, FreqDisplay(f->frequencyText).c_str(), window::JUSTIFY_LEFT, 0,
                                window::DRAW_NORMAL);
            m_window->PutString(55, y, BandwidthDisplay(f->bandwidth).c_str(), window::JUSTIFY_LEFT, 0,
                                window::DRAW_NORMAL);
            m_window->PutString(123, y, GainDisplay(f->gain).c_str(), window::JUSTIFY_RIGHT, 0,
                                window::DRAW_NORMAL);
        }
    }
    m_window->Invalidate();
}
