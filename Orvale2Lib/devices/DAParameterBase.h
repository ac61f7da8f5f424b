#ifndef OV2_DAPARAMETERBASE_H
#define OV2_DAPARAMETERBASE_H

#include <cstdint>
#include <vector>

#include "text/PyxString.h"
#include "values/DAParameterIndex.h"
#include "values/PyxDataType.h"
#include "values/PyxValue.h"

namespace OV2 {

class DAParameterListener;
class PyxStream;

// One numbered, named control or reading of a device abstraction: a matrix of
// width x height elements of one value type (stored row after row), a dirty
// bit per element, flag bits, a port type, the names of the two options that
// can resize it, and the listeners told after every set. The typed half is
// DAParameter<T>. Not thread-safe: the owning device abstraction's callers
// serialise every call.
class DAParameterBase {
public:
    static constexpr uint32_t FLAG_SENSOR = 0x01;
    static constexpr uint32_t FLAG_OPTION = 0x02;
    static constexpr uint32_t FLAG_EVENT = 0x04;
    static constexpr uint32_t FLAG_SILENT = 0x08;
    static constexpr uint32_t FLAG_IN_PORT = 0x10;
    static constexpr uint32_t FLAG_OUT_PORT = 0x20;
    // The most elements a parameter may hold, whatever a stream or an option
    // asks for: counts from outside are checked against it before allocating.
    static constexpr uint32_t MAX_ELEMENTS = 0x10000;

    // Width and height of 0 count as 1.
    DAParameterBase(uint32_t id, const PyxString& name, uint32_t flags, uint32_t portType, uint32_t width,
                    uint32_t height, const PyxString& widthOption, const PyxString& heightOption);
    // A 1 x 1 parameter to be filled from a stream.
    DAParameterBase();
    // A copy would keep pointers to listeners that only unregister from the
    // original, so parameters are not copied.
    DAParameterBase(const DAParameterBase&) = delete;
    DAParameterBase& operator=(const DAParameterBase&) = delete;
    virtual ~DAParameterBase();

    // Keeps the flat element numbers; new elements get the default value.
    virtual void setSize(uint32_t width, uint32_t height) = 0;
    virtual bool setValueFromDouble(double value, const DAParameterIndex& index) = 0;
    virtual double getValueAsDouble(const DAParameterIndex& index) const = 0;
    virtual bool setValueFromString(const PyxString& text, const DAParameterIndex& index) = 0;
    virtual PyxString getValueAsString(const DAParameterIndex& index) const = 0;
    virtual PyxValue getValueAsPyxValue(const DAParameterIndex& index) const = 0;
    // BadDAParameterTypeException for a value of another type: no conversion.
    virtual bool setValueFromPyxValue(const PyxValue& value, const DAParameterIndex& index) = 0;
    virtual PyxDataType getPyxDataType() const = 0;
    // The base fields; the typed class writes its own after them.
    virtual void serialize(PyxStream& stream) const;
    virtual void deserialize(PyxStream& stream);
    // One element as a PyxValue of the parameter's type.
    virtual void serializeValue(PyxStream& stream, const DAParameterIndex& index) const = 0;
    virtual void deserializeValue(PyxStream& stream, const DAParameterIndex& index) = 0;

    uint32_t getId() const { return m_fields.id; }
    const PyxString& getName() const { return m_fields.name; }
    uint32_t getWidth() const { return m_fields.width; }
    uint32_t getHeight() const { return m_fields.height; }
    uint32_t getElementCount() const { return m_fields.elementCount; }
    uint32_t getFlags() const { return m_fields.flags; }
    uint32_t getPortType() const { return m_fields.portType; }
    PyxString& getWidthOption() { return m_fields.widthOption; }
    PyxString& getHeightOption() { return m_fields.heightOption; }
    // The flat element number column + width x row, unchecked.
    uint32_t getIndex(const DAParameterIndex& index) const { return index.column + m_fields.width * index.row; }

    bool isSensor() const { return (m_fields.flags & FLAG_SENSOR) != 0; }
    bool isOption() const { return (m_fields.flags & FLAG_OPTION) != 0; }
    bool isEvent() const { return (m_fields.flags & FLAG_EVENT) != 0; }
    bool isSilent() const { return (m_fields.flags & FLAG_SILENT) != 0; }
    bool isInPort() const { return (m_fields.flags & FLAG_IN_PORT) != 0; }
    bool isOutPort() const { return (m_fields.flags & FLAG_OUT_PORT) != 0; }

    // Elements past the matrix are ignored (isDirty answers false).
    void dirty(const DAParameterIndex& index);
    void clean(const DAParameterIndex& index);
    // The mark as it was; with clear the mark is also removed.
    bool isDirty(const DAParameterIndex& index, bool clear);

    // A listener is registered once: adding it again moves it to the end.
    void addListener(DAParameterListener* listener);
    void removeListener(DAParameterListener* listener);
    // Calls every listener in registration order. Listeners added or removed
    // by a listener take effect from the next call; one removed during the
    // call is not called any more.
    void callListeners(const DAParameterIndex& index, bool changed);

protected:
    // Stores the new shape and resizes the dirty bits; returns the old element
    // count. Width and height of 0 count as 1.
    uint32_t resizeBase(uint32_t width, uint32_t height);
    // The base fields, as the parameter holds them and as a stream holds them
    // (read whole before any is taken, so a failed read changes nothing).
    struct BaseForm {
        PyxString name;
        uint32_t id = 0;
        uint32_t elementCount = 1;
        uint32_t width = 1;
        uint32_t height = 1;
        std::vector<uint8_t> dirtyBits;
        uint32_t flags = 0;
        PyxString widthOption;
        PyxString heightOption;
        uint32_t portType = 0;
    };
    // PyxStreamReadException when the shape is not width x height elements
    // with one dirty bit each, or exceeds MAX_ELEMENTS.
    static BaseForm readBaseForm(PyxStream& stream);
    void adoptBaseForm(BaseForm&& form);
    // The value count that follows the typed bounds; it must equal the count.
    static void readValueCount(PyxStream& stream, uint32_t elementCount, uint32_t bytesPerValue);

private:
    BaseForm m_fields;
    std::vector<DAParameterListener*> m_listeners;
};

} // namespace OV2

#endif
