/*
 * Tests how SV values are converted to and from units, normalized positions, steps and text. A set
 * or bump turns its argument into a value through the control law, with enumeration names taking
 * part for some types, and then stores it; the getPyxValueFrom and FromPyxValue calls convert a
 * caller's value and leave the SV as it is. Typed tests run one sequence over many numeric types,
 * and separate tests cover 64-bit, text and block SVs and laws with a text form of their own. Text
 * that cannot be read throws BadSVTypeException and keeps the old value.
 */
#include <gtest/gtest.h>

#include "exceptions/Exceptions.h"
#include "laws/ControlLawStringFormat.h"
#include "tests/statevars/SVTestSupport.h"
#include "values/PyxTypeTraits.h"
#include "values/PyxValue.h"
#include "values/ValueHelpers.h"

using namespace OV2;
using namespace OV2::test;

namespace {

template <class T> T make(double x)
{
    // The type of value selects the fromDouble overload, so one double constant serves each type
    // under test, the PyxUnits, PyxPercent and PyxError types included.
    T value{};
    fromDouble(x, value);
    return value;
}

// One plain law per numeric type over 0..1000, one unit per value step.
template <class T> uint16_t wideLawId()
{
    // The static is initialized once per T, so repeated fixtures of a type share one registered
    // law.
    static const uint16_t id = registerLaw(new ControlLaw<T>(noUnits(), make<T>(0), make<T>(1000)));
    return id;
}

// An SV limited to 0..100 by its definition.
template <class T> struct NumericSV : SVFixture<T> {
    NumericSV() : SVFixture<T>(make<T>(0), make<T>(100), make<T>(0), wideLawId<T>()) {}
};

// A value of another type than T, for the conversions of a caller's value.
template <class T> PyxValue otherTypeValue()
{
    // A float SV gets an int32_t and the other types get a float, so the result never matches T.
    return PyxTypeCode<T>::value == PyxFloat32 ? PyxValue(int32_t(9)) : PyxValue(9.0f);
}

template <class T> class SVNumericConversions : public ::testing::Test {
};

using NumericTypes = ::testing::Types<int8_t, uint8_t, int16_t, uint16_t, int32_t, uint32_t, float, double, PyxUnits,
                                      PyxPercent, PyxError>;
// The 64-bit integers are not in this list because their text follows other rules, tested
// separately below.
TYPED_TEST_SUITE(SVNumericConversions, NumericTypes);

} // namespace

