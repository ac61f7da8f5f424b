/*
 * Shows and edits the feedback suppressor's settings as a row list with a mode badge and a filter
 * graph. BlockRowListPage runs browsing and editing and calls back with an entry's position, which
 * selects both the record in params and the type it is cast to. The badge takes the mode from that
 * list, while the graph and the clear command use the global records directly. The shared lock
 * flag is tested first in the key and encoder handlers.
 */
#include "menus/blocks/FenrixEditor.h"

#include <algorithm>

#include "fonts/Fonts.h"
#include "menus/blocks/FenrixMenuParams.h"
#include "widgets/SavedColours.h"

std::atomic<bool> FenrixEditor::lockedMode{false};

namespace {

// The list's entries by position.
enum FenrixEntry : unsigned int {
    // These positions must match the order of the list passed in: a record moved there without a
    // change here would be cast to the wrong type.
    kFenrixEnableEntry = 0,
    kClearModeEntry = 1,
    kClearEntry = 2,
    kFenrixModeEntry = 3,
    kFenrixTypeEntry = 4,
    kFixedFiltersEntry = 5,
    kLiveLiftEntry = 6,
    kLiftAfterEntry = 7,
    kSelectedBandEntry = 8,
};

template <class T> CFenrixMenuParam<T>* FenrixEntryOf(void** params, unsigned int entry)
{
    // Nothing checks T or the index here; callers test the entry with Known first and pick T by
    // position.
    return static_cast<CFenrixMenuParam<T>*>(params[entry]);
}

// A label's bar while browsing reaches at least this far.
constexpr int kFenrixLabelBarRight = 82;
// The badge's right edge.
constexpr int kFenrixBadgeRight = 126;

} // namespace

RowListLayout const& FenrixEditor::PageLayout()
{
    static const RowListLayout layout{rectangle(0, 0, 127, 40), 4, 0, 10, 87, 8, kFenrixLabelBarRight, 86, 126};
    return layout;
}

// The last argument is ignored and the base is told false. The base gets count as it came, while
// entries is capped at kFenrixRows, so with a count of 12 the entries 9 to 11 have empty text and
// take no edits.
FenrixEditor::FenrixEditor(IEditorHost* editorHost, void** list, unsigned int count, bool)
    : BlockRowListPage(editorHost, PageLayout(), "FENRIX MENU", count, false), params(list),
      entries(std::min(count, kFenrixRows))
{
    graph.Init(rectangle(1, 39, 126, 63), static_cast<int>(kFenrixFilters), &Font3x5Font, &Font5x8Font);
}

bool FenrixEditor::Known(unsigned int entry) const { return params != nullptr && entry < entries; }

void FenrixEditor::DoFilterClear()
{
    CFenrixMenuParam<int>* command = nullptr;
    const eClearMode clearMode = ClearMode.GetValue();
    if (clearMode == CLEAR_LIVE_ONLY)
        command = &FenrixClearLive;
    else if (clearMode == CLEAR_ALL)
        command = &FenrixClearAll;
    if (command == nullptr)
        return;
    command->SetValue(1, Junctra::SV_ASPECT_UNITS);
    // Going back to 0 lets the next clear change the command from 0 to 1 again.
    command->SetValue(0, Junctra::SV_ASPECT_UNITS);
}

IEditor::eEditorRc FenrixEditor::SelectKeyPressed()
{
    if (lockedMode)
        return eEditorRcNone;
    // The mode is tested as well as the row, so a SELECT outside browsing still reaches the base.
    if (CurrentMode() == Browsing && SelectedRow() == kClearEntry) {
        DoFilterClear();
        return eEditorRcNone;
    }
    return BlockRowListPage::SelectKeyPressed();
}

IEditor::eEditorRc FenrixEditor::MenuKeyPressed()
{
    if (lockedMode)
        return eEditorRcNone;
    return BlockRowListPage::MenuKeyPressed();
}

IEditor::eEditorRc FenrixEditor::MenuKeyHeld()
{
    // The test is the reverse of the other handlers': unlocked, nothing is cleared and
    // eEditorRcNext goes back to the caller.
    if (!lockedMode)
        return eEditorRcNext;
    DoFilterClear();
    return eEditorRcNone;
}

int FenrixEditor::MainEncoder(int steps, unsigned long time)
{
    if (lockedMode)
        return eEditorRcNone;
    return BlockRowListPage::MainEncoder(steps, time);
}

