/*
 * Supplies the wizard pages with texts, bitmaps and speaker pictures, as free functions that can
 * be handed to pages as callbacks. Most texts come from Display of the shared parameter objects; a
 * few are fixed here. Functions that take a number describe that row or value, while those without
 * one read the current model value. The speaker pictures combine the row number with the choices
 * already made, through the small rules in WizardGeneratorRules. Nothing is stored, so a repeated
 * call follows the model.
 */
#include "menus/wizard/WizardPageGenerators.h"

#include "menus/blocks/GEQMenuParams.h"
#include "menus/blocks/PEQMenuParams.h"
#include "menus/wizard/WizardMenuParams.h"

namespace WizardGeneratorRules {

using Stack = SpeakerStackWidget::eSpeakerStackConfig;

// The picture numbers used below are values of the widget's enum. The cast checks nothing, so
// renumbering that enum would change the pictures without a compile error.
Stack StackOf(int n) { return static_cast<Stack>(n); }

// The picture of value n from a small table; past it, the fallback.
template <std::size_t N> eBitMapIndex PictureOf(unsigned int n, const unsigned (&table)[N], unsigned fallback)
{
    // N is deduced from the table, so the bound follows its length. With {111, 110, 109} and
    // fallback 109, n = 1 gives 110 and n = 3 gives 109.
    return static_cast<eBitMapIndex>(n < N ? table[n] : fallback);
}

// The set-up choices as the speaker-stack tables test them.
bool MainSpeakerSet() { return MainSpeakerMode.GetValue() != 0; }
// The value is an enum, so it is cast to int before the test against zero, unlike the two plain
// int modes.
bool SubSpeakerUsed() { return static_cast<int>(UsingSubSpeaker.GetValue()) != 0; }
bool SubSpeakerSet() { return SubSpeakerMode.GetValue() != 0; }

} // namespace WizardGeneratorRules

std::string StaticStartFromWhatGenerator(unsigned int n)
{
    return WizardStartFrom.Display(static_cast<eWizardStartFrom>(n));
}
std::string StaticInputMixingGenerator(unsigned int n) { return InputMixing.Display(static_cast<eInputMixing>(n)); }
std::string StaticGEQSetupGenerator(unsigned int n) { return GEQSetup.Display(static_cast<eGEQSetup>(n)); }
std::string MainSpeakerModeGenerator(int n) { return MainSpeakerMode.Display(n); }
std::string UsingSubSpeakerGenerator(unsigned int n)
{
    return UsingSubSpeaker.Display(static_cast<eUsingSubSpeaker>(n));
}
std::string SubSpeakerModeGenerator(int n) { return SubSpeakerMode.Display(n); }
std::string HighAmplifierSensitivityGenerator(int n) { return HighAmplifierSensitivity.Display(n); }
// The row number itself is taken as the level: row 3 asks for the text of 3.0.
std::string HighAmplifierLevelGenerator(int n) { return HighAmplifierLevel.Display(static_cast<float>(n)); }
std::string MidAmplifierSensitivityGenerator(int n) { return MidAmplifierSensitivity.Display(n); }
std::string MidAmplifierLevelGenerator(int n) { return MidAmplifierLevel.Display(static_cast<float>(n)); }
std::string LowAmplifierSensitivityGenerator(int n) { return LowAmplifierSensitivity.Display(n); }
std::string LowAmplifierLevelGenerator(int n) { return LowAmplifierLevel.Display(static_cast<float>(n)); }
std::string LowAmpBridgeModeGenerator(int n) { return LowAmplifierBridgeMode.Display(n); }
std::string StaticWizardChoiceGenerator(unsigned int n) { return WizardChoice.Display(static_cast<eWizardChoice>(n)); }
std::string StaticTunoraChoiceGenerator(unsigned int n) { return TunoraChoice.Display(static_cast<eTunoraChoice>(n)); }
std::string StaticTunoraMeasurementsGenerator(unsigned int n)
{
    return TunoraMeasurements.Display(static_cast<eTunoraMeasurements>(n));
}

// These answers are worded here and not by the model, so the same row number can read differently
// from page to page. A row past the second gives "Error".
std::string StaticWizardChoiceRedoContGenerator(unsigned int n)
{
    return n == 0 ? "TRY AGAIN" : n == 1 ? "CONTINUE ANYWAY" : "Error";
}
std::string StaticWizardChoiceRedoExitGenerator(unsigned int n)
{
    return n == 0 ? "TRY AGAIN" : n == 1 ? "CANCEL" : "Error";
}
std::string StaticWizardChoiceMatchReferenceGenerator(unsigned int n)
{
    return n == 0 ? "TEST AGAIN" : n == 1 ? "SKIP" : "Error";
}
std::string StaticFenrixTypeGenerator(unsigned int n)
{
    static const char* const texts[] = {"Speech", "Music/Speech", "Music"};
    // Past the three known types the text is empty, unlike the "Error" of the functions above.
    return n < 3 ? texts[n] : std::string();
}

