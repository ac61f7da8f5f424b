#ifndef OV2_TESTS_OBJECTTESTSUPPORT_H
#define OV2_TESTS_OBJECTTESTSUPPORT_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addresses/InternalAddress.h"
#include "exceptions/Exceptions.h"
#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/ObjectOutput.h"
#include "objects/PyxObject.h"
#include "objects/PyxObjectSettings.h"
#include "objects/PyxObjectStructureBase.h"
#include "objects/VD.h"

namespace OV2::test {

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
class OutputCapture : public ObjectOutputHandler {
public:
    OutputCapture() { ObjectOutput::setHandler(this); }
    ~OutputCapture() override { ObjectOutput::setHandler(nullptr); }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    void handleText(ObjectOutputType, uint32_t number, const std::string& text) override
    {
        pieces.push_back(std::to_string(number) + ":" + text);
    }
    size_t count(const std::string& needle) const
    {
        size_t n = 0;
        for (const auto& piece : pieces)
            n += piece.find(needle) != std::string::npos ? 1 : 0;
        return n;
    }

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
    PyxObject* add(PyxObject* parent, uint32_t id, const char* name,
                   TestStructure::Expansion expansion = nullptr, uint16_t classId = 20)
    {
        auto* object = new PyxObject(id, classId, name, TestStructure(std::move(expansion)));
        parent->addChildPO(object);
        object->init(PyxObjectSettings());
        return object;
    }

    Device device;
    VD* vd;
};

} // namespace OV2::test

#endif