TYPED_TEST(SVNumericConversions, UnitsPositionsStepsAndText)
{
    using T = TypeParam;
    NumericSV<T> f;
    auto sv = f.create();
    const ControlLawStringFormat format;

    // The steps build on one another, so their order matters: each bump starts from the value left
    // by the line before it.
    sv->setValueFromUnits(42.0, Admin, true);
    EXPECT_DOUBLE_EQ(sv->getValueAsUnits(Admin, false), 42.0);
    sv->setValueFromUnits(500.0, Admin, true);
    EXPECT_DOUBLE_EQ(sv->getValueAsUnits(Admin, false), 100.0) << "the SV's own max applies";
    // Positions span the SV's own 0..100 and not the law's 0..1000, so 0.25 gives 25 and not 250.
    sv->setValueFromNormalized(0.25, Admin, true);
    EXPECT_DOUBLE_EQ(sv->getValueAsUnits(Admin, false), 25.0);
    EXPECT_DOUBLE_EQ(sv->getValueAsNormalized(Admin, false), 0.25);
    sv->bumpValueFromSteps(3, Admin, true);
    EXPECT_DOUBLE_EQ(sv->getValueAsUnits(Admin, false), 28.0);
    sv->bumpValueFromUnits(-8.0, Admin, true);
    EXPECT_DOUBLE_EQ(sv->getValueAsUnits(Admin, false), 20.0);
    // A tenth of the range of 100 is 10, which takes the value from 20 to 30.
    sv->bumpValueFromNormalized(0.1, Admin, true);
    EXPECT_DOUBLE_EQ(sv->getValueAsUnits(Admin, false), 30.0);
    sv->setValueFromString("64", Admin, true);
    EXPECT_DOUBLE_EQ(sv->getValueAsUnits(Admin, false), 64.0);
    EXPECT_EQ(sv->getValueAsString(Admin, format, false), "64");
    sv->bumpValueFromString("6", Admin, true);
    EXPECT_DOUBLE_EQ(sv->getValueAsUnits(Admin, false), 70.0);

    // Conversions of a caller's value leave the SV alone.
    EXPECT_EQ(sv->getPyxValueFromUnits(7.0), PyxValue(make<T>(7)));
    EXPECT_EQ(sv->getPyxValueFromNormalized(1.0), PyxValue(make<T>(100)));
    EXPECT_EQ(sv->getPyxValueFromString("12"), PyxValue(make<T>(12)));
    EXPECT_DOUBLE_EQ(sv->getUnitsFromPyxValue(PyxValue(make<T>(9))), 9.0);
    EXPECT_DOUBLE_EQ(sv->getNormalizedFromPyxValue(PyxValue(make<T>(50))), 0.5);
    EXPECT_EQ(sv->getStringFromPyxValue(PyxValue(make<T>(9)), format), "9");
    // A value of the wrong type does not throw in these conversions; it gives 0.0, or an empty
    // text.
    EXPECT_DOUBLE_EQ(sv->getUnitsFromPyxValue(otherTypeValue<T>()), 0.0);
    EXPECT_DOUBLE_EQ(sv->getNormalizedFromPyxValue(otherTypeValue<T>()), 0.0);
    EXPECT_EQ(sv->getStringFromPyxValue(otherTypeValue<T>(), format), "");
    EXPECT_DOUBLE_EQ(sv->getValueAsUnits(Admin, false), 70.0);

    // Text with no number in it is an error, not the value 0.
    for (const char* unreadable : {"", "junk", "-", "kHz"}) {
        EXPECT_THROW(sv->setValueFromString(unreadable, Admin, true), BadSVTypeException) << unreadable;
        EXPECT_THROW(sv->bumpValueFromString(unreadable, Admin, true), BadSVTypeException) << unreadable;
        EXPECT_THROW(sv->getPyxValueFromString(unreadable), BadSVTypeException) << unreadable;
    }
    EXPECT_DOUBLE_EQ(sv->getValueAsUnits(Admin, false), 70.0);
}

namespace {

// A Long SV over 0..10 under the plain default law, with enumeration names.
struct NamedSV : SVFixture<int32_t> {
    explicit NamedSV(std::vector<PyxString> names) : SVFixture<int32_t>(0, 10, 0) { definition.setEnums(names); }
};

} // namespace

TEST(SVConversions, TextInSelectsTheFirstEqualName)
{
    struct Case {
        const char* name;
        std::vector<PyxString> names;
        PyxString text;
        int32_t stored; // -1: the text is refused
    };
    // A name counts only when the text equals it exactly, and it stands for its index in the list.
    // Anything else goes to the number parser: "7" is stored as 7 although there are only two
    // names, while "muted" holds no number and is refused.
    const Case cases[] = {
        {"exact name", {"Unmuted", "Muted"}, "Muted", 1},
        {"other letter case is parsed", {"Unmuted", "Muted"}, "muted", -1},
        {"leading blank is parsed", {"Unmuted", "Muted"}, " Muted", -1},
        {"a number is parsed", {"Unmuted", "Muted"}, "7", 7},
        {"two equal names: the lower", {"A", "B", "B"}, "B", 1},
        {"empty text selects an empty name", {"A", "", "C"}, "", 1},
        {"empty text without empty name", {"A", "B"}, "", -1},
    };
    for (const Case& c : cases) {
        NamedSV f(c.names);
        auto sv = f.create();
        // Starting from 5, which no case stores, makes a kept value distinguishable from a newly
        // written one.
        sv->setValue(5, Admin, false);
        if (c.stored < 0) {
            EXPECT_THROW(sv->setValueFromString(c.text, Admin, true), BadSVTypeException) << c.name;
            EXPECT_EQ(sv->getValue(Admin, false), 5) << c.name;
        } else {
            sv->setValueFromString(c.text, Admin, true);
            EXPECT_EQ(sv->getValue(Admin, false), c.stored) << c.name;
            EXPECT_EQ(sv->getPyxValueFromString(c.text), PyxValue(c.stored)) << c.name;
        }
    }
}

