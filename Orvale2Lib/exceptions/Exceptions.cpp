#include "exceptions/Exceptions.h"

namespace OV2 {

namespace {

std::string deviceAbstractionMessage(uint32_t id, uint32_t requiredType, uint32_t actualType)
{
    if (actualType == 0)
        return "Missing device abstraction. Id = " + std::to_string(id);
    return "Incorrect device abstraction. Id = " + std::to_string(id) + ". Required " + std::to_string(requiredType) +
           ". Actual " + std::to_string(actualType) + ".";
}

} // namespace

PyxValueTypeException::PyxValueTypeException() : OV2Exception("PyxValue type missmatch") {}

UnknownTypeException::UnknownTypeException() : OV2Exception("Unknown Rodevi type") {}

BadSVException::BadSVException(uint16_t id) : SVException("SV not found. SV id = " + std::to_string(id)) {}

BadSVException::BadSVException(const PyxString& name) : SVException("SV not found. SV name = " + name) {}

BadSVTypeException::BadSVTypeException(uint16_t id) : SVException("SV type missmatch. SV id = " + std::to_string(id)) {}

BadSVTypeException::BadSVTypeException(const PyxString& className)
    : SVException("SV type missmatch. SV className = " + className)
{
}

DuplicateSVException::DuplicateSVException(uint16_t id)
    : SVException("SV already exists. SV id = " + std::to_string(id))
{
}

DuplicateSVException::DuplicateSVException(const PyxString& name) : SVException("SV already exists. SV name = " + name)
{
}

OwnerNotSetException::OwnerNotSetException() : SVException("SV Owner not set") {}

BadAttributeException::BadAttributeException(uint16_t id)
    : AttributeException("Attribute not found. Attrib id = " + std::to_string(id))
{
}

BadAttributeException::BadAttributeException(const PyxString& name)
    : AttributeException("Attribute not found. Attrib name = " + name)
{
}

BadAttributeTypeException::BadAttributeTypeException(uint16_t id)
    : AttributeException("Attribute type missmatch. Attrib id = " + std::to_string(id))
{
}

DuplicateAttributeException::DuplicateAttributeException(uint16_t id)
    : AttributeException("Duplicate attribute found. Attrib id = " + std::to_string(id))
{
}

BadDAParameterException::BadDAParameterException(uint32_t id)
    : DAParameterException("Control not found. Control ID = " + std::to_string(id))
{
}

BadDAParameterTypeException::BadDAParameterTypeException(uint32_t id)
    : DAParameterException("Incorrect control type. Control ID = " + std::to_string(id))
{
}

BadDAParameterIndexException::BadDAParameterIndexException(uint32_t id, const DAParameterIndex& index)
    : DAParameterException("Control index out of bounds. Control ID = " + std::to_string(id) +
                           "Index = " + std::to_string(index.column) + ", " + std::to_string(index.row))
{
}

DuplicateDAParameterException::DuplicateDAParameterException(uint32_t id)
    : OV2Exception("Duplicate control found. Control ID = " + std::to_string(id))
{
}

BadDeviceAbstractionException::BadDeviceAbstractionException(uint32_t id, uint32_t requiredType, uint32_t actualType)
    : DeviceAbstractionException(deviceAbstractionMessage(id, requiredType, actualType))
{
}

BadDeviceAbstractionTypeException::BadDeviceAbstractionTypeException(const PyxString& typeName)
    : DeviceAbstractionException("Unknown device abstraction type = " + typeName)
{
}

DuplicateDeviceAbstractionException::DuplicateDeviceAbstractionException(uint32_t id)
    : DeviceAbstractionException("Duplicate device abstraction. Id = " + std::to_string(id))
{
}

NoDAFactoryException::NoDAFactoryException() : OV2Exception("Device has no device abstraction factory") {}

BadObjectException::BadObjectException(uint32_t id)
    : OV2Exception("Object not found. Object id = " + std::to_string(id))
{
}

BadObjectException::BadObjectException(const PyxString& name) : OV2Exception("Object not found. Object id = " + name) {}

BadProcessingObjectTypeException::BadProcessingObjectTypeException(uint16_t classId)
    : OV2Exception("Unknown processing object type = " + std::to_string(classId))
{
}

BadProcessingObjectTypeException::BadProcessingObjectTypeException(const PyxString& className)
    : OV2Exception("Unknown processing object type = " + className)
{
}

BadVDException::BadVDException(uint8_t id) : OV2Exception("VD not found. VD id = " + std::to_string(unsigned(id))) {}

BadVDException::BadVDException(const PyxString& name) : OV2Exception("VD not found. VD name = " + name) {}

ParentPoNotSetException::ParentPoNotSetException() : OV2Exception("PO parent not set.") {}

ParentPoAlreadySetException::ParentPoAlreadySetException() : OV2Exception("PO parent already set.") {}

ParentDeviceNotSetException::ParentDeviceNotSetException() : OV2Exception("Node parent device not set.") {}

ParentNodeNotSetException::ParentNodeNotSetException() : OV2Exception("VD parent node not set.") {}

VenueTableContentException::VenueTableContentException() : OV2Exception("Invalid Venue Table") {}

SecurityException::SecurityException(const std::string& reason) : OV2Exception("Security exception : " + reason) {}

UserNotFoundException::UserNotFoundException() : OV2Exception("User not found") {}

UserNotFoundException::UserNotFoundException(const PyxString& name) : OV2Exception("User not found : " + name) {}

ConsoleException::ConsoleException(const PyxString& text) : OV2Exception(text) {}

SocketException::SocketException() : OV2Exception("Socket exception") {}

PyxStreamReadException::PyxStreamReadException() : OV2Exception("Stream read error") {}

PyxStreamReadException::PyxStreamReadException(int32_t offset)
    : OV2Exception("Stream read error at offset " + std::to_string(offset))
{
}

PyxStreamWriteException::PyxStreamWriteException() : OV2Exception("Stream write error") {}

PyxStreamVersionException::PyxStreamVersionException() : OV2Exception("Incompatible stream version") {}

} // namespace OV2
