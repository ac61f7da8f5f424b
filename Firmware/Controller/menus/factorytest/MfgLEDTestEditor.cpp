/*
 * Walks through a table of panel pictures, one row per step. The keys only move step or darken the
 * panel; Draw reads the row for the current step, puts its text on the LCD and has Picture set the
 * LED groups, dual LEDs and meters from it. A picture also sets what must be dark, so it does not
 * depend on the one before, which lets BACK jump from the last step to the first. Picture does not
 * flush; its caller has to.
 */
#include "menus/factorytest/MfgLEDTestEditor.h"

#include <iterator>

namespace {

const int kGreenLeds[] = {LED_RECALL, LED_GEQ,   LED_XOVER,       LED_PEQ,     LED_FENRIX,
                          LED_COMPRESSOR, LED_DELAY, LED_SUBHARMONIC, LED_LIMITER, LED_RTA};
// The clip LEDs belong to this group, so a row that lights the reds lights them too, without
// naming them in extraLed.
const int kRedLeds[] = {LED_WIZARD,      LED_STORE,      LED_MUTE_LOW_L,  LED_MUTE_LOW_R, LED_MUTE_MID_L,
                        LED_MUTE_MID_R,  LED_MUTE_HIGH_L, LED_MUTE_HIGH_R, LED_CLIP_L,     LED_CLIP_R};
const int kYellowLeds[] = {LED_UTILITY};

// One step's picture and texts; a dual LED or meter of -1 means all of them,
// otherwise only that one is lit (at dualState or meterState) and the others are dark.
struct LedStep {
    // Text for the LCD line at y 8; Draw supplies the lines below it.
    const char* line;
    bool green;
    bool red;
    bool yellow;
    int dualLed;
    DLED_STATE dualState;
    int meter;
    METER_STATE meterState;
    int extraLed; // -1 none; 40 both clip LEDs
};

constexpr int kAll = -1;
// Must differ from the LED ids used in extraLed, since Picture tests for this value first and
// would light both clip LEDs instead of one.
constexpr int kBothClips = 40;

// The row index is the step, so moving one of the first rows also requires a change to the prompts
// in Draw. Row 17, "Confirm Low L On.", sets DLED_LOW_L to yellow and METER_LOW_L to METER_6 and
// leaves the rest dark.
const LedStep kLedSteps[] = {
    {"Confirm all LED's Off.", false, false, false, kAll, DLED_OFF, kAll, METER_OFF, -1},
    {"Confirm all LED's On.", true, true, true, kAll, DLED_YELLOW, kAll, METER_6, -1},
    {"Confirm all Green On.", true, false, false, kAll, DLED_GREEN, kAll, METER_4, -1},
    {"Confirm all Red On.", false, true, false, kAll, DLED_RED, kAll, METER_SEG_6, -1},
    {"Confirm all Yellow On.", false, false, true, kAll, DLED_YELLOW, kAll, METER_SEG_5, -1},
    {"Confirm 1st Meter On.", false, false, false, kAll, DLED_OFF, kAll, METER_1, -1},
    {"Confirm 2nd Meter On.", false, false, false, kAll, DLED_OFF, kAll, METER_SEG_2, -1},
    {"Confirm 3rd Meter On.", false, false, false, kAll, DLED_OFF, kAll, METER_SEG_3, -1},
    {"Confirm 4th Meter On.", false, false, false, kAll, DLED_OFF, kAll, METER_SEG_4, -1},
    {"Confirm 5th Meter On.", false, false, false, kAll, DLED_OFF, kAll, METER_SEG_5, -1},
    {"Confirm 6th Meter On.", false, false, false, kAll, DLED_OFF, kAll, METER_SEG_6, -1},
    {"Confirm DSP CLIP On.", false, false, false, kAll, DLED_OFF, kAll, METER_OFF, kBothClips},
    {"Confirm Thresh Green.", false, false, false, kAll, DLED_GREEN, kAll, METER_OFF, -1},
    {"Confirm Thresh Red.", false, false, false, kAll, DLED_RED, kAll, METER_OFF, -1},
    {"Confirm Thresh Yellow.", false, false, false, kAll, DLED_YELLOW, kAll, METER_OFF, -1},
    {"Confirm Input L On.", false, false, false, kAll, DLED_OFF, METER_INPUT_L, METER_6, LED_CLIP_L},
    {"Confirm Input R On.", false, false, false, kAll, DLED_OFF, METER_INPUT_R, METER_6, LED_CLIP_R},
    {"Confirm Low L On.", false, false, false, DLED_LOW_L, DLED_YELLOW, METER_LOW_L, METER_6, -1},
    {"Confirm Low R On.", false, false, false, DLED_LOW_R, DLED_YELLOW, METER_LOW_R, METER_6, -1},
    {"Confirm Mid L On.", false, false, false, DLED_MID_L, DLED_YELLOW, METER_MID_L, METER_6, -1},
    {"Confirm Mid R On.", false, false, false, DLED_MID_R, DLED_YELLOW, METER_MID_R, METER_6, -1},
    {"Confirm High L On.", false, false, false, DLED_HIGH_L, DLED_YELLOW, METER_HIGH_L, METER_6, -1},
    {"Confirm High R On.", false, false, false, DLED_HIGH_R, DLED_YELLOW, METER_HIGH_R, METER_6, -1},
    {"Confirm Done.", false, false, false, kAll, DLED_OFF, kAll, METER_OFF, -1},
};

// The table is indexed by step without a range check, so a row added or removed without adjusting
// kLastStep has to stop the build.
static_assert(std::size(kLedSteps) == MfgLEDTestEditor::kLastStep + 1, "one picture per step");

} // namespace

