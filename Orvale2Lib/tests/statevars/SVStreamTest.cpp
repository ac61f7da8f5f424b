/*
 * Fixes the byte layout of an SV in streams and what reading it back does. The full form holds
 * optional name and alias, instance flags, four group indices and the value; reading it stores the
 * content directly, with no range check and no report to the owner. The value form holds just a
 * tagged value, and reading it acts like a set, with rights, type and range checks. Streams below
 * version 2 have no group indices, so the reader has to go by the stream's version to find where
 * the value starts.
 */
#include <gtest/gtest.h>

#include "exceptions/Exceptions.h"
#include "streams/PyxMemoryStream.h"
#include "tests/statevars/SVTestSupport.h"
#include "tests/support/OldStream.h"
#include "tests/support/StreamBytes.h"

using namespace OV2;
using namespace OV2::test;

namespace {

// The base record of an SV without names, with instance flags 7 and zero group indices.
const Bytes kBareRecord = {0x00, 0x00, 0x00, 0x07, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Min, max and default are all the given value, so the range check at creation cannot alter it and
// the SV holds exactly what is to be written.
template <class T> Bytes fullForm(const T& value)
{
    SVFixture<T> f(value, value, value);
    auto sv = f.create();
    PyxMemoryStream out;
    sv->serialize(out);
    return bytesOf(out);
}

// Appends the encoded value to the 20 bytes of the base record: one byte each for the missing name
// and alias, two for the instance flags and sixteen for the four group indices.
Bytes withRecord(Bytes valueItem)
{
    Bytes all = kBareRecord;
    all.insert(all.end(), valueItem.begin(), valueItem.end());
    return all;
}

} // namespace

TEST(SVStream, FullFormGoldenVectors)
{
    struct Case {
        const char* name;
        Bytes actual;
        Bytes valueItem;
    };
    // Numbers are written with the high byte first. For example 2.5 is 1.25 times 2, which gives
    // the exponent field 0x400 and the fraction 0x4, hence 40 04 and six zero bytes. A block is
    // preceded by its length in two bytes, so 01 02 becomes 00 02 01 02.
    const Case cases[] = {
        {"Long -1", fullForm(int32_t(-1)), {0xFF, 0xFF, 0xFF, 0xFF}},
        {"Byte -2", fullForm(int8_t(-2)), {0xFE}},
        {"UWord 0x1234", fullForm(uint16_t(0x1234)), {0x12, 0x34}},
        {"Float32 1.0", fullForm(1.0f), {0x3F, 0x80, 0x00, 0x00}},
        {"Float64 2.5", fullForm(2.5), {0x40, 0x04, 0, 0, 0, 0, 0, 0}},
        {"Units 2.5 as a Float64", fullForm(PyxUnits(2.5)), {0x40, 0x04, 0, 0, 0, 0, 0, 0}},
        {"Percent 2.5 as a Float64", fullForm(PyxPercent(2.5)), {0x40, 0x04, 0, 0, 0, 0, 0, 0}},
        {"Error 7 as a ULong", fullForm(PyxError(7)), {0x00, 0x00, 0x00, 0x07}},
        {"ULong64 1", fullForm(uint64_t(1)), {0, 0, 0, 0, 0, 0, 0, 1}},
        {"Block 01 02", fullForm(PyxBlock::fromString("\x01\x02")), {0x00, 0x02, 0x01, 0x02}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, withRecord(c.valueItem)) << c.name;

    // The whole record of a Long SV holding -1 with instance flags 7, byte by byte.
    const Bytes longMinusOne = {0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    // This comparison does not rely on kBareRecord or withRecord, so a mistake in those two cannot
    // hide here.
    EXPECT_EQ(fullForm(int32_t(-1)), longMinusOne);
}

TEST(SVStream, NamesAliasFlagsAndGroupIndices)
{
    SVFixture<int32_t> f(0, 10, 3);
    auto sv = f.create();
    // An empty instance name is still a name: it is written as the presence byte 1 and a length of
    // 0, unlike a missing name, which is a single 0 byte.
    sv->setName("");
    sv->setAlias("Al");
    sv->setGroupIndices(1, 2, 3, 0x01020304);
    PyxMemoryStream out;
    sv->serialize(out);
    const Bytes expected = {0x01, 0,    0,    0,    0,                          // empty instance name
                            0x01, 0,    0,    0,    2, 'A', 'l',                // alias
                            0x00, 0x07,                                         // instance flags
                            0,    0,    0,    1,    0, 0,   0,   2, 0, 0, 0, 3, // channel, band, slot
                            0x01, 0x02, 0x03, 0x04,                             // number
                            0x00, 0x00, 0x00, 0x03};                            // value
    EXPECT_EQ(bytesOf(out), expected);

    // The copy has id 40 while the writer had 12. The record holds no SV id, so the two need not
    // agree.
    auto copy = f.create(40);
    copy->deserialize(out);
    EXPECT_TRUE(copy->hasInstanceName());
    EXPECT_EQ(copy->getName(), "") << "an empty instance name, not the definition's";
    EXPECT_EQ(copy->getAlias(), "Al");
    EXPECT_EQ(copy->getNumberIndex(), 0x01020304u);
    EXPECT_EQ(copy->getBandIndex(), 2u);
    EXPECT_EQ(copy->getValue(Admin, false), 3);
}

TEST(SVStream, ReadingReplacesOnlyWhatTheRecordHolds)
{
    SVFixture<int32_t> f(0, 10, 3);
    auto sv = f.create();
    sv->setName("Kept");
    sv->setAlias("KeptAlias");

    // No name, an empty alias, instance flags 1, value 50 (above max).
    const Bytes record = {0x00, 0x01, 0, 0, 0, 0, 0x00, 0x01, 0, 0, 0, 0, 0, 0,
                          0,    0,    0, 0, 0, 0, 0,    0,    0, 0, 0, 0, 0, 0x32};
    // Being 24 bytes long, the record splits into 1 for the missing name, 5 for the empty alias, 2
    // for the flags, 16 for the indices and 4 for the value, less the 4 length bytes that a
    // missing alias would not need: 28 in all.
    PyxMemoryStream stream;
    stream.write(record.data(), static_cast<uint32_t>(record.size()));

    sv->deserialize(stream);
    // A name marked as missing leaves "Kept" in place, whereas an alias that is present but empty
    // clears "KeptAlias".
    EXPECT_EQ(sv->getName(), "Kept");
    EXPECT_FALSE(sv->hasAlias());
    EXPECT_EQ(sv->getInstanceFlags(), 0x0001);
    EXPECT_EQ(sv->getValue(Admin, false), 50) << "read as stored, not range-checked";
    EXPECT_TRUE(f.owner.events.empty());
    // The poke makes up for the range check that reading left out and brings 50 down to max 10.
    sv->pokeValue(Admin);
    EXPECT_EQ(sv->getValue(Admin, false), 10);
}

TEST(SVStream, OldStreamsHaveNoGroupIndices)
{
    for (uint32_t version : {0u, 1u}) {
        SVFixture<int32_t> f(0, 100, 0);
        auto sv = f.create();
        OldStream stream(version);
        // The value follows directly after the instance flags: 00 05 are the flags and 00 00 00 2A
        // is 42. A reader that expected group indices here would run out of bytes.
        const Bytes record = {0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x2A};
        stream.write(record.data(), static_cast<uint32_t>(record.size()));
        sv->deserialize(stream);
        EXPECT_EQ(sv->getInstanceFlags(), 5) << version;
        EXPECT_EQ(sv->getValue(Admin, false), 42) << version;
        EXPECT_EQ(stream.available(), 0u) << version;
    }
}

TEST(SVStream, VersionTwoStreamsCarryGroupIndices)
{
    for (uint32_t version : {2u, 3u}) {
        SVFixture<int32_t> f(0, 100, 0);
        auto sv = f.create();
        OldStream stream(version);
        const Bytes record = {0x00, 0x00, 0x00, 0x05,             // no name, no alias, instance flags 5
                              0,    0,    0,    1,    0, 0, 0, 2, // channel, band
                              0,    0,    0,    3,    0, 0, 1, 4, // slot, number
                              0x00, 0x00, 0x00, 0x2A,             // value
                              0x99};                              // the next record
        stream.write(record.data(), static_cast<uint32_t>(record.size()));
        sv->deserialize(stream);
        EXPECT_EQ(sv->getChannelIndex(), 1u) << version;
        EXPECT_EQ(sv->getBandIndex(), 2u) << version;
        EXPECT_EQ(sv->getSlotIndex(), 3u) << version;
        // 00 00 01 04 is 0x104, or 260; with two different bytes in use, a swapped byte order
        // would give another number.
        EXPECT_EQ(sv->getNumberIndex(), 0x104u) << version;
        EXPECT_EQ(sv->getValue(Admin, false), 42) << version;
        EXPECT_EQ(stream.available(), 1u) << version << ": the stream stays aligned on the next record";
    }
}

TEST(SVStream, ValueFormGoesThroughTheValuePath)
{
    SVFixture<int32_t> f(-5, 5, -1);
    auto sv = f.create();
    PyxMemoryStream out;
    sv->serializeValue(out);
    // Here a type byte comes before the four bytes of -1; the full form writes the value without
    // one.
    EXPECT_EQ(bytesOf(out), (Bytes{0x04, 0xFF, 0xFF, 0xFF, 0xFF}));
    // Writing the value form counts as a read of the SV and is reported to the owner.
    EXPECT_EQ(f.owner.events, std::vector<std::string>{"read"});

    f.owner.events.clear();
    PyxMemoryStream wrongType;
    // 2 would fit the range -5..5, but a uint32_t is not converted to the SV's int32_t; the type
    // alone decides.
    PyxValue(uint32_t(2)).serialize(wrongType);
    EXPECT_THROW(sv->deserializeValue(wrongType, Admin), PyxValueTypeException);
    EXPECT_EQ(sv->getValue(Admin, false), -1);

    PyxMemoryStream tooHigh;
    PyxValue(int32_t(9)).serialize(tooHigh);
    // 9 is above max 5 and is clamped, with one change report, as in an ordinary notified set.
    sv->deserializeValue(tooHigh, Admin);
    EXPECT_EQ(sv->getValue(Admin, false), 5);
    EXPECT_EQ(f.owner.events, std::vector<std::string>{"change:1"});

    PyxMemoryStream unauthorised;
    PyxValue(int32_t(1)).serialize(unauthorised);
    EXPECT_THROW(sv->deserializeValue(unauthorised, userAddress()), SecurityException);
    EXPECT_EQ(sv->getValue(Admin, false), 5);
    // The value has already been taken from the stream when the rights check refuses it, so a
    // caller that catches the exception finds the stream behind the value.
    EXPECT_EQ(unauthorised.available(), 0u);
}

TEST(SVStream, FloatValueFormIsCheckedByType)
{
    SVFixture<float> f(0.0f, 1.0f, 0.5f);
    auto sv = f.create();
    PyxMemoryStream longValue;
    // A Long 1 lies within 0..1 and is refused all the same for its type, while the Float32 7.5
    // below has the right type and is clamped to 1.0.
    PyxValue(int32_t(1)).serialize(longValue);
    EXPECT_THROW(sv->deserializeValue(longValue, Admin), PyxValueTypeException);
    PyxMemoryStream floatValue;
    PyxValue(7.5f).serialize(floatValue);
    sv->deserializeValue(floatValue, Admin);
    EXPECT_EQ(sv->getValue(Admin, false), 1.0f);
}

TEST(SVStream, TruncatedRecordFails)
{
    SVFixture<int32_t> f(0, 10, 3);
    auto sv = f.create();
    PyxMemoryStream stream;
    // Instance flags 5 are complete, but just one byte of the first group index follows.
    const Bytes record = {0x00, 0x00, 0x00, 0x05, 0x00};
    stream.write(record.data(), static_cast<uint32_t>(record.size()));
    EXPECT_THROW(sv->deserialize(stream), PyxStreamReadException);
    // The value comes last in the record, so reading fails before it is replaced.
    EXPECT_EQ(sv->getValue(Admin, false), 3);
}
