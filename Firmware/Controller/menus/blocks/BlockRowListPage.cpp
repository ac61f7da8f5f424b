/*
 * Implements a scrolling list page as a small state machine of mode, selected row and top row.
 * Keys and encoder change that state or pass an edit to the derived page's EditEntry, and Draw
 * later renders it by asking the hooks for each visible row's texts. Rows and entries differ by
 * one when there is a DONE row: row 0 is DONE and row r shows entry r - 1. Code that moves the
 * selection must call FollowSelection afterwards, or the selected row may lie outside the drawn
 * range.
 */
#include "menus/blocks/BlockRowListPage.h"

#include <cstdlib>

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "widgets/SavedColours.h"

BlockRowListPage::BlockRowListPage(IEditorHost* editorHost, RowListLayout const& pageLayout, std::string pageTitle,
                                   unsigned int entryCount, bool withDone)
    : Editor(editorHost), layout(pageLayout), rowCount(static_cast<int>(entryCount)), title(std::move(pageTitle)),
      pageWindow(LcdDisplay::getInstance(), pageLayout.window, false), withDoneRow(withDone)
{
    // The selection starts on the first entry, not on DONE, so an immediate SELECT edits instead
    // of closing the page.
    if (withDoneRow) {
        selectedRow = 1;
        rowCount += 1;
    }
    ConfigScrollBar();
    FollowSelection();
}

void BlockRowListPage::ConfigScrollBar()
{
    // The two heights measured here are kept for Draw and DrawRow; the width is not used. The bar
    // starts at titleHeight + firstRowY, the same y as the first row in Draw, so the two must
    // change together.
    unsigned width = 0;
    pageWindow.SetFont(Font5x8Font);
    pageWindow.MeasureString(width, titleHeight, title.c_str());
    pageWindow.SetFont(Font3x5Font);
    pageWindow.MeasureString(width, lineHeight, "A");
    scrollBar.Init(&pageWindow, static_cast<unsigned>(rowCount), layout.rowsPerPage,
                   static_cast<unsigned char>(titleHeight + static_cast<unsigned>(layout.firstRowY)),
                   static_cast<unsigned char>(lineHeight), 0);
}

void BlockRowListPage::SetEntryCount(unsigned int entryCount)
{
    rowCount = static_cast<int>(entryCount) + (withDoneRow ? 1 : 0);
    ConfigScrollBar();
    // With a DONE row, going from 10 entries to 4 gives 5 rows, and a selection on row 10 moves to
    // row 4. An empty set selects row 0.
    if (static_cast<int>(selectedRow) >= rowCount)
        selectedRow = rowCount > 0 ? static_cast<unsigned int>(rowCount - 1) : 0;
    if (rowCount <= static_cast<int>(layout.rowsPerPage))
        topRow = 0;
    else
        FollowSelection();
}

IEditor::eEditorRc BlockRowListPage::BackKeyPressed()
{
    if (mode == Editing) {
        mode = Browsing;
        return eEditorRcNone;
    }
    // The result differs by page: with a DONE row, Close is kept for that row and BACK answers
    // Cancel.
    return withDoneRow ? eEditorRcCancel : eEditorRcClose;
}

IEditor::eEditorRc BlockRowListPage::SelectKeyPressed()
{
    // Editing is checked before the DONE row, because the menu key can wrap onto DONE while
    // editing. The first SELECT there only returns to browsing, and the next one closes the page.
    if (mode == Editing) {
        mode = Browsing;
        return eEditorRcNone;
    }
    if (IsDoneRow(selectedRow))
        return eEditorRcClose;
    mode = Editing;
    return eEditorRcNone;
}

IEditor::eEditorRc BlockRowListPage::MenuKeyPressed()
{
    // Editing goes on, on the next row.
    ++selectedRow;
    if (static_cast<int>(selectedRow) >= rowCount)
        selectedRow = 0;
    FollowSelection();
    return eEditorRcNone;
}

int BlockRowListPage::MainEncoder(int steps, unsigned long time)
{
    if (mode == Browsing) {
        // The sum is signed and wide, so turning back past row 0 cannot wrap around. The lower
        // limit comes last, so an empty list ends on row 0 and not on -1.
        long long next = static_cast<long long>(selectedRow) + steps;
        if (next > static_cast<long long>(rowCount) - 1)
            next = static_cast<long long>(rowCount) - 1;
        if (next < 0)
            next = 0;
        selectedRow = static_cast<unsigned int>(next);
        FollowSelection();
    } else if (mode == Editing && !IsDoneRow(selectedRow)) {
        EditEntry(withDoneRow ? selectedRow - 1 : selectedRow, steps, time);
    }
    return eEditorRcNone;
}

