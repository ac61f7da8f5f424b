#ifndef CONTROLLER_MENUS_BLOCKS_LIMITEREDITOR_H
#define CONTROLLER_MENUS_BLOCKS_LIMITEREDITOR_H

#include "menus/blocks/BlockRowListPage.h"
#include "menus/blocks/DynamicsPanel.h"

// The page of one output limiter band: "LIMITER MENU" with the band's
// title on a tab in the top-right corner, three rows at a time (enable,
// threshold, Glidek) and the dynamics panel below (the limiter's curve is
// flat above its threshold). Editing, the enable switches by direction,
// the threshold bumps by percent when turned fast, else by its step, the
// Glidek by one.
class LimiterEditor : public BlockRowListPage {
public:
    // Full screen, three rows from y 8.
    static RowListLayout const& PageLayout();

    // params: the band's five records in the order of its list
    // (MenuLowLimiterParamList, ...), not owned; count: the rows shown (at
    // most five make sense); withDone: a leading "DONE" row.
    LimiterEditor(IEditorHost* editorHost, std::string bandTitle, void** params, unsigned int count, bool withDone);

    std::string const& BandTitle() const { return bandTitle; }
    void** Params() const { return params; }
    DynamicsPanel const& Panel() const { return panel; }

protected:
    std::string EntryLabel(unsigned int entry) override;
    std::string EntryValue(unsigned int entry) override;
    void EditEntry(unsigned int entry, int steps, unsigned long time) override;
    void DrawExtra() override;

private:
    void DrawTitleTab();

    std::string bandTitle;
    void** params;
    DynamicsPanel panel;
};

#endif
