#include "menus/blocks/GEQEditor.h"

#include "menus/blocks/BlockTitleTab.h"
#include "menus/blocks/GEQMenuParams.h"

namespace {

// A side's list entries by position (the list's fixed order); the band
// entries follow the quick curve.
enum GeqEntry : unsigned int { kEnableEntry = 0, kQuickCurveEntry = 1, kFirstBandEntry = 2 };

CGEQMenuParam<bool>* GeqEnableOf(void** params) { return static_cast<CGEQMenuParam<bool>*>(params[0]); }
CGEQMenuParam<eStereoQuickCurve>* GeqQuickCurveOf(void** params)
{
    return static_cast<CGEQMenuParam<eStereoQuickCurve>*>(params[1]);
}
CGEQMenuParamArray<float, kGeqBands>* GeqGainsOf(void** params)
{
    return static_cast<CGEQMenuParamArray<float, kGeqBands>*>(params[2]);
}

constexpr unsigned char kGeqGraphTop = 35;
constexpr unsigned char kGeqGraphBottom = 61;
constexpr unsigned char kGeqGraphLeft = 2;
// The tab's right edge.
constexpr unsigned int kGeqTabRight = 126;

} // namespace

RowListLayout const& GEQEditor::PageLayout()
{
    static const RowListLayout layout{rectangle(0, 0, 127, 63), 3, 0, 10, 90, 8, 85, 89, 126};
    return layout;
}

GEQEditor::GEQEditor(IEditorHost* editorHost, std::string tabTitle, void** list, unsigned int count, bool withDone)
    : BlockRowListPage(editorHost, PageLayout(), "GRAPHIC EQ MENU", count, withDone), sideTitle(std::move(tabTitle)),
      params(list)
{
    graph.Init(&Window(), kGeqGraphTop, kGeqGraphBottom, kGeqGraphLeft);
}

bool GEQEditor::Known(unsigned int entry) const { return params != nullptr && entry < kRows; }

std::string GEQEditor::EntryLabel(unsigned int entry)
{
    if (!Known(entry))
        return std::string();
    if (entry == kEnableEntry)
        return GeqEnableOf(params)->label;
    if (entry == kQuickCurveEntry)
        return GeqQuickCurveOf(params)->label;
    return GeqGainsOf(params)->label[entry - kFirstBandEntry];
}

std::string GEQEditor::EntryValue(unsigned int entry)
{
    if (!Known(entry))
        return std::string();
    if (entry == kEnableEntry)
        return GeqEnableOf(params)->Display();
    if (entry == kQuickCurveEntry)
        return GeqQuickCurveOf(params)->Display();
    return GeqGainsOf(params)->Display(entry - kFirstBandEntry);
}

void GEQEditor::EditEntry(unsigned int entry, int steps, unsigned long time)
{
    if (!Known(entry))
        return;
    if (entry == kEnableEntry)
        GeqEnableOf(params)->SetValue(steps > 0, Junctra::SV_ASPECT_UNITS);
    else if (entry == kQuickCurveEntry)
        GeqQuickCurveOf(params)->BumpValue(static_cast<eStereoQuickCurve>(steps), Junctra::SV_ASPECT_UNITS);
    else
        GeqGainsOf(params)->BumpValue(entry - kFirstBandEntry, static_cast<float>(steps), SpeedAspect(steps, time));
}

void GEQEditor::DrawExtra()
{
    DrawTab();
    DrawGraph();
}

void GEQEditor::DrawTab() { DrawBlockTitleTab(Window(), sideTitle, static_cast<int>(kGeqTabRight)); }

void GEQEditor::DrawGraph()
{
    // The band of the selected row is marked (band b as b + 1); 0 marks none.
    // Below a "DONE" row the entries start one row further down (the DONE
    // row itself is entry -1).
    const int entry = static_cast<int>(SelectedRow()) - (WithDone() ? 1 : 0);
    unsigned int marked = 0;
    if (entry >= static_cast<int>(kFirstBandEntry) && entry < static_cast<int>(kRows))
        marked = static_cast<unsigned int>(entry) - kFirstBandEntry + 1;
    graph.Geq_SetCurBand(marked);
    if (params != nullptr) {
        CGEQMenuParamArray<float, kGeqBands>* gains = GeqGainsOf(params);
        for (unsigned int band = 0; band < kGeqBands; ++band)
            graph.Geq_SetGeqValue(band, gains->GetValue(band));
    }
    graph.Draw();
}
