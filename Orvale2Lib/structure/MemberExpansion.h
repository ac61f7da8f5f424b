#ifndef OV2_MEMBEREXPANSION_H
#define OV2_MEMBEREXPANSION_H

#include <memory>

#include "exceptions/Exceptions.h"
#include "streams/PyxStream.h"
#include "structure/ExpandInfo.h"
#include "values/PyxDataType.h"
#include "values/PyxTypeFactory.h"

namespace OV2 {

class MemberInfo;
class PyxObjectStructureBase;
class StructureMember;

// Expands every child of the member in order (conditions evaluated afresh);
// a framework failure of a child gets that child's debug text appended on its
// way out.
void expandChildren(StructureMember& member, PyxObjectStructureBase* structure, ExpandInfo offsets,
                    MemberInfo& memberInfo);

// Writes a polymorphic record: the object's type code as a UByte, then its body.
template <class Typed> void serializeTyped(PyxStream& stream, const Typed& object)
{
    stream.writePyxUByte(object.getPyxDataType());
    object.serialize(stream);
}

// Reads a polymorphic record: the type code as a UByte, then the body of an
// empty object that create makes with the code's factory. A code naming no
// type, here or inside the body, is a PyxStreamReadException; on any failure
// the half-read object is deleted.
template <class Base, class Create> Base* deserializeTyped(PyxStream& stream, Create create)
{
    const auto code = static_cast<PyxDataType>(stream.readPyxUByte());
    try {
        std::unique_ptr<Base> object(create(getTypeFactory(code)));
        object->deserialize(stream);
        return object.release();
    } catch (const UnknownTypeException&) {
        throw PyxStreamReadException();
    }
}

} // namespace OV2

#endif