Junctra::SV_ASPECT_TYPE BlockRowListPage::SpeedAspect(int steps, unsigned long time)
{
    const unsigned long detents = static_cast<unsigned long>(std::labs(static_cast<long>(steps)));
    // The division drops the remainder: -3 detents in 36 ticks give 12 and the value's own step,
    // while 4 detents in 43 ticks give 10 and the percent aspect.
    const unsigned long perDetent = detents == 0 ? time : time / detents;
    return perDetent > 10 ? Junctra::SV_ASPECT_STEP : Junctra::SV_ASPECT_NORMALISED;
}

int BlockRowListPage::LabelBarRight(unsigned int) const { return layout.labelBarRight; }

void BlockRowListPage::FollowSelection()
{
    const int selected = static_cast<int>(selectedRow);
    const int lastVisible = static_cast<int>(layout.rowsPerPage) - 1;
    // Scrolls no further than needed. With 4 rows per page and topRow 0, selecting row 5 gives
    // topRow 2 (rows 2 to 5), and selecting row 1 then gives topRow 1. rowsPerPage must be at
    // least 1.
    if (topRow + lastVisible < selected)
        topRow = selected - lastVisible;
    else if (topRow > selected)
        topRow = selected;
}

void BlockRowListPage::Draw()
{
    SavedColours saved(pageWindow);
    pageWindow.foreground = 0;
    pageWindow.background = 1;
    pageWindow.SetFont(Font5x8Font);
    pageWindow.Clear(window::DRAW_NORMAL);
    DrawUnderTitle();
    // The font is set again because a DrawUnderTitle override may have changed it, as drawing a
    // title tab does.
    pageWindow.SetFont(Font5x8Font);
    pageWindow.PutString(0, 0, title.c_str(), window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
    scrollBar.SetPageIndex(static_cast<unsigned>(topRow));
    scrollBar.Draw();
    pageWindow.SetFont(Font3x5Font);

    unsigned int y = titleHeight + static_cast<unsigned>(layout.firstRowY);
    for (int row = topRow; row < rowCount && row < topRow + static_cast<int>(layout.rowsPerPage); ++row) {
        unsigned int height = 0;
        DrawRow(static_cast<unsigned int>(row), y, height);
        y += height + 1;
    }
    DrawExtra();
    pageWindow.Invalidate();
}

void BlockRowListPage::DrawRow(unsigned int row, unsigned int y, unsigned int& height)
{
    std::string label = "DONE";
    std::string value;
    if (!IsDoneRow(row)) {
        const unsigned int entry = withDoneRow ? row - 1 : row;
        label = EntryLabel(entry);
        value = EntryValue(entry);
    }
    unsigned width = 0;
    pageWindow.MeasureString(width, height, label.c_str());
    // An empty label still takes a line, so the rows below keep their place.
    if (height == 0)
        height = lineHeight;
    const int top = static_cast<int>(y);
    const int bottom = top + static_cast<int>(height) - 1;
    const bool selected = row == selectedRow;

    // Editing inverts the value, browsing the label. Each branch swaps the colours back by hand,
    // since the saved ones cover the whole Draw and the next row needs normal colours.
    if (selected && mode == Editing) {
        pageWindow.PutString(layout.labelX, y, label.c_str(), window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
        pageWindow.Fill(rectangle(layout.valueBarLeft, top, layout.valueBarRight, bottom), window::DRAW_NORMAL);
        pageWindow.foreground = 1;
        pageWindow.background = 0;
        pageWindow.PutString(layout.valueX, y, value.c_str(), window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
        pageWindow.foreground = 0;
        pageWindow.background = 1;
    } else if (selected && mode == Browsing) {
        pageWindow.Fill(rectangle(layout.labelBarLeft, top, LabelBarRight(width), bottom), window::DRAW_NORMAL);
        pageWindow.foreground = 1;
        pageWindow.background = 0;
        pageWindow.PutString(layout.labelX, y, label.c_str(), window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
        pageWindow.foreground = 0;
        pageWindow.background = 1;
        pageWindow.PutString(layout.valueX, y, value.c_str(), window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
    } else {
        pageWindow.PutString(layout.labelX, y, label.c_str(), window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
        pageWindow.PutString(layout.valueX, y, value.c_str(), window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
    }
}
