// The state variables and their definitions, compiled once per value type.
// The sixteen types are split over three files so that they build in parallel.

#include "statevars/SVDefinitionImpl.h"
#include "statevars/SVImpl.h"

namespace OV2 {

template class SV<PyxBlock>;
template class SV<PyxString>;
template class SV<PyxBigBlock>;
template class SV<int64_t>;
template class SV<uint64_t>;

template class SVDefinition<PyxBlock>;
template class SVDefinition<PyxString>;
template class SVDefinition<PyxBigBlock>;
template class SVDefinition<int64_t>;
template class SVDefinition<uint64_t>;

} // namespace OV2
