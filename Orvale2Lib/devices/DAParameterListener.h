#ifndef OV2_DAPARAMETERLISTENER_H
#define OV2_DAPARAMETERLISTENER_H

namespace OV2 {

class DAParameterBase;
class DAParameterIndex;

// Told after every set of any element of a parameter, changed or not. A
// parameter does not own its listeners: a listener removes itself before it
// goes away.
class DAParameterListener {
public:
    virtual ~DAParameterListener() = default;
    virtual void onChange(DAParameterBase& parameter, const DAParameterIndex& index, bool changed) = 0;
};

} // namespace OV2

#endif
