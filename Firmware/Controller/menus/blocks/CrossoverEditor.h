#ifndef CONTROLLER_MENUS_BLOCKS_CROSSOVEREDITOR_H
#define CONTROLLER_MENUS_BLOCKS_CROSSOVEREDITOR_H

#include <string>

#include "menus/blocks/BlockRowListPage.h"
#include "widgets/FrequencyGraph.h"

// The page of one crossover band: "CROSSOVER MENU" with the band's name on
// a tab at the top right, three rows at a time of the band's high-pass
// frequency and type, gain, low-pass frequency and type and polarity, and
// below them the response of three crossover bands with the page's own
// drawn bold. Editing, a frequency moves by the detents in steps of its
// own law when turned slowly (above 10 panel ticks per detent) or in
// percent of its range when turned fast, the gain always by steps, a type
// or the polarity by the detents. Every change goes to the model; the page
// shows what the model reports.
class CrossoverEditor : public BlockRowListPage {
public:
    // The page's window (the whole LCD), rows and bars.
    static RowListLayout const& PageLayout();

    // tabTitle: the tab's text; list: a band's six records (CrossoverMenuParams.h),
    // not owned; count: the rows used; band: the graph band drawn bold (0
    // high, 1 mid, 2 low or mono sub).
    CrossoverEditor(IEditorHost* editorHost, std::string tabTitle, void** list, unsigned int count, unsigned int band,
                    bool withDone);

    FrequencyGraph const& Graph() const { return graph; }
    std::string const& TabTitle() const { return bandTitle; }
    void** List() const { return params; }
    bool IsActive() const { return active != 0; }

protected:
    std::string EntryLabel(unsigned int entry) override;
    std::string EntryValue(unsigned int entry) override;
    void EditEntry(unsigned int entry, int steps, unsigned long time) override;
    void DrawExtra() override;

private:
    bool Known(unsigned int entry) const;
    void DrawGraph();

    std::string bandTitle;
    void** params;
    FrequencyGraph graph;
};

#endif
