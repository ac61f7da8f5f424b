#ifndef OV2_TESTS_SVTESTSUPPORT_H
#define OV2_TESTS_SVTESTSUPPORT_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addresses/InternalAddress.h"
#include "addresses/NetObjectAddress.h"
#include "laws/ControlLaw.h"
#include "laws/ControlLawFactory.h"
#include "laws/StandardFormatters.h"
#include "objects/PyxObject.h"
#include "statevars/SV.h"
#include "statevars/SVDefinition.h"

namespace OV2::test {

// An owner that records what the SVs tell it. Admin passes every check;
// other requesters get the rights in grantedMask.
class RecordingOwner : public PyxObject {
public:
    RecordingOwner() : PyxObject(uint16_t(1)) {}

    bool checkSVPermissions(const GlobalAddress& requester, uint16_t, uint32_t rights) const override
    {
        return isAdmin(requester) || (grantedMask & rights) == rights;
    }
    bool isSVWriteOnly(uint16_t) const override { return writeOnly; }
    bool isValidationEnabled() override { return validation; }
    void validateSVChange(SVBase& sv, PyxValue& proposed, const GlobalAddress&) override
    {
        events.push_back("validate");
        if (validator)
            validator(sv, proposed);
    }
    void onSVChange(SVBase& sv, bool changed, const GlobalAddress&) override
    {
        events.push_back(changed ? "change:1" : "change:0");
        if (changeHandler)
            changeHandler(sv, changed);
    }
    void onSVRead(uint16_t, const SVBase&) override { events.push_back("read"); }
    void overrideSvFlags(const SVBase&, uint32_t& flags) override { flags = (flags | flagsToSet) & ~flagsToClear; }
    void onSvAttributeChange(SVBase&, uint16_t attributeId, const GlobalAddress&) override
    {
        events.push_back("attr:" + std::to_string(attributeId));
    }
    using PyxObject::startSensorRead;
    void startSensorRead(SVBase& sv) override { events.push_back("sensor:" + std::to_string(sv.getId())); }
    void getSVName(uint16_t svId, PyxString& name) override
    {
        if (generatesNames)
            name = "Generated" + std::to_string(svId);
    }

    uint32_t grantedMask = 0;
    bool writeOnly = false;
    bool validation = false;
    bool generatesNames = true;
    uint32_t flagsToSet = 0;
    uint32_t flagsToClear = 0;
    std::vector<std::string> events;
    std::function<void(SVBase&, PyxValue&)> validator;
    std::function<void(SVBase&, bool)> changeHandler;
};

// A user address: a networked object with session 1 is not Admin.
inline NetObjectAddress userAddress()
{
    NetObjectAddress address(7, 1, 42);
    address.setSessionNumber(1);
    return address;
}

// Registers a law under a class id of its own and returns the id.
inline uint16_t registerLaw(ControlLawBase* law)
{
    static uint16_t nextId = 0xE000;
    ControlLawFactory::addControlLaw(nextId, law);
    return nextId++;
}

// A class id under which no law is registered.
constexpr uint16_t kNoLawClassId = 0xDFFF;

// A definition owned by a recording owner, and SVs made from it.
template <class T> struct SVFixture {
    SVFixture(const T& minValue, const T& maxValue, const T& defaultValue, uint16_t classId = kNoLawClassId,
              uint32_t flags = 0x50000, uint16_t instanceFlags = 0x7)
        : definition(12, classId, "Gain", "Level", flags, instanceFlags, minValue, maxValue, defaultValue)
    {
        uint32_t counter = 1;
        definition.initializeDefinitions(&owner, counter);
    }

    std::unique_ptr<SV<T>> create(uint16_t svId = 12)
    {
        return std::unique_ptr<SV<T>>(static_cast<SV<T>*>(definition.createSV(svId)));
    }

    RecordingOwner owner;
    SVDefinition<T> definition;
};

} // namespace OV2::test

#endif