std::string FenrixEditor::EntryLabel(unsigned int entry)
{
    if (!Known(entry))
        return std::string();
    switch (entry) {
    case kClearModeEntry: return FenrixEntryOf<eClearMode>(params, entry)->label;
    case kFenrixModeEntry: return FenrixEntryOf<eFenrixMode>(params, entry)->label;
    case kFenrixTypeEntry: return FenrixEntryOf<eFenrixType>(params, entry)->label;
    default: return FenrixEntryOf<int>(params, entry)->label;
    }
}

std::string FenrixEditor::EntryValue(unsigned int entry)
{
    if (!Known(entry) || entry == kClearEntry)
        return std::string();
    switch (entry) {
    case kClearModeEntry: return FenrixEntryOf<eClearMode>(params, entry)->Display();
    case kFenrixModeEntry: return FenrixEntryOf<eFenrixMode>(params, entry)->Display();
    case kFenrixTypeEntry: return FenrixEntryOf<eFenrixType>(params, entry)->Display();
    default: return FenrixEntryOf<int>(params, entry)->Display();
    }
}

void FenrixEditor::EditEntry(unsigned int entry, int steps, unsigned long)
{
    if (!Known(entry))
        return;
    const auto one = Junctra::SV_ASPECT_UNITS;
    switch (entry) {
    case kFenrixEnableEntry:
    // Only the sign counts: 3 detents forward write 1, 3 back write 0, and turning on the same way
    // writes the same value again.
    case kLiveLiftEntry: FenrixEntryOf<int>(params, entry)->SetValue(steps > 0 ? 1 : 0, one); break;
    case kClearModeEntry:
        // The cast only carries the signed detent count in the record's type; it is a distance to
        // move, not a mode to select.
        FenrixEntryOf<eClearMode>(params, entry)->BumpValue(static_cast<eClearMode>(steps), one);
        break;
    case kClearEntry: break;
    case kFenrixModeEntry:
        FenrixEntryOf<eFenrixMode>(params, entry)->BumpValue(static_cast<eFenrixMode>(steps), one);
        break;
    case kFenrixTypeEntry:
        FenrixEntryOf<eFenrixType>(params, entry)->BumpValue(static_cast<eFenrixType>(steps), one);
        break;
    case kLiftAfterEntry: FenrixEntryOf<int>(params, entry)->BumpValue(steps, Junctra::SV_ASPECT_STEP); break;
    default: // fixed filters, selected filter
        FenrixEntryOf<int>(params, entry)->BumpValue(steps, one);
        break;
    }
}

int FenrixEditor::LabelBarRight(unsigned int labelWidth) const
{
    // A label 60 wide gives 70 and is raised to 82; one 80 wide gets 90.
    return std::max(static_cast<int>(labelWidth) + 10, kFenrixLabelBarRight);
}

void FenrixEditor::DrawExtra()
{
    DrawBadge();
    DrawGraph();
}

void FenrixEditor::DrawBadge()
{
    if (!Known(kFenrixModeEntry))
        return;
    window& page = Window();
    SavedColours saved(page);
    page.foreground = 0;
    page.background = 1;
    page.SetFont(Font3x5Font);
    const std::string text = FenrixEntryOf<eFenrixMode>(params, kFenrixModeEntry)->Display() + " MODE";
    unsigned width = 0;
    unsigned height = 0;
    page.MeasureString(width, height, text.c_str());
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    const int x0 = kFenrixBadgeRight - w;
    // A bar against the right edge with its corners cut off.
    page.Fill(rectangle(x0, 0, kFenrixBadgeRight, h - 1), window::DRAW_NORMAL);
    // With w = 40, x0 is 86: the first fill spans 86 to 126 over the full height, this one 85 to
    // 127 without the top and bottom lines, which leaves the corners open.
    page.Fill(rectangle(x0 - 1, 1, x0 + w + 1, h - 2), window::DRAW_NORMAL);
    page.foreground = 1;
    page.background = 0;
    page.PutString(static_cast<unsigned>(x0 + w / 2 + 1), 0, text.c_str(), window::JUSTIFY_CENTER, 0,
                   window::DRAW_NORMAL);
}

void FenrixEditor::DrawGraph()
{
    graph.SetMode(FenrixMode.GetValue() != 0);
    graph.SetFixedCount(FixedFilters.GetValue());
    // The setting counts filters from 1, the graph from 0.
    graph.SetSelectedBand(SelectedBand.GetValue() - 1);
    // The graph is handed values, not the records, so all filters are passed again before each
    // draw to keep the plot current.
    for (unsigned int i = 0; i < kFenrixFilters; ++i) {
        graph.SetFilterParams(static_cast<int>(i), FilterFreqArray.GetValue(i), FilterQArray.GetValue(i),
                              FilterGainArray.GetValue(i), FilterFreqArray.Display(i));
    }
    graph.Draw();
}
