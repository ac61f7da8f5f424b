#ifndef CONTROLLER_MENUS_BLOCKS_COMPEDITOR_H
#define CONTROLLER_MENUS_BLOCKS_COMPEDITOR_H

#include "menus/blocks/BlockRowListPage.h"
#include "menus/blocks/DynamicsPanel.h"
#include "modes/PageKeyHold.h"

struct CompParamList;

// The compressor menu's one page, "COMPRESSOR MENU" over three rows at a
// time and the dynamics panel below. The rows are the list of the
// compressor type (the hand-set types: enable, threshold, ratio, gain,
// Glidek; the one-knob type: enable and MORE; a type with no list: none),
// and what the encoder does follows that list: the enable switches by
// direction, the threshold bumps by dB, the ratio by its step, the gain by
// percent when turned fast, the Glidek by one, MORE changes here. A page
// that opens before the model has reported the type has the keys held
// until it has (see PageKeyHold).
class CompEditor : public BlockRowListPage {
public:
    // Full screen, three rows from y 8.
    static RowListLayout const& PageLayout();

    // lists: the CompParamList of each type (MenuCompMainParamList), not
    // owned; count: how many types have one.
    CompEditor(IEditorHost* editorHost, void** lists, unsigned int count);

    // Event 1: the compressor type changed; the page takes the new type's
    // list, keeping its mode and, where the list has it, its row.
    eEditorRc Event(unsigned int id, std::any const& value) override;

    // The type whose list is shown.
    unsigned int ShownType() const { return shownType; }
    DynamicsPanel const& Panel() const { return panel; }

protected:
    // Entering the menu: a type that changed while the page was not shown
    // brings its list.
    void ActivateEditor() override;
    void DeactivateEditor() override;
    std::string EntryLabel(unsigned int entry) override;
    std::string EntryValue(unsigned int entry) override;
    void EditEntry(unsigned int entry, int steps, unsigned long time) override;
    void DrawExtra() override;

private:
    enum RuleSet { FiveRows, EnableAndMore, NoRows };
    // The list of the type read now becomes the page's.
    void FollowType();
    CompParamList const* ListOf(unsigned int type) const;
    RuleSet Rules() const;

    void** lists;
    unsigned int listCount;
    unsigned int shownType = 0;
    DynamicsPanel panel;
    PageKeyHold keyHold{this};
};

#endif
