/*
 * Exercises DAParameter, a width x height matrix of typed values with a dirty mark per element,
 * through its typed, double, text, PyxValue and stream access. A set checks the index, bounds the
 * value for the types that have bounds, stores it, marks the element unless the parameter is a
 * sensor, and tells the listeners. Many tests therefore build a small int32_t parameter, act on
 * it, and compare its values, its marks and the calls a RecordingListener kept. The stream tests
 * fix the byte layout first, and then feed hand-built streams with wrong counts to check that a
 * refused read leaves the parameter as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "devices/DAParameter.h"
#include "devices/DAParameterListener.h"
#include "exceptions/Exceptions.h"
#include "streams/PyxMemoryStream.h"
#include "tests/support/StreamBytes.h"

namespace OV2::test {
namespace {

// Records every change it hears, and can act on the parameter while told.
class RecordingListener : public DAParameterListener {
public:
    struct Call {
        const DAParameterBase* parameter;
        DAParameterIndex index;
        bool changed;
    };
    // Several listeners may share one order vector, which shows the sequence of calls across them.
    // It is not owned and must outlive the listener; null means no shared record is kept.
    explicit RecordingListener(std::vector<const RecordingListener*>* order = nullptr) : m_order(order) {}
    void onChange(DAParameterBase& parameter, const DAParameterIndex& index, bool changed) override
    {
        // Recorded before any removal, so a listener that removes another still shows its own
        // call. The parameter is kept by address, for identity checks while it is alive.
        calls.push_back({&parameter, index, changed});
        if (m_order != nullptr)
            m_order->push_back(this);
        // This runs inside the parameter's own walk over its listeners, so the list changes while
        // it is in use.
        if (removeWhenCalled != nullptr)
            parameter.removeListener(removeWhenCalled);
    }
    std::vector<Call> calls;
    DAParameterListener* removeWhenCalled = nullptr;

private:
    std::vector<const RecordingListener*>* m_order;
};

// Two elements side by side, bounds 0..10, default 5, id 7. The constructor takes id, name, flags,
// port type, width, height, width option, height option, min, max and default, in that order.
DAParameter<int32_t> longParameter(uint32_t flags = 0)
{
    return DAParameter<int32_t>(7, "Gain", flags, 0, 2, 1, "", "", 0, 10, 5);
}

// Reads the elements by flat number, passing it as the column with row 0. This also works for more
// than one row, because an index is resolved as row x width + column.
std::vector<int32_t> valuesOf(const DAParameter<int32_t>& p)
{
    std::vector<int32_t> out;
    for (uint32_t n = 0; n < p.getElementCount(); ++n)
        out.push_back(p.getValue(DAParameterIndex(n, 0)));
    return out;
}

// The width of 0 is raised to 1, so 0 x 3 gives three elements and not none. Filling them with the
// default does not count as a change, so no mark is set.
TEST(DAParameterBase, ZeroSizesCountAsOneAndNothingStartsDirty)
{
    DAParameter<int32_t> p(1, "x", 0, 0, 0, 3, "", "", 0, 1, 0);
    EXPECT_EQ(1u, p.getWidth());
    EXPECT_EQ(3u, p.getHeight());
    EXPECT_EQ(3u, p.getElementCount());
    for (uint32_t row = 0; row < 3; ++row)
        EXPECT_FALSE(p.isDirty(DAParameterIndex(0, row), false));
}

// With width 4, column 1 of row 1 has the flat number 1 x 4 + 1 = 5.
TEST(DAParameterBase, ElementsAreAddressedByTheirFlatNumber)
{
    DAParameter<int32_t> p(1, "x", 0, 0, 4, 2, "", "", 0, 1, 0);
    EXPECT_EQ(5u, p.getIndex(DAParameterIndex(1, 1)));
    // Column 5 lies past the width of 4, yet flat 5 is below the 8 elements, so this names the
    // same element as (1, 1).
    p.dirty(DAParameterIndex(5, 0));
    EXPECT_TRUE(p.isDirty(DAParameterIndex(1, 1), false));

    // 2 x 4 + 0 = 8 is the first number outside. Marking it is ignored without an exception,
    // unlike getting or setting a value there.
    p.dirty(DAParameterIndex(0, 2)); // flat 8: past the matrix
    EXPECT_FALSE(p.isDirty(DAParameterIndex(0, 2), false));

    EXPECT_TRUE(p.isDirty(DAParameterIndex(1, 1), false)); // a plain look keeps the mark
    // With true as second argument the mark is cleared as it is read: this call still reports it,
    // and the next one finds it gone.
    EXPECT_TRUE(p.isDirty(DAParameterIndex(1, 1), true));
    EXPECT_FALSE(p.isDirty(DAParameterIndex(1, 1), true));
    p.dirty(DAParameterIndex(2, 0));
    p.clean(DAParameterIndex(2, 0));
    EXPECT_FALSE(p.isDirty(DAParameterIndex(2, 0), false));
}

TEST(DAParameterBase, FlagBits)
{
    struct Case {
        uint32_t flags;
        bool sensor, option, event, silent, inPort, outPort;
    };
    // 0x0C raises event and silent together and 0x30 both port directions. Over the four rows each
    // query has to answer both true and false, so a query that always gives the same answer fails.
    const Case cases[] = {
        {0x01, true, false, false, false, false, false},
        {0x0C, false, false, true, true, false, false},
        {0x02, false, true, false, false, false, false},
        {0x30, false, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        const DAParameter<int32_t> p = longParameter(c.flags);
        EXPECT_EQ(c.sensor, p.isSensor()) << c.flags;
        EXPECT_EQ(c.option, p.isOption()) << c.flags;
        EXPECT_EQ(c.event, p.isEvent()) << c.flags;
        EXPECT_EQ(c.silent, p.isSilent()) << c.flags;
        EXPECT_EQ(c.inPort, p.isInPort()) << c.flags;
        EXPECT_EQ(c.outPort, p.isOutPort()) << c.flags;
    }
}

// A listener has one place in the list however often it is added.
TEST(DAParameterBase, ListenersAreCalledOnceEachInRegistrationOrder)
{
    std::vector<const RecordingListener*> order;
    RecordingListener a(&order), b(&order), c(&order), never;
    DAParameter<int32_t> p = longParameter();
    p.addListener(&a);
    p.addListener(&b);
    p.addListener(&c);
    // Adding a again moves it behind c instead of giving it a second call, hence b, c, a below.
    p.addListener(&a);
    // Removing a listener that was never added is allowed and changes nothing.
    p.removeListener(&never);
    p.callListeners(DAParameterIndex(1, 0), true);
    EXPECT_EQ((std::vector<const RecordingListener*>{&b, &c, &a}), order);

    p.removeListener(&c);
    // The vector is shared by all three, so it is emptied to compare the second round alone.
    order.clear();
    p.callListeners(DAParameterIndex(), false);
    EXPECT_EQ((std::vector<const RecordingListener*>{&b, &a}), order);
}

TEST(DAParameterBase, AListenerRemovedDuringACallIsNotCalledAnyMore)
{
    // Both are declared before the parameter and so are destroyed after it, which keeps the
    // registered pointers valid for its whole life.
    RecordingListener first, second;
    first.removeWhenCalled = &second;
    DAParameter<int32_t> p = longParameter();
    p.addListener(&first);
    p.addListener(&second);
    // The set tells first, which removes second before its turn. Walking a copy of the list
    // without checking it again would still call second.
    p.setValue(3, DAParameterIndex());
    EXPECT_EQ(1u, first.calls.size());
    EXPECT_TRUE(second.calls.empty());
}

TEST(DAParameter, SetValueBoundsStoresMarksAndTellsTheListeners)
{
    RecordingListener listener;
    DAParameter<int32_t> p = longParameter();
    p.addListener(&listener);
    EXPECT_EQ((std::vector<int32_t>{5, 5}), valuesOf(p));

    // 15 is cut to the maximum 10. The result says whether the stored value differs from before,
    // here 10 against 5.
    EXPECT_TRUE(p.setValue(15, DAParameterIndex(1, 0)));
    EXPECT_EQ(10, p.getValue(DAParameterIndex(1, 0)));
    // Passing true clears the mark, so the mark checked after the next set can only come from that
    // set.
    EXPECT_TRUE(p.isDirty(DAParameterIndex(1, 0), true));
    ASSERT_EQ(1u, listener.calls.size());
    EXPECT_EQ(&p, listener.calls[0].parameter);
    EXPECT_EQ(DAParameterIndex(1, 0), listener.calls[0].index);
    EXPECT_TRUE(listener.calls[0].changed);

    // 10 is already stored, so the result is false, but the listener is still called, with changed
    // false.
    EXPECT_FALSE(p.setValue(10, DAParameterIndex(1, 0)));
    EXPECT_TRUE(p.isDirty(DAParameterIndex(1, 0), false)); // marked even unchanged
    ASSERT_EQ(2u, listener.calls.size());
    EXPECT_FALSE(listener.calls[1].changed);

    // Raised to the minimum 0, which differs from the default 5 and so counts as a change.
    EXPECT_TRUE(p.setValue(-4, DAParameterIndex(0, 0)));
    EXPECT_EQ(0, p.getValue(DAParameterIndex(0, 0)));
}

// The value is stored and the listener told as for other parameters, but the mark stays clear.
// DeviceAbstraction uses the mark on a sensor to ask for a reading, so storing a reading must not
// raise it.
TEST(DAParameter, ASensorSetIsNotMarkedDirty)
{
    RecordingListener listener;
    DAParameter<int32_t> p = longParameter(DAParameterBase::FLAG_SENSOR);
    p.addListener(&listener);
    EXPECT_TRUE(p.setValue(7, DAParameterIndex()));
    EXPECT_EQ(7, p.getValue(DAParameterIndex()));
    EXPECT_FALSE(p.isDirty(DAParameterIndex(), false));
    EXPECT_EQ(1u, listener.calls.size());
}

TEST(DAParameter, AnElementPastTheMatrixIsRefused)
{
    RecordingListener listener;
    DAParameter<int32_t> p = longParameter();
    p.addListener(&listener);
    try {
        // Width 2 and height 1 give the flat numbers 0 and 1; this is 2, the first one refused.
        p.setValue(1, DAParameterIndex(2, 0));
        // Reached when nothing was thrown. The try block is used because the message is checked as
        // well as the type.
        FAIL();
    } catch (const BadDAParameterIndexException& e) {
        EXPECT_STREQ("Control index out of bounds. Control ID = 7Index = 2, 0", e.what());
    }
    EXPECT_THROW(p.getValue(DAParameterIndex(2, 0)), BadDAParameterIndexException);
    // Row 1 x width 2 + column 0 is flat 2 again, so the conversion from double goes through the
    // same index check.
    EXPECT_THROW(p.setValueFromDouble(1.0, DAParameterIndex(0, 1)), BadDAParameterIndexException);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ((std::vector<int32_t>{5, 5}), valuesOf(p));
}

TEST(DAParameter, WideIntegersAndBlocksAreNotBounded)
{
    // The maximum is 10 but 100 is kept: bounds are carried for int64_t and not applied.
    DAParameter<int64_t> wide(1, "w", 0, 0, 1, 1, "", "", 0, 10, 0);
    wide.setValue(100, DAParameterIndex());
    EXPECT_EQ(100, wide.getValue(DAParameterIndex()));

    DAParameter<double> f(1, "f", 0, 0, 1, 1, "", "", 0.0, 1.0, 0.0);
    // NaN passes the bounds 0..1 unchanged. It is not equal to itself, so setting it a second time
    // counts as a change again.
    EXPECT_TRUE(f.setValue(NAN, DAParameterIndex()));
    EXPECT_TRUE(std::isnan(f.getValue(DAParameterIndex())));
    EXPECT_TRUE(f.setValue(NAN, DAParameterIndex()));
    EXPECT_TRUE(f.setValue(-0.0, DAParameterIndex()));
    // -0.0 and 0.0 compare equal, so this set reports no change.
    EXPECT_FALSE(f.setValue(0.0, DAParameterIndex()));
}

TEST(DAParameter, SetSizeKeepsFlatNumbersAndFillsWithTheDefault)
{
    DAParameter<int32_t> p = longParameter();
    p.setValue(1, DAParameterIndex(0, 0));
    p.setValue(2, DAParameterIndex(1, 0));
    // Leaves flat 0 marked and flat 1 clear, so the resize below has one of each to carry over.
    p.clean(DAParameterIndex(1, 0));

    // The height of 0 counts as 1. Flat 0 and 1 keep value and mark, and the new flat 2 starts
    // with the default 5 and no mark.
    p.setSize(3, 0);
    EXPECT_EQ(3u, p.getWidth());
    EXPECT_EQ(1u, p.getHeight());
    EXPECT_EQ((std::vector<int32_t>{1, 2, 5}), valuesOf(p));
    EXPECT_TRUE(p.isDirty(DAParameterIndex(0, 0), false));
    EXPECT_FALSE(p.isDirty(DAParameterIndex(1, 0), false));
    EXPECT_FALSE(p.isDirty(DAParameterIndex(2, 0), false));

    // In a single column flat 1 is now (0, 1), so the value 2 moves from the second column to the
    // second row. The element at flat 2 is dropped.
    p.setSize(1, 2);
    EXPECT_EQ(2u, p.getElementCount());
    EXPECT_EQ(2, p.getValue(DAParameterIndex(0, 1)));
    p.setSize(1, 1);
    EXPECT_EQ((std::vector<int32_t>{1}), valuesOf(p));
}

TEST(DAParameter, NumbersFromDoublesRoundAndSaturate)
{
    struct Case {
        double in;
        int32_t min, max, expected;
    };
    // Halves round away from zero: 2.5 gives 3 and -0.5 gives -1. NaN becomes 0.
    const Case cases[] = {
        {2.5, -10, 10, 3},
        {-2.5, -10, 10, -3},
        {2.49, -10, 10, 2},
        {-0.5, -10, 10, -1},
        {1e12, INT32_MIN, INT32_MAX, INT32_MAX}, // saturates instead of wrapping
        {-1e12, INT32_MIN, INT32_MAX, INT32_MIN},
        {NAN, -10, 10, 0},
    };
    for (const Case& c : cases) {
        // The default 1 is not the expected result of any row, so a set that did nothing would
        // fail.
        DAParameter<int32_t> p(1, "x", 0, 0, 1, 1, "", "", c.min, c.max, 1);
        p.setValueFromDouble(c.in, DAParameterIndex());
        EXPECT_EQ(c.expected, p.getValue(DAParameterIndex())) << c.in;
    }

    DAParameter<uint8_t> small(1, "u", 0, 0, 1, 1, "", "", 0, 255, 0);
    // Held at 255, where a plain narrowing would give 300 - 256 = 44.
    small.setValueFromDouble(300.0, DAParameterIndex());
    EXPECT_EQ(255, small.getValue(DAParameterIndex()));
    small.setValueFromDouble(-3.0, DAParameterIndex());
    EXPECT_EQ(0, small.getValue(DAParameterIndex()));

    DAParameter<PyxError> error(1, "e", 0, 0, 1, 1, "", "", PyxError(0), PyxError(100), PyxError(0));
    // An error code drops the fraction, so 2.9 gives 2 where the integer types would round to 3.
    error.setValueFromDouble(2.9, DAParameterIndex());
    EXPECT_EQ(2u, error.getValue(DAParameterIndex()).code);

    DAParameter<PyxString> text(1, "t", 0, 0, 1, 1, "", "", "", "", "abc");
    // Text takes nothing from a number: the set replaces "abc" with an empty text, and reading it
    // as a double gives 0.
    text.setValueFromDouble(5.0, DAParameterIndex());
    EXPECT_EQ("", text.getValue(DAParameterIndex()));
    EXPECT_EQ(0.0, text.getValueAsDouble(DAParameterIndex()));
}

TEST(DAParameter, TextIsReadWithoutWrapping)
{
    DAParameter<uint8_t> small(1, "u", 0, 0, 1, 1, "", "", 0, 255, 0);
    small.setValueFromString("300", DAParameterIndex());
    EXPECT_EQ(255, small.getValue(DAParameterIndex())); // not 300 mod 256

    DAParameter<uint32_t> unsignedLong(1, "l", 0, 0, 1, 1, "", "", 0, 100, 9);
    // Text without leading digits reads as 0 and replaces the default 9; it is not refused.
    unsignedLong.setValueFromString("abc", DAParameterIndex());
    EXPECT_EQ(0u, unsignedLong.getValue(DAParameterIndex()));
    // Leading blanks are skipped and reading stops at the first character that is not a digit.
    unsignedLong.setValueFromString(" 42xyz", DAParameterIndex());
    EXPECT_EQ(42u, unsignedLong.getValue(DAParameterIndex()));

    DAParameter<uint32_t> wide(1, "w", 0, 0, 1, 1, "", "", 0, UINT32_MAX, 9);
    wide.setValueFromString("5000000000", DAParameterIndex());
    EXPECT_EQ(UINT32_MAX, wide.getValue(DAParameterIndex())); // held at the top, not 0
    DAParameter<PyxError> error(1, "e", 0, 0, 1, 1, "", "", PyxError(0), PyxError(UINT32_MAX), PyxError(3));
    // Too large even for 64 bits, so the limit has to hold while the digits are read and not just
    // at the final narrowing.
    error.setValueFromString("99999999999999999999999", DAParameterIndex());
    EXPECT_EQ(UINT32_MAX, error.getValue(DAParameterIndex()).code);
    // A negative number gives 0 and does not wrap to 4294967292.
    error.setValueFromString("-4", DAParameterIndex());
    EXPECT_EQ(0u, error.getValue(DAParameterIndex()).code);

    // An int8_t is written as a number and not as a character.
    DAParameter<int8_t> byte(1, "b", 0, 0, 1, 1, "", "", -128, 127, -5);
    EXPECT_EQ("-5", byte.getValueAsString(DAParameterIndex()));
    // Held at -128; wrapping would give -300 + 256 = -44.
    byte.setValueFromString("-300", DAParameterIndex());
    EXPECT_EQ(-128, byte.getValue(DAParameterIndex()));

    DAParameter<double> f(1, "f", 0, 0, 1, 1, "", "", -10.0, 10.0, 2.5);
    // Doubles are written without padding zeros, so 3 comes back as "3" and not "3.0".
    EXPECT_EQ("2.5", f.getValueAsString(DAParameterIndex()));
    f.setValueFromString("3", DAParameterIndex());
    EXPECT_EQ("3", f.getValueAsString(DAParameterIndex()));

    DAParameter<PyxBlock> block(1, "b", 0, 0, 1, 1, "", "", PyxBlock(), PyxBlock(), PyxBlock());
    // A block's text form is its bytes as decimal numbers with blanks between them.
    block.setValueFromString("1 2 255", DAParameterIndex());
    EXPECT_EQ("1 2 255", block.getValueAsString(DAParameterIndex()));
}

TEST(DAParameter, PyxValuesMustHaveTheParametersType)
{
    RecordingListener listener;
    DAParameter<int32_t> p = longParameter();
    p.addListener(&listener);
    try {
        // A double is refused for a Long parameter even though 1.0 would fit without loss. The
        // check comes before the store, so no listener hears of it.
        p.setValueFromPyxValue(PyxValue(1.0), DAParameterIndex());
        FAIL();
    } catch (const BadDAParameterTypeException& e) {
        EXPECT_STREQ("Incorrect control type. Control ID = 7", e.what());
    }
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(p.setValueFromPyxValue(PyxValue(int32_t{7}), DAParameterIndex()));
    EXPECT_EQ(7, p.getValue(DAParameterIndex()));
    EXPECT_EQ(PyxLong, p.getValueAsPyxValue(DAParameterIndex()).getPyxDataType());
}

TEST(DAParameter, StreamFormGoldenBytes)
{
    DAParameter<int32_t> p(7, "g", DAParameterBase::FLAG_SENSOR, 0, 2, 1, "", "", 0, 10, 5);
    p.setValue(1, DAParameterIndex(0, 0));
    p.setValue(2, DAParameterIndex(1, 0));
    // Setting a sensor leaves no mark, so one is placed by hand to get the dirty bytes 1, 0.
    p.dirty(DAParameterIndex(0, 0));
    PyxMemoryStream out;
    p.serialize(out);
    // Numbers are 32 bits with the high byte first, and a text is its length followed by its
    // characters, so an empty option is four zero bytes. Each dirty mark takes a whole byte.
    const Bytes expected{
        0, 0, 0, 1,    'g',    // name
        0, 0, 0, 7,            // id
        0, 0, 0, 2,            // element count
        0, 0, 0, 2,            // width
        0, 0, 0, 1,            // height
        0, 0, 0, 2,    1,   0, // dirty bits
        0, 0, 0, 1,            // flags
        0, 0, 0, 0,            // width option
        0, 0, 0, 0,            // height option
        0, 0, 0, 0,            // port type
        0, 0, 0, 0,            // min
        0, 0, 0, 0x0A,         // max
        0, 0, 0, 5,            // default
        0, 0, 0, 2,            // value count
        0, 0, 0, 1,    0,   0, 0, 2,
    };
    EXPECT_EQ(expected, bytesOf(out));

    PyxMemoryStream value;
    p.serializeValue(value, DAParameterIndex(1, 0));
    // A single value carries its type code, 0x04 for Long, ahead of the number. The parameter form
    // above has no such code, so its reader must already know the type.
    EXPECT_EQ((Bytes{0x04, 0, 0, 0, 2}), bytesOf(value));

    PyxMemoryStream index;
    DAParameterIndex(3, 4).serialize(index);
    EXPECT_EQ((Bytes{0, 0, 0, 3, 0, 0, 0, 4}), bytesOf(index));
}

// Sends a 3 x 2 parameter through a stream and back. The minimum doubles as the default, so value
// should differ from min for the stored element to stand out.
template <class T> void expectRoundTrip(const T& min, const T& max, const T& value)
{
    DAParameter<T> p(0x670001, "p", 0x25, 8, 3, 2, "Taps", "Ch", min, max, min);
    // (2, 1) is flat 1 x 3 + 2 = 5, the last element, so a reader that stops early loses it.
    p.setValue(value, DAParameterIndex(2, 1));
    p.clean(DAParameterIndex(2, 1));
    // The marked element is not the one with the special value, so marks and values are checked
    // apart from each other.
    p.dirty(DAParameterIndex(1, 0));
    PyxMemoryStream stream;
    p.serialize(stream);
    DAParameter<T> copy;
    copy.deserialize(stream);
    EXPECT_EQ(p.getName(), copy.getName());
    EXPECT_EQ(p.getId(), copy.getId());
    EXPECT_EQ(3u, copy.getWidth());
    EXPECT_EQ(2u, copy.getHeight());
    EXPECT_EQ(p.getFlags(), copy.getFlags());
    EXPECT_EQ(8u, copy.getPortType());
    EXPECT_EQ("Taps", copy.getWidthOption());
    EXPECT_EQ("Ch", copy.getHeightOption());
    EXPECT_TRUE(copy.isDirty(DAParameterIndex(1, 0), false));
    EXPECT_FALSE(copy.isDirty(DAParameterIndex(2, 1), false));
    EXPECT_TRUE(copy.getValue(DAParameterIndex(2, 1)) == value);
    EXPECT_TRUE(copy.getMax() == max);
    // Writing the copy again also covers the fields not compared above, such as the minimum and
    // the default.
    PyxMemoryStream again;
    copy.serialize(again);
    EXPECT_EQ(bytesOf(stream), bytesOf(again));
}

TEST(DAParameter, StreamRoundTripKeepsEveryField)
{
    expectRoundTrip<int8_t>(-5, 5, -3);
    expectRoundTrip<uint16_t>(0, 1000, 999);
    expectRoundTrip<float>(-1.0f, 1.0f, 0.25f);
    expectRoundTrip<PyxString>("", "", "text");
    PyxBlock block;
    block.push_back(9);
    expectRoundTrip<PyxBlock>(PyxBlock(), PyxBlock(), block);
    // The value is far above the maximum 1 and still has to survive, as uint64_t is not bounded.
    expectRoundTrip<uint64_t>(0, 1, 0xFFFFFFFFFFull);
    expectRoundTrip<PyxUnits>(PyxUnits(-1), PyxUnits(1), PyxUnits(0.5));
    expectRoundTrip<PyxError>(PyxError(0), PyxError(9), PyxError(4));
}

// The stream of a 2 x 1 Long parameter with some counts replaced.
Bytes longStream(uint32_t count, uint32_t width, uint32_t height, uint32_t bits, uint32_t values)
{
    // The fields must stay in the order of the golden bytes above; here the counts are free to
    // contradict one another.
    PyxMemoryStream out;
    out.writePyxString("g");
    for (uint32_t word : {7u, count, width, height, bits})
        out.writePyxULong(word);
    // Announced counts can be huge, so at most four entries are really written. The smaller cases
    // get all they announce.
    for (uint32_t i = 0; i < bits && i < 4; ++i)
        out.writePyxUByte(0);
    for (uint32_t word : {0u, 0u, 0u, 0u}) // flags, two empty options, port type
        out.writePyxULong(word);
    for (int32_t word : {0, 10, 5})
        out.writePyxLong(word);
    out.writePyxULong(values);
    for (uint32_t i = 0; i < values && i < 4; ++i)
        out.writePyxLong(1);
    return bytesOf(out);
}

TEST(DAParameter, StreamsWhoseCountsDisagreeAreReadErrors)
{
    struct Case {
        const char* name;
        uint32_t count, width, height, bits, values;
    };
    // In the zero width row 0 x 1 does equal the count 0, so the zero itself must be refused. In
    // the last row the counts agree, but they announce far more than the stream holds.
    const Case cases[] = {
        {"count is not width x height", 3, 2, 1, 3, 3},
        {"dirty bits differ", 2, 2, 1, 1, 2},
        {"values differ", 2, 2, 1, 2, 3},
        {"zero width", 0, 0, 1, 0, 0},
        {"past the cap", 0x20000, 0x20000, 1, 0x20000, 0x20000},
    };
    {
        // Reading a stream with matching counts first shows that the hand-built layout is right,
        // so the failures below come from the counts.
        const Bytes good = longStream(2, 2, 1, 2, 2);
        PyxMemoryStream stream;
        stream.write(good.data(), uint32_t(good.size()));
        DAParameter<int32_t> p;
        EXPECT_NO_THROW(p.deserialize(stream));
        EXPECT_EQ(2u, p.getElementCount());
    }
    for (const Case& c : cases) {
        const Bytes bad = longStream(c.count, c.width, c.height, c.bits, c.values);
        PyxMemoryStream stream;
        stream.write(bad.data(), uint32_t(bad.size()));
        // Name, size and value all differ from those in the stream, so a partly applied read would
        // show.
        DAParameter<int32_t> p(3, "kept", 0, 0, 1, 1, "", "", 0, 9, 4);
        EXPECT_THROW(p.deserialize(stream), PyxStreamReadException) << c.name;
        EXPECT_EQ("kept", p.getName()) << c.name; // a failed read changes nothing
        EXPECT_EQ(1u, p.getElementCount()) << c.name;
        EXPECT_EQ(4, p.getValue(DAParameterIndex())) << c.name;
    }
}

// A stream that cannot tell how much it still holds, as a socket cannot.
class EndlessStream : public PyxMemoryStream {
public:
    // Leaves the reader no length to compare the count with, so a fixed limit has to stop it.
    uint64_t available() const override { return UNKNOWN_AVAILABLE; }
};

TEST(DAParameter, WithoutAKnownLengthTheElementCountIsCapped)
{
    // Made by the program, a parameter may be that large; read, it may not.
    const DAParameter<int32_t> big(7, "g", 0, 0, DAParameterBase::MAX_ELEMENTS + 1, 1, "", "", 0, 1, 0);
    EndlessStream stream;
    // All elements are really written, so the read fails on the count and not for want of bytes.
    big.serialize(stream);
    DAParameter<int32_t> p;
    EXPECT_THROW(p.deserialize(stream), PyxStreamReadException);
    EXPECT_EQ(1u, p.getElementCount());
}

TEST(DAParameter, DeserializeValueSetsTheElementOrRefusesAnotherType)
{
    RecordingListener listener;
    DAParameter<int32_t> p = longParameter();
    p.addListener(&listener);
    PyxMemoryStream stream;
    // Two values stand one after the other in the stream; the first has the parameter's type and
    // the second does not.
    PyxValue(int32_t{8}).serialize(stream);
    PyxValue(2.0).serialize(stream);
    p.deserializeValue(stream, DAParameterIndex(1, 0));
    EXPECT_EQ(8, p.getValue(DAParameterIndex(1, 0)));
    EXPECT_TRUE(p.isDirty(DAParameterIndex(1, 0), false));
    // A wrong type in a stream gives PyxValueTypeException, not the BadDAParameterTypeException of
    // setValueFromPyxValue. The element keeps its default and the listener is not called.
    EXPECT_THROW(p.deserializeValue(stream, DAParameterIndex(0, 0)), PyxValueTypeException);
    EXPECT_EQ(5, p.getValue(DAParameterIndex(0, 0)));
    EXPECT_EQ(1u, listener.calls.size());
}

} // namespace
} // namespace OV2::test
