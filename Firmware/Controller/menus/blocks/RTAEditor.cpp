/*
 * Shows and edits the RTA rows over a list of untyped records that it borrows. The entry's
 * position alone decides the type its record is cast to, so RtaEntry, the switches below and the
 * list must agree on order and types. Known guards each access: an entry outside the list reads as
 * empty text and ignores edits.
 */
#include "menus/blocks/RTAEditor.h"

#include <limits>

#include "menus/blocks/RTAMenuParams.h"

namespace {

// The entries' value types by position (the list's fixed order).
enum RtaEntry : unsigned int { kRate, kGraphOffset, kGraphType, kGraphHold, kGenerator, kAmplitude, kRtaEntries };

// Does no check of its own; callers pass Known first and name the type stored at that position.
template <class T>
CRTAMenuParam<T>* RecordAt(void** params, unsigned int entry)
{
    return static_cast<CRTAMenuParam<T>*>(params[entry]);
}

// An encoder report far beyond any real turn must not overflow the step.
int StepsTimes(int steps, int step)
{
    // The product of two ints fits a long long, so it can be compared with the int limits before
    // narrowing: 2000000000 steps of 2 end at 2147483647.
    const long long product = static_cast<long long>(steps) * step;
    if (product > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (product < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(product);
}

} // namespace

RowListLayout const& RTAEditor::PageLayout()
{
    // Being static, the layout can be handed to the base class before the editor's own members
    // exist, and the reference stays valid afterwards.
    static const RowListLayout layout{rectangle(0, 8, 127, 24), 2, 0, 10, 90, 8, 85, 89, 126};
    return layout;
}

RTAEditor::RTAEditor(IEditorHost* editorHost, void** list, unsigned int count, bool withDone)
    : BlockRowListPage(editorHost, PageLayout(), std::string(), count, withDone), params(list), paramCount(count)
{
}

bool RTAEditor::Known(unsigned int entry) const
{
    // Both bounds count: with a count of 4 the generator and amplitude are unknown, and a null
    // list makes every entry so.
    return entry < kRtaEntries && entry < paramCount && params != nullptr;
}

std::string RTAEditor::EntryLabel(unsigned int entry)
{
    if (!Known(entry))
        return std::string();
    switch (entry) {
    case kRate:
        return RecordAt<eRate>(params, entry)->label;
    case kGraphType:
        return RecordAt<int>(params, entry)->label;
    case kGenerator:
        return RecordAt<eSignalGenerator>(params, entry)->label;
    // Graph offset, graph hold and amplitude are the float records and share this branch.
    default:
        return RecordAt<float>(params, entry)->label;
    }
}

std::string RTAEditor::EntryValue(unsigned int entry)
{
    if (!Known(entry))
        return std::string();
    switch (entry) {
    case kRate:
        return RecordAt<eRate>(params, entry)->Display();
    case kGraphType:
        return RecordAt<int>(params, entry)->Display();
    case kGenerator:
        return RecordAt<eSignalGenerator>(params, entry)->Display();
    default:
        return RecordAt<float>(params, entry)->Display();
    }
}

void RTAEditor::EditEntry(unsigned int entry, int steps, unsigned long)
{
    if (!Known(entry))
        return;
    switch (entry) {
    case kRate:
        // The signed detent count itself is the change, carried in the enumeration's type; the
        // record's step is not read for the two enumeration rows.
        RecordAt<eRate>(params, entry)->BumpValue(static_cast<eRate>(steps), Junctra::SV_ASPECT_UNITS);
        break;
    case kGenerator:
        RecordAt<eSignalGenerator>(params, entry)->BumpValue(static_cast<eSignalGenerator>(steps),
                                                             Junctra::SV_ASPECT_UNITS);
        break;
    case kGraphType: {
        CRTAMenuParam<int>* record = RecordAt<int>(params, entry);
        record->BumpValue(StepsTimes(steps, record->step), Junctra::SV_ASPECT_UNITS);
        break;
    }
    default: {
        CRTAMenuParam<float>* record = RecordAt<float>(params, entry);
        // With the graph offset's step of 0.5, three detents up add 1.5 and two down take off 1.0.
        record->BumpValue(static_cast<float>(steps) * record->step, Junctra::SV_ASPECT_UNITS);
        break;
    }
    }
}
