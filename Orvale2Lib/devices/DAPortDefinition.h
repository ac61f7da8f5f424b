#ifndef OV2_DAPORTDEFINITION_H
#define OV2_DAPORTDEFINITION_H

#include <cstdint>

#include "devices/DAParameterBase.h"
#include "devices/DAParameterDefinition.h"

namespace OV2 {

// The signal ports of a device-abstraction type: text parameters flagged as
// an input or an output, of port type Audio. They share the id space of the
// type's parameters.
template <class T> class DAInPortDefinition : public DAParameterDefinition<T> {
public:
    DAInPortDefinition(uint32_t id, const PyxString& name, uint32_t width, uint32_t height,
                       const PyxString& widthOption, const PyxString& heightOption, const T& min, const T& max,
                       const T& defaultValue)
        : DAParameterDefinition<T>(id, name, DAParameterBase::FLAG_IN_PORT, width, height, widthOption, heightOption,
                                   min, max, defaultValue)
    {
        this->setPortType(kAudioPortType);
    }

    static constexpr uint32_t kAudioPortType = 1;
};

template <class T> class DAOutPortDefinition : public DAParameterDefinition<T> {
public:
    DAOutPortDefinition(uint32_t id, const PyxString& name, uint32_t width, uint32_t height,
                        const PyxString& widthOption, const PyxString& heightOption, const T& min, const T& max,
                        const T& defaultValue)
        : DAParameterDefinition<T>(id, name, DAParameterBase::FLAG_OUT_PORT, width, height, widthOption, heightOption,
                                   min, max, defaultValue)
    {
        this->setPortType(DAInPortDefinition<T>::kAudioPortType);
    }
};

} // namespace OV2

#endif
