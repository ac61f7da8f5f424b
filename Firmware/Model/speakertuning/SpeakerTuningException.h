#ifndef OV2_SPEAKERTUNINGEXCEPTION_H
#define OV2_SPEAKERTUNINGEXCEPTION_H

#include "exceptions/OV2Exception.h"
#include "text/PyxString.h"

namespace OV2 {

// "Speaker tuning error": a tuning that cannot be compiled.
class SpeakerTuningException : public OV2Exception {
public:
    SpeakerTuningException();

protected:
    explicit SpeakerTuningException(const std::string& message) : OV2Exception(message) {}
};

// "Missing speaker : <brand> <series> <model>".
class MissingSpeakerTuningException : public SpeakerTuningException {
public:
    MissingSpeakerTuningException(const PyxString& brand, const PyxString& series, const PyxString& model);
};

// "Missing amp : <brand> <series> <model>".
class MissingAmplifierDataException : public SpeakerTuningException {
public:
    MissingAmplifierDataException(const PyxString& brand, const PyxString& series, const PyxString& model);
};

} // namespace OV2

#endif
