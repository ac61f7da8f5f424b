/*
 * Shows and edits one crossover band as a list of rows, with a response graph of the bands below.
 * The entry's position in the band's list decides which record type it is cast to and how an
 * encoder turn changes it. The graph is filled afresh from the shared section records at each
 * draw, so it covers the other bands as well as the one being edited.
 */
#include "menus/blocks/CrossoverEditor.h"

#include "menus/blocks/BlockTitleTab.h"
#include "menus/blocks/CrossoverMenuParams.h"

namespace {

// A band list's entries by position (the lists' fixed order).
enum CrossoverEntry : unsigned int {
    // These values index the untyped params array, so a change of order here or in a list would
    // make the casts below read a record as the wrong type.
    kXoverHighPassFreqEntry = 0,
    kXoverHighPassTypeEntry,
    kXoverGainEntry,
    kXoverLowPassFreqEntry,
    kXoverLowPassTypeEntry,
    kXoverPolarityEntry,
};

// The cast is unchecked: the caller must pass an entry known to hold a float record, and must have
// tested it with Known first.
CCrossoverMenuParam<float>* CrossoverFloatAt(void** params, unsigned int entry)
{
    return static_cast<CCrossoverMenuParam<float>*>(params[entry]);
}
CCrossoverMenuParam<eCrossoverFilterType>* CrossoverTypeAt(void** params, unsigned int entry)
{
    return static_cast<CCrossoverMenuParam<eCrossoverFilterType>*>(params[entry]);
}
CCrossoverMenuParam<eCrossoverPolarity>* CrossoverPolarityAt(void** params, unsigned int entry)
{
    return static_cast<CCrossoverMenuParam<eCrossoverPolarity>*>(params[entry]);
}

// The response panel below the rows and its gain range.
const rectangle kCrossoverGraphArea(2, 34, 124, 63);
constexpr float kCrossoverGraphGainMin = -60.0f;
constexpr float kCrossoverGraphGainMax = 20.0f;
constexpr int kCrossoverGraphBands = 3;

// The graph numbers slopes and polarities from 1; the model's lists from 0.
FrequencyGraph::CutoffSlopeType CrossoverSlopeCode(eCrossoverFilterType index)
{
    // List index 0 becomes graph code 1, index 1 becomes 2, and so on.
    return static_cast<FrequencyGraph::CutoffSlopeType>(static_cast<int>(index) + 1);
}

void SetCrossoverGraphBand(FrequencyGraph& graph, int band, CrossoverSection const& section)
{
    // The graph's High setters take the high-pass filter, which forms the band's lower edge; the
    // Low setters take the low-pass filter, its upper edge.
    graph.SetHighFrequency(section.highPassFreq->GetValue(), band);
    graph.SetHighCutoffSlopeType(CrossoverSlopeCode(section.highPassType->GetValue()), band);
    graph.SetLowFrequency(section.lowPassFreq->GetValue(), band);
    graph.SetLowCutoffSlopeType(CrossoverSlopeCode(section.lowPassType->GetValue()), band);
    graph.SetGain(section.gain->GetValue(), band);
    // Shifted by one like the slopes: polarity index 0 is passed as 1.
    graph.SetPolarity(static_cast<FrequencyGraph::Polarity>(static_cast<int>(section.polarity->GetValue()) + 1), band);
}

} // namespace

RowListLayout const& CrossoverEditor::PageLayout()
{
    // Static, so the reference returned stays valid after the call and the pages share one layout.
    static const RowListLayout layout{rectangle(0, 0, 127, 63), 3, 0, 10, 90, 8, 85, 89, 126};
    return layout;
}

// The list is kept as a pointer and not copied, so it must outlive the page. The band counts from
// 0 and names a graph band, which DrawGraph maps to a section.
CrossoverEditor::CrossoverEditor(IEditorHost* editorHost, std::string tabTitle, void** list, unsigned int count,
                                 unsigned int band, bool withDone)
    : BlockRowListPage(editorHost, PageLayout(), "CROSSOVER MENU", count, withDone), bandTitle(std::move(tabTitle)),
      params(list)
{
    graph.Init(kCrossoverGraphArea, kCrossoverGraphGainMin, kCrossoverGraphGainMax, kCrossoverGraphBands);
    graph.SetSelectedBand(static_cast<int>(band));
}