TEST(SVConversions, TextOutShowsTheNameOfTheTruncatedUnits)
{
    SVFixture<float> f(-10.0f, 10.0f, 0.0f);
    f.definition.setEnums({"Low", "Mid", "High"});
    auto sv = f.create();
    const ControlLawStringFormat format;
    struct Case {
        float value;
        const char* text;
    };
    // Units are cut towards zero to get the index: 2.9 gives 2 and "High", and -0.5 gives 0 and
    // "Low". An index outside 0..2, as for 3.0 or -1.0, shows the number in place of a name.
    const Case cases[] = {
        {2.9f, "High"}, {3.0f, "3"}, {0.0f, "Low"}, {-0.5f, "Low"}, {-1.0f, "-1"}, {1.7f, "Mid"},
    };
    for (const Case& c : cases) {
        sv->setValue(c.value, Admin, false);
        EXPECT_EQ(sv->getValueAsString(Admin, format, false), c.text) << c.value;
        EXPECT_EQ(sv->getStringFromPyxValue(PyxValue(c.value), format), c.text) << c.value;
    }
    sv->setEnums({});
    sv->setValue(1.0f, Admin, false);
    EXPECT_EQ(sv->getValueAsString(Admin, format, false), "1") << "an empty list shows the law's text";
}

TEST(SVConversions, NamesByUnitsAndByRawValueCanDiffer)
{
    auto* law = new ControlLaw<int32_t>(noUnits(), 0, 100);
    law->setLinearMappingMC(0.1, 0.0); // units are a tenth of the value
    SVFixture<int32_t> f(0, 100, 0, registerLaw(law));
    f.definition.setEnums({"A", "B", "C"});
    auto sv = f.create();
    sv->setValue(1, Admin, false);
    const ControlLawStringFormat format;
    // The SV's own text goes by units: the value 1 is 0.1 units, which truncates to index 0 and
    // "A". The conversion of a caller's value uses the raw 1 as the index and gives "B".
    EXPECT_EQ(sv->getValueAsString(Admin, format, false), "A");
    EXPECT_EQ(sv->getStringFromPyxValue(PyxValue(int32_t(1)), format), "B");
}

TEST(SVConversions, SixtyFourBitTextIgnoresNames)
{
    SVFixture<int64_t> f(0, 10, 0);
    f.definition.setEnums({"Off", "On"});
    auto sv = f.create();
    // If names took part, 1 would read back as "On". The text with twenty nines is beyond the
    // range of int64_t and is refused, not stored as the nearest limit.
    sv->setValueFromString("1", Admin, true);
    EXPECT_EQ(sv->getValue(Admin, false), 1);
    EXPECT_EQ(sv->getValueAsString(Admin, ControlLawStringFormat(), false), "1");
    EXPECT_THROW(sv->setValueFromString("On", Admin, true), BadSVTypeException);
    EXPECT_THROW(sv->setValueFromString("99999999999999999999", Admin, true), BadSVTypeException);
    EXPECT_EQ(sv->getValue(Admin, false), 1);
}

// The 64-bit laws read decimals only; the text of a large float value is in
// exponent form and must not be cut to the digits before the exponent.
TEST(SVConversions, SixtyFourBitTextIsNotCutAtAnExponent)
{
    struct Case {
        const char* text;
        bool read;
        int64_t stored;
    };
    // The fraction of "2.5" is dropped. "1e0" is accepted, as the digits before the exponent
    // already give its value, and in "7 e" no exponent digits follow the letter. 40 is stored
    // although the SV's max is 10.
    const Case cases[] = {
        {"1e+20", false, 0}, {"1.5e3", false, 0}, {"12E1", false, 0}, {"-3e2", false, 0}, {"1e-5", false, 0},
        {"2.5", true, 2},    {"1e0", true, 1},    {"7 e", true, 7},   {"40", true, 40},
    };
    for (const Case& c : cases) {
        // The starting value 9 is none of the expected results, so a refused text can be told from
        // a stored one.
        SVFixture<int64_t> f(0, 10, 9);
        auto sv = f.create();
        if (c.read) {
            sv->setValueFromString(c.text, Admin, true);
            EXPECT_EQ(sv->getValue(Admin, false), c.stored) << c.text;
        } else {
            EXPECT_THROW(sv->setValueFromString(c.text, Admin, true), BadSVTypeException) << c.text;
            EXPECT_THROW(sv->getPyxValueFromString(c.text), BadSVTypeException) << c.text;
            EXPECT_EQ(sv->getValue(Admin, false), 9) << c.text;
        }
    }

    // A float value handed to an unsigned 64-bit SV travels as its text.
    SVFixture<uint64_t> f(0, 10, 9);
    auto sv = f.create();
    // The text of 1e20 has an exponent and is refused, while 2500.0 is read and stored, again
    // above the max of 10.
    EXPECT_THROW(sv->setValueFromPyxValue(PyxValue(1e20), Admin, true), BadSVTypeException);
    EXPECT_EQ(sv->getValue(Admin, false), 9u);
    sv->setValueFromPyxValue(PyxValue(2500.0), Admin, true);
    EXPECT_EQ(sv->getValue(Admin, false), 2500u);
}

