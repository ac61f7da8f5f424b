#include "menus/blocks/PEQEditor.h"

#include "fonts/Fonts.h"
#include "menus/blocks/PEQMenuKinds.h"
#include "widgets/SavedColours.h"

namespace {

constexpr const char* kPeqHeading = "PARAMETRIC EQ MENU";

} // namespace

RowListLayout const& PEQEditor::PageLayout()
{
    static const RowListLayout layout{rectangle(0, 0, 127, 63), 3, 0, 10, 88, 8, 83, 87, 126};
    return layout;
}

PEQEditor::PEQEditor(IEditorHost* editorHost, std::string pageTitle, void** table, unsigned int count, bool withDone)
    : BlockRowListPage(editorHost, PageLayout(), kPeqHeading, 0, withDone), blockTitle(std::move(pageTitle)),
      params(table), ops(PeqRowOpsOf(table)),
      // A table this menu does not know shows no rows; the known ones have
      // kPeqParamsPerBlock entries at most.
      paramCount(ops == nullptr ? 0 : (count < kPeqParamsPerBlock ? count : kPeqParamsPerBlock))
{
    BuildRows();
    graph.Init(&Window(), 33, 63, 2);
}

unsigned int PEQEditor::BandType(unsigned int band) const
{
    const unsigned int position = PeqListIndex(PeqKind::Type, band);
    if (position >= paramCount)
        return 0;
    // The type records hold the model's index saturated into an int.
    return static_cast<unsigned int>(static_cast<long long>(Ops(position).value(Record(position))));
}

void PEQEditor::BuildRows()
{
    visibleIndex.clear();
    for (unsigned int position = 0; position < paramCount; ++position) {
        const PeqKind kind = PeqKindAt(position);
        const unsigned int band = PeqBandAt(position);
        // A shelf takes its Q from the slope, a bell has no slope.
        if (kind == PeqKind::Q && (BandType(band) == 1 || BandType(band) == 2))
            continue;
        if (kind == PeqKind::Slope && BandType(band) == 0)
            continue;
        visibleIndex.push_back(position);
    }
    SetEntryCount(static_cast<unsigned int>(visibleIndex.size()));
}

bool PEQEditor::TypesAwaited() const
{
    for (unsigned int band = 1; band <= kPeqBandCount; ++band) {
        const unsigned int position = PeqListIndex(PeqKind::Type, band);
        if (position < paramCount && Ops(position).awaiting(Record(position)))
            return true;
    }
    return false;
}

void PEQEditor::ActivateEditor()
{
    // Rows laid out from types still unknown would take keys meant for
    // other rows.
    keyHold.Begin(TypesAwaited());
}

void PEQEditor::DeactivateEditor() { keyHold.Leave(); }

IEditor::eEditorRc PEQEditor::Event(unsigned int id, std::any const&)
{
    if (id == 0) {
        BuildRows();
        if (!TypesAwaited())
            keyHold.End();
    }
    return eEditorRcNone;
}

std::string PEQEditor::EntryLabel(unsigned int entry)
{
    if (!Known(entry))
        return std::string();
    const unsigned int position = visibleIndex[entry];
    return Ops(position).label(Record(position));
}

std::string PEQEditor::EntryValue(unsigned int entry)
{
    if (!Known(entry))
        return std::string();
    const unsigned int position = visibleIndex[entry];
    return Ops(position).display(Record(position));
}

void PEQEditor::EditEntry(unsigned int entry, int steps, unsigned long time)
{
    if (!Known(entry))
        return;
    const unsigned int position = visibleIndex[entry];
    PeqRowOps const& row = Ops(position);
    void* record = Record(position);
    switch (PeqKindAt(position)) {
    case PeqKind::Enable: row.set(record, steps > 0 ? 1.0 : 0.0, Junctra::SV_ASPECT_UNITS); break;
    case PeqKind::Flatten: row.bump(record, steps, Junctra::SV_ASPECT_UNITS); break;
    case PeqKind::Type:
        row.bump(record, steps, Junctra::SV_ASPECT_UNITS);
        // The model has not answered yet: this reads the old type, and its
        // report (event 0) builds the rows again.
        BuildRows();
        break;
    default: row.bump(record, steps, SpeedAspect(steps, time)); break;
    }
}

unsigned int PEQEditor::MarkedBand() const
{
    const unsigned int row = SelectedRow();
    if (WithDone() && row == 0)
        return 0;
    const unsigned int entry = WithDone() ? row - 1 : row;
    return Known(entry) ? PeqBandAt(visibleIndex[entry]) : 0;
}

void PEQEditor::DrawUnderTitle()
{
    window& page = Window();
    SavedColours saved(page);
    page.SetFont(Font3x5Font);
    unsigned width = 0;
    unsigned height = 0;
    page.MeasureString(width, height, blockTitle.c_str());
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    // Two overlapping fills leave the box's four corner pixels clear.
    page.Fill(rectangle(126 - w, 0, 126, h - 1), window::DRAW_NORMAL);
    page.Fill(rectangle(125 - w, 1, 127, h - 2), window::DRAW_NORMAL);
    page.foreground = 1;
    page.background = 0;
    page.PutString(static_cast<unsigned>(127 - w), 0, blockTitle.c_str(), window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
}

void PEQEditor::DrawExtra()
{
    graph.Peq_SetCurBand(MarkedBand());
    // Every band is drawn with its current values, its hidden rows too.
    for (unsigned int band = 1; band <= kPeqBandCount; ++band) {
        PeqGraph::Band& drawn = graph.bands[band - 1];
        const auto read = [&](PeqKind kind) {
            const unsigned int position = PeqListIndex(kind, band);
            return position < paramCount ? Ops(position).value(Record(position)) : 0.0;
        };
        drawn.type = static_cast<int>(read(PeqKind::Type));
        drawn.frequency = read(PeqKind::Freq);
        drawn.gain = read(PeqKind::Gain);
        drawn.Q = read(PeqKind::Q);
        drawn.slope = read(PeqKind::Slope);
    }
    graph.Draw();
}
