/*
 * Supplies the texts and edits of the subharmonic page's setting rows and draws three level meters
 * below them. The rows come from the caller's list, which must outlive the page because only its
 * pointer is kept. Edits go to the listed record, while the meters are read afresh from their
 * global records at each draw.
 */
#include "menus/blocks/SubHEditor.h"

#include <algorithm>

#include "fonts/Fonts.h"
#include "menus/blocks/SubHMenuParams.h"
#include "widgets/GainScaleDotDecorator.h"
#include "widgets/GainScaleNumericDecorator.h"
#include "widgets/SavedColours.h"

namespace {

// The list is untyped, so each entry must have been stored as CSubHMenuParam<int>*; a float record
// would be misread.
CSubHMenuParam<int>* SubHEntryOf(void** params, unsigned int entry)
{
    return static_cast<CSubHMenuParam<int>*>(params[entry]);
}

// The meters' scale: dB to pixels along the bar.
void AddSubHReferencePoints(LevelMeter& meter)
{
    // The scale is stretched towards the top: the lowest 20 dB take 22 pixels, the highest 6 dB
    // take 18.
    const struct {
        float db;
        int pixel;
    } points[] = {{-60.0f, 0}, {-40.0f, 22}, {-24.0f, 40}, {-12.0f, 58}, {-6.0f, 76}, {0.0f, 94}};
    for (auto const& p : points)
        meter.AddReferencePoint(p.db, p.pixel);
}

// A bar with a row of scale dots under it.
void InitDottedMeter(LevelMeter& meter, rectangle r)
{
    auto* dots = new GainScaleDotDecorator;
    // The dots get the full rectangle first; the bar is then laid out in what ReduceRectangle
    // leaves.
    dots->Init(&meter, r, GainScaleDotDecorator::POSITION_BOTTOM);
    dots->ReduceRectangle(r);
    meter.Init(r, LevelMeterWidget::ORIENTATION_HORIZONTAL);
    meter.AddDecorator(dots);
    AddSubHReferencePoints(meter);
}

} // namespace

RowListLayout const& SubHEditor::PageLayout()
{
    static const RowListLayout layout{rectangle(0, 0, 127, 63), 3, 0, 10, 90, 8, 85, 89, 126};
    return layout;
}

// A count above four is cut for entries only: with 6, the base still gets 6, and Known turns
// entries 4 and 5 into empty texts.
SubHEditor::SubHEditor(IEditorHost* editorHost, void** list, unsigned int count, bool)
    : BlockRowListPage(editorHost, PageLayout(), "SUBHARMONIC SYNTH MENU", count, false), params(list),
      entries(std::min(count, kSubHRows))
{
    InitDottedMeter(synthesisMeter, rectangle(30, 34, 124, 39));
    InitDottedMeter(upperBandMeter, rectangle(30, 42, 124, 47));

    // The lowest meter carries the scale's numbers under its dots.
    rectangle r(30, 50, 124, 62);
    // The numbers take the bottom strip first and the dots the bottom of the rest, so swapping the
    // two would put the dots lowest.
    auto* numbers = new GainScaleNumericDecorator;
    numbers->Init(&lowerBandMeter, r, &Font3x5Font, &Window(), GainScaleNumericDecorator::POSITION_BOTTOM, true);
    numbers->ReduceRectangle(r);
    auto* dots = new GainScaleDotDecorator;
    dots->Init(&lowerBandMeter, r, GainScaleDotDecorator::POSITION_BOTTOM);
    dots->ReduceRectangle(r);
    lowerBandMeter.Init(r, LevelMeterWidget::ORIENTATION_HORIZONTAL);
    lowerBandMeter.AddDecorator(dots);
    lowerBandMeter.AddDecorator(numbers);
    AddSubHReferencePoints(lowerBandMeter);
}

bool SubHEditor::Known(unsigned int entry) const { return params != nullptr && entry < entries; }

std::string SubHEditor::EntryLabel(unsigned int entry)
{
    return Known(entry) ? SubHEntryOf(params, entry)->label : std::string();
}

std::string SubHEditor::EntryValue(unsigned int entry)
{
    return Known(entry) ? SubHEntryOf(params, entry)->Display() : std::string();
}

// Entry 0 is taken for the switch, which holds only while MenuSubHParamList lists it first.
void SubHEditor::EditEntry(unsigned int entry, int steps, unsigned long)
{
    if (!Known(entry))
        return;
    // The switch steps by its own values, the levels in percent.
    SubHEntryOf(params, entry)->BumpValue(steps, entry == 0 ? Junctra::SV_ASPECT_UNITS : Junctra::SV_ASPECT_NORMALISED);
}

void SubHEditor::DrawExtra()
{
    // An unbound meter reads 0 dB, its full scale.
    synthesisMeter.SetValue(SubharmonicsSubSynthLevel.GetValue());
    synthesisMeter.Draw();
    upperBandMeter.SetValue(SubharmonicsUpperBandLevel.GetValue());
    upperBandMeter.Draw();
    lowerBandMeter.SetValue(SubharmonicsLowerBandLevel.GetValue());
    lowerBandMeter.Draw();

    window& page = Window();
    SavedColours saved(page);
    page.foreground = 0;
    page.background = 1;
    page.SetFont(Font3x5Font);
    // Each text starts one pixel above its meter's top (33 beside 34), so the two must be moved
    // together.
    page.PutString(2, 33, "LEVEL", window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
    page.PutString(2, 41, "36-56", window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
    page.PutString(2, 49, "24-36", window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
}
