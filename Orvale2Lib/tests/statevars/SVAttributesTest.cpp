/*
 * Exercises the attributes of an SV, which are numbered values such as name, limits, default and
 * flags, read and written by id, by name or through a stream. A fixture joins a definition with a
 * recording owner, and the owner's event list shows what each write announced: "attr:" with the id
 * for the attribute, "change:" with 1 or 0 for the value. Since events and values persist in a
 * fixture, the table tests build a new one for each case. The rights tests try each write first
 * with the read right alone and then with the write right.
 */
#include <gtest/gtest.h>

#include <vector>

#include "exceptions/Exceptions.h"
#include "streams/PyxMemoryStream.h"
#include "tests/statevars/SVTestSupport.h"

using namespace OV2;
using namespace OV2::test;

namespace {

struct WordSV : SVFixture<int16_t> {
    WordSV() : SVFixture<int16_t>(-20, 20, 3, kNoLawClassId, 0x40002, 0x7) {}
};

// A read that does not throw comes back as "no failure", so a missing exception fails the caller's
// comparison and does not pass unnoticed.
std::string attributeMessage(SV<int16_t>& sv, uint16_t id)
{
    try {
        sv.getAttributeAsPyxValue(id);
    } catch (const BadAttributeException& e) {
        return e.what();
    }
    return "no failure";
}

} // namespace

TEST(SVAttributes, ReadByIdAndByName)
{
    WordSV f;
    // The Flags attribute includes the owner's adjustment: 0x40002 from the definition with
    // 0x10000 added reads as 0x50002.
    f.owner.flagsToSet = 0x10000;
    auto sv = f.create(12);
    struct Case {
        uint16_t id;
        const char* name; // null: the id has no name
        PyxValue expected;
    };
    // Ids 4, 7, 8 and 9 have no name but are still readable and give a uint32_t 0, whereas 0 and
    // 11 lie outside the range and throw. The name in the first case comes from the id 12 given to
    // create.
    const Case cases[] = {
        {1, "Instance_Name", PyxValue(PyxString("Generated12"))},
        {2, "Min", PyxValue(int16_t(-20))},
        {3, "Max", PyxValue(int16_t(20))},
        {4, nullptr, PyxValue(uint32_t(0))},
        {5, "Flags", PyxValue(uint32_t(0x50002))},
        {6, "Default", PyxValue(int16_t(3))},
        {7, nullptr, PyxValue(uint32_t(0))},
        {8, nullptr, PyxValue(uint32_t(0))},
        {9, nullptr, PyxValue(uint32_t(0))},
        {10, "Instance_Flags", PyxValue(uint16_t(7))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sv->getAttributeAsPyxValue(c.id), c.expected) << c.id;
        if (c.name != nullptr) {
            EXPECT_EQ(sv->getAttributeAsPyxValue(PyxString(c.name)), c.expected) << c.name;
        }
    }
    EXPECT_EQ(attributeMessage(*sv, 0), "Attribute not found. Attrib id = 0");
    EXPECT_EQ(attributeMessage(*sv, 11), "Attribute not found. Attrib id = 11");
    // Names must match exactly: a lower-case first letter, a trailing blank and an empty name are
    // each refused.
    for (const char* unknown : {"min", "Instance_Flags ", ""}) {
        try {
            sv->getAttributeAsPyxValue(PyxString(unknown));
            // Without this a read that returned normally would pass, because the check of the
            // message runs only in the handler.
            ADD_FAILURE() << unknown;
        } catch (const BadAttributeException& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Attribute not found. Attrib name = ") + unknown);
        }
    }
}

