#ifndef CONTROLLER_MENUS_BLOCKS_BLOCKROWLISTPAGE_H
#define CONTROLLER_MENUS_BLOCKS_BLOCKROWLISTPAGE_H

#include <string>

#include "menus/blocks/RowListLayout.h"
#include "menus/framework/Editor.h"
#include "net/GuiSV.h"
#include "widgets/VerticalScrollBar.h"
#include "window/window.h"

// The page every block menu shows its settings on: a title, rows of label
// and value with a scroll bar, one row selected. Browsing, the encoder moves
// the selection (no wrap) and the menu key steps it (with wrap); SELECT
// starts editing the selected row, where the encoder changes its value;
// SELECT or BACK ends editing; BACK while browsing closes the page. An
// optional leading "DONE" row closes the page on SELECT. Holding the menu
// key answers 4 (close and open the next item below).
//
// A page supplies its layout and three hooks: the row set (label and value
// text of each list entry), what the encoder does to an entry while
// editing, and anything drawn beside the rows. Every call holds the state
// mutex; the page keeps no copy of a value and reads the records afresh on
// each draw.
class BlockRowListPage : public Editor {
public:
    enum Mode { Browsing = 0, Editing = 1 };

    BlockRowListPage(IEditorHost* editorHost, RowListLayout const& layout, std::string title, unsigned int entryCount,
                     bool withDone);

    eEditorRc BackKeyPressed() override;
    eEditorRc SelectKeyPressed() override;
    eEditorRc MenuKeyPressed() override;
    eEditorRc MenuKeyHeld() override { return eEditorRcNext; }
    int MainEncoder(int steps, unsigned long time) override;
    eEditorRc Event(unsigned int, std::any const&) override { return eEditorRcNone; }
    void Draw() override;

    int RowCount() const { return rowCount; }
    unsigned int SelectedRow() const { return selectedRow; }
    int TopRow() const { return topRow; }
    int CurrentMode() const { return mode; }
    bool WithDone() const { return withDoneRow; }
    RowListLayout const& Layout() const { return layout; }
    window& Window() { return pageWindow; }

    // How far a bump goes for an encoder report: the time per detent (the
    // report's time over the unsigned detent count; the time itself for no
    // detent) above 10 panel ticks steps by the value's own step (aspect 8),
    // faster turning by percent of the range (aspect 2).
    static Junctra::SV_ASPECT_TYPE SpeedAspect(int steps, unsigned long time);

protected:
    // The row set: label and value text of list entry e (row r shows entry
    // r, or r - 1 below a "DONE" row). An entry the page does not know
    // shows two empty texts.
    virtual std::string EntryLabel(unsigned int entry) = 0;
    virtual std::string EntryValue(unsigned int entry) = 0;
    // The encoder while editing list entry e; the "DONE" row edits nothing.
    virtual void EditEntry(unsigned int entry, int steps, unsigned long time) = 0;
    // Drawn after the rows, before the window goes to the LCD.
    virtual void DrawExtra() {}
    // A page whose row set changes (a new list for another block type): the
    // new count of list entries, the scroll bar set up for it, the selection
    // kept where the new set has its row, else on its last row, and the
    // mode kept. A set that fits one page is shown from its first row.
    void SetEntryCount(unsigned int entryCount);
    // The right end of the bar behind a selected label while browsing, for
    // a label labelWidth pixels wide; a page whose labels may be longer
    // than its bar widens it here.
    virtual int LabelBarRight(unsigned int labelWidth) const;
    // Drawn on the cleared window before the title, which may overlap it.
    virtual void DrawUnderTitle() {}

private:
    void ConfigScrollBar();
    // Keeps the selected row among the visible ones.
    void FollowSelection();
    bool IsDoneRow(unsigned int row) const { return withDoneRow && row == 0; }
    void DrawRow(unsigned int row, unsigned int y, unsigned int& height);

    RowListLayout layout;
    int rowCount;
    unsigned int selectedRow = 0;
    int topRow = 0;
    std::string title;
    window pageWindow;
    int mode = Browsing;
    bool withDoneRow;
    VerticalScrollBar scrollBar;
    unsigned int lineHeight = 0;
    unsigned int titleHeight = 0;
};

#endif
