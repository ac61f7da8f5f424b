// Amplifier gain matching: the selected data entry of an amplifier and the
// shift of the compiled cabinets' input gains by the amplifier gain differences.

#include "speakertuning/SpeakerTuningException.h"
#include "speakertuning/vellSpeakerTuning.h"

namespace OV2 {

namespace {
// The first data entry whose selection is the amplifier's level, in the
// sensitivity settings named by its sensitivity (any, when there is only
// one). "Kelvo" amplifiers name them by maximum analogue input.
const AmpData* selectedData(const Amp& amp, const AmplifierData& data)
{
    const bool single = data.Specifications.size() == 1;
    for (const AmpSpecs& setting : data.Specifications) {
        const PyxString& name = data.Series == "Kelvo" ? setting.MaxAnalogInput : setting.Sensitivity;
        if (!single && amp.sensitivity != name)
            continue;
        for (const AmpData& entry : setting.Data) {
            if (entry.Selection == amp.level)
                return &entry;
        }
    }
    return nullptr;
}

bool isCustom(const Amp& amp) { return amp.model == CustomString; }

// reference + gain - driving, in single precision.
void shiftGain(float& gain, float reference, float driving) { gain = reference + gain - driving; }
} // namespace

float vellSpeakerTuning::getAmpGain(Amp amp, AmplifierData& data)
{
    const AmpData* entry = selectedData(amp, data);
    return entry != nullptr ? entry->Gain : 0.0f;
}

float getAmpMaxInput(Amp amp, AmplifierData& data)
{
    const AmpData* entry = selectedData(amp, data);
    return entry != nullptr ? entry->MaxInput : 20.0f;
}

void vellSpeakerTuning::loadAmplifier(const Amp& amp, AmplifierInfo& info, AmplifierData& data)
{
    try {
        findAmpFile(amp, info);
        getAmpDataFromFile(data, info);
    } catch (const OV2Exception&) {
        throw MissingAmplifierDataException(amp.brand, amp.series, amp.model);
    }
}

bool vellSpeakerTuning::doAmpMath()
{
    loadAmplifier(highAmp, highAmpInfo, highAmpData);
    loadAmplifier(midAmp, midAmpInfo, midAmpData);
    loadAmplifier(lowAmp, lowAmpInfo, lowAmpData);
    const auto gain = [this](const Amp& amp, AmplifierData& data) { return getAmpGain(amp, data); };
    // A cabinet without inputs is a range error, never read unchecked.
    const auto mainInput = [this]() -> float& { return mainCabinet.Inputs.at(0).Gain; };
    const auto subInput = [this]() -> float& { return subCabinet.Inputs.at(0).Gain; };

    switch (crossoverType) {
    case 1:
    case 2:
        if (isCustom(highAmp) || isCustom(lowAmp))
            break;
        if (subMode == 0)
            shiftGain(mainInput(), gain(lowAmp, lowAmpData), gain(highAmp, highAmpData));
        else
            shiftGain(subInput(), gain(highAmp, highAmpData), gain(lowAmp, lowAmpData));
        break;
    case 3:
    case 4:
        if (!isCustom(highAmp) && !isCustom(midAmp))
            shiftGain(mainInput(), gain(midAmp, midAmpData), gain(highAmp, highAmpData));
        if (!isCustom(lowAmp) && !isCustom(midAmp))
            shiftGain(subInput(), gain(midAmp, midAmpData), gain(lowAmp, lowAmpData));
        break;
    default: break;
    }
    if (subMode != 0 && lowAmp.bridged != 0)
        subInput() -= 6.0f;
    return true;
}

} // namespace OV2