TEST(SVAttributes, WritesOfTheRightTypeAreDoneAndAnnounced)
{
    struct Case {
        const char* name;
        uint16_t id;
        PyxValue value;
        bool announced;
    };
    // A value of the wrong type, an unused id or the read-only flags is ignored without an
    // exception, an event or an override. The accepted limits -5 and 5 still enclose the starting
    // value 3, so no value change joins the attribute event. Writing the default 3 over an equal
    // default is announced all the same.
    const Case cases[] = {
        {"name", 1, PyxValue(PyxString("")), true},
        {"min", 2, PyxValue(int16_t(-5)), true},
        {"min of another type", 2, PyxValue(int32_t(-5)), false},
        {"max", 3, PyxValue(int16_t(5)), true},
        {"unused id", 4, PyxValue(uint32_t(9)), false},
        {"flags are read-only", 5, PyxValue(uint32_t(0)), false},
        {"default", 6, PyxValue(int16_t(3)), true},
        {"unused id 7", 7, PyxValue(uint32_t(9)), false},
        {"instance flags", 10, PyxValue(uint16_t(0x1)), true},
        {"instance flags as ULong", 10, PyxValue(uint32_t(0x1)), false},
    };
    for (const Case& c : cases) {
        WordSV f;
        auto sv = f.create();
        sv->setAttributeFromPyxValue(c.id, c.value, Admin);
        if (c.announced) {
            EXPECT_EQ(f.owner.events, std::vector<std::string>{"attr:" + std::to_string(c.id)}) << c.name;
            EXPECT_EQ(sv->getAttributeAsPyxValue(c.id), c.value) << c.name;
        } else {
            EXPECT_TRUE(f.owner.events.empty()) << c.name;
            EXPECT_FALSE(sv->hasOverride()) << c.name;
        }
    }
    WordSV f;
    auto sv = f.create();
    // Unlike the unused ids within the range, which are quietly ignored, an id past the end or an
    // unknown name throws.
    EXPECT_THROW(sv->setAttributeFromPyxValue(11, PyxValue(uint32_t(0)), Admin), BadAttributeException);
    EXPECT_THROW(sv->setAttributeFromPyxValue(PyxString("Flag"), PyxValue(uint32_t(0)), Admin), BadAttributeException);
}

TEST(SVAttributes, LimitWritesPokeDefaultAndInstanceFlagWritesDoNot)
{
    WordSV f;
    auto sv = f.create();
    sv->setValue(15, Admin, false);
    sv->setAttributeFromPyxValue(SVBase::ATTRIBUTE_NAME_MAX, PyxValue(int16_t(10)), Admin);
    EXPECT_EQ(sv->getValue(Admin, false), 10);
    // The set to 15 passed false and left no event. Lowering the max to 10 then pulls the value
    // from 15 to 10, and that change is reported before the attribute itself.
    EXPECT_EQ(f.owner.events, (std::vector<std::string>{"change:1", "attr:3"}));

    f.owner.events.clear();
    sv->setAttributeFromPyxValue(SVBase::ATTRIBUTE_NAME_DEFAULT, PyxValue(int16_t(-3)), Admin);
    EXPECT_EQ(sv->getValue(Admin, false), 10) << "the default is not the current value";
    EXPECT_EQ(sv->getDefault(), -3);
    EXPECT_EQ(f.owner.events, std::vector<std::string>{"attr:6"});

    // Instance flags by attribute: stored whole, no poke.
    auto* law = new ControlLaw<int16_t>(noUnits(), -100, 100, OutValue<int16_t>(), OutValue<int16_t>(99, "Max"));
    // The SV starts at its max of 20 with instance flags 0x1, so it can move to the out value 99
    // once the flags allow it.
    SVFixture<int16_t> g(-20, 20, 20, registerLaw(law), 0x50000, 0x1);
    auto withOut = g.create();
    withOut->setAttributeFromPyxValue(SVBase::ATTRIBUTE_NAME_INSTANCE_FLAGS, PyxValue(uint16_t(0x8005)), Admin);
    EXPECT_EQ(withOut->getInstanceFlags(), 0x8005);
    // Storing 0x8005 alone leaves the value at 20. Only the poke below applies the new flags and
    // moves it to 99, in contrast to setInstanceFlags, which acts on the value at once.
    EXPECT_EQ(withOut->getValue(Admin, false), 20);
    withOut->pokeValue(Admin);
    EXPECT_EQ(withOut->getValue(Admin, false), 99);
}

// Changing an SV's limits, default, name or flags is a change of the SV: it
// needs the requester's right to set it.
TEST(SVAttributes, WritesNeedTheSetRight)
{
    // Each value differs from what WordSV starts with, so a write that slipped past the refusal
    // would show up against the earlier reading.
    const struct {
        uint16_t id;
        PyxValue value;
    } writes[] = {
        {1, PyxValue(PyxString("Renamed"))}, {2, PyxValue(int16_t(5))},   {3, PyxValue(int16_t(5))},
        {6, PyxValue(int16_t(5))},           {10, PyxValue(uint16_t(0))},
    };
    for (const auto& w : writes) {
        WordSV f;
        f.owner.grantedMask = SVBase::RIGHT_READ;
        auto sv = f.create();
        const PyxValue before = sv->getAttributeAsPyxValue(w.id);
        EXPECT_THROW(sv->setAttributeFromPyxValue(w.id, w.value, userAddress()), SecurityException) << w.id;
        EXPECT_EQ(sv->getAttributeAsPyxValue(w.id), before) << w.id;
        EXPECT_FALSE(sv->hasOverride()) << w.id;
        EXPECT_TRUE(f.owner.events.empty()) << w.id;

        // The same write now succeeds with the write right alone, which shows that the refusal
        // came from the right and not from the value.
        f.owner.grantedMask = SVBase::RIGHT_WRITE;
        sv->setAttributeFromPyxValue(w.id, w.value, userAddress());
        EXPECT_EQ(sv->getAttributeAsPyxValue(w.id), w.value) << w.id;
    }
}

