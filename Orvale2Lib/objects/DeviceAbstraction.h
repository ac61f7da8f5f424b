#ifndef OV2_DEVICEABSTRACTION_H
#define OV2_DEVICEABSTRACTION_H

#include <cstdint>
#include <map>

#include "devices/DAParameter.h"
#include "exceptions/Exceptions.h"
#include "text/PyxString.h"
#include "values/DAParameterIndex.h"
#include "values/PyxValue.h"

namespace OV2 {

class DeviceAbstractionDefinition;
class DeviceAbstractionInterface;
class LocalDeviceAbstractionAddress;
class PyxObject;
class PyxStream;

// The model-side image of one hardware block: typed parameters (owned, by
// id) and named properties. Every parameter change passes through
// parameterHasBeenSet, which updates the hardware now, later (while locked)
// or not at all, and reports the change to the parent object. The lock depth
// lives in a parameter of its own. The base's hardware update is empty; the
// DSP blocks' device abstractions override it. Not thread-safe: the model's
// global lock serialises every call.
class DeviceAbstraction {
public:
    using PropertyMap = std::map<PyxString, PyxValue>;
    using ParameterMap = std::map<uint32_t, DAParameterBase*>;

    static constexpr uint32_t PARAMETER_LOCK_DEPTH = 0xFFFFFFFF;
    // The most parameters a stream may announce when its length is unknown.
    static constexpr uint32_t MAX_STREAM_PARAMETERS = 0x10000;

    // The type's parameters, then the lock parameter; properties are the
    // type's defaults overridden by the definition's.
    DeviceAbstraction(uint32_t id, PyxString name, const DeviceAbstractionInterface& type,
                      DeviceAbstractionDefinition* definition);
    // An empty device abstraction for stream reading: no parameters, and no
    // lock parameter until a stream brings one. Its stream form has no id:
    // the owner's record gives it.
    explicit DeviceAbstraction(DeviceAbstractionDefinition* definition, uint32_t id = 0);
    DeviceAbstraction(const DeviceAbstraction&) = delete;
    DeviceAbstraction& operator=(const DeviceAbstraction&) = delete;
    virtual ~DeviceAbstraction();

    virtual void removeParameters();
    // Called once by the owning object when it initialises its DAs.
    virtual void init();
    virtual uint32_t getType() const { return m_type; }
    // Without a lock parameter the device abstraction is never locked.
    virtual bool isLocked() const;
    // Defers the hardware update while locked.
    virtual void update();
    // Sizes the parameters whose width or height comes from a property.
    virtual void optionsInit();
    virtual void startSensorRead(uint32_t parameterId, const DAParameterIndex& index);
    // For a sensor: marks the element dirty and updates; otherwise nothing.
    virtual void startSensorRead(DAParameterBase& parameter, const DAParameterIndex& index);
    virtual DeviceAbstractionDefinition* getDefinition() const { return m_definition; }
    // Reports every element of every parameter as set, so the hardware gets
    // every current value.
    virtual void pushParameters();
    virtual void serialize(PyxStream& stream) const;
    // PyxStreamReadException for an unknown parameter type or a lock
    // parameter that is not a ULong parameter.
    virtual void deserialize(PyxStream& stream);
    // Both do nothing without a lock parameter.
    virtual void lock();
    virtual void unlock();
    // Sends the dirty elements to the hardware; nothing in the base.
    virtual void updateHardware();
    // The one path every parameter change takes.
    virtual void parameterHasBeenSet(DAParameterBase& parameter, const DAParameterIndex& index, bool changed);

    uint32_t getId() const { return m_id; }
    const PyxString& getName() const { return m_name; }
    void setName(const PyxString& name) { m_name = name; }
    void setParentPO(PyxObject* parent) { m_parent = parent; }
    // ParentPoNotSetException without a parent.
    PyxObject* getParentObject() const;
    bool hasParent() const { return m_parent != nullptr; }
    // The parent's local address with this DA's id (VD 0, object 0 without one).
    LocalDeviceAbstractionAddress getAddress() const;
    bool isUpdatePending() const { return m_updatePending; }

    ParameterMap& getParameterMap() { return m_parameters; }
    // Takes the parameter; BadDAParameterException for a taken id (the caller
    // keeps it then).
    void addParameter(DAParameterBase* parameter);
    // BadDAParameterException when absent.
    DAParameterBase* getParameterBase(uint32_t id) const;
    // BadDAParameterTypeException when the parameter holds another type.
    template <class T> DAParameter<T>& getParameter(uint32_t id) const
    {
        DAParameterBase* parameter = getParameterBase(id);
        if (parameter->getPyxDataType() != PyxTypeCode<T>::value)
            throw BadDAParameterTypeException(id);
        return static_cast<DAParameter<T>&>(*parameter);
    }
    // The first parameter in id order with exactly that name;
    // BadDAParameterException for id 0 when none has it.
    uint32_t findParameter(const PyxString& name) const;

    void setParameterFromString(uint32_t id, const PyxString& value, const DAParameterIndex& index);
    void setParameterFromDouble(uint32_t id, double value, const DAParameterIndex& index);
    void setParameterFromDouble(const PyxString& name, double value, const DAParameterIndex& index);
    void setParameterFromPyxValue(uint32_t id, const PyxValue& value, const DAParameterIndex& index);
    // A sensor element is first asked for a fresh reading.
    PyxString getParameterAsString(uint32_t id, const DAParameterIndex& index);
    double getParameterAsDouble(uint32_t id, const DAParameterIndex& index);
    double getParameterAsDouble(const PyxString& name, const DAParameterIndex& index);
    PyxValue getParameterAsPyxValue(uint32_t id, const DAParameterIndex& index);
    void clean(uint32_t id, const DAParameterIndex& index);
    bool isDirty(uint32_t id, const DAParameterIndex& index, bool clear);

    PyxValue getProperty(const PyxString& name, const PyxValue& defaultValue) const;
    // With a definition, the definition's values win over the DA's own.
    void getProperties(PropertyMap& properties) const;
    void setInstanceProperty(const PyxString& name, const PyxValue& value);
    void addInstanceProperties(const PropertyMap& properties);
    void setInstanceProperties(const PropertyMap& properties);

private:
    // The parameter to read; a sensor element is first asked for a reading.
    DAParameterBase& readUp(uint32_t id, const DAParameterIndex& index);
    // A dimension from a property; the current one when the property is
    // negative or not a number, at most MAX_ELEMENTS.
    uint32_t optionSize(const DAParameterBase& parameter, const PyxString& option, uint32_t current) const;

    uint32_t m_id = 0;
    PyxString m_name;
    uint32_t m_type = 0;
    ParameterMap m_parameters;
    PyxObject* m_parent = nullptr;
    bool m_updatePending = false;
    DAParameter<uint32_t>* m_lockParameter = nullptr;
    PropertyMap m_properties;
    DeviceAbstractionDefinition* m_definition = nullptr;
};

} // namespace OV2

#endif
