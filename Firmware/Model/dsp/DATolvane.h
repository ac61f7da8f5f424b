#ifndef OV2TOLVANE_DATOLVANE_H
#define OV2TOLVANE_DATOLVANE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "browser/IModuleBrowser.h"
#include "exceptions/OV2Exception.h"
#include "objects/DeviceAbstraction.h"
#include "strings/TolvaneString.h"

class CPropertyCollection;

namespace OV2Tolvane {

class OATolvaneClient;

// A meter or param that could not be read: the element keeps its value, and
// the caller of the read learns why.
class SensorReadException : public OV2::OV2Exception {
public:
    explicit SensorReadException(const std::string& message) : OV2Exception(message) {}
};

// A device abstraction bound to one block of the DSP design. The DSP client
// compiles it (the block names its DSP class and properties and learns its
// module path), connects it (it looks up its params and meters), and then
// every changed element of a DSP-bound parameter becomes one set request,
// while sensor elements somebody asked for are read on the next tick.
// Parameter ids are (DA class id << 16) | n. No lock of its own: every call
// comes under the model's global lock.
class DATolvane : public OV2::DeviceAbstraction {
public:
    // One DSP param a block drives: the number n of its DA parameter, the
    // DSP name, and the handle that connect looks up.
    struct BoundParam {
        uint32_t number;
        const char* name;
        IModuleBrowser::ParamID id;
    };

    static constexpr uint32_t parameterId(uint32_t classId, uint32_t number) { return (classId << 16) | number; }

    DATolvane(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
              OV2::DeviceAbstractionDefinition* definition);
    ~DATolvane() override;

    // Writes the DSP class name, adds the block's properties and keeps the
    // module path. Sends nothing.
    virtual void compile(Tolvane::String& className, CPropertyCollection& properties, Tolvane::String& modulePath) = 0;
    // Keeps the browser; blocks then look up their params and meters.
    virtual void connect(IModuleBrowser* browser);
    // Changes stop reaching the DSP; the looked-up ids stay.
    virtual void disconnect();
    // Reads one sensor element from the DSP; nothing in the base. A failed
    // read throws SensorReadException and leaves the element unchanged.
    virtual void readSensor(uint32_t parameterId, const OV2::DAParameterIndex& index);
    // Reads every sensor element marked since the last tick, once. A failed
    // read is reported on standard error and ends this block's tick; the
    // marks not reached yet stay for the next tick.
    virtual void timerTick(unsigned int elapsedMilliseconds);
    // Also forgets the sensors found among them.
    void removeParameters() override;

    IModuleBrowser* getBrowser() const { return m_browser; }
    const Tolvane::String& getModulePath() const { return m_modulePath; }

protected:
    // readSensor for a poll: a failed read is reported on standard error and
    // answered with false, so the poll can stop without ending the tick.
    bool pollSensor(uint32_t parameterId, const OV2::DAParameterIndex& index);
    void setModulePath(const Tolvane::String& path) { m_modulePath = path; }
    // Both throw OV2Exception when the DSP has no such name under the module.
    void connectParam(const char* name, IModuleBrowser::ParamID& id);
    void connectMeter(const char* name, IModuleBrowser::MeterID& id);
    // Looks every param up in the order given.
    void connectParams(std::vector<BoundParam>& params);
    // The bound param that a set of this parameter goes to: only while
    // connected, for a changed element of one of the block's parameters.
    const BoundParam* forwarded(const std::vector<BoundParam>& params, uint32_t classId,
                                const OV2::DAParameterBase& parameter, bool changed) const;
    // Sends the element of a parameter as the float of its value.
    void sendElement(const IModuleBrowser::ParamID& id, const OV2::DAParameterBase& parameter,
                     const OV2::DAParameterIndex& index, Coordinate element);
    // Sends a value as the nearest float; one beyond the float range goes as
    // the largest float of its sign.
    void sendValue(const IModuleBrowser::ParamID& id, double value, Coordinate element);
    // DSP row 0 and the element's column: where most blocks keep a channel.
    static Coordinate atColumn(const OV2::DAParameterIndex& index)
    {
        return Coordinate(0, static_cast<int32_t>(index.column));
    }
    // The meter element as a float; SensorReadException when the DSP does not
    // give it.
    float readMeter(const IModuleBrowser::MeterID& id, Coordinate element, const char* name) const;
    // The same for a param the DSP computes or keeps.
    float readParam(const IModuleBrowser::ParamID& id, Coordinate element, const char* name) const;
    // A numeric instance property (or the default) truncated toward zero.
    long longProperty(const char* name, long defaultValue) const;
    // Adds a long property taken from the instance property of the same name.
    void addLongProperty(CPropertyCollection& properties, const char* name, long defaultValue) const;
    // Adds a float property: the instance property (or the default) as the
    // nearest float.
    void addFloatProperty(CPropertyCollection& properties, const char* name, double defaultValue) const;
    // The sensor parameter of that id when it holds the type; the framework's
    // not-found or wrong-type error otherwise.
    OV2::DAParameterBase* sensorOfType(uint32_t id, OV2::PyxDataType type) const;

private:
    Tolvane::String path(const char* name) const;
    // The block's sensor parameters in id order. Looked for once, not on
    // every tick: parameters are only added one by one or removed all
    // together, so they are looked for again only when their number has
    // changed.
    const std::vector<OV2::DAParameterBase*>& sensors();
    template <class Id> float readValue(const Id& id, Coordinate element, const char* what, const char* name) const;

    // The client that lists this block, so a block destroyed with its object
    // (a failed activation, a rebuilt chain) leaves the list at once.
    friend class OATolvaneClient;
    OATolvaneClient* m_client = nullptr;

    IModuleBrowser* m_browser = nullptr;
    Tolvane::String m_modulePath;
    std::vector<OV2::DAParameterBase*> m_sensors;
    std::size_t m_sensorsAmong = 0; // the number of parameters m_sensors was found among
};

} // namespace OV2Tolvane

#endif
