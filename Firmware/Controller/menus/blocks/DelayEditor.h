#ifndef CONTROLLER_MENUS_BLOCKS_DELAYEDITOR_H
#define CONTROLLER_MENUS_BLOCKS_DELAYEDITOR_H

#include <string>

#include "menus/blocks/BlockRowListPage.h"
#include "widgets/DelayGraph.h"

// The page of one delay: "DELAY MENU" with the delay's name on a tab at the
// top right, the rows "DELAY" (the switch) and "LENGTH", and below them the
// output delays as speakers along a line, the page's own output marked.
// Editing, the switch moves by the detents; the length by the detents in
// steps of its own law when turned slowly (above 10 panel ticks per
// detent) or in percent of its range when turned fast. Every change goes
// to the model; the page shows what the model reports.
class DelayEditor : public BlockRowListPage {
public:
    // The page's window (the whole LCD), rows and bars.
    static RowListLayout const& PageLayout();

    // tabTitle: the tab's text; list: a delay's two records (DelayMenuParams.h),
    // not owned; count: the rows used; band: 0 low, 1 mid, 2 high outputs,
    // 3 the input. The outputs shown follow DelayMenuConfig as it is now.
    DelayEditor(IEditorHost* editorHost, std::string tabTitle, void** list, unsigned int count, unsigned int band,
                bool withDone);

    DelayGraph const& Graph() const { return graph; }
    std::string const& TabTitle() const { return delayTitle; }
    void** List() const { return params; }
    bool IsActive() const { return active != 0; }

    // The graph's band of a page's band: low 3, mid 2, high 1, the input
    // (or anything else) none.
    static DelayGraph::Band GraphBand(unsigned int band);

protected:
    std::string EntryLabel(unsigned int entry) override;
    std::string EntryValue(unsigned int entry) override;
    void EditEntry(unsigned int entry, int steps, unsigned long time) override;
    void DrawExtra() override;

private:
    bool Known(unsigned int entry) const;
    void DrawGraph();

    std::string delayTitle;
    void** params;
    unsigned int delayBand;
    DelayGraph graph;
};

#endif
