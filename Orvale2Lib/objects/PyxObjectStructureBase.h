#ifndef OV2_PYXOBJECTSTRUCTUREBASE_H
#define OV2_PYXOBJECTSTRUCTUREBASE_H

#include <cstdint>
#include <map>

#include "text/PyxString.h"

namespace OV2 {

class DeviceAbstraction;
class DeviceAbstractionFactory;
class LocalDeviceAbstractionAddress;
class LocalObjectAddress;
class PyxObject;
class PyxObjectSettings;
class PyxStream;
class SVBase;

// How an object reaches its class structure: a copy of it, the expansion of
// the class into the object, SV naming and look-up, and the stream forms.
class PyxObjectStructureBase {
public:
    using DeviceAbstractionMap = std::map<LocalDeviceAbstractionAddress, DeviceAbstraction*>;

    PyxObjectStructureBase() = default;
    PyxObjectStructureBase(const PyxObjectStructureBase&) = delete;
    PyxObjectStructureBase& operator=(const PyxObjectStructureBase&) = delete;
    virtual ~PyxObjectStructureBase() = default;

    // A new copy owned by the caller.
    virtual PyxObjectStructureBase* cloneStructure() const = 0;
    // Creates the class's members on the object.
    virtual void init(PyxObject* object, DeviceAbstractionFactory* factory, const LocalObjectAddress& address,
                      const PyxObjectSettings& settings, const DeviceAbstractionMap& deviceAbstractions) = 0;
    // Writes a generated name, or leaves the string alone.
    virtual void generateSVName(uint16_t svId, PyxString& name) = 0;
    // The id of a generated SV name the object holds; BadSVException otherwise.
    virtual uint16_t findSV(const PyxString& name) = 0;
    virtual bool hasSV(const PyxString& name) = 0;
    virtual void serializeSV(PyxStream& stream, const SVBase& sv) = 0;
    virtual SVBase* deserializeSV(PyxStream& stream) = 0;
    virtual void serializeStructure(PyxStream& stream) = 0;
    virtual void deserializeStructure(PyxStream& stream, PyxObject* object) = 0;

    PyxObject* getParentObject() const;

protected:
    void setParentObject(PyxObject* object) { m_parentObject = object; }

private:
    PyxObject* m_parentObject = nullptr;
};

} // namespace OV2

#endif
