#include "objects/BindingCallback.h"

#include <string>

namespace OV2 {

void BindingCallback::onSvChange(PyxObject&, SVBase& sv, bool changed, const GlobalAddress&)
{
    m_binding.copyFromSV(sv, changed);
}

void BindingCallback::startSensorRead(PyxObject&, SVBase&) { m_binding.startSensorRead(); }

PyxString BindingCallback::toString() { return "Binding callback to " + std::to_string(getSVId()); }

} // namespace OV2
