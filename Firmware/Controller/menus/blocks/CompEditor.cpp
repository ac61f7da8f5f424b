#include "menus/blocks/CompEditor.h"

#include <limits>

#include "menus/blocks/CompMenuParams.h"

namespace {

enum CompFiveRow : unsigned int { kCompEnable, kCompThreshold, kCompRatio, kCompGain, kCompGlidek };
enum CompKnobRow : unsigned int { kKnobEnable, kKnobMore };

// The one-knob amount moves by the detents, saturating (the record then
// keeps it within 0 .. 100).
int CompMoreTarget(int current, int steps)
{
    const long long sum = static_cast<long long>(current) + steps;
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

template <class T>
CCompMenuParam<T>* CompRecordAt(CompParamList const* list, unsigned int entry)
{
    return static_cast<CCompMenuParam<T>*>(list->params[entry]);
}

} // namespace

RowListLayout const& CompEditor::PageLayout()
{
    static const RowListLayout layout{rectangle(0, 0, 127, 63), 3, 0, 10, 90, 8, 85, 89, 126};
    return layout;
}

CompEditor::CompEditor(IEditorHost* editorHost, void** compLists, unsigned int count)
    : BlockRowListPage(editorHost, PageLayout(), "COMPRESSOR MENU", 0, false), lists(compLists), listCount(count),
      panel(Window())
{
    FollowType();
}

CompParamList const* CompEditor::ListOf(unsigned int type) const
{
    if (type >= listCount)
        return nullptr;
    return static_cast<CompParamList const*>(lists[type]);
}

void CompEditor::FollowType()
{
    shownType = static_cast<unsigned int>(CompType.GetValue());
    CompParamList const* list = ListOf(shownType);
    SetEntryCount(list != nullptr ? static_cast<unsigned int>(list->count) : 0);
}

// The rules follow the type and the enable: the hand-set rules for type 0
// and for type 2 while off, the one-knob rules for type 1 while on (type 1
// while off draws the same two rows either way). The two other cases keep
// their own type's rules: type 1 while off, because its second row is the
// local MORE amount, which the hand-set rules would bump as a threshold;
// type 2 while on, so that its five rows show and can be edited, the switch
// among them, rather than standing blank and dead.
CompEditor::RuleSet CompEditor::Rules() const
{
    CompParamList const* list = ListOf(shownType);
    if (list == nullptr)
        return NoRows;
    return shownType == 1 ? EnableAndMore : FiveRows;
}

IEditor::eEditorRc CompEditor::Event(unsigned int id, std::any const&)
{
    if (id == 1) {
        FollowType();
        if (!CompType.Awaiting())
            keyHold.End();
    }
    return eEditorRcNone;
}

void CompEditor::ActivateEditor()
{
    FollowType();
    // The rows of a type still unknown would take keys meant for others.
    keyHold.Begin(CompType.Awaiting());
}

void CompEditor::DeactivateEditor() { keyHold.Leave(); }

std::string CompEditor::EntryLabel(unsigned int entry)
{
    // The page's rows are its list's entries, so entry is within the list.
    CompParamList const* list = ListOf(shownType);
    const RuleSet rules = Rules();
    if (rules == NoRows)
        return std::string();
    if (entry == kCompEnable)
        return CompRecordAt<bool>(list, entry)->label;
    if (rules == EnableAndMore || entry == kCompGlidek)
        return CompRecordAt<int>(list, entry)->label;
    return CompRecordAt<float>(list, entry)->label;
}

std::string CompEditor::EntryValue(unsigned int entry)
{
    CompParamList const* list = ListOf(shownType);
    const RuleSet rules = Rules();
    if (rules == NoRows)
        return std::string();
    if (entry == kCompEnable)
        return CompRecordAt<bool>(list, entry)->Display();
    if (rules == EnableAndMore || entry == kCompGlidek)
        return CompRecordAt<int>(list, entry)->Display();
    return CompRecordAt<float>(list, entry)->Display();
}

void CompEditor::EditEntry(unsigned int entry, int steps, unsigned long time)
{
    CompParamList const* list = ListOf(shownType);
    switch (Rules()) {
    case FiveRows:
        switch (entry) {
        case kCompEnable:
            CompRecordAt<bool>(list, entry)->SetValue(steps > 0, Junctra::SV_ASPECT_UNITS);
            break;
        case kCompThreshold:
            CompRecordAt<float>(list, entry)->BumpValue(static_cast<float>(steps), Junctra::SV_ASPECT_UNITS);
            break;
        case kCompRatio:
            CompRecordAt<float>(list, entry)->BumpValue(static_cast<float>(steps), Junctra::SV_ASPECT_STEP);
            break;
        case kCompGain:
            CompRecordAt<float>(list, entry)->BumpValue(static_cast<float>(steps), SpeedAspect(steps, time));
            break;
        case kCompGlidek:
            CompRecordAt<int>(list, entry)->BumpValue(steps, Junctra::SV_ASPECT_UNITS);
            break;
        default:
            break;
        }
        break;
    case EnableAndMore:
        if (entry == kKnobEnable) {
            CompRecordAt<bool>(list, entry)->SetValue(steps > 0, Junctra::SV_ASPECT_UNITS);
        } else if (entry == kKnobMore) {
            CCompMenuParam<int>* more = CompRecordAt<int>(list, entry);
            more->SetValue(CompMoreTarget(more->GetValue(), steps), Junctra::SV_ASPECT_UNITS);
        }
        break;
    case NoRows:
        break;
    }
}

void CompEditor::DrawExtra()
{
    // A ratio below 1:1 (or none yet) draws as 1:1.
    float ratio = Ratio.GetValue();
    if (!(ratio >= 1.0f))
        ratio = 1.0f;
    panel.Draw({Threshold.GetValue(), 1.0f / ratio, CompGain.GetValue(),
                static_cast<unsigned int>(CompressorThresholdMeter.GetValue()),
                CompressorGainReductionMeter.GetValue()});
}
