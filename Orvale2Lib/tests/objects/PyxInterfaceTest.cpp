// The console facade: every look-up, listing, read and change under the
// requester's rights.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "laws/ControlLawStringFormat.h"
#include "objects/PyxInterface.h"
#include "tests/objects/ObjectTestSupport.h"

namespace OV2::test {
namespace {

// How a facade call ended for the requester. Hidden means that the virtual device was reported as
// not found, Refused that the target was reached but a right for the operation was missing.
enum class Outcome { Done, Hidden, Refused };

// One object "Amp" with two SVs under the virtual device, and users with graded rights on it.
struct FacadeFixture : TreeFixture {
    FacadeFixture() : svs({{1, "Gain", 0.0f, 0x10000}, {2, "Mute", 0.0f, 0}})
    {
        // add also initialises the object, which runs the expansion, so both SVs exist once it
        // returns.
        object = add(vd, 5, "Amp", svs.expansion());
        facade = device.getPyxInterface();
        // User 2 reads, user 3 reads and sets; session 0 (nobody logged in) has no masks.
        for (uint16_t user : {2, 3})
            vd->getSecurity().setUserPermissions(user, RIGHT_SEE_OBJECT);
        // The masks on the object work together with the see right on the virtual device given
        // above: a user who cannot see the device gets BadVDException.
        object->getSecurity().setUserPermissions(2, RIGHT_SEE_OBJECT | RIGHT_READ_SV);
        object->getSecurity().setUserPermissions(3, RIGHT_SEE_OBJECT | RIGHT_READ_SV | RIGHT_SET_SV);
    }

