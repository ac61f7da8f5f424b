// The state variables and their definitions, compiled once per value type.
// The sixteen types are split over three files so that they build in parallel.

#include "statevars/SVDefinitionImpl.h"
#include "statevars/SVImpl.h"

namespace OV2 {

template class SV<int8_t>;
template class SV<uint8_t>;
template class SV<int16_t>;
template class SV<uint16_t>;
template class SV<int32_t>;
template class SV<uint32_t>;

template class SVDefinition<int8_t>;
template class SVDefinition<uint8_t>;
template class SVDefinition<int16_t>;
template class SVDefinition<uint16_t>;
template class SVDefinition<int32_t>;
template class SVDefinition<uint32_t>;

} // namespace OV2
