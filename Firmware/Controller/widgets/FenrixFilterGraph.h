#ifndef CONTROLLER_FENRIXFILTERGRAPH_H
#define CONTROLLER_FENRIXFILTERGRAPH_H

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "widgets/FenrixFilterIndicator.h"
#include "widgets/GraphWidget.h"

// The feedback suppressor's row of notch filters, one indicator each, and
// under it one text line with the selected filter's frequency, Q and depth.
class FenrixFilterGraph : public GraphWidget {
public:
    struct BandInfo {
        boost::shared_ptr<FenrixFilterIndicator> indicator;
        float frequency = 0.0f;
        float bandwidth = 0.0f; // the filter's Q
        float gain = 0.0f;      // depth; 0 when the filter is not in use
        std::string frequencyText;
    };

    using GraphWidget::Init;
    void Init(rectangle const& r, int filters, sFont const* letterFont, sFont const* textFont);

    // Every setter ignores a filter outside the filters (-1 stands for none).
    void SetFilterParams(int filter, float frequency, float q, float gain, std::string const& frequencyText);
    void SetFrequency(int filter, float frequency);
    void SetFrequency(int filter, std::string const& frequencyText);
    void SetBandwidth(int filter, float q);
    bool SetGain(int filter, float gain);
    void SetFixedCount(int count);
    void SetSelectedBand(int filter);
    void SetMode(bool mode) { m_mode = mode; }
    int GetRemappedIndex(int index) const { return index; }
    int RemapIndex(int index) const { return index; }

    static std::string FreqDisplay(std::string const& text);
    static std::string FreqDisplay(float frequency);
    static std::string BandwidthDisplay(float q);
    static std::string GainDisplay(float gain);

    void SetValue(boost::any const& value, int which, int element) override;
    void Draw() override;

    std::vector<BandInfo> const& GetFilters() const { return m_filters; }
    int GetLabelRow() const { return m_labelRow; }
    int GetSelectedBand() const { return m_selected; }

private:
    BandInfo* FilterAt(int filter);

    std::vector<BandInfo> m_filters;
    sFont const* m_letterFont = nullptr;
    sFont const* m_textFont = nullptr;
    int m_fixedCount = 0;
    int m_selected = 0;
    int m_labelRow = 0;
    bool m_mode = false;
};

#endif
