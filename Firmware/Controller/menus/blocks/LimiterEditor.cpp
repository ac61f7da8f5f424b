#include "menus/blocks/LimiterEditor.h"

#include "fonts/Fonts.h"
#include "menus/blocks/LimiterMenuParams.h"
#include "widgets/SavedColours.h"

namespace {

enum LimiterEntry : unsigned int {
    kLimiterEnable,
    kLimiterThreshold,
    kLimiterGlidek,
    kLimiterMeter,
    kLimiterReduction,
    kLimiterEntries
};

template <class T>
CLimiterMenuParam<T>* LimiterRecordAt(void** params, unsigned int entry)
{
    return static_cast<CLimiterMenuParam<T>*>(params[entry]);
}

} // namespace

RowListLayout const& LimiterEditor::PageLayout()
{
    static const RowListLayout layout{rectangle(0, 0, 127, 63), 3, 0, 10, 90, 8, 85, 89, 126};
    return layout;
}

LimiterEditor::LimiterEditor(IEditorHost* editorHost, std::string tabTitle, void** list, unsigned int count,
                             bool withDone)
    : BlockRowListPage(editorHost, PageLayout(), "LIMITER MENU", count, withDone), bandTitle(std::move(tabTitle)),
      params(list), panel(Window())
{
}

std::string LimiterEditor::EntryLabel(unsigned int entry)
{
    switch (entry) {
    case kLimiterEnable:
        return LimiterRecordAt<bool>(params, entry)->label;
    case kLimiterThreshold:
    case kLimiterReduction:
        return LimiterRecordAt<float>(params, entry)->label;
    case kLimiterGlidek:
        return LimiterRecordAt<int>(params, entry)->label;
    case kLimiterMeter:
        return LimiterRecordAt<eLimiterThresholdMeter>(params, entry)->label;
    default:
        return std::string();
    }
}

std::string LimiterEditor::EntryValue(unsigned int entry)
{
    switch (entry) {
    case kLimiterEnable:
        return LimiterRecordAt<bool>(params, entry)->Display();
    case kLimiterThreshold:
    case kLimiterReduction:
        return LimiterRecordAt<float>(params, entry)->Display();
    case kLimiterGlidek:
        return LimiterRecordAt<int>(params, entry)->Display();
    case kLimiterMeter:
        return LimiterRecordAt<eLimiterThresholdMeter>(params, entry)->Display();
    default:
        return std::string();
    }
}

void LimiterEditor::EditEntry(unsigned int entry, int steps, unsigned long time)
{
    switch (entry) {
    case kLimiterEnable:
        LimiterRecordAt<bool>(params, entry)->SetValue(steps > 0, Junctra::SV_ASPECT_UNITS);
        break;
    case kLimiterThreshold:
        LimiterRecordAt<float>(params, entry)->BumpValue(static_cast<float>(steps), SpeedAspect(steps, time));
        break;
    case kLimiterGlidek:
        LimiterRecordAt<int>(params, entry)->BumpValue(steps, Junctra::SV_ASPECT_UNITS);
        break;
    case kLimiterMeter:
        LimiterRecordAt<eLimiterThresholdMeter>(params, entry)
            ->BumpValue(static_cast<eLimiterThresholdMeter>(steps), Junctra::SV_ASPECT_UNITS);
        break;
    case kLimiterReduction:
        LimiterRecordAt<float>(params, entry)->BumpValue(static_cast<float>(steps), Junctra::SV_ASPECT_UNITS);
        break;
    default:
        break;
    }
}

void LimiterEditor::DrawTitleTab()
{
    window& page = Window();
    SavedColours saved(page);
    page.SetFont(Font3x5Font);
    unsigned width = 0;
    unsigned height = 0;
    page.MeasureString(width, height, bandTitle.c_str());
    if (width == 0 || height == 0)
        return;
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    page.foreground = 0;
    page.background = 1;
    page.Fill(rectangle(126 - w, 0, 126, h - 1), window::DRAW_NORMAL);
    page.Fill(rectangle(125 - w, 1, 127, h - 2), window::DRAW_NORMAL);
    page.foreground = 1;
    page.background = 0;
    page.PutString(126, 0, bandTitle.c_str(), window::JUSTIFY_RIGHT, 0, window::DRAW_NORMAL);
}

void LimiterEditor::DrawExtra()
{
    DrawTitleTab();
    // A limiter holds its output at the threshold: no slope above it, no
    // gain offset.
    panel.Draw({LimiterRecordAt<float>(params, kLimiterThreshold)->GetValue(), 0.0f, 0.0f,
                static_cast<unsigned int>(LimiterRecordAt<eLimiterThresholdMeter>(params, kLimiterMeter)->GetValue()),
                LimiterRecordAt<float>(params, kLimiterReduction)->GetValue()});
}
