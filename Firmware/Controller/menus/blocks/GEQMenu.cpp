#include "menus/blocks/GEQMenu.h"

#include <functional>
#include <mutex>
#include <string>

#include "menus/blocks/GEQEditor.h"
#include "menus/blocks/GEQMenuParams.h"
#include "menus/framework/EditorNew.h"
#include "menus/framework/GenericMenuEditorDrawChild.h"
#include "modes/IModeEventHandler.h"
#include "modes/StateMutex.h"

namespace {

sMenuItem GeqSideItem(GeqSide const& side)
{
    const std::string text = side.itemText;
    return sMenuItem{[text] { return text; },
                     std::bind(EditorNew5<GEQEditor, char const*, void**, int, bool>, std::placeholders::_1, side.title,
                               side.list, static_cast<int>(GEQEditor::kRows), false)};
}

template <class Record, class T>
void FillGeqRecord(Record& record, T start, T max, T min, T step, const char* label, const char* format)
{
    record.value = start;
    record.defaultValue = start;
    record.max = max;
    record.min = min;
    record.step = step;
    record.label = label;
    record.format = format;
}

} // namespace

// The sides' items, then the list of the two mono ones (copies, so after
// them), then the list's own item.
sMenuItem StereoMenuGEQ = GeqSideItem(kGeqSides[0]);
sMenuItem LeftMenuGEQ = GeqSideItem(kGeqSides[1]);
sMenuItem RightMenuGEQ = GeqSideItem(kGeqSides[2]);
sMenuItem LRMenuGEQItems[2] = {LeftMenuGEQ, RightMenuGEQ};
sMenuItem LRMenuGEQ{[] { return std::string("LR MENU"); },
                    std::bind(EditorNew6<GenericMenuEditorDrawChild, char const*, sMenuItem*, int, int, int>,
                              std::placeholders::_1, "", LRMenuGEQItems, 2, 3, 8)};

CGEQMenu _GEQMenu;

sMenuItem* GEQMenu::GetRootMenu() { return EqMenuConfig.value == 1 ? &LRMenuGEQ : &StereoMenuGEQ; }

sMenuItem* CGEQMenu::GetRootMenu() { return GEQMenu::GetRootMenu(); }

void CGEQMenu::initialize(IModeEventHandler* handler)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    modeHandler = handler;
    for (GeqSide const& side : kGeqSides) {
        FillGeqRecord(*side.enable, true, true, false, true, "GRAPHIC EQ", "%d");
        FillGeqRecord(*side.quickCurve, static_cast<eStereoQuickCurve>(0), static_cast<eStereoQuickCurve>(5),
                      static_cast<eStereoQuickCurve>(0), static_cast<eStereoQuickCurve>(1), "QUICK CURVE", "%d");
        GeqGainArrayRecord& gains = *side.gains;
        gains.max = 12.0f;
        gains.min = -12.0f;
        gains.step = 1.0f;
        gains.defaultValue = 0.0f;
        for (unsigned int band = 0; band < kGeqBands; ++band) {
            gains.value[band] = gains.defaultValue;
            gains.label[band] = kGeqBandNames[band];
        }
        gains.format = "%0.0f dB";
    }
    FillGeqRecord(EqMenuConfig, static_cast<eEqMenuConfig>(0), static_cast<eEqMenuConfig>(1),
                  static_cast<eEqMenuConfig>(0), static_cast<eEqMenuConfig>(1), "MenuConfig", "%d");
    // EqMenuConfig is 0 now: the stereo page, until reconfig puts the
    // configured root in place.
    BuildRootPage();
}

void CGEQMenu::reconfig(IModeEventHandler*)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // Every side in every layout: a block the chain lacks reads 0 until a
    // later reconfig finds it. The handler is looked up at each report, so a
    // report before initialize has nobody to go to and is dropped. A binding
    // that throws ends reconfig there, the stack left as it was.
    for (GeqSide const& side : kGeqSides) {
        const unsigned int channel = side.channel;
        side.enable->proxy.create(
            "Preset", side.object, "GraphicEQ", false,
            [this, channel](bool on) { return modeHandler != nullptr && modeHandler->OnEqEnableChange(channel, on); },
            Junctra::SV_ASPECT_UNITS);
        side.quickCurve->proxy.create(
            "Preset", side.object, "QuickCurve", false,
            [this, channel](unsigned int curve) {
                return modeHandler != nullptr && modeHandler->OnEqQuickCurveChange(channel, curve);
            },
            Junctra::SV_ASPECT_UNITS);
        for (unsigned int band = 0; band < kGeqBands; ++band) {
            side.gains->proxies[band].create(
                "Preset", side.object, kGeqBandNames[band], false,
                [this, channel, band](float gain) {
                    return modeHandler != nullptr && modeHandler->OnEqBandGainChange(channel, band, gain);
                },
                Junctra::SV_ASPECT_UNITS);
        }
    }
    BuildRootPage();
}

void CGEQMenu::OnEntry()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // The proxies' held values, never waited for; nothing yet reads 0.
    for (GeqSide const& side : kGeqSides) {
        side.enable->value = side.enable->GetValue();
        side.quickCurve->value = side.quickCurve->GetValue();
        for (unsigned int band = 0; band < kGeqBands; ++band)
            side.gains->value[band] = side.gains->GetValue(band);
    }
    ActivateAndDrawTop();
}