TEST(SVConversions, LawTextFormsStayReadable)
{
    // Out-value texts and unit words are the law's own text form.
    auto* hz = new ControlLaw<float>(hzFormatter(), 0.0f, 20000.0f, OutValue<float>(-1.0f, "Off"));
    SVFixture<float> f(0.0f, 20000.0f, 100.0f, registerLaw(hz));
    auto sv = f.create();
    sv->setValueFromString("1.5 kHz", Admin, true);
    EXPECT_FLOAT_EQ(sv->getValue(Admin, false), 1500.0f);
    // The out value's text selects -1, which lies below the SV's range and is what isMinOut
    // reports.
    sv->setValueFromString("Off", Admin, true);
    EXPECT_TRUE(sv->isMinOut());
    EXPECT_THROW(sv->setValueFromString("kHz", Admin, true), BadSVTypeException);
    // 1e400 is beyond the range of a double and is refused, although the text does contain a
    // number.
    EXPECT_THROW(sv->setValueFromString("1e400 kHz", Admin, true), BadSVTypeException);
}

TEST(SVConversions, BumpsReadThenSet)
{
    SVFixture<int32_t> f(0, 10, 2);
    auto sv = f.create();
    sv->bumpValueFromUnits(1.0, Admin, true);
    // The bump reads the current 2 with an announced read and then sets 3. The getValue calls in
    // these tests pass false and leave no "read" event.
    EXPECT_EQ(f.owner.events, (std::vector<std::string>{"read", "change:1"}));
    f.owner.events.clear();
    sv->bumpValueFromSteps(0, Admin, true);
    // With zero steps there is no announced read, but the set still runs and reports 0 because the
    // value stays the same.
    EXPECT_EQ(f.owner.events, std::vector<std::string>{"change:0"}) << "zero steps still set";
    EXPECT_EQ(sv->getValue(Admin, false), 3);
}

namespace {

// Text laws with a range of their own: below the range in units gives "lo",
// above it "hi", inside it an empty text.
uint16_t textLawId()
{
    static const uint16_t id = registerLaw(new ControlLaw<PyxString>(noUnits(), "lo", "hi"));
    return id;
}

} // namespace