    SVClass svs;
    PyxObject* object;
    PyxInterface* facade;
    // Device 1, object 5, SV 1: these must match the ids used in the constructor.
    const LocalSVAddress gain{1, 5, 1};
};

// Only the two expected exception types become an outcome. Any other, such as a
// BadObjectException, escapes and fails the test.
Outcome run(const std::function<void()>& operation)
{
    try {
        operation();
        return Outcome::Done;
    } catch (const BadVDException&) {
        return Outcome::Hidden;
    } catch (const SecurityException&) {
        return Outcome::Refused;
    }
}

TEST(PyxInterface, RightsMatrix)
{
    using O = Outcome;
    const NetObjectAddress none = userRequester(0), reader = userRequester(2), setter = userRequester(3);
    // The table points to the local addresses above, so these must live as long as it does. Its
    // order fixes the columns of expected in each row.
    const std::vector<std::pair<const char*, const GlobalAddress*>> requesters{
        {"no user", &none}, {"read-only", &reader}, {"read+set", &setter}, {"admin", &Admin}};

    struct Row {
        const char* operation;
        std::function<void(FacadeFixture&, const GlobalAddress&)> call;
        Outcome expected[4]; // none, read-only, read+set, admin
    };
    // A user without masks is turned away in each row, reads included. The right to set an SV does
    // not extend to the attributes of the object, so "object attribute" is refused for the setter
    // as well.
    const Row rows[] = {
        {"get",
         [](FacadeFixture& x, const GlobalAddress& r) { x.facade->getSVValueAsUnits(x.gain, r); },
         {O::Hidden, O::Done, O::Done, O::Done}},
        {"get text",
         [](FacadeFixture& x, const GlobalAddress& r) {
             x.facade->getSVValueAsString(x.gain, r, ControlLawStringFormat());
         },
         {O::Hidden, O::Done, O::Done, O::Done}},
        {"set",
         [](FacadeFixture& x, const GlobalAddress& r) { x.facade->setSVValueFromUnits(x.gain, 3.0, r); },
         {O::Hidden, O::Refused, O::Done, O::Done}},
        {"bump",
         [](FacadeFixture& x, const GlobalAddress& r) { x.facade->bumpSVValueFromUnits(x.gain, 1.0, r); },
         {O::Hidden, O::Refused, O::Done, O::Done}},
        {"bump steps",
         [](FacadeFixture& x, const GlobalAddress& r) { x.facade->bumpSVFromSteps(x.gain, 1, r); },
         {O::Hidden, O::Refused, O::Done, O::Done}},
        {"enable",
         [](FacadeFixture& x, const GlobalAddress& r) {
             // Asks for the opposite of the current state, so that the call is a real change. The
             // state is read as Admin to keep the requester's rights out of this step.
             x.facade->setSVEnabled(x.gain, !x.object->findSV(1, Admin)->isEnabled(), r);
         },
         {O::Hidden, O::Refused, O::Done, O::Done}},
        {"SV attribute",
         [](FacadeFixture& x, const GlobalAddress& r) {
             // The new minimum lies between the old one, -100, and the current value 0, so the
             // range gives no reason for a failure.
             PyxValue value(-50.0f);
             x.facade->setSVAttributeFromPyxValue(x.gain, SVBase::ATTRIBUTE_ID_MIN, value, r);
         },
         {O::Hidden, O::Refused, O::Done, O::Done}},
        {"object attribute",
         [](FacadeFixture& x, const GlobalAddress& r) {
             x.facade->setAttributeValueFromPyxValue(LocalAttributeAddress(1, 5, 2), PyxValue(uint16_t(4)), r);
         },
         {O::Hidden, O::Refused, O::Refused, O::Done}},
        {"object attribute read",
         [](FacadeFixture& x, const GlobalAddress& r) {
             x.facade->getAttributeValueAsString(LocalAttributeAddress(1, 5, 2), r);
         },
         {O::Hidden, O::Done, O::Done, O::Done}},
    };
    for (const Row& row : rows) {
        for (size_t i = 0; i < requesters.size(); ++i) {
            // A new tree for each cell, so a change made by one requester cannot influence the
            // next one.
            FacadeFixture fresh;
            EXPECT_EQ(row.expected[i], run([&] { row.call(fresh, *requesters[i].second); }))
                << row.operation << " as " << requesters[i].first;
        }
    }
}

TEST(PyxInterface, ChangesReachTheTree)
{
    FacadeFixture f;
    const NetObjectAddress setter = userRequester(3);
    f.facade->setSVValueFromUnits(f.gain, 3.0, setter);
    // A bump is relative: 3.0 plus 1.5 gives the 4.5 read back below. All three have exact binary
    // forms, so rounding does not disturb the comparison.
    f.facade->bumpSVValueFromUnits(f.gain, 1.5, setter);
    EXPECT_DOUBLE_EQ(4.5, f.facade->getSVValueAsUnits(f.gain, setter));
    PyxValue min(-20.0f);
    f.facade->setSVAttributeFromPyxValue(f.gain, SVBase::ATTRIBUTE_ID_MIN, min, setter);
    EXPECT_FLOAT_EQ(-20.0f, f.facade->getSVAttributeAsPyxValue(f.gain, SVBase::ATTRIBUTE_ID_MIN, setter).get<float>());
    f.facade->setSVEnabled(f.gain, false, setter);
    EXPECT_FALSE(f.facade->isSVEnabled(f.gain, setter));
    EXPECT_EQ("Gain", f.facade->getSVName(f.gain, setter));
}

TEST(PyxInterface, ListingsAndExistenceFollowTheRequestersRights)
{
    FacadeFixture f;
    const NetObjectAddress none = userRequester(0), reader = userRequester(2), setter = userRequester(3);
    const LocalObjectAddress amp(1, 5);

    // The 99 must be gone after the successful call: listings replace the content of the vector.
    std::vector<uint16_t> svIds{99};
    EXPECT_THROW(f.facade->getPOSVIds(amp, svIds, none), BadVDException) << "no listing as Admin for a client";
    f.facade->getPOSVIds(amp, svIds, reader);
    EXPECT_EQ((std::vector<uint16_t>{1, 2}), svIds);
    std::vector<uint32_t> objectIds;
    EXPECT_THROW(f.facade->getPOObjectIds(LocalObjectAddress(1, 0), objectIds, none), BadVDException);
    f.facade->getPOObjectIds(LocalObjectAddress(1, 0), objectIds, reader);
    // The virtual device lists itself as object 0 beside its child 5.
    EXPECT_EQ((std::vector<uint32_t>{0, 5}), objectIds);

    EXPECT_FALSE(f.facade->svExists(amp, "Gain", none)) << "looked up under the requester, not Admin";
    EXPECT_TRUE(f.facade->svExists(amp, "Gain", reader));
    // The existence checks for SVs answer false when the requester cannot see the device, whereas
    // looking up an address in the same situation throws.
    EXPECT_FALSE(f.facade->svExists(LocalSVAddress(1, 5, 1), none));
    EXPECT_FALSE(f.facade->poExists(amp, "Nothing", reader));
    EXPECT_THROW(f.facade->getSVAddress(amp, "Gain", none), BadVDException);
    EXPECT_EQ(LocalSVAddress(1, 5, 2), f.facade->getSVAddress(amp, "Mute", reader));
    EXPECT_EQ(amp, f.facade->getPOChildObjectAddress(LocalObjectAddress(1, 0), "Amp", reader));
    EXPECT_EQ(1u, f.facade->getAttributeAddress(amp, "Instance_Name", reader).getAttributeId());
    EXPECT_TRUE(f.facade->attributeExists(LocalAttributeAddress(1, 5, 2), reader));
    // Unlike svExists, this check throws for a requester who cannot see the device, so a caller
    // has to handle both results.
    EXPECT_THROW(f.facade->attributeExists(LocalAttributeAddress(1, 5, 2), none), BadVDException);

    std::vector<uint8_t> vdIds;
    // With nothing visible the listing is empty and no exception is thrown.
    f.facade->getVDIds(vdIds, none);
    EXPECT_TRUE(vdIds.empty());
    f.facade->getVDIds(vdIds, reader);
    EXPECT_EQ((std::vector<uint8_t>{1}), vdIds);
    EXPECT_FALSE(f.facade->vdExists(PyxString("V"), none));
    EXPECT_FALSE(f.facade->vdExists(1, none));
    EXPECT_EQ(1, f.facade->getVDId(PyxString("V"), reader));
    EXPECT_THROW(f.facade->getVDId(PyxString("V"), none), BadVDException);
    // The class id and the node address are asked for without a requester, so no rights take part.
    // Both values come from the TreeFixture constructor.
    EXPECT_EQ(10, f.facade->getVDClassId(1));
    EXPECT_EQ(0x1234, f.facade->getNodeAddress());

    EXPECT_FALSE(f.facade->canSVBeLocked(f.gain, reader)) << "only who may set an SV can lock it";
    EXPECT_TRUE(f.facade->canSVBeLocked(f.gain, setter));
    EXPECT_FALSE(f.facade->isSVLocked(f.gain, setter));
}

} // namespace
} // namespace OV2::test
