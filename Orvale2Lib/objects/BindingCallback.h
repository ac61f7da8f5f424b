#ifndef OV2_BINDINGCALLBACK_H
#define OV2_BINDINGCALLBACK_H

#include "objects/ObjectCallback.h"
#include "statevars/SVBinding.h"

namespace OV2 {

// The observer through which an SV drives a device-abstraction parameter
// element: it holds the binding and watches the one SV (type 1).
class BindingCallback : public ObjectCallback {
public:
    BindingCallback(ScriptVariableContext* parentContext, SVBase& sv, DeviceAbstraction& da, const SVBindingInfo& info)
        : m_binding(parentContext, sv, da, info)
    {
    }

    // Copies the SV's new value to the bound element.
    void onSvChange(PyxObject& origin, SVBase& sv, bool changed, const GlobalAddress& requester) override;
    void startSensorRead(PyxObject& origin, SVBase& sv) override;
    // "Binding callback to " and the SV id.
    PyxString toString() override;
    int getType() const override { return 1; }
    uint16_t getSVId() const override { return m_binding.getInfo().svId; }

    SVBinding& getBinding() { return m_binding; }

private:
    SVBinding m_binding;
};

} // namespace OV2

#endif
