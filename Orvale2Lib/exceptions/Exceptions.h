#ifndef OV2_EXCEPTIONS_H
#define OV2_EXCEPTIONS_H

#include <cstdint>
#include <string>

#include "exceptions/OV2Exception.h"
#include "text/PyxString.h"
#include "values/DAParameterIndex.h"

namespace OV2 {

// The catalogue of framework failures. A class adds no data: it exists so that
// handlers can catch one kind of failure, and its constructor composes the
// message (an external interface: console clients see these texts verbatim).

class PyxValueTypeException : public OV2Exception {
public:
    PyxValueTypeException();
};

class UnknownTypeException : public OV2Exception {
public:
    UnknownTypeException();
};

class SVException : public OV2Exception {
public:
    SVException() = default;

protected:
    explicit SVException(const std::string& message) : OV2Exception(message) {}
};

class BadSVException : public SVException {
public:
    explicit BadSVException(uint16_t id);
    explicit BadSVException(const PyxString& name);
};

class BadSVTypeException : public SVException {
public:
    explicit BadSVTypeException(uint16_t id);
    explicit BadSVTypeException(const PyxString& className);
};

class DuplicateSVException : public SVException {
public:
    explicit DuplicateSVException(uint16_t id);
    explicit DuplicateSVException(const PyxString& name);
};

class OwnerNotSetException : public SVException {
public:
    OwnerNotSetException();
};

class AttributeException : public OV2Exception {
public:
    AttributeException() = default;

protected:
    explicit AttributeException(const std::string& message) : OV2Exception(message) {}
};

class BadAttributeException : public AttributeException {
public:
    explicit BadAttributeException(uint16_t id);
    explicit BadAttributeException(const PyxString& name);
};

class BadAttributeTypeException : public AttributeException {
public:
    explicit BadAttributeTypeException(uint16_t id);
};

class DuplicateAttributeException : public AttributeException {
public:
    explicit DuplicateAttributeException(uint16_t id);
};

class DAParameterException : public OV2Exception {
public:
    DAParameterException() = default;

protected:
    explicit DAParameterException(const std::string& message) : OV2Exception(message) {}
};

class BadDAParameterException : public DAParameterException {
public:
    explicit BadDAParameterException(uint32_t id);
};

class BadDAParameterTypeException : public DAParameterException {
public:
    explicit BadDAParameterTypeException(uint32_t id);
};

class BadDAParameterIndexException : public DAParameterException {
public:
    BadDAParameterIndexException(uint32_t id, const DAParameterIndex& index);
};

class DuplicateDAParameterException : public OV2Exception {
public:
    explicit DuplicateDAParameterException(uint32_t id);
};

class DeviceAbstractionException : public OV2Exception {
public:
    DeviceAbstractionException() = default;

protected:
    explicit DeviceAbstractionException(const std::string& message) : OV2Exception(message) {}
};

class BadDeviceAbstractionException : public DeviceAbstractionException {
public:
    BadDeviceAbstractionException(uint32_t id, uint32_t requiredType, uint32_t actualType);
};

class BadDeviceAbstractionTypeException : public DeviceAbstractionException {
public:
    explicit BadDeviceAbstractionTypeException(const PyxString& typeName);
};

class DuplicateDeviceAbstractionException : public DeviceAbstractionException {
public:
    explicit DuplicateDeviceAbstractionException(uint32_t id);
};

class NoDAFactoryException : public OV2Exception {
public:
    NoDAFactoryException();
};

class BadObjectException : public OV2Exception {
public:
    explicit BadObjectException(uint32_t id);
    explicit BadObjectException(const PyxString& name);
};

class BadProcessingObjectTypeException : public OV2Exception {
public:
    explicit BadProcessingObjectTypeException(uint16_t classId);
    explicit BadProcessingObjectTypeException(const PyxString& className);
};

class BadVDException : public OV2Exception {
public:
    explicit BadVDException(uint8_t id);
    explicit BadVDException(const PyxString& name);
};

class ParentPoNotSetException : public OV2Exception {
public:
    ParentPoNotSetException();
};

class ParentPoAlreadySetException : public OV2Exception {
public:
    ParentPoAlreadySetException();
};

class ParentDeviceNotSetException : public OV2Exception {
public:
    ParentDeviceNotSetException();
};

class ParentNodeNotSetException : public OV2Exception {
public:
    ParentNodeNotSetException();
};

class VenueTableContentException : public OV2Exception {
public:
    VenueTableContentException();
};

class SecurityException : public OV2Exception {
public:
    explicit SecurityException(const std::string& reason);
};

class UserNotFoundException : public OV2Exception {
public:
    UserNotFoundException();
    explicit UserNotFoundException(const PyxString& name);
};

class ConsoleException : public OV2Exception {
public:
    explicit ConsoleException(const PyxString& text);
};

class SocketException : public OV2Exception {
public:
    SocketException();
};

class PyxStreamReadException : public OV2Exception {
public:
    PyxStreamReadException();
    explicit PyxStreamReadException(int32_t offset);
};

class PyxStreamWriteException : public OV2Exception {
public:
    PyxStreamWriteException();
};

class PyxStreamVersionException : public OV2Exception {
public:
    PyxStreamVersionException();
};

} // namespace OV2

#endif
