// The state variables and their definitions, compiled once per value type.
// The sixteen types are split over three files so that they build in parallel.

#include "statevars/SVDefinitionImpl.h"
#include "statevars/SVImpl.h"

namespace OV2 {

template class SV<float>;
template class SV<double>;
template class SV<PyxUnits>;
template class SV<PyxPercent>;
template class SV<PyxError>;

template class SVDefinition<float>;
template class SVDefinition<double>;
template class SVDefinition<PyxUnits>;
template class SVDefinition<PyxPercent>;
template class SVDefinition<PyxError>;

} // namespace OV2
