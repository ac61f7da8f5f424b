#ifndef CONTROLLER_MENUS_BLOCKS_RTAEDITOR_H
#define CONTROLLER_MENUS_BLOCKS_RTAEDITOR_H

#include "menus/blocks/BlockRowListPage.h"

// The RTA menu's one page, two rows at a time under the mode's "RTA MENU"
// title: rate, graph offset, graph type, graph hold, signal generator and
// signal amplitude. Editing, one detent is one step of the row's record,
// sent with the value aspect: the model's rows to the model, the graph
// type and hold changed and clamped here.
class RTAEditor : public BlockRowListPage {
public:
    // The page's window (LCD y 8 to 24), rows and bars.
    static RowListLayout const& PageLayout();

    // list: the menu's six records as CRTAMenuParam<T> of the types of
    // MenuRTAParamList, not owned; count: the entries used.
    RTAEditor(IEditorHost* editorHost, void** list, unsigned int count, bool withDone);

protected:
    std::string EntryLabel(unsigned int entry) override;
    std::string EntryValue(unsigned int entry) override;
    void EditEntry(unsigned int entry, int steps, unsigned long time) override;

private:
    bool Known(unsigned int entry) const;

    void** params;
    unsigned int paramCount;
};

#endif
