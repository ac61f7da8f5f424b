#ifndef OV2_DAPORTDEFINITION_H
#define OV2_DAPORTDEFINITION_H

#include <cstdint>

#include "devices/DAParameterBase.h"
#include "devices/DAParameterDefinition.h"

namespace OV2 {

// A signal port of a device-abstraction type: a parameter flagged as an input
// or an output, of port type Audio. Ports share the id space of the type's
// parameters.
template <class T, uint32_t kPortFlag> class DAPortDefinition : public DAParameterDefinition<T> {
public:
    static constexpr uint32_t kAudioPortType = 1;

    DAPortDefinition(uint32_t id, const PyxString& name, uint32_t width, uint32_t height, const PyxString& widthOption,
                     const PyxString& heightOption, const T& min, const T& max, const T& defaultValue)
        : DAParameterDefinition<T>(id, name, kPortFlag, width, height, widthOption, heightOption, min, max,
                                   defaultValue)
    {
        this->setPortType(kAudioPortType);
    }
};

template <class T> class DAInPortDefinition : public DAPortDefinition<T, DAParameterBase::FLAG_IN_PORT> {
public:
    using DAPortDefinition<T, DAParameterBase::FLAG_IN_PORT>::DAPortDefinition;
};

template <class T> class DAOutPortDefinition : public DAPortDefinition<T, DAParameterBase::FLAG_OUT_PORT> {
public:
    using DAPortDefinition<T, DAParameterBase::FLAG_OUT_PORT>::DAPortDefinition;
};

} // namespace OV2

#endif