TEST(SVConversions, StringSVAnswersTheNumericOperationsThroughItsLaw)
{
    SVFixture<PyxString> f("a", "z", "Default", textLawId());
    f.definition.setEnums({"On", "Off"});
    auto sv = f.create();
    const ControlLawStringFormat exponent(2, StringFormat::FLAG_EXPONENT, UnitsFormatter::Kilo);

    // With names in play "On" would mean index 0; here it is stored as the text itself. The limits
    // "a" and "z" do not alter it either.
    sv->setValueFromString("On", Admin, true);
    EXPECT_EQ(sv->getValue(Admin, false), "On") << "names take no part for text SVs";
    EXPECT_EQ(sv->getValueAsString(Admin, exponent, false), "On");
    f.owner.events.clear();
    // A text SV has no positions: the set keeps "On" and reports no change, the conversion to a
    // value gives the default, and reading a position gives 0.0.
    sv->setValueFromNormalized(0.7, Admin, true);
    EXPECT_EQ(sv->getValue(Admin, false), "On");
    EXPECT_EQ(f.owner.events, std::vector<std::string>{"change:0"});
    EXPECT_EQ(sv->getPyxValueFromNormalized(0.3), PyxValue(PyxString("Default")));
    EXPECT_DOUBLE_EQ(sv->getValueAsNormalized(Admin, false), 0.0);
    EXPECT_DOUBLE_EQ(sv->getNormalizedFromPyxValue(PyxValue(PyxString("x"))), 0.0);
    EXPECT_EQ(sv->getStringFromPyxValue(PyxValue(int32_t(4)), exponent), "");

    // In units, 0 lies inside the law's range and yields an empty text; -1 and 1 fall on either
    // side and yield the law's "lo" and "hi".
    sv->setValueFromUnits(0.0, Admin, true);
    EXPECT_EQ(sv->getValue(Admin, false), "");
    sv->setValueFromUnits(-1.0, Admin, true);
    EXPECT_EQ(sv->getValue(Admin, false), "lo");
    sv->setValueFromUnits(1.0, Admin, true);
    EXPECT_EQ(sv->getValue(Admin, false), "hi");
    sv->setValueFromString("", Admin, true);
    EXPECT_EQ(sv->getValue(Admin, false), "") << "every text is a text value";
}

TEST(SVConversions, BlockSVs)
{
    const PyxBlock outBytes = PyxBlock::fromString("end");
    auto* law = new ControlLaw<PyxBlock>(noUnits(), PyxBlock(), PyxBlock(), OutValue<PyxBlock>(outBytes, "none"));
    SVFixture<PyxBlock> f(PyxBlock::fromString("a"), PyxBlock::fromString("b"), PyxBlock(), registerLaw(law));
    auto sv = f.create();

    PyxBlock value = PyxBlock::fromString("zzz");
    EXPECT_FALSE(sv->rangeCheckValue(value)) << "blocks are never clamped";
    EXPECT_EQ(value, PyxBlock::fromString("zzz"));
    // Three numbers separated by blanks become a block of three bytes.
    sv->setValueFromString("1 2 3", Admin, true);
    EXPECT_EQ(sv->getValue(Admin, false).size(), 3u);
    EXPECT_FALSE(sv->isMinOut());
    // A block is at min-out when its bytes equal the law's out value, since there is no order by
    // which it could lie below a min.
    sv->setValue(outBytes, Admin, true);
    EXPECT_TRUE(sv->isMinOut());
    EXPECT_EQ(sv->getMinOut(), outBytes);

    SVFixture<PyxBigBlock> big(PyxBigBlock(), PyxBigBlock::fromData(reinterpret_cast<const uint8_t*>("mx"), 2),
                               PyxBigBlock());
    auto bigSV = big.create();
    // No out value is defined here, so getMaxOut answers with the SV's max.
    EXPECT_EQ(bigSV->getMaxOut(), bigSV->getMax());
    EXPECT_DOUBLE_EQ(bigSV->getValueAsNormalized(Admin, false), 0.0);
}

namespace {

// A law with a text form of its own: channel letters instead of numbers.
class ChannelLaw : public ControlLaw<int32_t> {
public:
    ChannelLaw() : ControlLaw<int32_t>(noUnits(), 0, 25) {}
    // Letters count from 'A', so "C" is 2. Unreadable text gives 0, the same as "A", so a caller
    // must ask readsText to tell the two apart.
    int32_t fromString(const PyxString& text) const override { return readsText(text) ? text[0] - 'A' : 0; }
    bool readsText(const PyxString& text) const override
    {
        return text.size() == 1 && text[0] >= 'A' && text[0] <= 'Z';
    }
};

} // namespace

TEST(SVConversions, LawsWithTheirOwnGrammarReadTheirText)
{
    SVFixture<int32_t> f(0, 25, 0, registerLaw(new ChannelLaw));
    auto sv = f.create();
    sv->setValueFromString("C", Admin, true);
    EXPECT_EQ(sv->getValue(Admin, false), 2);
    // The law's own grammar decides: a number is no channel letter.
    EXPECT_THROW(sv->setValueFromString("7", Admin, true), BadSVTypeException);
    // The refused "7" was turned away before any store, so the 2 from "C" remains.
    EXPECT_EQ(sv->getValue(Admin, false), 2);
}
