#include "parsers/ParsedDefinitions.h"

#include "exceptions/Exceptions.h"

namespace OV2 {

void ParsedEnumDefinition::serialize(PyxStream&) const { throw PyxStreamWriteException(); }

void ParsedBindingDefinition::serialize(PyxStream&) const { throw PyxStreamWriteException(); }

StructureMember* createEnumDefinition(const PyxString& text, bool isScript)
{
    return new ParsedEnumDefinition(text, isScript);
}

StructureMember* createBindingDefinition(const PyxString& svName, const PyxString& daName, const PyxString& parameter,
                                         bool rawCopy, bool onChange, const DAParameterIndex& index,
                                         const PyxString& script)
{
    return new ParsedBindingDefinition(svName, daName, parameter, rawCopy, onChange, index, script);
}

} // namespace OV2
