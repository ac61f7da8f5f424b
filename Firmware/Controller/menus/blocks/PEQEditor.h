#ifndef CONTROLLER_MENUS_BLOCKS_PEQEDITOR_H
#define CONTROLLER_MENUS_BLOCKS_PEQEDITOR_H

#include <any>
#include <string>
#include <vector>

#include "menus/blocks/BlockRowListPage.h"
#include "menus/blocks/PEQMenuParams.h"
#include "modes/PageKeyHold.h"
#include "widgets/PeqGraph.h"

// The page of one PEQ block: "PARAMETRIC EQ MENU" with the block's name in
// a box at the top right, three rows of the block's parameters and, below,
// the block's summed response with the selected row's band marked. A
// band's Q row shows while it is a bell (type 0), its slope row while it
// is a shelf (types 1 and 2); an unknown type shows both. The rows follow
// the model's types: they are built again on event 0 (a type reported)
// and after every type change made here. A page that opens before the
// model has reported its block's types has the keys held until it has
// (see PageKeyHold).
//
// Editing: the enable switches on for a step up and off for any other;
// flatten and type step by the detents at the value aspect; slope,
// frequency, gain and Q by the detents at the speed's aspect (the step of
// the value when turned slowly, percent of the range when fast).
class PEQEditor : public BlockRowListPage {
public:
    // The page's window (the whole LCD), rows and bars.
    static RowListLayout const& PageLayout();

    // table: a block's records in row order (PeqListIndex), as the
    // CPEQMenuParam<T> of their kinds, not owned; count: the entries used.
    PEQEditor(IEditorHost* editorHost, std::string pageTitle, void** table, unsigned int count, bool withDone);

    eEditorRc Event(unsigned int id, std::any const& value) override;
    void ActivateEditor() override;
    void DeactivateEditor() override;

    // The table position of each shown parameter row, in order.
    std::vector<unsigned int> const& VisibleIndex() const { return visibleIndex; }
    // The band the graph marks: 0 for none, else 1 to 8.
    unsigned int MarkedBand() const;
    PeqGraph const& Graph() const { return graph; }

protected:
    std::string EntryLabel(unsigned int entry) override;
    std::string EntryValue(unsigned int entry) override;
    void EditEntry(unsigned int entry, int steps, unsigned long time) override;
    void DrawUnderTitle() override;
    void DrawExtra() override;

private:
    // The shown rows from the types as the model holds them now.
    void BuildRows();
    unsigned int BandType(unsigned int band) const;
    // A band type of the block the model has not reported yet.
    bool TypesAwaited() const;
    bool Known(unsigned int entry) const { return entry < visibleIndex.size(); }
    PeqRowOps const& Ops(unsigned int position) const { return *ops[position]; }
    void* Record(unsigned int position) const { return params[position]; }

    std::string blockTitle;
    void** params;
    PeqRowOps const* const* ops;
    unsigned int paramCount;
    std::vector<unsigned int> visibleIndex;
    PeqGraph graph;
    PageKeyHold keyHold{this};
};

#endif
