#ifndef OV2_VELLSPEAKERTUNING_H
#define OV2_VELLSPEAKERTUNING_H

// The speaker-tuning applier: turns the wizard's speaker and amplifier
// choices into a plan (the tuning files, the compiled main and sub cabinets
// with matched amplifier gains, the chain types) that is applied to the preset.
//
// Crossover types: 0 full-range mains alone; 1 full range with a mono sub
// feed; 2 full range with stereo subs, or two-way mains alone; 3 two-way with
// a mono sub feed; 4 two-way with stereo subs. subMode: 0 no sub, 1 mono, 2 stereo.

#include <initializer_list>
#include <map>

#include "records/AmplifierData.h"
#include "records/AmplifierInfo.h"
#include "records/CabinetInfo.h"
#include "records/SpeakerTuning.h"
#include "speakertuning/SpeakerChoice.h"

namespace OV2 {

class Console;
class VellWizard;

class vellSpeakerTuning {
public:
    // Starts with "Custom" speakers and amplifiers and the two-way, stereo-sub layout.
    explicit vellSpeakerTuning(VellWizard& owner);

    // --- Current choices (the "SetupWizardCurrentChoices" object, as text) -----
    // Nothing, or the value left as it was, when VD 0 or the store is absent;
    // a name the store does not have throws BadSVException.
    void setCurrentChoiceSV(PyxString name, PyxString value);
    void getCurrentChoiceSV(PyxString name, PyxString& value);
    bool defaultCurrentChoices();
    // Reads every choice and resolves and compiles the tuning; false after a
    // failure, whose text is then the wizard's user message.
    bool preprocess();
    void setCrossoverType(Speaker main, Speaker sub);
    // Rebuild the chain for the plan / apply the tuning, then copy the
    // current choices to the stored ones; wizard error 1 when the choices
    // do not resolve.
    void configChange();
    void apply();
    bool validateCurrentChoices();
    float getSubImpedance();
    // Writes the plan into the "Preset" VD (the chain, the output bands, the
    // preset's name); after a successful preprocess only.
    void loadTuning();

    // --- Database look-ups ---------------------------------------------------
    // Fills the identity from the amplifier; whether the database lists it.
    bool findAmpFile(Amp amp, AmplifierInfo& info);
    // Loads the identity's data through the database (which throws on a bad
    // file) and copies it; false, data unchanged, when nothing is stored.
    bool getAmpDataFromFile(AmplifierData& data, AmplifierInfo& info);
    // False when the file does not read.
    bool getTuningFromFile(SpeakerTuning& tuning, PyxString path);

    // --- Resolution and compilation ------------------------------------------
    // Exact match: brand and series; for "Main" also mode against Type and
    // model; for "Sub" the model.
    bool speakerMatches(Speaker speaker, CabinetInfo cabinet);
    // One file serving the whole choice; both paths become its path.
    bool findTuningFile(Speaker main, Speaker sub, PyxString& mainPath, PyxString& subPath);
    // The first pair file whose main (sub) cabinet is the chosen speaker.
    bool findMainTuningFile(Speaker main, PyxString& mainPath);
    bool findSubTuningFile(Speaker sub, PyxString& subPath);
    // Reads mainTuningFile and subTuningFile into mainCabinet and subCabinet
    // (with the sub swap when they differ) and sets the output PEQ types.
    bool compileTuning();
    // Moves the sub of the sub's pair file (d) into the main speaker's pair
    // file (b), with its crossover, at b's level corrected for sensitivity
    // and impedance; a's lowest input takes c's high-pass.
    bool doSubSwap(Cabinet& a, Cabinet& c, Cabinet& b, Cabinet& d);

    // --- Amplifier gain matching ---------------------------------------------
    // The gain at the amplifier's sensitivity and level, 0 when none is selected.
    float getAmpGain(Amp amp, AmplifierData& data);
    // Loads the three amplifiers' data and shifts the compiled cabinets'
    // first-input gains by the amplifier gain differences.
    bool doAmpMath();

    Speaker mainSpeaker;
    Speaker subSpeaker;
    PyxString mainTuningFile;
    PyxString subTuningFile;
    XOverType crossoverType = 4;
    int32_t subMode = 2;
    PEQType highPeqType = 2;
    PEQType midPeqType = 2;
    PEQType lowPeqType = 2;
    GEQType geqType = 1;
    // Stereo until the choices say otherwise, as the shipped chain is.
    InputType inputType = 1;
    Cabinet mainCabinet;
    Cabinet subCabinet;
    Amp highAmp;
    Amp midAmp;
    Amp lowAmp;
    AmplifierInfo highAmpInfo;
    AmplifierInfo midAmpInfo;
    AmplifierInfo lowAmpInfo;
    AmplifierData highAmpData;
    AmplifierData midAmpData;
    AmplifierData lowAmpData;
    VellWizard& wizard;

private:
    bool isOlderTuning(const Cabinet& cabinet) const;
    void loadAmplifier(const Amp& amp, AmplifierInfo& info, AmplifierData& data);
    // The choice as text; empty when the store is absent.
    PyxString currentChoice(const char* name);
    // Reads the choices into the plan's speakers, types and amplifiers.
    void readChoices();
    // Writes the first usable cabinet of the map into the choice; a powered
    // one also names its amplifier in ampChoices. Whether it was powered.
    bool takeFirstUsable(const std::map<CabinetInfo, PyxString>& cabinets, const char* choice,
                         std::initializer_list<const char*> ampChoices);
    // Names the current preset when the wizard's automatic naming is on.
    void nameCurrentPreset(const PyxString& name);
};

// The maximum input at the amplifier's sensitivity and level, 20 when none is selected.
float getAmpMaxInput(Amp amp, AmplifierData& data);

// Writes one output band through the console, each value through its SV's
// law: the crossover band at the prefix path (".../Crossover\\SV\\Band_1_"),
// the output PEQ, delay and limiter objects at their paths. A line the
// console refuses or cannot send leaves that SV as it was.
void setUpBand(Console& console, const CabinetInput& input, const PyxString& crossoverPrefix, const PyxString& peq,
               const PyxString& delay, const Amp& amp, AmplifierData& data, const PyxString& limiter);

} // namespace OV2

#endif
