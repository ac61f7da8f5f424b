/*
 * Exercises the process-wide registry that maps numeric ids to laws and names to ids. The fixture
 * fills it with the built-in laws before each test and empties it afterwards, so tests can add or
 * replace entries without affecting each other. Lookups by name first find the id and then the
 * law, which is why a law replaced under its id is also seen under its name. The registry owns
 * what it is given: replaced laws live on until shutdown, which deletes each distinct pointer
 * once.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "exceptions/Exceptions.h"
#include "laws/ControlLaw.h"
#include "laws/ControlLawFactory.h"
#include "laws/LogControlLaw.h"
#include "laws/StandardFormatters.h"

namespace OV2 {
namespace {

// Every test starts from the built-in laws and leaves the registry empty.
class ControlLawFactoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Shutting down first drops anything registered earlier in the process, so the exact entry
        // counts checked below start from a known state.
        ControlLawFactory::shutdown();
        ControlLawFactory::startup();
    }
    // Some tests have already called shutdown themselves by this point, so a second call on an
    // empty registry has to work.
    void TearDown() override { ControlLawFactory::shutdown(); }
};

// Counts its own destruction, to see when the registry deletes a law.
class CountingLaw : public ControlLaw<int8_t> {
public:
    explicit CountingLaw(int& destroyed) : ControlLaw<int8_t>(noUnits(), 0, 1), m_destroyed(destroyed) {}
    ~CountingLaw() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

std::string messageOf(const std::exception& e) { return e.what(); }

// One expected row of the built-in table. The limits are tagged values, so min also supplies the
// expected data type and no separate type column is needed.
struct BuiltIn {
    uint16_t id;
    const char* name;
    PyxValue min;
    PyxValue max;
    const char* baseUnit; // display name of the base scale
    int32_t precision;
    uint32_t flags;
    bool logarithmic;
};

TEST_F(ControlLawFactoryTest, StartupRegistersTheTwentyThreeBuiltInLaws)
{
    const float f = 3.4e38f;
    const double d = 1.7e308;
    // The rows without a useful range, such as BLOCK, STRING and PERCENT, have equal ends. Their
    // type tag is still checked.
    const BuiltIn table[] = {
        {1500, "BYTE", PyxValue(int8_t(-128)), PyxValue(int8_t(127)), "", 6, 0x20001, false},
        {1501, "UBYTE", PyxValue(uint8_t(0)), PyxValue(uint8_t(255)), "", 6, 0x20001, false},
        {1502, "WORD", PyxValue(int16_t(-32768)), PyxValue(int16_t(32767)), "", 6, 0x20001, false},
        {1503, "UWORD", PyxValue(uint16_t(0)), PyxValue(uint16_t(65535)), "", 6, 0x20001, false},
        {1504, "LONG", PyxValue(INT32_MIN), PyxValue(INT32_MAX), "", 6, 0x20001, false},
        {1505, "ULONG", PyxValue(uint32_t(0)), PyxValue(UINT32_MAX), "", 6, 0x20001, false},
        {1506, "FLOAT32", PyxValue(-f), PyxValue(f), "", 6, 0x20001, false},
        {1507, "FLOAT64", PyxValue(-d), PyxValue(d), "", 6, 0x20001, false},
        {1508, "BLOCK", PyxValue(PyxBlock()), PyxValue(PyxBlock()), "", 6, 0x20001, false},
        {1509, "STRING", PyxValue(PyxString()), PyxValue(PyxString()), "", 6, 0x20001, false},
        {1510, "LONG64", PyxValue(INT64_MIN), PyxValue(INT64_MAX), "", 6, 0x20001, false},
        {1511, "ULONG64", PyxValue(uint64_t(0)), PyxValue(UINT64_MAX), "", 6, 0x20001, false},
        {1512, "BIGBLOCK", PyxValue(PyxBigBlock()), PyxValue(PyxBigBlock()), "", 6, 0x20001, false},
        {1513, "UNITS", PyxValue(PyxUnits(0)), PyxValue(PyxUnits(0)), "", 6, 0x20001, false},
        {1514, "PERCENT", PyxValue(PyxPercent(0)), PyxValue(PyxPercent(0)), "", 6, 0x20001, false},
        {1515, "ERROR", PyxValue(PyxError(0)), PyxValue(PyxError(0)), "", 6, 0x20001, false},
        {1600, "OnOff", PyxValue(int8_t(0)), PyxValue(int8_t(1)), "", 6, 0x20001, false},
        {1601, "FloatFrequency", PyxValue(0.0f), PyxValue(96000.0f), "Hz", 1, 0x20001, true},
        {1604, "Time", PyxValue(0.0f), PyxValue(f), "s", 6, 0x20001, false},
        {1606, "LinearGain", PyxValue(-200.0f), PyxValue(200.0f), "dB", 1, 0x20000, false},
        {1610, "LinearPercent", PyxValue(-f), PyxValue(f), "%", 1, 0x20001, false},
        {1611, "LinearFloatFrequency", PyxValue(0.0f), PyxValue(96000.0f), "Hz", 1, 0x20001, false},
        {1612, "LineardBu", PyxValue(-1000.0f), PyxValue(1000.0f), "dBu", 1, 0x20000, false},
    };
    // The loop below looks only at listed rows, so these counts are what would reveal an
    // additional law or name.
    EXPECT_EQ(23u, ControlLawFactory::getIDMap().size());
    EXPECT_EQ(23u, ControlLawFactory::getNameMap().size());
    for (const auto& row : table) {
        ControlLawBase* law = ControlLawFactory::getControlLaw(row.id);
        // A fatal assertion, because the rest of the loop body dereferences the pointer.
        ASSERT_NE(nullptr, law) << row.id;
        EXPECT_EQ(row.id, ControlLawFactory::getSVClassID(row.name)) << row.name;
        // Both lookups must give the same object, not merely an equal law.
        EXPECT_EQ(law, ControlLawFactory::getControlLaw(PyxString(row.name))) << row.name;
        EXPECT_EQ(row.min.getPyxDataType(), law->getPyxDataType()) << row.name;
        EXPECT_EQ(row.min, law->getMinAsPyxValue()) << row.name;
        EXPECT_EQ(row.max, law->getMaxAsPyxValue()) << row.name;
        EXPECT_EQ(row.baseUnit, law->getUnitsFormatter().format(UnitsFormatter::Base, false)) << row.name;
        EXPECT_EQ(row.precision, law->getFormat().getPrecision()) << row.name;
        EXPECT_EQ(row.flags, law->getFormat().getFlags()) << row.name;
        EXPECT_EQ(UnitsFormatter::Auto, law->getFormat().getScale()) << row.name;
        EXPECT_FALSE(law->hasMinOut()) << row.name;
        EXPECT_FALSE(law->hasMaxOut()) << row.name;
        EXPECT_EQ(1.0, law->getLinearScale()) << row.name;
        EXPECT_EQ(0.0, law->getLinearOffset()) << row.name;
        // With scale 1 and offset 0 the units limits are the plain numeric limits, for example 0
        // and 96000 for FloatFrequency.
        EXPECT_EQ(row.min.toDouble(), law->getMinUnits()) << row.name;
        EXPECT_EQ(row.max.toDouble(), law->getMaxUnits()) << row.name;
        // The cast succeeds only for a law of the logarithmic class, so this also proves that the
        // linear frequency law, with the same range and unit, is not one.
        EXPECT_EQ(row.logarithmic, dynamic_cast<LogControlLaw<float>*>(law) != nullptr) << row.name;
    }
}

TEST_F(ControlLawFactoryTest, BuiltInScaleMarksAreValuesInListedOrder)
{
    // The marks are not sorted, and the vectors are compared element by element, so reordering a
    // list in the registry fails here.
    const struct {
        uint16_t id;
        std::vector<float> marks;
    } cases[] = {
        {1606, {0, -50, 50, -20, 20, -10, 10}},
        {1612, {0, -50, 50, -20, 20, -10, 10}},
        {1601, {20, 1000, 5000, 20000, 100, 2000, 10000, 50, 500, 200}},
        {1611, {20, 1000, 5000, 20000, 100, 2000, 10000, 50, 500, 200}},
        {1610, {}},
        {1500, {}},
    };
    for (const auto& c : cases) {
        std::vector<PyxValue> expected;
        // The loop variable is a float so that each expected mark carries the float tag; an
        // integer tag would be a different type of value.
        for (float m : c.marks)
            expected.push_back(PyxValue(m));
        EXPECT_EQ(expected, ControlLawFactory::getControlLaw(c.id)->getSuggestedScaleMarks()) << c.id;
    }
}

TEST_F(ControlLawFactoryTest, BuiltInLawsShowTheirValues)
{
    // The typed toString and getMin are not reached through the base pointer here. Casting to a
    // reference throws if the registered law has another value type, which fails the test instead
    // of reading a wrong object.
    auto& onOff = dynamic_cast<ControlLaw<int8_t>&>(*ControlLawFactory::getControlLaw(1600));
    const ControlLawStringFormat format;
    // Value 0 shows the first enumeration name and value 1 the second, so the order in which the
    // names were added matters.
    EXPECT_EQ("Off", onOff.toString(0, 0, 1, false, false, format));
    EXPECT_EQ("On", onOff.toString(1, 0, 1, false, false, format));
    EXPECT_EQ((std::vector<PyxString>{"Off", "On"}), onOff.getEnums());
    EXPECT_EQ(0, onOff.getMin());
    EXPECT_EQ(1, onOff.getMax());

    // The format passed here has precision 6, yet 12.34 comes out as 12.3%, in line with the
    // precision of 1 held by that law. Automatic scaling picks the prefix: 1500 Hz becomes 1.5kHz
    // and 0.25 s becomes 250ms.
    const ControlLawStringFormat lawFormat(6, 0x30001, UnitsFormatter::Auto);
    auto text = [&](uint16_t id, float value) {
        auto& law = dynamic_cast<ControlLaw<float>&>(*ControlLawFactory::getControlLaw(id));
        return law.toString(value, law.getMin(), law.getMax(), false, false, lawFormat);
    };
    EXPECT_EQ("5.0dB", text(1606, 5.0f));
    EXPECT_EQ("-12.5dB", text(1606, -12.5f));
    EXPECT_EQ("5Hz", text(1601, 5.0f));
    EXPECT_EQ("1.5kHz", text(1601, 1500.0f));
    EXPECT_EQ("1.5kHz", text(1611, 1500.0f));
    EXPECT_EQ("12.3%", text(1610, 12.34f));
    EXPECT_EQ("250ms", text(1604, 0.25f));
    EXPECT_EQ("0.0dBu", text(1612, 0.0f));
    EXPECT_EQ("3.4e+38", text(1506, 3.4e38f));
}

TEST_F(ControlLawFactoryTest, UnknownIdsAndNamesAreRefused)
{
    // These are the gaps between the built-in ids, the neighbours 1516 and 1599 of the two id
    // blocks, and both ends of the 16-bit range.
    for (uint16_t id : {1602, 1603, 1605, 1607, 1608, 1609, 1516, 1599, 0, 65535}) {
        // The message is compared as well as the type, so the exception is caught by hand.
        // Reaching ADD_FAILURE means that the lookup returned. The expected text is matched letter
        // for letter.
        try {
            ControlLawFactory::getControlLaw(id);
            ADD_FAILURE() << id;
        } catch (const BadSVTypeException& e) {
            EXPECT_EQ("SV type missmatch. SV id = " + std::to_string(id), messageOf(e));
        }
    }
    // Names must match exactly: a change of case or a trailing space makes a name unknown.
    for (const char* name : {"lineargain", "", "Byte", "LinearGain "}) {
        try {
            ControlLawFactory::getSVClassID(name);
            ADD_FAILURE() << name;
        } catch (const BadSVTypeException& e) {
            EXPECT_EQ(std::string("SV type missmatch. SV className = ") + name, messageOf(e));
        }
        EXPECT_THROW(ControlLawFactory::getControlLaw(PyxString(name)), BadSVTypeException) << name;
    }
}

// State-variable definitions keep the law pointer they were given, so a
// replaced law stays alive until shutdown.
TEST_F(ControlLawFactoryTest, ReplacedLawsStayValidUntilShutdown)
{
    int destroyed = 0;
    ControlLawBase* first = new CountingLaw(destroyed);
    ControlLawBase* second = new CountingLaw(destroyed);
    // No name is given, so "OnOff" stays bound to id 1600 and leads to the new law from now on.
    ControlLawFactory::addControlLaw(1600, first);
    EXPECT_EQ(first, ControlLawFactory::getControlLaw("OnOff"));
    ControlLawFactory::addControlLaw(1600, second);
    EXPECT_EQ(0, destroyed);
    EXPECT_EQ(1600, ControlLawFactory::getSVClassID("OnOff"));
    EXPECT_EQ(second, ControlLawFactory::getControlLaw("OnOff"));
    EXPECT_EQ(PyxByte, first->getPyxDataType()); // still usable

    // Called here instead of being left to TearDown, so that the deletions can be counted. Both
    // the replaced law and its replacement are deleted, which gives 2.
    ControlLawFactory::shutdown();
    EXPECT_EQ(2, destroyed);
}

TEST_F(ControlLawFactoryTest, ALawRegisteredTwiceIsDeletedOnce)
{
    int destroyed = 0;
    ControlLawBase* law = new CountingLaw(destroyed);
    ControlLawFactory::addControlLaw(2000, law, "Counting");
    // The same pointer is registered again under its own id and then under a second one. Deleting
    // once per registration would free the object repeatedly, so ownership has to be settled by
    // pointer, not by entry.
    ControlLawFactory::addControlLaw(2000, law);
    ControlLawFactory::addControlLaw(2001, law);
    EXPECT_EQ(law, ControlLawFactory::getControlLaw(2001));
    ControlLawFactory::shutdown();
    EXPECT_EQ(1, destroyed);
}

TEST_F(ControlLawFactoryTest, NamesAreOnlyChangedWhenGiven)
{
    int destroyed = 0;
    ControlLawFactory::addControlLaw(3000, new CountingLaw(destroyed));
    // A law added without a name leaves the 23 names as they were, and no empty name is entered
    // for it.
    EXPECT_EQ(23u, ControlLawFactory::getNameMap().size());
    EXPECT_THROW(ControlLawFactory::getSVClassID(""), BadSVTypeException);

    // A name moves to the id it was last given.
    ControlLawFactory::addControlLaw(3001, new CountingLaw(destroyed), "BYTE");
    EXPECT_EQ(3001, ControlLawFactory::getSVClassID("BYTE"));
    // Moving the name does not remove the law that had it; id 1500 still leads there.
    EXPECT_EQ(PyxByte, ControlLawFactory::getControlLaw(1500)->getPyxDataType());
}

TEST_F(ControlLawFactoryTest, ShutdownEmptiesTheRegistryAndStartupRefillsIt)
{
    ControlLawFactory::shutdown();
    EXPECT_TRUE(ControlLawFactory::getIDMap().empty());
    EXPECT_TRUE(ControlLawFactory::getNameMap().empty());
    // After shutdown a former built-in id is refused like one that was never registered.
    EXPECT_THROW(ControlLawFactory::getControlLaw(1500), BadSVTypeException);
    EXPECT_THROW(ControlLawFactory::getSVClassID("BYTE"), BadSVTypeException);

    ControlLawFactory::startup();
    EXPECT_EQ(PyxByte, ControlLawFactory::getControlLaw("BYTE")->getPyxDataType());

    // Null entries are kept but skipped when deleting.
    ControlLawFactory::addControlLaw(4000, nullptr, "Nothing");
    // A registered null is returned as null, whereas an unknown name throws, so a caller can get a
    // null pointer without an exception. The entry is left in place for TearDown, whose shutdown
    // then has to pass over it.
    EXPECT_EQ(nullptr, ControlLawFactory::getControlLaw("Nothing"));
}

} // namespace
} // namespace OV2
