#include "parsers/ParsedDefinitions.h"

#include "structure/BindingDefinition.h"
#include "structure/EnumDefinition.h"

namespace OV2 {

StructureMember* createEnumDefinition(const PyxString& text, bool isScript)
{
    return new EnumDefinition(text, isScript);
}

StructureMember* createBindingDefinition(const PyxString& svName, const PyxString& daName, const PyxString& parameter,
                                         bool rawCopy, bool onChange, const DAParameterIndex& index,
                                         const PyxString& script)
{
    return new BindingDefinition(svName, daName, parameter, rawCopy, onChange, index, script);
}

} // namespace OV2
