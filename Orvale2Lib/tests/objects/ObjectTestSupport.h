#ifndef OV2_TESTS_OBJECTTESTSUPPORT_H
#define OV2_TESTS_OBJECTTESTSUPPORT_H

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "addresses/InternalAddress.h"
#include "addresses/NetObjectAddress.h"
#include "exceptions/Exceptions.h"
#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/ObjectOutput.h"
#include "objects/PyxObject.h"
#include "objects/PyxObjectSettings.h"
#include "objects/PyxObjectStructureBase.h"
#include "objects/VD.h"
#include "statevars/SV.h"
#include "statevars/SVDefinition.h"

namespace OV2::test {

// A requester acting for a user, never privileged (a console-like address).
inline NetObjectAddress userRequester(uint16_t userId)
{
    NetObjectAddress address(9, 9, 9);
    address.setSessionNumber(userId);
    return address;
}

// A class structure whose expansion is a piece of test code: what a class
// would create on the object (SVs, attributes, device abstractions).
class TestStructure : public PyxObjectStructureBase {
public:
    using Expansion = std::function<void(PyxObject&, DeviceAbstractionFactory*, const PyxObjectSettings&,
                                         const DeviceAbstractionMap&)>;

    explicit TestStructure(Expansion expansion = nullptr) : m_expansion(std::move(expansion)) {}

    PyxObjectStructureBase* cloneStructure() const override { return new TestStructure(m_expansion); }
    void init(PyxObject* object, DeviceAbstractionFactory* factory, const LocalObjectAddress&,
              const PyxObjectSettings& settings, const DeviceAbstractionMap& map) override
    {
        setParentObject(object);
        if (m_expansion)
            m_expansion(*object, factory, settings, map);
    }
    void generateSVName(uint16_t, PyxString&) override {}
    uint16_t findSV(const PyxString& name) override { throw BadSVException(name); }
    bool hasSV(const PyxString&) override { return false; }
    void serializeSV(PyxStream&, const SVBase&) override {}
    SVBase* deserializeSV(PyxStream&) override { return nullptr; }
    void serializeStructure(PyxStream&) override {}
    void deserializeStructure(PyxStream&, PyxObject*) override {}

private:
    Expansion m_expansion;
};

// Collects every piece of diagnostic output while it lives.
// Its own lock: threads of the code under test (a console's, for one) may
// report while the test reads.
class OutputCapture : public ObjectOutputHandler {
public:
    OutputCapture() { ObjectOutput::setHandler(this); }
    ~OutputCapture() override { ObjectOutput::setHandler(nullptr); }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    void handleText(ObjectOutputType, uint32_t number, const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        pieces.push_back(std::to_string(number) + ":" + text);
    }
    size_t count(const std::string& needle) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        size_t n = 0;
        for (const auto& piece : pieces)
            n += piece.find(needle) != std::string::npos ? 1 : 0;
        return n;
    }
    // The pieces so far ("number:text"), oldest first.
    std::vector<std::string> texts() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return pieces;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        pieces.clear();
    }

private:
    mutable std::mutex mutex;
    std::vector<std::string> pieces;
};

// A small tree: device, virtual device 1 named "V" and, on demand, objects.
struct TreeFixture {
    TreeFixture() : device(1, 0x1234, 0x5678, "DEV1")
    {
        vd = new VD(1, 10, "V", TestStructure());
        device.getNode()->addVD(vd);
    }

    // Creates an object, attaches it and initialises it, as design activation does.
    PyxObject* add(PyxObject* parent, uint32_t id, const char* name, TestStructure::Expansion expansion = nullptr,
                   uint16_t classId = 20)
    {
        auto* object = new PyxObject(id, classId, name, TestStructure(std::move(expansion)));
        parent->addChildPO(object);
        object->init(PyxObjectSettings());
        return object;
    }

    Device device;
    VD* vd;
};

// One float SV of a class: its id, name, range and definition flags.
struct SVShape {
    uint16_t id;
    const char* name;
    float defaultValue = 0.0f;
    uint32_t flags = 0;
    float min = -100.0f;
    float max = 100.0f;
};

// Builds the float SVs of a class on the object, as a structure expansion
// does: each SV takes its settings value by id, else by name, as Admin with
// notification. The definitions live as long as the fixture.
class SVClass {
public:
    explicit SVClass(std::vector<SVShape> shapes) : m_shapes(std::move(shapes)) {}

    TestStructure::Expansion expansion()
    {
        return [this](PyxObject& object, DeviceAbstractionFactory*, const PyxObjectSettings& settings,
                      const TestStructure::DeviceAbstractionMap&) {
            for (const SVShape& shape : m_shapes) {
                auto definition = std::make_unique<SVDefinition<float>>(shape.id, 0xDFFF, shape.name, "", shape.flags,
                                                                        0x7, shape.min, shape.max, shape.defaultValue);
                uint32_t counter = 1;
                definition->initializeDefinitions(&object, counter);
                SVBase* sv = definition->createSV(shape.id, shape.name, "");
                object.addSV(sv, shape.name);
                m_definitions.push_back(std::move(definition));
                PyxValue value;
                if (settings.findSVValue(shape.id, value) || settings.findSVValue(PyxString(shape.name), value))
                    sv->setValueFromPyxValue(value, Admin, true);
            }
        };
    }

private:
    std::vector<SVShape> m_shapes;
    std::vector<std::unique_ptr<SVDefinition<float>>> m_definitions;
};

} // namespace OV2::test

#endif