// The name and stream forms of an attribute write take the same right as a
// write by id, and a refused one changes nothing.
TEST(SVAttributes, WritesByNameAndFromAStreamNeedTheSetRightToo)
{
    using Write = void (*)(SV<int16_t>&, const GlobalAddress&);
    // The lambdas capture nothing and so convert to the plain function pointer Write, which lets
    // one loop drive both the name and the stream forms.
    const struct {
        const char* name;
        Write write;
    } paths[] = {
        {"Min by name",
         [](SV<int16_t>& sv, const GlobalAddress& r) {
             sv.setAttributeFromPyxValue(SVBase::ATTRIBUTE_NAME_MIN, PyxValue(int16_t(5)), r);
         }},
        {"Default by name",
         [](SV<int16_t>& sv, const GlobalAddress& r) {
             sv.setAttributeFromPyxValue(SVBase::ATTRIBUTE_NAME_DEFAULT, PyxValue(int16_t(5)), r);
         }},
        {"name by name",
         [](SV<int16_t>& sv, const GlobalAddress& r) {
             sv.setAttributeFromPyxValue(SVBase::ATTRIBUTE_NAME_INSTANCE_NAME, PyxValue(PyxString("Renamed")), r);
         }},
        {"instance flags by name",
         [](SV<int16_t>& sv, const GlobalAddress& r) {
             sv.setAttributeFromPyxValue(SVBase::ATTRIBUTE_NAME_INSTANCE_FLAGS, PyxValue(uint16_t(0)), r);
         }},
        {"Max from a stream",
         [](SV<int16_t>& sv, const GlobalAddress& r) {
             PyxMemoryStream stream;
             stream << PyxValue(int16_t(5));
             sv.deserializeAttribute(stream, SVBase::ATTRIBUTE_ID_MAX, r);
         }},
    };
    // These are the writable attributes. All of them are compared after a refusal, not just the
    // target, so that a side effect on another one is noticed too.
    const uint16_t attributeIds[] = {1, 2, 3, 6, 10};
    for (const auto& p : paths) {
        WordSV f;
        f.owner.grantedMask = SVBase::RIGHT_READ;
        auto sv = f.create();
        std::vector<PyxValue> before;
        for (uint16_t id : attributeIds)
            before.push_back(sv->getAttributeAsPyxValue(id));
        EXPECT_THROW(p.write(*sv, userAddress()), SecurityException) << p.name;
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(sv->getAttributeAsPyxValue(attributeIds[i]), before[i]) << p.name << ", attribute " << i;
        EXPECT_FALSE(sv->hasOverride()) << p.name;
        EXPECT_TRUE(f.owner.events.empty()) << p.name;

        f.owner.grantedMask = SVBase::RIGHT_WRITE;
        EXPECT_NO_THROW(p.write(*sv, userAddress())) << p.name;
        std::vector<PyxValue> after;
        for (uint16_t id : attributeIds)
            after.push_back(sv->getAttributeAsPyxValue(id));
        // The vectors differ as soon as one attribute does, so this holds for every path without
        // naming its target.
        EXPECT_NE(after, before) << p.name;
    }
}

TEST(SVAttributes, StreamFormOfOneAttribute)
{
    WordSV f;
    auto sv = f.create();
    PyxMemoryStream out;
    sv->serializeAttribute(out, 3);
    ASSERT_EQ(out.getSize(), 3u);
    // The stream form is the type code 0x02 followed by the value in two bytes, high byte first:
    // the max of 20 is 0x00 0x14.
    EXPECT_EQ(std::vector<uint8_t>(out.data(), out.data() + 3), (std::vector<uint8_t>{0x02, 0x00, 0x14}));

    PyxMemoryStream in;
    PyxValue(int16_t(-7)).serialize(in);
    sv->deserializeAttribute(in, 2, Admin);
    EXPECT_EQ(sv->getMin(), -7);

    PyxMemoryStream bad;
    PyxValue(int16_t(1)).serialize(bad);
    EXPECT_THROW(sv->deserializeAttribute(bad, 12, Admin), BadAttributeException);
    // Consuming the value even when the id is refused leaves the stream at the start of whatever
    // follows it.
    EXPECT_EQ(bad.available(), 0u) << "the value was read before the id was refused";
}