eBitMapIndex StaticInputMixingBitmapGenerator(unsigned int n)
{
    static const unsigned table[] = {98, 99};
    return WizardGeneratorRules::PictureOf(n, table, 99);
}
eBitMapIndex StaticGEQSetupBitmapGenerator(unsigned int n)
{
    // The table runs downwards: row 0 shows 101 and row 1 shows 100, which also serves any later
    // row.
    static const unsigned table[] = {101, 100};
    return WizardGeneratorRules::PictureOf(n, table, 100);
}
eBitMapIndex StaticLowAmplifierBridgeBitmapGenerator(unsigned int n)
{
    static const unsigned table[] = {102, 103};
    return WizardGeneratorRules::PictureOf(n, table, 102);
}
eBitMapIndex StaticFenrixTypeBitmapGenerator(unsigned int n)
{
    static const unsigned table[] = {111, 110, 109};
    return WizardGeneratorRules::PictureOf(n, table, 109);
}
eBitMapIndex TunoraMicPositionBitmapGenerator()
{
    // Position 1 has no case of its own: it shares bitmap 104 with 0 and with every value above 4.
    // TunoraPromptTextGenerator applies the same rule, so picture and text agree.
    switch (static_cast<int>(CurrentMicPosition.GetValue())) {
    case 2: return static_cast<eBitMapIndex>(105);
    case 3: return static_cast<eBitMapIndex>(106);
    case 4: return static_cast<eBitMapIndex>(107);
    default: return static_cast<eBitMapIndex>(104);
    }
}

SpeakerStackWidget::eSpeakerStackConfig MainSpeakerModeSpeakerStackGenerator(unsigned int n)
{
    return WizardGeneratorRules::StackOf(n == 0 ? 1 : 2);
}
// The row n stands for the answer being considered, so the stored sub speaker choice is not read;
// only the main speaker mode comes from the model. With that mode non-zero, row 1 gives picture 4.
SpeakerStackWidget::eSpeakerStackConfig UsingSubSpeakerStackGenerator(unsigned int n)
{
    if (!WizardGeneratorRules::MainSpeakerSet())
        return WizardGeneratorRules::StackOf(n == 0 ? 1 : 3);
    return WizardGeneratorRules::StackOf(n == 0 ? 2 : 4);
}
// Row 1 gives the same pictures, 3 and 4, as the question whether a sub speaker is used; row 0 has
// its own, 32 and 33.
SpeakerStackWidget::eSpeakerStackConfig SubSpeakerModeSpeakerStackGenerator(unsigned int n)
{
    if (!WizardGeneratorRules::MainSpeakerSet())
        return WizardGeneratorRules::StackOf(n == 0 ? 32 : 3);
    return WizardGeneratorRules::StackOf(n == 0 ? 33 : 4);
}
// The row is ignored, since the picture shows the set-up and not the sensitivity. A zero main mode
// gives 5 to 7 and a non-zero one 8 to 10. The sub speaker mode is looked at only when a sub
// speaker is in use, so a mode left over from an earlier choice has no effect without one.
SpeakerStackWidget::eSpeakerStackConfig HighAmplifierSensitivitySpeakerStackGenerator(unsigned int)
{
    const bool m = WizardGeneratorRules::MainSpeakerSet();
    if (!WizardGeneratorRules::SubSpeakerUsed())
        return WizardGeneratorRules::StackOf(m ? 8 : 5);
    if (WizardGeneratorRules::SubSpeakerSet())
        return WizardGeneratorRules::StackOf(m ? 9 : 6);
    return WizardGeneratorRules::StackOf(m ? 10 : 7);
}
SpeakerStackWidget::eSpeakerStackConfig MidAmplifierSensitivitySpeakerStackGenerator(unsigned int)
{
    return WizardGeneratorRules::StackOf(WizardGeneratorRules::MainSpeakerSet() ? 11 : 12);
}
SpeakerStackWidget::eSpeakerStackConfig LowAmplifierSensitivitySpeakerStackGenerator(unsigned int)
{
    // With a zero main mode the choice rests on the sub speaker mode alone, and whether a sub
    // speaker is used is not asked. The non-zero branch does ask, and shows 34 without one.
    if (!WizardGeneratorRules::MainSpeakerSet())
        return WizardGeneratorRules::StackOf(WizardGeneratorRules::SubSpeakerSet() ? 13 : 14);
    if (!WizardGeneratorRules::SubSpeakerUsed())
        return WizardGeneratorRules::StackOf(34);
    return WizardGeneratorRules::StackOf(WizardGeneratorRules::SubSpeakerSet() ? 15 : 16);
}
SpeakerStackWidget::eSpeakerStackConfig OutputLevelCheckSpeakerStackGenerator()
{
    const bool m = WizardGeneratorRules::MainSpeakerSet();
    const bool u = WizardGeneratorRules::SubSpeakerUsed();
    // Pictures come in neighbouring pairs, the first for a non-zero sub speaker mode and the
    // second for zero, so this is added to the first number. Output 3 with main mode non-zero, a
    // sub speaker used and its mode zero gives 23 + 1 = 24.
    const int notS = WizardGeneratorRules::SubSpeakerSet() ? 0 : 1;
    switch (static_cast<int>(LevelAssistOutput.GetValue())) {
    case 0:
    case 8: return WizardGeneratorRules::StackOf(4);
    // The mid outputs have a picture only when the main mode is non-zero and a sub speaker is
    // used; otherwise the result is 0.
    case 1: return WizardGeneratorRules::StackOf(m && u ? 17 + notS : 0);
    case 2: return WizardGeneratorRules::StackOf(m && u ? 19 + notS : 0);
    case 3:
        if (m)
            return WizardGeneratorRules::StackOf(u ? 23 + notS : 40);
        return WizardGeneratorRules::StackOf(u ? 21 + notS : 38);
    case 4:
        if (m)
            return WizardGeneratorRules::StackOf(u ? 27 + notS : 41);
        return WizardGeneratorRules::StackOf(u ? 25 + notS : 39);
    // The low outputs do not depend on either speaker mode, only on whether a sub speaker is used.
    case 5: return WizardGeneratorRules::StackOf(u ? 29 : 42);
    case 6: return WizardGeneratorRules::StackOf(u ? 30 : 43);
    case 7: return WizardGeneratorRules::StackOf(31);
    default: return WizardGeneratorRules::StackOf(0);
    }
}