MfgLEDTestEditor::MfgLEDTestEditor(IEditorHost* editorHost) : MfgTestScreen(editorHost, "LED Test") {}

IEditor::eEditorRc MfgLEDTestEditor::SelectKeyPressed()
{
    if (step == kLastStep) {
        AllOff();
        return eEditorRcNext;
    }
    ++step;
    return eEditorRcNone;
}

IEditor::eEditorRc MfgLEDTestEditor::BackKeyPressed()
{
    if (step == kLastStep) {
        step = 0; // the technician repeats the test
        return eEditorRcNone;
    }
    // When the test is left part way the panel still shows the current picture, so it is darkened
    // before the screen goes.
    AllOff();
    return eEditorRcCancel;
}

void MfgLEDTestEditor::Group(const int* leds, int count, bool on)
{
    for (int i = 0; i < count; ++i)
        ledOnOff(static_cast<LED_ID>(leds[i]), on ? LED_ON : LED_OFF, false);
}

void MfgLEDTestEditor::AllDual(DLED_STATE state)
{
    for (int led = 0; led < kNumberOfDualLeds; ++led)
        dualLedOnOff(static_cast<DLED_ID>(led), state, false);
}

void MfgLEDTestEditor::AllMeters(METER_STATE state)
{
    for (int meter = 0; meter < kNumberOfMeters; ++meter)
        setMeter(static_cast<METER_ID>(meter), state, false);
}

void MfgLEDTestEditor::AllOff()
{
    // Covers the same groups, dual LEDs and meters as Picture, but flushes itself because the
    // callers leave the screen and do not count on another Draw.
    Group(kGreenLeds, static_cast<int>(std::size(kGreenLeds)), false);
    Group(kRedLeds, static_cast<int>(std::size(kRedLeds)), false);
    Group(kYellowLeds, 1, false);
    AllDual(DLED_OFF);
    AllMeters(METER_OFF);
    flush();
}

void MfgLEDTestEditor::Picture()
{
    const LedStep& s = kLedSteps[step];
    Group(kGreenLeds, static_cast<int>(std::size(kGreenLeds)), s.green);
    Group(kRedLeds, static_cast<int>(std::size(kRedLeds)), s.red);
    Group(kYellowLeds, 1, s.yellow);
    // The LEDs not chosen are sent DLED_OFF rather than skipped: going from step 17 to 18,
    // DLED_LOW_L goes dark in the same pass that turns DLED_LOW_R yellow.
    for (int led = 0; led < kNumberOfDualLeds; ++led)
        dualLedOnOff(static_cast<DLED_ID>(led), s.dualLed == kAll || s.dualLed == led ? s.dualState : DLED_OFF, false);
    for (int meter = 0; meter < kNumberOfMeters; ++meter)
        setMeter(static_cast<METER_ID>(meter), s.meter == kAll || s.meter == meter ? s.meterState : METER_OFF, false);
    // Has to come after the red group, which has just switched both clip LEDs off in the rows that
    // use extraLed.
    if (s.extraLed == kBothClips) {
        ledOnOff(LED_CLIP_R, LED_ON, false);
        ledOnOff(LED_CLIP_L, LED_ON, false);
    } else if (s.extraLed >= 0) {
        ledOnOff(static_cast<LED_ID>(s.extraLed), LED_ON, false);
    }
}

void MfgLEDTestEditor::Draw()
{
    const LedStep& s = kLedSteps[step];
    Begin();
    Line(8, s.line);
    // These prompts announce the following picture, so kNext[step] describes row step + 1: at step
    // 0 it promises all LEDs on. The limit of 3 matches the four entries of kNext.
    if (step <= 3) {
        static const char* const kNext[] = {"all LED's On.", "on all Green LED's.", "on all Red LED's.",
                                            "on all Yellow LED's."};
        Line(16, "Press SELECT to turn");
        Line(24, kNext[step]);
    } else {
        Line(16, "Press SELECT to");
        Line(24, "advance.");
    }
    if (step == kLastStep) {
        Line(36, "Press BACK to");
        Line(44, "repeat test.");
    }
    Picture();
    Finish();
    // Comes after Finish has written the LCD, so the new text and the new panel picture appear
    // together.
    flush();
}
