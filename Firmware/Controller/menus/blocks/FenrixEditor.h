#ifndef CONTROLLER_MENUS_BLOCKS_FENRIXEDITOR_H
#define CONTROLLER_MENUS_BLOCKS_FENRIXEDITOR_H

#include <atomic>
#include <string>

#include "menus/blocks/BlockRowListPage.h"
#include "widgets/FenrixFilterGraph.h"

// The feedback suppressor's page: "FENRIX MENU" with the filter mode on a
// badge at the top right, four of the nine settings' rows, and below them
// the twelve filters with the selected one marked. SELECT on "CLEAR (PRESS
// SELECT)" clears the filters the clear mode names instead of editing.
// Editing, the switches follow the turn's sign, "LIFT AFTER" steps by its
// own step, the other model settings by the detents, and clear mode and the
// selected filter move here at once.
//
// Locked (the panel's lock-out at levels 2 and 3): encoder, Fenrix key and
// SELECT do nothing, holding the Fenrix key clears and keeps the page, BACK
// still leaves. The lock is one flag for every page, set by the main mode
// on entering and leaving the Fenrix screen with the state mutex held.
class FenrixEditor : public BlockRowListPage {
public:
    // The page's window (the LCD's upper part), rows and bars.
    static RowListLayout const& PageLayout();

    // list: MenuFenrixParamList, not owned; count: the rows used (at most
    // its nine).
    FenrixEditor(IEditorHost* editorHost, void** list, unsigned int count, bool withDone);

    static void SetLockedMode(bool locked) { lockedMode = locked; }
    static bool LockedMode() { return lockedMode; }

    // Writes 1 and then 0 at aspect 1 to "ClearLive" (clear mode 1) or
    // "ClearAll" (2); nothing for any other clear mode.
    void DoFilterClear();

    eEditorRc SelectKeyPressed() override;
    eEditorRc MenuKeyPressed() override;
    eEditorRc MenuKeyHeld() override;
    int MainEncoder(int steps, unsigned long time) override;

    FenrixFilterGraph const& Graph() const { return graph; }
    bool IsActive() const { return active != 0; }

protected:
    std::string EntryLabel(unsigned int entry) override;
    std::string EntryValue(unsigned int entry) override;
    void EditEntry(unsigned int entry, int steps, unsigned long time) override;
    void DrawExtra() override;
    int LabelBarRight(unsigned int labelWidth) const override;

private:
    bool Known(unsigned int entry) const;
    void DrawBadge();
    void DrawGraph();

    void** params;
    unsigned int entries;
    FenrixFilterGraph graph;
    static std::atomic<bool> lockedMode;
};

#endif