std::string DisplayErrorTextGenerator() { return LastLoadStatus.Display(); }

std::string TunoraPromptTextGenerator()
{
    int position = static_cast<int>(CurrentMicPosition.GetValue());
    // Any value outside 2 to 4 becomes 1, so a reading of 0 gives "position 1" and not a number
    // that has no microphone picture.
    if (position < 2 || position > 4)
        position = 1;
    return "Start measurement for mic\nposition " + std::to_string(position) + ".";
}

std::string OutputLevelCheckGenerator()
{
    // The numbers are the same outputs as in OutputLevelCheckSpeakerStackGenerator, so a change to
    // the numbering has to be made in both, and in ReferenceAdjustGenerator too.
    switch (static_cast<int>(LevelAssistOutput.GetValue())) {
    case 1: return "Checking left mid level...";
    case 2: return "Checking right mid level...";
    case 3: return "Checking left high level...";
    case 4: return "Checking right high level...";
    case 5: return "Checking left low level...";
    case 6: return "Checking right low level...";
    case 7: return "Checking mono low level...";
    default: return "error";
    }
}

std::string ReferenceAdjustGenerator()
{
    switch (static_cast<int>(LevelAssistOutput.GetValue())) {
    case 1: return "Adjust your left mid amp level.";
    case 2: return "Adjust your right mid amp level.";
    case 3: return "Adjust your left high amp level.";
    case 4: return "Adjust your right high amp level.";
    case 5:
    // Output 7, the mono low output, shares the text of the left one, while the checking page
    // names it separately.
    case 7: return "Adjust your left low amp level.";
    case 6: return "Adjust your right low amp level.";
    default: return "error";
    }
}

std::string RightQuickCurveGenerator(unsigned int n)
{
    return RightQuickCurve.Display(static_cast<eRightQuickCurve>(n));
}
std::string LeftQuickCurveGenerator(unsigned int n) { return LeftQuickCurve.Display(static_cast<eLeftQuickCurve>(n)); }
std::string StereoQuickCurveGenerator(unsigned int n)
{
    return StereoQuickCurve.Display(static_cast<eStereoQuickCurve>(n));
}
std::string PrePeqFlattenGenerator(unsigned int n) { return PrePeqFlatten.Display(static_cast<ePrePeqFlatten>(n)); }
// This parameter takes an int where its neighbours take an enum, hence the different cast.
std::string PrePeqEnableGenerator(unsigned int n) { return PrePeqEnable.Display(static_cast<int>(n)); }
std::string SignalTestCancelGenerator() { return "Setting test tone level..."; }
// Does not look at the main speaker mode: 37 without a sub speaker, else 35 or 36 for a non-zero
// or zero sub speaker mode. Having no argument, it matches the StackGenerator type of
// WizardNextEditor, as the text function above matches TextGenerator.
SpeakerStackWidget::eSpeakerStackConfig SignalTestCancelSpeakerStackGenerator()
{
    if (!WizardGeneratorRules::SubSpeakerUsed())
        return WizardGeneratorRules::StackOf(37);
    return WizardGeneratorRules::StackOf(WizardGeneratorRules::SubSpeakerSet() ? 35 : 36);
}
