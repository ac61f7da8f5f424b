/*
 * Shows and edits the delay settings of one output as rows, with a graph of the high, mid and low
 * delays beneath. Row text and edits go through the caller's record list, which is held by pointer
 * and must outlive the page. The graph instead reads the three length proxies afresh at each draw,
 * whichever output the page belongs to.
 */
#include "menus/blocks/DelayEditor.h"

#include "menus/blocks/BlockTitleTab.h"
#include "menus/blocks/DelayMenuParams.h"

namespace {

enum DelayEntry : unsigned int { kDelaySwitchEntry = 0, kDelayLengthEntry = 1 };

CDelayMenuParam<int>* DelayRecordAt(void** params, unsigned int entry)
{
    return static_cast<CDelayMenuParam<int>*>(params[entry]);
}

const rectangle kDelayGraphArea(1, 32, 126, 63);

// An output's length in percent of its range, as the model reports it;
// nothing yet (or no such output in the chain) is 0.
float DelayPercent(CSVParam<int>& length)
{
    return static_cast<float>(length.GetValue(Junctra::SV_ASPECT_NORMALISED, false).toDouble());
}

} // namespace

RowListLayout const& DelayEditor::PageLayout()
{
    static const RowListLayout layout{rectangle(0, 0, 127, 63), 3, 0, 10, 41, 8, 36, 40, 126};
    return layout;
}

DelayGraph::Band DelayEditor::GraphBand(unsigned int band)
{
    switch (band) {
    case 0: return DelayGraph::BAND_LOW;
    case 1: return DelayGraph::BAND_MID;
    case 2: return DelayGraph::BAND_HIGH;
    default: return DelayGraph::BAND_NONE;
    }
}

DelayEditor::DelayEditor(IEditorHost* editorHost, std::string tabTitle, void** list, unsigned int count,
                         unsigned int band, bool withDone)
    : BlockRowListPage(editorHost, PageLayout(), "DELAY MENU", count, withDone), delayTitle(std::move(tabTitle)),
      params(list), delayBand(band)
{
    // Read once, at construction: the last two flags are true and true for 0, false and true for
    // 1, and both false otherwise.
    const int config = static_cast<int>(DelayMenuConfig.value);
    graph.Init(kDelayGraphArea, true, config == 0, config == 0 || config == 1);
}

// Guards the indexing in DelayRecordAt: with a null list or a row from kDelayRows up, text is
// empty and edits are ignored.
bool DelayEditor::Known(unsigned int entry) const { return params != nullptr && entry < kDelayRows; }

std::string DelayEditor::EntryLabel(unsigned int entry)
{
    return Known(entry) ? DelayRecordAt(params, entry)->label : std::string();
}

std::string DelayEditor::EntryValue(unsigned int entry)
{
    return Known(entry) ? DelayRecordAt(params, entry)->Display() : std::string();
}

void DelayEditor::EditEntry(unsigned int entry, int steps, unsigned long time)
{
    if (!Known(entry))
        return;
    // The switch moves in units at any turning speed; for other rows SpeedAspect decides from the
    // detents and time.
    const Junctra::SV_ASPECT_TYPE aspect =
        entry == kDelaySwitchEntry ? Junctra::SV_ASPECT_UNITS : SpeedAspect(steps, time);
    DelayRecordAt(params, entry)->BumpValue(steps, aspect);
}

void DelayEditor::DrawExtra()
{
    DrawBlockTitleTab(Window(), delayTitle);
    DrawGraph();
}

void DelayEditor::DrawGraph()
{
    // Here 0 is low and 2 is high, the reverse of the crossover page's numbering.
    graph.SelectBand(GraphBand(delayBand));
    graph.SetDelay(DelayPercent(svDelayLengthHigh), DelayGraph::BAND_HIGH);
    graph.SetDelay(DelayPercent(svDelayLengthMid), DelayGraph::BAND_MID);
    graph.SetDelay(DelayPercent(svDelayLengthLow), DelayGraph::BAND_LOW);
    graph.Draw();
}
