#ifndef CONTROLLER_MENUS_BLOCKS_GEQEDITOR_H
#define CONTROLLER_MENUS_BLOCKS_GEQEDITOR_H

#include <string>

#include "menus/blocks/BlockRowListPage.h"
#include "widgets/GeqGraph.h"

// The page of one graphic EQ block: "GRAPHIC EQ MENU" with the side's name
// on a tab at the top right, three rows of the switch, the quick curve and
// the 31 band gains, and below them the bar graph of every band with the
// selected band marked. Editing, a positive turn switches the EQ on and any
// other turn off, the quick curve moves by the detents, and a band moves by
// the detents in steps of its own law when turned slowly (above 10 panel
// ticks per detent) or in percent of its range when turned fast. Every
// change goes to the model; the page shows what the model reports.
class GEQEditor : public BlockRowListPage {
public:
    // The rows of a side: switch, quick curve, then band 0 to 30.
    static constexpr unsigned int kRows = 33;

    // The page's window (the whole LCD), rows and bars.
    static RowListLayout const& PageLayout();

    // title: the tab's text; list: a side's page list (GEQMenuParams.h), not
    // owned; count: the rows used (at most kRows have a record).
    GEQEditor(IEditorHost* editorHost, std::string tabTitle, void** list, unsigned int count, bool withDone);

    GeqGraph const& Graph() const { return graph; }
    std::string const& TabTitle() const { return sideTitle; }
    void** List() const { return params; }
    bool IsActive() const { return active != 0; }

protected:
    std::string EntryLabel(unsigned int entry) override;
    std::string EntryValue(unsigned int entry) override;
    void EditEntry(unsigned int entry, int steps, unsigned long time) override;
    void DrawExtra() override;

private:
    bool Known(unsigned int entry) const;
    void DrawTab();
    void DrawGraph();

    std::string sideTitle;
    void** params;
    GeqGraph graph;
};

#endif
