/*
 * Builds the exception texts of speaker tuning; the two "Missing" types pass their own message
 * through the protected constructor of SpeakerTuningException, so one handler for that base
 * catches a lost speaker and a lost amplifier alike.
 */
#include "speakertuning/SpeakerTuningException.h"

namespace OV2 {

SpeakerTuningException::SpeakerTuningException() : OV2Exception("Speaker tuning error") {}

MissingSpeakerTuningException::MissingSpeakerTuningException(const PyxString& brand, const PyxString& series,
                                                             const PyxString& model)
    : SpeakerTuningException("Missing speaker : " + brand + " " + series + " " + model)
{
}

MissingAmplifierDataException::MissingAmplifierDataException(const PyxString& brand, const PyxString& series,
                                                             const PyxString& model)
    : SpeakerTuningException("Missing amp : " + brand + " " + series + " " + model)
{
}

} // namespace OV2
