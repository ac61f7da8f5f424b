/*
 * Follows a value on its way into and out of an SV. A set checks the requester's rights, lets the
 * owner validate the proposal if notify and validation are on, applies the range check, stores the
 * result and then reports to the owner; a failure before the store leaves the old value. The tests
 * steer this through the switches of RecordingOwner and read the outcome from its event list, in
 * which order matters. Reads as Admin without notify leave that list untouched and so serve for
 * checking the stored value. The last test uses a plain PyxObject as owner in order to run the
 * object model's own rights check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "exceptions/Exceptions.h"
#include "streams/PyxMemoryStream.h"
#include "tests/statevars/SVTestSupport.h"
#include "values/PyxValue.h"

using namespace OV2;
using namespace OV2::test;

namespace {

// A Long law over -100..100 with the out values -1000 "Off" and 1000 "Max".
uint16_t outValueLawId()
{
    // The static makes the registration happen once. Without it, each fixture would register
    // another law and use up another class id.
    static const uint16_t id = registerLaw(
        new ControlLaw<int32_t>(noUnits(), -100, 100, OutValue<int32_t>(-1000, "Off"), OutValue<int32_t>(1000, "Max")));
    return id;
}

// A Long SV limited to -10..10 by its definition, under the out-value law.
struct LongSV : SVFixture<int32_t> {
    // Bit 0x1 enables the SV, 0x2 allows the min-out value and 0x4 the max-out value; the default
    // 0x7 has all three.
    explicit LongSV(uint16_t instanceFlags = 0x7)
        : SVFixture<int32_t>(-10, 10, 0, outValueLawId(), 0x50000, instanceFlags)
    {
    }
};

} // namespace

TEST(SVValuePath, SetClampsThroughTheLawAndReportsAgainstTheStoredValue)
{
    struct Case {
        const char* name;
        uint16_t instanceFlags;
        int32_t initial;
        int32_t requested;
        int32_t stored;
        bool changed;
    };
    // With flags 0x3 a request of -50 is below min -10 and becomes the law's -1000. With 0x5 even
    // exactly 10 becomes 1000, because max itself already counts as out; without that bit 10 stays
    // 10. In the last row -20 is clamped to the -10 already stored, so no change is reported
    // although the request differed.
    const Case cases[] = {
        {"inside the range", 0x1, 0, 5, 5, true},
        {"the value already stored", 0x1, 3, 3, 3, false},
        {"below min without min-out", 0x1, 0, -50, -10, true},
        {"below min with min-out", 0x3, 0, -50, -1000, true},
        {"exactly max with max-out", 0x5, 0, 10, 1000, true},
        {"exactly max without max-out", 0x1, 0, 10, 10, true},
        {"below min when min is stored", 0x1, -10, -20, -10, false},
    };
    for (const Case& c : cases) {
        LongSV f(c.instanceFlags);
        auto sv = f.create();
        // The starting value is set without notify, so the one event expected below belongs to the
        // second set.
        sv->setValue(c.initial, Admin, false);
        sv->setValue(c.requested, Admin, true);
        EXPECT_EQ(sv->getValue(Admin, false), c.stored) << c.name;
        // This one has to be an ASSERT, since the next line reads element 0 and must not run on an
        // empty list.
        ASSERT_EQ(f.owner.events.size(), 1u) << c.name;
        EXPECT_EQ(f.owner.events[0], c.changed ? "change:1" : "change:0") << c.name;
    }
}

TEST(SVValuePath, FloatZeroSignChangeIsNoChange)
{
    SVFixture<float> f(-1.0f, 1.0f, 0.0f);
    auto sv = f.create();
    // Negative and positive zero compare equal, so the report says unchanged, yet the new sign is
    // stored.
    sv->setValue(-0.0f, Admin, true);
    EXPECT_EQ(f.owner.events, std::vector<std::string>{"change:0"});
    EXPECT_TRUE(std::signbit(sv->getValue(Admin, false)));
}

TEST(SVValuePath, RightsAreCheckedForTheRequester)
{
    LongSV f;
    auto sv = f.create();

    // A user without rights, also one whose session number happens to be 1.
    EXPECT_THROW(
        {
            try {
                // grantedMask is still 0, so the user has no rights at all. The inner catch checks
                // the text and throws again, so that the outer macro can check the type.
                sv->setValue(4, userAddress(), true);
            } catch (const SecurityException& e) {
                EXPECT_STREQ(e.what(), "Security exception : user cannot set sv");
                throw;
            }
        },
        SecurityException);
    EXPECT_EQ(sv->getValue(Admin, false), 0);
    EXPECT_TRUE(f.owner.events.empty());
    EXPECT_THROW(sv->getValue(userAddress(), false), SecurityException);
    EXPECT_THROW(sv->setValueFromUnits(2.0, userAddress(), true), SecurityException);
    EXPECT_THROW(sv->setValueFromPyxValue(PyxValue(int32_t(2)), userAddress(), true), SecurityException);

    // Write right without read right: sets work, reads and bumps do not.
    f.owner.grantedMask = SVBase::RIGHT_WRITE;
    sv->setValue(4, userAddress(), false);
    EXPECT_EQ(sv->getValue(Admin, false), 4);
    EXPECT_THROW(
        {
            try {
                sv->getValue(userAddress(), false);
            } catch (const SecurityException& e) {
                EXPECT_STREQ(e.what(), "Security exception : user cannot read sv");
                throw;
            }
        },
        SecurityException);
    // These three bumps start by reading the current value and therefore need the read right as
    // well, even though they are meant to write.
    EXPECT_THROW(sv->bumpValueFromUnits(1.0, userAddress(), false), SecurityException);
    EXPECT_THROW(sv->bumpValueFromNormalized(0.1, userAddress(), false), SecurityException);
    EXPECT_THROW(sv->bumpValueFromString("1", userAddress(), false), SecurityException);
    EXPECT_EQ(sv->getValue(Admin, false), 4);
    // A bump by steps gets by with the write right alone: one step takes 4 to 5.
    sv->bumpValueFromSteps(1, userAddress(), false);
    EXPECT_EQ(sv->getValue(Admin, false), 5);
}

// A write-only SV (a password): a user with both rights sets it, and no read
// of its value by a user succeeds, a bump's read included; the framework
// itself still reads it.
TEST(SVValuePath, AWriteOnlySvIsSetByItsUsersAndReadOnlyByTheFramework)
{
    LongSV f;
    auto sv = f.create();
    f.owner.writeOnly = true;
    f.owner.grantedMask = SVBase::RIGHT_READ | SVBase::RIGHT_WRITE;
    sv->setValue(4, userAddress(), false);
    EXPECT_EQ(sv->getValue(Admin, false), 4);
    // The lambdas below hold references to this address and to the SV; both live until the loop
    // has run them.
    const NetObjectAddress user = userAddress();
    const struct {
        const char* what;
        std::function<void()> read;
    } reads[] = {
        {"value", [&] { sv->getValue(user, false); }},
        {"text", [&] { sv->getValueAsString(user, ControlLawStringFormat(), false); }},
        {"units", [&] { sv->getValueAsUnits(user, false); }},
        {"position", [&] { sv->getValueAsNormalized(user, false); }},
        {"tagged value", [&] { sv->getValueAsPyxValue(user, false); }},
        {"bump", [&] { sv->bumpValueFromUnits(1.0, user, false); }},
    };
    // The user holds both rights here, so the refusal comes from writeOnly alone.
    for (const auto& r : reads)
        EXPECT_THROW(r.read(), SecurityException) << r.what;
    // The refused bump stored nothing.
    EXPECT_EQ(sv->getValue(Admin, false), 4);
    EXPECT_EQ(sv->getValueAsString(Admin, ControlLawStringFormat(), false), "4");
}

TEST(SVValuePath, OwnerTakesPartOnlyWithNotifyAndValidation)
{
    struct Case {
        const char* name;
        bool notify;
        bool validation;
        uint32_t extraFlags;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"notify, validating", true, true, 0, {"validate", "change:1"}},
        {"notify, not validating", true, false, 0, {"change:1"}},
        {"no notify", false, true, 0, {}},
        {"sensor: not validated but told", true, true, SVBase::FLAG_SENSOR, {"change:1"}},
    };
    for (const Case& c : cases) {
        LongSV f;
        auto sv = f.create();
        f.owner.validation = c.validation;
        // The extra flags reach the SV through the owner's overrideSvFlags, so the sensor case
        // needs no definition of its own.
        f.owner.flagsToSet = c.extraFlags;
        // An owner that would refuse every value: only notified sets ask it.
        f.owner.validator = [](SVBase&, PyxValue& proposed) { proposed = PyxValue(int32_t(-3)); };
        sv->setValue(2, Admin, c.notify);
        EXPECT_EQ(f.owner.events, c.events) << c.name;
        // The event list tells whether the validator ran. If it did, its -3 replaced the proposal,
        // and being within -10..10 it is stored as it is; otherwise the requested 2 is stored.
        const bool validated = !c.events.empty() && c.events[0] == "validate";
        EXPECT_EQ(sv->getValue(Admin, false), validated ? -3 : 2) << c.name;
    }
}

TEST(SVValuePath, DisabledSVIgnoresSetsOnlyWhileValidating)
{
    LongSV f(0x6);
    auto sv = f.create();
    f.owner.validation = true;
    // The set is dropped without an exception and without an event, so a caller learns of it only
    // by reading the value back.
    sv->setValue(5, Admin, true);
    EXPECT_EQ(sv->getValue(Admin, false), 0);
    EXPECT_TRUE(f.owner.events.empty());
    PyxValue peek(int32_t(50));
    // Peek follows the same rule and hands 50 back uncorrected, although max is 10.
    sv->peekSetValueFromPyxValue(peek, Admin);
    EXPECT_EQ(peek.get<int32_t>(), 50);

    f.owner.validation = false;
    sv->setValue(5, Admin, true);
    // This read asks for notify, which is where the "read" event after the change comes from.
    EXPECT_EQ(sv->getValue(Admin, true), 5);
    EXPECT_EQ(f.owner.events, (std::vector<std::string>{"change:1", "read"}));
}

TEST(SVValuePath, ValidationRewritesTheProposalBeforeTheRangeCheck)
{
    LongSV f(0x1);
    auto sv = f.create();
    f.owner.validation = true;
    // The owner turns 3 into 50 and the range check that follows brings it to 10, as flags 0x1 do
    // not allow max-out. A validator therefore cannot push the value past the limits.
    f.owner.validator = [](SVBase&, PyxValue& proposed) { proposed = PyxValue(int32_t(50)); };
    sv->setValue(3, Admin, true);
    EXPECT_EQ(sv->getValue(Admin, false), 10);

    // A rewrite into another type stores nothing and tells nobody.
    f.owner.events.clear();
    f.owner.validator = [](SVBase&, PyxValue& proposed) { proposed = PyxValue(2.5); };
    EXPECT_THROW(sv->setValue(4, Admin, true), PyxValueTypeException);
    // The same rewrite fails with a different exception here: the typed set above gives
    // PyxValueTypeException, the set from a PyxValue gives BadSVTypeException. Callers that catch
    // one of them have to know which entry point they use.
    EXPECT_THROW(sv->setValueFromPyxValue(PyxValue(int32_t(4)), Admin, true), BadSVTypeException);
    EXPECT_EQ(sv->getValue(Admin, false), 10);
    // The validator ran in both attempts, and no change report followed either of them.
    EXPECT_EQ(f.owner.events, (std::vector<std::string>{"validate", "validate"}));

    // A refusal passes through, the value stays.
    f.owner.validator = [](SVBase&, PyxValue&) { throw OV2Exception("refused"); };
    EXPECT_THROW(sv->setValue(4, Admin, true), OV2Exception);
    EXPECT_EQ(sv->getValue(Admin, false), 10);
}

// The change report comes after the store; when it fails, the new value stays
// stored (the handlers that ran before the failure may have passed it on).
TEST(SVValuePath, FailingChangeReportKeepsTheNewValue)
{
    LongSV f;
    auto sv = f.create();
    f.owner.changeHandler = [](SVBase&, bool) { throw std::runtime_error("binding failed"); };
    EXPECT_THROW(sv->setValue(7, Admin, true), std::runtime_error);
    EXPECT_EQ(sv->getValue(Admin, false), 7);
}

TEST(SVValuePath, ReadsReportToTheOwnerOnlyWithNotify)
{
    LongSV f;
    auto sv = f.create();
    sv->getValue(Admin, false);
    sv->getValueAsPyxValue(Admin, false);
    EXPECT_TRUE(f.owner.events.empty());
    // The read without notify gives the same kind of value but leaves no trace; notify alone
    // decides whether the owner hears of it.
    EXPECT_EQ(sv->getValueAsPyxValue(Admin, true), PyxValue(int32_t(0)));
    EXPECT_EQ(f.owner.events, std::vector<std::string>{"read"});
}

TEST(SVValuePath, PeekCorrectsTheProposalWithoutTouchingTheSV)
{
    LongSV f(0x1);
    auto sv = f.create();
    f.owner.validation = true;
    int32_t seenByOwner = 0;
    f.owner.validator = [&](SVBase&, PyxValue& proposed) { seenByOwner = proposed.get<int32_t>(); };

    PyxValue proposal(int32_t(99));
    sv->peekSetValueFromPyxValue(proposal, Admin);
    // 99 is first clamped to 10, and the owner then sees 10. A set works the other way round, with
    // validation before the range check, so a validator may see different proposals for the same
    // request.
    EXPECT_EQ(proposal.get<int32_t>(), 10);
    EXPECT_EQ(seenByOwner, 10) << "range check comes before the owner's validation";
    EXPECT_EQ(sv->getValue(Admin, false), 0);
    EXPECT_EQ(f.owner.events, std::vector<std::string>{"validate"});

    // No read right: the proposal comes back as it was, without an error.
    PyxValue unread(int32_t(99));
    // The same requester makes getValue throw; peek returns quietly, so an unchanged proposal does
    // not prove that the value would be accepted.
    sv->peekSetValueFromPyxValue(unread, userAddress());
    EXPECT_EQ(unread.get<int32_t>(), 99);

    // Another type, units and percent included, is refused.
    for (const PyxValue& wrong : {PyxValue(int16_t(1)), PyxValue(PyxUnits(1.0)), PyxValue(PyxPercent(1.0))}) {
        // Peek may rewrite its argument, so it needs a copy that is not const.
        PyxValue copy(wrong);
        try {
            LongSV g;
            // The unusual id 7 makes sure that the message names the SV and not the definition,
            // whose id is 12.
            auto other = g.create(7);
            other->peekSetValueFromPyxValue(copy, Admin);
            ADD_FAILURE() << "a value of another type was peeked";
        } catch (const BadSVTypeException& e) {
            EXPECT_STREQ(e.what(), "SV type missmatch. SV id = 7");
        }
    }
}

TEST(SVValuePath, PokeSetsOnlyWhenTheLawCorrectsTheValue)
{
    LongSV f(0x1);
    auto sv = f.create();
    sv->setValue(5, Admin, false);

    sv->setMax(8); // still in range: nothing happens
    EXPECT_TRUE(f.owner.events.empty());
    sv->setMin(7); // raised above the value: stored and reported
    EXPECT_EQ(sv->getValue(Admin, false), 7);
    EXPECT_EQ(f.owner.events, std::vector<std::string>{"change:1"});

    // A disabled SV keeps its out-of-range value while the owner validates.
    f.owner.events.clear();
    f.owner.validation = true;
    sv->setEnabled(false, Admin);
    // Drops whatever disabling the SV reported, so that the check for an empty list covers setMax
    // alone.
    f.owner.events.clear();
    sv->setMax(6);
    EXPECT_EQ(sv->getValue(Admin, false), 7);
    EXPECT_TRUE(f.owner.events.empty());
}

TEST(SVValuePath, OutValueQueries)
{
    LongSV withOut(0x1);
    auto sv = withOut.create();
    EXPECT_EQ(sv->getMinOut(), -1000);
    EXPECT_EQ(sv->getMaxOut(), 1000);
    EXPECT_FALSE(sv->isMinOut());
    sv->setValue(-50, Admin, false); // min-out not allowed: clamped to min
    EXPECT_FALSE(sv->isMinOut());
    // The value was clamped to -10, which is exactly min. Once min-out is allowed, min itself
    // counts as out, and the value moves to -1000.
    sv->setInstanceFlags(SVBase::INSTANCE_FLAG_USE_MIN_OUT, Admin); // the poke moves it out
    EXPECT_TRUE(sv->isMinOut());
    EXPECT_FALSE(sv->isMaxOut());

    SVFixture<int32_t> plain(-10, 10, -10);
    auto noOut = plain.create();
    EXPECT_FALSE(noOut->isMinOut()) << "a law without min-out never reports it";
    // A law without out values gives the limit in their place: the definition's -10 here and,
    // after setMin, the override's -5.
    EXPECT_EQ(noOut->getMinOut(), -10);
    noOut->setMin(-5);
    EXPECT_EQ(noOut->getMinOut(), -5) << "the override's min once there is one";
    EXPECT_EQ(noOut->getMaxOut(), 10);
}

TEST(SVValuePath, SixtyFourBitIntegersAreNotClamped)
{
    SVFixture<int64_t> f(0, 100, 5);
    auto sv = f.create();
    // 2 to the power of 40 is 1099511627776, far above max 100, and is stored unchanged. Peek
    // likewise leaves -7 below min 0 as it is.
    sv->setValue(int64_t(1) << 40, Admin, true);
    EXPECT_EQ(sv->getValue(Admin, false), int64_t(1) << 40);
    PyxValue peek(int64_t(-7));
    sv->peekSetValueFromPyxValue(peek, Admin);
    EXPECT_EQ(peek.get<int64_t>(), -7);
}

TEST(SVValuePath, SetFromPyxValueChoosesThePathByType)
{
    // Percent is a position, Units go through the law, other types through text.
    SVFixture<double> f(0.0, 200.0, 0.0);
    auto sv = f.create();
    struct Case {
        const char* name;
        PyxValue value;
        double stored;
    };
    // 50 percent of the range 0..200 is 100, while 3.5 units stay 3.5 under this law. The int16_t
    // 7 is turned into the text "7" and read back as 7.0.
    const Case cases[] = {
        {"same type", PyxValue(12.25), 12.25},
        {"percent", PyxValue(PyxPercent(50.0)), 100.0},
        {"units", PyxValue(PyxUnits(3.5)), 3.5},
        {"text", PyxValue(PyxString("42.5")), 42.5},
        {"other number by its text", PyxValue(int16_t(7)), 7.0},
    };
    for (const Case& c : cases) {
        sv->setValueFromPyxValue(c.value, Admin, true);
        EXPECT_DOUBLE_EQ(sv->getValue(Admin, false), c.stored) << c.name;
    }

    SVFixture<PyxUnits> units(PyxUnits(0.0), PyxUnits(10.0), PyxUnits(0.0));
    auto unitsSV = units.create();
    unitsSV->setValueFromPyxValue(PyxValue(PyxUnits(3.5)), Admin, true);
    EXPECT_EQ(unitsSV->getValue(Admin, false).value, 3.5);

    SVFixture<PyxPercent> percent(PyxPercent(0.0), PyxPercent(100.0), PyxPercent(0.0));
    auto percentSV = percent.create();
    // Over 0..100 the position 25 percent and the plain value 25.0 coincide, so this result does
    // not depend on which of the two paths was taken.
    percentSV->setValueFromPyxValue(PyxValue(PyxPercent(25.0)), Admin, true);
    EXPECT_EQ(percentSV->getValue(Admin, false).value, 25.0);
}

TEST(SVValuePath, SetFromPyxValueReadsEnumerationNamesAndRefusesUnreadableText)
{
    SVFixture<int32_t> f(0, 10, 0);
    f.definition.setEnums({"Off", "On"});
    auto sv = f.create(7);
    // "On" is the second text, counted from 0, so 1 is stored.
    sv->setValueFromPyxValue(PyxValue(PyxString("On")), Admin, true);
    EXPECT_EQ(sv->getValue(Admin, false), 1);
    // An int64_t is not the SV's type and goes through text: "3" names no enumeration entry and is
    // read as a number.
    sv->setValueFromPyxValue(PyxValue(int64_t(3)), Admin, true);
    EXPECT_EQ(sv->getValue(Admin, false), 3);
    try {
        // "Loud" is neither one of the texts nor a number. The set throws and the 3 from before
        // stays.
        sv->setValueFromPyxValue(PyxValue(PyxString("Loud")), Admin, true);
        ADD_FAILURE() << "unreadable text was stored";
    } catch (const BadSVTypeException& e) {
        EXPECT_STREQ(e.what(), "SV type missmatch. SV id = 7");
    }
    EXPECT_EQ(sv->getValue(Admin, false), 3);
}

TEST(SVValuePath, DefinitionWithoutOwner)
{
    // initializeDefinitions is not called for this definition, so it has no owner.
    SVDefinition<int32_t> orphan(3, kNoLawClassId, "Gain", "", 0x50000, 0x7, 0, 10, 5);
    EXPECT_THROW(orphan.createSV(3), OwnerNotSetException);
    // Constructing the SV directly gets past the owner that createSV asks for.
    SV<int32_t> sv(3, 0x7, 5, orphan);
    EXPECT_EQ(sv.getId(), 3);
    EXPECT_TRUE(sv.isEnabled());
    // Whether an SV is enabled is answered from its instance flags, whereas the sensor question
    // needs the owner, who may override the definition's flags. Reading and setting need the owner
    // too, even for Admin.
    EXPECT_THROW(sv.isSensor(), OwnerNotSetException);
    EXPECT_THROW(sv.getValue(Admin, false), OwnerNotSetException);
    try {
        sv.setValue(1, Admin, false);
        ADD_FAILURE();
    } catch (const OwnerNotSetException& e) {
        EXPECT_STREQ(e.what(), "SV Owner not set");
    }
}

// With the object model's own rights check: a requester the object's
// security grants nothing is refused on every write path, whatever its kind.
TEST(SVValuePath, TheObjectsRightsCheckGuardsEveryWritePath)
{
    // RecordingOwner would answer the rights question from grantedMask, so a plain PyxObject
    // stands here as the owner.
    PyxObject owner(uint16_t(1));
    SVDefinition<int32_t> definition(1, kNoLawClassId, "X", "", 0x50000, 0x7, 0, 10, 0);
    uint32_t counter = 1;
    definition.initializeDefinitions(&owner, counter);
    // The caller owns what createSV returns. The cast below is valid because an int32_t definition
    // creates an SV of int32_t.
    std::unique_ptr<SVBase> base(definition.createSV(1));
    auto& sv = static_cast<SV<int32_t>&>(*base);

    sv.setValue(3, Admin, false);
    EXPECT_EQ(sv.getValue(Admin, false), 3);

    NetObjectAddress peer(7, 1, 42);
    peer.setSessionNumber(5);
    InternalAddress fromStream(0);
    PyxMemoryStream stream;
    stream.writePyxUWord(5);
    // The address is built with 0 and then filled from the stream, which holds 5. An address that
    // arrives this way must not be given Admin's rights.
    fromStream.deserialize(stream);
    for (const GlobalAddress* requester :
         {static_cast<const GlobalAddress*>(&peer), static_cast<const GlobalAddress*>(&fromStream)}) {
        EXPECT_THROW(sv.setValue(5, *requester, false), SecurityException);
        EXPECT_THROW(sv.setValueFromString("5", *requester, false), SecurityException);
        EXPECT_THROW(sv.getValue(*requester, false), SecurityException);
        EXPECT_THROW(sv.setEnabled(false, *requester), SecurityException);
        // Attributes are guarded as well: without the check, max would drop from 10 to 1 and pull
        // the stored 3 down with it.
        EXPECT_THROW(sv.setAttributeFromPyxValue(SVBase::ATTRIBUTE_ID_MAX, PyxValue(int32_t(1)), *requester),
                     SecurityException);
    }
    EXPECT_EQ(sv.getValue(Admin, false), 3);
    EXPECT_EQ(sv.getMax(), 10);
    EXPECT_TRUE(sv.isEnabled());
}
