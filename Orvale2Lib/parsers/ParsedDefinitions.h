#ifndef OV2_PARSEDDEFINITIONS_H
#define OV2_PARSEDDEFINITIONS_H

#include "structure/StructureMember.h"
#include "text/PyxString.h"
#include "values/DAParameterIndex.h"

namespace OV2 {

// The hand-over point between the element readers and the design members of
// "Enum" and "Binding" elements: the readers create those members only
// through the two functions below.

// A new EnumDefinition owned by the caller.
StructureMember* createEnumDefinition(const PyxString& text, bool isScript);
// A new BindingDefinition owned by the caller.
StructureMember* createBindingDefinition(const PyxString& svName, const PyxString& daName, const PyxString& parameter,
                                         bool rawCopy, bool onChange, const DAParameterIndex& index,
                                         const PyxString& script);

} // namespace OV2

#endif