// Guards each access to params. With a null list the rows come out blank and edits do nothing,
// even if count is not 0.
bool CrossoverEditor::Known(unsigned int entry) const { return params != nullptr && entry < kCrossoverRows; }

std::string CrossoverEditor::EntryLabel(unsigned int entry)
{
    if (!Known(entry))
        return std::string();
    switch (entry) {
    case kXoverHighPassTypeEntry:
    case kXoverLowPassTypeEntry: return CrossoverTypeAt(params, entry)->label;
    case kXoverPolarityEntry: return CrossoverPolarityAt(params, entry)->label;
    // What remains is the two frequencies and the gain, all float records.
    default: return CrossoverFloatAt(params, entry)->label;
    }
}

std::string CrossoverEditor::EntryValue(unsigned int entry)
{
    if (!Known(entry))
        return std::string();
    switch (entry) {
    case kXoverHighPassTypeEntry:
    case kXoverLowPassTypeEntry: return CrossoverTypeAt(params, entry)->Display();
    case kXoverPolarityEntry: return CrossoverPolarityAt(params, entry)->Display();
    default: return CrossoverFloatAt(params, entry)->Display();
    }
}

void CrossoverEditor::EditEntry(unsigned int entry, int steps, unsigned long time)
{
    if (!Known(entry))
        return;
    switch (entry) {
    case kXoverHighPassFreqEntry:
    case kXoverLowPassFreqEntry:
        // Frequencies take their aspect from SpeedAspect, which is given the detents and the time,
        // so the turn's speed can change how far a detent moves; the gain below always uses its
        // step.
        CrossoverFloatAt(params, entry)->BumpValue(static_cast<float>(steps), SpeedAspect(steps, time));
        break;
    case kXoverGainEntry:
        CrossoverFloatAt(params, entry)->BumpValue(static_cast<float>(steps), Junctra::SV_ASPECT_STEP);
        break;
    case kXoverHighPassTypeEntry:
    case kXoverLowPassTypeEntry:
        // BumpValue takes its delta in the record's own type, so the cast carries a number of
        // detents here, not a filter type.
        CrossoverTypeAt(params, entry)->BumpValue(static_cast<eCrossoverFilterType>(steps), Junctra::SV_ASPECT_UNITS);
        break;
    // Polarity is the one entry left, since Known has already turned away anything past the list.
    default:
        CrossoverPolarityAt(params, entry)->BumpValue(static_cast<eCrossoverPolarity>(steps), Junctra::SV_ASPECT_UNITS);
        break;
    }
}

void CrossoverEditor::DrawExtra()
{
    // The tab and the graph are drawn here because the base page knows only the title and the
    // rows.
    DrawBlockTitleTab(Window(), bandTitle);
    DrawGraph();
}

void CrossoverEditor::DrawGraph()
{
    // Graph band 0 is always band 1 and graph band 1 band 2; graph band 2 is
    // the mono sub where the layout has one, band 2 again where band 2 is the
    // low band, else band 3. So the bold curve is always the page's band.
    switch (static_cast<int>(CrossoverMenuConfig.value)) {
    // Layouts 1 and 3 share the sub section for the third curve.
    case 1:
    case 3: SetCrossoverGraphBand(graph, 2, kCrossoverSections[kSubSection]); break;
    // Graph bands 1 and 2 then both hold band 2's values, so their curves coincide and a page that
    // selects either one highlights the right curve.
    case 2: SetCrossoverGraphBand(graph, 2, kCrossoverSections[kBand2Section]); break;
    default: SetCrossoverGraphBand(graph, 2, kCrossoverSections[kBand3Section]); break;
    }
    SetCrossoverGraphBand(graph, 1, kCrossoverSections[kBand2Section]);
    SetCrossoverGraphBand(graph, 0, kCrossoverSections[kBand1Section]);
    // Drawn only after the three graph bands are set, so no curve is left with values from an
    // earlier draw.
    graph.Draw();
}
